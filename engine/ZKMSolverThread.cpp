/*
 * Runs the cutting search over the sheets on a background thread and hands each solved sheet its
 * results. Execute walks the sheets, SolveSheet resets the shared state in thOption, and RectSolve
 * or LengthSolve puts a root candidate on the first stack before Run starts the workers. Workers
 * pop candidates, prune them against the best so far, solve them and offer the outcome under the
 * run's lock, until the stacks are empty and FHeld is zero. Stopping takes two steps in a fixed
 * order: first the flag, then the cancel of the listed solves.
 */
#include "engine/ZKMSolverThread.h"

#include "engine/Numeric.h"
#include "engine/RectSolve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <new>
#include <system_error>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <typeinfo>
#include <utility>

namespace tvm {

namespace {

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Turns the mangled type name into a readable one and falls back to the raw name if that fails.
// The demangler allocates its result with malloc, so it is released with free, which accepts null
// as well.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// A null pointer stands for something thrown that is not a std::exception. Otherwise typeid on the
// dereferenced object gives the thrown class rather than the base class, and the text becomes
// three parts parted by CR LF.
std::string FailureText(const std::exception* failure) {
    if (!failure) return "Error.\r\nunknown\r\n";
    return "Error.\r\n" + ClassName(typeid(*failure)) + "\r\n" + failure->what();
}

// Search and erase happen under one hold of the list's lock, so the iterator cannot go stale in
// between. An item that is not listed leaves the list unchanged, which matters because the lists
// can also be cleared as a whole.
template <class T> void RemoveOne(TThreadList<T*>& list, T* item) {
    list.Locked([item](std::vector<T*>& items) {
        if (const auto it = std::find(items.begin(), items.end(), item); it != items.end()) items.erase(it);
    });
}

// For a list of unique_ptr this destroys the items while the lock is held. For a list of raw
// pointers it only forgets them, and their owners stay responsible.
template <class T> void ClearList(TThreadList<T>& list) {
    list.Locked([](std::vector<T>& items) { items.clear(); });
}

// Patterns times kerf plus the used length: the bar length a 1D solution takes.
std::int64_t UsedLengthWithKerfs(const TLengthPacking& lp) {
    // Both factors are widened to 64 bits before the multiplication, so the product is not formed
    // in a narrower type. For example, 12000 used with 5 patterns and a kerf of 3 gives 12015.
    return lp.SumSourceLength() +
           static_cast<std::int64_t>(lp.PatternCount()) * std::int64_t{lp.Options().KerfSize};
}
// Must use the same measure as the overload for packings, because LengthWorker compares a waiting
// branch directly with a finished solution.
std::int64_t UsedLengthWithKerfs(const TLengthBranch& b) {
    return b.SumSourceLength() + static_cast<std::int64_t>(b.PatternCount()) * std::int64_t{b.KerfSize()};
}

// Counts a popped candidate as held until it is finished.
class THeld {
public:
    // Does not raise the count: PopTop has already done so under the stack's lock. Creating this
    // guard without a preceding pop would drive the count below zero.
    explicit THeld(std::atomic<std::int32_t>& held) : FHeld(held) {}
    ~THeld() { FHeld.fetch_sub(1); }
    // A copy would lower the count a second time for the same candidate, and idle workers could
    // then leave while a solve is still running.
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;

private:
    std::atomic<std::int32_t>& FHeld;
};

// Never destroyed: solves may still be ending while the program exits.
tbb::task_arena& SingleSolveArena() {
    // The initialisation of a function-local static runs once even if several threads arrive
    // together, so they share one arena.
    static tbb::task_arena* const arena = [] {
        auto* a = new tbb::task_arena(SingleSolveConcurrency());
        a->initialize();
        return a;
    }();
    return *arena;
}

} // namespace

// ---- The single solve's pool ----

std::int32_t SingleSolveConcurrency() {
    // The widest list of target parts of one step.
    return GetTargetWidth(0);
}

// The call returns only when the solve has ended, so capturing the solution by reference is
// enough. Parallel work started inside Solve stays within the arena's concurrency.
void SolveSingle(TRectPacking& solution) {
    SingleSolveArena().execute([&solution] { Solve(solution); });
}

void PrepareSingleSolvePool() {
    // Without worker threads (one processor, or a limit of one) there is nothing to start.
    if (tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) <= 1) return;
    // The empty task makes the arena ask for worker threads ahead of the first real solve. enqueue
    // does not wait for it.
    SingleSolveArena().enqueue([] {});
}

// ---- Worker count ----

std::int32_t GetWorkerCount(bool lineMode, std::int32_t threadCount, std::int32_t logical,
                            std::int32_t physical) {
    // A negative threadCount asks for an automatic choice. With 16 logical and 8 physical
    // processors, line mode takes the larger of 7 and 0.85 * 16 = 13.6 rounded to 14, while
    // rectangle mode truncates 0.85 * 8 = 6.8 to 6.
    std::int64_t n = threadCount;
    if (threadCount < 0) {
        if (lineMode)
            n = std::max<std::int64_t>(std::int64_t{physical} - 1, RoundHalfEvenToInt64(0.85 * logical));
        else
            n = static_cast<std::int64_t>(std::trunc(0.85 * physical));
    }
    // An explicit count is capped too, which leaves one logical processor free. The lower limit
    // must come last: on a single processor the cap gives 0, and at least one worker has to run.
    n = std::min<std::int64_t>(n, std::int64_t{logical} - 1);
    n = std::max<std::int64_t>(n, 1);
    return static_cast<std::int32_t>(n);
}

// ---- 1D comparison ----

