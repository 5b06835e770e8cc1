#include "engine/BarLayout.h"

#include "engine_fixtures.h"
#include "layout_check.h"

#include <gtest/gtest.h>
#include <map>

namespace tvm {
namespace {

using test::Bar;
using test::Job;

// The chain of a bar: the blocks and free spaces in order along the bar.
struct Link {
    TNodeCategory category;
    std::int32_t part; // block's part row, space's SpaceIndex
    std::int32_t x, length, pieces;
    bool operator==(const Link&) const = default;
};

std::vector<Link> Chain(const TPanelSaw& l) {
    std::vector<Link> out;
    WalkPreOrder(l.RootNode.get(), [&out](const TBoardNode* n) {
        if (!n->IsCut()) out.push_back({n->Category, n->PartsIndex, n->Origin.x, n->Size.cx, n->colCount});
    });
    return out;
}

struct BarJob {
    TRectPackingOptions job;
    std::unique_ptr<TRectPacking> rp;
    TPanelSaw* layout = nullptr;
    BarJob(std::vector<TBoard> parts, TBoard bar, bool edge, std::map<std::int32_t, std::uint32_t> pattern,
           std::uint32_t count = 1) {
        bar.Count = 10;
        job = Job(std::move(parts), {bar}, 3, true);
        job.EdgeProcessing = edge;
        rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
        auto l = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
        l->Count = count;
        l->PartsQtyList = std::move(pattern);
        layout = l.get();
        rp->PanelSawList.push_back(std::move(l));
        rp->RemainingSource[0] -= count;
        layout->LineQtyToCutLayout();
    }
    void ExpectSound() const {
        EXPECT_TRUE(layout->CheckNode(layout->RootNode.get()));
        EXPECT_TRUE(test::IsValidSolution(*rp, job));
    }
};

TEST(BarLayout, PiecesThatFillTheBarLeaveNoFreeSpace) {
    // 5 pieces of 197 (working length 200): 5 x 200 - 3 = 997.
    BarJob b({Bar(197, 5, 3)}, Bar(997, 1, 3), false, {{0, 5}});
    EXPECT_EQ(Chain(*b.layout), (std::vector<Link>{{cgPartsSide, 0, 0, 997, 5}}));
    EXPECT_FALSE(b.layout->RootNode->Child[1]);
    EXPECT_TRUE(b.layout->SpaceList.empty());
    b.ExpectSound();
}

TEST(BarLayout, BlocksFollowEachOtherWithOneKerfBetween) {
    BarJob b({Bar(300, 4, 3), Bar(100, 4, 3)}, Bar(1000, 1, 3), false, {{1, 3}, {0, 2}});
    // Part rows in ascending order: 2 x 303 - 3 = 603, then 3 x 103 - 3 = 306, remnant 1000 - 912 - 3 = 85.
    EXPECT_EQ(Chain(*b.layout),
              (std::vector<Link>{
                  {cgPartsSide, 0, 0, 603, 2}, {cgPartsSide, 1, 606, 306, 3}, {cgSpace, 0, 915, 85, 0}}));
    ASSERT_EQ(b.layout->SpaceList.size(), 1u);
    EXPECT_EQ(b.layout->SpaceList[0]->Origin.x, 915);
    b.ExpectSound();
}

TEST(BarLayout, ProcessedFlagsDoNothingWithoutEndProcessing) {
    TBoard processed = Bar(300, 4, 3, true, 10);
    processed.Length = 303; // as the input conversion leaves it with end processing off
    TBoard bar = Bar(1000, 1, 3, true);
    BarJob b({Bar(100, 4, 3), processed}, bar, false, {{0, 1}, {1, 2}});
    EXPECT_EQ(Chain(*b.layout),
              (std::vector<Link>{
                  {cgPartsSide, 0, 0, 100, 1}, {cgPartsSide, 1, 103, 603, 2}, {cgSpace, 0, 709, 291, 0}}));
    b.ExpectSound();
}

TEST(BarLayout, ProcessedPieceUsesTheBarsOwnEnd) {
    // Processed part 300 (working length 300 + 3 - 10 = 293), n = 3, on a processed-end bar of 1100:
    // one piece of its own length, then a block of the other two, then the unprocessed part.
    BarJob b({Bar(200, 2, 3), Bar(300, 3, 3, true, 10)}, Bar(1100, 1, 3, true), true, {{0, 1}, {1, 3}});
    EXPECT_EQ(Chain(*b.layout), (std::vector<Link>{{cgPartsSide, 1, 0, 300, 1},
                                                   {cgPartsSide, 1, 303, 2 * 293 - 3, 2},
                                                   {cgPartsSide, 0, 889, 200, 1},
                                                   {cgSpace, 0, 1092, 8, 0}}));
    b.ExpectSound();
}

TEST(BarLayout, BarWithoutProcessedPartsCutsItsProcessedEndAway) {
    // Parts 200 (x2) on a processed-end bar of 1000: the unused 1000 - 406 = 594 is cut away first.
    BarJob b({Bar(200, 2, 3)}, Bar(1000, 1, 3, true), true, {{0, 2}});
    EXPECT_EQ(Chain(*b.layout), (std::vector<Link>{{cgSpace, -1, 0, 594, 0}, {cgPartsSide, 0, 597, 403, 2}}));
    ASSERT_EQ(b.layout->SpaceList.size(), 1u);
    EXPECT_EQ(b.layout->SpaceList.back()->SpaceIndex, -1);
    b.ExpectSound();
}

TEST(BarLayout, NoZeroLengthCutWhenNothingIsLeftAtTheProcessedEnd) {
    // 5 x 200 fill the bar of 1000 exactly: nothing to cut away, and no cut of length 0.
    BarJob b({Bar(197, 5, 3)}, Bar(1000, 1, 3, true), true, {{0, 5}});
    EXPECT_EQ(Chain(*b.layout), (std::vector<Link>{{cgPartsSide, 0, 0, 997, 5}}));
    EXPECT_TRUE(b.layout->SpaceList.empty());
    b.ExpectSound();
}

TEST(BarLayout, RemainingQuantitiesFallByPiecesTimesCount) {
    BarJob b({Bar(300, 30, 3), Bar(100, 30, 3)}, Bar(1000, 1, 3), false, {{0, 2}, {1, 3}}, 4);
    EXPECT_EQ(b.rp->RemainingParts, (std::vector<std::uint32_t>{30 - 8, 30 - 12}));
    EXPECT_EQ(b.rp->RemainingSumParts.load(), 60u - 20u);
    b.ExpectSound();
    b.layout->LineQtyToCutLayout();
    EXPECT_EQ(b.rp->RemainingParts, (std::vector<std::uint32_t>{30 - 16, 30 - 24}));
    EXPECT_EQ(b.rp->RemainingSumParts.load(), 60u - 40u);
    EXPECT_EQ(b.layout->PartsQtyList.size(), 2u);
    EXPECT_EQ(b.layout->Count, 4u);
}

TEST(BarLayout, APatternLongerThanItsBarIsRefused) {
    EXPECT_THROW(BarJob({Bar(300, 5, 3)}, Bar(1000, 1, 3), false, {{0, 4}}), std::runtime_error);
}

} // namespace
} // namespace tvm
