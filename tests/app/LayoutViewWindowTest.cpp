// The layout view on the main window: a real solve from the solve command to
// the layouts drawn, the result pages, hover, selection and zoom.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "app/ProjectFilesHost.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/CandidateList.h"
#include "results/result_fixtures.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/FindDialogs.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class LayoutViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }

    void Solve(TMainForm& form, const std::vector<std::string>& parts,
               const std::vector<std::string>& stocks) {
        test::SolveOnWindow(form, parts, stocks);
    }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

TEST_F(LayoutViewWindowTest, F9DrawsTheLayoutsAndShowsTheResultPages) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    Solve(form, {"A,600,400,6", "B,300,300,3", "C,2000,900,1"}, {"S,1200,800,3,"});
    TLayoutView* view = form.ResultPane().LayoutView();
    ASSERT_NE(view, nullptr);
    TRectPacking* r = form.Sheets()->ActiveSheet->RectPacking;
    ASSERT_EQ(view->Result(), r);
    ASSERT_FALSE(r->PanelSawList.empty());
    EXPECT_EQ(view->Plan().Places.size(), r->PanelSawList.size());
    EXPECT_GT(form.Sheets()->ActiveSheet->ZoomRatio, 0.0);
    EXPECT_TRUE(form.ViewActions().ViewFitWidth->isChecked());
    EXPECT_GT(test::DrawnPixels(view->PaintBox()), 500);
    EXPECT_GE(view->CachedPictures(), 1u);
    EXPECT_TRUE(form.ResultPane().ZoomCaption()->text().endsWith(QLatin1Char('%')));
    EXPECT_NE(form.ResultPane().ZoomCaption()->text(), QStringLiteral("---%"));
    // The part of 2000 x 900 does not fit: the unplaced page shows; the used stock too.
    auto* pages = form.ListPages();
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(form.ListPages()->CanNotArrangementTabSheet)));
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(form.ListPages()->UsedSourceTabSheet)));
    EXPECT_EQ(form.Sheets()->CanNotArrangementSetFrame.Grid.RowCount(), 1);
    // The status bar: run time, yield and number of layouts of the shown result.
    TResultPane& pane = form.ResultPane();
    EXPECT_TRUE(pane.ResultStatus()->isVisible());
    EXPECT_TRUE(pane.ResultStatusText(0).startsWith(QStringLiteral("実行時間: 0:00:")))
        << pane.ResultStatusText(0).toStdString();
    EXPECT_EQ(pane.ResultStatusText(1),
              QStringLiteral("歩留まり: ") + YieldValueText(r->VRatio(), QLocale()) + u'%');
    EXPECT_EQ(pane.ResultStatusText(2), QStringLiteral("図数: %1").arg(r->PanelSawList.size()));
}

