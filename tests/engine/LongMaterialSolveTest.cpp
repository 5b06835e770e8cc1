/*
 * Exercises the solver that cuts long bars into pieces, from single cutting patterns up to whole
 * solutions. A job is built as TBarJob, turned into options by MakeBarOptions and solved by
 * TLengthPacking, and IsSoundBarSolution then recounts the result and converts it to drawn
 * layouts. Tests of single steps reach into the solver through TLengthPackingInspector. Branches
 * that the solver leaves on the stack lists are taken up and solved as solutions of their own.
 * Random jobs use fixed seeds, and the last test reads published bin packing instances when they
 * are present.
 */
#include "address_space_limit.h"
#include "bar_jobs.h"
#include "engine/CutTree.h"
#include "engine/LongMaterialOptimizer.h"
#include "engine/RectPacking.h"
#include "layout_check.h"
#include "length_packing_inspector.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <stdexcept>

namespace tvm {
namespace {

using test::MakeBarOptions;
using test::TBarJob;
using I = TLengthPackingInspector;

// Six stack lists owned by the test, as a run owns them.
struct TStacks {
    // Each list is allocated separately, so the plain pointers in Array stay valid while this
    // vector grows. Declare the stacks before the solution that is given Array, so that they are
    // destroyed after it.
    std::vector<std::unique_ptr<TLengthPackingThreadList>> Lists;
    TLengthPackingThreadListDynArray Array;
    TStacks() {
        for (std::size_t i = 0; i < LengthPackingStackCount; ++i) {
            Lists.push_back(std::make_unique<TLengthPackingThreadList>());
            Array.push_back(Lists.back().get());
        }
    }
    // The last branch of list i, taken up.
    std::unique_ptr<TLengthPacking> Pop(std::size_t i) {
        // The branch is moved out while the list is locked, and it is taken up only after the lock
        // is released, so the work of rebuilding a solution does not hold up the list.
        std::unique_ptr<TLengthBranch> last = Lists[i]->Locked([](auto& items) {
            std::unique_ptr<TLengthBranch> top;
            if (!items.empty()) {
                top = std::move(items.back());
                items.pop_back();
            }
            return top;
        });
        // An empty list gives null, which ends the loops that drain a list with Pop.
        return last ? last->TakeUp() : nullptr;
    }
};

// Everything a finished bar solution must satisfy, its drawn form included.
::testing::AssertionResult IsSoundBarSolution(TLengthPacking& lp, const TRectPackingOptions& job) {
    // The running totals of the solver are compared with sums made afresh from the open counts. A
    // pattern that was applied twice or with a wrong length shows up here as a difference.
    const auto& rem = I::RemainingParts(lp);
    std::int64_t openLength = 0;
    std::uint64_t openSum = 0;
    for (std::size_t i = 0; i < rem.size(); ++i) {
        // The product is made in 64 bits, because a count times a length can exceed 32 bits.
        openLength += std::int64_t{rem[i]} * job.Parts[i].Length;
        openSum += rem[i];
    }
    if (openSum != lp.RemainingSumParts.load())
        return ::testing::AssertionFailure()
               << "open sum " << lp.RemainingSumParts.load() << " != " << openSum;
    if (openLength != lp.RemainingSumLength)
        return ::testing::AssertionFailure()
               << "open length " << lp.RemainingSumLength << " != " << openLength;
    std::int64_t used = 0;
    for (const TCrosscutOwner& c : lp.CrosscutList) {
        const TBoard& bar = job.Source[static_cast<std::size_t>(c->SourceIndex)];
        if (c->Count == 0) return ::testing::AssertionFailure() << "pattern cut 0 times";
        // The pieces are compared with the working length of the bar, which includes a kerf: a
        // 1000 bar with kerf 5 offers 1005, since each piece brings its own kerf and the last one
        // needs none. The used length below counts the stock size itself.
        if (c->SumPartsLength > bar.Length)
            return ::testing::AssertionFailure()
                   << "pattern of " << c->SumPartsLength << " on a bar of " << bar.Length;
        used += std::int64_t{bar.Size.cx} * c->Count;
    }
    if (used != lp.SumSourceLength())
        return ::testing::AssertionFailure() << "used length " << lp.SumSourceLength() << " != " << used;
    std::unique_ptr<TRectPacking> rp;
    // A failed conversion is reported as a failed assertion with its text, so the caller can still
    // add the round or the branch it happened in.
    try {
        rp = lp.ToCreateRectPacking();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "conversion failed: " << e.what();
    }
    for (const auto& layout : rp->PanelSawList)
        if (!layout->CheckNode(layout->RootNode.get()))
            return ::testing::AssertionFailure() << "CheckNode rejects a bar";
    // The converted packing must leave the same parts open as the solver does, before the general
    // validity check judges the layouts against the job.
    if (rp->RemainingParts != rem) return ::testing::AssertionFailure() << "converted remaining parts differ";
    return test::IsValidSolution(*rp, job);
}

// Sets parts, stock and kerf and leaves the other fields of the job at their defaults; tests that
// need more change the returned job before they make options from it.
TBarJob SimpleJob(std::vector<test::TBarPart> parts, std::vector<test::TBarStock> stock,
                  std::int32_t kerf = 0) {
    TBarJob job;
    job.Parts = std::move(parts);
    job.Stock = std::move(stock);
    job.Kerf = kerf;
    return job;
}

TEST(LongMaterialSolve, AllPartsOnOneBarGiveOnePattern) {
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{300, 2}, {200, 1}}, {{1000}}, 5));
    TLengthPacking lp(o, nullptr, {});
    lp.Solve();
    ASSERT_EQ(lp.CrosscutList.size(), 1u);
    EXPECT_EQ(lp.CrosscutList[0]->Count, 1u);
    // Each piece counts with one kerf: 300 + 5 twice and 200 + 5 once make 815. The bar offers
    // 1000 + 5, so 190 is left as the longest space below.
    EXPECT_EQ(lp.CrosscutList[0]->SumPartsLength, 305 * 2 + 205);
    EXPECT_EQ(lp.RemainingSumParts.load(), 0u);
    EXPECT_TRUE(lp.Solved());
    EXPECT_DOUBLE_EQ(lp.Progress(), 1.0);
    EXPECT_EQ(lp.MaxSpaceLength(), 1005 - 815);
    EXPECT_TRUE(IsSoundBarSolution(lp, o));
}

