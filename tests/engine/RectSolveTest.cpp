/*
 * Checks the solver from its small rules up to whole jobs. The first tests fix the numbers that
 * steer it: target width, stock penalties, answer limit and the comparison of two layouts. The
 * next ones run Solve, PrioritySolve or RootBoardSolve on small jobs with a known outcome,
 * including parts that fit nowhere and solves that are stopped. The last ones solve random jobs,
 * repeat one job on different thread counts and read benchmark instances, where the layouts are
 * not known beforehand and are judged by validity and completeness. Jobs take a pointer to a
 * memory counter that the test owns, so the counter must outlive the solve.
 */
#include "engine/RectSolve.h"

#include "engine/RectPacking.h"
#include "engine_fixtures.h"
#include "layout_check.h"
#include "solve2d_fixtures.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <tbb/global_control.h>
#include <thread>

namespace tvm {
namespace {

using test::Row;
using test::SolutionText;
using test::SortedJob;

constexpr std::size_t kMiB = std::size_t{1} << 20;

TBoard UseFirst(std::int32_t cx, std::int32_t cy, std::uint32_t count) {
    return Row(cx, cy, count, true);
}
TBoard Stock(std::int32_t cx, std::int32_t cy, std::uint32_t count) {
    return Row(cx, cy, count, false);
}

TEST(RectSolve, TargetPartsPerStockRowByAreaRatio) {
    // Pairs of area ratio and target width. The bounds 16, 32 and 64 still belong to the wider
    // value: 16 gives 4, 17 gives 3.
    const std::pair<std::int64_t, std::int32_t> cases[] = {{1, 4},  {16, 4}, {17, 3}, {32, 3},
                                                           {33, 2}, {64, 2}, {65, 1}, {1000, 1}};
    for (const auto& [ratio, width] : cases)
        EXPECT_EQ(GetTargetWidth(ratio), width) << ratio;
}

TEST(RectSolve, SmallerStockPenaltiesAndBounds) {
    // 0.05: the first three rows tried carry penalties 0, 0.05 and 0.0975.
    const double penalties[] = {0.0, 0.05, 0.0975};
    // Row k is weighted by (1 - p) to the power k: for k = 2 that is 0.95 * 0.95 = 0.9025, a
    // penalty of 0.0975. With p = 1 and k = 0, zero to the power zero has to come out as 1.
    for (std::int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(1.0 - SourcePriorityPower(0.05, k), penalties[k], 1e-12) << k;
    // 0: no penalty, and a bound of 1 that no yield exceeds.
    for (std::int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(SourcePriorityPower(0.0, k), 1.0) << k;
    // 1: everything after the first row is worth nothing, the first row keeps its score.
    EXPECT_EQ(SourcePriorityPower(1.0, 0), 1.0);
    EXPECT_EQ(SourcePriorityPower(1.0, 1), 0.0);
}

// Nine 60 x 60 parts: the small stock, tried first, takes one (yield 0.36);
// the large one, tried second, takes all nine (0.81) less the second row's
// penalty, and still wins.
TEST(RectSolve, AnswersOfTheSecondStockRowTriedCarryItsPenalty) {
    for (const double point : {0.0, 0.05, 0.2}) {
        std::atomic<std::size_t> memory{0};
        TRectPackingOptions o =
            SortedJob({Row(60, 60, 9, false)},
                      {Stock(200, 200, UnlimitedCount), Stock(100, 100, UnlimitedCount)}, 0, &memory);
        o.SmallSourcePriorityPoint = point;
        TRectPacking rp(o, {});
        Solve(rp);
        ASSERT_EQ(rp.PanelSawList.size(), 1u) << point;
        const TPanelSaw& layout = *rp.PanelSawList.front();
        EXPECT_EQ(o.Source[static_cast<std::size_t>(layout.SourceIndex)].Size, (TSize{200, 200})) << point;
        // The penalty is subtracted, not multiplied: at 0.05 the value is 0.76, where 0.81 * 0.95
        // would give 0.7695. At 0.2 it is 0.61, still above the 0.36 of the small stock.
        EXPECT_NEAR(layout.CompValue, 0.81 - point, 1e-12) << point;
    }
}

TEST(RectSolve, AnswerLimitByMemoryInUse) {
    // The limit drops at 512, 1024 and 2048 MiB, and each of these figures already has the lower
    // limit. It stays at 1 for the largest figures here, so a step can still give an answer.
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {0, 4},           {512 * kMiB - 1, 4}, {512 * kMiB, 3},
        {600 * kMiB, 3},  {1024 * kMiB, 2},    {2048 * kMiB - 1, 2},
        {2048 * kMiB, 1}, {3072 * kMiB, 1},    {5120 * kMiB, 1}};
    for (const auto& [memory, limit] : cases)
        EXPECT_EQ(GetAnswerLimit(memory), limit) << memory;
}

// Answer j of a step goes to stack list min(j - 1, lists - 1): with four lists,
// a limit of L answers can fill lists 0 to L - 2 only.
TEST(RectSolve, InjectedMemoryFigureLimitsTheAlternativesPushed) {
    struct Case {
        std::size_t Memory;
        std::size_t FilledLists;
    };
    // The answer limits behind these cases are 4, 3, 2 and 1, so 3, 2, 1 and 0 lists fill: the
    // first answer stays in the solution itself and takes no list.
    for (const Case c : {Case{0, 3}, Case{600 * kMiB, 2}, Case{1536 * kMiB, 1}, Case{3072 * kMiB, 0}}) {
        // The solver is given the memory in use through this counter, so the test can set a high
        // figure without allocating anything.
        std::atomic<std::size_t> memory{c.Memory};
        const TRectPackingOptions o = SortedJob(
            {Row(50, 40, 3), Row(45, 30, 4), Row(35, 25, 5), Row(30, 20, 6), Row(22, 15, 5)},
            {Stock(100, 100, UnlimitedCount), Stock(110, 90, UnlimitedCount), Stock(120, 80, UnlimitedCount)},
            2, &memory);
        TRectPackingThreadList stacks[4];
        TRectPacking rp(o, {&stacks[0], &stacks[1], &stacks[2], &stacks[3]});
        Solve(rp);
        EXPECT_TRUE(test::IsValidSolution(rp, o));
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(stacks[k].Count() > 0, k < c.FilledLists) << c.Memory << " list " << k;
            stacks[k].Locked([&](auto& items) {
                for (const auto& alt : items) {
                    EXPECT_FALSE(alt->PanelSawList.empty());
                    // An alternative is a whole solution of its own, so its layouts must point at
                    // it and not at the solution it was branched from.
                    EXPECT_EQ(alt->PanelSawList.back()->RectPacking, alt.get());
                    EXPECT_TRUE(test::IsValidSolution(*alt, o));
                }
            });
        }
    }
}

TEST(RectSolve, NoTrialsReturnsTheGreedyLayoutAndTrialsNeverMakeItWorse) {
    std::atomic<std::size_t> memory{0};
    TRectPackingOptions o = SortedJob({Row(45, 30, 5), Row(30, 20, 7), Row(12, 9, 9)},
                                      {Stock(100, 100, UnlimitedCount)}, 2, &memory);
    o.MaxTryCount = 0;
    TRectPacking greedyOwner(o, {});
    const auto greedy = RootBoardSolve(greedyOwner, 0, 0, false);
    ASSERT_TRUE(greedy);
    EXPECT_TRUE(test::IsValidLayout(*greedy, o));

    // Solving a panel directly, with a stack list supplied by hand, must give the same tree as
    // RootBoardSolve when no trials are allowed. The list is declared before the panel that points
    // to it, so it is destroyed later.
    TPanelSawStackList stacks(32);
    TPanelSaw manual(&greedyOwner, 0, 0);
    manual.PanelStackList = &stacks;
    Solve(manual, 0);
    EXPECT_EQ(test::TreeText(*greedy), test::TreeText(manual));

    o.MaxTryCount = 3000;
    TRectPacking explored(o, {});
    const auto best = RootBoardSolve(explored, 0, 0, false);
    ASSERT_TRUE(best);
    // Equal is allowed, since the trials may find nothing better; a negative result would mean
    // that the greedy answer was lost.
    EXPECT_GE(ComparePanelSaw(explored, *best, *greedy), 0);
    EXPECT_TRUE(test::IsValidLayout(*best, o));
}

TEST(RectSolve, ComparePanelSawRanksByScoreThenRemnant) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = SortedJob({Row(10, 100, 2, false)}, {Stock(100, 100, 1)}, 0, &memory);
    TRectPacking rp(o, {});
    // A: one block and one free space 90 x 100; B: the same block, the space cut in two.
    TPanelSaw a(&rp, 0, 0);
    // The part is as high as the panel, so one vertical cut at 10 gives a finished block and a
    // rest of 90 x 100. Layout B then halves the rest into two pieces of 45 x 100, which leaves
    // the score equal and changes the remnant alone.
    a.VCut(a.RootNode.get(), 10);
    test::MakeBlock(a, a.RootNode->Child[0].get(), 0, 1, 1);
    TPanelSaw b(&rp, 0, 0);
    b.VCut(b.RootNode.get(), 10);
    test::MakeBlock(b, b.RootNode->Child[0].get(), 0, 1, 1);
    b.VCut(b.RootNode->Child[1].get(), 45);

