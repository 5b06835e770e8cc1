// Runs one job through the solver thread with an in-memory host, as the
// program runs a sheet: workers, convergence stop at the progress timer's
// 500 ms ticks, the process memory figure measured at each tick.
#pragma once

#include "engine/MemorySolverHost.h"

#include <cstdint>
#include <memory>

namespace tvm::bench {

struct TSolverRun {
    std::unique_ptr<TMemorySolverHost> Host; // owns the sheet and its results
    TMemorySheet* Sheet = nullptr;
    TRectPacking* Shown() const { return Sheet ? Sheet->Results.RectPacking : nullptr; }
    double Ms = 0.0;
};

// Solves with convergence time Cjt on a machine of Processors logical
// processors (one core each), the worker count automatic. MemoryBytes 0
// measures the resident set size; another value is reported as the figure.
TSolverRun SolveThroughSolver(const TRectPackingOptions& Options, std::int32_t Cjt, std::int32_t Processors,
                              std::uint64_t MemoryBytes, bool MultipleRectPacking = false);

} // namespace tvm::bench
