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

TMemorySheet& TMemorySolverHost::AddSheet(TRectPackingOptions Options, std::string Name) {
    auto sheet = std::make_unique<TMemorySheet>();
    sheet->Tab = static_cast<std::int32_t>(Sheets.size());
    sheet->Name = Name.empty() ? "Sheet" + std::to_string(Sheets.size() + 1) : std::move(Name);
    Options.PUsedMemory = &UsedMemory;
    Options.SearchLevel = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{Options.ConvergenceJudgmentTime} + 1, 1, INT32_MAX));
    sheet->FOptions = std::move(Options);
    Sheets.push_back(std::move(sheet));
    return *Sheets.back();
}

TSolverSheet* TMemorySolverHost::Sheet(std::int32_t TabIndex) {
    if (TabIndex < 0 || TabIndex >= SheetCount()) return nullptr;
    return Sheets[static_cast<std::size_t>(TabIndex)].get();
}

std::string TMemorySolverHost::GetSheetName(std::int32_t TabIndex) {
    const TSolverSheet* sheet = Sheet(TabIndex);
    return sheet ? Sheets[static_cast<std::size_t>(TabIndex)]->Name : std::string();
}

void TMemorySolverHost::AddExitCode(std::int32_t Code) {
    std::lock_guard<std::mutex> guard(FLock);
    if (Code > 0 && std::find(FExitCodes.begin(), FExitCodes.end(), Code) == FExitCodes.end())
        FExitCodes.push_back(Code);
    FLastExitCode.store(Code);
}

void TMemorySolverHost::HandOverFailure(const TSolverFailureReport& Failure) {
    std::lock_guard<std::mutex> guard(FLock);
    FFailures.push_back(Failure);
}

void TMemorySolverHost::QueueTermination(std::function<void()> Handler) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FPending = std::move(Handler);
        FTerminationQueued = true;
    }
    FSignal.notify_all();
}

std::uint64_t TMemorySolverHost::TickCount() {
    return Clock();
}

void TMemorySolverHost::NameCurrentThread(const std::string& Name) {
    std::lock_guard<std::mutex> guard(FLock);
    ThreadName = Name;
}

void TMemorySolverHost::RunSolver(TZKMSolver& Solver, std::uint32_t IntervalMs,
                                  std::function<std::size_t()> Measure,
                                  std::function<void(TZKMSolver&)> OnTick) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FTerminationQueued = false;
        FPending = nullptr;
    }
    Solver.Start([this] { ++Terminations; });
    std::unique_lock<std::mutex> lock(FLock);
    while (!FSignal.wait_for(lock, std::chrono::milliseconds(IntervalMs),
                             [this] { return FTerminationQueued; })) {
        lock.unlock();
        if (Measure) UsedMemory.store(Measure());
        ConvergenceTick(Solver, TickCount());
        if (OnTick) OnTick(Solver);
        lock.lock();
    }
    std::function<void()> handler = std::move(FPending);
    FPending = nullptr;
    lock.unlock();
    Solver.WaitFor();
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
