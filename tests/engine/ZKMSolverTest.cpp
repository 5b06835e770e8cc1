/*
 * Checks the solver from its smallest rules up to whole runs, using an in-memory host in place of
 * a real document. The early tests build solutions by hand from a few figures, so that one
 * comparison or list rule at a time decides the outcome. The later ones add sheets to the host,
 * let a solver run over them and read the results back from the sheets, mostly while a fake clock
 * moves forward with each tick. Solver state is shared through thOption, which the tests either
 * fill directly before calling a function or watch from the tick callback. Jobs come from fixed
 * seeds and found layouts are checked against their job, so the run tests ask for valid results
 * and kept rules and not for one particular layout.
 */
#include "TempFolder.h"
#include "address_space_limit.h"
#include "bar_jobs.h"
#include "engine/MemorySolverHost.h"
#include "engine/Numeric.h"
#include "engine/RectSolve.h"
#include "engine/ZKMSolverThread.h"
#include "engine_fixtures.h"
#include "layout_check.h"
#include "length_packing_inspector.h"
#include "solve2d_fixtures.h"
#include "solver_fixtures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <tbb/global_control.h>
#include <thread>
#include <vector>

namespace tvm {
namespace {

using test::FindSolutionViolation;
using test::MakeRectJob;
using test::MakeSolution;
using test::TFigures;

// ---- The single solve's pool ----

// Twelve part rows of three on two stock rows: steps with four target parts, so
// that the parallel loop runs.
TRectPackingOptions PoolJob(const std::atomic<std::size_t>* memory) {
    // The seed is fixed, so each call builds the same parts and the text of one solve can be
    // compared with that of another.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> side(40, 300);
    std::vector<TBoard> parts;
    for (int i = 0; i < 12; ++i)
        parts.push_back(test::Row(side(rng), side(rng), 3));
    return test::SortedJob(parts, {test::Row(600, 500, UnlimitedCount, false), test::Row(400, 300, 5, false)},
                           3, memory);
}

// Gives the reference text for the pool tests. It calls Solve instead of SolveSingle and holds
// oneTBB to one thread, so the parallel loop cannot bring in an order of its own. The limit ends
// with the function, so the solves that follow it are not held back by it.
std::string PlainSolveText(const TRectPackingOptions& o) {
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    TRectPacking rp(o, {});
    Solve(rp);
    return test::SolutionText(rp);
}

// Run 0 solves without a preparing call of its own, run 1 right after PrepareSingleSolvePool, and
// run 2 with oneTBB limited to one thread although the pool has been prepared by then. The three
// runs must give the same text as the plain solve, so neither preparation nor thread count may
// influence which layout wins.
TEST(SingleSolvePool, GivesTheLayoutsOfAPlainSolvePreparedOrNotOnAnyThreadCount) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = PoolJob(&memory);
    const std::string expected = PlainSolveText(o);
    ASSERT_FALSE(expected.empty());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        if (run == 1) PrepareSingleSolvePool();
        // An optional lets run 2 alone set the limit and still keep it until the end of the pass.
        // A control object declared inside the if would be gone before SolveSingle starts.
        std::optional<tbb::global_control> oneThread;
        if (run == 2) oneThread.emplace(tbb::global_control::max_allowed_parallelism, 1);
        TRectPacking rp(o, {});
        SolveSingle(rp);
        EXPECT_TRUE(test::IsValidSolution(rp, o));
        EXPECT_EQ(test::SolutionText(rp), expected);
    }
}

TEST(SingleSolvePool, SolvesStartedTogetherOnMoreThreadsThanThePoolHasAllFinishAlike) {
    std::atomic<std::size_t> memory{0};
    const TRectPackingOptions o = PoolJob(&memory);
    const std::string expected = PlainSolveText(o);
    // Two callers more than the pool's concurrency, for example 6 threads for a concurrency of 4,
    // so that some solves have to share or wait.
    const auto callers = static_cast<std::size_t>(SingleSolveConcurrency()) + 2;
    // Sized before the threads start, so the vector does not reallocate under them. Each thread
    // writes its own element only, which is why no lock is needed.
    std::vector<std::string> texts(callers);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < callers; ++i)
        threads.emplace_back([&o, &texts, i] {
            // The packing belongs to the thread that solves it; the callers share just the
            // options. The index is captured by value because the loop changes it while earlier
            // threads are running.
            TRectPacking rp(o, {});
            SolveSingle(rp);
            texts[i] = test::SolutionText(rp);
        });
    // The joins make the written texts visible to this thread and must come before the comparison.
    // They also keep o and texts alive for as long as a thread refers to them.
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < callers; ++i)
        EXPECT_EQ(texts[i], expected) << "caller " << i;
}

TEST(SingleSolvePool, PreparingItUnderALimitOfOneThreadSaysNothing) {
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    // Capturing starts after the limit is set and before the pool is prepared, so the text covers
    // what the preparation writes to stderr under that limit, including messages from oneTBB
    // itself.
    testing::internal::CaptureStderr();
    PrepareSingleSolvePool();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- Worker count ----

TEST(GetWorkerCount, FollowsTheProcessorCountsAndTheSetting) {
    // Rect is the count expected when the first argument of GetWorkerCount is false, Length the
    // one expected when it is true.
    struct TCase {
        std::int32_t ThreadCount, Logical, Physical, Rect, Length;
    };
    // A thread count of -1 derives the workers from the processors, 0 gives one worker, and a
    // positive count is used up to one below the logical count: 5 of 8 stays 5, 20 of 8 becomes 7.
    // For 8 logical processors 0.85 x 8 = 6.8 goes to 7. The physical count matters to the 1D
    // value too: 10 logical processors give 8 with 5 physical ones but 9 with 10.
    const TCase cases[] = {
        {-1, 8, 4, 3, 7},  {-1, 4, 4, 3, 3},   {-1, 10, 10, 8, 9}, {-1, 2, 1, 1, 1},
        {-1, 1, 1, 1, 1},  {-1, 16, 8, 6, 14}, {-1, 12, 6, 5, 10}, // 0.85 x 12 = 10.2
        {-1, 10, 5, 4, 8},                                         // 0.85 x 10 = 8.5 goes to the even 8
        {0, 8, 4, 1, 1},   {5, 8, 4, 5, 5},    {20, 8, 4, 7, 7},   // above the logical count: L - 1
        {3, 1, 1, 1, 1},                                           // one processor: at least one
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "threads " << c.ThreadCount << " L " << c.Logical << " P " << c.Physical);
        EXPECT_EQ(GetWorkerCount(false, c.ThreadCount, c.Logical, c.Physical), c.Rect);
        EXPECT_EQ(GetWorkerCount(true, c.ThreadCount, c.Logical, c.Physical), c.Length);
    }
}

// ---- 1D comparison ----

struct TLengthFigures {
    // The figures that the 1D comparison looks at, each set on its own. Length and Cost are not
    // derived from PatternLengths, so a case can change one rule's input and leave the others
    // tied. The number of entries in PatternLengths is the number of patterns.
    std::uint32_t Left = 0;
    std::int64_t Length = 3000;
    double Cost = 0.0;
    std::vector<std::int32_t> PatternLengths{900, 900, 900}; // on bars of 1000: remnants 100
};

// Nine pieces of 300 fit three to a bar of 1000, so three bars with 900 used each would hold the
// job, which matches the default figures above. Tests take the bar length from Source[0].Length of
// the built options instead of assuming 1000.
TRectPackingOptions BarJobOptions(bool minimizeCost) {
    test::TBarJob job;
    job.Parts = {{300, 9}};
    job.Stock = {{1000}};
    job.MinimizeCost = minimizeCost;
    return test::MakeBarOptions(job);
}

