/*
 * Checks the figures and texts that a solution and its layouts report against values worked out by
 * hand. No solver runs: a test makes a TRectPacking from a job, adds layouts through AddLayout or
 * by cutting a TPanelSaw itself, and reads the figures back. A layout points back to its solution,
 * so the solution is made first. AddLayout also books the pieces and panels it uses, which keeps
 * the remaining quantities in step with the layouts. The later tests turn sizes, values and part
 * lists into text and compare the strings.
 */
#include "engine/RectPacking.h"

#include "engine/BarLayout.h"
#include "engine_fixtures.h"
#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace tvm {
namespace {

using test::Bar;
using test::Job;
using test::MakeBlock;
using test::Row;

// Appends a layout of stock row `source` holding one block of `part` (cols x 1 pieces) at the
// left edge, cut `count` times, and books its quantities.
TPanelSaw& AddLayout(TRectPacking& rp, std::int32_t source, std::int32_t part, std::int32_t cols,
                     std::uint32_t count, std::int32_t number) {
    auto l = std::make_unique<TPanelSaw>(&rp, source, 0);
    const TBoard& p = rp.PartsList()[static_cast<std::size_t>(part)];
    const std::int32_t k = rp.KerfSize();
    PBoardNode node = l->RootNode.get();
    // Kerf lies between neighbouring pieces but not after the last one: 3 pieces 200 wide with
    // kerf 5 take 205 * 3 - 5 = 610.
    const std::int32_t w = (p.Size.cx + k) * cols - k;
    // A cut is made just where the block is smaller than the panel. Five pieces of 200 fill a 1000
    // wide panel, so the node stays the root and the height is checked next. After a cut, Child[0]
    // has the size asked for and takes the block.
    if (w < node->Size.cx) {
        l->VCut(node, w);
        node = node->Child[0].get();
    }
    if (p.Size.cy < node->Size.cy) {
        l->HCut(node, p.Size.cy);
        node = node->Child[0].get();
    }
    MakeBlock(*l, node, part, cols, 1);
    l->Count = count;
    l->LayoutNumber = number;
    rp.RemainingParts[static_cast<std::size_t>(part)] -= static_cast<std::uint32_t>(cols) * count;
    rp.RemainingSumParts -= static_cast<std::uint32_t>(cols) * count;
    rp.RemainingSource[static_cast<std::size_t>(source)] -= count;
    rp.PanelSawList.push_back(std::move(l));
    return *rp.PanelSawList.back();
}

TEST(RectPackingFigures, ASolutionWithoutLayouts) {
    TRectPacking rp(Job({Row(100, 100, 2)}, {Row(1000, 500, 3)}, 5), {});
    // With no stock used a yield has no value, and NaN keeps that apart from a yield of zero. NaN
    // is unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(rp.Ratio()));
    EXPECT_TRUE(std::isnan(rp.GetVRatioSub(true)));
    EXPECT_EQ(rp.SumCost(), 0.0);
    EXPECT_EQ(rp.PanelStraddlingPoint(), 0);
    EXPECT_EQ(rp.AvgNumArrayParts(), 0.0);
    EXPECT_EQ(rp.GetRemainingArea(), 0.0);
    EXPECT_EQ(rp.RemainingParts, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(rp.RemainingSource, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(rp.RemainingSumParts.load(), 2u);
    EXPECT_EQ(rp.Progress(), 0.0);
    EXPECT_FALSE(rp.Check());
}

TEST(RectPackingFigures, YieldsCostAndAreas) {
    TRectPackingOptions job = Job({Row(200, 100, 10), Row(100, 100, 4)}, {Row(1000, 500, UnlimitedCount)}, 0);
    TBoard priced = job.Source[0];
    priced.Cost = 2.5;
    job.Source = std::vector<TBoard>{priced};
    job.LeftTrimSize = job.RightTrimSize = 10;
    job.TopTrimSize = job.BottomTrimSize = 5;
    TRectPacking rp(job, {});
    AddLayout(rp, 0, 0, 5, 2, 0); // 5 x 200 = 1000 wide, 100 high, twice
    AddLayout(rp, 0, 1, 4, 1, 1);
    ASSERT_TRUE(test::IsValidSolution(rp, job));
    EXPECT_EQ(rp.GetSumBoardArea(), 3u * 500000u);
    const double placed = 10 * 20000.0 + 4 * 10000.0;
    // The yield is measured against the panel with its trims, 1000 + 20 by 500 + 10, so it is
    // 240000 / 1560600, about 0.154.
    EXPECT_DOUBLE_EQ(rp.Ratio(), placed / (3 * 1020.0 * 510.0));
    // This ratio leaves the trims out and takes the free pieces off the panel area. The first
    // layout leaves 1000 x 400, twice; the second leaves 600 x 500 and 400 x 400. That is (1500000
    // - 1260000) / 1500000 = 0.16.
    EXPECT_DOUBLE_EQ(rp.GetVRatioSub(true),
                     (1500000.0 - (2 * 400000.0 + 1 * (600.0 * 500 + 400.0 * 400))) / 1500000.0);
    EXPECT_DOUBLE_EQ(rp.SumCost(), 7.5);
    EXPECT_EQ(rp.GetRemainingArea(), 400000.0);
    EXPECT_DOUBLE_EQ(rp.Progress(), 1.0);
    rp.Terminate();
    EXPECT_TRUE(std::isnan(rp.Ratio()));
}

TEST(RectPackingFigures, UnplacedAreaCountsTheKerf) {
    TRectPacking rp(Job({Row(200, 100, 3), Row(100, 50, 2)}, {Row(1000, 500, 5)}, 5), {});
    AddLayout(rp, 0, 0, 3, 1, 0);
    // Two pieces of 100 x 50 are left, and kerf 5 widens each to 105 x 55: 11550 in place of the
    // bare 10000.
    EXPECT_EQ(rp.GetTotalAreaUnplacedParts(), 2u * 105u * 55u);
    AddLayout(rp, 0, 1, 2, 1, 1);
    EXPECT_EQ(rp.GetTotalAreaUnplacedParts(), 0u);
}

TEST(RectPackingFigures, StraddlingCountsReappearancesAfterAGap) {
    struct Case {
        std::vector<std::int32_t>
            layoutsOfPart0; // positions of part 0; position p otherwise holds part p + 1
        std::int32_t expected;
    };
    // Each return after a gap counts once, however long the part then stays: {0, 2, 3} gives 1,
    // {0, 2, 4} gives 2. A late first appearance, as in {3}, is no return.
    const Case cases[] = {{{0, 1, 3}, 1}, {{0, 1}, 0}, {{0, 2}, 1}, {{0, 2, 3}, 1}, {{0, 2, 4}, 2}, {{3}, 0}};
    for (const Case& c : cases) {
        // Six part rows are needed because position 4 without part 0 takes row 5. A filler row
        // appears at one position at most, so part 0 alone can add to the count.
        TRectPacking rp(Job(std::vector<TBoard>(6, Row(100, 100, 100)), {Row(1000, 500, 10)}, 0), {});
        for (std::int32_t pos = 0; pos < 5; ++pos) {
            const bool holds =
                std::find(c.layoutsOfPart0.begin(), c.layoutsOfPart0.end(), pos) != c.layoutsOfPart0.end();
            AddLayout(rp, 0, holds ? 0 : pos + 1, 1, 1, pos);
        }
        EXPECT_EQ(rp.PanelStraddlingPoint(), c.expected);
    }
}

TEST(RectPackingFigures, SumRotationsWeighsEachLayoutByItsCount) {
    TRectPacking rp(Job({Row(100, 100, 20)}, {Row(1000, 500, 10)}, 0), {});
    TPanelSaw& first = AddLayout(rp, 0, 0, 2, 3, 0); // V, then H below it: one step, cut 3 times
    first.VCut(first.RootNode->Child[1].get(), 100); // V below V: a second step
    AddLayout(rp, 0, 0, 10, 1, 1);                   // full width: H only, one step
    EXPECT_EQ(rp.PanelSawList[0]->RotationsNumber(), 2);
    EXPECT_EQ(rp.PanelSawList[1]->RotationsNumber(), 1);
    EXPECT_EQ(rp.SumRotationsNumber(), 2 * 3 + 1);
    TRectPacking bars(Job({Bar(100, 5, 0)}, {Bar(1000, 5, 0)}, 0, true), {});
    EXPECT_EQ(bars.SumRotationsNumber(), 0);
}

TEST(RectPackingFigures, AvgNumArrayPartsByResultVersion) {
    struct Case {
        double version;
        double expected;
    };
    // Layout 1: blocks of 3 and 2 pieces under one cut (one group) beside a space; layout 2: one
    // block of 2. Since 14.605: 7 pieces / 3 blocks = 2.33 -> 2.3; up to 14.605: 3 blocks / 2 groups.
    const Case cases[] = {{0.0, 2.3}, {15.0, 2.3}, {14.605, 1.5}, {10.0, 1.5}};
    // Version 0.0 follows the newer rule, and 14.605 itself still follows the older one.
    for (const Case& c : cases) {
        TRectPackingOptions job = Job({Row(100, 100, 20)}, {Row(1000, 100, 10)}, 0);
        job.SolvedVersion = c.version;
        TRectPacking rp(job, {});
        auto l = std::make_unique<TPanelSaw>(&rp, 0, 0);
        l->VCut(l->RootNode.get(), 500);
        PBoardNode left = l->RootNode->Child[0].get();
        // This cut lies inside the 500 wide piece made by the first, in the same direction, so the
        // blocks of 3 x 100 and 2 x 100 fill that piece and form one group.
        l->VCut(left, 300);
        MakeBlock(*l, left->Child[0].get(), 0, 3, 1);
        MakeBlock(*l, left->Child[1].get(), 0, 2, 1);
        l->Count = 1;
        rp.PanelSawList.push_back(std::move(l));
        AddLayout(rp, 0, 0, 2, 1, 1);
        EXPECT_DOUBLE_EQ(rp.AvgNumArrayParts(), c.expected) << c.version;
    }
}

TEST(RectPackingFigures, ProcessingCounts) {
    // Processed part 300 (2 per bar) and plain part 200 (1 per bar) on a processed-end bar, 4 bars.
    TRectPackingOptions job =
        Job({Bar(300, 8, 3, true, 10), Bar(200, 4, 3)}, {Bar(1100, 10, 3, true)}, 3, true);
    job.EdgeProcessing = true;
    TRectPacking rp(job, {});
    auto l = std::make_unique<TPanelSaw>(&rp, 0, 0);
    l->Count = 4;
    // No cut is made by hand here: the layout is given as pieces per bar, and LineQtyToCutLayout
    // is called once count and quantities are set. Over 4 bars this uses up the 8 and 4 pieces of
    // the job.
    l->PartsQtyList = {{0, 2}, {1, 1}};
    rp.RemainingSource[0] -= 4;
    l->LineQtyToCutLayout();
    rp.PanelSawList.push_back(std::move(l));
    ASSERT_TRUE(test::IsValidSolution(rp, job));
    EXPECT_EQ(rp.GetProcessingCount(), 4u);    // (2 - 1) x 4
    EXPECT_EQ(rp.GetProcessingAllCount(), 8u); // placed processed pieces
    // The option is read when a figure is asked for, so switching it off zeroes both counts on the
    // same solution.
    rp.Options.EdgeProcessing = false;
    EXPECT_EQ(rp.GetProcessingCount(), 0u);
    EXPECT_EQ(rp.GetProcessingAllCount(), 0u);
}

TEST(RectPackingFigures, CopyCreateCopiesLayoutsAndQuantitiesOnly) {
    TRectPackingThreadList stack;
    TRectPacking rp(Job({Row(100, 100, 20)}, {Row(1000, 500, 10)}, 0), {&stack});
    // These three are changed to see what a copy takes along: the font is carried over, while the
    // alignment and the ranks come out as paUpperLeft and 0.
    rp.PartsFont.Height = -15;
    rp.FPartsAlignment = paLowerRight;
    rp.Ranks[0] = 7;
    auto empty = rp.CopyCreate();
    EXPECT_TRUE(empty->PanelSawList.empty());
    AddLayout(rp, 0, 0, 3, 2, 0);
    rp.MaxRemainingPartsIndex = 0;
    auto copy = rp.CopyCreate();
    ASSERT_EQ(copy->PanelSawList.size(), 1u);
    // The copied layout must point at its new owner; a pointer left on the original would read
    // another solution's data.
    EXPECT_EQ(copy->PanelSawList[0]->RectPacking, copy.get());
    EXPECT_EQ(copy->PanelSawList[0]->Count, 2u);
    EXPECT_EQ(copy->RemainingParts, rp.RemainingParts);
    EXPECT_EQ(copy->RemainingSource, rp.RemainingSource);
    EXPECT_EQ(copy->RemainingSumParts.load(), rp.RemainingSumParts.load());
    EXPECT_EQ(copy->RectStackList, rp.RectStackList);
    EXPECT_EQ(copy->PartsFont.Height, -15);
    EXPECT_EQ(copy->PartsAlignment(), paUpperLeft);
    EXPECT_EQ(copy->Ranks[0], 0);
    EXPECT_TRUE(copy->Options.Parts.SharesWith(rp.Options.Parts));
    EXPECT_TRUE(test::IsValidSolution(*copy, rp.Options));
}

TEST(RectPackingFigures, UpdateMaxRemainingPartsIndex) {
    TRectPacking rp(Job({Row(300, 300, 1), Row(200, 200, 1), Row(100, 100, 1)}, {Row(1000, 500, 10)}, 0), {});
    // The call returns the first row with pieces left. Once none has any, it returns the row
    // count, 3, while the field keeps the last valid index, 2.
    EXPECT_EQ(rp.UpdateMaxRemainingPartsIndex(), 0);
    rp.RemainingParts[0] = 0;
    rp.RemainingParts[1] = 0;
    EXPECT_EQ(rp.UpdateMaxRemainingPartsIndex(), 2);
    rp.RemainingParts[2] = 0;
    EXPECT_EQ(rp.UpdateMaxRemainingPartsIndex(), 3);
    EXPECT_EQ(rp.MaxRemainingPartsIndex, 2);
}

} // namespace
} // namespace tvm

namespace tvm {
namespace {

TEST(RectPackingText, SizesWithTrimsAndSwap) {
    struct Case {
        bool lineMode, swap;
        TSize size;
        std::int32_t source;
        const char* text;
    };
    // Source 0 adds that stock row's trims, 10 + 10 to the width and 5 + 5 to the height; -1 names
    // no row and leaves the size as given.
    const Case cases[] = {
        {false, false, {1000, 500}, 0, "1,020 * 510"},  {false, true, {1000, 500}, 0, "510 * 1,020"},
        {false, false, {1000, 500}, -1, "1,000 * 500"}, {false, true, {2500, 40}, -1, "40 * 2,500"},
        {true, false, {3000, 1}, 0, "1,020"}, // the stock row's width with trims, not the size given
        {true, false, {3000, 1}, -1, "3,000"},
    };
    for (const Case& c : cases) {
        TRectPackingOptions job =
            test::Job({test::Row(10, 10, 1)}, {test::Row(1000, c.lineMode ? 1 : 500, 1)}, 0, c.lineMode);
        job.Precision = 0;
        job.SwapXY = c.swap;
        job.LeftTrimSize = job.RightTrimSize = 10;
        job.TopTrimSize = job.BottomTrimSize = 5;
        TRectPacking rp(job, {});
        EXPECT_EQ(rp.TvmpSizeToStr(c.size, 0, c.source), c.text);
    }
}

TEST(RectPackingText, ValueToStrUsesTheSolutionsPrecision) {
    TRectPackingOptions job = test::Job({test::Row(10, 10, 1)}, {test::Row(1000, 500, 1)}, 0);
    job.Precision = 1;
    TRectPacking rp(job, {});
    // Values are whole numbers in units of the last decimal, so with precision 1 the value 12345
    // is 1234.5. A zero after the point is dropped: 20 gives 2.
    EXPECT_EQ(rp.ValueToStr(12345), "1234.5");
    EXPECT_EQ(rp.ValueToStr(20), "2");
}

TEST(RectPackingText, PartsTabTextLines) {
    TBoard a = test::Row(300, 200, 8);
    a.Comment = {"door left", "oak"};
    TBoard b = test::Row(100, 50, 8);
    b.Comment = {"say \"hi\"", ""};
    TRectPackingOptions job = test::Job({a, b}, {test::Row(1000, 500, 3)}, 0);
    job.Precision = 1;
    TRectPacking rp(job, {});
    TPanelSaw l(&rp, 0, 0);
    l.PartsQtyList = {{1, 2}, {0, 1}};
    l.Count = 3;
    l.LayoutNumber = 4;
    std::vector<std::string> lines{"earlier"};
    l.GetPartsTabTextList(lines);
    // New lines go after what the list already holds, in order of part row although row 1 was
    // given first. The quantity is pieces per panel times panels: 1 x 3 = 3 and 2 x 3 = 6. The
    // comments with spaces are quoted, inner quotes are doubled, and an empty comment keeps its
    // column.
    EXPECT_EQ(lines, (std::vector<std::string>{"earlier", "\"door left\"\toak\t30\t20\t3\t4",
                                               "\"say \"\"hi\"\"\"\t\t10\t5\t6\t4"}));
}

TEST(RectPackingText, BarPartsTabTextHasNoHeight) {
    TBoard a = test::Bar(2500, 4, 0);
    a.Comment = {"rail"};
    TRectPackingOptions job = test::Job({a}, {test::Bar(6000, 3, 0)}, 0, true);
    job.Precision = 0;
    TRectPacking rp(job, {});
    TPanelSaw l(&rp, 0, 0);
    l.PartsQtyList = {{0, 2}};
    l.Count = 1;
    std::vector<std::string> lines;
    l.GetPartsTabTextList(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"rail\t2500\t2\t0"}));
}

} // namespace
} // namespace tvm
