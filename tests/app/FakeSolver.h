// A solver run that ends only when the test says so.
#pragma once

#include "app/RunLifecycle.h"

#include <functional>
#include <string>
#include <utility>

namespace tvm::test {

class TFakeSolver : public ISolverRun {
public:
    void Start(std::function<void()> OnTerminated) override {
        Handler = std::move(OnTerminated);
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
