#include "app/LayoutViewHost.h"

#include "app/OptionsModel.h"
#include "app/OptionsService.h"
#include "app/TavelmorinMain.h"
#include "platform/CommandSwitches.h"
#include "platform/SettingsStore.h"
#include "results/LineModeText.h"
#include "results/ResultGrids.h"
#include "results/ResultSummary.h"
#include "results/ResultTexts.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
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
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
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

// The track bar's 100 is the zoom at which the widest layout fills the view.
void SyncTrackBar(TMainForm& F) {
    TLayoutView* v = F.LayoutView;
    TSheet* s = v->Sheet();
    if (F.MagnifyingRatioPanel) {
        const QString caption = v->ZoomCaptionText();
        F.MagnifyingRatioPanel->setText(caption.isEmpty() ? QStringLiteral("---%") : caption);
    }
    if (!F.MagnifyingRatioTrackBar || !s || s->ScreenWidthRatio <= 0) return;
    const QSignalBlocker block(F.MagnifyingRatioTrackBar);
    F.MagnifyingRatioTrackBar->setValue(
        static_cast<int>(std::lround(s->ZoomRatio / s->ScreenWidthRatio * 100.0)));
}

TFontDesc OptionsFont(const TOptionsModel& o, const TFontDesc& Fallback) {
    TFontDesc f = Fallback;
    if (!o.FontName.isEmpty()) f.Name = o.FontName.toStdString();
    if (o.FontSize > 0) f.Height = -static_cast<std::int32_t>(std::lround(o.FontSize * 96.0 / 72.0));
    f.Style = o.FontStyle;
    return f;
}

} // namespace

