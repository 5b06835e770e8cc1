/*
 * Checks how strips are proposed for a free space and cut into it. A candidate starts from a
 * target part, gathers companion pieces of similar thickness, lets a knapsack choose those that
 * best fill the remaining length, and may be followed by a copy with several equal lines.
 * ApplyArrangement then turns a candidate into cuts and blocks and lowers the panel's remaining
 * quantities. Small hand-computed panels pin the single rules, while a full knapsack table and a
 * comparison of the combined with the single builds cover pseudo-random input. Part rows may be
 * reordered by the fixture, so expected indexes refer to its sorted rows.
 */
#include "engine/StripCandidates.h"

#include "engine/PanelSearch.h"
#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"
#include "solve2d_fixtures.h"

#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tvm {
namespace {

using test::Row;
using test::SortedJob;

using test::TPanelFixture;

// Builds the candidates for one target in the still uncut root space, with companions scanned from
// row 0. With lengthWays false the strip runs along the panel's width and thickness is measured
// along its height; with true the two are exchanged.
TACList Build(TPanelFixture& f, std::int32_t thickness, std::int32_t target, bool lengthWays) {
    TACList list;
    MakeLineArrangement(*f.Panel, list, thickness, target, 0, lengthWays, f.Root(), false);
    return list;
}

// Gives one entry per piece, not per row, so {0, 1, 1} is a strip with one piece of row 0 and two
// of row 1.
std::vector<std::int32_t> Rows(const TAC& ac) {
    std::vector<std::int32_t> rows;
    for (const TParts& p : ac.PartsDynArray)
        rows.push_back(p.Index);
    return rows;
}

TEST(StripCandidates, StripOfThreeRowsAlongTheWidthBuildsAndAppliesExactly) {
    TPanelFixture f({Row(400, 300, 1, false), Row(300, 280, 2, false), Row(200, 200, 3, false)},
                    {Row(1000, 500, 1, false)}, 0, 100);
    // Beside the 400 long target 600 remain, which two 300 long pieces fill exactly. The 200 thick
    // row isn't a companion, since for thickness 300 the window runs from 225 to 375.
    const TACList list = Build(f, 300, 0, false);
    ASSERT_EQ(list.size(), 1u); // 500 div 300 = 1 line: no multi-line copy
    const TAC& ac = list[0];
    EXPECT_EQ(Rows(ac), (std::vector<std::int32_t>{0, 1, 1}));
    for (const TParts& p : ac.PartsDynArray)
        EXPECT_FALSE(p.Rotate);
    EXPECT_EQ(ac.Size, (TSize{1000, 300}));
    EXPECT_EQ(ac.LineCount, 1);
    EXPECT_EQ(ac.PartsLength, 300);
    EXPECT_FALSE(ac.LengthWays);
    // Every piece scores by its own area, 400 x 300 and 300 x 280, not by the strip's full
    // thickness.
    EXPECT_DOUBLE_EQ(ac.SqrValue, Pow43(120000.0) + 2 * Pow43(84000.0));

    ApplyArrangement(*f.Panel, ac, false);
    const TBoardNode* root = f.Root();
    // The strip is separated from the panel first, across the full width, and only then divided
    // into blocks.
    ASSERT_EQ(root->Category, cgHCut);
    const TBoardNode* strip = root->Child[0].get();
    const TBoardNode* below = root->Child[1].get();
    EXPECT_EQ(below->Category, cgSpace);
    EXPECT_EQ(below->Size, (TSize{1000, 200}));
    EXPECT_EQ(below->Origin, (TPoint{0, 300}));
    ASSERT_EQ(strip->Category, cgVCut);
    const TBoardNode* first = strip->Child[0].get();
    EXPECT_EQ(first->Category, cgPartsSide);
    EXPECT_EQ(first->PartsIndex, 0);
    EXPECT_EQ(first->Size, (TSize{400, 300}));
    EXPECT_EQ(first->colCount, 1);
    EXPECT_EQ(first->RowCount, 1);
    const TBoardNode* rest = strip->Child[1].get();
    // The two equal neighbours form one block of 2 x 1. It is 280 thick in a strip of 300, so it
    // needs a further cut that frees 600 x 20; the first piece fills the thickness and needs none.
    ASSERT_EQ(rest->Category, cgHCut);
    const TBoardNode* second = rest->Child[0].get();
    EXPECT_EQ(second->PartsIndex, 1);
    EXPECT_EQ(second->Size, (TSize{600, 280}));
    EXPECT_EQ(second->Origin, (TPoint{400, 0}));
    EXPECT_EQ(second->colCount, 2);
    EXPECT_EQ(second->RowCount, 1);
    EXPECT_EQ(rest->Child[1]->Size, (TSize{600, 20}));
    EXPECT_EQ(rest->Child[1]->Category, cgSpace);

    // The spaces are the 1000 x 200 below the strip and the 600 x 20 trim.
    EXPECT_EQ(f.Panel->SpaceList.size(), 2u);
    EXPECT_EQ(f.Panel->RemainingParts, (std::vector<std::uint32_t>{0, 0, 3}));
    EXPECT_EQ(f.Panel->RemainingSumParts, 3u);
    EXPECT_EQ(f.Panel->PartsQtyList, (std::map<std::int32_t, std::uint32_t>{{0, 1}, {1, 2}}));
    // The panel's score must grow by exactly the candidate's, so that the value used to compare
    // candidates is also the one the layout ends up with.
    EXPECT_DOUBLE_EQ(f.Panel->SumPartsValue(), ac.SqrValue);
    EXPECT_TRUE(f.Panel->CheckNode(root));
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
}

// Thickness window lo < t < hi with lo, hi rounded halves to even.
TEST(StripCandidates, ThicknessWindowAdmitsOnlyNearThicknesses) {
    struct Case {
        std::int32_t Thickness;
        std::vector<std::int32_t> Rows;
    };
    // Rows by area: 0 = target 50 x 3, then companions of thickness 12, 5, 4, 3, 2.
    const Case cases[] = {
        {1, {0}},    // window (1, 1): empty
        {2, {0}},    // window (2, 2): empty
        {3, {0, 4}}, // window (2, 4): thickness 3 only
        {4, {0, 3}}, // window (3, 5): thickness 4 only
        {6, {0, 2}}, // 4.5 rounds to 4: window (4, 8) admits 5
        {10, {0}},   // 12.5 rounds to 12: window (8, 12) leaves 12 out
    };
    for (const Case& c : cases) {
        // Beside the target 50 remain, just enough for all five companions of length 10. Length
        // therefore excludes nothing, and a missing row can only be due to the window.
        TPanelFixture f({Row(50, 3, 1, false), Row(10, 12, 1, false), Row(10, 5, 1, false),
                         Row(10, 4, 1, false), Row(10, 3, 1, false), Row(10, 2, 1, false)},
                        {Row(100, 100, 1, false)}, 0, 1);
        // The expected indexes hold only if the fixture has ordered the rows by area, so this is
        // checked before they are used.
        ASSERT_EQ(f.Options.Parts[2].Size, (TSize{10, 5}));
        // The target itself is 3 thick whatever thickness is asked for. It isn't subject to the
        // window, which is why it appears even where the window is empty.
        const TACList list = Build(f, c.Thickness, 0, false);
        ASSERT_FALSE(list.empty()) << c.Thickness;
        EXPECT_EQ(Rows(list[0]), c.Rows) << "thickness " << c.Thickness;
    }
}

TEST(StripCandidates, ThicknessWindowHoldsTheSidesStrictlyBetweenItsRoundedEnds) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // Covers small thicknesses, where rounding matters most, and the largest one, for which 1.25
    // times the value no longer fits 32 bits. The expected ends come from the same rounding
    // function, so the window has to agree with it there too.
    for (const std::int32_t thickness :
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 99, 100, 1001, most / 2, most}) {
        const std::int32_t lo = RoundHalfEvenToInt32(0.75 * thickness);
        const std::int32_t hi = RoundHalfEvenToInt32(1.25 * thickness);
        const TThicknessWindow window(thickness);
        std::vector<std::int32_t> sides{least, least + 1, -1, 0, 1, most - 1, most};
        // Probes two units to either side of both ends and of the thickness. The sums are made in
        // 64 bits, so a probe outside the 32-bit range is dropped instead of overflowing.
        for (std::int64_t d = -2; d <= 2; ++d)
            for (const std::int64_t end : {std::int64_t{lo}, std::int64_t{hi}, std::int64_t{thickness}})
                if (end + d >= least && end + d <= most) sides.push_back(static_cast<std::int32_t>(end + d));
        for (const std::int32_t side : sides)
            EXPECT_EQ(window.Holds(side), lo < side && side < hi) << thickness << " " << side;
    }
}