bool IsBetterLengthPacking(TLengthPacking& candidate, TLengthPacking& best, std::int32_t mode) {
    TLengthPacking& a = candidate;
    TLengthPacking& b = best;
    const std::uint32_t partsA = a.RemainingSumParts.load();
    const std::uint32_t partsB = b.RemainingSumParts.load();
    if (partsA != partsB) return partsA < partsB;
    if (a.Options().MinimizeCost) {
        if (!SameValue(a.SumCost(), b.SumCost())) return a.SumCost() < b.SumCost();
    } else if (!SameValue(static_cast<double>(a.SumSourceLength()),
                          static_cast<double>(b.SumSourceLength()))) {
        return a.SumSourceLength() < b.SumSourceLength();
    }
    const std::size_t patternsA = a.PatternCount();
    const std::size_t patternsB = b.PatternCount();
    if (mode == 1) {
        const float sa = static_cast<float>(a.MaxSpaceLength());
        const float sb = static_cast<float>(b.MaxSpaceLength());
        // The tolerance is relative, with a floor of 1e-4 for values near zero. Spaces of 20000
        // and 19999 differ by 1, within the tolerance of about 2, so the pattern count decides.
        const float tolerance = std::max(std::min(std::fabs(sa), std::fabs(sb)) * 1e-4f, 1e-4f);
        if (std::fabs(sa - sb) > tolerance) return sa > sb;
        return patternsA < patternsB;
    }
    if (patternsA != patternsB) return patternsA < patternsB;
    return a.MaxSpaceLength() > b.MaxSpaceLength();
}

// Does not look at parts left over; OfferLength keeps the two solutions level on that when both
// are set. Cost or source length decides first, and only a tie there can lead to Both.
TLengthResults ChooseLengthResults(TLengthPacking& processes, TLengthPacking& remnants, bool minimizeCost) {
    TLengthPacking& p = processes;
    TLengthPacking& r = remnants;
    const int order = minimizeCost ? CompareValue(p.SumCost(), r.SumCost())
                                   : (p.SumSourceLength() < r.SumSourceLength()
                                          ? -1
                                          : (p.SumSourceLength() > r.SumSourceLength() ? 1 : 0));
    if (order < 0) return TLengthResults::Processes;
    if (order > 0) return TLengthResults::Remnants;
    // On a tie the processes solution wins alone if it is no worse in both criteria. With equal
    // pattern counts the other one must then have the larger space. Otherwise both are kept, for
    // example 3 patterns with space 500 against 4 patterns with space 900.
    if (p.PatternCount() <= r.PatternCount() && p.MaxSpaceLength() >= r.MaxSpaceLength())
        return TLengthResults::Processes;
    if (p.PatternCount() == r.PatternCount()) return TLengthResults::Remnants;
    return TLengthResults::Both;
}

// ---- Candidate list ----

void UpdateRectPackingList(TthOption& o, std::unique_ptr<TRectPacking> candidate, TRectPackingList& list,
                           std::atomic<std::uint64_t>& improvementTime, std::uint64_t now) {
    TRectPacking& c = *candidate;
    const double p = c.Options.PPYield;
    const bool cost = c.Options.MinimizeCost;
    const auto setBestFrom = [&](TRectPacking& r) {
        o.BestCost.store(CandidateValue(r));
        o.BestRectPackingSumBoardArea.store(r.GetSumBoardArea());
    };
    // The first candidate is accepted even with parts left, so that a run which never places
    // everything still has a result.
    if (list.empty()) {
        setBestFrom(c);
        list.push_back(std::move(candidate));
        if (o.FirstCalcedTime.load() == 0) o.FirstCalcedTime.store(now);
        improvementTime.store(now);
        return;
    }
    // While nothing complete has been found the list has a single member, replaced only by a
    // candidate with fewer parts left. With 5 left in the list, a candidate with 5 is dropped and
    // one with 2 takes its place.
    if (list.front()->RemainingSumParts.load() > 0) {
        if (c.RemainingSumParts.load() < list.front()->RemainingSumParts.load()) {
            list.clear();
            setBestFrom(c);
            list.push_back(std::move(candidate));
            improvementTime.store(now);
        }
        return;
    }
    // The list holds complete solutions: one with parts left never enters it.
    if (c.RemainingSumParts.load() > 0) return;

    const double value = CandidateValue(c);
    double best = o.BestCost.load();
    // Only candidates within a band around the best value enter. The band is relative for cost and
    // absolute for yield: with p = 0.02, a best cost of 500 admits up to 510, and a best yield of
    // 0.90 admits down to 0.88.
    if (cost ? CompareValue(value, best * (1.0 + p)) > 0 : CompareValue(value, best - p) < 0) return;
    // Captures best by reference on purpose: once best is raised to the new value below, the same
    // test measures the older members against the moved band.
    const auto outsideBand = [&](TRectPacking& m) {
        const double v = CandidateValue(m);
        return cost ? CompareValue(v, best * (1.0 + p)) > 0 : CompareValue(v, best - p) < 0;
    };
    if (cost ? CompareValue(value, best) < 0 : CompareValue(value, best) > 0) {
        best = value;
        o.BestCost.store(value);
        o.BestRectPackingSumBoardArea.store(c.GetSumBoardArea());
        std::erase_if(list, [&](const std::unique_ptr<TRectPacking>& m) { return outsideBand(*m); });
    }
    // The raw pointer outlives the move and is used further down only to recognise the new member
    // by address.
    TRectPacking* const added = candidate.get();
    list.push_back(std::move(candidate));

    // Ranks depend on the whole list, so each arrival makes the ranks of all members stale and
    // they are computed again before the comparison.
    for (auto& m : list)
        m->Ranks = CalcRanks(*m, list);
    // This member is protected from the removal below. If another member beats it in the ranks it
    // is only noted in DelBestRemRect, and RemoveDelBestRemRect decides about it at the end of the
    // run.
    TRectPacking* const keep = FindBestRemainRect(list, o.BestCost.load());
    o.DelBestRemRect = nullptr;

    // Lower ranks are better. Ranks 1,3 and 2,2 do not beat each other, so both members stay,
    // while 1,2 beats 2,2.
    const auto noWorse = [](const TRectPacking& x, const TRectPacking& y) {
        for (std::size_t k = rtYield; k <= rtRotationalRrocesses; ++k)
            if (x.Ranks[k] > y.Ranks[k]) return false;
        return true;
    };
    const std::size_t n = list.size();
    std::vector<bool> removed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (removed[i]) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (removed[j]) continue;
            TRectPacking& mi = *list[i];
            TRectPacking& mj = *list[j];
            // With equal ranks this first test succeeds, so the earlier member survives and a
            // newcomer that only repeats it is dropped.
            if (noWorse(mi, mj)) {
                if (&mj == keep)
                    o.DelBestRemRect = keep;
                else
                    removed[j] = true;
            } else if (noWorse(mj, mi)) {
                if (&mi == keep) {
                    o.DelBestRemRect = keep;
                } else {
                    removed[i] = true;
                    // Once member i is out it must not remove others, so its comparisons end here.
                    // A protected member i goes on with the remaining j.
                    break;
                }
            }
        }
    }
    bool addedStays = true;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (removed[i]) {
            if (list[i].get() == added) addedStays = false;
            continue;
        }
        // Closes the gaps while keeping the order. k does not overtake i, so no survivor is
        // overwritten before it has been moved; the resize then drops the emptied tail.
        list[k++] = std::move(list[i]);
    }
    list.resize(k);
    // A candidate that came in and was removed again is no improvement, so it does not prolong the
    // convergence window.
    if (addedStays) improvementTime.store(now);
}

