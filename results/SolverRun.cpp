/*
 * Links the solver to the book's sheets and to the receiver's event loop. A run first builds its
 * host, which wraps the sheet and stores the name of each tab, then creates the solver on that
 * host. Start passes control to the solver, which comes back through the host for sheets, names,
 * exit codes and system data. Results move into the sheet records, while failures and the
 * termination travel as queued calls. Snapshot reads the solver's option block for the state of
 * the run.
 */
#include "results/SolverRun.h"

#include "platform/SystemInfo.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cmath>

namespace tvm {

// Appends to the sheet's packing list, so entries already there stay, whereas the other results
// replace what the sheet held.
void TBookSolverSheet::SetResults(TSheetResults results) {
    TSheet& s = FSheet;
    for (std::unique_ptr<TRectPacking>& rp : results.RectPackingList)
        s.RectPackingList.push_back(std::move(rp));
    s.ProcessNumberPriorityRP = std::move(results.ProcessNumberPriorityRP);
    s.RemnantsLengthPriorityRP = std::move(results.RemnantsLengthPriorityRP);
    s.SingleResult = std::move(results.Single);
    // RectPacking is a plain pointer that owns nothing. The test reads the sheet's member because
    // results.Single was moved from one line earlier.
    s.RectPacking = s.SingleResult ? s.SingleResult.get() : results.RectPacking;
    s.TrialsCount = results.TrialsCount;
    // Without a measured time the sheet keeps its earlier value.
    if (results.ExecutionTime) s.ExecutionTime = *results.ExecutionTime;
}

TBookSolverHost::TBookSolverHost(TSheetBook& book, IRunShell& shell, QObject* receiver,
                                 TSolverFailureHandler onFailure)
    : FShell(shell), FReceiver(receiver), FOnFailure(std::move(onFailure)) {
    for (const TSheetTab& tab : book.Tabs()) {
        // A tab without a sheet still takes a null slot, which keeps positions in both vectors
        // equal to tab indices.
        FSheets.push_back(tab.Sheet ? std::make_unique<TBookSolverSheet>(*tab.Sheet) : nullptr);
        FNames.push_back(tvm::GetSheetName(tab.Sheet));
    }
}

// Null means either an index out of range or a tab without a sheet.
ISolverSheet* TBookSolverHost::Sheet(std::int32_t tabIndex) {
    if (tabIndex < 0 || tabIndex >= SheetCount()) return nullptr;
    return FSheets[static_cast<std::size_t>(tabIndex)].get();
}

std::string TBookSolverHost::GetSheetName(std::int32_t tabIndex) {
    if (tabIndex < 0 || tabIndex >= SheetCount()) return {};
    return FNames[static_cast<std::size_t>(tabIndex)];
}

void TBookSolverHost::AddExitCode(std::int32_t code) {
    FShell.AddExitCode(code);
}

QString SolverFailureText(const TSolverFailureReport& failure, const QString& sheetName) {
    if (failure.Kind != TSolverFailure::ListSizeLimit) return QString::fromStdString(failure.Text);
    const QString list = failure.StockList ? QCoreApplication::translate("TZKMSolver", "資材")
                                           : QCoreApplication::translate("TZKMSolver", "部材");
    // arg applies only to the literal it follows, so a "%1" inside the sheet name stays as typed.
    // With a limit of 500 the last line reads " (Max=500)".
    return QCoreApplication::translate("TZKMSolver", "%1の数が上限を超えました.").arg(list) +
           QStringLiteral("\r\n") + sheetName + QStringLiteral("\r\n (Max=%1)").arg(failure.Limit);
}

void TBookSolverHost::HandOverFailure(const TSolverFailureReport& failure) {
    if (!FReceiver || !FOnFailure) return;
    const bool stopLabel = failure.Kind == TSolverFailure::Worker && failure.LineMode;
    const QString text = SolverFailureText(failure, QString::fromStdString(GetSheetName(failure.TabIndex)));
    // The lambda holds copies of the handler, text and flag, so it needs neither this host nor the
    // failure report when it runs later.
    QMetaObject::invokeMethod(
        FReceiver.data(), [f = FOnFailure, text, stopLabel] { f(text, stopLabel); }, Qt::QueuedConnection);
}

void TBookSolverHost::QueueTermination(std::function<void()> handler) {
    // With the receiver gone the handler is dropped and never called.
    if (!FReceiver) return;
    QMetaObject::invokeMethod(FReceiver.data(), std::move(handler), Qt::QueuedConnection);
}

TProcessorCounts TBookSolverHost::ProcessorCounts() {
    return {LogicalProcessorCount(), PhysicalCoreCount()};
}

std::uint64_t TBookSolverHost::TickCount() {
    return TickCount64();
}

void TBookSolverHost::NameCurrentThread(const std::string& name) {
    SetCurrentThreadName(name);
}

// ---------------------------------------------------------------------------

TBookSolverRun::TBookSolverRun(TSheetBook& book, IRunShell& shell, QObject* receiver,
                               const TRunInputs& inputs, TSolverFailureHandler onFailure)
    : FHost(book, shell, receiver, std::move(onFailure)) {
    TSolverRunSettings settings;
    settings.ThreadCount = inputs.ThreadCount;
    settings.RunSwitch = inputs.RunSwitch;
    settings.SortType1D = inputs.SortType1D;
    settings.SortType2D = inputs.SortType2D;
    settings.ListComparisonOrder = inputs.ListComparisonOrder;
    settings.Version = inputs.Version;
    FSolver = std::make_unique<TZKMSolver>(FHost, settings);
}

TBookSolverRun::~TBookSolverRun() {
    FSolver.reset(); // ends and joins the thread before the host goes
}

void TBookSolverRun::Start(std::function<void()> onTerminated) {
    FSolver->Start(std::move(onTerminated));
}

// Each value is loaded separately, so together they need not describe one single instant.
TRunSnapshot TBookSolverRun::Snapshot() const {
    const TthOption& o = FSolver->thOption;
    TRunSnapshot r;
    r.TabIndex = o.TabIndex.load();
    r.TotalCalculated = o.TotalCalculated.load();
    r.ImprovementTime = o.ImprovementTime.load();
    r.FirstCalcedTime = o.FirstCalcedTime.load();
    r.SolveStartTime = o.SolveStartTime.load();
    r.LineMode = o.LineMode.load();
    double best = 0;
    auto take = [&best](double p) {
        // Progress values of 0.2, NaN and 0.6 give 0.6; an empty list gives 0.
        if (!std::isnan(p)) best = std::max(best, p);
    };
    // The mode loaded above picks the list, and the item pointers are used only inside the
    // callback.
    if (r.LineMode)
        o.LengthSolvingList.Locked([&](const std::vector<TLengthPacking*>& items) {
            for (TLengthPacking* lp : items)
                if (lp) take(lp->Progress());
        });
    else
        o.RectSolvingList.Locked([&](const std::vector<TRectPacking*>& items) {
            for (TRectPacking* rp : items)
                if (rp) take(rp->Progress());
        });
    r.SolvingProgress = best;
    return r;
}

std::unique_ptr<ISolverRun> CreateSolverRun(TSheetBook& book, IRunShell& shell, QObject* receiver,
                                            const TRunInputs& inputs, TSolverFailureHandler onFailure) {
    return std::make_unique<TBookSolverRun>(book, shell, receiver, inputs, std::move(onFailure));
}

} // namespace tvm
