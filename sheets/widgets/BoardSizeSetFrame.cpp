#include "sheets/widgets/BoardSizeSetFrame.h"

#include "platform/MessageService.h"
#include "sheets/GridTableModel.h"
#include "sheets/ListFrame.h"
#include "sheets/widgets/GridDelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace tvm {

namespace {

// Holds a widget's painting off for a bulk change.
class TLockDrawing {
public:
    explicit TLockDrawing(QWidget* w) : FWidget(w), FWas(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
    ~TLockDrawing() {
        FWidget->setUpdatesEnabled(FWas);
        if (FWas) FWidget->update();
    }
    TLockDrawing(const TLockDrawing&) = delete;
    TLockDrawing& operator=(const TLockDrawing&) = delete;

private:
    QWidget* FWidget;
    bool FWas;
};

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// ---- TStringGrid ----

TStringGrid::TStringGrid(TBoardSizeSetFrame& frame) : QTableView(&frame), FFrame(frame) {
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

QWidget* TStringGrid::Editor() const {
    return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

bool TStringGrid::CommitEditor() {
    QWidget* editor = Editor();
    if (editor == nullptr) return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool hadEditor = index.isValid() && indexWidget(index) != nullptr;
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && !hadEditor && indexWidget(index) != nullptr) {
        FFrame.FModel.BeginCellEdit(index.column(), index.row(), FFrame.Selection());
        FFrame.SyncSortIndicator();
        FFrame.UpdateActions();
    }
    return opened;
}

void TStringGrid::MoveTo(int col, int row) {
    if (model() == nullptr) return;
    const QModelIndex target = model()->index(std::clamp(row, 0, model()->rowCount() - 1),
                                              std::clamp(col, 0, model()->columnCount() - 1));
    if (target.isValid()) setCurrentIndex(target);
}

void TStringGrid::EnterKey(bool shift) {
    const QModelIndex current = currentIndex();
    const int col = current.isValid() ? current.column() : 0;
    const int row = current.isValid() ? current.row() : 0;
    if (shift) {
        MoveTo(col, std::max(row - 1, 0));
        return;
    }
    if (row >= model()->rowCount() - 1 && !FFrame.FModel.ReadOnly) {
        FFrame.FModel.AppendEmptyRow();
        FFrame.FrameResize();
    }
    MoveTo(col, row + 1);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    if (!FFrame.InputFrame || model() == nullptr) {
        QTableView::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const int lastCol = model()->columnCount() - 1, lastRow = model()->rowCount() - 1;
    const QModelIndex current = currentIndex();
    const int c = current.isValid() ? current.column() : 0, w = current.isValid() ? current.row() : 0;

    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & Qt::ControlModifier)) {
        EnterKey(mods & Qt::ShiftModifier);
        event->accept();
        return;
    }
    if (arrow && mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left:
            MoveTo(0, w);
            break;
        case Qt::Key_Right:
            MoveTo(lastCol, w);
            break;
        case Qt::Key_Up:
            MoveTo(c, 0);
            break;
        default:
            MoveTo(c, lastRow);
            break;
        }
        event->accept();
        return;
    }
    if (arrow && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // The selection reaches the grid's edge; the current cell ends there.
        TGridRect s = FFrame.Selection();
        int endCol = c, endRow = w;
        switch (key) {
        case Qt::Key_Left:
            s = {0, s.Top, c, s.Bottom}, endCol = 0;
            break;
        case Qt::Key_Right:
            s = {s.Left, s.Top, lastCol, s.Bottom}, endCol = lastCol;
            break;
        case Qt::Key_Up:
            s = {s.Left, 0, s.Right, w}, endRow = 0;
            break;
        default:
            s = {s.Left, w, s.Right, lastRow}, endRow = lastRow;
            break;
        }
        FFrame.SelectBlock(s, endCol, endRow);
        event->accept();
        return;
    }
    if (key == Qt::Key_Space && mods == Qt::NoModifier && !FFrame.FModel.ReadOnly &&
        FFrame.FModel.IsFlagColumn(FFrame.Selection().Left)) {
        FFrame.FModel.ToggleFlags(FFrame.Selection());
        FFrame.UpdateActions();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || FFrame.FModel.ReadOnly) return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && FFrame.FModel.ToggleFlagCell(at.column(), at.row(), FFrame.Selection()))
        FFrame.UpdateActions();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The whole row of the selection's top row, current cell in column 0; then the view tells of
    // the double-click (a double-click opens no editor).
    const TGridRect s = FFrame.Selection();
    FFrame.SelectBlock({0, s.Top, model()->columnCount() - 1, s.Top}, 0, s.Top);
    QTableView::mouseDoubleClickEvent(event);
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit FFrame.FrameEntered(&FFrame);
    FFrame.FrameResize();
}

void TStringGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (FFrame.FSelecting || FFrame.FModel.ReadOnly || model() == nullptr || selectionModel() == nullptr)
        return;
    const int last = model()->rowCount() - 1;
    // Did the selection before this change include the last row?
    bool hadLast = false;
    for (const QItemSelectionRange& r : deselected)
        hadLast = hadLast || r.bottom() >= last;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        if (hadLast || r.bottom() < last) continue;
        for (int c = r.left(); c <= r.right() && !hadLast; ++c)
            hadLast = !selected.contains(model()->index(last, c));
    }
    if (!hadLast || selectionModel()->selection().isEmpty()) return;
    // An empty row stays below the last row worked in.
    const bool intoFormerLast = currentIndex().row() == last;
    FFrame.FModel.AppendRowAtEnd();
    if (intoFormerLast) FFrame.FrameResize();
}

// ---- TBoardSizeSetFrame ----

TBoardSizeSetFrame::TBoardSizeSetFrame(TBoardSizeSetModel& model, QWidget* parent)
    : QWidget(parent), FModel(model) {
    setObjectName(Q(model.Name()));
    FTableModel = new TGridTableModel(FModel, this);
    FGrid = new TStringGrid(*this);
    FGrid->setObjectName(QStringLiteral("StringGrid"));
    FGrid->setModel(FTableModel);
    FDelegate = new TGridDelegate(FGrid);
    FGrid->setItemDelegate(FDelegate);
    connect(FDelegate, &TGridDelegate::EnterPressed, this, [this](bool shift) {
        if (InputFrame) FGrid->EnterKey(shift);
    });
    FGrid->verticalHeader()->setDefaultSectionSize(
        GridRowHeight(FGrid->fontMetrics(), FGrid->showGrid() ? 1 : 0));
    FGrid->verticalHeader()->setMinimumSectionSize(1);

    QHeaderView* header = HeaderControl();
    header->setObjectName(QStringLiteral("HeaderControl"));
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setMinimumSectionSize(10);
    header->setDefaultSectionSize(100);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);

    connect(header, &QHeaderView::sectionClicked, this, &TBoardSizeSetFrame::SortBySection);
    connect(header, &QHeaderView::sectionMoved, this, &TBoardSizeSetFrame::SectionMoved);
    connect(header, &QHeaderView::sectionResized, this, &TBoardSizeSetFrame::SectionResized);
    connect(FTableModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                UpdateRowHeights(tl.row(), br.row());
                SyncSortIndicator();
                UpdateActions();
            });
    connect(FTableModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { UpdateRowHeights(first, last); });
    connect(FTableModel, &QAbstractItemModel::modelReset, this, [this] {
        UpdateRowHeights(0, FModel.Grid.RowCount() - 1);
        SyncSortIndicator();
        UpdateActions();
    });
    for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(FTableModel, signal, this, [this] { RebuildHeaders(); });
    connect(FTableModel, &QAbstractItemModel::columnsMoved, this, [this] { RebuildHeaders(); });
    connect(FTableModel, &QAbstractItemModel::headerDataChanged, this, [this] { RebuildHeaders(); });
    FGrid->viewport()->installEventFilter(this);

    CreateActions();
    RebuildHeaders();
}