// Drops the noted member only when another member has the same remaining area, so the list does
// not lose that value. The pointer is first looked up by address, and nothing happens if the
// member is no longer in the list.
void RemoveDelBestRemRect(TthOption& o, TRectPackingList& list) {
    TRectPacking* const d = o.DelBestRemRect;
    if (!d) return;
    const auto it = std::find_if(list.begin(), list.end(), [d](const auto& m) { return m.get() == d; });
    if (it == list.end()) return;
    const bool twin = std::any_of(list.begin(), list.end(), [d](const auto& m) {
        return m.get() != d && SameValue(m->RemainingArea(), d->RemainingArea());
    });
    if (!twin) return;
    list.erase(it);
    o.DelBestRemRect = nullptr;
}

// ---- The thread ----

TZKMSolver::TZKMSolver(ISolverHost& host, TSolverRunSettings settings) : FHost(host), FSettings(settings) {}

// The thread works on this object's members, so it must have ended before they go. The flag is set
// before the cancel, so that no new solve starts in place of a cancelled one, and the state is
// freed after the join.
TZKMSolver::~TZKMSolver() {
    if (FThread.joinable()) {
        Terminate();
        TerminateExecute();
        FThread.join();
    }
    FreeSheetState();
}

// The handler is queued from the worker thread as its last action, after Execute has cleaned up.
// It is passed to the host rather than called here.
void TZKMSolver::Start(std::function<void()> onTerminate) {
    FThread = std::thread([this, handler = std::move(onTerminate)]() mutable {
        Execute();
        if (handler) FHost.QueueTermination(std::move(handler));
    });
}

// Does nothing if the thread was not started or has already been joined, so repeated calls in
// sequence are allowed.
void TZKMSolver::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

// Cancels only the solves that are listed now; candidates on the stacks are kept back by the stop
// flag, which must be set first. The list's lock also keeps the pointers valid, because
// SolveListed removes a solve from the list before destroying it.
void TZKMSolver::TerminateExecute() {
    if (thOption.LineMode.load())
        thOption.LengthSolvingList.Locked([](std::vector<TLengthPacking*>& items) {
            for (TLengthPacking* lp : items)
                if (lp) lp->Terminate();
        });
    else
        thOption.RectSolvingList.Locked([](std::vector<TRectPacking*>& items) {
            for (TRectPacking* rp : items)
                rp->Terminate();
        });
}

// Exceptions end here, since one leaving a thread function would terminate the program. Whatever
// the outcome, EndRun clears the solving lists.
void TZKMSolver::Execute() {
    try {
        FHost.NameCurrentThread("ZKM_Solver");
    } catch (...) {
        // Naming is only for debuggers.
    }
    IsError.store(false);
    const TProcessorCounts counts = FHost.ProcessorCounts();
    // Kept at 1 or more because RectWorker divides by the logical count and LengthWorker uses the
    // physical count as a limit that must let one solve through.
    FLogicalCPUCount = std::max(counts.Logical, 1);
    FPhysicalCPUCount = std::max(counts.Physical, 1);
    thOption.DelBestRemRect = nullptr;
    try {
        const std::int32_t sheets = FHost.SheetCount();
        for (std::int32_t i = 0; i < sheets && !Terminated(); ++i) {
            ISolverSheet* sheet = FHost.Sheet(i);
            if (!sheet) continue;
            if (SolveSheet(i, *sheet) == TSheetOutcome::EndRun) break;
        }
    } catch (const std::exception& e) {
        // Workers have been joined by the time an exception gets here, so the state can be
        // released without racing them.
        FreeSheetState();
        if (FSettings.RunSwitch) FHost.AddExitCode(ecInternalError);
        // exchange lets only the first failure through, so an error already reported by a worker
        // is not followed by a second report.
        if (!IsError.exchange(true))
            FHost.HandOverFailure({TSolverFailure::Run, thOption.LineMode.load(), e.what()});
    } catch (...) {
        FreeSheetState();
        if (FSettings.RunSwitch) FHost.AddExitCode(ecInternalError);
        if (!IsError.exchange(true))
            FHost.HandOverFailure({TSolverFailure::Run, thOption.LineMode.load(), "Error."});
    }
    EndRun();
}

