#include "app/widgets/LayoutViewHost.h"

#include "app/OptionsModel.h"
#include "app/OptionsService.h"
#include "app/widgets/BoardFont.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/NumberFormat.h"
#include "platform/CommandSwitches.h"
#include "platform/SettingsStore.h"
#include "results/LineModeText.h"
#include "results/ResultGrids.h"
#include "results/ResultSummary.h"
#include "results/ResultTexts.h"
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

void FillDebugTree(TMainForm& F);

TFontDesc OptionsFont(const TOptionsModel& o, const TFontDesc& Fallback) {
    TFontDesc f = Fallback;
    if (!o.FontName.isEmpty()) f.Name = o.FontName.toStdString();
    if (o.FontSize > 0) f.Height = -static_cast<std::int32_t>(std::lround(o.FontSize * 96.0 / 72.0));
    f.Style = o.FontStyle;
    return f;
}

// The layout view's part search, for the find dialog; it goes with the view.
class TLayoutPartSearch : public QObject, public IPartSearch {
public:
    explicit TLayoutPartSearch(TLayoutView& View) : QObject(&View), FView(View) {}
    int SelectedPart() const override { return FView.SelNodeIndex; }
    void SearchNextFigure(bool Down) override { FView.SearchNextFigure(Down); }

private:
    TLayoutView& FView;
};

} // namespace

TResultViewsHost::TResultViewsHost(TSheetBook& Book, const TRunLifecycle& Run, const TOptionsService& Options,
                                   const QString& LangExt, TResultExportActions& Exports, QObject* Parent)
    : QObject(Parent), FBook(Book), FRun(Run), FOptions(Options), FLangExt(LangExt), FExports(Exports) {}

bool TResultViewsHost::SheetAlive(const TSheet* Sheet) const {
    for (const TSheetTab& t : FBook.Tabs())
        if (t.Sheet == Sheet) return true;
    return false;
}

bool TResultViewsHost::RunActive() const {
    return FRun.RunActive();
}

TSolutionStyle TResultViewsHost::Style() const {
    TSolutionStyle s;
    const TOptionsModel& o = FOptions.Options();
    s.AddLineStyle = o.AddLineStyle;
    s.FlameLineStyle = o.FlameLineStyle;
    s.CannotConvertNumberColor = o.CannotConvertNumberColorBox;
    s.ShowRatio = o.YieldPerStocksCheckBox;
    s.MaruNum = FLangExt.compare(QStringLiteral("JPN"), Qt::CaseInsensitive) == 0 || FLangExt.isEmpty();
    return s;
}

void TResultViewsHost::ExtendPopup(QMenu& Menu, TPanelSaw* Layout) {
    FExports.SetPointedLayout(Layout);
    Menu.addAction(FExports.EditWMFCopy);
    Menu.addAction(FExports.EditSaveEMF);
    Menu.addAction(FExports.ExportTextReport);
}

TSheet* TResultViewsHost::ActiveSheet() const {
    return FBook.ActiveSheet;
}

TFigureExportOptions TResultViewsHost::FigureOptions() const {
    TFigureExportOptions f;
    const TOptionsModel& o = FOptions.Options();
    f.FrameLineStyle = o.FlameLineStyle;
    f.AdditionalLine = o.AdditionalLineCheckBox;
    f.AddLineStyle = o.AddLineStyle;
    if (f.AddLineStyle.Level <= 0) f.AddLineStyle.Level = 3;
    f.MaruNum = FLangExt == QLatin1String("JPN");
    f.DxfTextHeight = o.DXF_TextHeightNumberBox;
    f.DxfSpaceDraw = o.DXF_SpaceDrawCheckBox;
    f.DxfEncoding = o.DXF_EncodingComboBox;
    f.YieldPerStocks = o.YieldPerStocksCheckBox;
    return f;
}

TResultTextOptions TResultViewsHost::TextOptions() const {
    TResultTextOptions t;
    const TOptionsModel& o = FOptions.Options();
    t.HorizontalCaption = o.HorizontalLabeledEdit.toStdString();
    t.VerticalCaption = o.VerticalLabeledEdit.toStdString();
    t.YieldPerStocks = o.YieldPerStocksCheckBox;
    return t;
}

QString TResultViewsHost::SummaryText(TRectPacking& Candidate) const {
    return QString::fromStdString(GetResultSummaryText(Candidate, FBook.ActiveSheet, TextOptions()));
}