TEST(StripCandidates, TargetThatCannotBePlacedGivesNoCandidate) {
    {
        TPanelFixture f({Row(50, 3, 1, false)}, {Row(100, 100, 1, false)}, 0, 1, 40); // longer than the cut
        EXPECT_TRUE(Build(f, 3, 0, false).empty());
    }
    {
        TPanelFixture f({Row(150, 3, 1, false)}, {Row(100, 200, 1, false)}, 0, 1); // fits only turned
        EXPECT_TRUE(Build(f, 3, 0, false).empty());
    }
    {
        TPanelFixture f({Row(50, 3, 1, false)}, {Row(100, 100, 1, false)}, 0, 1);
        // The sum over all rows is cleared along with the row's own quantity, as the two counters
        // must agree.
        f.Panel->RemainingParts[0] = 0;
        f.Panel->RemainingSumParts = 0;
        EXPECT_TRUE(Build(f, 3, 0, false).empty());
    }
}

TEST(StripCandidates, OrientationRule) {
    struct Case {
        TBoard Part;
        TSize Space;
        std::int32_t Thickness;
        bool Rotated;
    };
    // The distance to the wanted thickness decides when both ways fit: 30 x 20 for thickness 30
    // misses by 10 unturned and by 0 turned. Fitting and permission to turn come before that
    // distance.
    const Case cases[] = {
        {Row(30, 20, 1), {100, 100}, 30, true},         // turned: thickness (its width) equals 30
        {Row(30, 20, 1), {100, 100}, 20, false},        // unturned thickness equals 20
        {Row(20, 20, 1), {100, 100}, 20, false},        // square: tie stays unturned
        {Row(30, 60, 1), {100, 40}, 60, true},          // fits only turned, even though farther from 60
        {Row(30, 20, 1, false), {100, 100}, 30, false}, // may not rotate
    };
    for (const Case& c : cases) {
        TPanelFixture f({c.Part}, {Row(c.Space.cx, c.Space.cy, 1, false)}, 0, 1);
        const TACList list = Build(f, c.Thickness, 0, false);
        ASSERT_FALSE(list.empty());
        // The only row has a single piece, so the strip is the target alone and its flag shows the
        // orientation chosen.
        ASSERT_EQ(list[0].PartsDynArray.size(), 1u);
        EXPECT_EQ(list[0].PartsDynArray[0].Rotate, c.Rotated)
            << c.Part.Size.cx << "x" << c.Part.Size.cy << " thickness " << c.Thickness;
    }
}