// Builds a solution without solving: each used length becomes one crosscut that is cut once from
// the first stock row. The figures need not describe a layout that could really be cut, since the
// comparisons read only the numbers.
std::unique_ptr<TLengthPacking> MakeLengthSolution(const TRectPackingOptions& o, const TLengthFigures& f) {
    auto lp = std::make_unique<TLengthPacking>(o, nullptr, TLengthPackingThreadListDynArray{});
    lp->RemainingSumParts = f.Left;
    // The totals are written as given and not summed from the crosscuts, which are added only
    // afterwards. That is what lets a case claim less stock with more patterns.
    TLengthPackingInspector::SetSums(*lp, f.Length, f.Cost);
    for (const std::int32_t used : f.PatternLengths) {
        auto c = std::make_unique<TCrosscut>();
        c->SourceIndex = 0;
        c->Count = 1;
        c->SumPartsLength = used;
        lp->CrosscutList.push_back(std::move(c));
    }
    return lp;
}

// The order checked is parts left first, then total length, or cost when the cost objective is on.
// Only a tie there brings in the mode: mode 0 puts the pattern count ahead of the longest remnant,
// mode 1 puts the remnant ahead of the pattern count.
TEST(IsBetterLengthPacking, RulesInOrderForBothModes) {
    struct TCase {
        const char* Name;
        bool MinimizeCost;
        TLengthFigures A, B;
        bool Mode0, Mode1;
    };
    const std::int32_t stock = BarJobOptions(false).Source[0].Length;
    // Turns a wanted remnant into the used length that MakeLengthSolution expects; on a bar of
    // 1000 a remnant of 100 means 900 used.
    const auto remnant = [stock](std::int32_t r) { return stock - r; };
    TLengthFigures base;
    base.PatternLengths = {remnant(100), remnant(100), remnant(100)};
    TLengthFigures fewerLeft = base;
    fewerLeft.Left = 0;
    TLengthFigures moreLeft = base;
    moreLeft.Left = 2;
    // Much less stock than the 3000 of the other side. It must still lose, which shows that the
    // parts left are compared before the length.
    moreLeft.Length = 1000;
    TLengthFigures shorter = base;
    // One unit less stock but four patterns instead of three and remnants of 10 instead of 100.
    // The later rules all speak against it, so only the length can make it win.
    shorter.Length = 2999;
    shorter.PatternLengths = {remnant(10), remnant(10), remnant(10), remnant(10)};
    // Two patterns against three, but a longest remnant of 50 against 100, so mode 0 prefers it
    // and mode 1 does not.
    TLengthFigures fewerPatterns = base;
    fewerPatterns.PatternLengths = {remnant(50), remnant(50)};
    // The opposite trade: four patterns against three, with a longest remnant of 400 against 100.
    TLengthFigures longerRemnant = base;
    longerRemnant.PatternLengths = {remnant(400), remnant(10), remnant(10), remnant(10)};
    TLengthFigures sameLongerRemnant = base;
    sameLongerRemnant.PatternLengths = {remnant(400), remnant(10), remnant(10)};
    TLengthFigures cheap = base;
    cheap.Cost = 10.0;
    // The cheaper solution uses 5000 of stock against 3000 for the dear one, so it can win only if
    // cost is compared before length.
    cheap.Length = 5000;
    TLengthFigures dear = base;
    dear.Cost = 12.0;
    TLengthFigures dearShort = dear;
    // The cost differs from 10 by one part in ten million million and has to count as equal. The
    // modes then decide: two patterns beat three in mode 0, while a remnant of 50 loses to 100 in
    // mode 1. The loss in mode 1 also shows that the shorter stock, 3000 against 5000, is not
    // consulted under the cost objective.
    dearShort.Cost = 10.0 * (1 + 1e-13);
    dearShort.PatternLengths = {remnant(50), remnant(50)};
    const TCase cases[] = {
        {"fewer parts left wins", false, fewerLeft, moreLeft, true, true},
        {"more parts left loses", false, moreLeft, fewerLeft, false, false},
        {"shorter stock wins over patterns and remnants", false, shorter, base, true, true},
        {"cost decides under the cost objective", true, cheap, dear, true, true},
        {"equal cost falls through to the modes", true, dearShort, cheap, true, false},
        {"mode 0: fewer patterns", false, fewerPatterns, base, true, false},
        {"mode 0: equal patterns, longer remnant", false, sameLongerRemnant, base, true, true},
        {"mode 1: longer remnant despite more patterns", false, longerRemnant, base, false, true},
        {"equal in everything: not better", false, base, base, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRectPackingOptions o = BarJobOptions(c.MinimizeCost);
        auto a = MakeLengthSolution(o, c.A);
        auto b = MakeLengthSolution(o, c.B);
        EXPECT_EQ(IsBetterLengthPacking(*a, *b, 0), c.Mode0);
        EXPECT_EQ(IsBetterLengthPacking(*a, *b, 1), c.Mode1);
    }
}

TEST(IsBetterLengthPacking, RemnantsWithinTheRelativeToleranceAreEqualInMode1) {
    // Remnants of 20000 and 20001 differ by less than 1e-4 of their length:
    // the pattern count decides.
    test::TBarJob job;
    job.Parts = {{300, 9}};
    job.Stock = {{60000}};
    const TRectPackingOptions o = test::MakeBarOptions(job);
    const std::int32_t bar = o.Source[0].Length;
    TLengthFigures a;
    a.PatternLengths = {bar - 20000, bar - 5, bar - 5};
    TLengthFigures b;
    b.PatternLengths = {bar - 20001, bar - 5};
    auto la = MakeLengthSolution(o, a);
    auto lb = MakeLengthSolution(o, b);
    EXPECT_FALSE(IsBetterLengthPacking(*la, *lb, 1));
    EXPECT_TRUE(IsBetterLengthPacking(*lb, *la, 1));
}

// The total length, or the cost under the cost objective, is compared first, and a difference
// there leaves one result whatever the patterns and remnants say. Only on a tie do the pattern
// count and the longest remnant come into play.
TEST(ChooseLengthResults, OneResultUnlessEachBestIsBetterInItsOwnMode) {
    struct TCase {
        const char* Name;
        bool MinimizeCost;
        TLengthFigures Processes, Remnants;
        TLengthResults Expected;
    };
    const std::int32_t stock = BarJobOptions(false).Source[0].Length;
    // Describes a solution by its remnants, one per pattern. Length and cost default to the same
    // values, so two solutions built without them tie on the first measure and reach the pattern
    // and remnant rules.
    const auto patterns = [stock](std::vector<std::int32_t> remnants, std::int64_t length = 3000,
                                  double cost = 0.0) {
        TLengthFigures f;
        f.Length = length;
        f.Cost = cost;
        // The default figures already hold three patterns, which would otherwise be counted along
        // with those of the case.
        f.PatternLengths.clear();
        for (const std::int32_t r : remnants)
            f.PatternLengths.push_back(stock - r);
        return f;
    };
    // In the case with a fewer-pattern best and a longer-remnant best, {100, 10} has two patterns
    // against three while {400, 10, 10} has the remnant of 400 against 100, so both are shown. In
    // the equal cost case the lengths 5000 and 3000 differ but are ignored, because the costs tie.
    const TCase cases[] = {
        {"shorter stock: processes", false, patterns({10, 10, 10}, 2999), patterns({400, 10}, 3000),
         TLengthResults::Processes},
        {"shorter stock: remnants", false, patterns({10, 10}, 3000), patterns({400, 10, 10}, 2999),
         TLengthResults::Remnants},
        {"cost decides before length", true, patterns({10, 10, 10}, 5000, 10.0),
         patterns({400, 10}, 3000, 12.0), TLengthResults::Processes},
        {"equal cost: fewer patterns and the longer remnant", true, patterns({400, 10}, 5000, 10.0),
         patterns({100, 10, 10}, 3000, 10.0 * (1 + 1e-13)), TLengthResults::Processes},
        {"equal: same patterns, longer remnant in the remnants best", false, patterns({100, 10}),
         patterns({400, 10}), TLengthResults::Remnants},
        {"equal: fewer patterns but a shorter remnant: both", false, patterns({100, 10}),
         patterns({400, 10, 10}), TLengthResults::Both},
        {"equal: more patterns in the processes best: both", false, patterns({400, 10, 10}),
         patterns({400, 10}), TLengthResults::Both},
        {"equal in everything: processes", false, patterns({100, 10}), patterns({100, 10}),
         TLengthResults::Processes},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRectPackingOptions o = BarJobOptions(c.MinimizeCost);
        auto p = MakeLengthSolution(o, c.Processes);
        auto r = MakeLengthSolution(o, c.Remnants);
        EXPECT_EQ(ChooseLengthResults(*p, *r, c.MinimizeCost), c.Expected);
    }
}

// The two 1D bests may be one solution: it gives one result and is freed once,
// whether the sheet takes the results or the run ends with the bests still held.
TEST(TakeLengthResults, BestsSharingOneSolutionGiveOneResultAndAreFreedOnce) {
    // Same means that the remnants best is the very object held as the processes best, not an
    // equal copy. Other is a separate solution.
    enum class TRemnants { None, Same, Other };
    enum class TShown { None, Single, Both };
    struct TCase {
        const char* Name;
        bool Processes;
        TRemnants Remnants;
        bool RunEndsFirst; // the solver is freed with the bests held
        TShown Expected;
        std::size_t Layouts; // of the shown result
    };
    const TCase cases[] = {
        {"no best", false, TRemnants::None, false, TShown::None, 0},
        {"processes only", true, TRemnants::None, false, TShown::Single, 2},
        {"remnants only", false, TRemnants::Other, false, TShown::Single, 3},
        {"one solution in both", true, TRemnants::Same, false, TShown::Single, 2},
        {"two solutions, each better in its mode", true, TRemnants::Other, false, TShown::Both, 2},
        {"one solution in both, run ends", true, TRemnants::Same, true, TShown::None, 0},
        {"two solutions, run ends", true, TRemnants::Other, true, TShown::None, 0},
    };
    const TRectPackingOptions o = BarJobOptions(false);
    const std::int32_t stock = o.Source[0].Length;
    // Real pieces, so that the patterns convert into bars, a different count on each bar so
    // that none are joined: fewer patterns against a longer remnant.
    const auto solution = [&](std::vector<std::int32_t> remnants) {
        TLengthFigures f;
        f.PatternLengths.clear();
        for (const std::int32_t r : remnants)
            f.PatternLengths.push_back(stock - r);
        std::unique_ptr<TLengthPacking> lp = MakeLengthSolution(o, f);
        // Counts on across the bars, so the first gets one piece, the second two and the third
        // three.
        std::int32_t pieces = 0;
        for (const TCrosscutOwner& c : lp->CrosscutList)
            c->PartsItems = {{300, 0, ++pieces}};
        // Shared ownership is what allows both bests to hold one solution and lets the test watch
        // its release through weak pointers.
        return TLengthPackingShared(std::move(lp));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared outside the inner block so that they, and the results, outlive the solver.
        // After the block they tell whether the solver's end released the solutions.
        std::weak_ptr<TLengthPacking> processes, remnants;
        TSheetResults results;
        {
            TMemorySolverHost host;
            TZKMSolver solver(host, {});
            TthOption& t = solver.thOption;
            TLengthPackingShared p = c.Processes ? solution({100, 10}) : nullptr;
            // Copying p gives a second owner of the same object. Making a new shared pointer from
            // the raw address instead would give two owner counts and free the solution twice.
            TLengthPackingShared r = c.Remnants == TRemnants::Same    ? p
                                     : c.Remnants == TRemnants::Other ? solution({400, 10, 10})
                                                                      : nullptr;
            processes = p;
            remnants = r;
            // The local pointers are moved, not copied, so that the two bests become the only
            // owners. A copy left in p or r would keep the solution alive and the expiry checks
            // after TakeLengthResults would fail.
            t.BestProcessesLP.Set(std::move(p));
            t.BestRemnantsLP.Set(std::move(r));
            EXPECT_EQ(t.BestProcessesLP.Assigned(), c.Processes);
            EXPECT_EQ(t.BestRemnantsLP.Assigned(), c.Remnants != TRemnants::None);
            if (!c.RunEndsFirst) {
                // The 7 is handed through to the ExecutionTime of the shown result, which is
                // checked further down. Taking the results must also empty both bests and free
                // their solutions, while the solver still exists.
                TakeLengthResults(t, o, 7, results);
                EXPECT_FALSE(t.BestProcessesLP.Assigned());
                EXPECT_FALSE(t.BestRemnantsLP.Assigned());
                EXPECT_TRUE(processes.expired());
                EXPECT_TRUE(remnants.expired());
            } else if (c.Processes) {
                // Nothing has taken the bests yet, so the solution must still be alive here; it is
                // the solver's destruction at the end of the block that has to release it.
                EXPECT_FALSE(processes.expired());
            }
        }
        // Holds for cases without a best as well, since a weak pointer made from a null shared
        // pointer counts as expired from the start.
        EXPECT_TRUE(processes.expired());
        EXPECT_TRUE(remnants.expired());
        EXPECT_EQ(results.Single != nullptr, c.Expected == TShown::Single);
        EXPECT_EQ(results.ProcessNumberPriorityRP != nullptr, c.Expected == TShown::Both);
        EXPECT_EQ(results.RemnantsLengthPriorityRP != nullptr, c.Expected == TShown::Both);
        // Without a shown result there is nothing to dereference, so the remaining checks are left
        // out.
        if (c.Expected == TShown::None) {
            EXPECT_EQ(results.RectPacking, nullptr);
            continue;
        }
        ASSERT_NE(results.RectPacking, nullptr);
        EXPECT_EQ(results.RectPacking->ExecutionTime, 7u);
        if (c.Expected == TShown::Both) {
            EXPECT_EQ(results.RectPacking, results.ProcessNumberPriorityRP.get());
        }
        // Each pattern became one bar with its own piece count, so the number of layouts tells
        // which best was shown: two for the processes best with remnants {100, 10}, three for
        // {400, 10, 10}.
        EXPECT_EQ(results.RectPacking->PanelSawList.size(), c.Layouts);
    }
}

// ---- Candidate list ----

struct TListFixture {
    // The order of the members matters: Solver is built with Host, and O refers into Solver, so
    // each must be initialised before the next. They are destroyed in reverse, which keeps the
    // host and the options alive for as long as the list exists.
    TMemorySolverHost Host;
    TZKMSolver Solver{Host, {}};
    TthOption& O = Solver.thOption;
    TRectPackingList List;
    // Moves on by one with each offer, so the time of an improvement identifies the offer that
    // caused it.
    std::uint64_t Now = 1000;

    // Offers a candidate; true when it is in the list afterwards.
    bool Offer(const TFigures& f) {
        auto c = MakeSolution(f);
        // Remembers the address before ownership passes to the list. The candidate may already be
        // destroyed when the call returns, so p is only compared with the members and must not be
        // dereferenced.
        TRectPacking* const p = c.get();
        ++Now;
        UpdateRectPackingList(O, std::move(c), List, O.ImprovementTime, Now);
        return std::any_of(List.begin(), List.end(), [p](const auto& m) { return m.get() == p; });
    }
};

// Sets the yield and the width of the band in which the list keeps members; the other criteria
// stay at their defaults and therefore tie between two such figures.
TFigures Yield(double ratio, double ppYield = 0.05) {
    TFigures f;
    f.Ratio = ratio;
    f.PPYield = ppYield;
    return f;
}

TEST(UpdateRectPackingList, FirstMemberSetsTheBestAndTheTimes) {
    TListFixture x;
    TFigures f = Yield(0.9);
    // Seven used boards at an area of 10000 each give the 70000 expected as the best's board area.
    f.Used = 7;
    EXPECT_TRUE(x.Offer(f));
    EXPECT_DOUBLE_EQ(x.O.BestCost.load(), 0.9);
    EXPECT_EQ(x.O.BestRectPackingSumBoardArea.load(), 7u * 10000u);
    EXPECT_EQ(x.O.ImprovementTime.load(), x.Now);
    EXPECT_EQ(x.O.FirstCalcedTime.load(), x.Now);
}

TEST(UpdateRectPackingList, IncompleteMembersGiveWayToFewerPartsLeftAndNeverMixWithComplete) {
    TListFixture x;
    TFigures three = Yield(0.9);
    three.Left = 3;
    TFigures four = three;
    four.Left = 4;
    TFigures complete = Yield(0.5); // far below the first yield: the band does not apply
    EXPECT_TRUE(x.Offer(three));
    EXPECT_FALSE(x.Offer(four));
    EXPECT_FALSE(x.Offer(three)); // equal parts left: refused
    EXPECT_TRUE(x.Offer(complete));
    ASSERT_EQ(x.List.size(), 1u);
    EXPECT_DOUBLE_EQ(x.O.BestCost.load(), 0.5);
    // A list of complete solutions refuses one with parts left, however good.
    TFigures incompleteButBetter = Yield(0.99);
    // One part left, but a higher yield and fewer layouts than the member in the list, so only the
    // missing part can be the reason for the refusal.
    incompleteButBetter.Left = 1;
    incompleteButBetter.Layouts = 0;
    // Taken before the offer because Offer moves the time on. A refused candidate must leave the
    // improvement time alone, or the search would be kept from converging by solutions it does not
    // keep.
    const std::uint64_t improved = x.O.ImprovementTime.load();
    EXPECT_FALSE(x.Offer(incompleteButBetter));
    EXPECT_EQ(x.List.size(), 1u);
    EXPECT_DOUBLE_EQ(x.O.BestCost.load(), 0.5);
    EXPECT_EQ(x.O.ImprovementTime.load(), improved);
}

TEST(UpdateRectPackingList, YieldBandOfPPYield) {
    TListFixture x;
    TFigures best = Yield(0.90);
    best.Layouts = 3;
    ASSERT_TRUE(x.Offer(best));
    // The band reaches down to 0.90 - 0.05 = 0.85, so 0.84 is refused although its single layout
    // beats the three of the best, while 0.86 below is accepted.
    TFigures low = Yield(0.84);
    low.Layouts = 1;
    EXPECT_FALSE(x.Offer(low));
    TFigures inBand = Yield(0.86);
    inBand.Layouts = 1; // better in another criterion: not dominated
    inBand.Used = 2;
    EXPECT_TRUE(x.Offer(inBand));
    EXPECT_EQ(x.List.size(), 2u);
    // A new best yield drops the members that fall out of the band.
    TFigures better = Yield(0.93);
    better.Layouts = 2;
    EXPECT_TRUE(x.Offer(better));
    EXPECT_DOUBLE_EQ(x.O.BestCost.load(), 0.93);
    // The new lower edge is 0.93 - 0.05 = 0.88, which puts the member with 0.86 out. The small
    // allowance only absorbs rounding.
    for (const auto& m : x.List)
        EXPECT_GE(m->Ratio(), 0.93 - 0.05 - 1e-12);
}

TEST(UpdateRectPackingList, CostBandUnderTheCostObjective) {
    TListFixture x;
    // Under the cost objective the band is a share of the best cost and not a fixed distance: 100
    // x 1.1 = 110 refuses 111 and admits 109. Once 90 is the best, the edge moves to 90 x 1.1 =
    // 99.
    TFigures best;
    best.MinimizeCost = true;
    best.PPYield = 0.1;
    best.Cost = 100.0;
    best.Layouts = 3;
    ASSERT_TRUE(x.Offer(best));
    TFigures dear = best;
    dear.Cost = 111.0;
    dear.Layouts = 1;
    EXPECT_FALSE(x.Offer(dear));
    TFigures inBand = best;
    inBand.Cost = 109.0;
    inBand.Layouts = 1;
    EXPECT_TRUE(x.Offer(inBand));
    TFigures cheaper = best;
    cheaper.Cost = 90.0;
    cheaper.Layouts = 2;
    EXPECT_TRUE(x.Offer(cheaper));
    EXPECT_DOUBLE_EQ(x.O.BestCost.load(), 90.0);
    for (const auto& m : x.List)
        EXPECT_LE(m->SumCost(), 99.0 + 1e-9); // 109 left the band
}

TEST(UpdateRectPackingList, OfTwoEqualMembersTheLaterGoesUnlessProtected) {
    TListFixture x;
    TFigures a = Yield(0.9);
    ASSERT_TRUE(x.Offer(a));
    TFigures same = a;
    same.RemW = 5; // equal ranks, smaller remnant: the first stays protected and the later goes
    EXPECT_FALSE(x.Offer(same));
    EXPECT_EQ(x.List.size(), 1u);
    TFigures sameLargerRemnant = a;
    sameLargerRemnant.RemW = 50; // equal ranks, but the protected member now
    EXPECT_TRUE(x.Offer(sameLargerRemnant));
    EXPECT_EQ(x.List.size(), 2u);
    // The mark is a plain pointer to a member that the list owns. It names the one kept for its
    // larger remnant although its ranks equal those of the first.
    EXPECT_EQ(x.O.DelBestRemRect, x.List.back().get());
    // The end of the sheet drops it only when another member has its remaining area.
    RemoveDelBestRemRect(x.O, x.List);
    EXPECT_EQ(x.List.size(), 2u);
}

TEST(UpdateRectPackingList, RemoveDelBestRemRectDropsATwinOfTheRemainingArea) {
    TListFixture x;
    TFigures a = Yield(0.9);
    a.RemW = 50;
    a.Layouts = 2;
    TFigures b = Yield(0.88);
    b.RemW = 50;
    b.Layouts = 1;
    // The list is filled directly, past UpdateRectPackingList, so that two members with the same
    // remnant can stand side by side. The mark has to be set by hand for the same reason.
    x.List.push_back(MakeSolution(a));
    x.List.push_back(MakeSolution(b));
    x.O.DelBestRemRect = x.List.front().get();
    // Taken before the removal, because the front of the list is a different member afterwards.
    // The marked one goes although its yield of 0.90 is above 0.88: its twin already offers the
    // same remaining area.
    TRectPacking* const other = x.List.back().get();
    RemoveDelBestRemRect(x.O, x.List);
    ASSERT_EQ(x.List.size(), 1u);
    EXPECT_EQ(x.List.front().get(), other);
}

// Weakly better or equal under each of the first five criteria.
bool NoWorse(TRectPacking& a, TRectPacking& b) {
    // A negative result means that a is the worse of the two. The loop relies on the criteria from
    // rtYield to rtRotationalRrocesses being consecutive enumerators, so a criterion inserted
    // between them joins this test by itself.
    for (std::int32_t c = rtYield; c <= rtRotationalRrocesses; ++c)
        if (CompareRectPackingBy(static_cast<TRectCompType>(c), a, b) < 0) return false;
    // Full equality also ends here. Two equal members are therefore no worse than each other in
    // both directions, and the callers reject such twins along with real domination.
    return true;
}

// After each of 400 offers the whole list is checked again, so a broken rule shows at the offer
// that caused it.
TEST(UpdateRectPackingList, GeneratedOffersKeepTheListInvariants) {
    TListFixture x;
    test::TLcg rnd(7);
    const double p = 0.04;
    for (int k = 0; k < 400; ++k) {
        TFigures f;
        f.PPYield = p;
        f.Used = static_cast<std::uint32_t>(rnd.Next(10, 12));
        // With 10 boards the yield starts at 0.95, with 11 at about 0.864. The gap is wider than
        // the band of 0.04, so the first complete solution on fewer boards pushes out those on
        // more, while the small addition varies the yield inside the band.
        f.Ratio = 10.0 * 0.95 / f.Used + rnd.Next(0, 3) * 0.001;
        const std::int32_t t = rnd.Next(0, 4); // layouts against rotations: a real front
        f.Layouts = static_cast<std::size_t>(3 + t);
        // Rotations fall as layouts rise, so a candidate better in one is usually worse in the
        // other and many can stay side by side. The extra random step now and then creates one
        // that dominates another.
        f.Rotations = 7 - t - rnd.Next(0, 1);
        f.Conti = 1.0 + rnd.Next(0, 1) * 0.5;
        f.Strad = rnd.Next(0, 2);
        f.RemW = rnd.Next(5, 9) * 10;
        f.Space = rnd.Next(1, 3);
        // The first 20 offers may have parts left, which exercises the change from an incomplete
        // list to a complete one. Later offers are complete.
        f.Left = k < 20 ? static_cast<std::uint32_t>(rnd.Next(0, 3)) : 0;
        x.Offer(f);
        SCOPED_TRACE(k);
        ASSERT_FALSE(x.List.empty());
        const double best = x.O.BestCost.load();
        if (x.List.size() > 1) {
            // An incomplete solution may stand only alone, so as soon as there are two members
            // none may have parts left.
            for (const auto& m : x.List)
                ASSERT_EQ(m->RemainingSumParts.load(), 0u);
        }
        // A single incomplete member is not bound to the yield band or to the ranks, so the
        // remaining checks do not apply to it.
        if (x.List.front()->RemainingSumParts.load() > 0) continue;
        // The member with the best remainder is kept for that alone and may be dominated in the
        // other criteria, so the pairwise checks below leave it out.
        TRectPacking* const keep = FindBestRemainRect(x.List, best);
        for (std::size_t i = 0; i < x.List.size(); ++i) {
            TRectPacking& m = *x.List[i];
            ASSERT_GE(CompareValue(m.Ratio(), best - p), 0);
            ASSERT_LE(CompareValue(m.Ratio(), best), 0);
            if (x.List.size() > 1) {
                ASSERT_EQ(m.Ranks[rtMaxRemainingSize], 1);
            }
            for (std::size_t j = i + 1; j < x.List.size(); ++j) {
                TRectPacking& n = *x.List[j];
                if (&m == keep || &n == keep) continue;
                ASSERT_FALSE(NoWorse(m, n)) << i << " dominates " << j;
                ASSERT_FALSE(NoWorse(n, m)) << j << " dominates " << i;
            }
        }
    }
    EXPECT_GT(x.List.size(), 2u); // the generator makes a real front
}

// ---- Convergence tick ----

TEST(ConvergenceTick, EndsTheSheetOnlyWhenEveryConditionHolds) {
    // The fields give the state that a run would have reached when the tick comes. Cjt is in
    // seconds while Improvement and Now are in milliseconds.
    struct TCase {
        const char* Name;
        std::int32_t Cjt;
        std::uint64_t Improvement;
        std::uint64_t Now;
        std::int32_t Trials;
        bool LineMode, Multiple;
        int Bests; // 2D: best or BestCost set when > 0; 1D: number of bests set
        std::int32_t SheetTab;
        bool Expected;
    };
    // More than the convergence time must have passed: with 2 seconds and an improvement at 10000,
    // 12001 converges and 12000 does not. The trials must also reach the number of seconds, so 2
    // trials are too few for a time of 3. An improvement at 20000 seen from a clock of 19000 must
    // not end the sheet, though an unsigned difference would wrap to a huge waiting time. A
    // negative time converges with no time passed and no trial made.
    const TCase cases[] = {
        {"converged", 2, 10000, 12001, 2, false, false, 1, 0, true},
        {"exactly the time: not yet", 2, 10000, 12000, 5, false, false, 1, 0, false},
        {"no improvement yet", 2, 0, 99999, 5, false, false, 1, 0, false},
        {"too few trials", 3, 10000, 20000, 2, false, false, 1, 0, false},
        {"no best", 2, 10000, 20000, 5, false, false, 0, 0, false},
        {"another tab index on the sheet", 2, 10000, 20000, 5, false, false, 1, 3, false},
        {"improved after the tick read the clock", 2, 20000, 19000, 5, false, false, 1, 0, false},
        {"negative time: at once", -1, 10000, 10000, 0, false, false, 1, 0, true},
        {"1D with one best", 1, 10000, 20000, 5, true, false, 1, 0, false},
        {"1D with both bests", 1, 10000, 20000, 5, true, false, 2, 0, true},
        {"candidate list empty", 1, 10000, 20000, 5, false, true, 0, 0, false},
        {"candidate list with a best value", 1, 10000, 20000, 5, false, true, 1, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemorySolverHost host;
        TRectPackingOptions job = c.LineMode ? BarJobOptions(false) : MakeRectJob(1, 3, c.Cjt);
        job.ConvergenceJudgmentTime = c.Cjt;
        host.AddSheet(job).Tab = c.SheetTab;
        TZKMSolver solver(host, {});
        TthOption& o = solver.thOption;
        // The solver is not started here. Its options are filled by hand and the tick is called
        // directly, so no worker can change the state between setup and check.
        o.TabIndex = 0;
        o.ImprovementTime = c.Improvement;
        o.TotalCalculated = c.Trials;
        o.LineMode = c.LineMode;
        o.MultipleRectPacking = c.Multiple;
        if (c.LineMode) {
            if (c.Bests >= 1) o.BestProcessesLP.Set(MakeLengthSolution(job, {}));
            if (c.Bests >= 2) o.BestRemnantsLP.Set(MakeLengthSolution(job, {}));
        } else if (c.Multiple) {
            // With a candidate list the tick goes by BestCost, where 0 stands for a list that has
            // no member yet.
            o.BestCost = c.Bests > 0 ? 0.8 : 0.0;
        } else if (c.Bests > 0) {
            o.BestRectPacking.Set(MakeSolution({}));
        }
        EXPECT_EQ(ConvergenceTick(solver, c.Now), c.Expected);
        // The flag has to agree with the return value, as other code, such as the run tests'
        // callbacks, reads the flag.
        EXPECT_EQ(o.Converged.load(), c.Expected);
    }
}

// ---- Runs ----

// A clock that the ticks move on, so that convergence needs no waiting.
struct TRunFixture {
    TMemorySolverHost Host;
    // Starts well above zero, because an improvement time of 0 is taken to mean that nothing has
    // been found. It is atomic since the ticks move it while solver threads may read it.
    std::atomic<std::uint64_t> Clock{100000};
    std::uint64_t Step = 0; // ms per tick

    TRunFixture() {
        // The clock function keeps the address of this fixture, so a fixture must stay where it
        // was built for as long as its host is in use.
        Host.Clock = [this] { return Clock.load(); };
        Host.Counts = {4, 2};
    }
    void Run(TZKMSolver& solver, std::function<void(TZKMSolver&)> onTick = {}) {
        // The clock moves first and the test's callback runs after it, so a callback sees the time
        // already advanced by Step. With a Step of 0 the time stands still.
        Host.RunSolver(solver, 5, {}, [this, onTick](TZKMSolver& s) {
            Clock.fetch_add(Step);
            if (onTick) onTick(s);
        });
    }
};

// Every result object of a sheet, each checked against its job.
std::vector<TRectPacking*> AllResults(TMemorySheet& sheet) {
    // Collects the results that the sheet owns, from the list and from the three single places.
    // RectPacking is left out because it only points at one of them; the returned pointers are
    // valid for as long as the sheet keeps its results.
    std::vector<TRectPacking*> all;
    for (auto& m : sheet.Results.RectPackingList)
        all.push_back(m.get());
    for (TRectPacking* r : {sheet.Results.ProcessNumberPriorityRP.get(),
                            sheet.Results.RemnantsLengthPriorityRP.get(), sheet.Results.Single.get()})
        if (r) all.push_back(r);
    return all;
}

TEST(SolverRun, SearchLevelFollowsTheConvergenceTimeAndZeroMeansOneSolve) {
    struct TCase {
        std::int32_t Cjt, Level;
    };
    // The level is one above the convergence time and stops at 5: 0 gives 1, 1 gives 2, and 7
    // would give 8 but is cut to 5.
    for (const TCase c : {TCase{0, 1}, TCase{1, 2}, TCase{7, 5}}) {
        SCOPED_TRACE(c.Cjt);
        TRunFixture x;
        x.Step = 1000;
        TMemorySheet& sheet = x.Host.AddSheet(MakeRectJob(3, 4, c.Cjt));
        // Copied before the run, because the run writes the search level into the sheet's options.
        // The solution is then checked against the job as it was set.
        const TRectPackingOptions job = sheet.FOptions;
        TSolverRunSettings settings;
        settings.Version = 2.5;
        TZKMSolver solver(x.Host, settings);
        x.Run(solver);
        EXPECT_EQ(sheet.Options().SearchLevel, c.Level);
        ASSERT_NE(sheet.Results.RectPacking, nullptr);
        EXPECT_EQ(sheet.Results.RectPacking, sheet.Results.Single.get());
        EXPECT_EQ(FindSolutionViolation(*sheet.Results.RectPacking, job), "");
        EXPECT_EQ(sheet.Results.RectPacking->Options.SolvedVersion, 2.5);
        if (c.Cjt == 0) {
            EXPECT_EQ(sheet.Results.TrialsCount, 0u); // no worker ran
            EXPECT_EQ(solver.thOption.ImprovementTime.load(), 0u);
        } else {
            EXPECT_GE(sheet.Results.TrialsCount, 1u);
        }
        EXPECT_EQ(x.Host.ThreadName, "ZKM_Solver");
        EXPECT_EQ(x.Host.Terminations, 1);
    }
}

TEST(SolverRun, ConvergenceEndsTheSheetAfterItsTimeAndTrials) {
    TRunFixture x;
    x.Step = 400;
    TMemorySheet& sheet = x.Host.AddSheet(MakeRectJob(11, 16, 2));
    // Zero marks that convergence has not been seen. It cannot be mistaken for a real time, as the
    // clock starts at 100000.
    std::uint64_t convergedAt = 0;
    std::uint64_t improvementAtStop = 0;
    std::int32_t trialsAtStop = 0;
    TZKMSolver solver(x.Host, {});
    x.Run(solver, [&](TZKMSolver& s) {
        // Records the figures at the first tick that finds the flag set; later ticks would show a
        // later clock.
        if (convergedAt == 0 && s.thOption.Converged.load()) {
            convergedAt = x.Clock.load() - x.Step; // the tick ran before the clock moved
            improvementAtStop = s.thOption.ImprovementTime.load();
            trialsAtStop = s.thOption.TotalCalculated.load();
        }
    });
    ASSERT_NE(convergedAt, 0u) << "the search ran out before converging";
    // These are the two conditions of the tick for a time of 2: more than 2000 ms since the last
    // improvement and at least 2 trials.
    EXPECT_GT(convergedAt - improvementAtStop, 2000u);
    EXPECT_GE(trialsAtStop, 2);
    ASSERT_NE(sheet.Results.RectPacking, nullptr);
    EXPECT_EQ(FindSolutionViolation(*sheet.Results.RectPacking, sheet.FOptions), "");
}

TEST(SolverRun, StopDuringTheSecondOfThreeSheets) {
    TRunFixture x;
    x.Step = 700;
    TMemorySheet& first = x.Host.AddSheet(MakeRectJob(5, 6, 1));
    // With 700 ms per tick, a time of 1000 seconds needs more than 1400 ticks without an
    // improvement, which leaves the stop ample time to come first.
    TMemorySheet& second = x.Host.AddSheet(MakeRectJob(6, 16, 1000));
    TMemorySheet& third = x.Host.AddSheet(MakeRectJob(7, 5, 7)); // a run would clamp its level 8 to 5
    bool stopped = false;
    TZKMSolver solver(x.Host, {});
    x.Run(solver, [&](TZKMSolver& s) {
        // Tab index 1 is the second sheet. Waiting for one finished trial makes sure that there is
        // a best for the stopped sheet to keep, and the flag makes the stop happen once.
        if (!stopped && s.thOption.TabIndex.load() == 1 && s.thOption.TotalCalculated.load() >= 1) {
            stopped = true;
            x.Host.AddExitCode(11);
            s.StopRun();
        }
    });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(x.Host.LastExitCode(), 11);
    ASSERT_NE(first.Results.RectPacking, nullptr);
    EXPECT_EQ(FindSolutionViolation(*first.Results.RectPacking, first.FOptions), "");
    ASSERT_NE(second.Results.RectPacking, nullptr); // the bests found so far
    EXPECT_EQ(FindSolutionViolation(*second.Results.RectPacking, second.FOptions), "");
    EXPECT_EQ(third.ResultsSet, 0);
    EXPECT_EQ(third.Options().SearchLevel, 8); // not examined: the level is still the conversion's
}

TEST(SolverRun, EmptyListsArePassedOverAndListsOverTheLimitEndTheRun) {
    struct TCase {
        bool RunSwitch;
        bool StockOverLimit;
    };
    // The parts list is tried over the limit with both settings of the run switch, the stock list
    // with the switch off.
    for (const TCase c : {TCase{false, false}, TCase{true, false}, TCase{false, true}}) {
        SCOPED_TRACE(testing::Message() << "run " << c.RunSwitch << " stock " << c.StockOverLimit);
        TRunFixture x;
        x.Step = 1000;
        TRectPackingOptions noParts = MakeRectJob(1, 3, 0);
        noParts.Parts = std::vector<TBoard>{};
        TRectPackingOptions noStock = MakeRectJob(1, 3, 0);
        noStock.Source = std::vector<TBoard>{};
        TRectPackingOptions huge = MakeRectJob(1, 3, 0);
        // One row more than allowed, the smallest list that must be refused. The copies of one
        // valid row leave the row count as the only thing wrong with the job.
        std::vector<TBoard> rows(MaxSolverListRows + 1, c.StockOverLimit ? huge.Source[0] : huge.Parts[0]);
        if (c.StockOverLimit)
            huge.Source = rows;
        else
            huge.Parts = rows;
        // The order fixes the tab indexes: no parts 0, empty tab 1, no stock 2, the solvable sheet
        // 3, the one over the limit 4 and the last one 5. The solvable sheet shows that the first
        // three were passed over, the last one that the run ended at 4.
        x.Host.AddSheet(noParts);
        x.Host.AddEmptyTab();
        x.Host.AddSheet(noStock);
        TMemorySheet& solved = x.Host.AddSheet(MakeRectJob(2, 4, 0));
        x.Host.AddSheet(huge, "Big");
        TMemorySheet& after = x.Host.AddSheet(MakeRectJob(2, 4, 0));
        TSolverRunSettings settings;
        settings.RunSwitch = c.RunSwitch;
        TZKMSolver solver(x.Host, settings);
        x.Run(solver);
        const std::int32_t code = c.StockOverLimit ? ecStocksInvalid : ecPartsInvalid;
        // The list of codes is the same in the three cases; LastExitCode is what tells the parts
        // list from the stock list.
        EXPECT_EQ(x.Host.ExitCodes(), (std::vector<std::int32_t>{113, 123}));
        EXPECT_EQ(x.Host.LastExitCode(), code);
        EXPECT_NE(solved.Results.RectPacking, nullptr);
        EXPECT_EQ(after.ResultsSet, 0);
        const auto failures = x.Host.Failures();
        // With the run switch on the problem shows in the exit code alone, and no failure is
        // passed to the host.
        if (c.RunSwitch) {
            EXPECT_TRUE(failures.empty());
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].Kind, TSolverFailure::ListSizeLimit);
            EXPECT_EQ(failures[0].StockList, c.StockOverLimit);
            EXPECT_EQ(failures[0].TabIndex, 4);
            EXPECT_EQ(failures[0].Rows, MaxSolverListRows + 1);
            EXPECT_EQ(failures[0].Limit, MaxSolverListRows);
        }
    }
}

