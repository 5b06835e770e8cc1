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

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

std::string FailureText(const std::exception* failure) {
    if (!failure) return "Error.\r\nunknown\r\n";
    return "Error.\r\n" + ClassName(typeid(*failure)) + "\r\n" + failure->what();
}

template <class T> void RemoveOne(TThreadList<T*>& list, T* item) {
    list.Locked([item](std::vector<T*>& items) {
        if (const auto it = std::find(items.begin(), items.end(), item); it != items.end()) items.erase(it);
    });
}

template <class T> void ClearList(TThreadList<T>& list) {
    list.Locked([](std::vector<T>& items) { items.clear(); });
}

// Patterns times kerf plus the used length: the bar length a 1D solution takes.
std::int64_t UsedLengthWithKerfs(const TLengthPacking& lp) {
    return lp.SumSourceLength() +
           static_cast<std::int64_t>(lp.PatternCount()) * std::int64_t{lp.Options().KerfSize};
}
std::int64_t UsedLengthWithKerfs(const TLengthBranch& b) {
    return b.SumSourceLength() + static_cast<std::int64_t>(b.PatternCount()) * std::int64_t{b.KerfSize()};
}

// Counts a popped candidate as held until it is finished.
class THeld {
public:
    explicit THeld(std::atomic<std::int32_t>& held) : FHeld(held) {}
    ~THeld() { FHeld.fetch_sub(1); }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;

private:
    std::atomic<std::int32_t>& FHeld;
};

// Never destroyed: solves may still be ending while the program exits.
tbb::task_arena& SingleSolveArena() {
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

void SolveSingle(TRectPacking& Solution) {
    SingleSolveArena().execute([&Solution] { Solve(Solution); });
}

void PrepareSingleSolvePool() {
    // Without worker threads (one processor, or a limit of one) there is nothing to start.
    if (tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) <= 1) return;
    SingleSolveArena().enqueue([] {});
}

// ---- Worker count ----

std::int32_t GetWorkerCount(bool LineMode, std::int32_t ThreadCount, std::int32_t Logical,
                            std::int32_t Physical) {
    std::int64_t n = ThreadCount;
    if (ThreadCount < 0) {
        if (LineMode)
            n = std::max<std::int64_t>(std::int64_t{Physical} - 1, RoundHalfEvenToInt64(0.85 * Logical));
        else
            n = static_cast<std::int64_t>(std::trunc(0.85 * Physical));
    }
    n = std::min<std::int64_t>(n, std::int64_t{Logical} - 1);
    n = std::max<std::int64_t>(n, 1);
    return static_cast<std::int32_t>(n);
}

// ---- 1D comparison ----

bool IsBetterLengthPacking(TLengthPacking& Candidate, TLengthPacking& Best, std::int32_t Mode) {
    TLengthPacking& a = Candidate;
    TLengthPacking& b = Best;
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
    if (Mode == 1) {
        const float sa = static_cast<float>(a.MaxSpaceLength());
        const float sb = static_cast<float>(b.MaxSpaceLength());
        const float tolerance = std::max(std::min(std::fabs(sa), std::fabs(sb)) * 1e-4f, 1e-4f);
        if (std::fabs(sa - sb) > tolerance) return sa > sb;
        return patternsA < patternsB;
    }
    if (patternsA != patternsB) return patternsA < patternsB;
    return a.MaxSpaceLength() > b.MaxSpaceLength();
}

TLengthResults ChooseLengthResults(TLengthPacking& Processes, TLengthPacking& Remnants, bool MinimizeCost) {
    TLengthPacking& p = Processes;
    TLengthPacking& r = Remnants;
    const int order = MinimizeCost ? CompareValue(p.SumCost(), r.SumCost())
                                   : (p.SumSourceLength() < r.SumSourceLength()
                                          ? -1
                                          : (p.SumSourceLength() > r.SumSourceLength() ? 1 : 0));
    if (order < 0) return TLengthResults::Processes;
    if (order > 0) return TLengthResults::Remnants;
    if (p.PatternCount() <= r.PatternCount() && p.MaxSpaceLength() >= r.MaxSpaceLength())
        return TLengthResults::Processes;
    if (p.PatternCount() == r.PatternCount()) return TLengthResults::Remnants;
    return TLengthResults::Both;
}