TEST(LongMaterialSolve, RepeatedPatternTakesItsCountFromPartsAndStock) {
    struct Case {
        // The count of the first pattern is the smaller of what the parts and the bars allow. 40
        // pieces fill 10 bars, three bars limit it to 3, and 6 pieces fill one bar and leave two
        // pieces for another pattern.
        std::uint32_t parts, bars, patterns0Count;
    };
    // 250-unit pieces, four to a 1000-unit bar.
    const Case cases[] = {{40, UnlimitedCount, 10}, {40, 3, 3}, {6, UnlimitedCount, 1}};
    for (const Case& c : cases) {
        const TRectPackingOptions o = MakeBarOptions(SimpleJob({{250, c.parts}}, {{1000, c.bars}}));
        TLengthPacking lp(o, nullptr, {});
        lp.Solve();
        ASSERT_FALSE(lp.CrosscutList.empty());
        EXPECT_EQ(lp.CrosscutList[0]->Count, c.patterns0Count) << c.parts << " parts, " << c.bars << " bars";
        EXPECT_TRUE(IsSoundBarSolution(lp, o));
    }
}

TEST(LongMaterialSolve, UseFirstBarsAreCutFirst) {
    // The two use-first bars of 800 take two pieces each, so a single pattern with count 2 uses
    // them up. The other six pieces must then go to the ordinary bars of 1000.
    TBarJob job = SimpleJob({{400, 10}}, {{1000}, {800, 2, 0.0, false, true}});
    const TRectPackingOptions o = MakeBarOptions(job);
    TLengthPacking lp(o, nullptr, {});
    lp.Solve();
    ASSERT_GE(lp.CrosscutList.size(), 2u);
    // The options put ordinary rows before use-first rows, and the assertion on the next line
    // guards this index against a change in that order.
    const std::int32_t useFirst = 1; // ordinary rows come first
    ASSERT_TRUE(o.Source[useFirst].Priority);
    EXPECT_EQ(lp.CrosscutList[0]->SourceIndex, useFirst);
    EXPECT_EQ(lp.CrosscutList[0]->Count, 2u);
    for (std::size_t i = 1; i < lp.CrosscutList.size(); ++i)
        EXPECT_EQ(lp.CrosscutList[i]->SourceIndex, 0);
    // Zero here shows that the use-first row was exhausted before the solver turned to ordinary
    // bars.
    EXPECT_EQ(I::RemainingSource(lp)[useFirst], 0u);
    EXPECT_TRUE(IsSoundBarSolution(lp, o));
}

TEST(LongMaterialSolve, MergeJoinsEqualPatternsKeepingOrder) {
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{400, 10}, {300, 10}}, {{1000}, {900}}));
    TLengthPacking lp(o, nullptr, {});
    // Builds a pattern by hand from stock row, items and count. The items hold length, part row
    // and number of pieces. Merge is the only step run on these patterns, so their counts need not
    // agree with the quantities of the job.
    const auto pattern = [](std::int32_t stock, std::vector<TPartsItem> items, std::uint32_t count) {
        auto c = std::make_unique<TCrosscut>();
        c->SourceIndex = stock;
        c->PartsItems = std::move(items);
        c->Count = count;
        return c;
    };
    // The first, third and fifth patterns have the same stock and items and become one with 1 + 3
    // + 4 = 8 bars at the place of the first. The second differs in its stock row and the fourth
    // in its items, so both stay, in their old order.
    lp.CrosscutList.push_back(pattern(0, {{400, 0, 2}}, 1));
    lp.CrosscutList.push_back(pattern(1, {{400, 0, 2}}, 2));
    lp.CrosscutList.push_back(pattern(0, {{400, 0, 2}}, 3));
    lp.CrosscutList.push_back(pattern(0, {{400, 0, 1}, {300, 1, 1}}, 1));
    lp.CrosscutList.push_back(pattern(0, {{400, 0, 2}}, 4));
    lp.Merge();
    ASSERT_EQ(lp.CrosscutList.size(), 3u);
    EXPECT_EQ(lp.CrosscutList[0]->Count, 8u);
    EXPECT_EQ(lp.CrosscutList[1]->SourceIndex, 1);
    EXPECT_EQ(lp.CrosscutList[2]->PartsItems.size(), 2u);
}

TEST(LongMaterialSolve, EndProcessingCountsAndCosts) {
    struct Case {
        bool processedBar;
        bool minimizeCost;
        std::int32_t processingCount;
        double cost;
    };
    // Two processed pieces per bar, three bars of cost 10; one processing costs 0.5.
    const Case cases[] = {{true, true, 3, 31.5}, {false, true, 6, 33.0}, {true, false, 0, 0.0}};
    // On a bar with a processed end, one of its two pieces takes that end and only the other needs
    // processing: 3 for three bars, and 30 + 3 * 0.5 = 31.5 in cost. Without it both need
    // processing: 6, and 33. When cost is not minimized, both figures stay 0.
    for (const Case& c : cases) {
        TBarJob job = SimpleJob({{450, 6, true}}, {{1000, 3, 10.0, c.processedBar}}, 2);
        job.EdgeProcessing = true;
        job.ProcessedPartLength = 20;
        job.LengthsChangeAfterProcessing = -4;
        job.ProcessingCost = 0.5;
        job.MinimizeCost = c.minimizeCost;
        const TRectPackingOptions o = MakeBarOptions(job);
        TLengthPacking lp(o, nullptr, {});
        lp.Solve();
        ASSERT_EQ(lp.CrosscutList.size(), 1u) << c.processedBar;
        EXPECT_EQ(lp.CrosscutList[0]->Count, 3u);
        EXPECT_EQ(lp.ProcessingCount(), c.processingCount) << c.processedBar << c.minimizeCost;
        EXPECT_DOUBLE_EQ(lp.SumCost(), c.cost) << c.processedBar << c.minimizeCost;
        EXPECT_TRUE(IsSoundBarSolution(lp, o));
    }
}

TEST(LongMaterialSolve, ProcessedPieceTakesTheBarsProcessedEndAtItsOwnLength) {
    // A processed part's working length is 454 + 2 + 4; on a processed-end bar one
    // piece sits at the bar's end at 450 + 2.
    TBarJob job = SimpleJob({{450, 2, true}}, {{1000, 1, 0.0, true}}, 2);
    job.EdgeProcessing = true;
    job.LengthsChangeAfterProcessing = -4;
    const TRectPackingOptions o = MakeBarOptions(job);
    TLengthPacking lp(o, nullptr, {});
    lp.Solve();
    ASSERT_EQ(lp.CrosscutList.size(), 1u);
    // The working length of a piece is 450 + 4 + 2 = 456, as processing shortens it by 4. The
    // piece at the processed end needs no such allowance and takes 452, so the pattern holds 908.
    EXPECT_EQ(lp.CrosscutList[0]->SumPartsLength, 456 * 2 - 4);
    EXPECT_TRUE(IsSoundBarSolution(lp, o));
}

