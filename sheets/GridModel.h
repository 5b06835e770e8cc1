// A plain table of cell texts with one row object per row: what a list grid shows.
#pragma once

#include <string>
#include <vector>

namespace tvm {

class TGridModel {
public:
    TGridModel() : TGridModel(1, 1) {}
    TGridModel(int colCount, int rowCount);

    int RowCount() const { return static_cast<int>(fRows.size()); }
    int ColCount() const { return fColCount; }
    // Rows and columns added are empty; a row's object starts at -1.
    void SetRowCount(int count);
    void SetColCount(int count);

    // Cells outside the table read as the empty text; writes outside are ignored.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);
    // The row object: the engine index of the row's part or stock, -1 for none.
    int RowObject(int row) const;
    void SetRowObject(int row, int value);

    // Texts of one row, ColCount() of them.
    const std::vector<std::string>& RowCells(int row) const;
    // Replaces the texts of a row: cells beyond the given ones become empty, extra ones dropped.
    void SetRowCells(int row, const std::vector<std::string>& cells);

    void InsertColumn(int col); // empty column at col
    void DeleteColumn(int col);
    void InsertRow(int row); // empty row at row
    void DeleteRows(int fromRow, int toRow);
    // Every cell empty, one row.
    void ClearCells();

private:
    struct Row {
        std::vector<std::string> cells;
        int object = -1;
    };
    int fColCount = 1;
    std::vector<Row> fRows;
};

} // namespace tvm