// ---- Candidate list ----

void UpdateRectPackingList(TthOption& o, std::unique_ptr<TRectPacking> Candidate, TRectPackingList& List,
                           std::atomic<std::uint64_t>& ImprovementTime, std::uint64_t Now) {
    TRectPacking& c = *Candidate;
    const double p = c.Options.PPYield;
    const bool cost = c.Options.MinimizeCost;
    const auto setBestFrom = [&](TRectPacking& r) {
        o.BestCost.store(CandidateValue(r));
        o.BestRectPackingSumBoardArea.store(r.GetSumBoardArea());
    };
    if (List.empty()) {
        setBestFrom(c);
        List.push_back(std::move(Candidate));
        if (o.FirstCalcedTime.load() == 0) o.FirstCalcedTime.store(Now);
        ImprovementTime.store(Now);
        return;
    }
    if (List.front()->RemainingSumParts.load() > 0) {
        if (c.RemainingSumParts.load() < List.front()->RemainingSumParts.load()) {
            List.clear();
            setBestFrom(c);
            List.push_back(std::move(Candidate));
            ImprovementTime.store(Now);
        }
        return;
    }
    // The list holds complete solutions: one with parts left never enters it.
    if (c.RemainingSumParts.load() > 0) return;

    const double value = CandidateValue(c);
    double best = o.BestCost.load();
    if (cost ? CompareValue(value, best * (1.0 + p)) > 0 : CompareValue(value, best - p) < 0) return;
    const auto outsideBand = [&](TRectPacking& m) {
        const double v = CandidateValue(m);
        return cost ? CompareValue(v, best * (1.0 + p)) > 0 : CompareValue(v, best - p) < 0;
    };
    if (cost ? CompareValue(value, best) < 0 : CompareValue(value, best) > 0) {
        best = value;
        o.BestCost.store(value);
        o.BestRectPackingSumBoardArea.store(c.GetSumBoardArea());
        std::erase_if(List, [&](const std::unique_ptr<TRectPacking>& m) { return outsideBand(*m); });
    }
    TRectPacking* const added = Candidate.get();
    List.push_back(std::move(Candidate));

    for (auto& m : List)
        m->Ranks = CalcRanks(*m, List);
    TRectPacking* const keep = FindBestRemainRect(List, o.BestCost.load());
    o.DelBestRemRect = nullptr;

    const auto noWorse = [](const TRectPacking& x, const TRectPacking& y) {
        for (std::size_t k = rtYield; k <= rtRotationalRrocesses; ++k)
            if (x.Ranks[k] > y.Ranks[k]) return false;
        return true;
    };
    const std::size_t n = List.size();
    std::vector<bool> removed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (removed[i]) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (removed[j]) continue;
            TRectPacking& mi = *List[i];
            TRectPacking& mj = *List[j];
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
                    break;
                }
            }
        }
    }
    bool addedStays = true;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (removed[i]) {
            if (List[i].get() == added) addedStays = false;
            continue;
        }
        List[k++] = std::move(List[i]);
    }
    List.resize(k);
    if (addedStays) ImprovementTime.store(Now);
}

void RemoveDelBestRemRect(TthOption& o, TRectPackingList& List) {
    TRectPacking* const d = o.DelBestRemRect;
    if (!d) return;
    const auto it = std::find_if(List.begin(), List.end(), [d](const auto& m) { return m.get() == d; });
    if (it == List.end()) return;
    const bool twin = std::any_of(List.begin(), List.end(), [d](const auto& m) {
        return m.get() != d && SameValue(m->RemainingArea(), d->RemainingArea());
    });
    if (!twin) return;
    List.erase(it);
    o.DelBestRemRect = nullptr;
}