TEST(LongMaterialSolve, ProcessedFillNeverOverrunsAProcessedBar) {
    // The processed part grows by 50 when processed: it cannot be a target on the
    // processed bar, and as a fill piece it would take the bar's end at 1010.
    TBarJob job = SimpleJob({{1010, 1, true}, {20, 3}}, {{1000, UnlimitedCount, 0.0, true}}, 0);
    job.EdgeProcessing = true;
    job.ProcessedPartLength = 10;
    job.LengthsChangeAfterProcessing = 50;
    const TRectPackingOptions o = MakeBarOptions(job);
    TLengthPacking lp(o, nullptr, {});
    lp.Solve();
    // The long part stays open because it would need 1010 at the processed end of a 1000 bar. One
    // open piece is therefore the right result here, not an unfinished solve.
    EXPECT_EQ(lp.RemainingSumParts.load(), 1u);
    ASSERT_EQ(lp.CrosscutList.size(), 1u);
    // The bar still gets a pattern for the part that does fit: length 20, row 1, three pieces.
    EXPECT_EQ(lp.CrosscutList[0]->PartsItems, (TPartsItemDynArray{{20, 1, 3}}));
    EXPECT_TRUE(IsSoundBarSolution(lp, o));
}

TEST(LongMaterialSolve, OpenLengthFollowsThePiecesWithEndProcessing) {
    // Use-first processed bars, then ordinary ones; processing changes lengths by 10.
    for (const std::int32_t change : {10, -10}) {
        TBarJob job = SimpleJob({{600, 3, true}, {300, 5, true}, {200, 4}},
                                {{1500}, {1200, 2, 0.0, true, true}, {1000, 1, 0.0, true}}, 3);
        job.EdgeProcessing = true;
        job.ProcessedPartLength = 15;
        job.LengthsChangeAfterProcessing = change;
        job.SearchLevel = 2;
        const TRectPackingOptions o = MakeBarOptions(job);
        TStacks stacks;
        TLengthPacking lp(o, nullptr, stacks.Array);
        lp.Solve();
        EXPECT_EQ(lp.RemainingSumParts.load(), 0u);
        // The open length must be reduced by the working lengths of the parts and not by the
        // length of the pattern, which differs when a piece takes a processed end. If it were not,
        // a remainder would stay here although no part is open.
        EXPECT_EQ(lp.RemainingSumLength, 0) << "change " << change;
        EXPECT_TRUE(IsSoundBarSolution(lp, o)) << "change " << change;
        for (std::size_t i = 0; i < LengthPackingStackCount; ++i)
            while (auto branch = stacks.Pop(i)) {
                // Branches must keep the same totals, as they start from a solution that is
                // already partly cut and go on from there.
                branch->Solve();
                EXPECT_TRUE(IsSoundBarSolution(*branch, o))
                    << "change " << change << ", branch of list " << i;
            }
    }
}

TEST(LongMaterialSolve, BranchesGoToTheStackListsByBreadth) {
    struct Case {
        std::int32_t searchLevel;
        std::size_t memoryMiB;
        std::size_t listsUsed; // at most: the breadth
    };
    // The second field is the memory reported as already in use. At search level 2 it narrows the
    // breadth from six lists to five at 300 MiB and to one at 4096 MiB; level 1 uses one list in
    // any case.
    const Case cases[] = {{1, 0, 1}, {2, 0, 6}, {2, 300, 5}, {2, 4096, 1}};
    for (const Case& c : cases) {
        TBarJob job =
            SimpleJob({{480, 7}, {330, 9}, {270, 8}, {190, 11}, {120, 5}}, {{1000}, {1300, 4}, {700, 6}});
        job.SearchLevel = c.searchLevel;
        TRectPackingOptions o = MakeBarOptions(job);
        std::atomic<std::size_t> memory{c.memoryMiB * 1024 * 1024};
        // The options hold just a pointer to this number, so it must outlive the solution and the
        // branches made with them.
        o.PUsedMemory = &memory;
        TStacks stacks;
        TLengthPacking lp(o, nullptr, stacks.Array);
        // The counter of waiting branches is shared by all solutions in the process, so the test
        // compares its change and not its absolute value.
        const std::int64_t waiting = LengthSearchCounters().Waiting.load();
        lp.Solve();
        std::size_t pushed = 0;
        for (const auto& list : stacks.Lists)
            pushed += list->Count();
        // This has to be read before any branch is popped, while each pushed branch is still
        // waiting in its list.
        EXPECT_EQ(LengthSearchCounters().Waiting.load() - waiting, static_cast<std::int64_t>(pushed));
        std::size_t highest = 0;
        for (std::size_t i = 0; i < LengthPackingStackCount; ++i)
            if (stacks.Lists[i]->Count() > 0) highest = i + 1;
        EXPECT_GE(stacks.Lists[0]->Count(), 1u) << "level " << c.searchLevel;
        EXPECT_LE(highest, c.listsUsed) << "level " << c.searchLevel << ", " << c.memoryMiB << " MiB";
        // With a breadth above one, some branch must really land beyond the first list; the upper
        // limit alone would also hold if the lists after it were never used.
        if (c.listsUsed > 1) {
            EXPECT_GT(highest, 1u);
        }
        // Every branch is a sound solution of its own once solved.
        for (std::size_t i = 0; i < LengthPackingStackCount; ++i)
            if (auto branch = stacks.Pop(i)) {
                EXPECT_EQ(branch->CrosscutList.size() >= 1, true);
                branch->Solve();
                EXPECT_TRUE(IsSoundBarSolution(*branch, o));
            }
    }
}

TEST(LongMaterialSolve, TerminatedBeforeSolveKeepsInheritedPatterns) {
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{400, 5}, {300, 4}}, {{1000}}));
    {
        // A root that is stopped before it starts has no pattern, so its yield is not a number,
        // its longest space is 0 and all 5 + 4 pieces stay open.
        TLengthPacking lp(o, nullptr, {});
        lp.Terminate();
        lp.Solve();
        EXPECT_TRUE(lp.CrosscutList.empty());
        EXPECT_TRUE(std::isnan(lp.Ratio()));
        EXPECT_EQ(lp.MaxSpaceLength(), 0);
        EXPECT_EQ(lp.RemainingSumParts.load(), 9u);
    }
    TLengthPacking root(o, nullptr, {});
    TCrosscutList candidates;
    // The arguments after the list are the part row to be placed, the stock row and the number of
    // candidates wanted.
    EXPECT_FALSE(I::MakeCrosscuts(root, candidates, 0, 0, 1));
    ASSERT_EQ(candidates.size(), 1u);
    // The count is read first, because the candidate is moved into the branch on the next line.
    const std::uint32_t count = candidates[0]->Count;
    std::unique_ptr<TLengthPacking> branch = I::CreateBranch(root, std::move(candidates[0]));
    branch->Terminate();
    branch->Solve();
    ASSERT_EQ(branch->CrosscutList.size(), 1u);
    EXPECT_EQ(branch->CrosscutList[0]->Count, count);
    // Four pieces of 300 at two per bar allow two bars, so 9 - 2 * 3 = 3 pieces stay open. The
    // branch keeps the pattern it was made with even though it was stopped before solving.
    EXPECT_EQ(branch->RemainingSumParts.load(), 9u - count * 3u); // the fullest pattern: 400 + 300 + 300
}

