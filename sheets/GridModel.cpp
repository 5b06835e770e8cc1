#include "sheets/GridModel.h"

#include <algorithm>

namespace tvm {

namespace {
const std::string kEmpty;
}

TGridModel::TGridModel(int colCount, int rowCount) : fColCount(std::max(colCount, 0)) {
    SetRowCount(rowCount);
}

void TGridModel::SetRowCount(int count) {
    count = std::max(count, 0);
    Row empty;
    empty.cells.resize(static_cast<std::size_t>(fColCount));
    fRows.resize(static_cast<std::size_t>(count), empty);
}

void TGridModel::SetColCount(int count) {
    fColCount = std::max(count, 0);
    for (Row& r : fRows)
        r.cells.resize(static_cast<std::size_t>(fColCount));
}

const std::string& TGridModel::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= fColCount) return kEmpty;
    return fRows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

void TGridModel::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= fColCount) return;
    fRows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)] = std::move(text);
}

int TGridModel::RowObject(int row) const {
    if (row < 0 || row >= RowCount()) return -1;
    return fRows[static_cast<std::size_t>(row)].object;
}

void TGridModel::SetRowObject(int row, int value) {
    if (row < 0 || row >= RowCount()) return;
    fRows[static_cast<std::size_t>(row)].object = value;
}

const std::vector<std::string>& TGridModel::RowCells(int row) const {
    static const std::vector<std::string> none;
    if (row < 0 || row >= RowCount()) return none;
    return fRows[static_cast<std::size_t>(row)].cells;
}

void TGridModel::SetRowCells(int row, const std::vector<std::string>& cells) {
    if (row < 0 || row >= RowCount()) return;
    auto& dst = fRows[static_cast<std::size_t>(row)].cells;
    for (int c = 0; c < fColCount; ++c)
        dst[static_cast<std::size_t>(c)] =
            static_cast<std::size_t>(c) < cells.size() ? cells[static_cast<std::size_t>(c)] : std::string();
}

void TGridModel::InsertColumn(int col) {
    col = std::clamp(col, 0, fColCount);
    ++fColCount;
    for (Row& r : fRows)
        r.cells.insert(r.cells.begin() + col, std::string());
}

void TGridModel::DeleteColumn(int col) {
    if (col < 0 || col >= fColCount) return;
    --fColCount;
    for (Row& r : fRows)
        r.cells.erase(r.cells.begin() + col);
}

void TGridModel::InsertRow(int row) {
    row = std::clamp(row, 0, RowCount());
    Row empty;
    empty.cells.resize(static_cast<std::size_t>(fColCount));
    fRows.insert(fRows.begin() + row, empty);
}

void TGridModel::DeleteRows(int fromRow, int toRow) {
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, RowCount() - 1);
    if (fromRow > toRow) return;
    fRows.erase(fRows.begin() + fromRow, fRows.begin() + toRow + 1);
}

void TGridModel::ClearCells() {
    fRows.clear();
    SetRowCount(1);
}

} // namespace tvm
