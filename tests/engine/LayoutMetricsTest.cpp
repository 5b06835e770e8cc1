#include "engine/CutTree.h"
#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::Job;
using test::MakeBlock;
using test::Row;

TEST(LayoutMetrics, Pow43FollowsTheSharedCubeRootIteration) {
    // Bit patterns worked out apart from the engine, with exact integer arithmetic on the
    // bit pattern (divided by three, plus 0x2A9F7893F5A00000) and three Newton steps.
    struct Case {
        double a;
        std::uint64_t bits;
    };
    const Case cases[] = {
        {1.0, 0x3ff000000000001bull},     {8.0, 0x403000000000001bull},    {0.5, 0x3fd965fea53d7a8eull},
        {3.0, 0x40114e9736cdaf5aull},     {1000.0, 0x40c3880000000674ull}, {16800.0, 0x411a430a65d2846full},
        {54000.0, 0x413f24f019cff990ull}, {1e10, 0x42b3982f24d76acaull},   {2e10, 0x42c8affefa643e8cull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Pow43(c.a)), c.bits) << c.a;
        EXPECT_NEAR(Pow43(c.a) / std::pow(c.a, 4.0 / 3.0), 1.0, 1e-9) << c.a;
    }
    EXPECT_EQ(Pow43(0.0), 0.0);
}

// A layout of one stock row of the given size with one block of part 0 in the upper-left corner.
struct OneBlock {
    TRectPacking rp;
    std::unique_ptr<TPanelSaw> layout;
    OneBlock(TSize stock, TSize part, std::int32_t cols, std::int32_t rows, std::int32_t kerf,
             std::uint32_t wanted = 1)
        : rp(Job({Row(part.cx, part.cy, wanted)}, {Row(stock.cx, stock.cy, 1)}, kerf), {}) {
        layout = std::make_unique<TPanelSaw>(&rp, 0, 0);
        const std::int32_t w = (part.cx + kerf) * cols - kerf;
        const std::int32_t h = (part.cy + kerf) * rows - kerf;
        PBoardNode node = layout->RootNode.get();
        if (w < stock.cx) {
            layout->VCut(node, w);
            node = node->Child[0].get();
        }
        if (h < stock.cy) {
            layout->HCut(node, h);
            node = node->Child[0].get();
        }
        MakeBlock(*layout, node, 0, cols, rows);
        layout->Count = 1;
        EXPECT_TRUE(layout->CheckNode(layout->RootNode.get()));
        EXPECT_TRUE(test::IsValidLayout(*layout, rp.Options));
    }
};

TEST(LayoutMetrics, AFullPanelHasNoFreeSpace) {
    OneBlock b({1000, 500}, {1000, 500}, 1, 1, 5);
    TPanelSaw& l = *b.layout;
    EXPECT_TRUE(l.SpaceList.empty());
    EXPECT_EQ(l.GetVRatio(true), 1.0);
    EXPECT_EQ(l.Ratio(), 1.0);
    EXPECT_EQ(l.SpaceValue(), 0.0);
    EXPECT_EQ(l.FSpaceValue, 0.0); // a true 0 is computed anew on each read
    for (auto mr : {lrArea, lrHorizontal, lrVertical})
        EXPECT_EQ(l.GetSpaceValueEx(mr), 0.0);
    EXPECT_EQ(l.RotationsNumber(), 0);
}

TEST(LayoutMetrics, LargePanelsDoNotWrapAreas) {
    // 200000 x 100000 covered by a 100000 x 100000 block: half the panel.
    OneBlock b({200000, 100000}, {100000, 100000}, 1, 1, 0);
    TPanelSaw& l = *b.layout;
    EXPECT_EQ(l.PlacedPartsArea(), 10000000000ull);
    EXPECT_EQ(l.Ratio(), 0.5);
    EXPECT_EQ(l.GetVRatio(true), 0.5);
    EXPECT_EQ(l.GetVRatio(false), 0.5);
    EXPECT_EQ(l.GetSumSpaceArea(), 10000000000ull);
}

TEST(LayoutMetrics, YieldsWithKerfAndTrims) {
    // 2 x 2 pieces of 100 x 100 with kerf 10 in a 400 x 300 panel: 210 x 210 block.
    OneBlock b({400, 300}, {100, 100}, 2, 2, 10);
    b.rp.Options.LeftTrimSize = 5;
    b.rp.Options.RightTrimSize = 5;
    b.rp.Options.TopTrimSize = 10;
    b.rp.Options.BottomTrimSize = 10;
    TPanelSaw& l = *b.layout;
    EXPECT_EQ(l.PlacedPartsArea(), 40000u);
    EXPECT_DOUBLE_EQ(l.Ratio(), 40000.0 / 120000.0);
    // Free spaces: right of the block 180 x 300, below it 210 x 80.
    EXPECT_EQ(l.GetSpaceArea(), 180u * 300u + 210u * 80u);
    EXPECT_DOUBLE_EQ(l.GetVRatio(true), (120000.0 - 70800.0) / 120000.0);
    EXPECT_DOUBLE_EQ(l.GetVRatio(false), 40000.0 / (410.0 * 320.0));
    l.Count = 3;
    EXPECT_EQ(l.GetSumSpaceArea(), 3u * 70800u);
    EXPECT_DOUBLE_EQ(l.SpaceValue(), Pow43(180.0 * 300.0) + Pow43(210.0 * 80.0));
}