TEST(LongMaterialSolve, TotalPartQuantityOverflowRaises) {
    // The two quantities add up to 0x100000010, one bit more than the 32-bit sum of open parts can
    // hold. The constructor must raise the error, before any solving begins.
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{400, 0xFFFFFFF0u}, {300, 0x20}}, {{1000}}));
    EXPECT_THROW(TLengthPacking(o, nullptr, {}), std::overflow_error);
}

TEST(LongMaterialSolve, RunningOutOfMemoryResetsTheSolutionAndPropagates) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve address space of their own";
#endif
    // A bar of two thousand million units: its table needs gigabytes.
    std::vector<test::TBarPart> parts;
    for (std::int32_t i = 0; i < 5; ++i)
        parts.push_back({400000000 + i * 1000, 3});
    // One use-first bar takes a piece first; the long bar's table then fails.
    const TRectPackingOptions o =
        MakeBarOptions(SimpleJob(parts, {{2000000000}, {400010000, 1, 0.0, false, true}}));
    // The solution is made outside the limited block, so the constructor is not affected and the
    // failure falls into Solve.
    TLengthPacking lp(o, nullptr, {});
    {
        // The limit ends with this block, so the checks after it can allocate again. It has to be
        // active, or the exception would prove nothing.
        test::TAddressSpaceLimit limit(std::uint64_t{512} << 20);
        ASSERT_TRUE(limit.Active());
        EXPECT_THROW(lp.Solve(), std::bad_alloc);
    }
    // The pattern cut from the use-first bar must be gone as well. After the failure the solution
    // reads as empty and unsolved, and its table no longer holds memory.
    EXPECT_TRUE(std::isnan(lp.Ratio()));
    EXPECT_TRUE(lp.CrosscutList.empty());
    EXPECT_EQ(lp.SumSourceLength(), 0);
    EXPECT_EQ(lp.SumCost(), 0.0);
    EXPECT_FALSE(lp.Solved());
    EXPECT_EQ(I::TableBytes(lp), 0u);
}

TEST(LongMaterialPatterns, ItemsAreNormalisedPerPartType) {
    struct Case {
        bool edge;
        std::vector<std::int32_t> pieces; // part rows in enumeration order, target last
        std::vector<std::pair<std::int32_t, std::int32_t>> items; // (row, count)
    };
    // Equal rows are joined into one item with a count, and the order of the items is fixed, so
    // that equal patterns compare equal. In the first case, pieces 3, 3, 2 and target 1 become 1,
    // then 3 twice, then 2. In the second, the target joins its own part and stays last. With end
    // processing the rows simply ascend.
    const Case cases[] = {
        {false, {3, 3, 2, 1}, {{1, 1}, {3, 2}, {2, 1}}}, // target alone of its part: first
        {false, {3, 2, 1, 1}, {{3, 1}, {2, 1}, {1, 2}}}, // target beside its own part
        {false, {2}, {{2, 1}}},
        {true, {3, 1, 3, 2}, {{1, 1}, {2, 1}, {3, 2}}}, // end processing: ascending rows
    };
    for (const Case& c : cases) {
        TBarJob job = SimpleJob({{500, 9}, {400, 9}, {300, 9}, {200, 9}}, {{3000}});
        job.EdgeProcessing = c.edge;
        const TRectPackingOptions o = MakeBarOptions(job);
        TLengthPacking lp(o, nullptr, {});
        TPartsItemDynArray items;
        // Pieces are handed over singly, each with count 1, so the joining is left to the
        // conversion under test.
        for (std::int32_t r : c.pieces)
            items.push_back({o.Parts[static_cast<std::size_t>(r)].Length, r, 1});
        TCrosscutOwner x = I::DPItemsToCrosscut(lp, 0, items);
        ASSERT_TRUE(x);
        std::vector<std::pair<std::int32_t, std::int32_t>> got;
        for (const TPartsItem& item : x->PartsItems)
            got.push_back({item.Index, item.Count});
        EXPECT_EQ(got, c.items);
    }
}

TEST(LongMaterialPatterns, CountAndRemainingFollowThePattern) {
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{400, 7}, {300, 9}}, {{1000}, {1000, 2}}));
    TLengthPacking lp(o, nullptr, {});
    const TPartsItemDynArray items{{300, 1, 1}, {300, 1, 1}, {400, 0, 1}};
    // Unlimited stock: limited by the parts (9 div 2 = 4); two bars only: 2.
    TCrosscutOwner unlimited = I::DPItemsToCrosscut(lp, 0, items);
    TCrosscutOwner limited = I::DPItemsToCrosscut(lp, 1, items);
    ASSERT_TRUE(unlimited && limited);
    EXPECT_EQ(o.Source[0].Count, UnlimitedCount);
    // Two pieces of 300 and one of 400 fill a bar. Nine of the first allow 4 bars and seven of the
    // second allow 7, so 4 are cut, and 7 - 4 = 3 and 9 - 8 = 1 pieces remain.
    EXPECT_EQ(unlimited->Count, 4u);
    EXPECT_EQ(limited->Count, 2u);
    EXPECT_EQ(unlimited->RemainingParts, (std::vector<std::uint32_t>{3, 1}));
    EXPECT_EQ(unlimited->RemainingSumParts, 4u);
    EXPECT_DOUBLE_EQ(unlimited->Ratio, 1.0);
    // A new count is worked out from the open parts of the solution and not from the previous
    // count of the pattern. That is why going from 4 to 1 and then up to 3 gives 7 - 3 = 4 and 9 -
    // 6 = 3.
    I::SetCrosscutCount(lp, *unlimited, 1);
    EXPECT_EQ(unlimited->RemainingParts, (std::vector<std::uint32_t>{6, 7}));
    EXPECT_EQ(unlimited->RemainingSumParts, 13u);
    I::SetCrosscutCount(lp, *unlimited, 3);
    EXPECT_EQ(unlimited->RemainingParts, (std::vector<std::uint32_t>{4, 3}));
    EXPECT_EQ(unlimited->Count, 3u);
}

TEST(LongMaterialPatterns, CandidatesOfOneStockRow) {
    const TRectPackingOptions o =
        MakeBarOptions(SimpleJob({{480, 3}, {330, 4}, {270, 4}, {190, 5}}, {{1000}}));
    TLengthPacking lp(o, nullptr, {});
    TCrosscutList one, six;
    // The flag returned is false in these ordinary cases, so whether candidates were found has to
    // be read from the list.
    EXPECT_FALSE(I::MakeCrosscuts(lp, one, 0, 0, 1));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FALSE(I::MakeCrosscuts(lp, six, 0, 0, 6));
    ASSERT_GT(six.size(), 1u);
    // The number wanted is an upper limit; fewer candidates come back when there are not enough
    // different patterns.
    EXPECT_LE(six.size(), 6u);
    // pattern 0 is the fullest and comes first in both
    EXPECT_EQ(six[0]->SumPartsLength, one[0]->SumPartsLength);
    for (const auto& c : six)
        EXPECT_LE(c->SumPartsLength, 1000);
}