TEST(SolverRun, LeavesFilesAloneAndSkipsSheetsWithResults) {
    test::TTempFolder folder;
    const auto copy = folder / "0123456789ABCDEF0123456789ABCDEF.tvmx";
    const auto other = folder / "FEDCBA9876543210FEDCBA9876543210.tvmx";
    test::TTempFolder::Spit(copy, "x");
    test::TTempFolder::Spit(other, "y");
    TRunFixture x;
    TMemorySheet& sheet = x.Host.AddSheet(MakeRectJob(1, 3, 1));
    // A sheet that has results before the run. RectPacking points into Single just as after a real
    // run, and ResultsSet staying 0 shows that the run did not set them again.
    sheet.Results.Single = MakeSolution({});
    sheet.Results.RectPacking = sheet.Results.Single.get();
    TZKMSolver solver(x.Host, {});
    x.Run(solver);
    // The recovery copy is the run life cycle's to delete, not the thread's.
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(sheet.ResultsSet, 0);
    EXPECT_EQ(x.Host.Terminations, 1);
}

// Makes a bar job that depends only on its arguments, so a failing seed can be repeated. The tests
// choose seeds and sizes by what the search does with them.
TRectPackingOptions MakeBarJob(std::uint32_t seed, std::int32_t types, std::int32_t cjt, bool cost = false) {
    test::TLcg rnd(seed);
    test::TBarJob job;
    // The braces fix the order of the two draws, length before count. Drawing them in another
    // order, or adding a draw, would change the jobs behind every seed used below.
    for (std::int32_t i = 0; i < types; ++i)
        job.Parts.push_back({rnd.Next(150, 900), static_cast<std::uint32_t>(rnd.Next(1, 6))});
    job.Stock = {{2000, UnlimitedCount, 20.0}, {2500, UnlimitedCount, 24.0}};
    job.Kerf = 3;
    job.MinimizeCost = cost;
    TRectPackingOptions o = test::MakeBarOptions(job);
    o.ConvergenceJudgmentTime = cjt;
    return o;
}

