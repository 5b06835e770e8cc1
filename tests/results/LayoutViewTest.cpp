// The layout view widget offscreen: the picture cache holds the visible band
// only, a layout that fails to draw becomes a placeholder alone, scroll
// positions are kept per sheet and per 1D result, keys and wheel scroll.
#include "results/widgets/LayoutView.h"

#include "GuiApplication.h"
#include "result_fixtures.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tvm {
namespace {

using test::PanelJob;

// A 2D job of 30 layouts.
struct ManyLayouts {
    PanelJob job;
    ManyLayouts() {
        job.s.rp->RemainingSumParts = 0;
        for (int i = 0; i < 28; ++i) {
            TPanelSaw& l = job.s.AddLayout(1, 1);
            l.HCut(l.RootNode.get(), 3000);
            job.s.Block(l,
                        l.RootNode->Child[0]->Child[0] ? l.RootNode->Child[0]->Child[0].get()
                                                       : l.RootNode->Child[0].get(),
                        0, 1, 1);
        }
        job.s.sheet.ZoomRatio = 0.05;
    }
};

class LayoutViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::GuiApplication(); }
    test::TFreshConfig Config;
};

TEST_F(LayoutViewTest, PictureCacheHoldsTheVisibleBandOnly) {
    ManyLayouts m;
    TLayoutView view;
    view.resize(500, 300);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&m.job.s.sheet);
    ASSERT_EQ(view.Plan().Places.size(), 30u);
    auto visibleNow = [&] {
        return VisibleLayouts(view.Plan(), view.verticalScrollBar()->value(), view.viewport()->height())
            .size();
    };
    view.PaintBox()->grab();
    EXPECT_GE(view.CachedPictures(), 1u);
    EXPECT_LE(view.CachedPictures(), visibleNow());
    // Scroll through everything: the cache never holds more than the band.
    QScrollBar* v = view.verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    for (int pos = 0; pos <= v->maximum(); pos += view.viewport()->height() / 2) {
        v->setValue(pos);
        view.PaintBox()->grab(QRect(0, pos, view.PaintBox()->width(), view.viewport()->height()));
        EXPECT_LE(view.CachedPictures(), visibleNow()) << pos;
    }
    EXPECT_EQ(view.PlaceholderCount(), 0);
}

TEST_F(LayoutViewTest, FailingLayoutBecomesAPlaceholderAlone) {
    ManyLayouts m;
    TLayoutView view;
    view.resize(500, 600);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&m.job.s.sheet);
    view.BeforeBlock = [](std::size_t i) {
        if (i == 1) throw std::runtime_error("broken layout");
    };
    view.PaintBox()->grab();
    EXPECT_EQ(view.PlaceholderCount(), 1);
    // The layouts around it are still drawn and cached.
    EXPECT_GE(view.CachedPictures(), 2u);
}

TEST_F(LayoutViewTest, ScrollPositionsPerSheetAndPer1DResult) {
    ManyLayouts a, b;
    TLayoutView view;
    view.resize(500, 300);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&a.job.s.sheet);
    view.verticalScrollBar()->setValue(240);
    view.SetSheet(&b.job.s.sheet);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    view.verticalScrollBar()->setValue(90);
    view.SetSheet(&a.job.s.sheet);
    EXPECT_EQ(view.verticalScrollBar()->value(), 240);
    EXPECT_EQ(a.job.s.sheet.VertScrollBarPosition, 240);
    view.SetSheet(&b.job.s.sheet);
    EXPECT_EQ(view.verticalScrollBar()->value(), 90);

    // 1D: the longest-remnants result and the other have their own slots.
    test::BarJob bars;
    TSheet& s = bars.s.sheet;
    s.RemnantsLengthPriorityRP = std::make_unique<TRectPacking>(s.Options, TRectPackingThreadListDynArray{});
    EXPECT_EQ(TLayoutView::ScrollSlot(s).first, &s.PP_VertScrollBarPosition);
    s.RectPacking = s.RemnantsLengthPriorityRP.get();
    EXPECT_EQ(TLayoutView::ScrollSlot(s).first, &s.RP_VertScrollBarPosition);
    s.RectPacking = bars.s.rp.get();
}