// The candidates of one stock row by the selection rules, checked against the patterns that the
// enumeration gives and their scores: pattern 0; the best when it is not 0; pattern 1 when the best
// is above 1; then the second best above 1 and patterns 2 to 6, up to the number wanted.
TEST(LongMaterialPatterns, CandidatesFollowTheSelectionRules) {
    // A fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may draw other numbers with another one.
    std::mt19937 rng(5);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int withSecondBest = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<test::TBarPart> parts;
        for (int i = uni(2, 6); i-- > 0;)
            parts.push_back({uni(10, 60) * 10, static_cast<std::uint32_t>(uni(1, 5))});
        const std::int32_t barLength = uni(100, 200) * 10;
        const TRectPackingOptions o = MakeBarOptions(SimpleJob(parts, {{barLength + 500}, {barLength}}));
        const std::int32_t stock = uni(0, 1);
        const std::int32_t target = uni(0, static_cast<int>(o.Parts.size()) - 1);
        const std::int32_t wanted = uni(1, 6);
        TLengthPacking lp(o, nullptr, {});
        // The room left for other pieces once the target is on the bar. A target longer than the
        // bar has no patterns to compare, so the round is skipped.
        const std::int32_t capacity = o.Source[static_cast<std::size_t>(stock)].Length -
                                      o.Parts[static_cast<std::size_t>(target)].Length;
        if (capacity < 0) continue;

        std::vector<std::uint32_t> open;
        std::int64_t openLength = 0;
        for (const TBoard& b : o.Parts) {
            open.push_back(b.Count);
            openLength += std::int64_t{b.Length} * b.Count;
        }
        TPatternSearch search{o.Parts, open, lp.RemainingSumParts.load(), openLength, false};
        std::vector<TPartsItemDynArray> patterns;
        TSubsetSumTable table;
        // The search is told to collect more patterns than are wanted, three times as many up to
        // 15, since the best score may belong to a pattern that is not among the fullest. For a
        // single candidate, one pattern is enough.
        EnumeratePatterns(search, target, capacity, wanted == 1 ? 1 : std::min(3 * wanted, 15), patterns, 0,
                          FilterAll, table);
        // Scores on the shorter bar are raised by the ratio of the two working lengths. With bars
        // of 2000 and 1500, each score on the shorter one is multiplied by 4/3.
        const double factor = stock == 0 ? 1.0 : double(o.Source[0].Length) / double(o.Source[1].Length);
        std::vector<double> scores;
        for (const TPartsItemDynArray& p : patterns) {
            double sum = 0;
            for (const TPartsItem& piece : p)
                sum += Pow43(piece.Length) * piece.Count;
            scores.push_back(factor * sum);
        }
        int best = -1, second = -1;
        double bestValue = 0, secondValue = 0;
        for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
            // The strict comparison keeps the earlier of two equal scores as the best and lets the
            // later one become second. Scores 5, 7, 7 give best 1 and second 2. A new best passes
            // its old place down to second.
            if (scores[static_cast<std::size_t>(i)] > bestValue) {
                second = best;
                secondValue = bestValue;
                best = i;
                bestValue = scores[static_cast<std::size_t>(i)];
            } else if (scores[static_cast<std::size_t>(i)] > secondValue) {
                second = i;
                secondValue = scores[static_cast<std::size_t>(i)];
            }
        }
        // Pattern 0 is offered in every case. With four wanted, best 3 and second 2, the list
        // becomes 0, 3, 1, 2, and the filling loop below finds no place left.
        std::vector<int> expected{0};
        if (wanted > 1 && best > 0) expected.push_back(best);
        if (wanted > 2 && patterns.size() >= 2 && best > 1) expected.push_back(1);
        if (wanted > 3) {
            if (second > 1) {
                expected.push_back(second);
                ++withSecondBest;
            }
            // The filling stops at pattern 6 and passes over the best and the second best, so that
            // no pattern is offered twice.
            for (int i = 2; i <= std::min(static_cast<int>(patterns.size()) - 1, 6); ++i)
                if (static_cast<int>(expected.size()) < wanted && i != best && i != second)
                    expected.push_back(i);
        }

        TCrosscutList candidates;
        I::MakeCrosscuts(lp, candidates, target, stock, wanted);
        // Candidates are recognised by their scores, compared as exact doubles. The sum above must
        // therefore add the pieces in the same order as the engine, or rounding alone could make
        // the lists differ.
        std::vector<double> got, want;
        for (const TCrosscutOwner& c : candidates)
            got.push_back(c->SqrValue);
        for (int i : expected)
            want.push_back(scores[static_cast<std::size_t>(i)]);
        EXPECT_EQ(got, want) << "round " << round << ", wanted " << wanted;
    }
    // Without this check, a change in the random jobs could leave the rule for the second best
    // untested unnoticed.
    EXPECT_GT(withSecondBest, 0) << "the second best is offered in some rounds";
}

TEST(LongMaterialPatterns, ProcessedTargetLongerThanTheBarGivesNoCandidate) {
    TBarJob job = SimpleJob({{1000, 1, true}}, {{1000, 1, 0.0, true}}, 3);
    job.EdgeProcessing = true;
    job.LengthsChangeAfterProcessing = 10;
    // The bar is shortened to 995. With the kerf it offers 998, and the piece at the processed end
    // would need 1003, so there must be no candidate at all rather than one that overruns the bar.
    job.Stock[0].Length = 995; // working length 998 < 1000 + 3
    const TRectPackingOptions o = MakeBarOptions(job);
    TLengthPacking lp(o, nullptr, {});
    TCrosscutList candidates;
    EXPECT_FALSE(I::MakeCrosscuts(lp, candidates, 0, 0, 3));
    EXPECT_TRUE(candidates.empty());
}

