/*
 * Runs one packing job through the solver on an in-memory host and records the elapsed time, plus
 * the heap use when most candidates were waiting. RunSolver gets two callbacks, one supplying the
 * memory figure and one sampling the counters. The returned run owns the host, so its sheet
 * pointer stays valid only as long as that host lives.
 */
#include "bench/BenchSolver.h"

#include "bench/BenchCommon.h"
#include "engine/LongMaterialOptimizer.h"

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace tvm::bench {

namespace {

std::size_t ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    // The second field of statm is the resident size in pages. If the file cannot be read, both
    // values stay 0 and so does the result.
    std::size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Bytes handed out by the allocator and not yet freed, over every arena.
double HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // Blocks the allocator maps directly are not part of uordblks, so hblkhd is added to include
    // large allocations.
    return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
}

} // namespace

TSolverRun SolveThroughSolver(const TRectPackingOptions& options, std::int32_t cjt, std::int32_t processors,
                              std::uint64_t memoryBytes, bool multipleRectPacking) {
    TSolverRun run;
    run.Host = std::make_unique<TMemorySolverHost>();
    run.Host->Counts = {processors, processors};
    TRectPackingOptions o = options;
    o.ConvergenceJudgmentTime = cjt;
    run.Sheet = &run.Host->AddSheet(o, "bench");
    run.Sheet->Multiple = multipleRectPacking;
    std::function<std::size_t()> measure = ResidentBytes;
    if (memoryBytes != 0) measure = [memoryBytes] { return static_cast<std::size_t>(memoryBytes); };
    run.Host->UsedMemory.store(measure());
    TZKMSolver solver(*run.Host, {});
    // The counter may hold a value from before this run, so only the difference counts.
    const std::int64_t waitingBefore = LengthSearchCounters().Waiting.load();
    const double heapBefore = HeapInUse();
    const auto sample = [&](TZKMSolver&) {
        const std::int64_t waiting = LengthSearchCounters().Waiting.load() - waitingBefore;
        // Only a new maximum is recorded, so a tie keeps the heap figure of the first tick that
        // reached it.
        if (waiting <= run.WaitingPeak) return;
        run.WaitingPeak = waiting;
        run.HeapAtWaitingPeak = HeapInUse() - heapBefore;
    };
    const auto start = std::chrono::steady_clock::now();
    run.Host->RunSolver(solver, 500, measure, sample);
    run.Ms = MillisecondsSince(start);
    return run;
}

} // namespace tvm::bench