TEST(StripCandidates, ShortRestGivesTargetAloneWithMultiLineCopy) {
    // L0 = 100, target weight 90: L = 10 < MinimumNumber 20.
    TPanelFixture f({Row(90, 10, 5, false), Row(10, 10, 5, false)}, {Row(100, 100, 1, false)}, 0, 20);
    // A 10 x 10 companion would fill the remaining 10 exactly, but a rest below the minimum is not
    // worth a search, so the target stands alone.
    const TACList list = Build(f, 10, 0, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Rows(list[0]), (std::vector<std::int32_t>{0}));
    // The lines are limited by height and by quantity, min(10, 5) = 5. With kerf 0 the block is 5
    // x 10 = 50 high.
    EXPECT_EQ(list[1].LineCount, 5); // 100 div 10 = 10 lines, 5 pieces remaining
    EXPECT_EQ(list[1].Size, (TSize{90, 50}));
    EXPECT_DOUBLE_EQ(list[1].SqrValue, 5 * list[0].SqrValue);
}

TEST(StripCandidates, SameSizeRowsWithoutMergingOfferTheSecondOnlyWhenTheFirstIsUsedUp) {
    auto build = [](bool merge, bool firstUsedUp) {
        TPanelFixture f({Row(50, 3, 1, false), Row(10, 3, 2, false), Row(10, 3, 2, false)},
                        {Row(100, 100, 1, false)}, 0, 1, NoCutLengthLimit, merge);
        if (firstUsedUp) {
            // Takes the first of the two equal rows out of play; the total is lowered by the same
            // 2 pieces to stay consistent.
            f.Panel->RemainingParts[1] = 0;
            f.Panel->RemainingSumParts -= 2;
        }
        return Rows(Build(f, 3, 0, false).at(0));
    };
    // Length 50 would hold all four pieces of 10, so without merging it is the rule about equal
    // sizes, not lack of room, that keeps row 2 out. Merging offers both rows.
    EXPECT_EQ(build(false, false), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(build(false, true), (std::vector<std::int32_t>{0, 2, 2}));
    EXPECT_EQ(build(true, false), (std::vector<std::int32_t>{0, 1, 1, 2, 2}));
}

// Companions are scanned from max(MaxRemainingPartsIndex, FirstPartsIndex).
TEST(StripCandidates, CompanionScanStartsAtTheLaterOfTheTwoFirstRows) {
    struct Case {
        std::int32_t MaxRemaining;
        std::int32_t First;
        std::vector<std::int32_t> Rows;
    };
    // All pieces together are 50 + 2 x 10 + 2 x 9 = 88 long and fit into 100, so only the start of
    // the scan can drop row 1. The target is row 0 and stays in the strip even when the scan
    // begins after it.
    const Case cases[] = {
        {0, 0, {0, 1, 1, 2, 2}},
        {2, 0, {0, 2, 2}},
        {0, 2, {0, 2, 2}},
        {1, 2, {0, 2, 2}},
    };
    for (const Case& c : cases) {
        TPanelFixture f({Row(50, 3, 1, false), Row(10, 3, 2, false), Row(9, 3, 2, false)},
                        {Row(100, 100, 1, false)}, 0, 1);
        f.Panel->MaxRemainingPartsIndex = c.MaxRemaining;
        TACList list;
        MakeLineArrangement(*f.Panel, list, 3, 0, c.First, false, f.Root(), false);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(Rows(list[0]), c.Rows) << c.MaxRemaining << " " << c.First;
    }
}

TEST(StripCandidates, AtMost640ItemsEnterTheKnapsack) {
    // The other 999 pieces would need 3996 of the 4996 still available, so it is the limit on
    // items, not the length, that ends the strip.
    TPanelFixture f({Row(4, 4, 1000, false)}, {Row(5000, 4, 1, false)}, 0, 1);
    const TACList list = Build(f, 4, 0, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].PartsDynArray.size(), 641u); // 640 items and the target
    EXPECT_EQ(list[0].Size, (TSize{641 * 4, 4}));

    // Copies come round by round: the row of three gets its copies before the
    // row of a thousand fills the array.
    TPanelFixture g({Row(10, 9, 1, false), Row(9, 8, 1000, false), Row(8, 8, 3, false)},
                    {Row(10000, 10, 1, false)}, 0, 1);
    const TACList strip = Build(g, 9, 0, false);
    ASSERT_EQ(strip.size(), 1u);
    std::map<std::int32_t, std::size_t> pieces;
    for (const TParts& p : strip[0].PartsDynArray)
        ++pieces[p.Index];
    // Were copies entered row by row, the thousand of row 1 would take all 640 places. Going round
    // by round, row 2 gets its three in first and 637 remain for row 1.
    EXPECT_EQ(pieces, (std::map<std::int32_t, std::size_t>{{0, 1}, {1, 637}, {2, 3}}));
    EXPECT_EQ(strip[0].Size, (TSize{10 + 637 * 9 + 3 * 8, 9}));
}

