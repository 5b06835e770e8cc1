// The list grid frame: a table view over one frame model, with its header (captions, widths,
// dragging columns, sorting by a click), its editing commands and their keys.
#pragma once

#include "sheets/GridModel.h"

#include <QTableView>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

class QFontMetrics;

namespace tvm {

class IMessageService;
class TBoardSizeSetModel;
class TGridDelegate;
class TGridTableModel;
class TBoardSizeSetFrame;

// A list row's height for a font: the text, the grid line and 4 pixels.
int GridRowHeight(const QFontMetrics& metrics, int gridLineWidth);

// The string grid of a frame: the keyboard and mouse rules of the lists.
class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(TBoardSizeSetFrame& frame);

    // Commits and closes an open cell editor; true when there was one.
    bool CommitEditor();
    // The open cell editor, nil for none.
    QWidget* Editor() const;
    // Enter in the grid (also the end of an edit by Enter): a row down, a new row after the last.
    void EnterKey(bool shift);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // Typing never jumps to a matching row (a flag column takes no text).
    void keyboardSearch(const QString&) override {}

private:
    void MoveTo(int col, int row);
    TBoardSizeSetFrame& FFrame;
};

class TBoardSizeSetFrame : public QWidget {
    Q_OBJECT
public:
    // The frame shows the model; both live as long as the frame does.
    explicit TBoardSizeSetFrame(TBoardSizeSetModel& model, QWidget* parent = nullptr);
    ~TBoardSizeSetFrame() override;

    TBoardSizeSetModel& Model() const { return FModel; }
    TGridTableModel* TableModel() const { return FTableModel; }
    TStringGrid* StringGrid() const { return FGrid; }
    QHeaderView* HeaderControl() const;
    TGridDelegate* Delegate() const { return FDelegate; }

    // A result list: nothing is edited, the grid shows the button-face colour.
    void SetReadOnly(bool value);
    // The keyboard rules of the input lists (parts, stock, stock used first).
    bool InputFrame = true;
    // Whether dragging a header section moves the column (not for remnants and unplaced parts).
    void SetColumnsMovable(bool value);
    // Colours of unusable numbers and of repeated sizes.
    void SetCellColors(const QColor& cannotConvertNumber, const QColor& duplicateSize);
    // Tells the user something (a refused paste) through the messages; a message box without them.
    void SetMessages(IMessageService* messages) { FMessages = messages; }

    // The block of the selection (the current cell when nothing is selected).
    TGridRect Selection() const;
    void SelectBlock(const TGridRect& rect, int currentCol = -1, int currentRow = -1);
    // Whether a selection change comes from SelectBlock rather than from the user.
    bool SelectingBlock() const { return FSelecting; }

    // The width rule for the current size and font.
    void FrameResize();
    // Header captions, column widths and row heights from the model.
    void RebuildHeaders();

    // ---- Commands ----
    void GridCopyExecute();
    void GridCutExecute();
    void GridPasteExecute();
    void GridDeleteExecute();
    void GridUndoExecute();
    void GridSelectAllExecute();
    void GridInsertLineExecute();
    void GridDeleteLineExecute();
    void GridSwitchingXYExecute();
    void DeleteBlankLineExecute();
    void SortBySection(int section);

    QAction* EditUndo = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditDelete = nullptr;
    QAction* EditInsertLine = nullptr;
    QAction* EditDeleteLine = nullptr;
    QAction* EditSwitchXY = nullptr;
    QAction* EditDeleteBlankLine = nullptr;
    QAction* EditSelectAll = nullptr;
    QMenu* GridPopupMenu = nullptr;

signals:
    // The frame got the focus: the main window's commands act on it from now on.
    void FrameEntered(TBoardSizeSetFrame* frame);

protected:
    // The line commands' keys win over the window's while the focus is inside
    // the frame (Ctrl++ inserts a line here, and zooms the layout view elsewhere).
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TStringGrid;
    // The enabled line command whose shortcut the key is, nil for none.
    QAction* ActionOfKey(const QKeyEvent& key) const;
    void CreateActions();
    void UpdateRowHeights(int first, int last);
    void SyncSortIndicator();
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void SectionResized(int logical, int oldSize, int newSize);
    void UpdateActions();

    TBoardSizeSetModel& FModel;
    TGridTableModel* FTableModel = nullptr;
    TGridDelegate* FDelegate = nullptr;
    IMessageService* FMessages = nullptr;
    TStringGrid* FGrid = nullptr;
    bool FApplyingWidths = false;
    bool FMovingColumn = false;
    bool FSelecting = false; // a selection set by the program, not by the user
};

} // namespace tvm