void TZKMSolver::EndRun() {
    ClearList(thOption.RectSolvingList);
    ClearList(thOption.LengthSolvingList);
}

void TZKMSolver::FreeSheetState() {
    ClearList(thOption.RectSolvingList);
    ClearList(thOption.LengthSolvingList);
    {
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        thOption.BestRectPacking.Reset();
        thOption.BestProcessesLP.Reset();
        thOption.BestRemnantsLP.Reset();
        thOption.DelBestRemRect = nullptr;
        thOption.RectPackingList.reset();
    }
    // The stacks' locks are taken only once the run's lock is released.
    DeleteRectStackLists();
    DeleteLengthStackLists();
    // These vectors hold plain pointers into the stacks owned by FRectStacks and FLengthStacks, so
    // they are emptied before the owners are.
    thOption.RectPackingStackLists.clear();
    thOption.LengthPackingStackLists.clear();
    FRectStacks.clear();
    FLengthStacks.clear();
}

// Sheets that already have a result or lack parts or stock are passed over and the run goes on. A
// list over the row limit ends the whole run. Only a sheet that gets through these checks has its
// shared state reset.
TZKMSolver::TSheetOutcome TZKMSolver::SolveSheet(std::int32_t tabIndex, ISolverSheet& sheet) {
    TRectPackingOptions& opts = sheet.Options();
    if (sheet.HasResult()) return TSheetOutcome::Passed;
    if (opts.Parts.empty()) {
        FHost.AddExitCode(ecPartsInvalid);
        return TSheetOutcome::Passed;
    }
    if (opts.Source.empty()) {
        FHost.AddExitCode(ecStocksInvalid);
        return TSheetOutcome::Passed;
    }
    const auto overLimit = [&](std::size_t rows, std::int32_t code, bool stock) {
        if (rows <= MaxSolverListRows) return false;
        FHost.AddExitCode(code);
        // The exit code is set either way; the detailed report is handed over only when RunSwitch
        // is off.
        if (!FSettings.RunSwitch) {
            TSolverFailureReport r;
            r.Kind = TSolverFailure::ListSizeLimit;
            r.LineMode = opts.LineMode;
            r.StockList = stock;
            r.TabIndex = tabIndex;
            r.Rows = rows;
            r.Limit = MaxSolverListRows;
            FHost.HandOverFailure(r);
        }
        return true;
    };
    if (overLimit(opts.Parts.size(), ecPartsInvalid, false)) return TSheetOutcome::EndRun;
    if (overLimit(opts.Source.size(), ecStocksInvalid, true)) return TSheetOutcome::EndRun;

    thOption.Converged.store(false);
    thOption.ImprovementTime.store(0);
    thOption.LineMode.store(opts.LineMode);
    // Uses the search level as the sheet supplied it. RectSolve derives a new level later and can
    // still switch the candidate list off.
    thOption.MultipleRectPacking.store(sheet.MultipleRectPacking() && opts.SearchLevel > 1);
    // No worker runs yet: the fields are cleared without the run's lock, which
    // the program may hold while the sheet starts.
    thOption.BestProcessesLP.Reset();
    thOption.BestRemnantsLP.Reset();
    thOption.BestRectPacking.Reset();
    thOption.DelBestRemRect = nullptr;
    thOption.TabIndex.store(tabIndex);
    SearchLevel = opts.SearchLevel;
    thOption.Calculated.store(0);
    thOption.TotalCalculated.store(0);
    thOption.SolveStartTime.store(Now());
    ClearList(thOption.RectSolvingList);
    ClearList(thOption.LengthSolvingList);
    thOption.BestCost.store(0.0);
    thOption.BestRectPackingSumBoardArea.store(0);
    opts.CriticalSection = &thOption.CriticalSection;
    thOption.ComparisonOrder = sheet.ComparisonOrder();

    TSheetResults results;
    if (opts.LineMode)
        LengthSolve(sheet, results);
    else
        RectSolve(sheet, results);
    FinishSheet(sheet, results);
    return TSheetOutcome::Done;
}