TEST(StripCandidates, KnapsackFillsTheLengthBest) {
    // L = 100 - 40 = 60: 30 + 30 (area 2 x 300) beats 50 (area 500).
    TPanelFixture f({Row(40, 10, 1, false), Row(50, 10, 1, false), Row(30, 10, 2, false)},
                    {Row(100, 100, 1, false)}, 0, 1);
    const std::int32_t target = 1; // rows sorted: 50x10, 40x10, 30x10
    // The target is addressed by index 1, which is right only if sorting by area put the 40 long
    // row second.
    ASSERT_EQ(f.Options.Parts[1].Size, (TSize{40, 10}));
    const TACList list = Build(f, 10, target, false);
    ASSERT_FALSE(list.empty());
    // The pieces are listed in row order, with the target in its own place and not necessarily
    // first; here it precedes its companions because row 1 comes before row 2.
    EXPECT_EQ(Rows(list[0]), (std::vector<std::int32_t>{1, 2, 2}));
    EXPECT_EQ(list[0].Size, (TSize{100, 10}));
}

TEST(StripCandidates, KnapsackTakesEveryCompanionOnlyWhenAllFitTogether) {
    struct Case {
        std::int32_t Width; // of the panel: the length beside the 40 long target is Width - 40
        std::vector<std::int32_t> Rows;
    };
    // Companions 30 + 20 + 20 long: all of them in 70, the best two below that.
    const Case cases[] = {
        {109, {0, 1, 2}}, {110, {0, 1, 2, 2}}, {200, {0, 1, 2, 2}}, {90, {0, 1, 2}}, {80, {0, 2, 2}},
    };
    for (const Case& c : cases) {
        TPanelFixture f({Row(40, 10, 1, false), Row(30, 10, 1, false), Row(20, 10, 2, false)},
                        {Row(c.Width, 10, 1, false)}, 0, 1);
        const TACList list = Build(f, 10, 0, false);
        ASSERT_EQ(list.size(), 1u) << c.Width;
        EXPECT_EQ(Rows(list[0]), c.Rows) << c.Width;
    }
}