// A host that tells when the solver thread is about to start the workers:
// the second sheet look-up of a one-sheet run is the worker launch's.
struct TLaunchSignalHost : TMemorySolverHost {
    // The thread that builds the host, here the test's own. Its look-ups are left out of the
    // count, so the test may use the host without disturbing the signal.
    std::thread::id Caller = std::this_thread::get_id();
    std::atomic<std::int32_t> SolverLookUps{0};
    ISolverSheet* Sheet(std::int32_t tabIndex) override {
        if (std::this_thread::get_id() != Caller) SolverLookUps.fetch_add(1);
        return TMemorySolverHost::Sheet(tabIndex);
    }
};

TEST(SolverRun, AStopBetweenThePopAndTheSolveCancelsThePoppedCandidate) {
    for (const bool lineMode : {false, true}) {
        SCOPED_TRACE(lineMode ? "1D" : "2D");
        TLaunchSignalHost host;
        host.Counts = {4, 2};
        TMemorySheet& sheet = host.AddSheet(lineMode ? MakeBarJob(51, 8, 1) : MakeRectJob(51, 12, 1));
        TSolverRunSettings settings;
        // One worker means one stack to watch and one candidate in hand, so an empty stack shows
        // that this worker has taken it.
        settings.ThreadCount = 1;
        TZKMSolver solver(host, settings);
        TthOption& o = solver.thOption;
        {
            // The worker takes the run's lock for its bound right after the pop:
            // holding it keeps the popped candidate between pop and solve.
            std::unique_lock<std::mutex> bound(o.CriticalSection);
            // Started with the lock already held. If the lock were taken later, the worker could
            // get past its bound and into the solve before the stop arrives.
            solver.Start();
            // Waits for the worker launch, because a stack looked at too early could be empty
            // simply for want of a first candidate, and that would be mistaken for the pop.
            while (host.SolverLookUps.load() < 2)
                std::this_thread::yield();
            const auto stackEmpty = [&] {
                return lineMode ? o.LengthPackingStackLists[0]->Count() == 0
                                : o.RectPackingStackLists[0]->Count() == 0;
            };
            while (!stackEmpty())
                std::this_thread::yield();
            // Stops while the worker is still held at the lock. When the block ends the worker
            // goes on with a candidate that it popped before the stop but has not begun to solve.
            solver.StopRun();
        }
        // Must stay outside the block: the worker needs the lock to finish, so waiting for the
        // solver while holding it would hang.
        solver.WaitFor();
        // The only candidate was cancelled: no result, one trial.
        EXPECT_EQ(sheet.ResultsSet, 1);
        EXPECT_EQ(sheet.Results.RectPacking, nullptr);
        // The cancelled candidate still counts as a trial, because it was taken from the stack.
        EXPECT_EQ(sheet.Results.TrialsCount, 1u);
    }
}