    EXPECT_EQ(ComparePanelSaw(rp, a, a), 0);
    EXPECT_EQ(ComparePanelSaw(rp, a, b), 1); // yield 0.1: the larger remnant value wins
    EXPECT_EQ(ComparePanelSaw(rp, b, a), -1);
    b.FSumPartsValue = 1.0; // the score decides first
    EXPECT_EQ(ComparePanelSaw(rp, b, a), 1);
    EXPECT_EQ(ComparePanelSaw(rp, a, b), -1);
}

// Equal scores and equal pieces per block: A has fewer cuts nested in the same
// direction, B keeps its remnant whole. Above 0.9 the cut count decides, else the remnant.
TEST(RectSolve, ComparePanelSawTieBreakOrderFollowsTheYield) {
    struct Case {
        std::int32_t BlockHeight;
        int AOverB;
    };
    for (const Case c : {Case{96, 1}, Case{70, -1}, Case{40, -1}}) {
        std::atomic<std::size_t> memory{0};
        const std::int32_t h = c.BlockHeight;
        // The heights are even, so two half pieces cover the same area as a whole one, 48 + 48 =
        // 96, and the scores tie. Row 0 is the whole piece and row 1 the half; MakeBlock below
        // uses these indices.
        const TRectPackingOptions o =
            SortedJob({Row(100, h, 2, false), Row(100, h / 2, 2, false)}, {Stock(100, 100, 1)}, 0, &memory);
        TRectPacking rp(o, {});
        TPanelSaw a(&rp, 0, 0);
        a.HCut(a.RootNode.get(), h);
        test::MakeBlock(a, a.RootNode->Child[0].get(), 0, 1, 1);
        // A splits its remnant with a cut in the other direction, while B nests a second
        // horizontal cut inside the first and leaves its remnant whole.
        a.VCut(a.RootNode->Child[1].get(), 50);
        TPanelSaw b(&rp, 0, 0);
        b.HCut(b.RootNode.get(), h);
        b.HCut(b.RootNode->Child[0].get(), h / 2);
        test::MakeBlock(b, b.RootNode->Child[0]->Child[0].get(), 1, 1, 1);
        test::MakeBlock(b, b.RootNode->Child[0]->Child[1].get(), 1, 1, 1);

        const TMethodOfLeavingRemnants mr = o.MethodOfLeavingRemnants;
        // These check the setup: the first three tie the earlier criteria, the last two make the
        // later ones disagree. If one failed, something other than the tie-break could decide the
        // results below.
        ASSERT_DOUBLE_EQ(a.GetVRatio(true), h / 100.0);
        ASSERT_DOUBLE_EQ(b.GetVRatio(true), h / 100.0);
        ASSERT_DOUBLE_EQ(a.AvgNumArrayParts(), b.AvgNumArrayParts());
        ASSERT_LT(a.RotationsNumber(), b.RotationsNumber());
        ASSERT_LT(a.GetSpaceValueEx(mr), b.GetSpaceValueEx(mr));
        EXPECT_EQ(ComparePanelSaw(rp, a, b), c.AOverB) << "block height " << h;
        EXPECT_EQ(ComparePanelSaw(rp, b, a), -c.AOverB) << "block height " << h;
    }
}

TEST(RectSolve, UseFirstStockIsSolvedFirst) {
    std::atomic<std::size_t> memory{0};
    // The large stock could take the 50 parts on one panel. Each 400 x 400 panel takes 16, so the
    // two use-first panels hold 32 and the other 18 go to the large stock. That makes two layouts
    // at least, the first with count 2 because its panels are equal.
    const TRectPackingOptions o = SortedJob(
        {Row(100, 100, 50)}, {Stock(1000, 1000, UnlimitedCount), UseFirst(400, 400, 2)}, 0, &memory);
    ASSERT_TRUE(o.Source[1].Priority);
    TRectPacking rp(o, {});
    Solve(rp);
    ASSERT_TRUE(test::IsValidSolution(rp, o));
    ASSERT_GE(rp.PanelSawList.size(), 2u);
    EXPECT_EQ(rp.PanelSawList[0]->SourceIndex, 1);
    EXPECT_EQ(rp.PanelSawList[0]->Count, 2u);
    EXPECT_EQ(rp.RemainingSource[1], 0u);
    EXPECT_EQ(rp.RemainingSumParts, 0u);
    for (std::size_t i = 0; i < rp.PanelSawList.size(); ++i)
        EXPECT_EQ(rp.PanelSawList[i]->LayoutNumber, static_cast<std::int32_t>(i));
    EXPECT_DOUBLE_EQ(rp.Progress(), 1.0);
}

TEST(RectSolve, UseFirstRowsThatSufficeSolveTheWholeJob) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = SortedJob({Row(100, 100, 9), Row(50, 50, 6)},
                                            {UseFirst(300, 300, 1), UseFirst(200, 200, 2)}, 0, &memory);
    TRectPacking rp(o, {});
    // PrioritySolve is called alone. The use-first rows have an area of 170000 for parts of
    // 105000, so it has to finish the job without ordinary stock.
    PrioritySolve(rp);
    EXPECT_EQ(rp.RemainingSumParts, 0u);
    ASSERT_FALSE(rp.PanelSawList.empty());
    EXPECT_EQ(o.Source[static_cast<std::size_t>(rp.PanelSawList.front()->SourceIndex)].Size,
              (TSize{200, 200}))
        << "the smaller use-first row comes first";
    for (const auto& layout : rp.PanelSawList)
        EXPECT_TRUE(o.Source[static_cast<std::size_t>(layout->SourceIndex)].Priority);
    EXPECT_TRUE(test::IsValidSolution(rp, o));
}