TEST_F(LayoutViewTest, KeysAndWheelScroll) {
    ManyLayouts m;
    TLayoutView view;
    view.resize(500, 300);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&m.job.s.sheet);
    QScrollBar* v = view.verticalScrollBar();
    const int t = view.Plan().TextHeight;
    const int page = view.viewport()->height();
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), page);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(v->value(), page + t);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->value(), 0);
    // The wheel scrolls by its delta.
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(v->value(), 120);
}

// A split group of two pieces between plain layouts.
struct SplitLayouts {
    ManyLayouts m;
    TRectPacking& r = *m.job.s.rp;
    SplitLayouts() {
        r.PanelSawList.resize(6);
        for (std::size_t i : {3u, 4u}) {
            r.PanelSawList[i]->PartitionID = 5;
            r.PanelSawList[i]->PartitionCount = 2;
            r.PanelSawList[i]->PartitionIndex = static_cast<std::int32_t>(i - 3);
        }
    }
};

TEST_F(LayoutViewTest, DragMovesASplitGroupAsAWhole) {
    SplitLayouts s;
    std::vector<TPanelSaw*> before;
    for (const auto& l : s.r.PanelSawList)
        before.push_back(l.get());
    s.m.job.s.sheet.ZoomRatio = 0.005; // every layout in the view
    TLayoutView view;
    view.resize(500, 700);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&s.m.job.s.sheet);
    view.PaintBox()->grab();
    ASSERT_LT(s.r.PanelSawList.back()->DrawnRect.Bottom, view.viewport()->height());
    // Grab the group by its second piece and drop it at the top.
    const TRect d = s.r.PanelSawList[4]->DrawnRect;
    const QPoint at((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
    QWidget* box = view.PaintBox();
    QTest::mouseMove(box, at);
    ASSERT_EQ(view.PointedLayout(), 4);
    QTest::mousePress(box, Qt::LeftButton, {}, at);
    QTest::mouseMove(box, at + QPoint(0, 15));
    QTest::mouseMove(box, QPoint(at.x(), 2));
    EXPECT_EQ(view.DragingLine(), 3);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(at.x(), 2));
    const std::vector<TPanelSaw*> expected{before[3], before[4], before[0], before[1], before[2], before[5]};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.r.PanelSawList[i].get(), expected[i]) << i;
    EXPECT_EQ(view.DragingLine(), -1);
    // The context menu's moves: one down takes the whole group past the next layout.
    view.MoveDown(0);
    EXPECT_EQ(s.r.PanelSawList[0].get(), before[0]);
    EXPECT_EQ(s.r.PanelSawList[1].get(), before[3]);
    EXPECT_EQ(s.r.PanelSawList[2].get(), before[4]);
    view.MoveTop(4);
    EXPECT_EQ(s.r.PanelSawList[0].get(), before[2]);
    view.MoveUp(3); // from the group's second piece: before the layout above it
    EXPECT_EQ(s.r.PanelSawList[1].get(), before[3]);
    EXPECT_EQ(s.r.PanelSawList[2].get(), before[4]);
}

TEST_F(LayoutViewTest, SearchNextFigureScrollsToTheNextLayoutWithThePart) {
    ManyLayouts m;
    TLayoutView view;
    view.resize(500, 300);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&m.job.s.sheet);
    TRectPacking& r = *m.job.s.rp;
    QScrollBar* v = view.verticalScrollBar();
    EXPECT_FALSE(view.SearchNextFigure(true)); // nothing selected
    view.SelectPart(0);
    ASSERT_TRUE(view.SearchNextFigure(true));
    EXPECT_EQ(v->value(), r.PanelSawList[0]->DrawnRect.Top);
    ASSERT_TRUE(view.SearchNextFigure(true));
    EXPECT_EQ(v->value(), r.PanelSawList[1]->DrawnRect.Top);
    // Part 1 lies in the first layout only: nothing further down, the position stays.
    view.SelectPart(1);
    const int at = v->value();
    EXPECT_FALSE(view.SearchNextFigure(true));
    EXPECT_EQ(v->value(), at);
}

