/*
 * Keeps a table of texts plus one int per row and tells registered observers about changes.
 * Structural changes send a pair of notices around the edit, so an observer sees the old shape
 * during the first and the new one during the second. Changes of texts and row objects go through
 * CellsChanged instead, which reports them at once or, between BeginUpdate and EndUpdate, merges
 * them into fDirty for one notice at the end. Structural notices are not held back by an update.
 * Out-of-range arguments are clamped or ignored before observers hear anything.
 */
#include "sheets/GridModel.h"

#include "sheets/ListFormats.h"

#include <algorithm>

namespace tvm {

namespace {
// Cell returns a reference, so its out-of-range answer needs a string that outlives the call.
const std::string kEmpty;

// Smallest rectangle holding both. An empty one adds nothing, so its default corners (0, 0, -1,
// -1) must not enter the min and max. Two distant cells such as (0, 0) and (3, 5) give the whole
// block 0..3 by 0..5, including cells that did not change.
TGridRect United(const TGridRect& a, const TGridRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}
} // namespace

TGridModel::TGridModel(int colCount, int rowCount) : fColCount(std::max(colCount, 0)) {
    fRows.resize(static_cast<std::size_t>(std::max(rowCount, 0)),
                 Row{std::vector<std::string>(static_cast<std::size_t>(fColCount)), -1});
}

// Update depth and gathered changes start fresh too, so copying a grid in the middle of an update
// gives one that reports at once.
TGridModel::TGridModel(const TGridModel& other) : fColCount(other.fColCount), fRows(other.fRows) {}

// The observers registered here stay and are told of a reset, since the new contents may have
// another shape.
TGridModel& TGridModel::operator=(const TGridModel& other) {
    if (this == &other) return *this;
    Tell([](IGridObserver& o) { o.GridAboutToBeReset(); });
    fColCount = other.fColCount;
    fRows = other.fRows;
    Tell([](IGridObserver& o) { o.GridReset(); });
    return *this;
}

TGridModel::~TGridModel() = default;

// Growing appends rows at the end; shrinking goes through DeleteRows, which sends the removal
// notices. From 5 rows to 3 it removes rows 3..4.
void TGridModel::SetRowCount(int count) {
    count = std::max(count, 0);
    const int old = RowCount();
    if (count > old) {
        Tell([&](IGridObserver& o) { o.GridRowsAboutToBeInserted(old, count - 1); });
        fRows.resize(static_cast<std::size_t>(count),
                     Row{std::vector<std::string>(static_cast<std::size_t>(fColCount)), -1});
        Tell([&](IGridObserver& o) { o.GridRowsInserted(old, count - 1); });
    } else if (count < old) {
        DeleteRows(count, old - 1);
    }
}

void TGridModel::SetColCount(int count) {
    count = std::max(count, 0);
    const int old = fColCount;
    if (count == old) return;
    if (count > old)
        Tell([&](IGridObserver& o) { o.GridColumnsAboutToBeInserted(old, count - 1); });
    else
        Tell([&](IGridObserver& o) { o.GridColumnsAboutToBeRemoved(count, old - 1); });
    // fColCount and the length of each row's cells must change together between the two notices:
    // Cell checks the column against fColCount alone before it indexes the row.
    fColCount = count;
    for (Row& r : fRows)
        r.cells.resize(static_cast<std::size_t>(fColCount));
    if (count > old)
        Tell([&](IGridObserver& o) { o.GridColumnsInserted(old, count - 1); });
    else
        Tell([&](IGridObserver& o) { o.GridColumnsRemoved(count, old - 1); });
}

const std::string& TGridModel::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= fColCount) return kEmpty;
    return fRows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

void TGridModel::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= fColCount) return;
    std::string& cell = fRows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
    // The text is brought to its stored form before the comparison, so input that differs from the
    // cell just in what CellText alters causes no notice.
    text = CellText(std::move(text));
    if (cell == text) return;
    cell = std::move(text);
    CellsChanged({col, row, col, row});
}

int TGridModel::RowObject(int row) const {
    if (row < 0 || row >= RowCount()) return -1;
    return fRows[static_cast<std::size_t>(row)].object;
}

