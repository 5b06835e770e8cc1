// The arrangement of a result's layouts: places, paint-box size, split-group
// separators, visible band, hit tests and hover texts, moves and drops of
// split groups, and the zoom arithmetic.
#include "results/SolutionDrawing.h"

#include "result_fixtures.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::PanelJob;

constexpr std::int32_t th = 10;

TEST(SolutionPlan, PlacesTwoDLayoutsBelowTheUnplacedNotice) {
    PanelJob job;
    TRectPacking& r = *job.s.rp;
    ASSERT_GT(r.RemainingSumParts.load(), 0u); // part 2 is not placed
    const TSolutionPlan plan = PlanSolution(r, 0.01, th);
    ASSERT_EQ(plan.Places.size(), 2u);
    EXPECT_TRUE(plan.UnplacedNotice);
    // The notice takes the first line: the first layout starts 3.5 text heights below 0.
    EXPECT_EQ(plan.Places[0].D, (TRect{10, 35, 110, 85}));
    EXPECT_EQ(plan.Places[0].HeadingTop, 15);
    // The next one 5 text heights below the previous bottom.
    EXPECT_EQ(plan.Places[1].D, (TRect{10, 135, 70, 175}));
    // DrawnRect is one beyond on the right and bottom.
    EXPECT_EQ(r.PanelSawList[1]->DrawnRect, (TRect{10, 135, 71, 176}));
    EXPECT_EQ(plan.Size, (TSize{125, 200}));
    EXPECT_EQ(GetPaintBoxSize(r, 0.01, th), plan.Size);
    EXPECT_DOUBLE_EQ(r.PaintedScale, 0.01);

    // Without unplaced parts everything moves up by one text height.
    r.RemainingSumParts = 0;
    const TSolutionPlan placed = PlanSolution(r, 0.01, th);
    EXPECT_EQ(placed.Places[0].D.Top, 25);
    EXPECT_EQ(placed.Places[1].D.Top, 125);
}

TEST(SolutionPlan, RemnantOnlyLayoutTakesTwoTextHeights) {
    PanelJob job;
    TRectPacking& r = *job.s.rp;
    job.s.AddLayout(1, 1); // a bare panel: its tree is one free space
    const TSolutionPlan plan = PlanSolution(r, 0.01, th);
    ASSERT_EQ(plan.Places.size(), 3u);
    EXPECT_TRUE(plan.Places[2].RemnantOnly);
    EXPECT_FALSE(plan.Places[1].RemnantOnly);
    EXPECT_EQ(plan.Places[2].D, (TRect{10, 225, 70, 245}));
}

TEST(SolutionPlan, BarsAreTwoTextHeightsApart) {
    test::BarJob job;
    TRectPacking& r = *job.s.rp;
    r.RemainingSumParts = 0;
    r.PartsFont.Height = -11;
    const TSolutionPlan plan = PlanSolution(r, 0.05, th);
    ASSERT_EQ(plan.Places.size(), 2u);
    // Bar height Round(11 x 1.45) = 16.
    EXPECT_EQ(plan.Places[0].D, (TRect{0, 10, 300, 26}));
    EXPECT_EQ(plan.Places[0].HeadingTop, 0);
    EXPECT_EQ(plan.Places[1].D, (TRect{0, 46, 300, 62}));
}

// Five layouts: plain, plain, a split group of two, plain.
struct SplitJob {
    PanelJob job;
    TRectPacking& r = *job.s.rp;
    SplitJob() {
        r.RemainingSumParts = 0;
        for (int i = 0; i < 3; ++i)
            job.s.AddLayout(1, 1);
        TPanelSaw& a = *r.PanelSawList[2];
        TPanelSaw& b = *r.PanelSawList[3];
        for (TPanelSaw* p : {&a, &b}) {
            p->PartitionID = 7;
            p->PartitionCount = 2;
            p->RootNode->Category = cgPartsSide; // not remnant-only
        }
        b.PartitionIndex = 1;
        r.PanelSawList[4]->RootNode->Category = cgPartsSide;
    }
    TPanelSaw* At(std::size_t i) const { return r.PanelSawList[i].get(); }
};