void BindLayoutView(TMainForm& F) {
    TLayoutView* v = F.LayoutView;
    v->RunActive = [&F] { return F.SolveActive(); };
    v->SheetAlive = [&F](const TSheet* S) {
        for (const TSheetTab& t : F.Sheets->Tabs())
            if (t.Sheet == S) return true;
        return false;
    };
    v->Style = [&F] {
        TSolutionStyle s;
        if (!F.HasOptions()) return s;
        const TOptionsModel& o = F.Options();
        s.AddLineStyle = o.AddLineStyle;
        s.FlameLineStyle = o.FlameLineStyle;
        s.CannotConvertNumberColor = o.CannotConvertNumberColorBox;
        s.ShowRatio = o.YieldPerStocksCheckBox;
        s.MaruNum = F.LangExt.compare(QStringLiteral("JPN"), Qt::CaseInsensitive) == 0 || F.LangExt.isEmpty();
        return s;
    };
    QObject::connect(v, &TLayoutView::StatusTextChanged, &F, [&F](const QString& t) {
        if (F.StatusBar) F.StatusBar->showMessage(t);
    });
    QObject::connect(v, &TLayoutView::ZoomChanged, &F, [&F] {
        SyncTrackBar(F);
        if (F.ViewFitWidth) F.ViewFitWidth->setChecked(F.LayoutView->FitWidth());
    });
    QObject::connect(v, &TLayoutView::LayoutsMoved, &F, [&F] { F.Sheets->SetEdited(true); });
    // A part double-clicked in the view selects its row in the parts grid.
    QObject::connect(v, &TLayoutView::PartSelected, &F, [&F](std::int32_t Part) {
        TBoardSizeSetModel& parts = F.Sheets->PartsBoardSizeSetFrame;
        for (int row = 0; row < parts.Grid.RowCount(); ++row) {
            if (F.Sheets->GetPartsIndexOfRow(row) == Part) {
                TBoardSizeSetFrame* frame = F.ListPages->PartsBoardSizeSetFrame;
                frame->SelectBlock(TGridRect{0, row, parts.Grid.ColCount() - 1, row}, 0, row);
                break;
            }
        }
    });
    // The find dialog's part search shows its part in the layouts.
    if (F.Finds) {
        F.Finds->SelNodeIndex = [&F] { return F.LayoutView->SelNodeIndex; };
        F.Finds->SearchNextFigure = [&F](bool Down) { F.LayoutView->SearchNextFigure(Down); };
    }
    F.ListPages->PartsRowDoubleClicked = [&F](int row) {
        const std::int32_t part = F.Sheets->GetPartsIndexOfRow(row);
        if (part >= 0) F.LayoutView->SelectPart(part);
    };

    // The candidate list: its order in the store, a chosen line is the shown result.
    F.CandidateList->Store = F.RI.get();
    F.CandidateList->SummaryText = [&F](TRectPacking& R) {
        TResultTextOptions o;
        if (F.HasOptions()) {
            o.HorizontalCaption = F.Options().HorizontalLabeledEdit.toStdString();
            o.VerticalCaption = F.Options().VerticalLabeledEdit.toStdString();
            o.YieldPerStocks = F.Options().YieldPerStocksCheckBox;
        }
        return QString::fromStdString(GetResultSummaryText(R, F.Sheets->ActiveSheet, o));
    };
    QObject::connect(F.CandidateList, &TCandidateListView::CandidateChosen, &F, [&F](TRectPacking* C) {
        TSheet* s = F.Sheets->ActiveSheet;
        if (!s || !s->RectPacking || F.SolveActive()) return;
        QScrollBar* v = F.LayoutView->verticalScrollBar();
        const int pos = v->value(), range = v->maximum();
        s->RectPacking = C;
        F.RunLifecycle->ZKPDone();
        F.CandidateList->setFocus();
        v->setValue(KeepRelativePosition(pos, range, v->maximum(), false));
    });

    // The 1D result switch above the candidate list, its menu mirrors and the 1D text.
    auto* panel = new QWidget(F.BackPanel);
    panel->setObjectName(QStringLiteral("PlacementPriority1DPanel"));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    auto* processes = new QRadioButton(QObject::tr("工程数優先"), panel);
    auto* remnants = new QRadioButton(QObject::tr("残材長さ優先"), panel);
    remnants->setObjectName(QStringLiteral("PlacementPriority1DToggleSwitch"));
    processes->setChecked(true);
    for (QRadioButton* b : {processes, remnants}) {
        b->setFocusPolicy(Qt::ClickFocus);
        panelLayout->addWidget(b);
    }
    panelLayout->addStretch(1);
    panel->hide();
    if (auto* back = qobject_cast<QVBoxLayout*>(F.BackPanel->layout())) back->insertWidget(0, panel);
    F.PlacementPriority1DPanel = panel;
    F.PlacementPriority1DToggleSwitch = remnants;
    auto* group = new QActionGroup(&F);
    F.ViewProcessNumberPriorityAction = new QAction(QObject::tr("工程数優先(&P)"), group);
    F.ViewRemnantsLengthPriorityAction = new QAction(QObject::tr("残材長さ優先(&R)"), group);
    for (QAction* a : {F.ViewProcessNumberPriorityAction, F.ViewRemnantsLengthPriorityAction})
        a->setCheckable(true);
    F.ViewProcessNumberPriorityAction->setChecked(true);
    F.View1DTextAction = new QAction(QObject::tr("1次元テキスト(&T)"), &F);
    F.View1DTextAction->setCheckable(true);
    F.View1DTextAction->setChecked(
        F.RI->ReadBool(QStringLiteral("Option"), QStringLiteral("View1DText"), true));
    auto choose = [&F](bool On) {
        if (F.SolveActive() || F.RunLifecycle->PlacementPriority1D() == On) return;
        F.LayoutView->StoreScrollPosition();
        F.RunLifecycle->SetPlacementPriority1D(On);
    };
    QObject::connect(remnants, &QRadioButton::toggled, &F, choose);
    QObject::connect(F.ViewRemnantsLengthPriorityAction, &QAction::triggered, &F,
                     [remnants] { remnants->setChecked(true); });
    QObject::connect(F.ViewProcessNumberPriorityAction, &QAction::triggered, &F,
                     [processes] { processes->setChecked(true); });
    QObject::connect(F.View1DTextAction, &QAction::triggered, &F, [&F](bool On) {
        F.RI->WriteBool(QStringLiteral("Option"), QStringLiteral("View1DText"), On);
        const TSheet* s = F.Sheets->ActiveSheet;
        F.LineModeMemo->setVisible(On && s && s->RectPacking && s->RectPacking->LineMode());
    });

    // The debug view ("DebugMode" only): the cut trees of the shown result.
    auto* debugView = new QAction(QObject::tr("デバッグ ビュー(&D)"), &F);
    debugView->setObjectName(QStringLiteral("ViewDebugTreeView"));
    debugView->setCheckable(true);
    debugView->setVisible(F.FindCmdLineSwitchEx(SwitchDebugMode));
    F.ViewDebugTreeView = debugView;
    F.PanelTreeView->setHeaderHidden(true);
    QObject::connect(debugView, &QAction::toggled, &F, [&F](bool On) {
        F.DebugPanel->setVisible(On);
        FillDebugTree(F);
    });
    // A part block double-clicked in the tree: selected and scrolled to.
    QObject::connect(F.PanelTreeView, &QTreeWidget::itemDoubleClicked, &F, [&F](QTreeWidgetItem* It) {
        const TSheet* s = F.Sheets->ActiveSheet;
        if (!It || !s || !s->RectPacking || F.SolveActive()) return;
        auto* node = reinterpret_cast<PBoardNode>(It->data(0, Qt::UserRole).value<quintptr>());
        if (!node || !node->IsPartsBlock()) return;
        F.LayoutView->SelectPart(node->PartsIndex);
        if (const TPanelSaw* L = s->RectPacking->BoardNodeToPanelSaw(node))
            F.LayoutView->verticalScrollBar()->setValue(L->DrawnRect.Top);
    });

    // The zoom controls in the status bar.
    F.MagnifyingRatioTrackBar = new QSlider(Qt::Horizontal, F.StatusBar);
    F.MagnifyingRatioTrackBar->setObjectName(QStringLiteral("MagnifyingRatioTrackBar"));
    F.MagnifyingRatioTrackBar->setRange(5, 200);
    F.MagnifyingRatioTrackBar->setPageStep(1);
    F.MagnifyingRatioTrackBar->setValue(100);
    F.MagnifyingRatioTrackBar->setFixedWidth(160);
    F.MagnifyingRatioPanel = new QLabel(QStringLiteral("---%"), F.StatusBar);
    F.MagnifyingRatioPanel->setObjectName(QStringLiteral("MagnifyingRatioPanel"));
    F.MagnifyingRatioPanel->setMinimumWidth(
        F.MagnifyingRatioPanel->fontMetrics().horizontalAdvance(QStringLiteral("1000.00% ")));
    F.MagnifyingRatioPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    F.StatusBar->addPermanentWidget(F.MagnifyingRatioTrackBar);
    F.StatusBar->addPermanentWidget(F.MagnifyingRatioPanel);
    QObject::connect(F.MagnifyingRatioTrackBar, &QSlider::valueChanged, &F, [&F](int pos) {
        TSheet* s = F.LayoutView->Sheet();
        if (!F.LayoutView->Result() || !s || s->ScreenWidthRatio <= 0) return;
        F.LayoutView->SetFitWidth(false);
        F.LayoutView->SetZoomRatio(pos / 100.0 * s->ScreenWidthRatio);
        F.LayoutView->ApplyZoomRatio();
    });

    // The view menu.
    auto zoomAction = [&F](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, &F);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        F.addAction(a);
        return a;
    };
    F.ViewZoomIn = zoomAction("ViewZoomIn", QObject::tr("拡大(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    F.ViewZoomOut =
        zoomAction("ViewZoomOut", QObject::tr("縮小(&O)"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    F.ViewCustom = zoomAction("ViewCustom", QObject::tr("ズーム率(&C)..."), QKeySequence());
    auto* view = new QMenu(QObject::tr("表示(&V)"), &F);
    view->setObjectName(QStringLiteral("MenuView"));
    view->addAction(F.ViewZoomIn);
    view->addAction(F.ViewZoomOut);
    view->addSeparator();
    view->addAction(F.ViewCustom);
    view->addAction(F.ViewFitWidth);
    auto* search = new QAction(QObject::tr("次の図を検索(&N)"), &F);
    search->setObjectName(QStringLiteral("SearchNextFigure"));
    search->setShortcut(QKeySequence(Qt::Key_F4));
    search->setShortcutContext(Qt::WindowShortcut);
    F.addAction(search);
    view->addAction(search);
    view->addSeparator();
    view->addAction(F.ViewProcessNumberPriorityAction);
    view->addAction(F.ViewRemnantsLengthPriorityAction);
    view->addAction(F.View1DTextAction);
    view->addAction(F.ViewDebugTreeView);
    QObject::connect(search, &QAction::triggered, &F, [&F] { F.LayoutView->SearchNextFigure(true); });
    QObject::connect(F.ViewZoomIn, &QAction::triggered, &F, [&F] { F.LayoutView->ZoomIn(); });
    QObject::connect(F.ViewZoomOut, &QAction::triggered, &F, [&F] { F.LayoutView->ZoomOut(); });
    QObject::connect(F.ViewFitWidth, &QAction::triggered, &F, [&F] { F.LayoutView->SetFitWidth(true); });
    // The stored window layout sets the check: the view follows it.
    QObject::connect(F.ViewFitWidth, &QAction::toggled, &F, [&F](bool On) {
        if (On != F.LayoutView->FitWidth()) F.LayoutView->SetFitWidth(On);
    });
    QObject::connect(F.ViewCustom, &QAction::triggered, &F, [&F] {
        if (!F.LayoutView->Result()) return;
        bool ok = false;
        const double value = QInputDialog::getDouble(&F, QObject::tr("拡大率の指定(%)"), QStringLiteral("%"),
                                                     F.LayoutView->ZoomPercent(), 0.0, MaxZoomPercent, 2, &ok,
                                                     Qt::WindowFlags(), 0.1);
        if (ok) F.LayoutView->SetZoomPercent(value);
    });
    auto* zoomMenu = new QMenu(&F);
    for (QAction* a : {F.ViewZoomIn, F.ViewZoomOut})
        zoomMenu->addAction(a);
    zoomMenu->addSeparator();
    zoomMenu->addAction(F.ViewCustom);
    zoomMenu->addAction(F.ViewFitWidth);
    for (QWidget* w :
         {static_cast<QWidget*>(F.MagnifyingRatioTrackBar), static_cast<QWidget*>(F.MagnifyingRatioPanel)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, &F,
                         [zoomMenu, w](const QPoint& at) { zoomMenu->exec(w->mapToGlobal(at)); });
    }
    auto update = [&F, search] {
        const bool result = F.LayoutView->Result() != nullptr && !F.SolveActive();
        for (QAction* a : {F.ViewZoomIn, F.ViewZoomOut, F.ViewCustom})
            a->setEnabled(result);
        search->setEnabled(result && F.LayoutView->SelNodeIndex >= 0);
        const bool two = F.PlacementPriority1DPanel->isVisible() && !F.SolveActive();
        F.ViewProcessNumberPriorityAction->setEnabled(two);
        F.ViewRemnantsLengthPriorityAction->setEnabled(two);
        F.ViewRemnantsLengthPriorityAction->setChecked(F.PlacementPriority1DToggleSwitch->isChecked());
        F.ViewProcessNumberPriorityAction->setChecked(!F.PlacementPriority1DToggleSwitch->isChecked());
        const TSheet* s = F.Sheets->ActiveSheet;
        F.View1DTextAction->setEnabled(s && s->RectPacking && s->RectPacking->LineMode() && !F.SolveActive());
    };
    QObject::connect(view, &QMenu::aboutToShow, &F, update);

    // The solve commands in the tools menu.
    if (QMenu* tools = F.findChild<QMenu*>(QStringLiteral("ToolMenu"))) {
        tools->insertAction(tools->actions().value(0), F.ToolSolve);
        tools->insertAction(tools->actions().value(1), F.ToolRecalculation);
        tools->insertSeparator(tools->actions().value(2));
    }
    const QList<QAction*> menus = F.menuBar()->actions();
    F.menuBar()->insertMenu(menus.size() > 2 ? menus.at(2) : nullptr, view);
}

namespace {

// The debug tree of the shown result.
void FillDebugTree(TMainForm& F) {
    QTreeWidget* tree = F.PanelTreeView;
    if (!tree) return;
    tree->setUpdatesEnabled(false);
    tree->clear();
    const TSheet* s = F.Sheets->ActiveSheet;
    if (s && s->RectPacking && F.DebugPanel->isVisible()) {
        const std::vector<TTreeLine> lines = DrawTreeView(*s->RectPacking);
        std::vector<QTreeWidgetItem*> items;
        items.reserve(lines.size());
        for (const TTreeLine& l : lines) {
            auto* it = l.Parent < 0 ? new QTreeWidgetItem(tree)
                                    : new QTreeWidgetItem(items[static_cast<std::size_t>(l.Parent)]);
            it->setText(0, l.Text);
            it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(l.Node)));
            it->setData(0, Qt::UserRole + 1, static_cast<int>(l.Category));
            items.push_back(it);
        }
    }
    tree->setUpdatesEnabled(true);
}

} // namespace

void ShowResultViews(TMainForm& F, TSheet& Sheet) {
    TRectPacking* rp = Sheet.RectPacking;
    if (!rp) return;
    TSheetBook& b = *F.Sheets;
    if (F.HasOptions()) {
        const TFontDesc font = OptionsFont(F.Options(), rp->TitleFont);
        rp->TitleFont = font;
        rp->PartsFont = font;
    }
    TMinRemnantTexts texts;
    if (F.HasOptions()) {
        const TOptionsModel& o = F.Options();
        texts.DecimalsWidth = o.DecimalsMinSpWidthEdit.toStdString();
        texts.DecimalsArea = o.DecimalsMinSpAreaEdit.toStdString();
        texts.DecimalInchesWidth = o.DecimalInchesMinSpWidthEdit.toStdString();
        texts.DecimalInchesArea = o.DecimalInchesMinSpAreaEdit.toStdString();
        texts.FractionalInchesWidth = o.FactionalInchesMinSpWidthEdit.toStdString();
        texts.FractionalInchesArea = o.FactionalInchesMinSpAreaEdit.toStdString();
    }
    const auto remnants = RemnantGridRows(*rp, Sheet.Options, GetMinRemnantSize(Sheet.Options, texts));
    const auto unplaced = UnplacedPartsGridRows(*rp, Sheet.Options);
    const auto used = UsedSourceGridRows(*rp, Sheet.Options, b.UsedSourceBoardSizeSetFrame.DataItemColNum);
    PutResultGridRows(b.SpaceSetFrame.Grid, b.SpaceSetFrame.DataItemColNum, remnants);
    PutResultGridRows(b.CanNotArrangementSetFrame.Grid, b.CanNotArrangementSetFrame.DataItemColNum, unplaced);
    PutResultGridRows(b.UsedSourceBoardSizeSetFrame.Grid, b.UsedSourceBoardSizeSetFrame.DataItemColNum, used);
    if (F.ListPages) F.ListPages->SetResultPagesVisible(!remnants.empty(), !unplaced.empty(), !used.empty());
    if (F.CandidateList) F.CandidateList->Refresh(Sheet);
    FillDebugTree(F);
    // 1D: the switch between the two results and the 1D text.
    const bool lineMode = rp->LineMode();
    const bool both = lineMode && Sheet.ProcessNumberPriorityRP && Sheet.RemnantsLengthPriorityRP;
    if (F.PlacementPriority1DPanel) {
        const QSignalBlocker block(F.PlacementPriority1DToggleSwitch);
        const bool on = Sheet.Options.PlacementPriority1D == lrRemnants;
        F.PlacementPriority1DToggleSwitch->setChecked(on);
        if (auto* other = F.PlacementPriority1DPanel->findChildren<QRadioButton*>().value(0);
            other && other != F.PlacementPriority1DToggleSwitch) {
            const QSignalBlocker b2(other);
            other->setChecked(!on);
        }
        F.PlacementPriority1DPanel->setVisible(both);
    }
    if (F.LineModeMemo) {
        if (lineMode) {
            TResultTextOptions o;
            if (F.HasOptions()) o.YieldPerStocks = F.Options().YieldPerStocksCheckBox;
            QStringList lines;
            for (const std::string& l : LineModeTextLines(Sheet, o))
                lines << QString::fromStdString(l);
            F.LineModeMemo->setPlainText(lines.join(QLatin1Char('\n')));
            // Tab stops wide enough for the table's headings.
            F.LineModeMemo->setTabStopDistance(F.LineModeMemo->fontMetrics().horizontalAdvance(
                QString::fromStdString(
                    ReportColumnCaption(TReportWord::UsedStock, ReportWord(TReportWord::Comment))) +
                QStringLiteral("  ")));
        } else {
            F.LineModeMemo->clear();
        }
        F.LineModeMemo->setVisible(lineMode && F.View1DTextAction && F.View1DTextAction->isChecked());
        // The 1D text takes its stored height, by default 38 % of the pane.
        if (lineMode && F.BottomSplitter && F.LineModeMemo->isVisibleTo(F.BottomSplitter)) {
            const int total = std::max(F.BottomSplitter->height(), 1);
            int memo = F.RI->ReadInteger(QStringLiteral("View"), QStringLiteral("LineModeMemoHeight"),
                                         static_cast<int>(std::lround(0.38 * total)));
            memo = std::clamp(memo, std::min(80, total), std::max(total - 80, std::min(80, total)));
            F.BottomSplitter->setSizes({total - memo, memo});
        }
    }
    // The value panel: the summary's name=value lines.
    if (F.ValueListEditor) {
        TResultTextOptions o;
        if (F.HasOptions()) o.YieldPerStocks = F.Options().YieldPerStocksCheckBox;
        const QStringList lines = QString::fromStdString(GetResultSummaryText(*rp, &Sheet, o))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        F.ValueListEditor->setRowCount(static_cast<int>(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            F.ValueListEditor->setItem(i, 0, new QTableWidgetItem(lines[i].left(eq)));
            F.ValueListEditor->setItem(i, 1, new QTableWidgetItem(eq < 0 ? QString() : lines[i].mid(eq + 1)));
        }
    }
}

void ShowResultLayouts(TMainForm& F, TSheet& Sheet) {
    if (!F.LayoutView) return;
    TRectPacking* rp = Sheet.RectPacking;
    // The track bar's 100: the widest layout across the view.
    if (rp && !rp->PanelSawList.empty()) {
        const std::int32_t widest = WidestLayout(*rp);
        const double z = FitWidthZoom(F.LayoutView->viewport()->width(), 60, widest);
        if (z > 0) Sheet.ScreenWidthRatio = z;
    }
    Sheet.MaxWidth = 0;
    F.LayoutView->SetSheet(&Sheet);
    SyncTrackBar(F);
}

void ClearResultViews(TMainForm& F) {
    TSheetBook& b = *F.Sheets;
    PutResultGridRows(b.SpaceSetFrame.Grid, b.SpaceSetFrame.DataItemColNum, {});
    PutResultGridRows(b.CanNotArrangementSetFrame.Grid, b.CanNotArrangementSetFrame.DataItemColNum, {});
    PutResultGridRows(b.UsedSourceBoardSizeSetFrame.Grid, b.UsedSourceBoardSizeSetFrame.DataItemColNum, {});
    if (F.ListPages) F.ListPages->SetResultPagesVisible(false, false, false);
    if (F.CandidateList) {
        F.CandidateList->Clear();
        F.CandidateList->hide();
    }
    if (F.ValueListEditor) F.ValueListEditor->setRowCount(0);
    if (F.LineModeMemo) {
        F.LineModeMemo->clear();
        F.LineModeMemo->hide();
    }
    if (F.PlacementPriority1DPanel) F.PlacementPriority1DPanel->hide();
    if (F.LayoutView) F.LayoutView->SetSheet(b.ActiveSheet);
    if (F.MagnifyingRatioPanel) F.MagnifyingRatioPanel->setText(QStringLiteral("---%"));
}

} // namespace tvm