// ---- The thread ----

TZKMSolver::TZKMSolver(TSolverHost& Host, TSolverRunSettings Settings) : FHost(Host), FSettings(Settings) {}

TZKMSolver::~TZKMSolver() {
    if (FThread.joinable()) {
        Terminate();
        TerminateExecute();
        FThread.join();
    }
    FreeSheetState();
}

void TZKMSolver::Start(std::function<void()> OnTerminate) {
    FThread = std::thread([this, handler = std::move(OnTerminate)]() mutable {
        Execute();
        if (handler) FHost.QueueTermination(std::move(handler));
    });
}

void TZKMSolver::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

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

void TZKMSolver::Execute() {
    try {
        FHost.NameCurrentThread("ZKM_Solver");
    } catch (...) {
        // Naming is only for debuggers.
    }
    IsError.store(false);
    const TProcessorCounts counts = FHost.ProcessorCounts();
    FLogicalCPUCount = std::max(counts.Logical, 1);
    FPhysicalCPUCount = std::max(counts.Physical, 1);
    thOption.DelBestRemRect = nullptr;
    try {
        const std::int32_t sheets = FHost.SheetCount();
        for (std::int32_t i = 0; i < sheets && !Terminated(); ++i) {
            TSolverSheet* sheet = FHost.Sheet(i);
            if (!sheet) continue;
            if (SolveSheet(i, *sheet) == TSheetOutcome::EndRun) break;
        }
    } catch (const std::exception& e) {
        FreeSheetState();
        if (FSettings.RunSwitch) FHost.AddExitCode(ecInternalError);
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
    thOption.RectPackingStackLists.clear();
    thOption.LengthPackingStackLists.clear();
    FRectStacks.clear();
    FLengthStacks.clear();
}

TZKMSolver::TSheetOutcome TZKMSolver::SolveSheet(std::int32_t TabIndex, TSolverSheet& Sheet) {
    TRectPackingOptions& opts = Sheet.Options();
    if (Sheet.HasResult()) return TSheetOutcome::Passed;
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
        if (!FSettings.RunSwitch) {
            TSolverFailureReport r;
            r.Kind = TSolverFailure::ListSizeLimit;
            r.LineMode = opts.LineMode;
            r.StockList = stock;
            r.TabIndex = TabIndex;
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
    thOption.MultipleRectPacking.store(Sheet.MultipleRectPacking() && opts.SearchLevel > 1);
    // No worker runs yet: the fields are cleared without the run's lock, which
    // the program may hold while the sheet starts.
    thOption.BestProcessesLP.Reset();
    thOption.BestRemnantsLP.Reset();
    thOption.BestRectPacking.Reset();
    thOption.DelBestRemRect = nullptr;
    thOption.TabIndex.store(TabIndex);
    SearchLevel = opts.SearchLevel;
    thOption.Calculated.store(0);
    thOption.TotalCalculated.store(0);
    thOption.SolveStartTime.store(Now());
    ClearList(thOption.RectSolvingList);
    ClearList(thOption.LengthSolvingList);
    thOption.BestCost.store(0.0);
    thOption.BestRectPackingSumBoardArea.store(0);
    opts.CriticalSection = &thOption.CriticalSection;
    thOption.ComparisonOrder = Sheet.ComparisonOrder();

    TSheetResults results;
    if (opts.LineMode)
        LengthSolve(Sheet, results);
    else
        RectSolve(Sheet, results);
    FinishSheet(Sheet, results);
    return TSheetOutcome::Done;
}

void TZKMSolver::RectSolve(TSolverSheet& Sheet, TSheetResults& Results) {
    TRectPackingOptions& opts = Sheet.Options();
    thOption.FirstCalcedTime.store(0);
    opts.SearchLevel = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{opts.ConvergenceJudgmentTime} + 1, 1, 5));
    SearchLevel = opts.SearchLevel;
    const bool multiple = thOption.MultipleRectPacking.load();
    if (multiple) thOption.RectPackingList = std::make_unique<TRectPackingList>();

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
    FRectStacks[0]->Add(std::make_unique<TRectPacking>(opts, thOption.RectPackingStackLists));
    Run(workers);

    if (multiple && Sheet.StradPointReducSearch()) {
        TRectPackingList first = std::move(*thOption.RectPackingList);
        thOption.RectPackingList->clear();
        thOption.Calculated.store(0);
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
        for (auto& member : first)
            UpdateRectPackingList(thOption, std::move(member), *thOption.RectPackingList,
                                  thOption.ImprovementTime, Now());
    }

    const auto runTime = static_cast<std::uint32_t>(Now() - thOption.SolveStartTime.load());
    if (multiple) {
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        TRectPackingList& list = *thOption.RectPackingList;
        RemoveDelBestRemRect(thOption, list);
        Results.RectPackingList = std::move(list);
        TRectPackingList& members = Results.RectPackingList;
        if (!members.empty()) {
            for (auto& m : members)
                m->ExecutionTime = runTime;
            SortCandidates(members);
            TRectPacking* best = members.front().get();
            if (members.size() > 1)
                for (auto& m : members)
                    if (CompareRectPacking(*m, *best, FSettings.ListComparisonOrder) == 1) best = m.get();
            Results.RectPacking = best;
        }
    } else if (TRectPacking* best = thOption.BestRectPacking.Get()) {
        best->ExecutionTime = runTime;
    }
    DeleteRectStackLists();
    thOption.RectPackingStackLists.clear();
    FRectStacks.clear();
    thOption.RectPackingList.reset();
}