// A 300 x 300 part (row 0) that no 200 x 200 stock holds, beside four 40 x 30 parts.
TRectPackingOptions OversizedFirstRowJob(const std::atomic<std::size_t>* memory) {
    return SortedJob({Row(300, 300, 1, false), Row(40, 30, 4)}, {Stock(200, 200, UnlimitedCount)}, 0, memory);
}

TEST(RectSolve, PartThatFitsNoStockStaysUnplaced) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = OversizedFirstRowJob(&memory);
    TRectPacking rp(o, {});
    Solve(rp);
    EXPECT_EQ(rp.RemainingParts[0], 1u);
    EXPECT_EQ(rp.RemainingParts[1], 0u);
    EXPECT_TRUE(test::IsValidSolution(rp, o));
}

TEST(RectSolve, TargetThatFitsNoStockGivesNoLayout) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = OversizedFirstRowJob(&memory);
    TRectPacking rp(o, {});
    // The third argument is the part row to place. Null is the answer for one that fits nowhere,
    // and the solution stays usable: the next call places the four 40 x 30 parts.
    EXPECT_EQ(RootBoardSolve(rp, 0, 0, false), nullptr);
    const auto layout = RootBoardSolve(rp, 0, 1, false);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->PartsQtyList.at(1), 4u);
    EXPECT_TRUE(test::IsValidLayout(*layout, o));
}