TEST(LayoutMetrics, CachesHoldUntilReset) {
    OneBlock b({400, 300}, {100, 100}, 2, 2, 10);
    TPanelSaw& l = *b.layout;
    const double ratio = l.Ratio();
    const double space = l.SpaceValue();
    l.PartsQtyList[0] = 1; // not seen while the caches hold
    l.SpaceList.pop_back();
    EXPECT_EQ(l.Ratio(), ratio);
    EXPECT_EQ(l.SpaceValue(), space);
    l.ResetFigures();
    EXPECT_DOUBLE_EQ(l.Ratio(), 10000.0 / 120000.0);
    EXPECT_DOUBLE_EQ(l.SpaceValue(), Pow43(180.0 * 300.0));
}

TEST(LayoutMetrics, RemnantShapeDecidesTheSpaceValue) {
    OneBlock wide({100, 10}, {1, 1}, 1, 1, 0);
    OneBlock tall({10, 100}, {1, 1}, 1, 1, 0);
    // Replace each tree by one free space of the stock's size.
    for (OneBlock* b : {&wide, &tall}) {
        auto tree = std::make_unique<TBoardNode>();
        tree->Size = b->rp.SourceList()[0].Size;
        b->layout->SetTree(std::move(tree));
    }
    EXPECT_EQ(wide.layout->GetSpaceValueEx(lrArea), tall.layout->GetSpaceValueEx(lrArea));
    EXPECT_GT(wide.layout->GetSpaceValueEx(lrHorizontal), tall.layout->GetSpaceValueEx(lrHorizontal));
    EXPECT_LT(wide.layout->GetSpaceValueEx(lrVertical), tall.layout->GetSpaceValueEx(lrVertical));
    EXPECT_DOUBLE_EQ(wide.layout->GetSpaceValueEx(lrHorizontal), Pow43(100.0 * std::pow(10.0, 0.75)));
}

TEST(LayoutMetrics, RotationsNumberCountsChangesOfCutDirectionAlongTheTree) {
    TRectPacking rp(Job({Row(10, 10, 1)}, {Row(1000, 1000, 1)}, 0), {});
    TPanelSaw l(&rp, 0, 0);
    PBoardNode root = l.RootNode.get();
    l.VCut(root, 500); // step 1
    PBoardNode left = root->Child[0].get();
    PBoardNode right = root->Child[1].get();
    l.VCut(left, 200);  // V below V: step 2
    l.HCut(right, 300); // H below V: step 1
    PBoardNode upper = right->Child[0].get();
    l.HCut(upper, 100);                // H below H: step 3
    l.VCut(upper->Child[1].get(), 50); // V below H: step 3
    EXPECT_EQ(l.RotationsNumber(), 3);
    EXPECT_EQ(root->RotationsNumber, 1);
    EXPECT_EQ(left->RotationsNumber, 2);
    EXPECT_EQ(right->RotationsNumber, 1);
    EXPECT_EQ(upper->RotationsNumber, 3);
    EXPECT_EQ(upper->Child[1]->RotationsNumber, 3);
    EXPECT_EQ(l.FRotationsNumber, 3);
}

TEST(LayoutMetrics, RotationsNumberIsZeroWithoutCutsAndIn1D) {
    OneBlock b({100, 100}, {100, 100}, 1, 1, 0);
    EXPECT_EQ(b.layout->RotationsNumber(), 0);
    TRectPacking rp1(Job({test::Bar(100, 1, 3)}, {test::Bar(1000, 1, 3)}, 3, true), {});
    TPanelSaw bar(&rp1, 0, 0);
    bar.VCut(bar.RootNode.get(), 100);
    EXPECT_EQ(bar.RotationsNumber(), 0);
}

TEST(LayoutMetrics, BlockAndGroupStatsCountOnlyPartsWantedMoreThanOnce) {
    // Part 0 wanted 6, part 1 wanted once. Tree: V | left: H -> two blocks of part 0 (a group);
    // right: H -> block of part 1 over a block of part 0 beside a space.
    TRectPacking rp(Job({Row(100, 100, 6), Row(100, 100, 1)}, {Row(1000, 1000, 1)}, 0), {});
    TPanelSaw l(&rp, 0, 0);
    PBoardNode root = l.RootNode.get();
    l.VCut(root, 200);
    PBoardNode left = root->Child[0].get();
    l.HCut(left, 100);
    MakeBlock(l, left->Child[0].get(), 0, 2, 1);
    MakeBlock(l, left->Child[1].get(), 0, 2, 2); // 200 x 200 would not fit: only stats are read
    PBoardNode right = root->Child[1].get();
    l.HCut(right, 100);
    MakeBlock(l, right->Child[0].get(), 1, 1, 1);
    PBoardNode lower = right->Child[1].get();
    l.VCut(lower, 100);
    MakeBlock(l, lower->Child[0].get(), 0, 1, 1);
    std::int32_t blocks = 0, pieces = 0, groups = 0, groupBlocks = 0;
    l.PartsBlockStats(blocks, pieces);
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(pieces, 2 + 4 + 1);
    EXPECT_DOUBLE_EQ(l.AvgNumArrayParts(), 7.0 / 3.0);
    l.PartsGroupStats(groups, groupBlocks);
    // The left subtree is one group of two blocks; the lone block beside the space is a
    // group too (its parent holds a space); part 1's block counts nothing.
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(groupBlocks, 3);
}

TEST(LayoutMetrics, AvgNumArrayPartsIsZeroWhenEveryPartIsWantedOnce) {
    OneBlock b({1000, 500}, {100, 100}, 3, 2, 0, 1);
    EXPECT_EQ(b.layout->AvgNumArrayParts(), 0.0);
    OneBlock c({1000, 500}, {100, 100}, 3, 2, 0, 6);
    EXPECT_EQ(c.layout->AvgNumArrayParts(), 6.0);
}

} // namespace
} // namespace tvm
