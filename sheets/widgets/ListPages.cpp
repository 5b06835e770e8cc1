/*
 * Holds the pages of the lists and the memo, and sends the edit commands to the list or memo in
 * front. The constructor builds empty pages and the actions; Bind then creates a frame for each
 * model of the book and may take effect only once. Page changes and focus changes both set
 * FActiveFrame, on which the commands and UpdateActions rely; it is null on the memo page. Edits
 * flow back to the book through the grid observers for the two stock lists and through the text
 * handler for the memo.
 */
#include "sheets/widgets/ListPages.h"

#include "sheets/GridTableModel.h"
#include "sheets/ListFormats.h"
#include "sheets/ListStatus.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetData.h"
#include "sheets/widgets/BoardSizeSetFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace tvm {

namespace {

// Makes an empty page with a layout without margins and appends it as a tab; the tab widget takes
// ownership. The order of the calls is the order of the tabs.
QWidget* Page(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(w, caption);
    return w;
}

// Writes a stock grid's edited rows into the sheet's stored list line by line.
class TStockListKeeper : public IGridObserver {
public:
    // firstUsage chooses the stored list: true for FirstUsageStocksGridData, false for
    // StocksGridData. Book and frame are kept by reference and must outlive the keeper.
    TStockListKeeper(TSheetBook& book, TBoardSizeSetModel& frame, bool firstUsage)
        : Book(book), Frame(frame), FirstUsage(firstUsage) {}
    // Called with the changed cells. The sheet is looked up on each call because the active one
    // can change; without a sheet or with an empty range nothing is stored.
    void GridCellsChanged(const TGridRect& cells) override {
        TSheet* sheet = Book.ActiveSheet;
        if (sheet == nullptr || cells.IsEmpty()) return;
        std::vector<std::string>& list = FirstUsage ? sheet->FirstUsageStocksGridData : sheet->StocksGridData;
        // The stored list has no line yet for some changed row, for example row 5 with 5 stored
        // lines (0 to 4), so the whole grid is written. The frame's Edited flag is put back
        // afterwards, so that this copying has no effect on it.
        if (cells.Bottom >= static_cast<int>(list.size())) {
            const bool edited = Frame.Edited;
            Frame.SaveToStringList(&list);
            Frame.Edited = edited;
            return;
        }
        // All the rows exist in the list, so only the changed ones are joined again. A negative
        // Top is raised to 0 before it serves as an index.
        for (int r = std::max(cells.Top, 0); r <= cells.Bottom; ++r)
            list[static_cast<std::size_t>(r)] = GridRowJoin(Frame.Grid.RowCells(r));
    }

private:
    TSheetBook& Book;
    TBoardSizeSetModel& Frame;
    bool FirstUsage;
};

} // namespace

