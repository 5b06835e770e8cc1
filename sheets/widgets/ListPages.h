// The list pages at the left of the main window: the six list frames and the sheet memo bound to
// the active sheet, the frame the edit commands act on, and the edit commands themselves.
#pragma once

#include <QTabWidget>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;

namespace tvm {

class TBoardSizeSetFrame;
class TBoardSizeSetModel;
class IGridObserver;
class TSheetBook;

class TListPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TListPages(QWidget* parent = nullptr);
    // Destroy the pages before the book: the frames observe its lists.
    ~TListPages() override;

    // Makes the frames over the book's list models; once. The book must outlive the pages.
    void Bind(TSheetBook& book);
    TSheetBook* Book() const { return FBook; }

    QWidget* PartsTabSheet = nullptr;
    QWidget* SourceTabSheet = nullptr;
    QWidget* SpaceTabSheet = nullptr;
    QWidget* CanNotArrangementTabSheet = nullptr;
    QWidget* UsedSourceTabSheet = nullptr;
    QWidget* MemoTabSheet = nullptr;
    QSplitter* BoardSplitter = nullptr;
    QWidget* StockBoardPanel = nullptr;
    QLabel* StockBoardTitlePanel = nullptr;
    // The used-stock grid above; the result views add the value panel below.
    QSplitter* ValueListSplitter = nullptr;
    QPlainTextEdit* SheetMemo = nullptr;
    TBoardSizeSetFrame* PartsBoardSizeSetFrame = nullptr;
    TBoardSizeSetFrame* SourceBoardSizeSetFrame = nullptr;
    TBoardSizeSetFrame* StockBoardSizeSetFrame = nullptr;
    TBoardSizeSetFrame* SpaceSetFrame = nullptr;
    TBoardSizeSetFrame* CanNotArrangementSetFrame = nullptr;
    TBoardSizeSetFrame* UsedSourceBoardSizeSetFrame = nullptr;

    // The edit commands; they act on the active frame, or on the memo on the memo page.
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditDelete = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditSelectAll = nullptr;
    QAction* EditInsertLine = nullptr;
    QAction* EditDeleteLine = nullptr;
    QAction* EditSwitchXY = nullptr;
    QAction* EditDeleteBlankLine = nullptr;

    // The frame of the shown page (on the stock page the one of the two that last had the
    // focus); nil on the memo page.
    TBoardSizeSetFrame* ActiveFrame() const { return FActiveFrame; }
    bool FocusedFlg() const { return FFocusedFlg; }
    // Shows the page of a frame and makes it the active frame.
    void ShowFrame(TBoardSizeSetFrame* frame);

    // Rebinds the active frame and the edit commands to the shown page.
    void BoardEditPageControlChange();
    // The length limits (once) and, while the window is shown, the font and column layout.
    void ApplyGridFrameSettings(const QFont* gridFont);
    // The captions of the width and height columns ("横" and "縦" when empty).
    void SetExpressionMethodWithSize(const QString& horizontal, const QString& vertical);
    // The result pages are shown only when they have something to show.
    void SetResultPagesVisible(bool remnants, bool unplaced, bool usedStock);
    // The memo shows the book's memo text anew (after a tab change or a project was read).
    void LoadMemo();
    // Enables the commands for the page, the clipboard and a running solve (the book's result
    // services tell whether one runs: paste and undo wait).
    void UpdateActions();

signals:
    // The text for the status bar's last panel (empty clears it).
    void StatusText(const QString& text);
    // A parts row was double-clicked: the layout view shows its part.
    void PartsRowDoubleClicked(int row);
    // The user moved to another row of the parts list: the layout view shows no part selected.
    void PartsRowChosen();

private:
    void CreateActions();
    void FrameEntered(TBoardSizeSetFrame* frame);
    void RowSelected(TBoardSizeSetFrame* frame, int row);
    void StockEdited(TBoardSizeSetFrame* frame);
    TBoardSizeSetFrame* AddFrame(TBoardSizeSetModel& model, QWidget* parent, bool input);

    TSheetBook* FBook = nullptr;
    TBoardSizeSetFrame* FActiveFrame = nullptr;
    bool FFocusedFlg = false;
    bool FLimitsSet = false;
    bool FLoadingMemo = false;
    std::vector<std::unique_ptr<IGridObserver>> FKeepers;
};

} // namespace tvm