TEST(SolutionPlan, SplitGroupsAreEnclosedBySeparatorsThatCountEverywhere) {
    SplitJob s;
    const TSolutionPlan plan = PlanSolution(s.r, 0.01, th);
    ASSERT_EQ(plan.Places.size(), 5u);
    std::vector<std::int32_t> separators;
    for (const TLayoutPlace& p : plan.Places)
        separators.push_back(p.SeparatorY);
    EXPECT_EQ(separators, (std::vector<std::int32_t>{-1, plan.Places[1].D.Bottom + 2 * th, -1,
                                                     plan.Places[3].D.Bottom + 2 * th, -1}));
    // A separator moves every following layout down by one text height.
    EXPECT_EQ(plan.Places[2].D.Top, plan.Places[1].D.Bottom + 6 * th);
    EXPECT_EQ(plan.Places[3].D.Top, plan.Places[2].D.Bottom + 5 * th);
    EXPECT_EQ(plan.Places[4].D.Top, plan.Places[3].D.Bottom + 6 * th);
    // The paint box reaches below the last layout, so nothing is cut off.
    EXPECT_GE(plan.Size.cy, plan.Places[4].D.Bottom + 2 * th);
    // No separator below a group that ends the list.
    s.r.PanelSawList.pop_back();
    const TSolutionPlan ending = PlanSolution(s.r, 0.01, th);
    EXPECT_EQ(ending.Places[3].SeparatorY, -1);
}

TEST(SolutionPlan, VisibleBandTakesLayoutsWithinFourTextHeights) {
    SplitJob s;
    const TSolutionPlan plan = PlanSolution(s.r, 0.01, th);
    const TRect& d2 = plan.Places[2].D;
    // A band ending just above layout 2's margin does not reach it; one pixel more does.
    auto has2 = [&](std::int32_t pos, std::int32_t extent) {
        const auto v = VisibleLayouts(plan, pos, extent);
        return std::find(v.begin(), v.end(), 2u) != v.end();
    };
    EXPECT_FALSE(has2(0, d2.Top - 4 * th));
    EXPECT_TRUE(has2(0, d2.Top - 4 * th + 1));
    EXPECT_TRUE(has2(d2.Bottom + 4 * th - 1, 5));
    EXPECT_FALSE(has2(d2.Bottom + 4 * th, 5));
    EXPECT_TRUE(VisibleLayouts(plan, plan.Size.cy + 1000, 100).empty());
}

TEST(SolutionPlan, NoLayoutsGiveAnEmptySize) {
    PanelJob job;
    job.s.rp->PanelSawList.clear();
    EXPECT_EQ(GetPaintBoxSize(*job.s.rp, 0.01, th), (TSize{0, 0}));
    EXPECT_TRUE(VisibleLayouts(PlanSolution(*job.s.rp, 0.01, th), 0, 100).empty());
}

TEST(SolutionHit, HitDataAreMovedOntoTheLayoutsRectangle) {
    PanelJob job;
    const TSolutionPlan plan = PlanSolution(*job.s.rp, 0.01, th);
    TBoardNode node;
    std::vector<TDrawn> drawn(1);
    drawn[0].BoardNode = &node;
    drawn[0].Rect = TRect{5, 5, 20, 20};
    const TLayoutHit hit = HitTest(plan, 0, drawn, TPoint{16, 41});
    EXPECT_EQ(hit.Layout, 0);
    EXPECT_EQ(hit.Node, &node);
    EXPECT_EQ(hit.Rect, (TRect{15, 40, 30, 55}));
    EXPECT_EQ(HitTest(plan, 0, drawn, TPoint{14, 41}).Node, nullptr);
    EXPECT_EQ(HitTest(plan, 9, drawn, TPoint{16, 41}).Layout, -1);
    EXPECT_EQ(LayoutAt(*job.s.rp, TPoint{50, 150}), 1);
    EXPECT_EQ(LayoutAt(*job.s.rp, TPoint{50, 100}), -1);
}

TEST(SolutionHit, HoverTexts) {
    PanelJob job;
    TRectPacking& r = *job.s.rp;
    TPanelSaw& b = *r.PanelSawList[1];
    PBoardNode upper = b.RootNode->Child[0].get();
    PBoardNode part = upper->Child[0].get();
    PBoardNode space = upper->Child[1].get();
    ASSERT_TRUE(part->IsPartsBlock());
    EXPECT_EQ(HoverText(r, part), QStringLiteral("横置き 1. 400 * 300 枚数: 3 a,b [回転可]"));
    EXPECT_EQ(HoverText(r, space), QStringLiteral("残材 200 * 300"));
    EXPECT_EQ(HoverText(r, b.RootNode.get()), QString()); // a cut
    EXPECT_EQ(HoverText(r, nullptr), QString());
}