// The knapsack against the whole table over every length and item, with the
// same rule: an item is taken at a length only when that is strictly better.
TEST(StripCandidates, KnapsackChoosesAsTheWholeTable) {
    // A fixed seed makes every run draw the same items. The generator relies on unsigned
    // wraparound and hands out its upper bits.
    std::uint32_t x = 11;
    auto next = [&x](std::uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    std::size_t taken = 0;
    for (int round = 0; round < 3000; ++round) {
        // Capacity 0 and an empty item list can both be drawn, so the degenerate inputs are
        // covered as well.
        const std::uint32_t capacity = next(61);
        TKnapsackItemDynArray items(next(13));
        for (TKnapsackItem& item : items) {
            item.Weight = 1 + next(25);
            item.Value = next(7); // ties and empty values are common
        }
        const std::size_t n = items.size();
        // Entry best[i][c] is the greatest value reachable with the first i items in length c; row
        // 0 stays zero, as no items give no value.
        std::vector<std::vector<std::uint64_t>> best(n + 1, std::vector<std::uint64_t>(capacity + 1, 0));
        std::vector<std::vector<bool>> take(n, std::vector<bool>(capacity + 1, false));
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint32_t c = 0; c <= capacity; ++c) {
                best[i + 1][c] = best[i][c];
                // Items that are too heavy are skipped before the subtraction below, which would
                // wrap around in unsigned arithmetic.
                if (items[i].Weight > c) continue;
                const std::uint64_t with = items[i].Value + best[i][c - items[i].Weight];
                // Strictly greater, so on a tie the item is left out and the earlier choice
                // stands. An item of value 0 is therefore never taken.
                if (with > best[i][c]) {
                    best[i + 1][c] = with;
                    take[i][c] = true;
                }
            }
        std::vector<std::uint32_t> expected(n, 0);
        // Walks back from the last item with the full length. Where the flag is set at the length
        // still open, the item is part of the solution and its weight is removed before the
        // earlier items are looked up.
        for (std::size_t i = n, c = capacity; i-- > 0;)
            if (take[i][c]) {
                expected[i] = 1;
                c -= items[i].Weight;
            }
        // Compares the chosen items and not just their total, so a different choice of equal value
        // fails too.
        EXPECT_EQ(ChooseStripItems(items, capacity), expected) << "round " << round;
        for (const std::uint32_t e : expected)
            taken += e;
    }
    // Guards against a test that passes on nothing: on average more than one item per round must
    // really have been chosen.
    EXPECT_GT(taken, 3000u);
}

TEST(StripCandidates, KnapsackKeepsTheEarlierItemsOnEqualTotals) {
    // L = 60: one 60 x 10 (area 600, the earlier item) or two 30 x 10 (area 600).
    TPanelFixture f({Row(60, 10, 1, false), Row(40, 10, 1, false), Row(30, 10, 2, false)},
                    {Row(100, 100, 1, false)}, 0, 1);
    // Row 1 is the 40 long target after sorting by area. The 60 long row 0 is considered before
    // the two pieces of 30, and their equal total is not enough to replace it.
    const TACList list = Build(f, 10, 1, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Rows(list[0]), (std::vector<std::int32_t>{0, 1}));
}

TEST(StripCandidates, KnapsackChoosesRightWhereTheCompanionsLeaveLengthOver) {
    // A long strip first, so that the take flags beyond the short strips' lengths are left set.
    TPanelFixture big({Row(10, 10, 1000, false)}, {Row(5000, 10, 1, false)}, 0, 1);
    // The target and 499 companions fill 5000 exactly, far longer than the 1000 of the strips that
    // follow.
    ASSERT_EQ(Build(big, 10, 0, false).at(0).PartsDynArray.size(), 500u);

    struct TCase {
        const char* Name;
        std::vector<TBoard> Parts; // the first is the target
        std::int32_t Kerf;
        std::vector<TSize> Chosen; // companions and target
    };
    // In the first case 500 of 700 are used. With kerf 10 the strip is 800 + 3 x 10 = 830 long and
    // still fits. In the third, 600 remain: 300 + 250 = 550 fits and beats 250 + 250, while all
    // three would need 800.
    const TCase cases[] = {
        {"all fit with length over",
         {Row(300, 10, 1, false), Row(200, 10, 2, false), Row(100, 10, 1, false)},
         0,
         {{300, 10}, {200, 10}, {200, 10}, {100, 10}}},
        {"all fit with kerfs",
         {Row(300, 10, 1, false), Row(200, 10, 2, false), Row(100, 10, 1, false)},
         10,
         {{300, 10}, {200, 10}, {200, 10}, {100, 10}}},
        {"the first two fit, the third does not",
         {Row(400, 10, 1, false), Row(300, 10, 1, false), Row(250, 10, 2, false)},
         0,
         {{400, 10}, {300, 10}, {250, 10}}},
        {"one companion with length over",
         {Row(300, 10, 1, false), Row(100, 10, 1, false)},
         0,
         {{300, 10}, {100, 10}}},
    };
    for (const TCase& c : cases) {
        TPanelFixture f(c.Parts, {Row(1000, 10, 1, false)}, c.Kerf, 1);
        // The fixture may have moved the target from first place, so it is looked up by size,
        // which no other row of the same case shares.
        std::int32_t target = -1;
        for (std::size_t i = 0; i < f.Options.Parts.size(); ++i)
            if (f.Options.Parts[i].Size == c.Parts[0].Size) target = static_cast<std::int32_t>(i);
        ASSERT_GE(target, 0) << c.Name;
        const TACList list = Build(f, 10, target, false);
        ASSERT_EQ(list.size(), 1u) << c.Name;
        // Compares sizes with their multiplicity, regardless of order, because the rows' sorted
        // positions differ from the order in which a case lists them.
        std::multiset<std::pair<std::int32_t, std::int32_t>> chosen;
        for (const TParts& p : list[0].PartsDynArray) {
            const TSize size = f.Options.Parts[static_cast<std::size_t>(p.Index)].Size;
            chosen.insert({size.cx, size.cy});
        }
        std::multiset<std::pair<std::int32_t, std::int32_t>> expected;
        for (const TSize& size : c.Chosen)
            expected.insert({size.cx, size.cy});
        EXPECT_EQ(chosen, expected) << c.Name;
    }
}