TEST(SolverRun, MixedSheetsGiveCheckedResultsAndCandidateLists) {
    TRunFixture x;
    x.Step = 600;
    TMemorySheet& plain = x.Host.AddSheet(MakeRectJob(21, 12, 1));
    TMemorySheet& bars = x.Host.AddSheet(MakeBarJob(22, 8, 1));
    TMemorySheet& barsCost = x.Host.AddSheet(MakeBarJob(23, 6, 1, true));
    TRectPackingOptions multipleJob = MakeRectJob(24, 14, 1);
    multipleJob.PPYield = 0.05;
    // The two list sheets share one job and differ in StradPointReduc, so both ways through the
    // list search are held to the same rules.
    TMemorySheet& multiple = x.Host.AddSheet(multipleJob);
    multiple.Multiple = true;
    TMemorySheet& twoPass = x.Host.AddSheet(multipleJob);
    twoPass.Multiple = true;
    twoPass.StradPointReduc = true;
    TSolverRunSettings settings;
    settings.Version = 3.0;
    TZKMSolver solver(x.Host, settings);
    x.Run(solver);
    EXPECT_TRUE(x.Host.Failures().empty());
    for (TMemorySheet* sheet : {&plain, &bars, &barsCost, &multiple, &twoPass}) {
        SCOPED_TRACE(sheet->Name);
        EXPECT_EQ(sheet->ResultsSet, 1);
        ASSERT_NE(sheet->Results.RectPacking, nullptr);
        const auto all = AllResults(*sheet);
        // The shown result is a plain pointer and must name one of the objects that the sheet
        // owns, or it would dangle once the solver is gone.
        EXPECT_NE(std::find(all.begin(), all.end(), sheet->Results.RectPacking), all.end());
        for (TRectPacking* r : all) {
            EXPECT_EQ(FindSolutionViolation(*r, sheet->FOptions), "");
            EXPECT_EQ(r->RemainingSumParts.load(), 0u);
        }
        EXPECT_EQ(sheet->Results.RectPacking->Options.SolvedVersion, 3.0);
        EXPECT_EQ(sheet->Results.ExecutionTime, sheet->Results.RectPacking->ExecutionTime);
    }
    for (TMemorySheet* sheet : {&multiple, &twoPass}) {
        SCOPED_TRACE(sheet->Name);
        TRectPackingList& list = sheet->Results.RectPackingList;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(sheet->Results.Single, nullptr);
        // The best yield is worked out again from the finished list instead of read from the
        // solver, so the band check does not depend on the value it is meant to confirm.
        double best = 0.0;
        for (const auto& m : list)
            best = std::max(best, m->Ratio());
        TRectPacking* const keep = FindBestRemainRect(list, best);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_GE(CompareValue(list[i]->Ratio(), best - 0.05), 0);
            if (i > 0) {
                EXPECT_LE(CompareCandidates(*list[i - 1], *list[i]), 0); // sorted
            }
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                // As in the generated test, the member kept for its remainder is exempt from the
                // domination rule.
                if (list[i].get() == keep || list[j].get() == keep) continue;
                EXPECT_FALSE(NoWorse(*list[i], *list[j]));
                EXPECT_FALSE(NoWorse(*list[j], *list[i]));
            }
        }
        // The shown one is the best of the list by the list's comparison order.
        for (const auto& m : list) {
            EXPECT_NE(CompareRectPacking(*m, *sheet->Results.RectPacking, settings.ListComparisonOrder), 1);
        }
    }
    // A bar sheet gives either one single result or the pair. Which of them this job leads to is
    // left open, but a mixture or neither would fail.
    EXPECT_EQ(bars.Results.Single == nullptr, bars.Results.ProcessNumberPriorityRP != nullptr);
}