TEST_F(LayoutViewWindowTest, HoverDoubleClickAndZoomOnTheWindow) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    Solve(form, {"A,600,400,4", "B,500,300,4"}, {"S,1200,800,6,"});
    TLayoutView* view = form.ResultPane().LayoutView();
    TRectPacking* r = form.Sheets()->ActiveSheet->RectPacking;
    ASSERT_FALSE(r->PanelSawList.empty());
    // Hover the middle of the first part piece of the first layout.
    const TPanelSaw& L = *r->PanelSawList[0];
    const TRect D = L.DrawnRect;
    bool hovered = false;
    QPoint at;
    for (int y = D.Top + 3; y < D.Bottom && !hovered; y += 5) {
        for (int x = D.Left + 3; x < D.Right && !hovered; x += 5) {
            at = QPoint(x, y);
            QTest::mouseMove(view->PaintBox(), at);
            hovered = view->StatusText().contains(QStringLiteral("枚数: "));
        }
    }
    ASSERT_TRUE(hovered);
    EXPECT_EQ(form.statusBar()->currentMessage(), view->StatusText());
    // A double-click selects the part and its row in the parts grid.
    QTest::mouseDClick(view->PaintBox(), Qt::LeftButton, {}, at);
    ASSERT_GE(view->SelNodeIndex, 0);
    const TGridRect sel = form.ListPages()->PartsBoardSizeSetFrame->Selection();
    EXPECT_EQ(form.Sheets()->GetPartsIndexOfRow(sel.Top), view->SelNodeIndex);
    EXPECT_EQ(sel.Top, sel.Bottom);
    // Leaving the view clears the status text.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->PaintBox(), &leave);
    EXPECT_TRUE(view->StatusText().isEmpty());

    // Zoom in unchecks fit width; fit width comes back to the fitting zoom.
    const double fit = form.Sheets()->ActiveSheet->ZoomRatio;
    form.ViewActions().ViewZoomIn->trigger();
    EXPECT_FALSE(form.ViewActions().ViewFitWidth->isChecked());
    EXPECT_NEAR(form.Sheets()->ActiveSheet->ZoomRatio, fit * 1.05, fit * 1e-9);
    form.ViewActions().ViewFitWidth->trigger();
    EXPECT_TRUE(form.ViewActions().ViewFitWidth->isChecked());
    EXPECT_NEAR(form.Sheets()->ActiveSheet->ZoomRatio, fit, fit * 1e-9);
    // Zooming in again and again stops at the largest zoom.
    for (int i = 0; i < 400; ++i)
        form.ViewActions().ViewZoomIn->trigger();
    EXPECT_LE(view->ZoomPercent(), MaxZoomPercent + 1e-6);
    EXPECT_LT(view->PaintBox()->width(), 40000);
    // Resized to 50 x 50 nothing breaks.
    form.resize(50, 50);
    QCoreApplication::processEvents();
    view->PaintBox()->grab();
}

