// A solver run that ends only when the test says so, and a shell that records
// the exit codes of a run.
#pragma once

#include "results/RunLifecycle.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tvm::test {

class TRecordingShell : public IRunShell {
public:
    void AddExitCode(int code) override {
        std::lock_guard<std::mutex> guard(FLock);
        if (code > 0 && std::find(FCodes.begin(), FCodes.end(), code) == FCodes.end()) FCodes.push_back(code);
    }
    bool RunSwitch() const override { return Run; }
    bool PrintSwitch() const override { return Print; }
    bool AnyExitCode() const override {
        std::lock_guard<std::mutex> guard(FLock);
        return !FCodes.empty();
    }
    std::vector<int> Codes() const {
        std::lock_guard<std::mutex> guard(FLock);
        return FCodes;
    }
    void ClearCodes() {
        std::lock_guard<std::mutex> guard(FLock);
        FCodes.clear();
    }

    bool Run = false;
    bool Print = false;

private:
    mutable std::mutex FLock;
    std::vector<int> FCodes;
};

class TFakeSolver : public ISolverRun {
public:
    void Start(std::function<void()> onTerminated) override {
        Handler = std::move(onTerminated);
        ++Starts;
    }
    void TerminateExecute() override {
        ++TerminateExecutes;
        Calls += 'E';
    }
    void Terminate() override {
        ++Terminates;
        Calls += 'T';
    }
    TRunSnapshot Snapshot() const override { return Run; }
    bool ConvergenceTick(std::uint64_t) override { return false; }

    std::function<void()> Handler;
    TRunSnapshot Run;
    int Starts = 0;
    int TerminateExecutes = 0;
    int Terminates = 0;
    std::string Calls; // 'T' for Terminate, 'E' for TerminateExecute, in call order
};

} // namespace tvm::test
