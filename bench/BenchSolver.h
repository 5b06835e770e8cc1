// Runs one job through the solver thread with an in-memory host, as the
// program runs a sheet: workers, convergence stop at the progress timer's
// 500 ms ticks, the process memory figure measured at each tick.
#pragma once

#include "bench/BenchCommon.h"
#include "engine/MemorySolverHost.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tvm::bench {

struct TSolverRun {
    std::unique_ptr<TMemorySolverHost> Host; // owns the sheet and its results
    TMemorySheet* Sheet = nullptr;
    TRectPacking* Shown() const { return Sheet ? Sheet->Results.RectPacking : nullptr; }
    double Ms = 0.0;
    // 1D: the most candidates seen waiting at a tick, and the heap the run
    // held then beyond what the process held before it started.
    std::int64_t WaitingPeak = 0;
    double HeapAtWaitingPeak = 0.0;
};

// Solves with convergence time cjt on a machine of processors logical
// processors (one core each), the worker count automatic. memoryBytes 0
// measures the resident set size; another value is reported as the figure.
TSolverRun SolveThroughSolver(const TRectPackingOptions& options, std::int32_t cjt, std::int32_t processors,
                              std::uint64_t memoryBytes, bool multipleRectPacking = false);

// One job's result: through the solver thread when the convergence time is
// set, else by one solve.
struct TJobSolve {
    TSolverRun Search;
    std::unique_ptr<TRectPacking> Single;
    TRectPacking* Result = nullptr;
    double Ms = 0.0;
};

// Solves one job as the common options ask. solveOnce(ms) makes the single
// solve's result and sets ms to the time it measured.
template <class SolveOnce>
TJobSolve SolveJob(const TRectPackingOptions& options, const TCommonArgs& args, const TBenchRun& run,
                   const std::string& name, SolveOnce solveOnce) {
    TJobSolve out;
    if (args.Cjt >= 0) {
        out.Search = SolveThroughSolver(options, args.Cjt, run.Threads, args.MemoryMiB << 20);
        out.Result = out.Search.Shown();
        if (out.Result == nullptr) throw std::runtime_error(name + ": no result");
        out.Ms = out.Search.Ms;
    } else {
        out.Single = solveOnce(out.Ms);
        out.Result = out.Single.get();
    }
    return out;
}

} // namespace tvm::bench