void TZKMSolver::RectSolve(ISolverSheet& sheet, TSheetResults& results) {
    TRectPackingOptions& opts = sheet.Options();
    thOption.FirstCalcedTime.store(0);
    // The level follows from the judgment time: 0 or less gives level 1, 2 gives level 3, and 4 or
    // more gives level 5. The 64-bit sum keeps the largest time from overflowing before the clamp.
    opts.SearchLevel = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{opts.ConvergenceJudgmentTime} + 1, 1, 5));
    SearchLevel = opts.SearchLevel;
    const bool multiple = thOption.MultipleRectPacking.load();
    if (multiple) thOption.RectPackingList = std::make_unique<TRectPackingList>();

    // Level 1 solves one packing directly on this thread, without stacks or workers, so it gets an
    // empty stack list. Turning the multiple flag off makes FinishSheet take the result from
    // BestRectPacking.
    if (opts.SearchLevel == 1) {
        // A single solve keeps no candidate list.
        thOption.MultipleRectPacking.store(false);
        thOption.RectPackingList.reset();
        thOption.SolveStartTime.store(Now());
        opts.StradPointReducSearch = false;
        auto rp = std::make_unique<TRectPacking>(opts, TRectPackingThreadListDynArray{});
        TRectPacking* const single = rp.get();
        {
            std::lock_guard<std::mutex> guard(thOption.CriticalSection);
            thOption.BestRectPacking.Set(std::move(rp));
        }
        // Listed so that TerminateExecute can reach the solve. The list does not own it;
        // BestRectPacking does.
        thOption.RectSolvingList.Add(single);
        SolveSingle(*single);
        ClearList(thOption.RectSolvingList);
        single->ExecutionTime = static_cast<std::uint32_t>(Now() - thOption.SolveStartTime.load());
        return;
    }

    FRectStacks.clear();
    thOption.RectPackingStackLists.clear();
    for (std::size_t i = 0; i < RectPackingStackCount; ++i) {
        FRectStacks.push_back(std::make_unique<TRectPackingThreadList>());
        thOption.RectPackingStackLists.push_back(FRectStacks.back().get());
    }
    const std::int32_t workers =
        GetWorkerCount(false, FSettings.ThreadCount, FLogicalCPUCount, FPhysicalCPUCount);
    opts.StradPointReducSearch = false;
    // A single root candidate starts the search. It receives the stack lists, so these must be
    // filled before it is built.
    FRectStacks[0]->Add(std::make_unique<TRectPacking>(opts, thOption.RectPackingStackLists));
    Run(workers);

    if (multiple && sheet.StradPointReducSearch()) {
        // The workers have been joined, so the list can be moved out without the lock. The second
        // pass then fills an empty list, and its members do not have to compete with the first
        // pass until both are merged.
        TRectPackingList first = std::move(*thOption.RectPackingList);
        thOption.RectPackingList->clear();
        // Only this counter restarts; TotalCalculated runs on over both passes. RectWorker
        // therefore holds back again until the first trial of the second pass, and TrialsCount
        // covers the second pass alone.
        thOption.Calculated.store(0);
        // With zero here ConvergenceTick sees no result, so the second pass cannot be judged
        // converged before it has a candidate of its own.
        thOption.BestCost.store(0.0);
        thOption.DelBestRemRect = nullptr; // the first pass's members are offered again below
        DeleteRectStackLists();
        opts.StradPointReducSearch = true;
        FRectStacks[0]->Add(std::make_unique<TRectPacking>(opts, thOption.RectPackingStackLists));
        // The second pass gets a convergence window of its own.
        thOption.ImprovementTime.store(Now());
        thOption.Converged.store(false);
        Run(workers);
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        // Each member goes through the normal admission again, because the band and the ranks may
        // have changed with the second pass's solutions.
        for (auto& member : first)
            UpdateRectPackingList(thOption, std::move(member), *thOption.RectPackingList,
                                  thOption.ImprovementTime, Now());
    }

    const auto runTime = static_cast<std::uint32_t>(Now() - thOption.SolveStartTime.load());
    if (multiple) {
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        TRectPackingList& list = *thOption.RectPackingList;
        // Must come before the list is moved out and sorted, while the noted pointer still refers
        // to a member of this list.
        RemoveDelBestRemRect(thOption, list);
        results.RectPackingList = std::move(list);
        TRectPackingList& members = results.RectPackingList;
        if (!members.empty()) {
            for (auto& m : members)
                m->ExecutionTime = runTime;
            SortCandidates(members);
            // The front member stays the choice unless another one compares strictly better in the
            // list's own comparison order, so ties go to the earlier member in the sort.
            TRectPacking* best = members.front().get();
            if (members.size() > 1)
                for (auto& m : members)
                    if (CompareRectPacking(*m, *best, FSettings.ListComparisonOrder) == 1) best = m.get();
            // A plain pointer into RectPackingList, which stays the owner. Moving the vector does
            // not move the packings, so the pointer remains good.
            results.RectPacking = best;
        }
    } else if (TRectPacking* best = thOption.BestRectPacking.Get()) {
        best->ExecutionTime = runTime;
    }
    DeleteRectStackLists();
    thOption.RectPackingStackLists.clear();
    FRectStacks.clear();
    thOption.RectPackingList.reset();
}

void TZKMSolver::LengthSolve(ISolverSheet& sheet, TSheetResults& results) {
    TRectPackingOptions& opts = sheet.Options();
    thOption.FirstCalcedTime.store(0);
    FLengthStacks.clear();
    thOption.LengthPackingStackLists.clear();
    for (std::size_t i = 0; i < LengthPackingStackCount; ++i) {
        FLengthStacks.push_back(std::make_unique<TLengthPackingThreadList>());
        thOption.LengthPackingStackLists.push_back(FLengthStacks.back().get());
    }
    const auto addRoot = [this](const TRectPackingOptions& o) {
        FLengthStacks[0]->Add(std::make_unique<TLengthBranch>(
            std::make_unique<TLengthPacking>(o, nullptr, thOption.LengthPackingStackLists)));
    };
    addRoot(opts);
    // Waiting counts the branches on the stacks, so each Add here needs its increment.
    // PopLengthCandidate and DeleteLengthStackLists subtract them again.
    LengthSearchCounters().Waiting.fetch_add(1, std::memory_order_relaxed);
    // With more than 1000 parts a level 1 root is added as well. It is pushed last and PopTop
    // takes from the back, so it is taken first and can supply an early solution to prune against.
    if (opts.SearchLevel > 1 && opts.Parts.size() > 1000) {
        TRectPackingOptions level1 = opts;
        level1.SearchLevel = 1;
        addRoot(level1);
        LengthSearchCounters().Waiting.fetch_add(1, std::memory_order_relaxed);
    }
    Run(GetWorkerCount(true, FSettings.ThreadCount, FLogicalCPUCount, FPhysicalCPUCount));

    DeleteLengthStackLists();
    thOption.LengthPackingStackLists.clear();
    FLengthStacks.clear();
    const auto runTime = static_cast<std::uint32_t>(Now() - thOption.SolveStartTime.load());
    TakeLengthResults(thOption, opts, runTime, results);
}

