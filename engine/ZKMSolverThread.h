// The solver thread of one run: walks the sheets in tab order and solves each
// sheet without a result, 2D sheets by a branch-and-bound over partial
// solutions, 1D sheets by the bar search, both with worker threads that share
// the run's state record.
#pragma once

#include "engine/ExitCode.h"
#include "engine/LongMaterialOptimizer.h"
#include "engine/Records.h"
#include "engine/RectPacking.h"
#include "engine/SolutionCompare.h"
#include "engine/ThreadList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tvm {

// Lists larger than this many rows end the run (exit code 113 or 123).
inline constexpr std::size_t MaxSolverListRows = 65535;
// Stacks of pending 2D candidates.
inline constexpr std::size_t RectPackingStackCount = 4;

// The results of one finished sheet, handed to the sheet record at once.
struct TSheetResults {
    TRectPackingList RectPackingList;                      // multiple-candidate mode
    std::unique_ptr<TRectPacking> ProcessNumberPriorityRP; // 1D, when both results are kept
    std::unique_ptr<TRectPacking> RemnantsLengthPriorityRP;
    std::unique_ptr<TRectPacking> Single; // the shown result when it is none of the above
    TRectPacking* RectPacking = nullptr;  // the shown result (owned above); nil when none
    std::uint32_t TrialsCount = 0;
    std::optional<std::uint32_t> ExecutionTime; // set when a result exists
};

// One sheet of a run as the solver sees it. The run reads its prepared input
// and writes its results only while it works on that sheet.
class ISolverSheet {
public:
    virtual ~ISolverSheet() = default;
    // The sheet has a shown result (it is passed over).
    virtual bool HasResult() const = 0;
    // The prepared input; the run writes SearchLevel and StradPointReducSearch back.
    virtual TRectPackingOptions& Options() = 0;
    virtual bool MultipleRectPacking() const = 0;
    virtual bool StradPointReducSearch() const = 0;
    virtual TComparisonOrder ComparisonOrder() const = 0;
    // The tab position the sheet record carries.
    virtual std::int32_t TabIndex() const = 0;
    virtual void SetResults(TSheetResults results) = 0;
};

// What the run takes on the main thread before it starts.
struct TSolverRunSettings {
    std::int32_t ThreadCount = -1; // negative: from the processor counts
    bool RunSwitch = false;        // unattended: no message is shown
    TSortType SortType1D = sotRemnantsSize;
    TSortType SortType2D = sotSourceSize;
    TComparisonOrder ListComparisonOrder = DefaultComparisonOrder;
    double Version = 0.0; // written into the shown results
};

struct TProcessorCounts {
    std::int32_t Logical = 1;  // processors the process may use
    std::int32_t Physical = 1; // cores among them
};

enum class TSolverFailure {
    ListSizeLimit, // a list over the size limit (exit code recorded)
    Worker,        // a candidate's solve failed
    Run            // any other failure of the run
};

// A failure as the solver reports it; the program words it for the user.
struct TSolverFailureReport {
    TSolverFailure Kind = TSolverFailure::Run;
    bool LineMode = false;      // the sheet being solved is a 1D sheet
    std::string Text;           // Worker and Run: the failure's own description
    bool StockList = false;     // ListSizeLimit: the stock list, else the parts list
    std::int32_t TabIndex = -1; // ListSizeLimit: the sheet
    std::size_t Rows = 0;       // ListSizeLimit: the list's rows and the limit
    std::size_t Limit = 0;
};

// The program side of a run. Everything is called on the solver thread unless
// noted; AddExitCode and TickCount are called by the worker threads too.
class ISolverHost {
public:
    virtual ~ISolverHost() = default;
    // Sheets in tab order; nullptr for a position without a sheet record.
    virtual std::int32_t SheetCount() = 0;
    virtual ISolverSheet* Sheet(std::int32_t tabIndex) = 0;
    virtual std::string GetSheetName(std::int32_t tabIndex) = 0;
    // Thread-safe.
    virtual void AddExitCode(std::int32_t code) = 0;
    // Hands a failure text to the main thread, which shows the first of a run
    // unless "Run" is in force.
    virtual void HandOverFailure(const TSolverFailureReport& failure) = 0;
    // Runs the termination handler on the main thread, after the thread body ended.
    virtual void QueueTermination(std::function<void()> handler) = 0;
    virtual TProcessorCounts ProcessorCounts() = 0;
    // Milliseconds of a steady clock; thread-safe.
    virtual std::uint64_t TickCount() = 0;
    virtual void NameCurrentThread(const std::string& name) = 0;
};