void TGridModel::SetRowObject(int row, int value) {
    if (row < 0 || row >= RowCount()) return;
    int& object = fRows[static_cast<std::size_t>(row)].object;
    if (object == value) return;
    object = value;
    // The row object has no column of its own, so its change is reported as a change of the row's
    // first cell.
    CellsChanged({0, row, 0, row});
}

const std::vector<std::string>& TGridModel::RowCells(int row) const {
    static const std::vector<std::string> none;
    if (row < 0 || row >= RowCount()) return none;
    return fRows[static_cast<std::size_t>(row)].cells;
}

// Compares the given text first and calls CellText just for cells that differ, then compares
// again. However many cells change, observers get one notice for the whole row.
void TGridModel::SetRowCells(int row, const std::vector<std::string>& cells) {
    if (row < 0 || row >= RowCount()) return;
    auto& dst = fRows[static_cast<std::size_t>(row)].cells;
    bool changed = false;
    for (int c = 0; c < fColCount; ++c) {
        const std::string& given =
            static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)] : kEmpty;
        std::string& cell = dst[static_cast<std::size_t>(c)];
        if (cell != given) {
            std::string src = CellText(given);
            if (cell == src) continue;
            cell = std::move(src);
            changed = true;
        }
    }
    if (changed) CellsChanged({0, row, fColCount - 1, row});
}

void TGridModel::InsertColumn(int col) {
    // Clamping to fColCount rather than fColCount - 1 lets a column be appended; larger values
    // append as well.
    col = std::clamp(col, 0, fColCount);
    Tell([&](IGridObserver& o) { o.GridColumnsAboutToBeInserted(col, col); });
    ++fColCount;
    for (Row& r : fRows)
        r.cells.insert(r.cells.begin() + col, std::string());
    Tell([&](IGridObserver& o) { o.GridColumnsInserted(col, col); });
}

void TGridModel::DeleteColumn(int col) {
    if (col < 0 || col >= fColCount) return;
    Tell([&](IGridObserver& o) { o.GridColumnsAboutToBeRemoved(col, col); });
    --fColCount;
    for (Row& r : fRows)
        r.cells.erase(r.cells.begin() + col);
    Tell([&](IGridObserver& o) { o.GridColumnsRemoved(col, col); });
}

// A rotation of the span between the two positions. With cells a b c d e, moving 1 to 3 rotates b
// c d into c d b, giving a c d b e; moving 3 to 1 gives a d b c e. Cells outside the span stay
// put.
void TGridModel::MoveColumn(int fromCol, int toCol) {
    if (fromCol == toCol || fromCol < 0 || toCol < 0 || fromCol >= fColCount || toCol >= fColCount) return;
    Tell([&](IGridObserver& o) { o.GridColumnAboutToBeMoved(fromCol, toCol); });
    for (Row& r : fRows) {
        auto first = r.cells.begin();
        if (fromCol < toCol)
            std::rotate(first + fromCol, first + fromCol + 1, first + toCol + 1);
        else
            std::rotate(first + toCol, first + fromCol, first + fromCol + 1);
    }
    Tell([&](IGridObserver& o) { o.GridColumnMoved(fromCol, toCol); });
}

void TGridModel::InsertRows(int row, int count) {
    if (count <= 0) return;
    row = std::clamp(row, 0, RowCount());
    Tell([&](IGridObserver& o) { o.GridRowsAboutToBeInserted(row, row + count - 1); });
    fRows.insert(fRows.begin() + row, static_cast<std::size_t>(count),
                 Row{std::vector<std::string>(static_cast<std::size_t>(fColCount)), -1});
    Tell([&](IGridObserver& o) { o.GridRowsInserted(row, row + count - 1); });
}

// Both ends are included and cut to the existing rows, so a range that lies outside the table does
// nothing. Removing the last row is allowed here and leaves zero rows.
void TGridModel::DeleteRows(int fromRow, int toRow) {
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, RowCount() - 1);
    if (fromRow > toRow) return;
    Tell([&](IGridObserver& o) { o.GridRowsAboutToBeRemoved(fromRow, toRow); });
    fRows.erase(fRows.begin() + fromRow, fRows.begin() + toRow + 1);
    Tell([&](IGridObserver& o) { o.GridRowsRemoved(fromRow, toRow); });
}