// Ctrl++ and Ctrl+- zoom the layout view, and insert and delete lines while a list has the focus.
TEST_F(LayoutViewWindowTest, ZoomKeysAndLineKeysServeWhereTheFocusIs) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    Solve(form, {"A,600,400,4", "B,500,300,4"}, {"S,1200,800,6,"});
    TLayoutView* view = form.ResultPane().LayoutView();
    view->PaintBox()->setFocus();
    QCoreApplication::processEvents();
    const double fit = form.Sheets()->ActiveSheet->ZoomRatio;
    QTest::keyClick(view->PaintBox(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(form.Sheets()->ActiveSheet->ZoomRatio, fit * 1.05, fit * 1e-9);
    QTest::keyClick(view->PaintBox(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(form.Sheets()->ActiveSheet->ZoomRatio, fit * 1.05 * 0.95, fit * 1e-9);

    TBoardSizeSetFrame* frame = form.ListPages()->PartsBoardSizeSetFrame;
    form.ListPages()->setCurrentWidget(form.ListPages()->PartsTabSheet);
    frame->SelectBlock(TGridRect{0, 0, 0, 0});
    frame->StringGrid()->setFocus();
    QCoreApplication::processEvents();
    const double zoom = form.Sheets()->ActiveSheet->ZoomRatio;
    const TBoardSizeSetModel& parts = form.Sheets()->PartsBoardSizeSetFrame;
    ASSERT_EQ(parts.Grid.Cell(0, 0), "A");
    QTest::keyClick(frame->StringGrid(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(parts.Grid.Cell(0, 0), "") << "a line is inserted above A";
    EXPECT_EQ(parts.Grid.Cell(0, 1), "A");
    // The edit frees the results, and the result pane no longer shows them.
    EXPECT_EQ(form.Sheets()->ActiveSheet->RectPacking, nullptr);
    EXPECT_EQ(form.ResultPane().ZoomCaption()->text(), QStringLiteral("---%"));
    frame->SelectBlock(TGridRect{0, 0, 0, 0});
    QTest::keyClick(frame->StringGrid(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(parts.Grid.Cell(0, 0), "A") << "the inserted line is deleted again";
    EXPECT_EQ(form.Sheets()->ActiveSheet->ZoomRatio, zoom) << "the list keys do not zoom";
}

// F4 from the menu searches the way the find dialog points: stored before it is made, its choice after.
TEST_F(LayoutViewWindowTest, NextLayoutSearchFollowsTheFindDialogsDirection) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    Solve(form, {"A,600,400,10"}, {"S,1200,800,1,", "T,1300,900,1,", "U,1400,1000,1,"});
    TLayoutView* view = form.ResultPane().LayoutView();
    TRectPacking* r = form.Sheets()->ActiveSheet->RectPacking;
    ASSERT_GE(r->PanelSawList.size(), 2u);
    auto* search = form.findChild<QAction*>(QStringLiteral("SearchNextFigure"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(form.Finds(), nullptr);
    form.ViewActions().ViewZoomIn->trigger(); // a view taller than the window
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    view->SelectPart(0);
    auto tops = [&] {
        std::vector<int> t;
        for (const auto& L : r->PanelSawList)
            t.push_back(L->DrawnRect.Top);
        return t;
    };
    auto isTop = [&](int y) { return std::ranges::count(tops(), y) == 1; };

    form.RI()->WriteInteger(QStringLiteral("FindDig"), QStringLiteral("Direction"), 0);
    v->setValue(v->maximum());
    const int bottom = v->value();
    search->trigger();
    EXPECT_LT(v->value(), bottom) << "up, as stored";

    form.Finds()->FindDialog()->DirectionRadioGroup->button(1)->setChecked(true);
    v->setValue(0);
    search->trigger();
    EXPECT_GT(v->value(), 0) << "down, as chosen in the dialog";
    EXPECT_TRUE(isTop(v->value()));
    form.Finds()->FindDialog()->DirectionRadioGroup->button(0)->setChecked(true);
    v->setValue(v->maximum());
    search->trigger();
    EXPECT_LT(v->value(), v->maximum()) << "up, as chosen in the dialog";
}

TEST_F(LayoutViewWindowTest, OneDSwitchShowsTheOtherResultAndKeepsEachScrollPosition) {
    TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("/Problem=1D")}, nullptr, &Messages);
    form.LoadCMDLineOption();
    ASSERT_TRUE(form.Sheets()->ActiveSheet->Options.LineMode);
    Solve(form, {"A,1200,20", "B,800,15", "C,450,30", "D,2100,6"}, {"Bar,6000,100"});
    TSheet& s = *form.Sheets()->ActiveSheet;
    ASSERT_TRUE(s.ProcessNumberPriorityRP && s.RemnantsLengthPriorityRP)
        << (s.RectPacking ? s.RectPacking->PanelSawList.size() : 0) << " " << s.Options.LineMode;
    EXPECT_FALSE(form.ResultPane().PlacementPriority1DPanel()->isHidden());
    EXPECT_FALSE(form.ResultPane().LineModeMemo()->isHidden());
    EXPECT_TRUE(form.ResultPane().LineModeMemo()->toPlainText().startsWith(
        QStringLiteral("使用資材計(長さ * 本数)")));
    TLayoutView* view = form.ResultPane().LayoutView();
    // Bars keep their height at every zoom: zoomed in, the horizontal position is the one to keep.
    QScrollBar* v = view->horizontalScrollBar();
    view->SetZoomPercent(500);
    ASSERT_GT(v->maximum(), 0);
    const bool remnantsFirst = s.RectPacking == s.RemnantsLengthPriorityRP.get();
    v->setValue(v->maximum() / 2);
    const int first = v->value();
    // The switch shows the other result; switching back restores where the first was left.
    form.ResultPane().RemnantsPriorityButton()->click();
    if (remnantsFirst) {
        auto* other = form.ResultPane().PlacementPriority1DPanel()->findChildren<QAbstractButton*>().value(0);
        other->click();
    }
    EXPECT_EQ(s.RectPacking,
              remnantsFirst ? s.ProcessNumberPriorityRP.get() : s.RemnantsLengthPriorityRP.get());
    EXPECT_EQ(view->Result(), s.RectPacking);
    v->setValue(0);
    if (remnantsFirst)
        form.ResultPane().RemnantsPriorityButton()->click();
    else
        form.ResultPane().PlacementPriority1DPanel()->findChildren<QAbstractButton*>().value(0)->click();
    EXPECT_EQ(s.RectPacking,
              remnantsFirst ? s.RemnantsLengthPriorityRP.get() : s.ProcessNumberPriorityRP.get());
    EXPECT_EQ(v->value(), first);
}

TEST_F(LayoutViewWindowTest, EachSheetKeepsItsCandidateListOriginAndHeight) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    form.resize(1200, 800);
    form.show();
    TSheetBook& book = *form.Sheets();
    for (const char* name : {"B", "C"}) {
        PSheet sheet = book.CreateSheet();
        book.InsertTab(static_cast<int>(book.Tabs().size()), TSheetTab{name, sheet->Color, sheet});
    }
    form.SheetCommands()->SyncTabBar();
    // Eleven candidates on the first two sheets (more lines than the list shows), one on the third.
    std::vector<std::unique_ptr<test::PanelJob>> jobs;
    for (int t = 0; t < 3; ++t) {
        PSheet sheet = book.Tabs()[static_cast<std::size_t>(t)].Sheet;
        for (int i = 0; i < (t < 2 ? 11 : 1); ++i) {
            auto job = std::make_unique<test::PanelJob>();
            for (int extra = 0; extra < i; ++extra)
                job->s.AddLayout(1, 1);
            sheet->Options = job->s.sheet.Options;
            sheet->RectPackingList.push_back(std::move(job->s.rp));
            jobs.push_back(std::move(job));
        }
        sheet->RectPacking = sheet->RectPackingList[0].get();
    }
    PSheet first = book.Tabs()[0].Sheet;
    PSheet second = book.Tabs()[1].Sheet;
    PSheet third = book.Tabs()[2].Sheet;
    TSheetCommands& tabs = *form.SheetCommands();
    TCandidateListView* list = form.ResultPane().CandidateList();
    auto* splitter = qobject_cast<QSplitter*>(list->parentWidget());
    ASSERT_NE(splitter, nullptr);

    tabs.SwitchTo(1);
    tabs.SwitchTo(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(list->isHidden());
    ASSERT_EQ(list->topLevelItemCount(), 11);
    // The user gives the first sheet's list its own height and scrolls it down.
    const int fitted = list->height();
    QList<int> sizes = splitter->sizes();
    const int wanted = list->MinSize() + 2 * list->sizeHintForRow(0) + 3;
    sizes[1] += sizes[0] - wanted;
    sizes[0] = wanted;
    splitter->setSizes(sizes);
    QCoreApplication::processEvents();
    const int height = list->height();
    ASSERT_NE(height, fitted);
    ASSERT_GE(height, list->MinSize());
    ASSERT_GT(list->verticalScrollBar()->maximum(), 2);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 1);
    const int origin = list->verticalScrollBar()->value();

    tabs.SwitchTo(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(first->ListViewOrigin.y, origin);
    EXPECT_EQ(first->ListViewHeight, height);
    // The second sheet shows its own lines from their stored origin and in its own height.
    EXPECT_EQ(list->Candidate(0), second->RectPackingList[0].get());
    EXPECT_EQ(list->verticalScrollBar()->value(), second->ListViewOrigin.y);
    EXPECT_NE(list->height(), height);
    EXPECT_EQ(list->height(), second->ListViewHeight);

    tabs.SwitchTo(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Candidate(0), first->RectPackingList[0].get());
    EXPECT_EQ(list->height(), height);
    EXPECT_EQ(list->verticalScrollBar()->value(), origin);

    // A sheet left while its list is hidden stores no height.
    tabs.SwitchTo(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->isHidden());
    third->ListViewHeight = 77;
    tabs.SwitchTo(0);
    EXPECT_EQ(third->ListViewHeight, 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), origin);
}

} // namespace
} // namespace tvm