// A best solution of a run and its owner: Ptr is std::unique_ptr, or
// std::shared_ptr where two fields may hold one solution. The solution is read
// and replaced under the run's lock; whether one is set may be asked on any
// thread without it.
template <class Ptr> class TBestSolution {
public:
    using T = typename Ptr::element_type;
    T* Get() const { return FOwner.get(); }
    const Ptr& Owner() const { return FOwner; }
    // Takes p and frees the solution held before unless another owner shares it.
    void Set(Ptr p) {
        FOwner = std::move(p);
        FAssigned.store(FOwner != nullptr, std::memory_order_release);
    }
    void Reset() { Set(nullptr); }
    // Hands the solution over and leaves the field empty.
    Ptr Take() {
        Ptr p = std::move(FOwner);
        FOwner = nullptr;
        FAssigned.store(false, std::memory_order_release);
        return p;
    }
    bool Assigned() const { return FAssigned.load(std::memory_order_acquire); }

private:
    Ptr FOwner;
    std::atomic<bool> FAssigned{false};
};
using TLengthPackingShared = std::shared_ptr<TLengthPacking>;

// The shared state of a run.
struct TthOption {
    // The bests of the two 1D modes; one solution may be the best of both.
    TBestSolution<TLengthPackingShared> BestProcessesLP;
    TBestSolution<TLengthPackingShared> BestRemnantsLP;
    // The 2D best; the multiple-candidate mode keeps its candidates in RectPackingList instead.
    TBestSolution<std::unique_ptr<TRectPacking>> BestRectPacking;
    TRectPacking* DelBestRemRect = nullptr; // a member of RectPackingList
    std::mutex CriticalSection;
    std::atomic<std::int32_t> Calculated{0};
    std::atomic<std::int32_t> TotalCalculated{0};
    std::atomic<std::uint64_t> SolveStartTime{0};
    std::atomic<std::int32_t> TabIndex{-1};
    std::atomic<bool> LineMode{false};
    std::atomic<std::uint64_t> ImprovementTime{0};
    std::atomic<std::uint64_t> FirstCalcedTime{0};
    TLengthPackingThreadListDynArray LengthPackingStackLists;
    TRectPackingThreadListDynArray RectPackingStackLists;
    TThreadList<TRectPacking*> RectSolvingList;        // being solved now; not owned
    TThreadList<TLengthPacking*> LengthSolvingList;    // being solved now; not owned
    std::unique_ptr<TRectPackingList> RectPackingList; // multiple-candidate mode only
    std::atomic<bool> MultipleRectPacking{false};
    TComparisonOrder ComparisonOrder{};
    std::atomic<std::uint64_t> BestRectPackingSumBoardArea{0};
    std::atomic<bool> Converged{false};
    std::atomic<double> BestCost{0.0}; // also the best yield
};

// Number of workers of a sheet's search.
std::int32_t GetWorkerCount(bool lineMode, std::int32_t threadCount, std::int32_t logical,
                            std::int32_t physical);

// Offers a solved candidate to the candidate list (under the run's lock).
// now is the tick count of the offer; improvementTime is set to it when the
// list improved.
void UpdateRectPackingList(TthOption& thOption, std::unique_ptr<TRectPacking> candidate,
                           TRectPackingList& list, std::atomic<std::uint64_t>& improvementTime,
                           std::uint64_t now);
// Drops the protected member when another member has the same remaining area.
void RemoveDelBestRemRect(TthOption& thOption, TRectPackingList& list);
// 1 when candidate is the better 1D solution in mode (0: fewest processes,
// 1: longest remnants).
bool IsBetterLengthPacking(TLengthPacking& candidate, TLengthPacking& best, std::int32_t mode);

// Which of the two merged 1D bests of a sheet give its results.
enum class TLengthResults { Processes, Remnants, Both };
TLengthResults ChooseLengthResults(TLengthPacking& processes, TLengthPacking& remnants, bool minimizeCost);
// Takes the run's two 1D bests (either may be missing, both may be one
// solution), merges their patterns and converts the chosen ones into the
// sheet's results, each with runTime. Leaves both fields empty.
void TakeLengthResults(TthOption& thOption, const TRectPackingOptions& options, std::uint32_t runTime,
                       TSheetResults& results);