TEST(StripCandidates, TargetAmongItsCompanionsKeepsRowOrderWithRecycledPieceLists) {
    // Capacity beside the 290 long target: 710; the best fill is row 0 and two
    // of row 2 (194000 against 185200 for row 1 and two of row 2).
    TPanelFixture f({Row(300, 300, 1, false), Row(290, 280, 2, false), Row(200, 260, 3, false)},
                    {Row(1000, 500, 1, false)}, 0, 100);
    // The target, row 1, stands between its companions: the list follows the row order and doesn't
    // begin with the target.
    const std::vector<std::int32_t> expected{0, 1, 2, 2};
    const TACList fresh = Build(f, 280, 1, false);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(Rows(fresh[0]), expected);
    // The length is 290 + 300 + 2 x 200 = 990; the thickness is that of the thickest piece, 300,
    // although 280 was asked for.
    EXPECT_EQ(fresh[0].Size, (TSize{990, 300}));
    // Lists handed back, one of them still holding pieces, serve the next candidates.
    for (int i = 0; i < 3; ++i)
        KeepSparePieces(TPartsDynArray(7, TParts{2, true}));
    const TACList recycled = Build(f, 280, 1, false);
    ASSERT_EQ(recycled.size(), 1u);
    // Leftover entries in a reused list would show here as extra or wrong pieces.
    EXPECT_EQ(recycled[0].PartsDynArray, fresh[0].PartsDynArray);
    // The copy is compared field by field with the fresh candidate, so a member that copying
    // forgets is noticed.
    const TAC copy = CopyCandidate(recycled[0]);
    EXPECT_EQ(copy.PartsDynArray, fresh[0].PartsDynArray);
    EXPECT_EQ(copy.Size, fresh[0].Size);
    EXPECT_EQ(copy.SpaceNode, fresh[0].SpaceNode);
    EXPECT_EQ(copy.LineCount, fresh[0].LineCount);
    EXPECT_EQ(copy.PartsLength, 280);
    EXPECT_EQ(copy.TargetPartsIndex, 1);
    EXPECT_EQ(copy.LengthWays, false);
    EXPECT_DOUBLE_EQ(copy.SqrValue, fresh[0].SqrValue);
}

TEST(StripCandidates, MultiLineCopyNeverExceedsARowsRemainingQuantity) {
    // Two pieces of the row per strip, 5 remaining: at most 2 lines.
    TPanelFixture f({Row(40, 10, 5, false)}, {Row(100, 100, 1, false)}, 0, 1);
    // The panel has height for 10 lines. Two lines take 4 of the 5 pieces and a third would need
    // 6, so the quantity is what limits the copy.
    const TACList list = Build(f, 10, 0, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].PartsDynArray.size(), 2u);
    EXPECT_EQ(list[1].LineCount, 2);
}

TEST(StripCandidates, BlockSizesCountTheKerf) {
    // Three 100 x 50 pieces along the width in 2 lines, kerf 3: a 306 x 103 block.
    TPanelFixture f({Row(100, 50, 6, false)}, {Row(400, 200, 1, false)}, 3, 1);
    const TACList list = Build(f, 50, 0, false);
    ASSERT_EQ(list.size(), 2u);
    const TAC& multi = list[1];
    EXPECT_EQ(multi.PartsDynArray.size(), 3u);
    EXPECT_EQ(multi.LineCount, 2);
    // Kerfs lie only between pieces: 3 x 100 + 2 x 3 = 306 along the strip and 2 x 50 + 3 = 103
    // across it.
    EXPECT_EQ(multi.Size, (TSize{306, 103}));
    ApplyArrangement(*f.Panel, multi, true);
    const TBoardNode* block = f.Root()->Child[0]->Child[0].get();
    EXPECT_EQ(block->Category, cgPartsSide);
    EXPECT_EQ(block->Size, (TSize{306, 103}));
    EXPECT_EQ(block->colCount, 3);
    EXPECT_EQ(block->RowCount, 2);
    // Three pieces in two lines consume all 6, so the lines must be counted when the quantity is
    // lowered.
    EXPECT_EQ(f.Panel->RemainingParts[0], 0u);
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));

    // A block of one piece is exactly the part.
    TPanelFixture g({Row(100, 50, 1, false)}, {Row(400, 200, 1, false)}, 3, 1);
    ApplyArrangement(*g.Panel, Build(g, 50, 0, false).at(0), true);
    // With a single piece there is no cut inside the block, so no kerf may be added to its size.
    EXPECT_EQ(g.Root()->Child[0]->Child[0]->Size, (TSize{100, 50}));
}

