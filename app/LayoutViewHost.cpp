#include "app/LayoutViewHost.h"

#include "app/OptionsModel.h"
#include "app/OptionsService.h"
#include "app/TavelmorinMain.h"
#include "results/ResultGrids.h"
#include "results/ResultSummary.h"
#include "results/ResultTexts.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <cmath>

namespace tvm {

namespace {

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
    QObject::connect(search, &QAction::triggered, &F, [&F] { F.LayoutView->SearchNextFigure(true); });
    QObject::connect(F.ViewZoomIn, &QAction::triggered, &F, [&F] { F.LayoutView->ZoomIn(); });
    QObject::connect(F.ViewZoomOut, &QAction::triggered, &F, [&F] { F.LayoutView->ZoomOut(); });
    QObject::connect(F.ViewFitWidth, &QAction::triggered, &F, [&F] { F.LayoutView->SetFitWidth(true); });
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
    if (F.LayoutView) F.LayoutView->SetSheet(b.ActiveSheet);
    if (F.MagnifyingRatioPanel) F.MagnifyingRatioPanel->setText(QStringLiteral("---%"));
}

} // namespace tvm