TEST(RectSolve, SolveStoppedWhileRunningHoldsNoLayout) {
    std::atomic<std::size_t> memory{0};
    std::vector<TBoard> parts;
    // Sizes come from fixed arithmetic, with widths from 20 to 219 and heights from 20 to 169, so
    // the job is the same on each run. Its 300 pieces give the stopper time to act.
    for (int i = 0; i < 60; ++i)
        parts.push_back(Row(20 + (i * 37) % 200, 20 + (i * 53) % 150, 5));
    const TRectPackingOptions o = SortedJob(parts, {Stock(600, 400, UnlimitedCount)}, 3, &memory);
    TRectPacking rp(o, {});
    std::atomic<bool> returned{false};
    // Progress and Terminate are called from this second thread while Solve runs. The returned
    // flag ends the wait if the solve finishes without reporting progress; otherwise the join
    // below could hang.
    std::thread stopper([&] {
        // Stops the solve once its first layout is placed.
        while (!(rp.Progress() > 0.0) && !returned)
            std::this_thread::yield();
        rp.Terminate();
    });
    Solve(rp);
    returned = true;
    stopper.join();
    // On a heavily loaded machine the solve may end before the stopper runs.
    if (!(rp.Progress() < 1.0)) GTEST_SKIP() << "the solve ended before it was stopped";
    // A stopped solve gives up the layouts it had placed, so an unfinished job can't pass for an
    // answer.
    EXPECT_TRUE(rp.PanelSawList.empty());
    EXPECT_TRUE(std::isnan(rp.Ratio()));
}

