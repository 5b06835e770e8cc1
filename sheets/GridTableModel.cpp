/*
 * Presents a frame's grid to Qt views without copying its cells: reads go straight to FFrame.Grid,
 * and just the headers are cached, in FHeaders. Edits go down through setData to the frame, and
 * the grid's notices come back to the overrides at the end, which turn them into Qt signals and
 * begin/end calls. Qt needs a begin call before the data changes and the matching end call after
 * it, which the grid's paired notices provide. Layout changes arrive separately and refill the
 * headers.
 */
#include "sheets/GridTableModel.h"

#include "sheets/ListFrame.h"

#include <algorithm>

namespace tvm {

namespace {
// Grid texts are UTF-8; the length is passed so that the conversion does not depend on a
// terminating zero.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Qt::Alignment AlignmentOf(TCellAlignment a) {
    switch (a) {
    case TCellAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TCellAlignment::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TCellAlignment::Right:
        break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}
} // namespace

// The frame is held by reference and must outlive this model, whose destructor still unregisters
// from it.
TGridTableModel::TGridTableModel(TBoardSizeSetModel& frame, QObject* parent)
    : QAbstractTableModel(parent), FFrame(frame) {
    FFrame.Grid.AddObserver(this);
    FFrame.AddLayoutObserver(this);
    RefreshHeaders();
}

TGridTableModel::~TGridTableModel() {
    FFrame.Grid.RemoveObserver(this);
    FFrame.RemoveLayoutObserver(this);
}

int TGridTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent has to report zero rows; otherwise views would
    // take the cells for tree nodes.
    return parent.isValid() ? 0 : FFrame.Grid.RowCount();
}

int TGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FFrame.Grid.ColCount();
}

QVariant TGridTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int col = index.column(), row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Q(FFrame.Grid.Cell(col, row));
    case Qt::TextAlignmentRole:
        // FHeaders can be shorter than the grid is wide, for example after a column was inserted
        // and before the headers were read again. Such columns fall back to right alignment.
        return static_cast<std::size_t>(col) < FHeaders.size()
                   ? QVariant(AlignmentOf(FHeaders[static_cast<std::size_t>(col)].Alignment))
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        // An empty answer keeps views from drawing a check box in ordinary cells.
        if (!FFrame.IsFlagColumn(col)) return {};
        return TBoardSizeSetModel::FlagCellSet(FFrame.Grid.Cell(col, row)) ? Qt::Checked : Qt::Unchecked;
    case InvalidRole:
        // Flag cells are excluded, so their text is not judged as a number.
        return !FFrame.IsFlagColumn(col) && FFrame.IsInvalidCell(col, FFrame.Grid.Cell(col, row));
    case RepeatedSizeRole:
        return FFrame.IsRepeatedSize(col, row);
    case FlagRole:
        return FFrame.IsFlagColumn(col);
    case CommentRole:
        return IsDescriptionCol(FFrame.DataItemColNum, col);
    case RowObjectRole:
        return FFrame.Grid.RowObject(row);
    default:
        return {};
    }
}

// False means nothing was written, which includes text equal to the frame's EditingValue. No
// dataChanged is emitted here: the write reaches GridCellsChanged through the grid's own notice.
bool TGridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    return FFrame.CommitCellEdit(index.column(), index.row(), value.toString().toStdString());
}

QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || static_cast<std::size_t>(section) >= FHeaders.size()) return {};
    if (role == Qt::DisplayRole) return Q(FHeaders[static_cast<std::size_t>(section)].Caption);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TGridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Flag columns are left out so that no text editor opens on them; they change through the
    // frame's toggle functions.
    if (!FFrame.ReadOnly && !FFrame.IsFlagColumn(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Cell data is announced along with the headers, because alignment and the flag, comment and
// invalid roles depend on the column layout too. The row check is needed since index(0, 0) is not
// valid in a grid without rows.
void TGridTableModel::RefreshHeaders() {
    const IListFrameHost* host = FFrame.Host();
    FHeaders = FFrame.Headers(host ? host->ActiveSheetRecord() : nullptr);
    const int cols = FFrame.Grid.ColCount();
    if (cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        if (FFrame.Grid.RowCount() > 0)
            emit dataChanged(index(0, 0), index(FFrame.Grid.RowCount() - 1, cols - 1));
    }
}

void TGridTableModel::GridCellsChanged(const TGridRect& cells) {
    // A size change also changes whether the rows above and below repeat it.
    const int top = std::max(cells.Top - 1, 0);
    // A change in row 5 of a 10-row grid refreshes rows 4..6. The full width is announced because
    // a new Y size also changes whether the X cell counts as repeated.
    const int bottom = std::min(cells.Bottom + 1, FFrame.Grid.RowCount() - 1);
    if (bottom < top || FFrame.Grid.ColCount() == 0) return;
    emit dataChanged(index(top, 0), index(bottom, FFrame.Grid.ColCount() - 1));
}

// The grid's positions are inclusive at both ends, as Qt expects, so they pass through unchanged.
void TGridTableModel::GridRowsAboutToBeInserted(int first, int last) {
    beginInsertRows(QModelIndex(), first, last);
}
void TGridTableModel::GridRowsInserted(int, int) {
    endInsertRows();
}
void TGridTableModel::GridRowsAboutToBeRemoved(int first, int last) {
    beginRemoveRows(QModelIndex(), first, last);
}
void TGridTableModel::GridRowsRemoved(int, int) {
    endRemoveRows();
}
// FHeaders is not adjusted here; captions follow once the layout notice or a direct RefreshHeaders
// call reads them again.
void TGridTableModel::GridColumnsAboutToBeInserted(int first, int last) {
    beginInsertColumns(QModelIndex(), first, last);
}
void TGridTableModel::GridColumnsInserted(int, int) {
    endInsertColumns();
}
void TGridTableModel::GridColumnsAboutToBeRemoved(int first, int last) {
    beginRemoveColumns(QModelIndex(), first, last);
}
void TGridTableModel::GridColumnsRemoved(int, int) {
    endRemoveColumns();
}
void TGridTableModel::GridColumnAboutToBeMoved(int from, int to) {
    // Qt wants the column before which the moved one lands, counted before the move, while the
    // grid gives its final position. Moving 1 to 3 therefore passes 4, and moving 3 to 1 passes 1.
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
}
void TGridTableModel::GridColumnMoved(int, int) {
    endMoveColumns();
}
// Views drop their selection and persistent indexes on a reset, so the grid's bulk operations cost
// more than row or column notices.
void TGridTableModel::GridAboutToBeReset() {
    beginResetModel();
}
void TGridTableModel::GridReset() {
    endResetModel();
}

} // namespace tvm
