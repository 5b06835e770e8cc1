/*
 * Holds solver sheets in memory and drives a solver run from the calling thread. RunSolver starts
 * the solver, ticks until QueueTermination raises the flag, waits for the solver to end and then
 * runs the queued handler itself. FLock guards the exit codes, failures, thread name and pending
 * handler, which the solver side writes through the host interface.
 */
#include "engine/MemorySolverHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tvm {

TMemorySolverHost::TMemorySolverHost() {
    Clock = [] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    };
}

TMemorySheet& TMemorySolverHost::AddSheet(TRectPackingOptions options, std::string name) {
    auto sheet = std::make_unique<TMemorySheet>();
    sheet->Tab = static_cast<std::int32_t>(Sheets.size());
    sheet->Name = name.empty() ? "Sheet" + std::to_string(Sheets.size() + 1) : std::move(name);
    // The sheet keeps a pointer into this host, so the host must outlive every use of these
    // options.
    options.PUsedMemory = &UsedMemory;
    // Adding in 64 bits keeps a time of INT32_MAX from overflowing; a time of 4 gives level 5, and
    // negative times give 1.
    options.SearchLevel = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{options.ConvergenceJudgmentTime} + 1, 1, INT32_MAX));
    sheet->FOptions = std::move(options);
    Sheets.push_back(std::move(sheet));
    return *Sheets.back();
}

ISolverSheet* TMemorySolverHost::Sheet(std::int32_t tabIndex) {
    // Tabs made by AddEmptyTab also yield nullptr.
    if (tabIndex < 0 || tabIndex >= SheetCount()) return nullptr;
    return Sheets[static_cast<std::size_t>(tabIndex)].get();
}

std::string TMemorySolverHost::GetSheetName(std::int32_t tabIndex) {
    const ISolverSheet* sheet = Sheet(tabIndex);
    return sheet ? Sheets[static_cast<std::size_t>(tabIndex)]->Name : std::string();
}

void TMemorySolverHost::AddExitCode(std::int32_t code) {
    std::lock_guard<std::mutex> guard(FLock);
    // The list holds positive codes once each in order of arrival, while the last code is stored
    // even when zero or negative.
    if (code > 0 && std::find(FExitCodes.begin(), FExitCodes.end(), code) == FExitCodes.end())
        FExitCodes.push_back(code);
    FLastExitCode.store(code);
}

void TMemorySolverHost::HandOverFailure(const TSolverFailureReport& failure) {
    std::lock_guard<std::mutex> guard(FLock);
    FFailures.push_back(failure);
}

void TMemorySolverHost::QueueTermination(std::function<void()> handler) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FPending = std::move(handler);
        FTerminationQueued = true;
    }
    FSignal.notify_all();
}

std::uint64_t TMemorySolverHost::TickCount() {
    return Clock();
}

void TMemorySolverHost::NameCurrentThread(const std::string& name) {
    std::lock_guard<std::mutex> guard(FLock);
    ThreadName = name;
}

void TMemorySolverHost::RunSolver(TZKMSolver& solver, std::uint32_t intervalMs,
                                  std::function<std::size_t()> measure,
                                  std::function<void(TZKMSolver&)> onTick) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        // Reset before Start, or a termination queued at once by the new run would be wiped out.
        FTerminationQueued = false;
        FPending = nullptr;
    }
    solver.Start([this] { ++Terminations; });
    std::unique_lock<std::mutex> lock(FLock);
    // False means the interval passed without termination, so a tick is due. The flag also catches
    // a signal sent while the lock was open during a tick.
    while (!FSignal.wait_for(lock, std::chrono::milliseconds(intervalMs),
                             [this] { return FTerminationQueued; })) {
        // FLock is not recursive, so callbacks that reach AddExitCode or Failures would deadlock
        // if it stayed held.
        lock.unlock();
        if (measure) UsedMemory.store(measure());
        ConvergenceTick(solver, TickCount());
        if (onTick) onTick(solver);
        lock.lock();
    }
    std::function<void()> handler = std::move(FPending);
    FPending = nullptr;
    lock.unlock();
    solver.WaitFor();
    if (handler) handler();
}

std::vector<std::int32_t> TMemorySolverHost::ExitCodes() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FExitCodes;
}

std::vector<TMemorySolverHost::TFailure> TMemorySolverHost::Failures() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FFailures;
}

} // namespace tvm