TEST(RectSolve, TerminatedSolveHoldsNoLayout) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o =
        SortedJob({Row(45, 30, 5), Row(30, 20, 7)}, {Stock(100, 100, UnlimitedCount)}, 2, &memory);
    {
        TRectPacking rp(o, {});
        rp.Terminate();
        Solve(rp);
        EXPECT_TRUE(rp.PanelSawList.empty());
        EXPECT_TRUE(std::isnan(rp.Ratio()));
        EXPECT_FALSE(rp.Solving());
    }
    {
        // A solution that already holds layouts (as one taken from a stack list) is emptied too.
        TRectPacking rp(o, {});
        Solve(rp);
        ASSERT_FALSE(rp.PanelSawList.empty());
        // A value above zero is needed first; otherwise the zero expected of the field below would
        // not show that it was reset.
        ASSERT_GT(rp.SpaceValue(), 0.0);
        rp.Terminate();
        Solve(rp);
        EXPECT_TRUE(rp.PanelSawList.empty());
        EXPECT_EQ(rp.FSpaceValue, 0.0);
        EXPECT_FALSE(rp.Solving());
    }
}

// Random small jobs: kerf, trims, per-part rotation, several stock sizes with
// counts, use-first stock and a longest-cut limit.
TRectPackingOptions RandomJob(std::mt19937& rng, const std::atomic<std::size_t>* memory) {
    // Both ends are included. The draws share one generator, so adding or removing a pick changes
    // the rest of this job and the jobs after it for the same seed.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::int32_t kerf = std::array{0, 1, 3, 5}[static_cast<std::size_t>(pick(0, 3))];
    std::vector<TBoard> stock;
    const int stockRows = pick(1, 3);
    for (int i = 0; i < stockRows; ++i) {
        const std::uint32_t count = pick(0, 2) == 0 ? UnlimitedCount : static_cast<std::uint32_t>(pick(1, 4));
        stock.push_back(Stock(pick(150, 900), pick(150, 700), count));
    }
    if (pick(0, 2) == 0)
        stock.push_back(UseFirst(pick(100, 500), pick(100, 400), static_cast<std::uint32_t>(pick(1, 2))));
    // Parts measure at most 320 x 320, so this unlimited row has room for any of them. It joins in
    // about one job of four and lets the corpus test ask for complete placement.
    if (pick(0, 3) == 0) stock.push_back(Stock(900, 700, UnlimitedCount));
    std::vector<TBoard> parts;
    const int partRows = pick(1, 8);
    const bool allTurn = pick(0, 2) == 0;
    for (int i = 0; i < partRows; ++i)
        parts.push_back(Row(pick(10, 320), pick(10, 320), static_cast<std::uint32_t>(pick(1, 6)),
                            allTurn || pick(0, 1) == 1));
    TRectPackingOptions o = SortedJob(std::move(parts), std::move(stock), kerf, memory);
    o.LeftTrimSize = pick(0, 10);
    o.RightTrimSize = pick(0, 10);
    o.TopTrimSize = pick(0, 10);
    o.BottomTrimSize = pick(0, 10);
    if (pick(0, 3) == 0) o.MaxCutLength = pick(300, 800);
    o.MethodOfLeavingRemnants = static_cast<TMethodOfLeavingRemnants>(pick(0, 2));
    o.MinimizeCost = pick(0, 4) == 0;
    o.MaxTryCount = 200;
    o.MaxImprovementCount = 50;
    return o;
}

