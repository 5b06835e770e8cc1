// A Qt item model over one list grid frame's grid, for views: cell texts, header captions and
// alignments, and what the cell drawing needs (invalid numbers, repeated sizes, flag cells).
#pragma once

#include "sheets/GridModel.h"
#include "sheets/ListFrame.h"

#include <QAbstractTableModel>
#include <vector>

namespace tvm {

struct TColumnHeader;

class TGridTableModel : public QAbstractTableModel, private IGridObserver, private IListLayoutObserver {
    Q_OBJECT
public:
    // Extra data roles of the cells.
    enum Role {
        InvalidRole = Qt::UserRole + 1, // bool: a number that cannot be used
        RepeatedSizeRole,               // bool: the size repeats a neighbouring row's
        FlagRole,                       // bool: a flag column's cell; its Qt::CheckStateRole holds the state
        CommentRole,                    // bool: a comment column's cell
        RowObjectRole,                  // int: the row object
    };

    explicit TGridTableModel(TBoardSizeSetModel& frame, QObject* parent = nullptr);
    ~TGridTableModel() override;

    TBoardSizeSetModel& Frame() const { return FFrame; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit commits the text into the cell (the frame's typing rules).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads the header captions and alignments (the column map, captions or sheet changed).
    void RefreshHeaders();

private:
    void ListLayoutChanged() override { RefreshHeaders(); }
    void GridCellsChanged(const TGridRect& cells) override;
    void GridRowsAboutToBeInserted(int first, int last) override;
    void GridRowsInserted(int first, int last) override;
    void GridRowsAboutToBeRemoved(int first, int last) override;
    void GridRowsRemoved(int first, int last) override;
    void GridColumnsAboutToBeInserted(int first, int last) override;
    void GridColumnsInserted(int first, int last) override;
    void GridColumnsAboutToBeRemoved(int first, int last) override;
    void GridColumnsRemoved(int first, int last) override;
    void GridColumnAboutToBeMoved(int from, int to) override;
    void GridColumnMoved(int from, int to) override;
    void GridAboutToBeReset() override;
    void GridReset() override;

    TBoardSizeSetModel& FFrame;
    std::vector<TColumnHeader> FHeaders;
};

} // namespace tvm