// Builds the pages without any list; the frames come with Bind, which needs the splitters and
// panels made here.
TListPages::TListPages(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("BoardEditPageControl"));
    PartsTabSheet = Page(this, "PartsTabSheet", tr("部材"));
    SourceTabSheet = Page(this, "SourceTabSheet", tr("資材"));
    BoardSplitter = new QSplitter(Qt::Vertical, SourceTabSheet);
    BoardSplitter->setObjectName(QStringLiteral("BoardSplitter"));
    BoardSplitter->setChildrenCollapsible(false);
    SourceTabSheet->layout()->addWidget(BoardSplitter);
    StockBoardPanel = new QWidget;
    StockBoardPanel->setObjectName(QStringLiteral("StockBoardPanel"));
    auto* stockLayout = new QVBoxLayout(StockBoardPanel);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    stockLayout->setSpacing(0);
    StockBoardTitlePanel = new QLabel(tr("先行使用資材"), StockBoardPanel);
    StockBoardTitlePanel->setObjectName(QStringLiteral("StockBoardTitlePanel"));
    StockBoardTitlePanel->setAutoFillBackground(true);
    StockBoardTitlePanel->setMargin(2);
    stockLayout->addWidget(StockBoardTitlePanel);

    SpaceTabSheet = Page(this, "SpaceTabSheet", tr("残材"));
    CanNotArrangementTabSheet = Page(this, "CanNotArrangementTabSheet", tr("未配置部材"));
    UsedSourceTabSheet = Page(this, "UsedSourceTabSheet", tr("使用資材"));
    ValueListSplitter = new QSplitter(Qt::Vertical, UsedSourceTabSheet);
    ValueListSplitter->setObjectName(QStringLiteral("ValueListSplitter"));
    UsedSourceTabSheet->layout()->addWidget(ValueListSplitter);
    MemoTabSheet = Page(this, "MemoTabSheet", tr("メモ"));
    SheetMemo = new QPlainTextEdit(MemoTabSheet);
    SheetMemo->setObjectName(QStringLiteral("SheetMemo"));
    SheetMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTabSheet->layout()->addWidget(SheetMemo);

    // The result pages appear with a result.
    SetResultPagesVisible(false, false, false);
    // The actions must exist before the page handler is connected, since it ends in UpdateActions,
    // which uses them. Connecting last also keeps the handler from running while the tabs are
    // being added.
    CreateActions();
    connect(this, &QTabWidget::currentChanged, this, &TListPages::BoardEditPageControlChange);
    connect(SheetMemo, &QPlainTextEdit::textChanged, this, [this] {
        // Only the user's typing changes the document; loading a memo does not.
        if (FLoadingMemo || FBook == nullptr || !SheetMemo->document()->isModified()) return;
        // The book gets the whole text as separate lines on each change, so it needs no extra save
        // step when the page is left.
        FBook->SheetMemo = SplitLines(SheetMemo->toPlainText().toStdString());
        FBook->SheetMemoModified = true;
        FBook->SetEditedNoRectPackingFree(true);
    });
}

TListPages::~TListPages() {
    // The frames and the keepers observe the book's grids, which outlive them.
    if (FBook != nullptr) {
        // The keepers are members and die after this body, so they have to leave the grids first;
        // otherwise the grids would keep pointers to destroyed observers. Index 0 is the stock
        // list and 1 the use-first list, the order in which Bind adds them.
        FBook->SourceBoardSizeSetFrame.Grid.RemoveObserver(FKeepers.at(0).get());
        FBook->StockBoardSizeSetFrame.Grid.RemoveObserver(FKeepers.at(1).get());
    }
}

// Creates the frame for a model and connects its signals. Input frames can be edited, the others
// are read-only.
TBoardSizeSetFrame* TListPages::AddFrame(TBoardSizeSetModel& model, QWidget* parent, bool input) {
    auto* frame = new TBoardSizeSetFrame(model, parent);
    frame->setObjectName(QString::fromStdString(model.Name()));
    frame->InputFrame = input;
    frame->SetReadOnly(!input);
    // Focus given to the frame goes on to its grid.
    frame->setFocusProxy(frame->StringGrid());
    // A splitter has no layout, so for a frame in one Bind places it itself; pages and the stock
    // panel have a layout and take the frame here.
    if (parent->layout() != nullptr) parent->layout()->addWidget(frame);
    connect(frame, &TBoardSizeSetFrame::FrameEntered, this, &TListPages::FrameEntered);
    QTableView* grid = frame->StringGrid();
    // The signal comes when the current row changes, not on a move within the row. It belongs to
    // the selection model the grid has now; giving the grid another model would replace that
    // object and leave this connection behind.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, frame](const QModelIndex& current) { RowSelected(frame, current.row()); });
    return frame;
}