TEST(SolverRun, AWorkerOutOfMemoryEndsTheRunAndKeepsEarlierSheets) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve address space of their own";
#endif
    for (const bool runSwitch : {false, true}) {
        SCOPED_TRACE(runSwitch);
        TRunFixture x;
        x.Step = 600;
        TMemorySheet& before = x.Host.AddSheet(MakeBarJob(41, 5, 1));
        // A bar of two thousand million units: its pattern table needs gigabytes.
        test::TBarJob hugeJob;
        // Five nearly equal lengths, from 400000000 to 400004000, with three pieces of each.
        for (std::int32_t i = 0; i < 5; ++i)
            hugeJob.Parts.push_back({400000000 + i * 1000, 3});
        hugeJob.Stock = {{2000000000}, {400010000, 1, 0.0, false, true}};
        TRectPackingOptions huge = test::MakeBarOptions(hugeJob);
        huge.ConvergenceJudgmentTime = 1;
        x.Host.AddSheet(huge);
        TMemorySheet& after = x.Host.AddSheet(MakeBarJob(42, 5, 1));
        TSolverRunSettings settings;
        settings.RunSwitch = runSwitch;
        TZKMSolver solver(x.Host, settings);
        {
            // The limit of 512 x 2^20 bytes covers the run alone. It is lifted at the end of the
            // block, so the checks and their messages can allocate freely.
            test::TAddressSpaceLimit limit(std::uint64_t{512} << 20);
            // If the limit were not in force the allocation might succeed, and the test would no
            // longer be about running out of memory.
            ASSERT_TRUE(limit.Active());
            x.Run(solver);
        }
        ASSERT_NE(before.Results.RectPacking, nullptr);
        EXPECT_EQ(FindSolutionViolation(*before.Results.RectPacking, before.FOptions), "");
        EXPECT_EQ(after.ResultsSet, 0);
        const auto failures = x.Host.Failures();
        // Running out of memory is reported to the host with either setting of the run switch,
        // unlike a list over the limit. The switch only decides whether an exit code is set as
        // well.
        ASSERT_EQ(failures.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the text and leaves the rest open.
        EXPECT_EQ(failures[0].Text.rfind("Error.\r\nstd::bad_alloc\r\n", 0), 0u) << failures[0].Text;
        EXPECT_TRUE(failures[0].LineMode);
        EXPECT_EQ(x.Host.ExitCodes(),
                  runSwitch ? std::vector<std::int32_t>{ecInternalError} : std::vector<std::int32_t>{});
    }
}