// Takes both best solutions out of the run and turns them into one or two results. Without a
// solution the results stay untouched. Merging comes before the choice, so ChooseLengthResults
// compares the merged patterns.
void TakeLengthResults(TthOption& thOption, const TRectPackingOptions& opts, std::uint32_t runTime,
                       TSheetResults& results) {
    TLengthPackingShared p, r;
    {
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        p = thOption.BestProcessesLP.Take();
        r = thOption.BestRemnantsLP.Take();
    }
    // One solution best in both modes is one result.
    if (p && p == r) r.reset();
    if (!p && !r) return;

    if (p) p->Merge();
    if (r) r->Merge();
    TLengthPacking* single = nullptr;
    if (!p || !r) {
        single = p ? p.get() : r.get();
    } else {
        switch (ChooseLengthResults(*p, *r, opts.MinimizeCost)) {
        case TLengthResults::Processes:
            single = p.get();
            break;
        case TLengthResults::Remnants:
            single = r.get();
            break;
        case TLengthResults::Both:
            break;
        }
    }
    if (single) {
        results.Single = single->ToCreateRectPacking();
        results.Single->ExecutionTime = runTime;
        results.RectPacking = results.Single.get();
    } else {
        results.ProcessNumberPriorityRP = p->ToCreateRectPacking();
        results.RemnantsLengthPriorityRP = r->ToCreateRectPacking();
        results.ProcessNumberPriorityRP->ExecutionTime = runTime;
        results.RemnantsLengthPriorityRP->ExecutionTime = runTime;
        // Both results are handed over; the placement priority only picks which of them
        // RectPacking points to. The pointer does not own it.
        results.RectPacking = opts.PlacementPriority1D == lrRemnants ? results.RemnantsLengthPriorityRP.get()
                                                                     : results.ProcessNumberPriorityRP.get();
    }
}

// Sorts through the owning fields, which also covers the packing RectPacking points to. If no
// solution was found, RectPacking stays null and the sheet still receives the results.
void TZKMSolver::FinishSheet(ISolverSheet& sheet, TSheetResults& results) {
    TRectPackingOptions& opts = sheet.Options();
    if (!opts.LineMode && !thOption.MultipleRectPacking.load()) {
        // The 2D best owned by the run passes to the sheet.
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        results.Single = thOption.BestRectPacking.Take();
        results.RectPacking = results.Single.get();
    }
    const TSortType order = opts.LineMode ? FSettings.SortType1D : FSettings.SortType2D;
    if (results.ProcessNumberPriorityRP) results.ProcessNumberPriorityRP->Sort(order);
    if (results.RemnantsLengthPriorityRP) results.RemnantsLengthPriorityRP->Sort(order);
    for (auto& m : results.RectPackingList)
        m->Sort(order);
    if (results.Single) results.Single->Sort(order);
    // A negative count would become a huge number in the unsigned type, so it is raised to 0
    // first.
    results.TrialsCount = static_cast<std::uint32_t>(std::max(thOption.Calculated.load(), 0));
    if (results.RectPacking) {
        results.ExecutionTime = results.RectPacking->ExecutionTime;
        results.RectPacking->Options.SolvedVersion = FSettings.Version;
    }
    sheet.SetResults(std::move(results));
}

// ---- Workers ----

