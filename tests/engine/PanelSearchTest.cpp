/*
 * Drives the search that fills one stock panel with parts, from single steps to full solves, and
 * checks the resulting cut tree, quantities and waiting branches. Each job is built through
 * TSearchFixture, and many tests then edit RemainingParts by hand to stand for pieces placed
 * earlier. AutoArrangement makes one step, Solve carries on from the layout it is given, and
 * CalcCount and ReCalc work on a panel whose pieces are already placed. ReduceArrangements is
 * tested apart from these, on candidate lists made here.
 */
#include "engine/PanelSearch.h"

#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"
#include "solve2d_fixtures.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvm {
namespace {

using test::Row;

// Jobs without a smallest-dimension override.
struct TSearchFixture : test::TPanelFixture {
    TSearchFixture(std::vector<TBoard> parts, std::vector<TBoard> stock, std::int32_t kerf = 0,
                   std::int32_t maxCutLength = NoCutLengthLimit)
        : TPanelFixture(std::move(parts), std::move(stock), kerf, -1, maxCutLength) {}
};

// The width falls by one as the ratio passes 27, 81, 243 and 729, all powers of three. The power
// itself keeps the larger width: 81 gives 4, 82 gives 3.
TEST(PanelSearch, SearchWidthByAreaRatio) {
    const std::pair<std::int64_t, std::int32_t> cases[] = {{4, 5},   {27, 5},  {28, 4},  {81, 4},
                                                           {82, 3},  {100, 3}, {243, 3}, {244, 2},
                                                           {729, 2}, {730, 1}, {1000, 1}};
    for (const auto& [ratio, width] : cases)
        EXPECT_EQ(GetSearchWidth(ratio), width) << ratio;
}

TEST(PanelSearch, EmptyLayoutWithUsedUpTargetFailsAtOnce) {
    TSearchFixture f({Row(30, 30, 2), Row(10, 10, 2)}, {Row(100, 100, 1, false)});
    f.Panel->RemainingParts[0] = 0;
    // The last argument names row 0 as the target, which has nothing left. The step must fail
    // without cutting, although row 1 still has two pieces.
    EXPECT_FALSE(AutoArrangement(*f.Panel, false, 0));
    EXPECT_EQ(f.Panel->SpaceList.size(), 1u);
    EXPECT_EQ(f.Panel->RootNode->Category, cgSpace);
}

TEST(PanelSearch, EliminationOfUncutPartsPlacesOnlyStartedRows) {
    TSearchFixture f({Row(30, 30, 2), Row(10, 10, 2)}, {Row(100, 100, 1, false)});
    // Both rows still have their full count, so neither is started and nothing may be placed.
    EliminationUcutPartsSolve(*f.Panel, -1);
    EXPECT_TRUE(f.Panel->PartsQtyList.empty());
    EXPECT_EQ(f.Panel->RootNode->Category, cgSpace);

    // Row 1 started on an earlier layout: only its last piece is placed.
    f.Panel->RemainingParts[1] = 1;
    f.Panel->RemainingSumParts = 3;
    EliminationUcutPartsSolve(*f.Panel, -1);
    EXPECT_EQ(f.Panel->PartsQtyList, (std::map<std::int32_t, std::uint32_t>{{1, 1}}));
    EXPECT_EQ(f.Panel->RemainingParts[0], 2u);
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
}

TEST(PanelSearch, BranchesOnlyAboveDepthFourWithStacks) {
    struct Case {
        std::int32_t Level;
        bool WithStacks;
        bool Pushes;
    };
    for (const Case c :
         {Case{0, true, true}, Case{3, true, true}, Case{4, true, false}, Case{0, false, false}}) {
        TSearchFixture f({Row(60, 40, 3), Row(30, 20, 6), Row(25, 15, 4)}, {Row(200, 100, 1, false)});
        f.Panel->Level = c.Level;
        // Without this pointer a step has nowhere to leave its alternatives, so the last case
        // expects none.
        if (c.WithStacks) f.Panel->PanelStackList = &f.Stacks;
        ASSERT_TRUE(AutoArrangement(*f.Panel, false, -1));
        EXPECT_EQ(f.Pushed() > 0, c.Pushes) << "level " << c.Level << " stacks " << c.WithStacks;
        for (const auto& stack : f.Stacks)
            for (const auto& branch : stack) {
                // A branch lies one level deeper than the panel it came from; with no pushes at
                // level 4, this bounds the depth of branching.
                EXPECT_EQ(branch->Level, c.Level + 1);
                EXPECT_TRUE(test::IsValidLayout(*branch, f.Options));
            }
    }
}

// The branches of one step share the layout they start from until they are
// taken up: each must keep its own layout whatever order they are taken in
// and however the panel goes on after the step.
TEST(PanelSearch, WaitingBranchesKeepTheirLayoutsInAnyOrderOfTakingUp) {
    // Builds the same job anew, makes two steps, takes up the branches in the wanted order, but
    // returns their texts in stack order so that the runs compare directly.
    auto branchTexts = [](bool reverse, bool solveOn) {
        TSearchFixture f({Row(60, 40, 3), Row(30, 20, 6), Row(25, 15, 4), Row(45, 35, 2)},
                         {Row(200, 100, 1, false)});
        f.Panel->PanelStackList = &f.Stacks;
        EXPECT_TRUE(AutoArrangement(*f.Panel, false, -1));
        EXPECT_TRUE(AutoArrangement(*f.Panel, false, -1));
        if (solveOn) {
            // Without the stack list Solve adds no branches, so the set to compare stays the same
            // while the panel's own layout moves on.
            f.Panel->PanelStackList = nullptr;
            Solve(*f.Panel, -1);
        }
        // The addresses serve as keys for the texts. They stay valid because no branch is added to
        // or removed from the stacks after this point.
        std::vector<TPendingBranch*> order;
        for (auto& stack : f.Stacks)
            for (auto& branch : stack)
                order.push_back(&branch);
        if (reverse) std::reverse(order.begin(), order.end());
        std::map<TPendingBranch*, std::string> texts;
        for (TPendingBranch* branch : order) {
            // The layout taken here is destroyed at the end of the pass, so the branches still
            // waiting must not depend on it.
            const std::unique_ptr<TPanelSaw> layout = branch->Take();
            EXPECT_TRUE(test::IsValidLayout(*layout, f.Options));
            texts[branch] = std::to_string(layout->Level) + " " + test::TreeText(*layout);
        }
        std::vector<std::string> inStackOrder;
        for (auto& stack : f.Stacks)
            for (auto& branch : stack)
                inStackOrder.push_back(texts[&branch]);
        return inStackOrder;
    };
    const std::vector<std::string> reference = branchTexts(false, false);
    ASSERT_GE(reference.size(), 4u);
    EXPECT_EQ(branchTexts(true, false), reference);
    EXPECT_EQ(branchTexts(false, true), reference);
    EXPECT_EQ(branchTexts(true, true), reference);
    // Branches of one step differ from each other.
    EXPECT_NE(reference.front(), reference.back());
}

// A horizontal cut would be 2000 long, above the limit of 1000, while a vertical one is 500. The
// panel and the branches it leaves must therefore start with a vertical cut.
TEST(PanelSearch, SpaceWiderThanTheLongestCutIsCutVerticallyWithoutOtherOrderCopies) {
    TSearchFixture f({Row(300, 200, 10), Row(200, 100, 10)}, {Row(2000, 500, 1, false)}, 0, 1000);
    f.Panel->PanelStackList = &f.Stacks;
    ASSERT_TRUE(AutoArrangement(*f.Panel, false, 0));
    EXPECT_EQ(f.Panel->RootNode->Category, cgVCut);
    for (const auto& stack : f.Stacks)
        for (const auto& branch : stack)
            EXPECT_EQ(branch->RootNode->Category, cgVCut);
    Solve(*f.Panel, 0);
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
}

TEST(PanelSearch, SpaceBelowTheSmallestUsableDimensionIsNeverFilled) {
    TSearchFixture f({Row(20, 20, 3)}, {Row(100, 30, 1, false)});
    // A 20 x 20 part would fit, but the panel's height of 30 is below this limit. It is set after
    // the fixture is built, so the search must read it when it runs.
    f.Solution->MinimumNumber = 50;
    Solve(*f.Panel, -1);
    EXPECT_TRUE(f.Panel->PartsQtyList.empty());
    EXPECT_EQ(f.Panel->RootNode->Category, cgSpace);
}

// The rows a step may try are found among used-up ones wherever they lie.
TEST(PanelSearch, StepFindsTheOpenRowsAmongUsedUpOnes) {
    // One row is open, or two that lie five apart. From open = 6 on, the second index is 11 or
    // more and matches no row, so a single row is open again.
    for (const bool startedOnly : {false, true})
        for (std::int32_t open = 0; open < 11; ++open)
            for (const std::int32_t second : {-1, open + 5}) {
                std::vector<TBoard> parts;
                for (std::int32_t i = 0; i < 11; ++i)
                    parts.push_back(Row(60 - 3 * i, 40 - 2 * i, 3, false));
                TSearchFixture f(parts, {Row(100, 100, 1, false)});
                // The test needs list index and row number to agree. Sizes falling from 60 x 40 to
                // 30 x 20 are chosen for that, and this confirms it.
                ASSERT_EQ(f.Panel->PartsList()[static_cast<std::size_t>(open)].Size,
                          (TSize{60 - 3 * open, 40 - 2 * open}));
                f.Panel->RemainingSumParts = 0;
                for (std::size_t i = 0; i < 11; ++i) {
                    const bool left =
                        static_cast<std::int32_t>(i) == open || static_cast<std::int32_t>(i) == second;
                    // Started rows have pieces placed on an earlier layout.
                    f.Panel->RemainingParts[i] = left ? 2 : 0;
                    f.Panel->RemainingSumParts += f.Panel->RemainingParts[i];
                }
                const std::string what = std::to_string(open) + " " + std::to_string(second) + " " +
                                         (startedOnly ? "started" : "all");
                // An open row has 2 of its 3 pieces left and so counts as started; the step must
                // succeed for both values of startedOnly.
                ASSERT_TRUE(AutoArrangement(*f.Panel, startedOnly, -1)) << what;
                ASSERT_FALSE(f.Panel->PartsQtyList.empty()) << what;
                for (const auto& [row, pieces] : f.Panel->PartsQtyList)
                    EXPECT_TRUE(row == open || row == second) << what << ": row " << row;
                EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options)) << what;
            }
}