TEST(RectSolve, GeneratedCorpusGivesSoundLayouts) {
    std::mt19937 rng(20241219);
    std::atomic<std::size_t> memory{0};
    for (int job = 0; job < 300; ++job) {
        const TRectPackingOptions o = RandomJob(rng, &memory);
        TRectPackingThreadList alternatives;
        // Every third job gets a list for alternatives and the others get none, so the solver runs
        // both with and without a place to push them.
        TRectPacking rp(o, job % 3 == 0 ? TRectPackingThreadListDynArray{&alternatives}
                                        : TRectPackingThreadListDynArray{});
        Solve(rp);
        ASSERT_TRUE(test::IsValidSolution(rp, o)) << "job " << job;
        for (const auto& layout : rp.PanelSawList)
            ASSERT_TRUE(layout->CheckNode(layout->RootNode.get())) << job;
        // Every part that fits unlimited stock is placed.
        bool unlimited = false;
        for (const TBoard& s : o.Source)
            unlimited = unlimited || (s.Count == UnlimitedCount && s.Size.cx >= 900);
        for (std::size_t i = 0; i < o.Parts.size() && unlimited; ++i) {
            const TBoard& p = o.Parts[i];
            // Part sides go up to 320 while the longest cut can be as short as 300. A part longer
            // than that limit may not be obtainable, so it is not required to be placed.
            if (p.Size.cx <= o.MaxCutLength && p.Size.cy <= o.MaxCutLength) {
                EXPECT_EQ(rp.RemainingParts[i], 0u) << "job " << job << " part " << i;
            }
        }
        alternatives.Locked([&](auto& items) {
            for (const auto& alt : items)
                ASSERT_TRUE(test::IsValidSolution(*alt, o)) << "alternative of job " << job;
        });
    }
}

TEST(RectSolve, SameJobSolvedAgainGivesTheSameLayoutsOnAnyThreadCount) {
    std::mt19937 rng(7);
    std::atomic<std::size_t> memory{0};
    std::vector<TBoard> parts;
    for (int i = 0; i < 12; ++i)
        parts.push_back(Row(std::uniform_int_distribution<int>(40, 300)(rng),
                            std::uniform_int_distribution<int>(40, 300)(rng), 3));
    const TRectPackingOptions o =
        SortedJob(parts, {Stock(600, 500, UnlimitedCount), Stock(400, 300, 5)}, 3, &memory);
    std::string first;
    for (int run = 0; run < 3; ++run) {
        // The last run on one thread.
        std::optional<tbb::global_control> oneThread;
        // The optional lives inside the loop body, so the limit to one thread ends with this run.
        if (run == 2) oneThread.emplace(tbb::global_control::max_allowed_parallelism, 1);
        TRectPackingThreadList alternatives;
        TRectPacking rp(o, {&alternatives});
        Solve(rp);
        ASSERT_TRUE(test::IsValidSolution(rp, o));
        const std::string text = SolutionText(rp);
        if (run == 0)
            first = text;
        else
            EXPECT_EQ(text, first) << "run " << run;
    }
}

