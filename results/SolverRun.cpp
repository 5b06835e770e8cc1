#include "results/SolverRun.h"

#include "platform/SystemInfo.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cmath>

namespace tvm {

void TBookSolverSheet::SetResults(TSheetResults Results) {
    TSheet& s = FSheet;
    for (std::unique_ptr<TRectPacking>& rp : Results.RectPackingList)
        s.RectPackingList.push_back(std::move(rp));
    s.ProcessNumberPriorityRP = std::move(Results.ProcessNumberPriorityRP);
    s.RemnantsLengthPriorityRP = std::move(Results.RemnantsLengthPriorityRP);
    s.SingleResult = std::move(Results.Single);
    s.RectPacking = s.SingleResult ? s.SingleResult.get() : Results.RectPacking;
    s.TrialsCount = Results.TrialsCount;
    if (Results.ExecutionTime) s.ExecutionTime = *Results.ExecutionTime;
}

TBookSolverHost::TBookSolverHost(TSheetBook& Book, IRunShell& Shell, QObject* Receiver,
                                 TSolverFailureHandler OnFailure)
    : FShell(Shell), FReceiver(Receiver), FOnFailure(std::move(OnFailure)) {
    for (const TSheetTab& tab : Book.Tabs()) {
        FSheets.push_back(tab.Sheet ? std::make_unique<TBookSolverSheet>(*tab.Sheet) : nullptr);
        FNames.push_back(tvm::GetSheetName(tab.Sheet));
    }
}

TSolverSheet* TBookSolverHost::Sheet(std::int32_t TabIndex) {
    if (TabIndex < 0 || TabIndex >= SheetCount()) return nullptr;
    return FSheets[static_cast<std::size_t>(TabIndex)].get();
}

std::string TBookSolverHost::GetSheetName(std::int32_t TabIndex) {
    if (TabIndex < 0 || TabIndex >= SheetCount()) return {};
    return FNames[static_cast<std::size_t>(TabIndex)];
}

void TBookSolverHost::AddExitCode(std::int32_t Code) {
    FShell.AddExitCode(Code);
}

QString SolverFailureText(const TSolverFailureReport& Failure, const QString& SheetName) {
    if (Failure.Kind != TSolverFailure::ListSizeLimit) return QString::fromStdString(Failure.Text);
    const QString list = Failure.StockList ? QCoreApplication::translate("TZKMSolver", "資材")
                                           : QCoreApplication::translate("TZKMSolver", "部材");
    return QCoreApplication::translate("TZKMSolver", "%1の数が上限を超えました.").arg(list) +
           QStringLiteral("\r\n") + SheetName + QStringLiteral("\r\n (Max=%1)").arg(Failure.Limit);
}

void TBookSolverHost::HandOverFailure(const TSolverFailureReport& Failure) {
    if (!FReceiver || !FOnFailure) return;
    const bool stopLabel = Failure.Kind == TSolverFailure::Worker && Failure.LineMode;
    const QString text = SolverFailureText(Failure, QString::fromStdString(GetSheetName(Failure.TabIndex)));
    QMetaObject::invokeMethod(
        FReceiver.data(), [f = FOnFailure, text, stopLabel] { f(text, stopLabel); }, Qt::QueuedConnection);
}

void TBookSolverHost::QueueTermination(std::function<void()> Handler) {
    if (!FReceiver) return;
    QMetaObject::invokeMethod(FReceiver.data(), std::move(Handler), Qt::QueuedConnection);
}

TProcessorCounts TBookSolverHost::ProcessorCounts() {
    return {LogicalProcessorCount(), PhysicalCoreCount()};
}

std::uint64_t TBookSolverHost::TickCount() {
    return TickCount64();
}

void TBookSolverHost::NameCurrentThread(const std::string& Name) {
    SetCurrentThreadName(Name);
}

// ---------------------------------------------------------------------------

TBookSolverRun::TBookSolverRun(TSheetBook& Book, IRunShell& Shell, QObject* Receiver,
                               const TRunInputs& Inputs, TSolverFailureHandler OnFailure)
    : FHost(Book, Shell, Receiver, std::move(OnFailure)) {
    TSolverRunSettings settings;
    settings.ThreadCount = Inputs.ThreadCount;
    settings.RunSwitch = Inputs.RunSwitch;
    settings.SortType1D = Inputs.SortType1D;
    settings.SortType2D = Inputs.SortType2D;
    settings.ListComparisonOrder = Inputs.ListComparisonOrder;
    settings.Version = Inputs.Version;
    FSolver = std::make_unique<TZKMSolver>(FHost, settings);
}

TBookSolverRun::~TBookSolverRun() {
    FSolver.reset(); // ends and joins the thread before the host goes
}

void TBookSolverRun::Start(std::function<void()> OnTerminated) {
    FSolver->Start(std::move(OnTerminated));
}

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
        if (!std::isnan(p)) best = std::max(best, p);
    };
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

std::unique_ptr<ISolverRun> CreateSolverRun(TSheetBook& Book, IRunShell& Shell, QObject* Receiver,
                                            const TRunInputs& Inputs, TSolverFailureHandler OnFailure) {
    return std::make_unique<TBookSolverRun>(Book, Shell, Receiver, Inputs, std::move(OnFailure));
}

} // namespace tvm
