#pragma once
// The solver thread of a run on the program's sheets: the host the solver
// calls back (sheets of the book, exit codes, failures and the termination
// handed to the main thread, the recovery copy), and the run as the life cycle
// drives it.

#include "engine/ZKMSolverThread.h"
#include "results/RunLifecycle.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tvm {

class TSheetBook;

// The text of a solver failure as the user reads it; sheetName names the
// failure's sheet.
QString SolverFailureText(const TSolverFailureReport& failure, const QString& sheetName);

// One sheet record as the solver sees it.
class TBookSolverSheet : public ISolverSheet {
public:
    explicit TBookSolverSheet(TSheet& sheet) : FSheet(sheet) {}
    bool HasResult() const override { return FSheet.RectPacking != nullptr; }
    TRectPackingOptions& Options() override { return FSheet.Options; }
    bool MultipleRectPacking() const override { return FSheet.MultipleRectPacking; }
    bool StradPointReducSearch() const override { return FSheet.StradPointReducSearch; }
    TComparisonOrder ComparisonOrder() const override { return FSheet.ComparisonOrder; }
    std::int32_t TabIndex() const override { return FSheet.TabIndex; }
    // Hands the results to the sheet record, which owns them from here on.
    void SetResults(TSheetResults results) override;

private:
    TSheet& FSheet;
};

// The host of one run. Its thread contract:
// - built and destroyed on the main thread, the sheets of the book taken at
//   construction (the main thread leaves them alone while the run lasts);
// - SheetCount, Sheet, GetSheetName, ProcessorCounts and NameCurrentThread are
//   called on the solver thread; SetResults of a sheet on the solver thread,
//   once per sheet, while the main thread does not read it;
// - AddExitCode and TickCount on the solver thread and its workers, at any time;
// - HandOverFailure and QueueTermination on the solver thread; they post to the
//   receiver's event queue, so OnFailure and the termination handler run on the
//   main thread, and not at all once the receiver is gone.
class TBookSolverHost : public ISolverHost {
public:
    // receiver: a main-thread object through whose event queue the
    // termination and the failures are handed over.
    TBookSolverHost(TSheetBook& book, IRunShell& shell, QObject* receiver, TSolverFailureHandler onFailure);

    std::int32_t SheetCount() override { return static_cast<std::int32_t>(FSheets.size()); }
    ISolverSheet* Sheet(std::int32_t tabIndex) override;
    std::string GetSheetName(std::int32_t tabIndex) override;
    void AddExitCode(std::int32_t code) override;
    void HandOverFailure(const TSolverFailureReport& failure) override;
    void QueueTermination(std::function<void()> handler) override;
    TProcessorCounts ProcessorCounts() override;
    std::uint64_t TickCount() override;
    void NameCurrentThread(const std::string& name) override;

private:
    std::vector<std::unique_ptr<TBookSolverSheet>> FSheets; // nullptr: a tab without a sheet
    std::vector<std::string> FNames;
    IRunShell& FShell;
    QPointer<QObject> FReceiver;
    TSolverFailureHandler FOnFailure;
};

// A run of TZKMSolver over the book's sheets.
class TBookSolverRun : public ISolverRun {
public:
    TBookSolverRun(TSheetBook& book, IRunShell& shell, QObject* receiver, const TRunInputs& inputs,
                   TSolverFailureHandler onFailure);
    ~TBookSolverRun() override;

    void Start(std::function<void()> onTerminated) override;
    void TerminateExecute() override { FSolver->TerminateExecute(); }
    void Terminate() override { FSolver->Terminate(); }
    TRunSnapshot Snapshot() const override;
    bool ConvergenceTick(std::uint64_t now) override { return tvm::ConvergenceTick(*FSolver, now); }

private:
    TBookSolverHost FHost;
    std::unique_ptr<TZKMSolver> FSolver;
};

} // namespace tvm