TEST(SolutionTree, LayoutsThenTheirNodesFirstChildFirst) {
    PanelJob job;
    const std::vector<TTreeLine> lines = DrawTreeView(*job.s.rp);
    // Layout 1: root (1 cut) -> upper (cut) -> part block, free space; then the lower free space.
    ASSERT_GE(lines.size(), 6u);
    std::vector<QString> second;
    std::size_t start = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].Parent < 0) start = i;
    for (std::size_t i = start; i < lines.size(); ++i)
        second.push_back(lines[i].Text);
    EXPECT_EQ(second, (std::vector<QString>{QStringLiteral("(600 * 400):1"), QStringLiteral(" (600 * 300)"),
                                            QStringLiteral("a,b [1-1] (400 * 300)"),
                                            QStringLiteral(" (200 * 300)"), QStringLiteral(" (600 * 100)")}));
    EXPECT_EQ(lines[start + 1].Parent, static_cast<std::int32_t>(start));
    EXPECT_EQ(lines[start + 2].Parent, static_cast<std::int32_t>(start + 1));
    EXPECT_EQ(lines[start + 4].Parent, static_cast<std::int32_t>(start));
    EXPECT_EQ(lines[start + 2].Category, cgPartsSide);
    EXPECT_EQ(lines[start].Node, job.s.rp->PanelSawList[1]->RootNode.get());
}

TEST(SolutionMoves, SplitGroupsMoveAsAWhole) {
    struct Case {
        std::size_t from, to;
        std::vector<std::size_t> order; // original indices after the move
        bool moved;
    };
    // 0 A, 1 B, 2-3 split group S, 4 C
    const Case cases[] = {
        {1, 2, {0, 2, 3, 1, 4}, true},  // B down past the whole group
        {3, 0, {2, 3, 0, 1, 4}, true},  // the group from its second piece, to the top
        {4, 2, {0, 1, 4, 2, 3}, true},  // C up before the group
        {2, 3, {0, 1, 2, 3, 4}, false}, // within the group: nothing
        {2, 4, {0, 1, 4, 2, 3}, true},  // the group down after C
        {0, 4, {1, 2, 3, 4, 0}, true},
    };
    for (const Case& c : cases) {
        SplitJob s;
        std::vector<TPanelSaw*> before;
        for (std::size_t i = 0; i < 5; ++i)
            before.push_back(s.At(i));
        EXPECT_EQ(MovePanelSaw(s.r, c.from, c.to), c.moved) << c.from << "->" << c.to;
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(s.At(i), before[c.order[i]]) << c.from << "->" << c.to << " at " << i;
    }
    SplitJob s;
    EXPECT_FALSE(MovePanelSaw(s.r, 0, 9));
    EXPECT_EQ(GroupOf(s.r, 3), (std::pair<std::size_t, std::size_t>{2, 3}));
    EXPECT_EQ(GroupOf(s.r, 4), (std::pair<std::size_t, std::size_t>{4, 4}));
}

