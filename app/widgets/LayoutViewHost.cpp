/*
 * Connects the result side of the main window: layout view, candidate list, result grids, 1D text,
 * debug tree and View menu. Bind runs once from the constructor and wires the signals; after that
 * Show fills the lists and texts for a sheet's result, ShowLayouts hands the sheet to the layout
 * view, and Clear empties both. The handlers look up FBook.ActiveSheet when they run instead of
 * keeping a sheet, and those that would switch the result do nothing while FRun reports an active
 * run.
 */
#include "app/widgets/LayoutViewHost.h"

#include "app/OptionsModel.h"
#include "app/OptionsService.h"
#include "app/ResultModels.h"
#include "app/widgets/PrintServices.h"
#include "engine/NumberFormat.h"
#include "platform/CommandSwitches.h"
#include "platform/SettingsStore.h"
#include "results/LineModeText.h"
#include "results/ResultGrids.h"
#include "results/ResultSummary.h"
#include "results/ResultTexts.h"
#include "results/RunLifecycle.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/DebugPane.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/FindDialogs.h"
#include "sheets/widgets/ListPages.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

// The layout view's part search, for the find dialog; it goes with the view.
class TLayoutPartSearch : public QObject, public IPartSearch {
public:
    // Being a child of the view, the object is deleted with it, so FView stays valid for the
    // object's whole life and nobody else has to free it.
    explicit TLayoutPartSearch(TLayoutView& view) : QObject(&view), FView(view) {}
    int SelectedPart() const override { return FView.SelNodeIndex; }
    void SearchNextFigure(bool down) override { FView.SearchNextFigure(down); }

private:
    TLayoutView& FView;
};

} // namespace

// The members are mostly references to the parts passed in, so those objects must outlive this
// one. Bind comes in the body because it uses nearly all of them and hands out this as host.
TResultViews::TResultViews(const TResultViewParts& parts)
    : QObject(&parts.Window), FWindow(parts.Window), FBook(parts.Book), FRun(parts.Run),
      FOptions(parts.Options), FLangExt(parts.LangExt), FRI(parts.RI), FPane(parts.Pane), FDebug(parts.Debug),
      FListPages(parts.ListPages), FFinds(parts.Finds), FExports(parts.Exports), FActs(parts.Actions),
      FReCalcMenu(parts.ReCalcMenu), FDebugMode(parts.DebugMode) {
    Bind();
}

// Compares addresses only and never reads through sheet, so it can be asked about a pointer whose
// sheet may have been deleted meanwhile.
bool TResultViews::SheetAlive(const TSheet* sheet) const {
    for (const TSheetTab& t : FBook.Tabs())
        if (t.Sheet == sheet) return true;
    return false;
}

bool TResultViews::RunActive() const {
    return FRun.RunActive();
}

TSolutionStyle TResultViews::Style() const {
    TSolutionStyle s;
    const TOptionsModel& o = FOptions.Options();
    s.AddLineStyle = o.AddLineStyle;
    s.FlameLineStyle = o.FlameLineStyle;
    s.CannotConvertNumberColor = o.CannotConvertNumberColorBox;
    s.ShowRatio = o.YieldPerStocksCheckBox;
    // An empty FLangExt counts as JPN here, and the case of the letters does not matter.
    s.MaruNum = FLangExt.compare(QStringLiteral("JPN"), Qt::CaseInsensitive) == 0 || FLangExt.isEmpty();
    return s;
}

void TResultViews::ExtendPopup(QMenu& menu, TPanelSaw* layout) {
    // The export commands are shared actions without an argument, so the layout the popup was
    // opened on is noted before they are offered. The menu only lists them and does not own them.
    FExports.SetPointedLayout(layout);
    menu.addAction(FExports.EditWMFCopy);
    menu.addAction(FExports.EditSaveEMF);
    menu.addAction(FExports.ExportTextReport);
}

TSheet* TResultViews::ActiveSheet() const {
    return FBook.ActiveSheet;
}