TEST(PanelSearch, ReduceArrangementsDropsRepeatsAndCoveredSinglePieces) {
    TSearchFixture f({Row(30, 30, 4), Row(20, 20, 4)}, {Row(100, 100, 1, false)});
    f.Solution->MinimumNumber = 25;
    const PBoardNode space = f.Panel->RootNode.get();
    // LengthWays keeps its default, with which the space beside a candidate is measured in height:
    // 100 - 80 = 20 for the third and fourth entries, 100 - 20 = 80 for the fifth.
    auto candidate = [&](double value, TSize size, TPartsDynArray pieces, std::int32_t lines = 1) {
        TAC ac;
        ac.SqrValue = value;
        ac.Size = size;
        ac.PartsDynArray = std::move(pieces);
        ac.LineCount = lines;
        ac.SpaceNode = space;
        return ac;
    };
    TACList list = {
        candidate(9.0, {60, 30}, {{0, false}, {0, false}}),
        candidate(9.0, {60, 30}, {{0, false}, {1, false}}), // equal score and size: dropped
        candidate(5.0, {100, 80}, {{1, false}}), // leaves 20 < 25 below, piece held by another: dropped
        candidate(4.0, {30, 80}, {{0, true}}),   // turned piece held nowhere else: kept
        candidate(3.0, {20, 20}, {{1, false}}),  // leaves 80 below: kept
    };
    // The 4.0 entry also leaves only 20 but stays, because a piece is the same only if row and
    // turn both match. The 5.0 entry goes because the 3.0 entry still holds its piece after the
    // repeat is gone.
    ReduceArrangements(*f.Panel, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_DOUBLE_EQ(list[0].SqrValue, 9.0);
    EXPECT_DOUBLE_EQ(list[1].SqrValue, 4.0);
    EXPECT_DOUBLE_EQ(list[2].SqrValue, 3.0);
}

// The drops as one erase each, in the order they are found.
void ReduceByErasing(const TPanelSaw& panel, TACList& list) {
    // Going from the back, an erase moves only entries already visited. Only neighbours are
    // compared, so a run of equal entries shrinks to its first, while equal entries with another
    // between them both stay.
    for (std::size_t i = list.size(); i-- > 1;)
        if (SameValue(list[i].SqrValue, list[i - 1].SqrValue) && list[i].Size == list[i - 1].Size)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    // The index moves on only when an entry is kept, since an erase brings the next entry to the
    // same place.
    for (std::size_t i = 0; i < list.size();) {
        const TAC& c = list[i];
        bool drop = false;
        if (c.PartsDynArray.size() == 1 && c.LineCount == 1) {
            const TSize& space = c.SpaceNode->Size;
            const std::int64_t beside =
                c.LengthWays ? std::int64_t{space.cx} - c.Size.cx : std::int64_t{space.cy} - c.Size.cy;
            // The search sees the list as thinned so far. If two such candidates hold the same
            // single piece and no other does, the first is dropped and the second, now its only
            // holder, stays.
            if (beside < panel.RectPacking->MinimumNumber)
                for (std::size_t j = 0; j < list.size() && !drop; ++j)
                    drop = j != i && std::find(list[j].PartsDynArray.begin(), list[j].PartsDynArray.end(),
                                               c.PartsDynArray[0]) != list[j].PartsDynArray.end();
        }
        if (drop)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

TEST(PanelSearch, ReduceArrangementsDropsWhatErasingOneByOneDrops) {
    TSearchFixture f({Row(30, 30, 4), Row(20, 20, 4), Row(10, 10, 4)}, {Row(100, 100, 1, false)});
    f.Solution->MinimumNumber = 25;
    const PBoardNode space = f.Panel->RootNode.get();
    std::uint32_t x = 7;
    auto next = [&x](std::uint32_t n) {
        // Unsigned arithmetic wraps by definition, and the upper bits are taken because the low
        // bits of such a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    std::size_t dropped = 0;
    for (int round = 0; round < 200; ++round) {
        // Few scores, sizes and pieces, so that repeats and shared pieces are common.
        TACList list;
        const std::size_t n = next(9);
        for (std::size_t i = 0; i < n; ++i) {
            TAC& ac = list.emplace_back();
            ac.SqrValue = static_cast<double>(next(3));
            // Sides of 60, 80 or 100 in a space of 100 leave 40, 20 or 0; with the limit of 25 the
            // last two are too narrow.
            ac.Size = {static_cast<std::int32_t>(60 + 20 * next(3)),
                       static_cast<std::int32_t>(60 + 20 * next(3))};
            ac.LengthWays = next(2) == 1;
            ac.LineCount = next(4) == 0 ? 2 : 1;
            ac.SpaceNode = space;
            for (std::size_t k = 1 + next(2); k-- > 0;)
                ac.PartsDynArray.push_back(TParts{static_cast<std::int32_t>(next(3)), next(2) == 1});
        }
        // Both reductions edit their list in place, so the reference needs its own copy.
        TACList expected = list;
        ReduceByErasing(*f.Panel, expected);
        ReduceArrangements(*f.Panel, list);
        dropped += n - list.size();
        ASSERT_EQ(list.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].PartsDynArray, expected[i].PartsDynArray) << "round " << round;
            EXPECT_EQ(list[i].Size, expected[i].Size) << "round " << round;
            EXPECT_EQ(list[i].SqrValue, expected[i].SqrValue) << "round " << round;
            EXPECT_EQ(list[i].LineCount, expected[i].LineCount) << "round " << round;
        }
    }
    // If hardly any list had something to drop, the agreement above would prove little.
    EXPECT_GT(dropped, 100u);
}

TEST(PanelSearch, CalcCountRepeatsTheLayoutWhileQuantitiesAndStockLast) {
    struct Case {
        std::uint32_t Stock;
        std::uint32_t Count;
        std::uint32_t Remaining;
    };
    // Ten pieces are wanted, two go on a panel and one panel is placed, so 8 / 2 = 4 more are
    // possible. Unlimited stock allows them all: 5 panels, 0 left. A stock of 3 allows two more,
    // which use 4 pieces and leave 4.
    for (const Case c : {Case{UnlimitedCount, 5, 0}, Case{3, 3, 4}}) {
        TSearchFixture f({Row(50, 50, 10)}, {Row(100, 50, c.Stock, false)});
        f.Panel->PartsQtyList[0] = 2;
        f.Panel->RemainingParts[0] = 8; // the first panel's pieces are placed
        f.Panel->RemainingSumParts = 8;
        CalcCount(*f.Panel);
        EXPECT_EQ(f.Panel->Count, c.Count) << c.Stock;
        EXPECT_EQ(f.Panel->RemainingParts[0], c.Remaining);
        EXPECT_EQ(f.Panel->RemainingSumParts, c.Remaining);
        CalcCount(*f.Panel); // counted once
        EXPECT_EQ(f.Panel->Count, c.Count);
    }
}

TEST(PanelSearch, ReCalcOfASplitPieceOnlyCounts) {
    TSearchFixture f({Row(40, 40, 8), Row(30, 20, 3)}, {Row(100, 100, UnlimitedCount, false)});
    Solve(*f.Panel, 0);
    // With a PartitionCount of 2, ReCalc must set Count but leave the tree alone and IsReCalc
    // false. The text taken next shows whether anything was rearranged.
    f.Panel->PartitionCount = 2;
    const std::string before = test::TreeText(*f.Panel);
    ReCalc(*f.Panel);
    EXPECT_FALSE(f.Panel->IsReCalc);
    EXPECT_GT(f.Panel->Count, 0u);
    EXPECT_EQ(test::TreeText(*f.Panel), before);
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
}

TEST(PanelSearch, ReCalcTakesOverTheBetterTreeOfItsOwnPieces) {
    // The 50 x 50 piece stands in the lower right corner and scores nothing; the
    // re-solve places it at the origin. The 100 x 100 part left over fits nowhere.
    TSearchFixture f({Row(100, 100, 1, false), Row(50, 50, 1, false)},
                     {Row(100, 100, UnlimitedCount, false)});
    TPanelSaw& panel = *f.Panel;
    // The first cut leaves a right half of 50 x 100 and the second divides that, so the last child
    // is a 50 x 50 area with its origin at (50, 50).
    panel.VCut(panel.RootNode.get(), 50);
    panel.HCut(panel.RootNode->Child[1].get(), 50);
    const PBoardNode corner = panel.RootNode->Child[1]->Child[1].get();
    test::MakeBlock(panel, corner, 1, 1, 1);
    panel.RemainingParts = {1, 0};
    panel.RemainingSumParts = 1;
    ASSERT_TRUE(test::IsValidLayout(panel, f.Options));

    ReCalc(panel);
    EXPECT_TRUE(panel.IsReCalc);
    // Stock is unlimited, but no second 50 x 50 piece is wanted, so the layout cannot be repeated.
    EXPECT_EQ(panel.Count, 1u);
    EXPECT_EQ(panel.PartsQtyList, (std::map<std::int32_t, std::uint32_t>{{1, 1}}));
    EXPECT_EQ(panel.RemainingParts, (std::vector<std::uint32_t>{1, 0}));
    const TBoardNode* block = nullptr;
    std::vector<const TBoardNode*> stack = {panel.RootNode.get()};
    while (!stack.empty()) {
        const TBoardNode* n = stack.back();
        stack.pop_back();
        if (n->IsPartsBlock()) block = n;
        for (const auto& child : n->Child)
            if (child) stack.push_back(child.get());
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Origin, (TPoint{0, 0}));
    EXPECT_TRUE(panel.CheckNode(panel.RootNode.get()));
    EXPECT_TRUE(test::IsValidLayout(panel, f.Options));
}

TEST(PanelSearch, ReCalcKeepsThePiecesAndCountsTheLayout) {
    TSearchFixture f({Row(45, 30, 5), Row(30, 20, 7), Row(12, 9, 9)}, {Row(100, 100, 2, false)}, 2);
    Solve(*f.Panel, 1);
    const auto pieces = f.Panel->PartsQtyList;
    ASSERT_FALSE(pieces.empty());
    ReCalc(*f.Panel);
    EXPECT_TRUE(f.Panel->IsReCalc);
    EXPECT_GE(f.Panel->Count, 1u);
    EXPECT_LE(f.Panel->Count, 2u);
    // The new tree may hold more pieces per panel but not fewer; at() also fails the test if a row
    // has vanished.
    for (const auto& [row, n] : pieces)
        EXPECT_GE(f.Panel->PartsQtyList.at(row), n);
    // Every wanted piece is either on one of the Count panels or still remaining.
    for (std::size_t row = 0; row < f.Options.Parts.size(); ++row) {
        const auto on = f.Panel->PartsQtyList.find(static_cast<std::int32_t>(row));
        // PartsQtyList counts the pieces of one panel, hence the factor. If 5 are wanted and each
        // of 2 panels holds 2, then 1 must remain.
        const std::uint32_t placed = on == f.Panel->PartsQtyList.end() ? 0 : on->second * f.Panel->Count;
        EXPECT_EQ(placed + f.Panel->RemainingParts[row], f.Options.Parts[row].Count) << "row " << row;
    }
    EXPECT_TRUE(f.Panel->CheckNode(f.Panel->RootNode.get()));
    EXPECT_TRUE(test::IsValidLayout(*f.Panel, f.Options));
}

} // namespace
} // namespace tvm
