// A solver host that keeps its sheets in memory, for runs without the program
// (benchmarks and tests), with a driver that does the progress timer's share
// of a run: the memory figure and the convergence stop at every tick.
#pragma once

#include "engine/ZKMSolverThread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tvm {

class TMemorySheet : public ISolverSheet {
public:
    bool HasResult() const override { return Results.RectPacking != nullptr; }
    TRectPackingOptions& Options() override { return FOptions; }
    bool MultipleRectPacking() const override { return Multiple; }
    bool StradPointReducSearch() const override { return StradPointReduc; }
    TComparisonOrder ComparisonOrder() const override { return Order; }
    std::int32_t TabIndex() const override { return Tab; }
    void SetResults(TSheetResults r) override {
        Results = std::move(r);
        ++ResultsSet;
    }

    TRectPackingOptions FOptions;
    bool Multiple = false;
    bool StradPointReduc = false;
    TComparisonOrder Order = DefaultComparisonOrder;
    std::int32_t Tab = -1;
    std::string Name;
    TSheetResults Results;
    std::int32_t ResultsSet = 0; // how often the run wrote the results
};

class TMemorySolverHost : public ISolverHost {
public:
    TMemorySolverHost();

    // Appends a sheet in the next tab; its options get the memory figure and
    // the search level that the conversion derives from the convergence time.
    TMemorySheet& AddSheet(TRectPackingOptions options, std::string name = {});
    // Appends a tab without a sheet record.
    void AddEmptyTab() { Sheets.push_back(nullptr); }

    std::int32_t SheetCount() override { return static_cast<std::int32_t>(Sheets.size()); }
    ISolverSheet* Sheet(std::int32_t tabIndex) override;
    std::string GetSheetName(std::int32_t tabIndex) override;
    void AddExitCode(std::int32_t code) override;
    void HandOverFailure(const TSolverFailureReport& failure) override;
    void QueueTermination(std::function<void()> handler) override;
    TProcessorCounts ProcessorCounts() override { return Counts; }
    std::uint64_t TickCount() override;
    void NameCurrentThread(const std::string& name) override;

    // Runs the solver to its end on a thread of its own while the calling
    // thread ticks every intervalMs: the memory figure (measure, when given),
    // then the convergence stop. onTick, when given, runs after each tick
    // (tests use it to stop a run). Returns after the termination handler ran.
    void RunSolver(TZKMSolver& solver, std::uint32_t intervalMs = 500,
                   std::function<std::size_t()> measure = {}, std::function<void(TZKMSolver&)> onTick = {});

    std::vector<std::int32_t> ExitCodes() const;
    std::int32_t LastExitCode() const { return FLastExitCode.load(); }

    using TFailure = TSolverFailureReport;
    std::vector<TFailure> Failures() const;

    std::vector<std::unique_ptr<TMemorySheet>> Sheets;
    std::atomic<std::size_t> UsedMemory{0};
    TProcessorCounts Counts{8, 4};
    // Milliseconds; a steady clock unless a test sets its own.
    std::function<std::uint64_t()> Clock;
    std::string ThreadName;
    std::int32_t Terminations = 0;

private:
    mutable std::mutex FLock;
    std::condition_variable FSignal;
    std::vector<std::int32_t> FExitCodes;
    std::atomic<std::int32_t> FLastExitCode{0};
    std::vector<TFailure> FFailures;
    std::function<void()> FPending;
    bool FTerminationQueued = false;
};

} // namespace tvm