void TZKMSolver::LengthSolve(TSolverSheet& Sheet, TSheetResults& Results) {
    TRectPackingOptions& opts = Sheet.Options();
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
    LengthSearchCounters().Waiting.fetch_add(1, std::memory_order_relaxed);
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
    TakeLengthResults(thOption, opts, runTime, Results);
}

void TakeLengthResults(TthOption& thOption, const TRectPackingOptions& opts, std::uint32_t runTime,
                       TSheetResults& Results) {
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
        Results.Single = single->ToCreateRectPacking();
        Results.Single->ExecutionTime = runTime;
        Results.RectPacking = Results.Single.get();
    } else {
        Results.ProcessNumberPriorityRP = p->ToCreateRectPacking();
        Results.RemnantsLengthPriorityRP = r->ToCreateRectPacking();
        Results.ProcessNumberPriorityRP->ExecutionTime = runTime;
        Results.RemnantsLengthPriorityRP->ExecutionTime = runTime;
        Results.RectPacking = opts.PlacementPriority1D == lrRemnants ? Results.RemnantsLengthPriorityRP.get()
                                                                     : Results.ProcessNumberPriorityRP.get();
    }
}

void TZKMSolver::FinishSheet(TSolverSheet& Sheet, TSheetResults& Results) {
    TRectPackingOptions& opts = Sheet.Options();
    if (!opts.LineMode && !thOption.MultipleRectPacking.load()) {
        // The 2D best owned by the run passes to the sheet.
        std::lock_guard<std::mutex> guard(thOption.CriticalSection);
        Results.Single = thOption.BestRectPacking.Take();
        Results.RectPacking = Results.Single.get();
    }
    const TSortType order = opts.LineMode ? FSettings.SortType1D : FSettings.SortType2D;
    if (Results.ProcessNumberPriorityRP) Results.ProcessNumberPriorityRP->Sort(order);
    if (Results.RemnantsLengthPriorityRP) Results.RemnantsLengthPriorityRP->Sort(order);
    for (auto& m : Results.RectPackingList)
        m->Sort(order);
    if (Results.Single) Results.Single->Sort(order);
    Results.TrialsCount = static_cast<std::uint32_t>(std::max(thOption.Calculated.load(), 0));
    if (Results.RectPacking) {
        Results.ExecutionTime = Results.RectPacking->ExecutionTime;
        Results.RectPacking->Options.SolvedVersion = FSettings.Version;
    }
    Sheet.SetResults(std::move(Results));
}