TEST(LongMaterialPatterns, BalanceCountForPiecesOfOneLength) {
    const TRectPackingOptions o = MakeBarOptions(SimpleJob({{300, 99}, {200, 99}}, {{1200}, {900}}));
    TLengthPacking lp(o, nullptr, {});
    const auto pattern = [&](std::int32_t stock, TPartsItemDynArray items, std::uint32_t count) {
        TCrosscut c;
        c.SourceIndex = stock;
        c.PartsItems = std::move(items);
        c.Count = count;
        // Patterns made by hand need their total length filled in, as no engine step does it for
        // them.
        for (const auto& i : c.PartsItems)
            c.SumPartsLength += i.Length * i.Count;
        return c;
    };
    // A: 3 x 300 on 900 (3 per bar), B: 4 x 300 on 1200 (4 per bar): lcm(3, 4) / 3 = 4.
    const TCrosscut a = pattern(1, {{300, 0, 3}}, 5);
    const TCrosscut b = pattern(0, {{300, 0, 4}}, 5);
    // Four bars of three pieces hold 12, as many as three bars of four, so the two patterns can be
    // exchanged in these numbers. The result counts bars of the first pattern.
    EXPECT_EQ(I::BalanceCount(lp, a, b), 4);
    // The result -1 means that no exchange is possible: the first pattern has a single bar, pieces
    // of different lengths, or fewer than three pieces per bar.
    EXPECT_EQ(I::BalanceCount(lp, pattern(1, {{300, 0, 3}}, 1), b), -1);              // one bar
    EXPECT_EQ(I::BalanceCount(lp, pattern(1, {{300, 0, 2}, {200, 1, 1}}, 5), b), -1); // mixed lengths
    EXPECT_EQ(I::BalanceCount(lp, pattern(1, {{350, 0, 2}}, 5), pattern(0, {{350, 0, 3}}, 5)),
              -1); // < 3 per bar
}

TEST(LongMaterialPatterns, ShortBarFilledWellEndsThePass) {
    struct Case {
        double smallSource;
        std::int32_t part;
        std::vector<bool> slotsFilled; // rows tried from the shortest: 910, 1000, 2000, 3000
    };
    // Row j ends the pass when its fullest pattern's ratio exceeds (1 - point)^j.
    const Case cases[] = {
        {0.05, 455, {true, true, true, false}},  // 910/910 = 1 is not above 1; 1820/2000 > 0.9025
        {0.05, 450, {true, true, true, true}},   // 0.9 is not above 0.9025; 2700/3000 > 0.857
        {0.05, 500, {true, true, false, false}}, // 1000/1000 > 0.95
        {0.0, 500, {true, true, true, true}},    // no early end
    };
    for (const Case& c : cases) {
        TRectPackingOptions o = MakeBarOptions(SimpleJob({{c.part, 40}}, {{3000}, {2000}, {1000}, {910}}));
        o.SmallSourcePriorityPoint = c.smallSource;
        TLengthPacking lp(o, nullptr, {});
        // There is one slot per stock row, ordered from the shortest bar. A row that was not tried
        // keeps an empty slot, so the size stays 4 even when the pass ends early.
        const std::vector<TCrosscutList> slots = I::CollectCrosscuts(lp, 1);
        ASSERT_EQ(slots.size(), 4u);
        std::vector<bool> filled;
        for (const TCrosscutList& slot : slots)
            filled.push_back(!slot.empty());
        EXPECT_EQ(filled, c.slotsFilled) << c.smallSource << ", part " << c.part;
    }
}

TEST(LongMaterialPatterns, EqualSizeMergeBalancesBarCounts) {
    // 290-unit pieces: 3 on a 910 bar (ratio 0.956), 4 on a 1200 bar (0.967, ten bars).
    // Balancing takes lcm(4, 3) / 4 = 3 bars off the longer bar's pattern.
    for (const bool merge : {false, true}) {
        TBarJob job = SimpleJob({{290, 40}}, {{1200}, {910}});
        job.SameSizePartsMerge = merge;
        TRectPackingOptions o = MakeBarOptions(job);
        // With the point at 0 the limit stays 1 for every row, so a well-filled short bar cannot
        // end the pass and both slots are there to be balanced.
        o.SmallSourcePriorityPoint = 0.0;
        TLengthPacking lp(o, nullptr, {});
        const std::vector<TCrosscutList> slots = I::CollectCrosscuts(lp, 1);
        ASSERT_EQ(slots.size(), 2u);
        ASSERT_EQ(slots[1].size(), 1u);
        // The second slot belongs to the longer bar, which is stock row 0, as slots run from the
        // shortest bar upwards.
        EXPECT_EQ(slots[1][0]->SourceIndex, 0);
        // Without merging, ten bars take all 40 pieces. With it, seven bars take 28, and the 12
        // left over fill four of the shorter bars with three pieces each.
        EXPECT_EQ(slots[1][0]->Count, merge ? 7u : 10u);
        EXPECT_EQ(slots[1][0]->RemainingParts[0], merge ? 12u : 0u);
    }
}

// Random bar jobs: kerf, trims, several bar lengths with counts, use-first bars,
// end processing on and off, both objectives.
TEST(LongMaterialSolve, GeneratedJobsConvertToSoundLayouts) {
    std::mt19937 rng(2024);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        TBarJob job;
        job.Kerf = uni(0, 5);
        job.LeftTrim = uni(0, 10);
        job.RightTrim = uni(0, 10);
        // End processing, the objective and merging follow different remainders of the round
        // number, so all eight combinations come up within twelve rounds instead of being left to
        // chance.
        job.EdgeProcessing = round % 2 == 1;
        job.ProcessedPartLength = uni(0, 30);
        job.LengthsChangeAfterProcessing = uni(-20, 60);
        job.ProcessingCost = 0.25;
        job.MinimizeCost = round % 3 == 0;
        job.SameSizePartsMerge = round % 4 < 2;
        job.SearchLevel = uni(1, 2);
        const int parts = uni(1, 8);
        for (int i = 0; i < parts; ++i)
            job.Parts.push_back({uni(50, 900), static_cast<std::uint32_t>(uni(1, 12)), uni(0, 2) == 0});
        const int rows = uni(1, 4);
        for (int i = 0; i < rows; ++i) {
            test::TBarStock s;
            s.Length = uni(900, 3000);
            s.Count = uni(0, 2) == 0 ? UnlimitedCount : static_cast<std::uint32_t>(uni(1, 6));
            s.Cost = uni(1, 30);
            s.Processed = uni(0, 1) == 1;
            s.UseFirst = uni(0, 4) == 0;
            job.Stock.push_back(s);
        }
        job.Stock.push_back({3100, UnlimitedCount, 40.0, false, false}); // everything fits somewhere
        const TRectPackingOptions o = MakeBarOptions(job);
        TStacks stacks;
        TLengthPacking lp(o, nullptr, stacks.Array);
        lp.Solve();
        ASSERT_TRUE(IsSoundBarSolution(lp, o)) << "round " << round;
        // Merging changes the pattern list and its counts, so the solution is checked once more.
        // The open parts and the used length have to stay as they were.
        lp.Merge();
        ASSERT_TRUE(IsSoundBarSolution(lp, o)) << "round " << round << " after merging";
        // At most six branches are solved per round, counted over all lists, to keep the running
        // time down.
        int solved = 0;
        for (std::size_t i = 0; i < LengthPackingStackCount && solved < 6; ++i)
            while (auto branch = stacks.Pop(i)) {
                branch->Solve();
                ASSERT_TRUE(IsSoundBarSolution(*branch, o)) << "round " << round << ", branch of list " << i;
                if (++solved == 6) break;
            }
    }
}