TEST(SolutionMoves, DropBoundariesLieBetweenGroupsOnly) {
    SplitJob s;
    const TSolutionPlan plan = PlanSolution(s.r, 0.01, th);
    const TDropBoundaries b = DropBoundaries(s.r);
    auto mid = [&](std::size_t i) { return (s.At(i)->DrawnRect.Bottom + s.At(i + 1)->DrawnRect.Top) / 2; };
    EXPECT_EQ(b.Y, (std::vector<std::int32_t>{0, mid(0), mid(1), mid(3)}));
    EXPECT_EQ(b.Index, (std::vector<std::int32_t>{-1, 0, 1, 3}));

    // Near the top: before everything, with the line at 3.
    TLayoutDropTarget t = DropTargetAt(s.r, b, 2, plan.Size.cy, th);
    EXPECT_EQ(t.Line, 3);
    EXPECT_EQ(t.AfterIndex, -1);
    // Just above the boundary after the group.
    t = DropTargetAt(s.r, b, mid(3) - 2, plan.Size.cy, th);
    EXPECT_EQ(t.Line, mid(3));
    EXPECT_EQ(t.AfterIndex, 3);
    // Far below the last boundary: after the last layout.
    t = DropTargetAt(s.r, b, plan.Size.cy - 1, plan.Size.cy, th);
    EXPECT_EQ(t.AfterIndex, 4);
    EXPECT_EQ(t.Line, s.At(4)->DrawnRect.Bottom + 2 * th);

    // Dropping the group (dragged by its second piece) at the top, then C after A.
    TPanelSaw* a = s.At(0);
    TPanelSaw* g0 = s.At(2);
    TPanelSaw* c = s.At(4);
    EXPECT_TRUE(DropGroup(s.r, 3, -1));
    EXPECT_EQ(s.At(0), g0);
    EXPECT_EQ(s.At(2), a);
    EXPECT_TRUE(DropGroup(s.r, 4, 2));
    EXPECT_EQ(s.At(3), c);
    // Dropped where it is: nothing.
    EXPECT_FALSE(DropGroup(s.r, 3, 2));
}

TEST(SolutionZoom, PercentOfEveryLengthFormat) {
    struct Case {
        TLengthFormat format;
        std::int32_t precision;
        double ratio;
        double percent;
    };
    const Case cases[] = {
        {ftDecimals, 0, 1.0, 100.0}, // one pixel per unit
        {ftDecimals, 1, 0.1, 100.0}, // one pixel per whole unit of ten internal units
        {ftDecimals, 2, 0.005, 50.0},
        {ftFeetDecimalInches, 2, 0.96, 100.0}, // real size at 96 pixels per inch
        {ftFractionalInches, 16, 6.0, 100.0},
        {ftFeetFractionalInches, 8, 1.5, 12.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ZoomPercent(c.ratio, c.format, c.precision, 96.0), c.percent, 1e-6) << c.format;
        EXPECT_NEAR(ZoomRatioOfPercent(c.percent, c.format, c.precision, 96.0), c.ratio, 1e-9) << c.format;
    }
}

TEST(SolutionZoom, ZoomStaysInItsRange) {
    // 5 % to 1000 % in the decimal format of precision 1.
    EXPECT_NEAR(ClampZoomRatio(1e9, ftDecimals, 1, 96, 0.3), 1.0, 1e-9);
    EXPECT_NEAR(ClampZoomRatio(1e-9, ftDecimals, 1, 96, 0.3), 0.005, 1e-9);
    EXPECT_DOUBLE_EQ(ClampZoomRatio(0.0, ftDecimals, 1, 96, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(ClampZoomRatio(-1.0, ftDecimals, 1, 96, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(ClampZoomRatio(std::nan(""), ftDecimals, 1, 96, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(ClampZoomRatio(0.25, ftDecimals, 1, 96, 0.3), 0.25);
    // Fit width never gives 0 from a positive width and says 0 when nothing fits.
    EXPECT_DOUBLE_EQ(FitWidthZoom(1000, 40, 960), 1.0);
    EXPECT_DOUBLE_EQ(FitWidthZoom(30, 40, 960), 0.0);
    EXPECT_DOUBLE_EQ(FitWidthZoom(1000, 40, 0), 0.0);
}

TEST(SolutionZoom, CaptionsAndRelativePositions) {
    const QLocale c(QLocale::C);
    EXPECT_EQ(ZoomCaption(32.4213, c), QStringLiteral("32.42%"));
    EXPECT_EQ(ZoomCaption(100.0, c), QStringLiteral("100%"));
    EXPECT_EQ(ZoomCaption(12.5, c), QStringLiteral("12.5%"));
    EXPECT_EQ(ZoomCaption(12.5, QLocale(QLocale::German)), QStringLiteral("12,5%"));
    EXPECT_EQ(KeepRelativePosition(50, 100, 200, false), 100);
    EXPECT_EQ(KeepRelativePosition(100, 100, 300, true), 300);
    EXPECT_EQ(KeepRelativePosition(0, 0, 300, false), 0);
    EXPECT_EQ(KeepRelativePosition(1, 3, 10, false), 3);
}

} // namespace
} // namespace tvm