void TZKMSolver::Run(std::int32_t workerCount) {
    if (!FHost.Sheet(thOption.TabIndex.load())) return;
    FHeld.store(0);
    const bool lineMode = thOption.LineMode.load();
    const auto count = static_cast<std::size_t>(std::max(workerCount, 1));
    // One slot per worker, so they write without a lock. The vector must keep its size and outlive
    // the threads, because they hold a reference to it.
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    // With the room reserved, adding a thread does not reallocate the vector while earlier threads
    // are already running.
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            threads.emplace_back([this, lineMode, &failures, i] {
                try {
                    if (lineMode)
                        LengthWorker();
                    else
                        RectWorker();
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // With no thread at all the search could not run and would look finished, so the error
            // goes up to Execute.
            if (threads.empty()) throw;
            break; // the workers started so far carry the search
        }
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

void TZKMSolver::CountTrial() {
    thOption.Calculated.fetch_add(1);
    thOption.TotalCalculated.fetch_add(1);
}

// Stops the whole search after a failed solve: flag first, then cancel, so the other workers
// finish soon. The error is not thrown on, so the sheet still gets the best solution found so far,
// and the sheet loop ends at its next check.
void TZKMSolver::WorkerFailed(const std::exception* failure) {
    Terminate();
    TerminateExecute();
    const std::string text = FailureText(failure);
    if (FSettings.RunSwitch) FHost.AddExitCode(ecInternalError);
    if (!IsError.exchange(true))
        FHost.HandOverFailure({TSolverFailure::Worker, thOption.LineMode.load(), text});
    CountTrial();
}

void TZKMSolver::DeleteRectStackLists() {
    for (TRectPackingThreadList* stack : thOption.RectPackingStackLists)
        if (stack) ClearList(*stack);
}

void TZKMSolver::DeleteLengthStackLists() {
    for (TLengthPackingThreadList* stack : thOption.LengthPackingStackLists)
        if (stack)
            stack->Locked([](std::vector<std::unique_ptr<TLengthBranch>>& items) {
                // The counter is corrected under the stack's lock by the number of branches
                // removed, so it stays in step with the stack. Clearing without this would leave
                // the counter too high.
                LengthSearchCounters().Waiting.fetch_sub(static_cast<std::int64_t>(items.size()),
                                                         std::memory_order_relaxed);
                items.clear();
            });
}

template <class T, class F>
bool TZKMSolver::SolveListed(TThreadList<T*>& list, std::unique_ptr<T>& candidate, F&& solve) {
    T* const solving = candidate.get();
    list.Add(solving);
    // A stop or convergence between the pop and the Add found the candidate
    // in no list: it is cancelled here, since the flag is set before the cancel.
    if (StopRequested()) solving->Terminate();
    try {
        std::forward<F>(solve)(*solving);
        RemoveOne(list, solving);
        CountTrial();
        return true;
    } catch (const std::exception& e) {
        // Unlisting comes before the reset, and both before WorkerFailed. That method cancels the
        // listed solves and would otherwise reach a destroyed candidate.
        RemoveOne(list, solving);
        candidate.reset();
        WorkerFailed(&e);
    } catch (...) {
        RemoveOne(list, solving);
        candidate.reset();
        WorkerFailed(nullptr);
    }
    return false;
}

template <class T> std::unique_ptr<T> TZKMSolver::PopTop(TThreadList<std::unique_ptr<T>>& stack) {
    return stack.Locked([this](std::vector<std::unique_ptr<T>>& items) {
        std::unique_ptr<T> top;
        if (!items.empty()) {
            top = std::move(items.back());
            items.pop_back();
            // Raised in the same hold of the lock that takes the item. With one candidate left,
            // the stack goes from 1 to 0 and the count from 0 to 1 together, so a worker finding
            // the stack empty sees it as held and waits.
            FHeld.fetch_add(1);
        }
        return top;
    });
}

// Stacks with a lower index are emptied first, and within a stack the newest candidate comes
// first. The stop is checked before each stack, and a stop discards what is waiting in all of
// them.
std::unique_ptr<TRectPacking> TZKMSolver::PopRectCandidate() {
    for (TRectPackingThreadList* stack : thOption.RectPackingStackLists) {
        if (StopRequested()) {
            DeleteRectStackLists();
            return nullptr;
        }
        if (auto c = PopTop(*stack)) return c;
    }
    return nullptr;
}

std::unique_ptr<TLengthBranch> TZKMSolver::PopLengthCandidate() {
    if (StopRequested()) {
        DeleteLengthStackLists();
        return nullptr;
    }
    for (TLengthPackingThreadList* stack : thOption.LengthPackingStackLists) {
        if (auto c = PopTop(*stack)) {
            // The pop has already raised FHeld, so the branch moves from the waiting count to the
            // held count.
            LengthSearchCounters().Waiting.fetch_sub(1, std::memory_order_relaxed);
            return c;
        }
    }
    return nullptr;
}

void TZKMSolver::RectWorker() {
    for (;;) {
        // The count and the sum are read in one hold of the lock, which also keeps the listed
        // packings from being destroyed while they are read.
        const auto [n, s] = thOption.RectSolvingList.Locked([](std::vector<TRectPacking*>& items) {
            std::int64_t sum = 0;
            for (TRectPacking* rp : items)
                sum += rp->NumConcurrentExe.load();
            return std::pair<std::size_t, std::int64_t>(items.size(), sum);
        });
        if (n > 0 && !StopRequested()) {
            // A running solve may use several threads, so the load is judged by their sum. With 16
            // logical processors a sum of 14 gives 0.875 and the worker waits, while 13 gives
            // 0.8125 and it goes on. Until the first trial is counted, a running solve keeps the
            // others waiting.
            if (thOption.Calculated.load() == 0 ||
                static_cast<double>(s) / static_cast<double>(FLogicalCPUCount) > 0.85) {
                SleepMs(200);
                continue;
            }
        }
        std::unique_ptr<TRectPacking> c = PopRectCandidate();
        if (!c) {
            // Empty stacks alone do not end the worker: a held candidate may still put new ones on
            // them. Only with nothing held is the search over.
            if (FHeld.load() == 0) return;
            SleepMs(50);
            continue;
        }
        THeld held(FHeld);
        RectSearchCounters().CandidatesPopped.fetch_add(1, std::memory_order_relaxed);
        double factor = 1.0;
        std::uint64_t bound = 0;
        {
            std::lock_guard<std::mutex> guard(thOption.CriticalSection);
            if (thOption.MultipleRectPacking.load()) {
                // The factor widens the bound so that candidates which could still fall within the
                // list's band survive. With PPYield 0.02 and a bound of 1000000, an area of
                // 1030000 becomes 1009400 and is pruned, while 1020000 becomes 999600 and is kept.
                factor = 1.0 - c->Options.PPYield;
                bound = thOption.BestRectPackingSumBoardArea.load();
            } else if (TRectPacking* best = thOption.BestRectPacking.Get()) {
                bound = best->GetSumBoardArea();
            }
        }
        // A bound of 0 means that there is no solution to measure against yet. An area equal to
        // the bound is still solved, since it may win on another criterion.
        if (bound > 0 && static_cast<double>(c->GetSumBoardArea() + c->GetTotalAreaUnplacedParts()) * factor >
                             static_cast<double>(bound)) {
            RectSearchCounters().CandidatesPruned.fetch_add(1, std::memory_order_relaxed);
            c.reset();
            // Pruned candidates count as trials, so they also move the start-up wait and the
            // minimum count in ConvergenceTick forward.
            CountTrial();
            continue;
        }
        if (!SolveListed(thOption.RectSolvingList, c, [](TRectPacking& rp) { tvm::Solve(rp); })) return;
        // A cancelled solve stopped midway, so its packing is dropped instead of being offered.
        if (c->Terminated.load()) continue;
        OfferRect(std::move(c));
    }
}

// Comparison and replacement happen under one hold of the run's lock, so two workers cannot both
// replace the same best. On a tie the existing best stays and the improvement time is not renewed.
void TZKMSolver::OfferRect(std::unique_ptr<TRectPacking> candidate) {
    std::lock_guard<std::mutex> guard(thOption.CriticalSection);
    const std::uint64_t now = Now();
    if (thOption.MultipleRectPacking.load()) {
        UpdateRectPackingList(thOption, std::move(candidate), *thOption.RectPackingList,
                              thOption.ImprovementTime, now);
        return;
    }
    TRectPacking* const best = thOption.BestRectPacking.Get();
    if (!best) {
        thOption.BestRectPacking.Set(std::move(candidate));
        thOption.ImprovementTime.store(now);
        if (thOption.FirstCalcedTime.load() == 0) thOption.FirstCalcedTime.store(now);
    } else if (CompareRectPacking(*candidate, *best, thOption.ComparisonOrder) == 1) {
        thOption.BestRectPacking.Set(std::move(candidate));
        thOption.ImprovementTime.store(now);
    }
}

void TZKMSolver::LengthWorker() {
    for (;;) {
        // During the first 32 trials the number of running solves is held to about the physical
        // processor count. With 8 of these and 14 workers, some six wait in steps of 50 ms; a stop
        // ends the wait at once.
        while (thOption.Calculated.load() < 32 && !StopRequested() &&
               thOption.LengthSolvingList.Count() >= static_cast<std::size_t>(FPhysicalCPUCount))
            SleepMs(50);
        std::unique_ptr<TLengthBranch> branch = PopLengthCandidate();
        if (!branch) {
            if (FHeld.load() == 0) return;
            SleepMs(50);
            continue;
        }
        THeld held(FHeld);
        bool discard = false;
        {
            std::lock_guard<std::mutex> guard(thOption.CriticalSection);
            // Either best solution will do as a reference, and the processes one is preferred.
            TLengthPacking* ref = thOption.BestProcessesLP.Get();
            if (!ref) ref = thOption.BestRemnantsLP.Get();
            if (ref)
                discard =
                    UsedLengthWithKerfs(*branch) + branch->RemainingSumLength() > UsedLengthWithKerfs(*ref);
        }
        if (discard) {
            branch.reset();
            CountTrial();
            continue;
        }
        std::unique_ptr<TLengthPacking> c;
        try {
            // Taking up the branch can throw before SolveListed has the packing in its care. It is
            // caught here so that the failure cancels the other workers at once, instead of
            // surfacing in Run only after they have all ended.
            c = branch->TakeUpDeferred();
            branch.reset();
        } catch (const std::exception& e) {
            branch.reset();
            WorkerFailed(&e);
            return;
        } catch (...) {
            branch.reset();
            WorkerFailed(nullptr);
            return;
        }
        if (!SolveListed(thOption.LengthSolvingList, c, [](TLengthPacking& lp) { lp.Solve(); })) return;
        if (c->Terminated()) continue;
        OfferLength(std::move(c));
    }
}

// Needs the run's lock. On false the candidate is still with the caller, who can offer it for the
// other mode; on true it has been moved into the field. An empty field accepts any candidate.
bool TZKMSolver::OfferLengthMode(std::unique_ptr<TLengthPacking>& candidate, std::int32_t mode) {
    TBestSolution<TLengthPackingShared>& field =
        mode == 0 ? thOption.BestProcessesLP : thOption.BestRemnantsLP;
    TLengthPacking* const current = field.Get();
    if (current && !IsBetterLengthPacking(*candidate, *current, mode)) return false;
    field.Set(std::move(candidate));
    const std::uint64_t now = Now();
    thOption.ImprovementTime.store(now);
    if (thOption.FirstCalcedTime.load() == 0) thOption.FirstCalcedTime.store(now);
    return true;
}

void TZKMSolver::OfferLength(std::unique_ptr<TLengthPacking> candidate) {
    std::lock_guard<std::mutex> guard(thOption.CriticalSection);
    // The second mode is tried only if the first refuses. The first candidate of a run thus goes
    // to the processes field, and a second one that is no better there fills the remnants field.
    if (!OfferLengthMode(candidate, 0) && !OfferLengthMode(candidate, 1)) candidate.reset();
    TLengthPacking* p = thOption.BestProcessesLP.Get();
    TLengthPacking* r = thOption.BestRemnantsLP.Get();
    // Keeps the two fields level on parts left over by dropping the worse one. With 0 left in one
    // and 3 in the other, the second is emptied and is open again to any later candidate.
    if (p && r && p != r && p->RemainingSumParts.load() != r->RemainingSumParts.load()) {
        if (p->RemainingSumParts.load() > r->RemainingSumParts.load())
            thOption.BestProcessesLP.Reset();
        else
            thOption.BestRemnantsLP.Reset();
    }
}

// ---- Progress timer ----

bool ConvergenceTick(TZKMSolver& solver, std::uint64_t now) {
    TthOption& o = solver.thOption;
    const std::int32_t tab = o.TabIndex.load();
    ISolverSheet* sheet = solver.Host().Sheet(tab);
    if (!sheet) return false;
    const std::uint64_t improvement = o.ImprovementTime.load();
    // Zero means that no solution has been recorded yet, so there is no point from which to
    // measure.
    if (improvement == 0) return false;
    const std::int64_t cjt = sheet->Options().ConvergenceJudgmentTime;
    // Another thread may store a later improvement time than the caller's now. Treating that as 0
    // keeps the unsigned subtraction from wrapping to a huge span.
    const std::uint64_t since = now > improvement ? now - improvement : 0;
    // With a judgment time of 3, a span of 3000 is not enough and 3001 is. A negative time skips
    // this test and passes the next one too, so the first usable result ends the search.
    if (cjt >= 0 && since <= static_cast<std::uint64_t>(cjt) * 1000u) return false;
    // The same number also serves as the minimum of trials, counted over both passes of a
    // rectangle search.
    if (o.TotalCalculated.load() < cjt) return false;
    if (tab != sheet->TabIndex()) return false;
    // Line mode waits until both best solutions exist, since either may become the result. A
    // candidate list shows its first entry through a positive BestCost, which can be read without
    // the run's lock.
    const bool result = o.LineMode.load() ? (o.BestProcessesLP.Assigned() && o.BestRemnantsLP.Assigned())
                        : o.MultipleRectPacking.load() ? o.BestCost.load() > 0.0
                                                       : o.BestRectPacking.Assigned();
    if (!result) return false;
    // Converged first, so that no waiting candidate starts after the cancel.
    o.Converged.store(true);
    solver.TerminateExecute();
    return true;
}

} // namespace tvm