TFigureExportOptions TResultViews::FigureOptions() const {
    TFigureExportOptions f;
    const TOptionsModel& o = FOptions.Options();
    f.FrameLineStyle = o.FlameLineStyle;
    f.AdditionalLine = o.AdditionalLineCheckBox;
    f.AddLineStyle = o.AddLineStyle;
    // A level of 0 or less becomes 3 in this copy only; the options keep their value, and Style()
    // passes it on unchanged. A level of 2 stays 2.
    if (f.AddLineStyle.Level <= 0) f.AddLineStyle.Level = 3;
    f.MaruNum = FLangExt == QLatin1String("JPN");
    f.DxfTextHeight = o.DXF_TextHeightNumberBox;
    f.DxfSpaceDraw = o.DXF_SpaceDrawCheckBox;
    f.DxfEncoding = o.DXF_EncodingComboBox;
    f.YieldPerStocks = o.YieldPerStocksCheckBox;
    return f;
}

TResultTextOptions TResultViews::TextOptions() const {
    TResultTextOptions t;
    const TOptionsModel& o = FOptions.Options();
    t.HorizontalCaption = o.HorizontalLabeledEdit.toStdString();
    t.VerticalCaption = o.VerticalLabeledEdit.toStdString();
    t.YieldPerStocks = o.YieldPerStocksCheckBox;
    return t;
}

// The candidate list calls this for its candidates through its Summary pointer, set in Bind. The
// candidate need not be the shown result, but the sheet is always the active one.
QString TResultViews::SummaryText(TRectPacking& candidate) const {
    return QString::fromStdString(GetResultSummaryText(candidate, FBook.ActiveSheet, TextOptions()));
}