// Ties the pages to a book. A second call returns at once, as the frames and observers exist
// already.
void TListPages::Bind(TSheetBook& book) {
    if (FBook != nullptr) return;
    FBook = &book;
    PartsBoardSizeSetFrame = AddFrame(book.PartsBoardSizeSetFrame, PartsTabSheet, true);
    SourceBoardSizeSetFrame = AddFrame(book.SourceBoardSizeSetFrame, BoardSplitter, true);
    BoardSplitter->addWidget(SourceBoardSizeSetFrame);
    // The stock list goes above the panel of the use-first list.
    BoardSplitter->addWidget(StockBoardPanel);
    StockBoardSizeSetFrame = AddFrame(book.StockBoardSizeSetFrame, StockBoardPanel, true);
    SpaceSetFrame = AddFrame(book.SpaceSetFrame, SpaceTabSheet, false);
    CanNotArrangementSetFrame = AddFrame(book.CanNotArrangementSetFrame, CanNotArrangementTabSheet, false);
    UsedSourceBoardSizeSetFrame = AddFrame(book.UsedSourceBoardSizeSetFrame, ValueListSplitter, false);
    ValueListSplitter->insertWidget(0, UsedSourceBoardSizeSetFrame);
    SpaceSetFrame->SetColumnsMovable(false);
    CanNotArrangementSetFrame->SetColumnsMovable(false);
    for (auto [frame, firstUsage] :
         {std::pair{&book.SourceBoardSizeSetFrame, false}, std::pair{&book.StockBoardSizeSetFrame, true}}) {
        // The grid gets a plain pointer while FKeepers owns the keeper. The vector may grow later
        // without harm, because it moves the owning pointers and not the keepers.
        FKeepers.push_back(std::make_unique<TStockListKeeper>(book, *frame, firstUsage));
        frame->Grid.AddObserver(FKeepers.back().get());
    }
    connect(PartsBoardSizeSetFrame->StringGrid(), &QAbstractItemView::doubleClicked, this,
            [this] { emit PartsRowDoubleClicked(PartsBoardSizeSetFrame->Selection().Top); });
    // The memo and the active frame are set last, when all the frames they may lead to exist.
    LoadMemo();
    BoardEditPageControlChange();
}

// Makes the edit actions and connects them. Those shared with the memo choose their target when
// triggered, by FActiveFrame first and the memo page second.
void TListPages::CreateActions() {
    const auto action = [this](const char* name, const QString& text, QKeySequence key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The frames and the memo take these keys themselves while they have the focus; here
            // the keys are shown in the menu and serve the pages when nothing inside has it.
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        addAction(a);
        return a;
    };
    EditCut = action("EditCut", tr("切り取り(&T)"), QKeySequence::Cut);
    EditCopy = action("EditCopy", tr("コピー(&C)"), QKeySequence::Copy);
    EditPaste = action("EditPaste", tr("貼り付け(&P)"), QKeySequence::Paste);
    EditDelete = action("EditDelete", tr("削除(&D)"), QKeySequence::Delete);
    EditUndo = action("EditUndo", tr("元に戻す(&U)"), QKeySequence::Undo);
    EditSelectAll = action("EditSelectAll", tr("すべて選択(&A)"), QKeySequence::SelectAll);
    EditInsertLine = action("EditInsertLine", tr("行の挿入(&I)"));
    EditDeleteLine = action("EditDeleteLine", tr("行の削除(&D)"));
    EditSwitchXY = action("EditSwitchXY", tr("縦横を入れ替え(&S)"));
    EditDeleteBlankLine = action("EditDeleteBlankLine", tr("空白行の削除(&B)"));

    // Takes a frame method and a memo function. With no active frame and another page than the
    // memo, neither runs. The states are refreshed afterwards because the command may have changed
    // what can be undone or pasted.
    const auto onFrameOrMemo = [this](QAction* a, auto frameOp, auto memoOp) {
        connect(a, &QAction::triggered, this, [this, frameOp, memoOp] {
            if (FActiveFrame != nullptr)
                (FActiveFrame->*frameOp)();
            else if (currentWidget() == MemoTabSheet)
                memoOp();
            UpdateActions();
        });
    };
    onFrameOrMemo(EditCut, &TBoardSizeSetFrame::GridCutExecute, [this] { SheetMemo->cut(); });
    onFrameOrMemo(EditCopy, &TBoardSizeSetFrame::GridCopyExecute, [this] { SheetMemo->copy(); });
    onFrameOrMemo(EditPaste, &TBoardSizeSetFrame::GridPasteExecute, [this] { SheetMemo->paste(); });
    onFrameOrMemo(EditUndo, &TBoardSizeSetFrame::GridUndoExecute, [this] { SheetMemo->undo(); });
    onFrameOrMemo(EditSelectAll, &TBoardSizeSetFrame::GridSelectAllExecute,
                  [this] { SheetMemo->selectAll(); });
    connect(EditDelete, &QAction::triggered, this, [this] {
        if (FActiveFrame != nullptr) {
            // Delete can also be triggered with a read-only result list in front, where it must
            // change nothing.
            if (!FActiveFrame->Model().ReadOnly) FActiveFrame->GridDeleteExecute();
        } else if (currentWidget() == MemoTabSheet) {
            // textCursor returns a copy, but removing through it changes the document itself. An
            // empty selection removes nothing.
            SheetMemo->textCursor().removeSelectedText();
        }
    });
    // The line commands change the list: the document is edited and the results go.
    const auto lineCommand = [this](QAction* a, void (TBoardSizeSetFrame::*op)()) {
        connect(a, &QAction::triggered, this, [this, op] {
            if (FActiveFrame != nullptr) (FActiveFrame->*op)();
            if (FBook != nullptr) FBook->SetEdited(true);
            UpdateActions();
        });
    };
    lineCommand(EditInsertLine, &TBoardSizeSetFrame::GridInsertLineExecute);
    lineCommand(EditDeleteLine, &TBoardSizeSetFrame::GridDeleteLineExecute);
    lineCommand(EditSwitchXY, &TBoardSizeSetFrame::GridSwitchingXYExecute);
    lineCommand(EditDeleteBlankLine, &TBoardSizeSetFrame::DeleteBlankLineExecute);
    // Pasting depends on the clipboard, which can change outside the program, so each change
    // refreshes the states.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TListPages::UpdateActions);
}