// The state a branch must have when taken up: the solution it came from with
// the same patterns applied one by one, and then its own.
::testing::AssertionResult SameSolutionState(TLengthPacking& a, TLengthPacking& b) {
    // The totals are compared as well as the lists, since a branch carries them along and a wrong
    // total would mislead the solving that follows.
    if (I::RemainingParts(a) != I::RemainingParts(b))
        return ::testing::AssertionFailure() << "open parts differ";
    if (I::RemainingSource(a) != I::RemainingSource(b))
        return ::testing::AssertionFailure() << "open bars differ";
    if (a.RemainingSumParts.load() != b.RemainingSumParts.load())
        return ::testing::AssertionFailure()
               << "open sum " << a.RemainingSumParts.load() << " != " << b.RemainingSumParts.load();
    if (a.RemainingSumLength != b.RemainingSumLength)
        return ::testing::AssertionFailure()
               << "open length " << a.RemainingSumLength << " != " << b.RemainingSumLength;
    if (a.SumSourceLength() != b.SumSourceLength())
        return ::testing::AssertionFailure()
               << "used length " << a.SumSourceLength() << " != " << b.SumSourceLength();
    if (a.CrosscutList.size() != b.CrosscutList.size())
        return ::testing::AssertionFailure()
               << a.CrosscutList.size() << " patterns against " << b.CrosscutList.size();
    for (std::size_t i = 0; i < a.CrosscutList.size(); ++i) {
        const TCrosscut& x = *a.CrosscutList[i];
        const TCrosscut& y = *b.CrosscutList[i];
        // Everything is compared exactly, floating-point values included, as both sides should
        // have come through the same calculations. A yield that is not a number counts as
        // different here.
        if (x.SourceIndex != y.SourceIndex || x.Count != y.Count || x.SumPartsLength != y.SumPartsLength ||
            x.PartsItems != y.PartsItems || !(x.Ratio == y.Ratio) || x.SqrValue != y.SqrValue)
            return ::testing::AssertionFailure() << "pattern " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// What the run reads of a solved solution before it is made whole, and its layouts.
::testing::AssertionResult SameFigures(TLengthPacking& a, TLengthPacking& b) {
    // Two yields that are not numbers count as equal, because a solution without patterns reports
    // its yield in this way.
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    // The number of patterns is asked through PatternCount and not through the size of the list,
    // as a deferred solution has its earlier patterns still in the chain.
    if (a.PatternCount() != b.PatternCount())
        return ::testing::AssertionFailure() << a.PatternCount() << " patterns against " << b.PatternCount();
    if (a.MaxSpaceLength() != b.MaxSpaceLength()) return ::testing::AssertionFailure() << "longest space";
    if (a.SumSourceLength() != b.SumSourceLength()) return ::testing::AssertionFailure() << "used length";
    if (!same(a.SumCost(), b.SumCost()) || a.ProcessingCount() != b.ProcessingCount())
        return ::testing::AssertionFailure() << "cost " << a.SumCost() << " against " << b.SumCost();
    if (!same(a.Ratio(), b.Ratio())) return ::testing::AssertionFailure() << "yield";
    if (a.RemainingSumParts.load() != b.RemainingSumParts.load())
        return ::testing::AssertionFailure() << "open parts";
    // Conversion has to work on a deferred solution too, so both sides are converted here without
    // making either whole first.
    const std::unique_ptr<TRectPacking> x = a.ToCreateRectPacking();
    const std::unique_ptr<TRectPacking> y = b.ToCreateRectPacking();
    if (x->PanelSawList.size() != y->PanelSawList.size()) return ::testing::AssertionFailure() << "layouts";
    for (std::size_t i = 0; i < x->PanelSawList.size(); ++i) {
        const TPanelSaw& l = *x->PanelSawList[i];
        const TPanelSaw& m = *y->PanelSawList[i];
        if (l.SourceIndex != m.SourceIndex || l.Count != m.Count || l.PartsQtyList != m.PartsQtyList ||
            l.LayoutNumber != m.LayoutNumber)
            return ::testing::AssertionFailure() << "layout " << i << " differs";
    }
    if (x->RemainingSource != y->RemainingSource) return ::testing::AssertionFailure() << "open bars";
    return ::testing::AssertionSuccess();
}

// Branches are kept as chains of patterns and made whole when taken up: taken
// up after the solution they came from went on and was freed, each equals
// that solution at its step with the branch's pattern applied, and solves to
// the same patterns. Taken up deferred (the earlier patterns left in the
// chain), the same branch solves to the same figures and layouts, and made
// whole it is the same solution.
TEST(LongMaterialSolve, BranchesTakenUpLaterEqualTheirSolutionAtTheirStep) {
    std::mt19937 rng(77);
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        TBarJob job;
        job.Kerf = uni(0, 4);
        job.EdgeProcessing = round % 2 == 1;
        job.ProcessedPartLength = uni(0, 20);
        job.LengthsChangeAfterProcessing = uni(-10, 30);
        job.SameSizePartsMerge = round % 3 == 0;
        job.MinimizeCost = round % 4 < 2;
        job.ProcessingCost = uni(0, 5);
        const int parts = uni(2, 9);
        for (int i = 0; i < parts; ++i)
            job.Parts.push_back({uni(60, 700), static_cast<std::uint32_t>(uni(1, 15)), uni(0, 2) == 0});
        const int rows = uni(1, 3);
        for (int i = 0; i < rows; ++i)
            job.Stock.push_back({uni(800, 2500),
                                 uni(0, 1) == 0 ? UnlimitedCount : static_cast<std::uint32_t>(uni(2, 8)),
                                 uni(1, 40) * 0.7, uni(0, 1) == 1, false});
        job.Stock.push_back({2600, UnlimitedCount, 55.3});
        const TRectPackingOptions o = MakeBarOptions(job);

        // Holds the same branch twice, for the two ways of taking it up, together with a solution
        // built step by step that shows what both must equal.
        struct TKept {
            std::unique_ptr<TLengthBranch> Branch, Deferred;
            std::unique_ptr<TLengthPacking> Expected;
        };
        std::vector<TKept> kept;
        {
            // The root lives in this inner block, so it is freed before any branch is taken up. A
            // branch that still leaned on its origin would fail below.
            TLengthPacking root(o, nullptr, {});
            for (int step = 0; step < 60 && root.RemainingSumParts.load() > 0; ++step) {
                TCrosscutList candidates;
                for (TCrosscutList& slot : I::CollectCrosscuts(root, 6))
                    for (TCrosscutOwner& c : slot)
                        if (c) candidates.push_back(std::move(c));
                if (candidates.empty()) break;
                // The first candidate is left out because the root itself goes on with it, as the
                // solver would; the others become branches.
                for (std::size_t i = 1; i < candidates.size(); ++i) {
                    TKept k;
                    k.Expected =
                        std::make_unique<TLengthPacking>(o, nullptr, TLengthPackingThreadListDynArray{});
                    // Applying a pattern takes ownership of it, so the expected solution gets
                    // copies and the root keeps its own.
                    for (const TCrosscutOwner& c : root.CrosscutList)
                        I::ApplyCrosscut(*k.Expected, std::make_unique<TCrosscut>(*c));
                    I::ApplyCrosscut(*k.Expected, std::make_unique<TCrosscut>(*candidates[i]));
                    // The deferred branch is given a copy and comes first, since the next line
                    // moves the candidate away.
                    k.Deferred = I::KeepBranch(root, std::make_unique<TCrosscut>(*candidates[i]));
                    k.Branch = I::KeepBranch(root, std::move(candidates[i]));
                    kept.push_back(std::move(k));
                }
                // Applied last, because the branches of this step must be recorded from the state
                // before the root moves on.
                I::ApplyCrosscut(root, std::move(candidates.front()));
            }
        }
        // Every third branch is compared, which limits the work and still takes in early and late
        // steps.
        for (std::size_t i = 0; i < kept.size(); i += 3) {
            TKept& k = kept[i];
            const std::string at = "round " + std::to_string(round) + ", branch " + std::to_string(i);
            // These figures are read while the branch is still a chain, so they must be right
            // without rebuilding the solution.
            EXPECT_EQ(k.Branch->PatternCount(), k.Expected->CrosscutList.size()) << at;
            EXPECT_EQ(k.Branch->SumSourceLength(), k.Expected->SumSourceLength()) << at;
            EXPECT_EQ(k.Branch->RemainingSumLength(), k.Expected->RemainingSumLength) << at;
            std::unique_ptr<TLengthPacking> taken = k.Branch->TakeUp();
            // The branch is freed at once, so the solution taken from it has to stand on its own
            // during the checks and the solving.
            k.Branch.reset();
            ASSERT_TRUE(SameSolutionState(*taken, *k.Expected)) << at;
            taken->Solve();
            k.Expected->Solve();
            ASSERT_TRUE(SameSolutionState(*taken, *k.Expected)) << at << ", solved";
            ASSERT_TRUE(IsSoundBarSolution(*taken, o)) << at;

            std::unique_ptr<TLengthPacking> deferred = k.Deferred->TakeUpDeferred();
            k.Deferred.reset();
            EXPECT_FALSE(deferred->Whole()) << at;
            deferred->Solve();
            // The figures are compared before MakeWhole, since the deferred solution must give
            // them with its earlier patterns still in the chain. The full state can be compared
            // only afterwards.
            ASSERT_TRUE(SameFigures(*deferred, *taken)) << at << ", deferred";
            deferred->MakeWhole();
            EXPECT_TRUE(deferred->Whole()) << at;
            ASSERT_TRUE(SameSolutionState(*deferred, *taken)) << at << ", deferred made whole";
            ++compared;
        }
    }
    // Guards against jobs that yield too few branches, with which the loop above would pass almost
    // without comparing anything.
    EXPECT_GT(compared, 100);
}

// A chain of patterns as long as any job makes is freed without running out
// of stack, also while a branch still holds part of it.
TEST(LongMaterialSolve, LongPatternChainsAreFreedWithoutRecursion) {
    TCrosscut c;
    c.SourceIndex = 0;
    c.Count = 1;
    c.PartsItems = {{100, 0, 1}};
    // With 0 no one else holds the chain and it is freed down to its start. With 500000 a second
    // owner holds the lower half, and freeing must stop there.
    for (const std::size_t held : {std::size_t{0}, std::size_t{500000}}) {
        TPatternChain chain;
        TPatternChain middle;
        for (std::size_t i = 0; i < 1000000; ++i) {
            // Moving the old chain into the new node leaves that node as its one owner. Freeing
            // the head therefore releases a million nodes in turn, which would nest as deeply if
            // each node simply destroyed the one before it.
            chain = std::make_shared<TPatternNode>(std::move(chain), c);
            if (held != 0 && i + 1 == held) middle = chain;
        }
        EXPECT_EQ(chain->Depth(), 1000000u);
        chain.reset();
        if (held != 0) {
            ASSERT_TRUE(middle);
            EXPECT_EQ(middle->Depth(), held);
            // A count of 1 shows that the upper half is really gone: the node above the middle
            // held the other reference to it.
            EXPECT_EQ(middle.use_count(), 1);
        }
    }
}

// Falkenauer's bin packing instances (as extracted by the bench build): every
// result converts to sound bars, places every item and uses no fewer bars than
// the optimum.
TEST(LongMaterialSolve, FalkenauerInstancesConvertToSoundLayouts) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TAVELMORIN_BENCH_DATA_DIR) / "1d";
    // The instance files are optional data, so a missing directory skips the test and does not
    // fail it.
    if (!fs::is_directory(root / "Falkenauer")) GTEST_SKIP() << "instance sets not extracted";
    std::map<std::string, std::int64_t> optimum;
    {
        std::ifstream in(root / "Bounds.txt");
        std::string name;
        std::int64_t lb = 0, ub = 0;
        // Each line gives a name, a lower and an upper bound. The lower one is kept, as no valid
        // result can use fewer bars.
        while (in >> name >> lb >> ub)
            optimum[name] = lb;
    }
    int instances = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Falkenauer")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::int64_t n = 0, capacity = 0;
        in >> n >> capacity;
        // Equal lengths become one part row with a count, which is how a job states its demand.
        // The file lists the number of items, the capacity and then the items one by one.
        std::map<std::int32_t, std::uint32_t> counts;
        for (std::int64_t i = 0, w = 0; i < n && in >> w; ++i)
            ++counts[static_cast<std::int32_t>(w)];
        TBarJob job;
        for (const auto& [length, count] : counts)
            job.Parts.push_back({length, count});
        job.Stock.push_back({static_cast<std::int32_t>(capacity)});
        const TRectPackingOptions o = MakeBarOptions(job);
        TLengthPacking lp(o, nullptr, {});
        lp.Solve();
        lp.Merge();
        const std::string name = entry.path().stem().string();
        EXPECT_EQ(lp.RemainingSumParts.load(), 0u) << name;
        ASSERT_TRUE(IsSoundBarSolution(lp, o)) << name;
        std::int64_t bars = 0;
        for (const TCrosscutOwner& c : lp.CrosscutList)
            bars += c->Count;
        // The name is looked up first, because reading a missing name through the index operator
        // would insert 0 and let the next check pass with any number of bars.
        ASSERT_TRUE(optimum.contains(name)) << name;
        EXPECT_GE(bars, optimum[name]) << name;
        ++instances;
    }
    // A fixed number of instances makes the test fail when the data was extracted only in part.
    EXPECT_EQ(instances, 160);
}

} // namespace
} // namespace tvm