// The count of waiting 1D candidates is back where it was once a run has
// taken up, dropped or cleared every branch it pushed: run to convergence, or
// stopped while branches wait.
TEST(SolverRun, TheWaitingCountReturnsAfterA1DRun) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "converged");
        TRunFixture x;
        // At 600 ms a tick the second tick without an improvement passes the limit of one second.
        // At 10 ms it takes more than 100 ticks, so the stop can arrive while branches still wait.
        x.Step = stop ? 10 : 600;
        TMemorySheet& sheet = x.Host.AddSheet(MakeBarJob(22, 24, 1));
        // The counter lives outside the solver and may not be zero, so the test compares with the
        // value before the run.
        const std::int64_t before = LengthSearchCounters().Waiting.load();
        bool sawWaiting = false;
        TZKMSolver solver(x.Host, {});
        // A tick that finds no more waiting than before is ignored, so the stop comes while at
        // least one pushed branch has not been taken up. Later ticks may ask for the stop again.
        x.Run(solver, [&](TZKMSolver& s) {
            if (LengthSearchCounters().Waiting.load() <= before) return;
            sawWaiting = true;
            if (stop) s.StopRun();
        });
        // Without this the final comparison would also pass for a run that had pushed nothing.
        EXPECT_TRUE(sawWaiting);
        if (!stop) {
            ASSERT_NE(sheet.Results.RectPacking, nullptr);
            EXPECT_GT(sheet.Results.TrialsCount, 1u);
        }
        EXPECT_EQ(LengthSearchCounters().Waiting.load(), before);
    }
}