class TZKMSolver {
public:
    // Takes the run settings; the sheets are read from the host once running.
    TZKMSolver(ISolverHost& host, TSolverRunSettings settings);
    ~TZKMSolver();
    TZKMSolver(const TZKMSolver&) = delete;
    TZKMSolver& operator=(const TZKMSolver&) = delete;

    // Starts the thread; once the body ended the host runs onTerminate on the main thread.
    void Start(std::function<void()> onTerminate = {});
    // Waits for the thread body to end.
    void WaitFor();
    // The thread's stop flag: no further sheet, no further candidate.
    void Terminate() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    // Cancels every candidate being solved now.
    void TerminateExecute();
    // The stop command's part: the stop flag first, so that no waiting
    // candidate starts after the cancel, then the cancel.
    void StopRun() {
        Terminate();
        TerminateExecute();
    }

    // The thread body (the run); public so that a caller can run it in place.
    void Execute();

    std::atomic<bool> IsError{false};
    std::int32_t SearchLevel = 0;
    TthOption thOption;

    std::int32_t LogicalCPUCount() const { return FLogicalCPUCount; }
    std::int32_t PhysicalCPUCount() const { return FPhysicalCPUCount; }
    ISolverHost& Host() { return FHost; }
    const TSolverRunSettings& Settings() const { return FSettings; }

private:
    enum class TSheetOutcome { Done, Passed, EndRun };

    TSheetOutcome SolveSheet(std::int32_t tabIndex, ISolverSheet& sheet);
    void RectSolve(ISolverSheet& sheet, TSheetResults& results);
    void LengthSolve(ISolverSheet& sheet, TSheetResults& results);
    void FinishSheet(ISolverSheet& sheet, TSheetResults& results);
    void EndRun();
    void FreeSheetState();

    // Worker launch and loops.
    void Run(std::int32_t workerCount);
    void RectWorker();
    void LengthWorker();
    std::unique_ptr<TRectPacking> PopRectCandidate();
    std::unique_ptr<TLengthBranch> PopLengthCandidate();
    // Pops the last-pushed candidate of a stack, counted as held.
    template <class T> std::unique_ptr<T> PopTop(TThreadList<std::unique_ptr<T>>& stack);
    // Solves a held candidate while it is listed as being solved; false when
    // the solve failed (the worker then ends).
    template <class T, class F>
    bool SolveListed(TThreadList<T*>& list, std::unique_ptr<T>& candidate, F&& solve);
    void DeleteRectStackLists();
    void DeleteLengthStackLists();
    bool StopRequested() const { return thOption.Converged.load() || Terminated(); }
    void CountTrial();
    void WorkerFailed(const std::exception* failure);
    void OfferRect(std::unique_ptr<TRectPacking> candidate);
    void OfferLength(std::unique_ptr<TLengthPacking> candidate);
    bool OfferLengthMode(std::unique_ptr<TLengthPacking>& candidate, std::int32_t mode);
    std::uint64_t Now() { return FHost.TickCount(); }

    ISolverHost& FHost;
    TSolverRunSettings FSettings;
    std::int32_t FLogicalCPUCount = 1;
    std::int32_t FPhysicalCPUCount = 1;
    std::atomic<bool> FTerminated{false};
    // Candidates taken from a stack and not yet finished, counted from the
    // pop on, so that a worker never ends while another one holds work.
    std::atomic<std::int32_t> FHeld{0};
    std::vector<std::unique_ptr<TRectPackingThreadList>> FRectStacks;
    std::vector<std::unique_ptr<TLengthPackingThreadList>> FLengthStacks;
    std::thread FThread;
};

// Solves solution with the parallel loop of its steps on the
// single solve's pool: as many threads as a step runs searches at once, which
// keeps the other processors free and has few threads to start or wake.
void SolveSingle(TRectPacking& solution);
// The threads of that pool, the calling one included.
std::int32_t SingleSolveConcurrency();
// Sets the pool up and has its threads start in the background, so that the
// first solve of the program does not wait for them.
void PrepareSingleSolvePool();

// The solver part of one tick of the progress timer: ends the sheet being
// solved when it has converged. Returns true when it did.
bool ConvergenceTick(TZKMSolver& solver, std::uint64_t now);

} // namespace tvm