TEST_F(LayoutViewTest, NoResultOneLayoutAndTinyWindow) {
    TLayoutView view;
    view.resize(50, 50);
    view.show();
    view.PaintBox()->grab(); // no sheet
    PanelJob job;
    job.s.rp->PanelSawList.clear();
    view.SetSheet(&job.s.sheet);
    view.PaintBox()->grab();
    EXPECT_TRUE(view.Plan().Places.empty());
    EXPECT_EQ(view.ZoomCaptionText().isEmpty(), job.s.sheet.ZoomRatio <= 0);
    view.ZoomIn();
    view.SetFitWidth(true);
    PanelJob one;
    one.s.rp->PanelSawList.pop_back();
    view.SetSheet(&one.s.sheet);
    view.PaintBox()->grab();
    EXPECT_EQ(view.Plan().Places.size(), 1u);
    EXPECT_GT(one.s.sheet.ZoomRatio, 0.0); // fit width in a 50 x 50 view keeps a positive zoom
}

TEST_F(LayoutViewTest, ReCalcSolvesOneLayoutAgainAndDrawsItAnew) {
    // One part of 400 x 300 pushed into the lower right corner of a 600 x 400 panel.
    test::ResultSheet s(PanelJob::Options(0));
    TPanelSaw& L = s.AddLayout(1, 1);
    L.HCut(L.RootNode.get(), 1000);
    PBoardNode lower = L.RootNode->Child[1].get();
    L.VCut(lower, 2000);
    s.Block(L, lower->Child[1].get(), 0, 1, 1);
    s.sheet.ZoomRatio = 0.05;
    TLayoutView view;
    view.resize(500, 400);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&s.sheet);
    view.PaintBox()->grab();
    // A point in the lower right of the panel, on the part.
    auto corner = [&] {
        const TRect D = L.DrawnRect;
        return QPoint(D.Left + (D.Right - D.Left) * 4 / 5, D.Top + (D.Bottom - D.Top) * 4 / 5);
    };
    QTest::mouseMove(view.PaintBox(), corner());
    ASSERT_TRUE(view.StatusText().contains(QStringLiteral("枚数"))) << view.StatusText().toStdString();
    const TBoardNode* oldRoot = L.RootNode.get();

    // Out of range and during a run nothing happens.
    EXPECT_FALSE(view.ReCalc(1));
    struct TRunHost : ILayoutViewHost {
        bool Running = true;
        bool SheetAlive(const TSheet*) const override { return true; }
        bool RunActive() const override { return Running; }
        TSolutionStyle Style() const override { return {}; }
        void ExtendPopup(QMenu&, TPanelSaw*) override {}
    } host;
    bool& running = host.Running;
    view.SetHost(&host);
    EXPECT_FALSE(view.ReCalc(0));
    EXPECT_FALSE(L.IsReCalc);
    running = false;

    // The solver's own tree for the same part replaces the hand-made one, and is what the view shows.
    ASSERT_TRUE(view.ReCalc(0));
    EXPECT_TRUE(L.IsReCalc);
    EXPECT_NE(L.RootNode.get(), oldRoot);
    ASSERT_EQ(L.PartsQtyList.count(0), 1u);
    EXPECT_GE(L.PartsQtyList.at(0), 1u);
    EXPECT_EQ(view.Plan().Places.size(), 1u);
    // The hit data is that of the new drawing: the corner the part left is free now.
    view.PaintBox()->grab();
    QTest::mouseMove(view.PaintBox(), QPoint(1, 1));
    QTest::mouseMove(view.PaintBox(), corner());
    EXPECT_TRUE(view.StatusText().startsWith(QStringLiteral("残材"))) << view.StatusText().toStdString();
    // Once recalculated, a layout stays as it is.
    const TBoardNode* newRoot = L.RootNode.get();
    ASSERT_TRUE(view.ReCalc(0));
    EXPECT_EQ(L.RootNode.get(), newRoot);
}

TEST_F(LayoutViewTest, ReCalcLeavesBarsAlone) {
    test::BarJob job;
    job.s.sheet.ZoomRatio = 0.05;
    TLayoutView view;
    view.resize(500, 400);
    view.show();
    view.SetSheet(&job.s.sheet);
    EXPECT_FALSE(view.ReCalc(0));
    EXPECT_FALSE(job.s.rp->PanelSawList[0]->IsReCalc);
}

} // namespace
} // namespace tvm