// Brings the page of an input list to the front; for any other frame only the state of the current
// page is refreshed.
void TListPages::ShowFrame(TBoardSizeSetFrame* frame) {
    if (frame == PartsBoardSizeSetFrame) setCurrentWidget(PartsTabSheet);
    if (frame == SourceBoardSizeSetFrame || frame == StockBoardSizeSetFrame) {
        // Has to be set before the page changes, since the page handler reads it to choose between
        // the two lists on the stock page.
        FFocusedFlg = frame == StockBoardSizeSetFrame;
        setCurrentWidget(SourceTabSheet);
    }
    // Called directly as well, because no currentChanged signal comes when the page was already in
    // front, for example when going from the stock list to the use-first list.
    BoardEditPageControlChange();
}

// Makes the frame that got the focus the target of the commands. For the two stock lists the
// choice is also kept in FFocusedFlg, so that coming back to their page leads to the list used
// last.
void TListPages::FrameEntered(TBoardSizeSetFrame* frame) {
    if (frame == SourceBoardSizeSetFrame || frame == StockBoardSizeSetFrame) {
        FFocusedFlg = frame == StockBoardSizeSetFrame;
        // The title of the use-first list shows which of the two lists the commands act on.
        QPalette p = StockBoardTitlePanel->palette();
        p.setColor(QPalette::Window,
                   FFocusedFlg ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
        p.setColor(QPalette::WindowText, FFocusedFlg ? palette().color(QPalette::HighlightedText)
                                                     : palette().color(QPalette::Text));
        StockBoardTitlePanel->setPalette(p);
        emit StatusText(QString());
    }
    FActiveFrame = frame;
    UpdateActions();
}

// Writes the status line for the new current row. A row of -1, which the selection model gives
// when there is no current row, is ignored.
void TListPages::RowSelected(TBoardSizeSetFrame* frame, int row) {
    if (FBook == nullptr || row < 0) return;
    if (frame == PartsBoardSizeSetFrame) {
        emit StatusText(QString::fromStdString(PartsRowStatus(*FBook, row)));
        // While a block is being selected the current row moves along with it; these moves update
        // the status but do not count as choosing a part.
        if (!frame->SelectingBlock()) emit PartsRowChosen();
    } else if (frame == SourceBoardSizeSetFrame || frame == StockBoardSizeSetFrame ||
               frame == UsedSourceBoardSizeSetFrame) {
        emit StatusText(QString::fromStdString(
            StockRowStatus(*FBook, frame->Model(), row, StockBoardTitlePanel->text().toStdString())));
    }
}

// Works out the active frame from the page in front, with null for the memo, and clears the status
// line of the page before.
void TListPages::BoardEditPageControlChange() {
    emit StatusText(QString());
    QWidget* page = currentWidget();
    FActiveFrame = nullptr;
    if (page == PartsTabSheet) {
        FActiveFrame = PartsBoardSizeSetFrame;
    } else if (page == SourceTabSheet) {
        FActiveFrame = FFocusedFlg ? StockBoardSizeSetFrame : SourceBoardSizeSetFrame;
    } else if (page == SpaceTabSheet) {
        FActiveFrame = SpaceSetFrame;
    } else if (page == CanNotArrangementTabSheet) {
        FActiveFrame = CanNotArrangementSetFrame;
    } else if (page == UsedSourceTabSheet) {
        FActiveFrame = UsedSourceBoardSizeSetFrame;
    }
    // The grid takes the focus only if the pages are visible and some widget of the application
    // has the focus already, so building the window or working in another program does not move
    // it.
    if (FActiveFrame != nullptr && QApplication::focusWidget() != nullptr && isVisible())
        FActiveFrame->StringGrid()->setFocus();
    // The remnant list's one comment column lists the remnants by area.
    if (SpaceSetFrame != nullptr && FBook->SpaceSetFrame.FirstCommentCaption.empty()) {
        FBook->SpaceSetFrame.FirstCommentCaption = tr("面積順").toStdString();
        // The header keeps the old caption until it is refreshed. The caption is empty only before
        // this step, so it is set once unless something clears it.
        SpaceSetFrame->TableModel()->RefreshHeaders();
    }
    UpdateActions();
}

// Sets the state of every edit action from the page, the active frame, the clipboard and the run.
// It works before Bind too, when the book and the frames are null.
void TListPages::UpdateActions() {
    const bool run = FBook != nullptr && FBook->Results.RunActive();
    const QWidget* page = currentWidget();
    const bool inputPage = page == PartsTabSheet || page == SourceTabSheet;
    const bool memo = page == MemoTabSheet;
    const bool editable = (inputPage && FActiveFrame != nullptr) || memo;
    for (QAction* a : {EditCut, EditDelete})
        a->setEnabled(editable);
    for (QAction* a : {EditDeleteLine, EditInsertLine, EditDeleteBlankLine})
        a->setEnabled(inputPage && FActiveFrame != nullptr);
    // Copying and selecting all are also allowed on the result lists, which cannot be edited.
    EditCopy->setEnabled(FActiveFrame != nullptr || memo);
    EditSelectAll->setEnabled(FActiveFrame != nullptr || memo);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // A clipboard with only blanks and line breaks counts as empty.
    const bool text = clip != nullptr && clip->hasText() && !clip->text().trimmed().isEmpty();
    // Paste and undo are off during a run.
    EditPaste->setEnabled(editable && text && !run);
    bool undo = false;
    // A frame can undo if its model holds undo text, and only on an input page; the memo asks its
    // own document.
    if (FActiveFrame != nullptr)
        undo = inputPage && !QString::fromStdString(FActiveFrame->Model().UndoData).trimmed().isEmpty();
    else if (memo)
        undo = SheetMemo->document()->isUndoAvailable();
    EditUndo->setEnabled(undo && !run);
    // Swapping width and height needs two dimensions, so it is off in line mode and without a
    // sheet.
    const bool twoD =
        FBook != nullptr && FBook->ActiveSheet != nullptr && !FBook->ActiveSheet->Options.LineMode;
    EditSwitchXY->setEnabled(inputPage && FActiveFrame != nullptr && twoD);
}

// Sets the size limits of the models once, then gives the frames their font and layout. A null
// font keeps the fonts as they are.
void TListPages::ApplyGridFrameSettings(const QFont* gridFont) {
    if (FBook == nullptr) return;
    TSheetBook& b = *FBook;
    // Comes before the visibility test, so the limits hold from the first call, even if the window
    // is still hidden.
    if (!FLimitsSet) {
        FLimitsSet = true;
        struct TLimits {
            TBoardSizeSetModel& Frame;
            std::int32_t Max2DX;
        };
        const TLimits limits[] = {
            {b.PartsBoardSizeSetFrame, 65000},    {b.SourceBoardSizeSetFrame, 10000000},
            {b.StockBoardSizeSetFrame, 10000000}, {b.UsedSourceBoardSizeSetFrame, 10000000},
            {b.SpaceSetFrame, 10000000},          {b.CanNotArrangementSetFrame, 65000}};
        // Only the two-dimensional X limit differs: 65000 for the parts and the unplaced parts,
        // 10000000 for the four other lists. The other two limits are the same for all.
        for (const TLimits& l : limits) {
            l.Frame.Max2DXLength = l.Max2DX;
            l.Frame.Max1DXLength = 130000;
            l.Frame.MaxYLength = 65000;
        }
    }
    // The layout of the frames is left out while the window is hidden; a later call with the
    // window shown does it.
    if (!window()->isVisible()) return;
    for (TBoardSizeSetFrame* frame :
         {PartsBoardSizeSetFrame, SourceBoardSizeSetFrame, StockBoardSizeSetFrame, SpaceSetFrame,
          CanNotArrangementSetFrame, UsedSourceBoardSizeSetFrame}) {
        // A model without a mode is skipped, so it gets neither font nor headers here.
        if (frame == nullptr || frame->Model().Mode() == modeNone) continue;
        // Painting is held back until the font, the headers and the sizes fit together, which
        // avoids showing the steps between; update then requests one repaint.
        frame->setUpdatesEnabled(false);
        if (gridFont != nullptr) frame->StringGrid()->setFont(*gridFont);
        frame->HeaderControl()->setMinimumSectionSize(10);
        frame->RebuildHeaders();
        frame->FrameResize();
        frame->setUpdatesEnabled(true);
        frame->update();
    }
}

// Sets the captions of the two size columns in all six lists. A caption that is empty or only
// blanks is replaced by the default, and others lose their outer blanks.
void TListPages::SetExpressionMethodWithSize(const QString& horizontal, const QString& vertical) {
    if (FBook == nullptr) return;
    const std::string h =
        horizontal.trimmed().isEmpty() ? DefaultWidthCaption() : horizontal.trimmed().toStdString();
    const std::string v =
        vertical.trimmed().isEmpty() ? DefaultHeightCaption() : vertical.trimmed().toStdString();
    TSheetBook& b = *FBook;
    for (TBoardSizeSetModel* m :
         {&b.SourceBoardSizeSetFrame, &b.PartsBoardSizeSetFrame, &b.SpaceSetFrame,
          &b.CanNotArrangementSetFrame, &b.UsedSourceBoardSizeSetFrame, &b.StockBoardSizeSetFrame}) {
        m->HorizontalSize = h;
        m->VerticalSize = v;
    }
    // The models come first, since the headers read the new captions when they are refreshed.
    for (TBoardSizeSetFrame* frame : {PartsBoardSizeSetFrame, SourceBoardSizeSetFrame, StockBoardSizeSetFrame,
                                      SpaceSetFrame, CanNotArrangementSetFrame, UsedSourceBoardSizeSetFrame})
        if (frame != nullptr) frame->TableModel()->RefreshHeaders();
}

// Hiding a tab keeps its page and frame, so the list stays filled and the pointers stay valid.
void TListPages::SetResultPagesVisible(bool remnants, bool unplaced, bool usedStock) {
    setTabVisible(indexOf(SpaceTabSheet), remnants);
    setTabVisible(indexOf(CanNotArrangementTabSheet), unplaced);
    setTabVisible(indexOf(UsedSourceTabSheet), usedStock);
}

// Shows the book's memo in the editor. It goes only from the book to the page; the text handler
// takes the other direction.
void TListPages::LoadMemo() {
    if (FBook == nullptr) return;
    // setPlainText emits textChanged, and without this flag the handler could take the loading for
    // typing and mark the document as edited.
    FLoadingMemo = true;
    QStringList lines;
    for (const std::string& l : FBook->SheetMemo)
        lines << QString::fromStdString(l);
    SheetMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // The loaded text is the new unmodified state, against which the handler and the memo import
    // test for changes.
    SheetMemo->document()->setModified(false);
    FLoadingMemo = false;
}

} // namespace tvm