// ---- Workers ----

void TZKMSolver::Run(std::int32_t WorkerCount) {
    if (!FHost.Sheet(thOption.TabIndex.load())) return;
    FHeld.store(0);
    const bool lineMode = thOption.LineMode.load();
    const auto count = static_cast<std::size_t>(std::max(WorkerCount, 1));
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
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

void TZKMSolver::WorkerFailed(const std::exception* Failure) {
    Terminate();
    TerminateExecute();
    const std::string text = FailureText(Failure);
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
                LengthSearchCounters().Waiting.fetch_sub(static_cast<std::int64_t>(items.size()),
                                                         std::memory_order_relaxed);
                items.clear();
            });
}

template <class T, class F>
bool TZKMSolver::SolveListed(TThreadList<T*>& List, std::unique_ptr<T>& Candidate, F&& Solve) {
    T* const solving = Candidate.get();
    List.Add(solving);
    // A stop or convergence between the pop and the Add found the candidate
    // in no list: it is cancelled here, since the flag is set before the cancel.
    if (StopRequested()) solving->Terminate();
    try {
        std::forward<F>(Solve)(*solving);
        RemoveOne(List, solving);
        CountTrial();
        return true;
    } catch (const std::exception& e) {
        RemoveOne(List, solving);
        Candidate.reset();
        WorkerFailed(&e);
    } catch (...) {
        RemoveOne(List, solving);
        Candidate.reset();
        WorkerFailed(nullptr);
    }
    return false;
}

template <class T> std::unique_ptr<T> TZKMSolver::PopTop(TThreadList<std::unique_ptr<T>>& Stack) {
    return Stack.Locked([this](std::vector<std::unique_ptr<T>>& items) {
        std::unique_ptr<T> top;
        if (!items.empty()) {
            top = std::move(items.back());
            items.pop_back();
            FHeld.fetch_add(1);
        }
        return top;
    });
}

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
            LengthSearchCounters().Waiting.fetch_sub(1, std::memory_order_relaxed);
            return c;
        }
    }
    return nullptr;
}

void TZKMSolver::RectWorker() {
    for (;;) {
        const auto [n, s] = thOption.RectSolvingList.Locked([](std::vector<TRectPacking*>& items) {
            std::int64_t sum = 0;
            for (TRectPacking* rp : items)
                sum += rp->NumConcurrentExe.load();
            return std::pair<std::size_t, std::int64_t>(items.size(), sum);
        });
        if (n > 0 && !StopRequested()) {
            if (thOption.Calculated.load() == 0 ||
                static_cast<double>(s) / static_cast<double>(FLogicalCPUCount) > 0.85) {
                SleepMs(200);
                continue;
            }
        }
        std::unique_ptr<TRectPacking> c = PopRectCandidate();
        if (!c) {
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
                factor = 1.0 - c->Options.PPYield;
                bound = thOption.BestRectPackingSumBoardArea.load();
            } else if (TRectPacking* best = thOption.BestRectPacking.Get()) {
                bound = best->GetSumBoardArea();
            }
        }
        if (bound > 0 && static_cast<double>(c->GetSumBoardArea() + c->GetTotalAreaUnplacedParts()) * factor >
                             static_cast<double>(bound)) {
            RectSearchCounters().CandidatesPruned.fetch_add(1, std::memory_order_relaxed);
            c.reset();
            CountTrial();
            continue;
        }
        if (!SolveListed(thOption.RectSolvingList, c, [](TRectPacking& rp) { tvm::Solve(rp); })) return;
        if (c->Terminated.load()) continue;
        OfferRect(std::move(c));
    }
}