// The connections take this, or the view, as context object, so they end when that object is
// deleted. FActs is filled here with new actions, except ViewFitWidth, which must already exist
// because it goes into the menus and is connected below.
void TResultViews::Bind() {
    TLayoutViewActions& acts = FActs;
    TResultPane& pane = FPane;
    TLayoutView* v = pane.LayoutView();
    v->SetHost(this);
    FExports.SetHost(this);
    pane.CandidateList()->Summary = this;
    v->ReCalcAction = FReCalcMenu;
    QObject::connect(v, &TLayoutView::StatusTextChanged, this,
                     [this](const QString& t) { FWindow.statusBar()->showMessage(t); });
    // The zoom can change from several places, so the track bar and the check of ViewFitWidth are
    // set from the view's state here. Setting the check fires toggled, whose handler finds both
    // sides equal and stops.
    QObject::connect(v, &TLayoutView::ZoomChanged, this, [this, &pane] {
        pane.SyncZoom();
        if (FActs.ViewFitWidth) FActs.ViewFitWidth->setChecked(pane.LayoutView()->FitWidth());
    });
    // A move only reorders the layouts: the document is edited, the result stays.
    QObject::connect(v, &TLayoutView::LayoutsMoved, this, [this] { FBook.SetEditedNoRectPackingFree(true); });
    // A part double-clicked in the view selects its row in the parts grid.
    QObject::connect(v, &TLayoutView::PartSelected, this, [this](std::int32_t part) {
        TBoardSizeSetModel& parts = FBook.PartsBoardSizeSetFrame;
        // A grid row and a part index are different numbers, so the rows are searched for the one
        // that maps to part. The block covers the whole row: with 5 columns it runs from column 0
        // to 4. If no row matches, the selection stays.
        for (int row = 0; row < parts.Grid.RowCount(); ++row) {
            if (FBook.GetPartsIndexOfRow(row) == part) {
                TBoardSizeSetFrame* frame = FListPages->PartsBoardSizeSetFrame;
                frame->SelectBlock(TGridRect{0, row, parts.Grid.ColCount() - 1, row}, 0, row);
                break;
            }
        }
    });
    // The find dialog's part search shows its part in the layouts.
    if (FFinds) FFinds->SetPartSearch(new TLayoutPartSearch(*v));
    // A parts row double-clicked shows its part in the layouts, from the first layout with it.
    QObject::connect(FListPages.data(), &TListPages::PartsRowDoubleClicked, v, [this, v](int row) {
        const TSheet* s = FBook.ActiveSheet;
        // Without a result there is no layout to look in, and -1 is passed, which stands for no
        // part.
        v->ShowPart(s && s->RectPacking ? FBook.GetPartsIndexOfRow(row) : -1);
    });
    // Another row chosen in the parts list: no part is shown selected.
    QObject::connect(FListPages.data(), &TListPages::PartsRowChosen, v, [v] {
        if (v->SelNodeIndex >= 0) v->SelectPart(-1);
    });

    // The candidate list: its order in the store, a chosen line is the shown result.
    FPane.CandidateList()->Store = &FRI;
    QObject::connect(FPane.CandidateList(), &TCandidateListView::CandidateChosen, this,
                     [this](TRectPacking* c) {
                         TSheet* s = FBook.ActiveSheet;
                         if (!s || !s->RectPacking || FRun.RunActive()) return;
                         QScrollBar* bar = FPane.LayoutView()->verticalScrollBar();
                         // Position and range are read before the result changes, because the new
                         // layouts give the bar another maximum. KeepRelativePosition gets the old
                         // pair and the new maximum once the new layouts are shown.
                         const int pos = bar->value(), range = bar->maximum();
                         // Only the pointer moves to the chosen candidate; the result shown before
                         // is not freed here, so it can be chosen again.
                         s->RectPacking = c;
                         FRun.ZKPDone();
                         // Gives the keyboard back to the list, so that the user can go on to the
                         // next candidate with the arrow keys.
                         FPane.CandidateList()->setFocus();
                         bar->setValue(KeepRelativePosition(pos, range, bar->maximum(), false));
                     });

    // The 1D result switch's menu mirrors and the 1D text.
    QAbstractButton* remnants = pane.RemnantsPriorityButton();
    QAbstractButton* processes = pane.ProcessesPriorityButton();
    // A QActionGroup is exclusive by default, so checking one of the two priorities unchecks the
    // other.
    auto* group = new QActionGroup(&FWindow);
    acts.ViewProcessNumberPriorityAction = new QAction(QObject::tr("工程数優先(&P)"), group);
    acts.ViewRemnantsLengthPriorityAction = new QAction(QObject::tr("残材長さ優先(&R)"), group);
    for (QAction* a : {acts.ViewProcessNumberPriorityAction, acts.ViewRemnantsLengthPriorityAction})
        a->setCheckable(true);
    acts.ViewProcessNumberPriorityAction->setChecked(true);
    acts.View1DTextAction = new QAction(QObject::tr("1次元テキスト(&T)"), &FWindow);
    acts.View1DTextAction->setCheckable(true);
    acts.View1DTextAction->setChecked(
        FRI.ReadBool(QStringLiteral("Option"), QStringLiteral("View1DText"), true));
    auto choose = [this](bool on) {
        // The second test ends the round trip: Show sets the pane's switch from the sheet's
        // options, and a signal caused by that brings no new value. The scroll position is stored
        // before the switch, while the old result is still in the view.
        if (FRun.RunActive() || FRun.PlacementPriority1D() == on) return;
        FPane.LayoutView()->StoreScrollPosition();
        FRun.SetPlacementPriority1D(on);
    };
    QObject::connect(&pane, &TResultPane::PlacementPriority1DChosen, this, choose);
    // The menu items only check the pane's buttons, so a choice by menu and a choice by button
    // both arrive through PlacementPriority1DChosen and meet the same tests in choose.
    QObject::connect(acts.ViewRemnantsLengthPriorityAction, &QAction::triggered, this,
                     [remnants] { remnants->setChecked(true); });
    QObject::connect(acts.ViewProcessNumberPriorityAction, &QAction::triggered, this,
                     [processes] { processes->setChecked(true); });
    QObject::connect(acts.View1DTextAction, &QAction::triggered, this, [this](bool on) {
        // Connected to triggered, not toggled, so the setting is written only for a user's choice
        // and not when code sets the check.
        FRI.WriteBool(QStringLiteral("Option"), QStringLiteral("View1DText"), on);
        const TSheet* s = FBook.ActiveSheet;
        FPane.LineModeMemo()->setVisible(on && s && s->RectPacking && s->RectPacking->LineMode());
    });

    // The debug view ("DebugMode" only): the cut trees of the shown result.
    auto* debugView = new QAction(QObject::tr("デバッグ ビュー(&D)"), &FWindow);
    debugView->setObjectName(QStringLiteral("ViewDebugTreeView"));
    debugView->setCheckable(true);
    debugView->setVisible(FDebugMode);
    acts.ViewDebugTreeView = debugView;
    // The tree is filled at the moment of switching as well, so the view opens with the cut trees
    // of the result shown now.
    QObject::connect(debugView, &QAction::toggled, this, [this](bool on) {
        FDebug.setVisible(on);
        FillDebugTree();
    });
    // A part block double-clicked in the tree: selected and scrolled to.
    QObject::connect(FDebug.TreeView(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        const TSheet* s = FBook.ActiveSheet;
        if (!it || !s || !s->RectPacking || FRun.RunActive()) return;
        // The item carries the address of its board node as a number. It is read only while a
        // result is there and no run is active; a null address or a node that is not a part block
        // does nothing.
        auto* node = reinterpret_cast<PBoardNode>(it->data(0, Qt::UserRole).value<quintptr>());
        if (!node || !node->IsPartsBlock()) return;
        FPane.LayoutView()->SelectPart(node->PartsIndex);
        // Finds the layout that contains the node; its top edge as drawn becomes the scroll value,
        // which puts that layout at the top of the view. A node found in no layout leaves the
        // scroll position alone.
        if (const TPanelSaw* L = s->RectPacking->BoardNodeToPanelSaw(node))
            FPane.LayoutView()->verticalScrollBar()->setValue(L->DrawnRect.Top);
    });

    // The view menu.
    auto zoomAction = [this](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, &FWindow);
        a->setObjectName(QString::fromLatin1(name));
        // An empty key sequence, as for ViewCustom, gives the action no shortcut. The others work
        // with the menu closed because the action is also added to the window.
        a->setShortcut(key);
        FWindow.addAction(a);
        return a;
    };
    acts.ViewZoomIn =
        zoomAction("ViewZoomIn", QObject::tr("拡大(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    acts.ViewZoomOut =
        zoomAction("ViewZoomOut", QObject::tr("縮小(&O)"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    acts.ViewCustom = zoomAction("ViewCustom", QObject::tr("ズーム率(&C)..."), QKeySequence());
    auto* view = new QMenu(QObject::tr("表示(&V)"), &FWindow);
    view->setObjectName(QStringLiteral("MenuView"));
    view->addAction(acts.ViewZoomIn);
    view->addAction(acts.ViewZoomOut);
    view->addSeparator();
    view->addAction(acts.ViewCustom);
    view->addAction(acts.ViewFitWidth);
    auto* search = new QAction(QObject::tr("次の図を検索(&N)"), &FWindow);
    search->setObjectName(QStringLiteral("SearchNextFigure"));
    search->setShortcut(QKeySequence(Qt::Key_F4));
    search->setShortcutContext(Qt::WindowShortcut);
    FWindow.addAction(search);
    view->addAction(search);
    view->addSeparator();
    view->addAction(acts.ViewProcessNumberPriorityAction);
    view->addAction(acts.ViewRemnantsLengthPriorityAction);
    view->addAction(acts.View1DTextAction);
    view->addAction(acts.ViewDebugTreeView);
    // Searches in the direction set in the find dialog, or downwards when there is no such dialog.
    QObject::connect(search, &QAction::triggered, this,
                     [this] { FPane.LayoutView()->SearchNextFigure(FFinds ? FFinds->SearchDown() : true); });
    QObject::connect(acts.ViewZoomIn, &QAction::triggered, this, [this] { FPane.LayoutView()->ZoomIn(); });
    QObject::connect(acts.ViewZoomOut, &QAction::triggered, this, [this] { FPane.LayoutView()->ZoomOut(); });
    // Qt emits toggled before triggered. A click on the item while it is checked therefore first
    // turns fit width off through the toggled handler, and this one turns it on again, so a click
    // never leaves the mode.
    QObject::connect(acts.ViewFitWidth, &QAction::triggered, this,
                     [this] { FPane.LayoutView()->SetFitWidth(true); });
    // The stored window layout sets the check: the view follows it.
    QObject::connect(acts.ViewFitWidth, &QAction::toggled, this, [this](bool on) {
        // The comparison stops a loop: ZoomChanged sets the check from the view, and calling
        // SetFitWidth again for an equal state would start the round anew.
        if (on != FPane.LayoutView()->FitWidth()) FPane.LayoutView()->SetFitWidth(on);
    });
    QObject::connect(acts.ViewCustom, &QAction::triggered, this, [this] {
        if (!FPane.LayoutView()->Result()) return;
        bool ok = false;
        // The box starts at the present zoom and takes two decimals, with steps of 0.1 up to
        // MaxZoomPercent. ok stays false on Cancel, and then the zoom is not touched.
        const double value = QInputDialog::getDouble(&FWindow, QObject::tr("拡大率の指定(%)"),
                                                     QStringLiteral("%"), FPane.LayoutView()->ZoomPercent(),
                                                     0.0, MaxZoomPercent, 2, &ok, Qt::WindowFlags(), 0.1);
        if (ok) FPane.LayoutView()->SetZoomPercent(value);
    });
    // Holds the same action objects as the View menu, so their enabled and checked states are
    // shared by both menus.
    auto* zoomMenu = new QMenu(&FWindow);
    for (QAction* a : {acts.ViewZoomIn, acts.ViewZoomOut})
        zoomMenu->addAction(a);
    zoomMenu->addSeparator();
    zoomMenu->addAction(acts.ViewCustom);
    zoomMenu->addAction(acts.ViewFitWidth);
    for (QWidget* w :
         {static_cast<QWidget*>(pane.ZoomTrackBar()), static_cast<QWidget*>(pane.ZoomCaption())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The requested point is in the coordinates of w, either the track bar or its caption,
        // while exec expects screen coordinates.
        QObject::connect(w, &QWidget::customContextMenuRequested, this,
                         [zoomMenu, w](const QPoint& at) { zoomMenu->exec(w->mapToGlobal(at)); });
    }
    // Works out the states when the View menu is about to open, from the result, the run and the
    // active sheet at that moment.
    auto update = [this, search] {
        TLayoutViewActions& viewActs = FActs;
        const bool result = FPane.LayoutView()->Result() != nullptr && !FRun.RunActive();
        for (QAction* a : {viewActs.ViewZoomIn, viewActs.ViewZoomOut, viewActs.ViewCustom})
            a->setEnabled(result);
        // The search starts from the selected part, so a result alone is not enough: an index
        // below 0 means that no part is selected.
        search->setEnabled(result && FPane.LayoutView()->SelNodeIndex >= 0);
        const TResultPane& resultPane = FPane;
        // Show makes this panel visible only when both 1D results exist, so its visibility tells
        // whether there is anything to switch between.
        const bool two = resultPane.PlacementPriority1DPanel()->isVisible() && !FRun.RunActive();
        viewActs.ViewProcessNumberPriorityAction->setEnabled(two);
        viewActs.ViewRemnantsLengthPriorityAction->setEnabled(two);
        // setChecked emits toggled but not triggered, so bringing the marks in line with the pane
        // does not start a switch of the result.
        viewActs.ViewRemnantsLengthPriorityAction->setChecked(resultPane.PlacementPriority1D());
        viewActs.ViewProcessNumberPriorityAction->setChecked(!resultPane.PlacementPriority1D());
        const TSheet* s = FBook.ActiveSheet;
        viewActs.View1DTextAction->setEnabled(s && s->RectPacking && s->RectPacking->LineMode() &&
                                              !FRun.RunActive());
    };
    QObject::connect(view, &QMenu::aboutToShow, this, update);
    FViewMenu = view;
}

// The debug tree of the shown result.
void TResultViews::FillDebugTree() {
    const TSheet* s = FBook.ActiveSheet;
    // Null is passed when there is no sheet or no result, so the debug pane is told about that
    // case too.
    FDebug.ShowCutTrees(s ? s->RectPacking : nullptr);
}

void TResultViews::Show(TSheet& sheet) {
    TRectPacking* rp = sheet.RectPacking;
    // A sheet without a result changes nothing here; emptying the views is the work of Clear.
    if (!rp) return;
    FPane.SetResultStatus(
        *rp, QString::fromStdString(RunTimeText(rp->ExecutionTime, GlobalFormatSettings(), ":")));
    const TOptionsModel& options = FOptions.Options();
    // Fills the book's result lists and reports which of them have a page to show, so it has to
    // come before the pages are made visible.
    const TShownResultLists lists = PutShownResult(FBook, sheet, &options);
    if (FListPages) FListPages->SetResultPagesVisible(lists.Remnants, lists.Unplaced, false);
    ShowUsedSourcePage(sheet);
    TResultPane& pane = FPane;
    pane.CandidateList()->Refresh(sheet);
    FillDebugTree();
    // 1D: the switch between the two results and the 1D text.
    const bool lineMode = rp->LineMode();
    // The switch makes sense only when a 1D result exists for each priority; with just one of them
    // the panel stays hidden, though the 1D text can still appear.
    const bool both = lineMode && sheet.ProcessNumberPriorityRP && sheet.RemnantsLengthPriorityRP;
    pane.SetPlacementPriority1D(sheet.Options.PlacementPriority1D == lrRemnants);
    pane.PlacementPriority1DPanel()->setVisible(both);
    QPlainTextEdit* memo = pane.LineModeMemo();
    if (lineMode) {
        TResultTextOptions o;
        o.YieldPerStocks = options.YieldPerStocksCheckBox;
        QStringList lines;
        for (const std::string& l : LineModeTextLines(sheet, o))
            lines << QString::fromStdString(l);
        pane.SetLineModeText(lines);
    } else {
        memo->clear();
    }
    // Set before the height is restored, because that step looks at the memo's visibility. It asks
    // isVisibleTo the splitter, which also holds while the window itself is not yet on the screen.
    // Without a stored height the pane's default is taken.
    memo->setVisible(lineMode && FActs.View1DTextAction && FActs.View1DTextAction->isChecked());
    // The 1D text takes its stored height.
    if (lineMode && memo->isVisibleTo(pane.BottomSplitter()))
        pane.SetLineModeMemoHeight(FRI.ReadInteger(
            QStringLiteral("View"), QStringLiteral("LineModeMemoHeight"), pane.DefaultLineModeMemoHeight()));
    // The value panel: the summary's name=value lines, unless the candidate list shows the candidates.
    const bool candidates = !pane.CandidateList()->isHidden();
    // Emptied first in either case, so no lines of an earlier result remain behind a hidden panel.
    // Whether the candidates are shown was read with isHidden, the list's own flag, which does not
    // depend on the window being visible.
    pane.SetValueLines({});
    if (QWidget* panel = pane.ValuePanel()) panel->setVisible(!candidates);
    if (!candidates) {
        TResultTextOptions o;
        o.YieldPerStocks = options.YieldPerStocksCheckBox;
        // Empty parts are dropped, so "A=1", an empty line and "B=2" give two value lines, and the
        // line end after the last one adds none.
        pane.SetValueLines(QString::fromStdString(GetResultSummaryText(*rp, &sheet, o))
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
}

void TResultViews::FillUsedSourceGrid(TSheet& sheet) {
    // The rows are put into the book before the page is shown or hidden.
    PutUsedSourceRows(FBook, sheet);
    ShowUsedSourcePage(sheet);
}

void TResultViews::ShowUsedSourcePage(TSheet& sheet) {
    const TRectPacking* rp = sheet.RectPacking;
    if (TListPages* pages = FListPages) {
        // The page appears only for a result with at least one layout; no result, or one with an
        // empty list, hides it. Hiding a tab can move the tab widget to another page, so the page
        // change is handled afterwards.
        pages->setTabVisible(pages->indexOf(pages->UsedSourceTabSheet), rp && !rp->PanelSawList.empty());
        pages->BoardEditPageControlChange();
    }
}

void TResultViews::ShowLayouts(TSheet& sheet) {
    TResultPane& pane = FPane;
    TRectPacking* rp = sheet.RectPacking;
    // The track bar's 100: the widest layout across the screen's work area, which does not wait
    // for the window to be laid out.
    if (rp && !rp->PanelSawList.empty()) {
        // On a work area 1920 wide, a widest layout of 2400 gives a ratio of 0.8. A width of 0
        // would divide by zero, so then, or without a screen, the sheet keeps the ratio it had.
        const std::int32_t widest = WidestLayout(*rp);
        const QScreen* screen = pane.LayoutView()->screen();
        if (widest > 0 && screen)
            sheet.ScreenWidthRatio = double(screen->availableGeometry().width()) / widest;
    }
    // Reset before the view takes the sheet, so that no width from an earlier result is carried
    // into the new display.
    sheet.MaxWidth = 0;
    pane.LayoutView()->SetSheet(&sheet);
    // Comes after SetSheet, since the zoom controls follow the view, which only now has the new
    // sheet. Both calls are made without a result too.
    pane.SyncZoom();
}

void TResultViews::Clear() {
    TSheetBook& b = FBook;
    // Empties the book's result lists first, then hides all three result pages, then clears the
    // pane for the active sheet. The sheet's own RectPacking pointer is not changed in this
    // method.
    ClearResultLists(b);
    if (FListPages) FListPages->SetResultPagesVisible(false, false, false);
    FPane.Clear(b.ActiveSheet);
}

} // namespace tvm
