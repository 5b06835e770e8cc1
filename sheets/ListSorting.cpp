// Sorting of a list grid by one of its columns.
#include "engine/LengthValue.h"
#include "engine/Numeric.h"
#include "sheets/ListFrame.h"
#include "sheets/SheetData.h"

#include <QCollator>
#include <algorithm>
#include <charconv>
#include <numeric>

namespace tvm {

namespace {

// Compares instead of subtracting, so unsigned counts cannot wrap and large lengths cannot
// overflow: 3 against 5 gives 0 - 1 = -1.
template <class T> int Compare(const T& a, const T& b) {
    return (a > b) - (a < b);
}

// The order of two rows for column col; comments are compared by compareComment.
int CompareRows(const TDataItemColNum& m, const TSortDat& a, const TSortDat& b, int col,
                const std::function<int(std::size_t)>& compareComment) {
    // k is the index of the clicked comment and negative for other columns. compareComment is
    // called only when k is not negative, which SortByColumn relies on.
    const int k = DescriptionColIndex(m, col);
    const std::size_t comments = std::min(a.Comment.size(), b.Comment.size());
    auto otherComments = [&] {
        for (std::size_t i = 0; i < comments; ++i) {
            // The clicked comment has already compared equal when this runs.
            if (static_cast<int>(i) == k) continue;
            if (const int c = compareComment(i)) return c;
        }
        return 0;
    };
    int result = 0;
    if (k >= 0) {
        result = static_cast<std::size_t>(k) < comments ? compareComment(static_cast<std::size_t>(k)) : 0;
        if (result == 0) result = otherComments();
    } else if (col == m.colSizeX) {
        result = Compare(a.Width, b.Width);
    } else if (col == m.colSizeY) {
        result = Compare(a.Height, b.Height);
    } else if (col == m.colCount) {
        result = Compare(a.Count, b.Count);
    } else if (col == m.colRotation) {
        result = Compare(a.Rotate, b.Rotate);
    } else if (col == m.colLEnd) {
        result = Compare(a.LEnd, b.LEnd);
    } else if (col == m.colREnd) {
        result = Compare(a.REnd, b.REnd);
    } else if (col == m.colCost || col == m.colSubtotalCost) {
        result = CompareValue(a.Cost, b.Cost);
    }
    if (result != 0) return result;
    // Ties: the other items in a fixed order; comments only when a comment column was clicked.
    const std::pair<int, int> chain[] = {
        {m.colSizeX, Compare(a.Width, b.Width)}, {m.colSizeY, Compare(a.Height, b.Height)},
        {m.colCount, Compare(a.Count, b.Count)}, {m.colRotation, Compare(a.Rotate, b.Rotate)},
        {m.colLEnd, Compare(a.LEnd, b.LEnd)},    {m.colREnd, Compare(a.REnd, b.REnd)},
    };
    // Two rows of width 100 with heights 50 and 30, sorted by width, skip the X entry and are
    // decided by Compare(50, 30) = 1. Absent columns need no test, because ReadSortDat gives all
    // rows the same value for them.
    for (const auto& [itemCol, c] : chain) {
        if (itemCol >= 0 && itemCol == col) continue;
        if (c != 0) return c;
    }
    if (k >= 0) {
        if (const int c = otherComments()) return c;
    }
    // Cost is the last tie-breaker, unless the clicked column has already compared it.
    if (col < 0 || (col != m.colCost && col != m.colSubtotalCost)) return CompareValue(a.Cost, b.Cost);
    return 0;
}

} // namespace

// Cells that cannot be read as numbers count as 0, so sorting never fails on bad input. Without an
// active sheet both lengths read as 0 too.
TSortDat TBoardSizeSetModel::ReadSortDat(int row) const {
    const TDataItemColNum& m = DataItemColNum;
    const TRectPackingOptions* o = FHost ? FHost->ActiveSheetOptions() : nullptr;
    auto length = [&](const std::string& text) {
        return o ? StrToLengthValueDef(text, o->LengthFormat, o->Precision, 0, false) : 0;
    };
    TSortDat d;
    for (int c : m.colDescription)
        d.Comment.push_back(Grid.Cell(c, row));
    if (m.colSizeX >= 0) {
        d.WidthStr = Grid.Cell(m.colSizeX, row);
        d.Width = length(d.WidthStr);
    }
    if (m.colSizeY >= 0) {
        d.HeightStr = Grid.Cell(m.colSizeY, row);
        d.Height = length(d.HeightStr);
    } else {
        // One fixed height for all rows makes the height comparison a tie in column sets without
        // Y.
        d.Height = 1;
    }
    if (m.colCount >= 0) {
        d.CountStr = Grid.Cell(m.colCount, row);
        d.Count = ParseCountCell(d.CountStr).value_or(0);
    }
    if (m.colRotation >= 0) {
        d.CheckStr = Grid.Cell(m.colRotation, row);
        const std::string t = TrimSpaces(d.CheckStr);
        std::int32_t v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole trimmed text has to be a number: "12" gives 12, "12x" gives 0.
        d.Rotate = (ec == std::errc() && p == t.data() + t.size()) ? v : 0;
    }
    // A single Cost value serves both cost columns, taken from colCost when the map has it.
    const int costCol = m.colCost >= 0 ? m.colCost : m.colSubtotalCost;
    if (costCol >= 0) {
        d.CostStr = Grid.Cell(costCol, row);
        double v = 0;
        d.Cost = TryStrToFloat(d.CostStr, v, GlobalFormatSettings()) ? v : 0.0;
    }
    d.ItemIndex = Grid.RowObject(row);
    if (m.colLEnd >= 0) d.LEnd = ReadBooleanCell(TrimSpaces(Grid.Cell(m.colLEnd, row)));
    return d;
}

// Collates the texts on each call, which suits single comparisons; SortByColumn uses prepared keys
// instead.
int TBoardSizeSetModel::CompareSortDat(const TSortDat& a, const TSortDat& b, int col) const {
    return CompareRows(DataItemColNum, a, b, col,
                       [&](std::size_t i) { return LocaleCompareText(a.Comment[i], b.Comment[i]); });
}

void TBoardSizeSetModel::SortByColumn(int col) {
    // Has to run before the rows are counted and read, since the indexes in order refer to the
    // grid as it stands afterwards.
    DeleteBlank();
    UndoData.clear(); // the record's rows no longer stand where it says
    if (col < 0 || col >= Grid.ColCount()) col = Grid.ColCount() - 1;
    if (col < 0) return;
    // Uses the previous SortColumn, so it must stand before the assignment below. A first click
    // gives ascending, a second on the same column descending, a third ascending; another column
    // starts ascending.
    SortDescending = SortColumn == col && !SortDescending;
    SortColumn = col;

    const std::size_t n = static_cast<std::size_t>(Grid.RowCount());
    std::vector<TSortDat> rows;
    rows.reserve(n);
    for (int r = 0; r < Grid.RowCount(); ++r)
        rows.push_back(ReadSortDat(r));
    // Comments are compared by their collation keys, made once per cell.
    std::vector<std::vector<QCollatorSortKey>> keys;
    // For other columns keys stays empty, which works only because CompareRows then never calls
    // the comment comparer that indexes it.
    if (IsDescriptionCol(DataItemColNum, col)) {
        const QCollator collator; // the user's locale, case-sensitive
        keys.reserve(n);
        for (const TSortDat& d : rows) {
            std::vector<QCollatorSortKey> k;
            for (const std::string& c : d.Comment)
                k.push_back(collator.sortKey(QString::fromStdString(c)));
            keys.push_back(std::move(k));
        }
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const bool descending = SortDescending;
    // Descending order tests c > 0 instead of reversing the result, so fully equal rows keep their
    // previous order in both directions and the comparison stays strict, as std::stable_sort
    // requires.
    std::stable_sort(order.begin(), order.end(), [&](int ia, int ib) {
        const TSortDat& a = rows[static_cast<std::size_t>(ia)];
        const TSortDat& b = rows[static_cast<std::size_t>(ib)];
        const int c = CompareRows(DataItemColNum, a, b, col, [&](std::size_t i) {
            const int k =
                keys[static_cast<std::size_t>(ia)][i].compare(keys[static_cast<std::size_t>(ib)][i]);
            return (k > 0) - (k < 0);
        });
        return descending ? c > 0 : c < 0;
    });
    TGridUpdate update(Grid);
    // order[i] is the old row that moves to place i: 2, 0, 1 puts old row 2 on top.
    Grid.ReorderRows(order);
    // Flag texts of the processed end are written back as numbers.
    for (int end : {DataItemColNum.colLEnd, DataItemColNum.colREnd}) {
        if (end < 0) continue;
        for (std::size_t i = 0; i < n; ++i) {
            // rows is still numbered by the old positions, so it is reached through order[i],
            // while the cell is written at the new row i.
            const bool set = end == DataItemColNum.colLEnd && rows[static_cast<std::size_t>(order[i])].LEnd;
            Grid.SetCell(end, static_cast<int>(i), set ? "1" : "0");
        }
    }
}

} // namespace tvm