// Instances of a 2D bin-packing classes file: n, bin width, bin height, items (w, h).
struct TInstance {
    std::int32_t BinW = 0, BinH = 0;
    std::vector<TSize> Items;
};

std::vector<TInstance> ReadClasses(const std::filesystem::path& path, std::size_t n) {
    std::ifstream in(path);
    std::vector<std::vector<long>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::vector<long> values;
        // Reading stops at the first word that is not a number, which drops text at the end of a
        // line. A line that gives no number is left out, so blank lines don't shift the offsets
        // below.
        for (long v = 0; s >> v;)
            values.push_back(v);
        if (!values.empty()) lines.push_back(values);
    }
    std::vector<TInstance> out;
    for (std::size_t at = 0; at + 4 <= lines.size();) {
        // An instance takes four lines, with the item count in the second and the bin in the
        // fourth, then one line for each item. Heights come before widths, so the columns are
        // swapped on reading. With 20 items the next instance starts 24 lines on.
        const std::size_t count = static_cast<std::size_t>(lines[at + 1][0]);
        TInstance inst;
        inst.BinH = static_cast<std::int32_t>(lines[at + 3][0]);
        inst.BinW = static_cast<std::int32_t>(lines[at + 3][1]);
        for (std::size_t k = 0; k < count; ++k)
            inst.Items.push_back({static_cast<std::int32_t>(lines[at + 4 + k][1]),
                                  static_cast<std::int32_t>(lines[at + 4 + k][0])});
        at += 4 + count;
        // Instances of another size are still read through, because their length is needed to find
        // the next one.
        if (count == n) out.push_back(std::move(inst));
    }
    return out;
}

std::filesystem::path BenchDir() {
    // The environment variable wins; without it the instances are looked for in a directory beside
    // the source tree.
    if (const char* dir = std::getenv("TAVELMORIN_BENCH_DIR")) return dir;
    return std::filesystem::path(TAVELMORIN_SOURCE_DIR) / ".." / "shared" / "bench";
}

TEST(RectSolve, ClassesInstancesOfTwentyItemsGiveSoundLayouts) {
    const std::filesystem::path dir = BenchDir() / "2d";
    if (!std::filesystem::exists(dir / "Class_01.2bp"))
        GTEST_SKIP() << "no instances in " << dir << " (set TAVELMORIN_BENCH_DIR)";
    std::atomic<std::size_t> memory{0};
    for (int c = 1; c <= 10; ++c) {
        const std::string name = std::string("Class_") + (c < 10 ? "0" : "") + std::to_string(c) + ".2bp";
        const auto instances = ReadClasses(dir / name, 20);
        // Without this check, a short or misread file would pass with few or no instances solved.
        ASSERT_EQ(instances.size(), 10u) << name;
        for (std::size_t k = 0; k < instances.size(); ++k) {
            const TInstance& inst = instances[k];
            std::vector<TBoard> parts;
            std::int64_t area = 0;
            for (const TSize& s : inst.Items) {
                parts.push_back(Row(s.cx, s.cy, 1, true));
                area += Area(s);
            }
            const TRectPackingOptions o =
                SortedJob(std::move(parts), {Stock(inst.BinW, inst.BinH, UnlimitedCount)}, 0, &memory);
            TRectPacking rp(o, {});
            Solve(rp);
            ASSERT_TRUE(test::IsValidSolution(rp, o)) << name << " instance " << k + 1;
            EXPECT_EQ(rp.RemainingSumParts, 0u) << name << " instance " << k + 1;
            std::uint64_t panels = 0;
            for (const auto& layout : rp.PanelSawList)
                panels += layout->Count;
            // The panels need at least the area of the items: an item area of 250 in bins of 10 x
            // 10 takes 3 or more. Fewer would mean overlapping or missing pieces. The cast keeps
            // the product in 64 bits.
            EXPECT_GE(static_cast<std::int64_t>(panels) * inst.BinW * inst.BinH, area) << name;
        }
    }
}

} // namespace
} // namespace tvm