// Counts runs of neighbouring flagged rows first. One run, as in 0 1 1 0, becomes a plain
// DeleteRows(1, 2), which lets observers keep track of the other rows. Several runs, as in 1 1 0
// 1, are removed in one pass under a single reset.
void TGridModel::DeleteRowsWhere(const std::vector<bool>& flags) {
    auto flagged = [&](std::size_t i) { return i < flags.size() && flags[i]; };
    int first = -1, last = -1, runs = 0;
    for (std::size_t i = 0; i < fRows.size(); ++i) {
        if (!flagged(i)) continue;
        // With row 0 flagged, last is still -1 and equals i - 1, so the test on first is what
        // counts that run.
        if (last != static_cast<int>(i) - 1 || first < 0) ++runs;
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    if (runs == 0) return;
    if (runs == 1) {
        DeleteRows(first, last);
        return;
    }
    Tell([](IGridObserver& o) { o.GridAboutToBeReset(); });
    std::size_t out = 0;
    for (std::size_t i = 0; i < fRows.size(); ++i) {
        if (flagged(i)) continue;
        // Kept rows slide down over the removed ones in their old order. The guard avoids moving a
        // row onto itself, which could leave its cells empty.
        if (out != i) fRows[out] = std::move(fRows[i]);
        ++out;
    }
    fRows.resize(out);
    Tell([](IGridObserver& o) { o.GridReset(); });
}

// The whole order is checked before the first notice or move, so a bad one leaves the grid
// untouched and observers uninformed. Equal size, indexes in range and no repeats together make a
// permutation. For rows A B C, the order 2 0 1 gives C A B.
void TGridModel::ReorderRows(const std::vector<int>& order) {
    if (order.size() != fRows.size()) return;
    std::vector<Row> rows;
    rows.reserve(fRows.size());
    std::vector<bool> taken(fRows.size(), false);
    for (int i : order) {
        if (i < 0 || i >= RowCount() || taken[static_cast<std::size_t>(i)]) return; // not a permutation
        taken[static_cast<std::size_t>(i)] = true;
    }
    Tell([](IGridObserver& o) { o.GridAboutToBeReset(); });
    for (int i : order)
        rows.push_back(std::move(fRows[static_cast<std::size_t>(i)]));
    fRows = std::move(rows);
    Tell([](IGridObserver& o) { o.GridReset(); });
}

void TGridModel::ClearCells() {
    Tell([](IGridObserver& o) { o.GridAboutToBeReset(); });
    // The column count is kept, and the remaining row loses its object as well.
    fRows.assign(1, Row{std::vector<std::string>(static_cast<std::size_t>(fColCount)), -1});
    Tell([](IGridObserver& o) { o.GridReset(); });
}

void TGridModel::BeginUpdate() {
    ++fUpdateDepth;
}

void TGridModel::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, and inner ends of nested updates
    // just lower the depth.
    if (fUpdateDepth == 0 || --fUpdateDepth > 0) return;
    TGridRect dirty = fDirty;
    // Cleared before observers are told, so an update that one of them opens in response starts
    // gathering from nothing.
    fDirty = TGridRect{};
    // Rows or columns may have gone since the changes were gathered. Gathered rows 3..9 in a grid
    // now 5 rows high are told as 3..4, and nothing is told if no part is left.
    dirty.Right = std::min(dirty.Right, fColCount - 1);
    dirty.Bottom = std::min(dirty.Bottom, RowCount() - 1);
    if (!dirty.IsEmpty()) Tell([&](IGridObserver& o) { o.GridCellsChanged(dirty); });
}

void TGridModel::CellsChanged(const TGridRect& cells) {
    if (fUpdateDepth > 0) {
        fDirty = United(fDirty, cells);
        return;
    }
    Tell([&](IGridObserver& o) { o.GridCellsChanged(cells); });
}

// Observers are not owned: they must be removed before they are destroyed. Adding one twice has no
// effect, so it gets each notice once. Tell walks this vector directly, so it must not be changed
// from inside a notice.
void TGridModel::AddObserver(IGridObserver* observer) {
    if (observer != nullptr && std::find(fObservers.begin(), fObservers.end(), observer) == fObservers.end())
        fObservers.push_back(observer);
}

void TGridModel::RemoveObserver(IGridObserver* observer) {
    fObservers.erase(std::remove(fObservers.begin(), fObservers.end(), observer), fObservers.end());
}

} // namespace tvm