QMenu* BindLayoutView(TMainForm& F) {
    TLayoutViewActions& acts = F.ViewActions();
    TResultPane& pane = F.ResultPane();
    TLayoutView* v = pane.LayoutView();
    auto* host = new TResultViewsHost(*F.Sheets(), *F.RunLifecycle(), F.OptionsService(), F.LangExt(),
                                      *F.ResultExports(), &F);
    v->SetHost(host);
    F.ResultExports()->SetHost(host);
    pane.CandidateList()->Summary = host;
    v->ReCalcAction = F.ReCalcMenu();
    QObject::connect(v, &TLayoutView::StatusTextChanged, &F,
                     [&F](const QString& t) { F.statusBar()->showMessage(t); });
    QObject::connect(v, &TLayoutView::ZoomChanged, &F, [&F, &pane] {
        pane.SyncZoom();
        if (F.ViewActions().ViewFitWidth)
            F.ViewActions().ViewFitWidth->setChecked(pane.LayoutView()->FitWidth());
    });
    // A move only reorders the layouts: the document is edited, the result stays.
    QObject::connect(v, &TLayoutView::LayoutsMoved, &F,
                     [&F] { F.Sheets()->SetEditedNoRectPackingFree(true); });
    // A part double-clicked in the view selects its row in the parts grid.
    QObject::connect(v, &TLayoutView::PartSelected, &F, [&F](std::int32_t Part) {
        TBoardSizeSetModel& parts = F.Sheets()->PartsBoardSizeSetFrame;
        for (int row = 0; row < parts.Grid.RowCount(); ++row) {
            if (F.Sheets()->GetPartsIndexOfRow(row) == Part) {
                TBoardSizeSetFrame* frame = F.ListPages()->PartsBoardSizeSetFrame;
                frame->SelectBlock(TGridRect{0, row, parts.Grid.ColCount() - 1, row}, 0, row);
                break;
            }
        }
    });
    // The find dialog's part search shows its part in the layouts.
    if (F.Finds()) F.Finds()->SetPartSearch(new TLayoutPartSearch(*v));
    // A parts row double-clicked shows its part in the layouts, from the first layout with it.
    QObject::connect(F.ListPages(), &TListPages::PartsRowDoubleClicked, v, [&F, v](int row) {
        const TSheet* s = F.Sheets()->ActiveSheet;
        v->ShowPart(s && s->RectPacking ? F.Sheets()->GetPartsIndexOfRow(row) : -1);
    });
    // Another row chosen in the parts list: no part is shown selected.
    QObject::connect(F.ListPages(), &TListPages::PartsRowChosen, v, [v] {
        if (v->SelNodeIndex >= 0) v->SelectPart(-1);
    });

    // The candidate list: its order in the store, a chosen line is the shown result.
    F.ResultPane().CandidateList()->Store = F.RI();
    QObject::connect(F.ResultPane().CandidateList(), &TCandidateListView::CandidateChosen, &F,
                     [&F](TRectPacking* C) {
                         TSheet* s = F.Sheets()->ActiveSheet;
                         if (!s || !s->RectPacking || F.SolveActive()) return;
                         QScrollBar* bar = F.ResultPane().LayoutView()->verticalScrollBar();
                         const int pos = bar->value(), range = bar->maximum();
                         s->RectPacking = C;
                         F.RunLifecycle()->ZKPDone();
                         F.ResultPane().CandidateList()->setFocus();
                         bar->setValue(KeepRelativePosition(pos, range, bar->maximum(), false));
                     });

    // The 1D result switch's menu mirrors and the 1D text.
    QAbstractButton* remnants = pane.RemnantsPriorityButton();
    QAbstractButton* processes = pane.ProcessesPriorityButton();
    auto* group = new QActionGroup(&F);
    acts.ViewProcessNumberPriorityAction = new QAction(QObject::tr("工程数優先(&P)"), group);
    acts.ViewRemnantsLengthPriorityAction = new QAction(QObject::tr("残材長さ優先(&R)"), group);
    for (QAction* a : {acts.ViewProcessNumberPriorityAction, acts.ViewRemnantsLengthPriorityAction})
        a->setCheckable(true);
    acts.ViewProcessNumberPriorityAction->setChecked(true);
    acts.View1DTextAction = new QAction(QObject::tr("1次元テキスト(&T)"), &F);
    acts.View1DTextAction->setCheckable(true);
    acts.View1DTextAction->setChecked(
        F.RI()->ReadBool(QStringLiteral("Option"), QStringLiteral("View1DText"), true));
    auto choose = [&F](bool On) {
        if (F.SolveActive() || F.RunLifecycle()->PlacementPriority1D() == On) return;
        F.ResultPane().LayoutView()->StoreScrollPosition();
        F.RunLifecycle()->SetPlacementPriority1D(On);
    };
    QObject::connect(&pane, &TResultPane::PlacementPriority1DChosen, &F, choose);
    QObject::connect(acts.ViewRemnantsLengthPriorityAction, &QAction::triggered, &F,
                     [remnants] { remnants->setChecked(true); });
    QObject::connect(acts.ViewProcessNumberPriorityAction, &QAction::triggered, &F,
                     [processes] { processes->setChecked(true); });
    QObject::connect(acts.View1DTextAction, &QAction::triggered, &F, [&F](bool On) {
        F.RI()->WriteBool(QStringLiteral("Option"), QStringLiteral("View1DText"), On);
        const TSheet* s = F.Sheets()->ActiveSheet;
        F.ResultPane().LineModeMemo()->setVisible(On && s && s->RectPacking && s->RectPacking->LineMode());
    });

    // The debug view ("DebugMode" only): the cut trees of the shown result.
    auto* debugView = new QAction(QObject::tr("デバッグ ビュー(&D)"), &F);
    debugView->setObjectName(QStringLiteral("ViewDebugTreeView"));
    debugView->setCheckable(true);
    debugView->setVisible(F.FindCmdLineSwitchEx(SwitchDebugMode));
    acts.ViewDebugTreeView = debugView;
    QObject::connect(debugView, &QAction::toggled, &F, [&F](bool On) {
        F.DebugPane().setVisible(On);
        FillDebugTree(F);
    });
    // A part block double-clicked in the tree: selected and scrolled to.
    QObject::connect(
        F.DebugPane().TreeView(), &QTreeWidget::itemDoubleClicked, &F, [&F](QTreeWidgetItem* It) {
            const TSheet* s = F.Sheets()->ActiveSheet;
            if (!It || !s || !s->RectPacking || F.SolveActive()) return;
            auto* node = reinterpret_cast<PBoardNode>(It->data(0, Qt::UserRole).value<quintptr>());
            if (!node || !node->IsPartsBlock()) return;
            F.ResultPane().LayoutView()->SelectPart(node->PartsIndex);
            if (const TPanelSaw* L = s->RectPacking->BoardNodeToPanelSaw(node))
                F.ResultPane().LayoutView()->verticalScrollBar()->setValue(L->DrawnRect.Top);
        });

    // The view menu.
    auto zoomAction = [&F](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, &F);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        F.addAction(a);
        return a;
    };
    acts.ViewZoomIn =
        zoomAction("ViewZoomIn", QObject::tr("拡大(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    acts.ViewZoomOut =
        zoomAction("ViewZoomOut", QObject::tr("縮小(&O)"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    acts.ViewCustom = zoomAction("ViewCustom", QObject::tr("ズーム率(&C)..."), QKeySequence());
    auto* view = new QMenu(QObject::tr("表示(&V)"), &F);
    view->setObjectName(QStringLiteral("MenuView"));
    view->addAction(acts.ViewZoomIn);
    view->addAction(acts.ViewZoomOut);
    view->addSeparator();
    view->addAction(acts.ViewCustom);
    view->addAction(acts.ViewFitWidth);
    auto* search = new QAction(QObject::tr("次の図を検索(&N)"), &F);
    search->setObjectName(QStringLiteral("SearchNextFigure"));
    search->setShortcut(QKeySequence(Qt::Key_F4));
    search->setShortcutContext(Qt::WindowShortcut);
    F.addAction(search);
    view->addAction(search);
    view->addSeparator();
    view->addAction(acts.ViewProcessNumberPriorityAction);
    view->addAction(acts.ViewRemnantsLengthPriorityAction);
    view->addAction(acts.View1DTextAction);
    view->addAction(acts.ViewDebugTreeView);
    QObject::connect(search, &QAction::triggered, &F, [&F] {
        F.ResultPane().LayoutView()->SearchNextFigure(F.Finds() ? F.Finds()->SearchDown() : true);
    });
    QObject::connect(acts.ViewZoomIn, &QAction::triggered, &F,
                     [&F] { F.ResultPane().LayoutView()->ZoomIn(); });
    QObject::connect(acts.ViewZoomOut, &QAction::triggered, &F,
                     [&F] { F.ResultPane().LayoutView()->ZoomOut(); });
    QObject::connect(acts.ViewFitWidth, &QAction::triggered, &F,
                     [&F] { F.ResultPane().LayoutView()->SetFitWidth(true); });
    // The stored window layout sets the check: the view follows it.
    QObject::connect(acts.ViewFitWidth, &QAction::toggled, &F, [&F](bool On) {
        if (On != F.ResultPane().LayoutView()->FitWidth()) F.ResultPane().LayoutView()->SetFitWidth(On);
    });
    QObject::connect(acts.ViewCustom, &QAction::triggered, &F, [&F] {
        if (!F.ResultPane().LayoutView()->Result()) return;
        bool ok = false;
        const double value = QInputDialog::getDouble(&F, QObject::tr("拡大率の指定(%)"), QStringLiteral("%"),
                                                     F.ResultPane().LayoutView()->ZoomPercent(), 0.0,
                                                     MaxZoomPercent, 2, &ok, Qt::WindowFlags(), 0.1);
        if (ok) F.ResultPane().LayoutView()->SetZoomPercent(value);
    });
    auto* zoomMenu = new QMenu(&F);
    for (QAction* a : {acts.ViewZoomIn, acts.ViewZoomOut})
        zoomMenu->addAction(a);
    zoomMenu->addSeparator();
    zoomMenu->addAction(acts.ViewCustom);
    zoomMenu->addAction(acts.ViewFitWidth);
    for (QWidget* w :
         {static_cast<QWidget*>(pane.ZoomTrackBar()), static_cast<QWidget*>(pane.ZoomCaption())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, &F,
                         [zoomMenu, w](const QPoint& at) { zoomMenu->exec(w->mapToGlobal(at)); });
    }
    auto update = [&F, search] {
        TLayoutViewActions& viewActs = F.ViewActions();
        const bool result = F.ResultPane().LayoutView()->Result() != nullptr && !F.SolveActive();
        for (QAction* a : {viewActs.ViewZoomIn, viewActs.ViewZoomOut, viewActs.ViewCustom})
            a->setEnabled(result);
        search->setEnabled(result && F.ResultPane().LayoutView()->SelNodeIndex >= 0);
        const TResultPane& resultPane = F.ResultPane();
        const bool two = resultPane.PlacementPriority1DPanel()->isVisible() && !F.SolveActive();
        viewActs.ViewProcessNumberPriorityAction->setEnabled(two);
        viewActs.ViewRemnantsLengthPriorityAction->setEnabled(two);
        viewActs.ViewRemnantsLengthPriorityAction->setChecked(resultPane.PlacementPriority1D());
        viewActs.ViewProcessNumberPriorityAction->setChecked(!resultPane.PlacementPriority1D());
        const TSheet* s = F.Sheets()->ActiveSheet;
        viewActs.View1DTextAction->setEnabled(s && s->RectPacking && s->RectPacking->LineMode() &&
                                              !F.SolveActive());
    };
    QObject::connect(view, &QMenu::aboutToShow, &F, update);

    // The options dialog's font on the window once it is shown, and again whenever the options change.
    QObject::connect(&F, &TMainForm::FirstIdle, &F, [&F] { SetBoardFont(F); });
    if (F.HasOptions())
        QObject::connect(&F.OptionsService(), &TOptionsService::Changed, &F, [&F] { SetBoardFont(F); });
    return view;
}

namespace {

// The debug tree of the shown result.
void FillDebugTree(TMainForm& F) {
    const TSheet* s = F.Sheets()->ActiveSheet;
    F.DebugPane().ShowCutTrees(s ? s->RectPacking : nullptr);
}

} // namespace

void ShowResultViews(TMainForm& F, TSheet& Sheet) {
    TRectPacking* rp = Sheet.RectPacking;
    if (!rp) return;
    TSheetBook& b = *F.Sheets();
    F.ResultPane().SetResultStatus(
        *rp, QString::fromStdString(RunTimeText(rp->ExecutionTime, GlobalFormatSettings(), ":")));
    if (F.HasOptions()) {
        const TFontDesc font = OptionsFont(F.Options(), rp->TitleFont);
        rp->TitleFont = font;
        rp->PartsFont = font;
    }
    const TMinRemnantTexts texts = F.HasOptions() ? MinRemnantTexts(F.Options()) : TMinRemnantTexts{};
    // The remnant list only when the options show it.
    const bool remnantList = F.HasOptions() && F.Options().ViewSPListCheckBox;
    const std::vector<TResultGridRow> remnants =
        remnantList ? RemnantGridRows(*rp, Sheet.Options, GetMinRemnantSize(Sheet.Options, texts))
                    : std::vector<TResultGridRow>{};
    const auto unplaced = UnplacedPartsGridRows(*rp, Sheet.Options);
    PutResultGridRows(b.SpaceSetFrame.Grid, b.SpaceSetFrame.DataItemColNum, remnants);
    PutResultGridRows(b.CanNotArrangementSetFrame.Grid, b.CanNotArrangementSetFrame.DataItemColNum, unplaced);
    if (F.ListPages()) F.ListPages()->SetResultPagesVisible(!remnants.empty(), !unplaced.empty(), false);
    FillUsedSourceGrid(F, Sheet);
    TResultPane& pane = F.ResultPane();
    pane.CandidateList()->Refresh(Sheet);
    FillDebugTree(F);
    // 1D: the switch between the two results and the 1D text.
    const bool lineMode = rp->LineMode();
    const bool both = lineMode && Sheet.ProcessNumberPriorityRP && Sheet.RemnantsLengthPriorityRP;
    pane.SetPlacementPriority1D(Sheet.Options.PlacementPriority1D == lrRemnants);
    pane.PlacementPriority1DPanel()->setVisible(both);
    QPlainTextEdit* memo = pane.LineModeMemo();
    if (lineMode) {
        TResultTextOptions o;
        if (F.HasOptions()) o.YieldPerStocks = F.Options().YieldPerStocksCheckBox;
        QStringList lines;
        for (const std::string& l : LineModeTextLines(Sheet, o))
            lines << QString::fromStdString(l);
        pane.SetLineModeText(lines);
    } else {
        memo->clear();
    }
    memo->setVisible(lineMode && F.ViewActions().View1DTextAction &&
                     F.ViewActions().View1DTextAction->isChecked());
    // The 1D text takes its stored height.
    if (lineMode && memo->isVisibleTo(pane.BottomSplitter()))
        pane.SetLineModeMemoHeight(F.RI()->ReadInteger(
            QStringLiteral("View"), QStringLiteral("LineModeMemoHeight"), pane.DefaultLineModeMemoHeight()));
    // The value panel: the summary's name=value lines, unless the candidate list shows the candidates.
    const bool candidates = !pane.CandidateList()->isHidden();
    pane.SetValueLines({});
    if (QWidget* panel = pane.ValuePanel()) panel->setVisible(!candidates);
    if (!candidates) {
        TResultTextOptions o;
        if (F.HasOptions()) o.YieldPerStocks = F.Options().YieldPerStocksCheckBox;
        pane.SetValueLines(QString::fromStdString(GetResultSummaryText(*rp, &Sheet, o))
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
}

void FillUsedSourceGrid(TMainForm& F, TSheet& Sheet) {
    TSheetBook& b = *F.Sheets();
    const TRectPacking* rp = Sheet.RectPacking;
    std::vector<TResultGridRow> used;
    if (rp) used = UsedSourceGridRows(*rp, Sheet.Options, b.UsedSourceBoardSizeSetFrame.DataItemColNum);
    PutResultGridRows(b.UsedSourceBoardSizeSetFrame.Grid, b.UsedSourceBoardSizeSetFrame.DataItemColNum, used);
    if (TListPages* pages = F.ListPages()) {
        pages->setTabVisible(pages->indexOf(pages->UsedSourceTabSheet), rp && !rp->PanelSawList.empty());
        pages->BoardEditPageControlChange();
    }
}

void ShowResultLayouts(TMainForm& F, TSheet& Sheet) {
    TResultPane& pane = F.ResultPane();
    TRectPacking* rp = Sheet.RectPacking;
    // The track bar's 100: the widest layout across the screen's work area, which does not wait
    // for the window to be laid out.
    if (rp && !rp->PanelSawList.empty()) {
        const std::int32_t widest = WidestLayout(*rp);
        const QScreen* screen = pane.LayoutView()->screen();
        if (widest > 0 && screen)
            Sheet.ScreenWidthRatio = double(screen->availableGeometry().width()) / widest;
    }
    Sheet.MaxWidth = 0;
    pane.LayoutView()->SetSheet(&Sheet);
    pane.SyncZoom();
}

void ClearResultViews(TMainForm& F) {
    TSheetBook& b = *F.Sheets();
    PutResultGridRows(b.SpaceSetFrame.Grid, b.SpaceSetFrame.DataItemColNum, {});
    PutResultGridRows(b.CanNotArrangementSetFrame.Grid, b.CanNotArrangementSetFrame.DataItemColNum, {});
    PutResultGridRows(b.UsedSourceBoardSizeSetFrame.Grid, b.UsedSourceBoardSizeSetFrame.DataItemColNum, {});
    if (F.ListPages()) F.ListPages()->SetResultPagesVisible(false, false, false);
    F.ResultPane().Clear(b.ActiveSheet);
}

} // namespace tvm