TEST(StripCandidates, StripAlongTheHeightStacksBlocksDownward) {
    TPanelFixture f({Row(30, 40, 1, false), Row(30, 20, 2, false)}, {Row(100, 100, 1, false)}, 2, 1);
    // Thickness 30 is now the parts' width, and their heights add up along the panel's height of
    // 100.
    const TACList list = Build(f, 30, 0, true);
    ASSERT_FALSE(list.empty());
    const TAC& ac = list[0];
    EXPECT_TRUE(ac.LengthWays);
    EXPECT_EQ(Rows(ac), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(ac.Size, (TSize{30, 40 + 2 + 20 + 2 + 20}));
    ApplyArrangement(*f.Panel, ac, true);
    // Two different checks: the tree has to be consistent in itself, and the layout has to hold
    // against the job's options.
    EXPECT_TRUE(f.Panel->CheckNode(f.Root()));
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
    EXPECT_EQ(f.Panel->PartsQtyList.at(1), 2u);
}

TEST(StripCandidates, SmallerStockPlentifulDiscountsPartsItCouldTake) {
    struct Case {
        std::uint32_t SmallCount;
        bool Abundant;
    };
    for (const Case c : {Case{10, false}, Case{200, true}}) {
        // The 50 x 50 part fits the 100 x 100 stock row as well as the large panel. Only the
        // number of small pieces differs between the two cases.
        TPanelFixture f({Row(50, 50, 4, false)},
                        {Row(1000, 1000, 1, false), Row(100, 100, c.SmallCount, false)}, 0, 1);
        EXPECT_EQ(GetFitSourceIndex(*f.Panel, 0), 1);
        EXPECT_EQ(IsSmallSourceAbundant(*f.Panel), c.Abundant) << c.SmallCount;
        const TACList list = Build(f, 50, 0, false);
        ASSERT_FALSE(list.empty());
        // The undiscounted score is the number of pieces times the value of one 50 x 50 piece.
        // When the small stock is plentiful, 0.8 of that is expected.
        const double full = static_cast<double>(list[0].PartsDynArray.size()) * Pow43(2500.0);
        EXPECT_DOUBLE_EQ(list[0].SqrValue, c.Abundant ? 0.8 * full : full);
    }
}

// Small deterministic jobs of mixed sizes, some rows of equal size, some that
// may not turn, with and without kerf and plentiful smaller stock.
std::vector<TBoard> MixedParts(std::uint32_t seed) {
    std::uint32_t x = seed;
    auto next = [&x](std::uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    std::vector<TBoard> parts;
    for (int i = 0; i < 14; ++i) {
        // The first row can't repeat a predecessor, so the draw is skipped for it. Later, about
        // one row in five is an exact copy, which exercises the handling of equal sizes.
        if (i > 0 && next(5) == 0) {
            parts.push_back(parts.back());
            continue;
        }
        parts.push_back(Row(static_cast<std::int32_t>(10 + next(120)),
                            static_cast<std::int32_t>(10 + next(90)), 1 + next(4), next(4) != 0));
    }
    return parts;
}

// Compares two candidate lists in order, member by member. The scores are compared exactly and not
// within a tolerance, so both ways of building must arrive at the very same floating-point value.
void ExpectSameCandidates(const TACList& a, const TACList& b, const std::string& where) {
    // Must stop here on a mismatch, since the loop indexes both lists by the size of the first. It
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].PartsDynArray, b[i].PartsDynArray) << where << " #" << i;
        EXPECT_EQ(a[i].LengthWays, b[i].LengthWays) << where << " #" << i;
        EXPECT_EQ(a[i].SpaceNode, b[i].SpaceNode) << where << " #" << i;
        EXPECT_EQ(a[i].Size, b[i].Size) << where << " #" << i;
        EXPECT_EQ(a[i].LineCount, b[i].LineCount) << where << " #" << i;
        EXPECT_EQ(a[i].PartsLength, b[i].PartsLength) << where << " #" << i;
        EXPECT_EQ(a[i].TargetPartsIndex, b[i].TargetPartsIndex) << where << " #" << i;
        EXPECT_EQ(a[i].SqrValue, b[i].SqrValue) << where << " #" << i;
    }
}