void TZKMSolver::OfferRect(std::unique_ptr<TRectPacking> Candidate) {
    std::lock_guard<std::mutex> guard(thOption.CriticalSection);
    const std::uint64_t now = Now();
    if (thOption.MultipleRectPacking.load()) {
        UpdateRectPackingList(thOption, std::move(Candidate), *thOption.RectPackingList,
                              thOption.ImprovementTime, now);
        return;
    }
    TRectPacking* const best = thOption.BestRectPacking.Get();
    if (!best) {
        thOption.BestRectPacking.Set(std::move(Candidate));
        thOption.ImprovementTime.store(now);
        if (thOption.FirstCalcedTime.load() == 0) thOption.FirstCalcedTime.store(now);
    } else if (CompareRectPacking(*Candidate, *best, thOption.ComparisonOrder) == 1) {
        thOption.BestRectPacking.Set(std::move(Candidate));
        thOption.ImprovementTime.store(now);
    }
}

void TZKMSolver::LengthWorker() {
    for (;;) {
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

bool TZKMSolver::OfferLengthMode(std::unique_ptr<TLengthPacking>& Candidate, std::int32_t Mode) {
    TBestSolution<TLengthPackingShared>& field =
        Mode == 0 ? thOption.BestProcessesLP : thOption.BestRemnantsLP;
    TLengthPacking* const current = field.Get();
    if (current && !IsBetterLengthPacking(*Candidate, *current, Mode)) return false;
    field.Set(std::move(Candidate));
    const std::uint64_t now = Now();
    thOption.ImprovementTime.store(now);
    if (thOption.FirstCalcedTime.load() == 0) thOption.FirstCalcedTime.store(now);
    return true;
}

void TZKMSolver::OfferLength(std::unique_ptr<TLengthPacking> Candidate) {
    std::lock_guard<std::mutex> guard(thOption.CriticalSection);
    if (!OfferLengthMode(Candidate, 0) && !OfferLengthMode(Candidate, 1)) Candidate.reset();
    TLengthPacking* p = thOption.BestProcessesLP.Get();
    TLengthPacking* r = thOption.BestRemnantsLP.Get();
    if (p && r && p != r && p->RemainingSumParts.load() != r->RemainingSumParts.load()) {
        if (p->RemainingSumParts.load() > r->RemainingSumParts.load())
            thOption.BestProcessesLP.Reset();
        else
            thOption.BestRemnantsLP.Reset();
    }
}

// ---- Progress timer ----

bool ConvergenceTick(TZKMSolver& Solver, std::uint64_t Now) {
    TthOption& o = Solver.thOption;
    const std::int32_t tab = o.TabIndex.load();
    TSolverSheet* sheet = Solver.Host().Sheet(tab);
    if (!sheet) return false;
    const std::uint64_t improvement = o.ImprovementTime.load();
    if (improvement == 0) return false;
    const std::int64_t cjt = sheet->Options().ConvergenceJudgmentTime;
    const std::uint64_t since = Now > improvement ? Now - improvement : 0;
    if (cjt >= 0 && since <= static_cast<std::uint64_t>(cjt) * 1000u) return false;
    if (o.TotalCalculated.load() < cjt) return false;
    if (tab != sheet->TabIndex()) return false;
    const bool result = o.LineMode.load() ? (o.BestProcessesLP.Assigned() && o.BestRemnantsLP.Assigned())
                        : o.MultipleRectPacking.load() ? o.BestCost.load() > 0.0
                                                       : o.BestRectPacking.Assigned();
    if (!result) return false;
    // Converged first, so that no waiting candidate starts after the cancel.
    o.Converged.store(true);
    Solver.TerminateExecute();
    return true;
}

} // namespace tvm