TEST(SolverRun, TwoBarResultsFollowThePlacementPriority) {
    // Both bests are kept when they tie on length but each is better in its own mode.
    for (const TPlacementRemnants1D priority : {lrProcesses, lrRemnants}) {
        TRunFixture x;
        x.Step = 600;
        std::int32_t found = 0;
        // Not each job ends with two results, so seeds from 30 to 59 are tried until one does. A
        // change in the search may move the fitting seed without failing the test.
        for (std::uint32_t seed = 30; seed < 60 && found == 0; ++seed) {
            TMemorySolverHost host;
            // Copies the clock function, which still reads the clock of x. Each seed gets a fresh
            // host, while the time runs on from one seed to the next.
            host.Clock = x.Host.Clock;
            TRectPackingOptions job = MakeBarJob(seed, 7, 1);
            job.PlacementPriority1D = priority;
            TMemorySheet& sheet = host.AddSheet(job);
            TZKMSolver solver(host, {});
            host.RunSolver(solver, 5, {}, [&x](TZKMSolver&) { x.Clock.fetch_add(x.Step); });
            // A job that ended with a single result says nothing about the priority, so the next
            // seed is tried.
            if (!sheet.Results.ProcessNumberPriorityRP) continue;
            ++found;
            // The priority decides only which of the two results is shown first; both stay in the
            // sheet.
            EXPECT_EQ(sheet.Results.RectPacking, priority == lrRemnants
                                                     ? sheet.Results.RemnantsLengthPriorityRP.get()
                                                     : sheet.Results.ProcessNumberPriorityRP.get());
            EXPECT_EQ(sheet.Results.Single, nullptr);
        }
        EXPECT_EQ(found, 1) << "no generated job kept two results";
    }
}

} // namespace
} // namespace tvm