// The candidate's rectangle from its pieces as they lie, with all its lines.
TSize StripSize(const TPanelSaw& panel, const TAC& ac) {
    const std::int32_t kerf = panel.KerfSize();
    // Begins at minus one kerf, since every piece adds one but n pieces have only n - 1 between
    // them: with kerf 3, three pieces of 100 give -3 + 3 x 103 = 306.
    std::int64_t along = -kerf;
    std::int32_t across = 0;
    for (const TParts& p : ac.PartsDynArray) {
        const TSize part = panel.PartsList()[static_cast<std::size_t>(p.Index)].Size;
        const TSize laid = p.Rotate ? TSize{part.cy, part.cx} : part;
        along += (ac.LengthWays ? laid.cy : laid.cx) + kerf;
        // The thickest piece sets the thickness of a line, measured across the strip after
        // turning.
        across = std::max(across, ac.LengthWays ? laid.cx : laid.cy);
    }
    // The last line has no kerf after it: two lines of 50 with kerf 3 make 2 x 53 - 3 = 103.
    const std::int32_t all = (across + kerf) * ac.LineCount - kerf;
    return ac.LengthWays ? TSize{all, static_cast<std::int32_t>(along)}
                         : TSize{static_cast<std::int32_t>(along), all};
}

// The four builds of a target from the space's rows give what the single
// builds give from the target's rows, and every score is the candidate's own.
TEST(StripCandidates, TargetBuildsEqualTheFourSingleBuildsInEverySpace) {
    struct Case {
        std::uint32_t Seed;
        std::int32_t Kerf;
        std::uint32_t SmallStock; // pieces of a smaller stock row, 0: none
    };
    // The cases vary the kerf, and two of them add 300 pieces of a smaller stock row, so the
    // discounted scores can come into play.
    for (const Case c : {Case{1, 0, 0}, Case{2, 3, 0}, Case{3, 0, 300}, Case{4, 5, 300}, Case{5, 2, 0}}) {
        std::vector<TBoard> stock{Row(400, 300, 1, false)};
        if (c.SmallStock > 0) stock.push_back(Row(150, 120, c.SmallStock, false));
        TPanelFixture f(MixedParts(c.Seed), stock, c.Kerf);
        const auto& parts = f.Panel->PartsList();
        std::size_t compared = 0;
        // Up to six arrangements are placed in turn, so later rounds compare the builds in the
        // smaller spaces and with the reduced quantities that earlier ones left behind.
        for (int step = 0; step < 6; ++step) {
            for (const PBoardNode space : f.Panel->SpaceList) {
                if (space == nullptr) continue;
                // Gathered once per space and shared by all targets; CompanionRowsFor derives the
                // rows for one target from it.
                TSpaceCompanions companions;
                CollectSpaceCompanions(*f.Panel, 0, space, false, companions);
                for (std::int32_t t = 0; t < static_cast<std::int32_t>(parts.size()); ++t) {
                    const std::string where = "seed " + std::to_string(c.Seed) + " step " +
                                              std::to_string(step) + " target " + std::to_string(t);
                    TACList together;
                    MakeTargetArrangements(*f.Panel, together, t, space, companions);
                    TCompanionRows rows;
                    CompanionRowsFor(companions, t, rows);
                    TACList single;
                    const TSize size = parts[static_cast<std::size_t>(t)].Size;
                    // The order of these four calls matters, because the lists are compared by
                    // position: first both thicknesses along the width, then both along the
                    // height.
                    MakeLineArrangement(*f.Panel, single, size.cx, t, false, space, rows);
                    MakeLineArrangement(*f.Panel, single, size.cy, t, false, space, rows);
                    MakeLineArrangement(*f.Panel, single, size.cx, t, true, space, rows);
                    MakeLineArrangement(*f.Panel, single, size.cy, t, true, space, rows);
                    ExpectSameCandidates(together, single, where);
                    for (std::size_t i = 0; i < together.size(); ++i) {
                        const TAC& ac = together[i];
                        // A score assembled while building must equal the one computed afresh from
                        // the finished candidate, without any rounding difference.
                        EXPECT_EQ(ac.SqrValue, GetArrangementValue(*f.Panel, ac)) << where;
                        EXPECT_EQ(ac.Size, StripSize(*f.Panel, ac)) << where;
                        // A multi-line copy follows its single strip.
                        if (ac.LineCount > 1) {
                            // Guards the access to the preceding candidate, which must be the
                            // single strip with the same pieces.
                            ASSERT_GT(i, 0u) << where;
                            EXPECT_EQ(together[i - 1].LineCount, 1) << where;
                            EXPECT_EQ(together[i - 1].PartsDynArray, ac.PartsDynArray) << where;
                        }
                    }
                    compared += together.size();
                }
            }
            // Placed only after all spaces have been visited, because it changes the panel whose
            // SpaceList the loop above walks. When it returns false the rounds end early.
            if (!AutoArrangement(*f.Panel, false, -1)) break;
        }
        // Two empty lists also compare equal, so a minimum number of real candidates is required
        // for the comparison to mean something.
        EXPECT_GT(compared, 50u) << c.Seed;
    }
}

} // namespace
} // namespace tvm