TBoardSizeSetFrame::~TBoardSizeSetFrame() {
    // The children go after this frame is already only a QWidget; what they tell on the way must
    // not reach the frame's own slots.
    const QObjectList children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
}

QHeaderView* TBoardSizeSetFrame::HeaderControl() const {
    return FGrid->horizontalHeader();
}

void TBoardSizeSetFrame::CreateActions() {
    auto make = [this](QAction*& action, const QString& text, const QKeySequence& key,
                       void (TBoardSizeSetFrame::*run)()) {
        action = new QAction(text, this);
        if (!key.isEmpty()) action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    make(EditUndo, tr("元に戻す(&U)"), QKeySequence::Undo, &TBoardSizeSetFrame::GridUndoExecute);
    make(EditCut, tr("切り取り(&T)"), QKeySequence::Cut, &TBoardSizeSetFrame::GridCutExecute);
    make(EditCopy, tr("コピー(&C)"), QKeySequence::Copy, &TBoardSizeSetFrame::GridCopyExecute);
    make(EditPaste, tr("貼り付け(&P)"), QKeySequence::Paste, &TBoardSizeSetFrame::GridPasteExecute);
    make(EditDelete, tr("削除(&D)"), QKeySequence(Qt::Key_Delete), &TBoardSizeSetFrame::GridDeleteExecute);
    make(EditInsertLine, tr("行の挿入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
         &TBoardSizeSetFrame::GridInsertLineExecute);
    make(EditDeleteLine, tr("行の削除(&D)"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
         &TBoardSizeSetFrame::GridDeleteLineExecute);
    make(EditSwitchXY, tr("縦横を入れ替え(&S)"), QKeySequence(), &TBoardSizeSetFrame::GridSwitchingXYExecute);
    make(EditDeleteBlankLine, tr("空白行の削除(&B)"), QKeySequence(),
         &TBoardSizeSetFrame::DeleteBlankLineExecute);
    make(EditSelectAll, tr("すべて選択(&A)"), QKeySequence::SelectAll,
         &TBoardSizeSetFrame::GridSelectAllExecute);

    GridPopupMenu = new QMenu(this);
    GridPopupMenu->addAction(EditUndo);
    GridPopupMenu->addSeparator();
    GridPopupMenu->addActions({EditCut, EditCopy, EditPaste, EditDelete});
    GridPopupMenu->addSeparator();
    GridPopupMenu->addActions({EditInsertLine, EditDeleteLine, EditSwitchXY, EditDeleteBlankLine});
    GridPopupMenu->addSeparator();
    GridPopupMenu->addAction(EditSelectAll);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        GridPopupMenu->popup(FGrid->viewport()->mapToGlobal(at));
    });
    UpdateActions();
}

void TBoardSizeSetFrame::UpdateActions() {
    const bool editable = !FModel.ReadOnly;
    for (QAction* a : {EditCut, EditPaste, EditDelete, EditInsertLine, EditDeleteLine, EditDeleteBlankLine})
        a->setEnabled(editable);
    const TMode mode = FModel.Mode();
    EditSwitchXY->setEnabled(editable && (mode == modeCheck || mode == modeNoCheck || mode == modeSource));
    EditUndo->setEnabled(editable && !FModel.UndoData.empty());
}

void TBoardSizeSetFrame::SetReadOnly(bool value) {
    FModel.ReadOnly = value;
    QPalette p = FGrid->palette();
    p.setColor(QPalette::Base, value ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    FGrid->setPalette(p);
    FGrid->setEditTriggers(value ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    if (value) InputFrame = false;
    UpdateActions();
}

void TBoardSizeSetFrame::SetColumnsMovable(bool value) {
    HeaderControl()->setSectionsMovable(value);
}

void TBoardSizeSetFrame::SetCellColors(const QColor& cannotConvertNumber, const QColor& duplicateSize) {
    FDelegate->CannotConvertNumberColor = cannotConvertNumber;
    FDelegate->DuplicateSizeColor = duplicateSize;
    FGrid->viewport()->update();
}

TGridRect TBoardSizeSetFrame::Selection() const {
    const QItemSelectionModel* sm = FGrid->selectionModel();
    if (sm != nullptr && !sm->selection().isEmpty()) {
        // The block is one rectangle; the view keeps it as one range per column once a header
        // section has been moved.
        TGridRect block{INT_MAX, INT_MAX, -1, -1};
        for (const QItemSelectionRange& r : sm->selection()) {
            block.Left = std::min(block.Left, r.left());
            block.Top = std::min(block.Top, r.top());
            block.Right = std::max(block.Right, r.right());
            block.Bottom = std::max(block.Bottom, r.bottom());
        }
        return block;
    }
    const QModelIndex c = FGrid->currentIndex();
    if (c.isValid()) return {c.column(), c.row(), c.column(), c.row()};
    return {0, 0, 0, 0};
}

void TBoardSizeSetFrame::SelectBlock(const TGridRect& rect, int currentCol, int currentRow) {
    const int rows = FTableModel->rowCount(), cols = FTableModel->columnCount();
    if (rows == 0 || cols == 0 || rect.IsEmpty()) return;
    const int l = std::clamp(rect.Left, 0, cols - 1), r = std::clamp(rect.Right, 0, cols - 1);
    const int t = std::clamp(rect.Top, 0, rows - 1), b = std::clamp(rect.Bottom, 0, rows - 1);
    FSelecting = true;
    const QModelIndex current = FTableModel->index(std::clamp(currentRow < 0 ? t : currentRow, 0, rows - 1),
                                                   std::clamp(currentCol < 0 ? l : currentCol, 0, cols - 1));
    FGrid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    FGrid->selectionModel()->select(QItemSelection(FTableModel->index(t, l), FTableModel->index(b, r)),
                                    QItemSelectionModel::ClearAndSelect);
    FSelecting = false;
    FGrid->scrollTo(current);
}

void TBoardSizeSetFrame::RebuildHeaders() {
    QHeaderView* header = HeaderControl();
    const bool resizableComments = FModel.DescriptionCount() > 1;
    for (int i = 0; i < header->count(); ++i) {
        const bool comment = IsDescriptionCol(FModel.DataItemColNum, i);
        header->setSectionResizeMode(i, comment && resizableComments ? QHeaderView::Interactive
                                                                     : QHeaderView::Fixed);
    }
    UpdateRowHeights(0, FModel.Grid.RowCount() - 1);
    SyncSortIndicator();
    UpdateActions();
    FrameResize();
}

void TBoardSizeSetFrame::FrameResize() {
    if (!isVisible() || FApplyingWidths) return;
    QHeaderView* header = HeaderControl();
    std::vector<int> widths;
    for (int i = 0; i < header->count(); ++i)
        widths.push_back(header->sectionSize(i));
    const QFontMetrics metrics(FGrid->font());
    const std::vector<int> wanted = FModel.ColumnWidths(
        widths, FGrid->viewport()->width(),
        [&](const std::string& s) { return metrics.horizontalAdvance(Q(s)); },
        [header](int col) { return header->sectionSizeHint(col); });
    FApplyingWidths = true;
    for (std::size_t i = 0; i < wanted.size() && i < widths.size(); ++i) {
        if (wanted[i] != widths[i]) header->resizeSection(static_cast<int>(i), std::max(wanted[i], 10));
    }
    FApplyingWidths = false;
}

void TBoardSizeSetFrame::UpdateRowHeights(int first, int last) {
    if (FModel.DataItemColNum.colDescription.empty()) return;
    QHeaderView* rows = FGrid->verticalHeader();
    const int line = rows->defaultSectionSize();
    last = std::min(last, FModel.Grid.RowCount() - 1);
    for (int r = std::max(first, 0); r <= last; ++r) {
        const int height = FModel.RowLineCount(r) * line;
        if (rows->sectionSize(r) != height) rows->resizeSection(r, height);
    }
}

void TBoardSizeSetFrame::SyncSortIndicator() {
    QHeaderView* header = HeaderControl();
    const bool shown = FModel.SortColumn >= 0 && FModel.SortColumn < header->count();
    header->setSortIndicatorShown(shown);
    // The header draws Qt's ascending order as a down arrow; the lists show ascending as an up arrow.
    if (shown)
        header->setSortIndicator(FModel.SortColumn,
                                 FModel.SortDescending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TBoardSizeSetFrame::SectionMoved(int /*logical*/, int oldVisual, int newVisual) {
    if (FMovingColumn || oldVisual == newVisual) return;
    QHeaderView* header = HeaderControl();
    // The header keeps sections in model order; the data columns move instead.
    FMovingColumn = true;
    {
        const QSignalBlocker blocker(header);
        header->moveSection(newVisual, oldVisual);
    }
    FMovingColumn = false;
    QMetaObject::invokeMethod(
        this,
        [this, oldVisual, newVisual] {
            FGrid->CommitEditor();
            TLockDrawing lock(FGrid);
            FModel.MoveColumn(oldVisual, newVisual);
            FModel.StoreColumnOrder();
            if (IListFrameHost* host = FModel.Host()) host->ListColumnMoved(FModel, oldVisual, newVisual);
            FrameResize();
        },
        Qt::QueuedConnection);
}

void TBoardSizeSetFrame::SectionResized(int logical, int oldSize, int newSize) {
    if (FApplyingWidths || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    if (!IsDescriptionCol(FModel.DataItemColNum, logical)) return;
    QHeaderView* header = HeaderControl();
    const int next = logical + 1;
    if (next >= header->count()) return; // the last section has no neighbour to give or take
    // The next section gives or takes what the tracked one takes or gives.
    FApplyingWidths = true;
    header->resizeSection(
        next, std::max(header->sectionSize(next) + oldSize - newSize, header->minimumSectionSize()));
    FApplyingWidths = false;
}

QAction* TBoardSizeSetFrame::ActionOfKey(const QKeyEvent& key) const {
    if (key.key() == 0 || key.key() == Qt::Key_unknown) return nullptr;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    // Ctrl++ is typed with Shift on most keyboards; the shortcut is written without it.
    const QKeySequence typed(QKeyCombination(mods, Qt::Key(key.key())));
    const QKeySequence unshifted(QKeyCombination(mods & ~Qt::ShiftModifier, Qt::Key(key.key())));
    // Only the line commands: the grid and its editor handle the editing keys
    // themselves, and the window uses Ctrl++ and Ctrl+- for zooming.
    for (QAction* a : {EditInsertLine, EditDeleteLine}) {
        if (!a->isEnabled() || a->shortcut().isEmpty()) continue;
        if (a->shortcut() == typed || a->shortcut() == unshifted) return a;
    }
    return nullptr;
}

bool TBoardSizeSetFrame::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && ActionOfKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TBoardSizeSetFrame::keyPressEvent(QKeyEvent* event) {
    if (QAction* a = ActionOfKey(*event)) {
        a->trigger();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TBoardSizeSetFrame::eventFilter(QObject* object, QEvent* event) {
    if (object == FGrid->viewport() && event->type() == QEvent::Resize) FrameResize();
    return QWidget::eventFilter(object, event);
}

void TBoardSizeSetFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FrameResize();
}

void TBoardSizeSetFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FrameResize();
}

int GridRowHeight(const QFontMetrics& metrics, int gridLineWidth) {
    return metrics.height() + gridLineWidth + 4;
}

void TBoardSizeSetFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FGrid->setFont(font());
        FGrid->verticalHeader()->setDefaultSectionSize(
            GridRowHeight(QFontMetrics(font()), FGrid->showGrid() ? 1 : 0));
        UpdateRowHeights(0, FModel.Grid.RowCount() - 1);
        FrameResize();
    }
}

// ---- Commands ----

void TBoardSizeSetFrame::GridCopyExecute() {
    if (QWidget* editor = FGrid->Editor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->copy();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->copy();
        return;
    }
    QGuiApplication::clipboard()->setText(Q(FModel.SelectionToText(Selection())));
}

void TBoardSizeSetFrame::GridCutExecute() {
    if (FModel.ReadOnly) return;
    if (QWidget* editor = FGrid->Editor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->cut();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->cut();
        return;
    }
    const std::string text = FModel.GridCut(Selection());
    QGuiApplication::clipboard()->setText(Q(text));
    UpdateActions();
}

void TBoardSizeSetFrame::GridPasteExecute() {
    if (FModel.ReadOnly) return;
    if (QWidget* editor = FGrid->Editor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->paste();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->paste();
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    try {
        TLockDrawing lock(FGrid);
        const TGridRect pasted = FModel.GridPaste(Selection(), text.toStdString());
        SelectBlock(pasted);
    } catch (const TPasteRefused& refused) {
        const QString why = QCoreApplication::translate("TBoardSizeSetFrame", refused.what());
        if (FMessages != nullptr)
            FMessages->Warning(why);
        else
            QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), why);
    }
    FrameResize();
    UpdateActions();
}

void TBoardSizeSetFrame::GridDeleteExecute() {
    if (FModel.ReadOnly) return;
    if (QWidget* editor = FGrid->Editor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->del();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->textCursor().deleteChar();
        return;
    }
    TLockDrawing lock(FGrid);
    FModel.GridDelete(Selection());
    UpdateActions();
}

void TBoardSizeSetFrame::GridUndoExecute() {
    if (QWidget* editor = FGrid->Editor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->undo();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) plain->undo();
        return;
    }
    if (FModel.ReadOnly) return;
    std::string clipboard;
    TGridRect changed;
    {
        TLockDrawing lock(FGrid);
        changed = FModel.GridUndo(&clipboard);
    }
    if (!clipboard.empty()) QGuiApplication::clipboard()->setText(Q(clipboard));
    if (!changed.IsEmpty()) SelectBlock(changed);
    FrameResize();
    UpdateActions();
}

void TBoardSizeSetFrame::GridSelectAllExecute() {
    FGrid->CommitEditor();
    SelectBlock({0, 0, FModel.Grid.ColCount() - 1, FModel.Grid.RowCount() - 1}, 0, 0);
}

void TBoardSizeSetFrame::GridInsertLineExecute() {
    if (FModel.ReadOnly) return;
    FGrid->CommitEditor();
    TGridRect rows;
    {
        TLockDrawing lock(FGrid);
        rows = FModel.GridInsertLines(Selection());
    }
    SelectBlock(rows);
    FrameResize();
    UpdateActions();
}

void TBoardSizeSetFrame::GridDeleteLineExecute() {
    if (FModel.ReadOnly) return;
    // An open editor is committed first, so the rows deleted are the rows recorded.
    FGrid->CommitEditor();
    std::string clipboard;
    TGridRect next;
    {
        TLockDrawing lock(FGrid);
        next = FModel.GridDeleteLines(Selection(), &clipboard);
    }
    QGuiApplication::clipboard()->setText(Q(clipboard));
    SelectBlock(next);
    FrameResize();
    UpdateActions();
}

void TBoardSizeSetFrame::GridSwitchingXYExecute() {
    if (FModel.ReadOnly) return;
    FGrid->CommitEditor();
    SelectBlock(FModel.GridSwitchingXY(Selection()));
    UpdateActions();
}

void TBoardSizeSetFrame::DeleteBlankLineExecute() {
    if (FModel.ReadOnly) return;
    FGrid->CommitEditor();
    {
        TLockDrawing lock(FGrid);
        FModel.DeleteBlank();
    }
    if (IListFrameHost* host = FModel.Host()) host->ListEdited(true);
    FrameResize();
    UpdateActions();
}

void TBoardSizeSetFrame::SortBySection(int section) {
    FGrid->CommitEditor();
    {
        TLockDrawing lock(FGrid);
        FModel.SortByColumn(section);
    }
    SyncSortIndicator();
    FrameResize();
    UpdateActions();
}

} // namespace tvm
