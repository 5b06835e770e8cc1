// A plain table of cell texts with one row object per row: what a list grid shows. Every change
// goes through the mutating functions below, which tell the registered observers.
#pragma once

#include <string>
#include <vector>

namespace tvm {

// A block of cells, both corners included; empty when Right < Left or Bottom < Top.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;

    bool IsEmpty() const { return Right < Left || Bottom < Top; }
    int ColCount() const { return IsEmpty() ? 0 : Right - Left + 1; }
    int RowCount() const { return IsEmpty() ? 0 : Bottom - Top + 1; }
    bool operator==(const TGridRect&) const = default;
};

// Told of every change of a grid. The "about to" calls come before the change, the others after.
// Inside an update (TGridModel::BeginUpdate) cell changes are gathered and told once at its end.
class IGridObserver {
public:
    virtual ~IGridObserver() = default;
    virtual void GridCellsChanged(const TGridRect& /*cells*/) {}
    virtual void GridRowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void GridRowsInserted(int /*first*/, int /*last*/) {}
    virtual void GridRowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void GridRowsRemoved(int /*first*/, int /*last*/) {}
    virtual void GridColumnsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void GridColumnsInserted(int /*first*/, int /*last*/) {}
    virtual void GridColumnsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void GridColumnsRemoved(int /*first*/, int /*last*/) {}
    // Column from moves to position to (positions after the move).
    virtual void GridColumnAboutToBeMoved(int /*from*/, int /*to*/) {}
    virtual void GridColumnMoved(int /*from*/, int /*to*/) {}
    // Everything may have changed (rows replaced, reordered or removed in bulk).
    virtual void GridAboutToBeReset() {}
    virtual void GridReset() {}
};

class TGridModel {
public:
    TGridModel() : TGridModel(1, 1) {}
    TGridModel(int colCount, int rowCount);
    // Copies take the cells, never the observers.
    TGridModel(const TGridModel& other);
    TGridModel& operator=(const TGridModel& other);
    ~TGridModel();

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
    // Moves a column with its cells; the others close up.
    void MoveColumn(int fromCol, int toCol);
    void InsertRow(int row) { InsertRows(row, 1); } // empty row at row
    void InsertRows(int row, int count);
    void DeleteRows(int fromRow, int toRow);
    // Deletes every row whose flag is set (flags beyond the rows count as unset).
    void DeleteRowsWhere(const std::vector<bool>& flags);
    // Puts the rows in the given order: row i takes the former row order[i] (a permutation).
    void ReorderRows(const std::vector<int>& order);
    // Every cell empty, one row.
    void ClearCells();

    // Gathers cell changes until the matching EndUpdate; updates nest.
    void BeginUpdate();
    void EndUpdate();

    void AddObserver(IGridObserver* observer);
    void RemoveObserver(IGridObserver* observer);

private:
    struct Row {
        std::vector<std::string> cells;
        int object = -1;
    };
    void CellsChanged(const TGridRect& cells);
    template <class F> void Tell(F f) {
        for (IGridObserver* o : fObservers)
            f(*o);
    }

    int fColCount = 1;
    std::vector<Row> fRows;
    std::vector<IGridObserver*> fObservers;
    int fUpdateDepth = 0;
    TGridRect fDirty; // cells changed during the current update
};

// Holds an update of a grid for its lifetime.
class TGridUpdate {
public:
    explicit TGridUpdate(TGridModel& grid) : fGrid(grid) { fGrid.BeginUpdate(); }
    ~TGridUpdate() { fGrid.EndUpdate(); }
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
    TGridModel& fGrid;
};

} // namespace tvm
