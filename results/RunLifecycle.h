#pragma once
// One solve run from the solve command to the solve-finished handler, without
// widgets: the checks and freeing before the run, the recovery copy, the start
// of the solver thread, the progress timer's tick, the stop command, the
// decisions of the solve-finished handler (ZKPDone) and the unattended finish.
// The program is reached through two interfaces: the host it asks (IRunHost) and the observer it
// tells (IRunObserver), which the window implements and a run without a window leaves out.

#include "engine/ExitCode.h"
#include "engine/Records.h"
#include "platform/MessageService.h"
#include "platform/ProcessorLoad.h"
#include "platform/SystemInfo.h"
#include "sheets/Sheet.h"
#include "sheets/ShellServices.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvm {

class TRecoveryCopyClaim;

class TSheetBook;

// The options dialog's settings a run reads.
struct TRunOptionValues {
    TSortType SortType1D = sotRemnantsSize;
    TSortType SortType2D = sotSourceSize;
    TPartsAlignment PartsAlignment1D = paUpperLeft;
    TPartsAlignment PartsAlignment2D = paUpperLeft;
    bool SplitDrawing = false;
    // The candidate list's criteria in the user's order.
    TComparisonOrder ListComparisonOrder = DefaultComparisonOrder;
};

// What the run takes from the windows before the thread starts.
struct TRunInputs {
    std::int32_t ThreadCount = -1;
    bool RunSwitch = false;
    TSortType SortType1D = sotRemnantsSize;
    TSortType SortType2D = sotSourceSize;
    TComparisonOrder ListComparisonOrder = DefaultComparisonOrder;
    double Version = 0.0;
};

// The shared state of a run that a tick reads.
struct TRunSnapshot {
    std::int32_t TabIndex = -1;
    std::int32_t TotalCalculated = 0;
    std::uint64_t ImprovementTime = 0;
    std::uint64_t FirstCalcedTime = 0;
    std::uint64_t SolveStartTime = 0;
    bool LineMode = false;
    // The largest progress among the candidates being solved; nothing when
    // the run has no solving list of its kind yet.
    std::optional<double> SolvingProgress;
};

// One run of the solver thread.
class ISolverRun {
public:
    virtual ~ISolverRun() = default;
    // Starts the thread; onTerminated runs on the main thread once it ended.
    virtual void Start(std::function<void()> onTerminated) = 0;
    // Ends the search of the sheet being solved.
    virtual void TerminateExecute() = 0;
    // Ends the whole run after the current sheet.
    virtual void Terminate() = 0;
    virtual TRunSnapshot Snapshot() const = 0;
    // Ends the sheet being solved when it has converged; true when it did.
    virtual bool ConvergenceTick(std::uint64_t now) = 0;
};

// What a run tells the program; every member does nothing by default, so that an
// unattended run needs no window.
class IRunObserver {
public:
    virtual ~IRunObserver() = default;
    virtual void InvalidateMenu() {}
    virtual void ReviveMenu() {}
    virtual void ShowSolvingPanel(bool /*Visible*/) {}
    virtual void SetSolvingLabel(const QString&) {}
    virtual void SetPassageLabel(const QString&) {}
    virtual void SetTrialCountLabel(const QString&) {}
    virtual void SetTotalProgress(int /*Position*/, bool /*Marquee*/) {}
    virtual void EnableTerminate(bool) {}
    virtual void RecolorTabs() {}
    // Raises the window before a message about the finished run.
    virtual void BringToFront() {}
    // Empties the candidate list, value list, result grids and 1D text.
    virtual void ClearResultViews() {}
    // Fills the result views of the active sheet's shown result.
    virtual void ShowResult(TSheet& /*Sheet*/) {}
    // Colours the shown result of every sheet that has one.
    virtual void ColourParts() {}
    // Draws the layouts (interactive runs only).
    virtual void ShowLayouts(TSheet& /*Sheet*/) {}
    // Paints the whole layout view again (after a run, before a message about it).
    virtual void RepaintLayouts() {}
    // A run is over and its result shown (a batch goes on with its next line).
    virtual void RunFinished() {}
};

// What a run asks of the program around it.
class IRunHost {
public:
    virtual ~IRunHost() = default;
    // The options dialog's settings a run reads.
    virtual TRunOptionValues Options() = 0;
    // The solver of a run; none: the solve command starts no run.
    virtual std::unique_ptr<ISolverRun> CreateSolver(const TRunInputs& inputs) = 0;
    // The progress timer on or off.
    virtual void EnableTimer(bool on) = 0;
    virtual std::uint64_t TickCount() = 0;
    virtual std::size_t ProcessMemory() = 0;
    // The folder of the recovery copies (empty: a run keeps none) and the writer of one (throws).
    virtual QString TempFolder() = 0;
    virtual void SaveRecoveryCopy(const QString& file) = 0;
    // The unit cost of the parts of a shown result.
    virtual void CalcPartsUnitCost(TSheet& sheet) = 0;
    // Batch lines are still to run.
    virtual bool BatchLinesRemain() = 0;
    // Asks the program to end.
    virtual void RequestEnd() = 0;
    virtual int ThreadCount() = 0;
    // A tab's caption as the user sees it; by default the book's.
    virtual std::optional<QString> TabCaption(int /*Tab*/) { return std::nullopt; }
};

// What a run needs of the shell around it: the exit codes and the switches of
// the command line in force (a batch line's while one runs).
class IRunShell {
public:
    virtual ~IRunShell() = default;
    // Records an exit code; called from the solver's threads too.
    virtual void AddExitCode(int code) = 0;
    // "Run": no questions, no message boxes.
    virtual bool RunSwitch() const = 0;
    // "Print": the result is printed at the end of the run.
    virtual bool PrintSwitch() const = 0;
    // Whether any exit code has been recorded.
    virtual bool AnyExitCode() const = 0;
};

// What only the program can do at the end of an unattended run: save the
// project ("/Save="), write the result files and print. Failures are recorded
// as exit codes, never thrown.
class IUnattendedFinish {
public:
    virtual ~IUnattendedFinish() = default;
    // active is the active sheet; it holds a finished result.
    virtual void Finish(TSheet& active) = 0;
};

// What the run needs of the program: the sheets, the shell, the host and the messages are
// required.
struct TRunServices {
    TSheetBook* Sheets = nullptr;
    IRunShell* Shell = nullptr;
    IRunHost* Host = nullptr;
    // Null: nothing shows the run.
    IRunObserver* Observer = nullptr;
    IMessageService* Messages = nullptr;
    // Null: an unattended run ends without saving anything.
    IUnattendedFinish* Finish = nullptr;
    double ProgramVersion = 0.0;
};

// The end of the progress bar's range.
inline constexpr int RunProgressMax = 10000;

// Texts and bar of one progress tick.
struct TTickTexts {
    QString SolvingLabel;
    QString PassageLabel;
    QString TrialCountLabel;
    int Position = 0; // of RunProgressMax
    bool Marquee = false;
};

// The sheet being solved as a tick sees it.
struct TTickSheet {
    std::int32_t ConvergenceJudgmentTime = 5;
    bool LineMode = false;
    bool MultipleRectPacking = false;
    bool StradPointReducSearch = false;
    QString Caption;
    int TabCount = 1;
};

// The progress panel's texts.
QString SolvingCaption();      // "最適化中..."
QString StoppingCaption();     // "強制終了中..."
QString PassageCaption();      // "経過時間"
QString TrialCountCaption();   // "試行回数"
QString IdlePassageLabel();    // the elapsed time before a run: zero
QString IdleTrialCountLabel(); // no trial yet

// Elapsed time as the progress panel shows it: "1d " from a full day on, then
// the time of day in the locale's long time format.
QString ElapsedText(std::uint64_t elapsedMs, const QLocale& locale);
// The estimate E (0..1) of the progress bar.
double ProgressEstimate(const TRunSnapshot& run, const TTickSheet& sheet, std::uint64_t now, double p);
// The labels and bar of one tick; nothing when the run has no solving list yet.
std::optional<TTickTexts> TickTexts(const TRunSnapshot& run, const TTickSheet& sheet, std::uint64_t now,
                                    std::uint64_t solvingStartedTime, const QLocale& locale);

// A solver failure handed to the main thread; stopLabel: a worker failed on a
// 1D sheet, and the progress label says that the run is being stopped.
using TSolverFailureHandler = std::function<void(const QString& text, bool stopLabel)>;

// A run of the solver thread over the book's sheets. receiver is a main-thread
// object: the termination and the solver's failures (onFailure) are handed
// over through its event queue.
std::unique_ptr<ISolverRun> CreateSolverRun(TSheetBook& book, IRunShell& shell, QObject* receiver,
                                            const TRunInputs& inputs, TSolverFailureHandler onFailure);

// The names of earlier recovery copies: 32 hexadecimal digits and ".tvmx".
bool IsRecoveryCopyName(const QString& fileName);

class TRunLifecycle {
public:
    explicit TRunLifecycle(TRunServices services);
    ~TRunLifecycle();
    TRunLifecycle(const TRunLifecycle&) = delete;
    TRunLifecycle& operator=(const TRunLifecycle&) = delete;

    // A run is active (the progress panel is shown).
    bool RunActive() const { return FSolveingPanel; }
    // The solve command is enabled: no run is active and some sheet has no result.
    bool ToolSolveEnabled() const;

    // The solve command: starts a run, or returns without one.
    void ToolSolveExecute();
    // Frees every result, then solves.
    void ToolRecalculationExecute();
    // The progress timer's tick.
    void TimerTimer();
    // The stop command.
    void ToolTerminateExecute();
    // Shows the active sheet's result; finishes a run when one is active.
    // A call from inside itself returns at once.
    void ZKPDone();
    // The unattended finish of a command line or batch line.
    void CMDLineFinish();
    // The unattended finish is under way.
    bool InUnattendedFinish() const { return FFinishing; }
    // A failure of the solver, handed to the main thread: the first of a run
    // is shown once, unless "Run" is in force.
    void HandOverFailure(const QString& text, bool stopLabel = false);

    // The 1D result switch (on = longest remnants); setting it applies it to
    // the active sheet's shown result.
    bool PlacementPriority1D() const { return FPlacementPriority1D; }
    void SetPlacementPriority1D(bool on);

    QString PreSaveFileName;
    std::uint64_t SolvingStartedTime = 0;
    ISolverRun* ZKMSolver() const { return FSolver.get(); }

private:
    bool RunSwitch() const;
    bool StartChecks();
    void StartRun();
    void WriteRecoveryCopy();
    void ReleaseRecoveryCopy();
    // The end of a run's showing: the progress panel, the menus, the solver.
    void EndRun(bool finishesRun);
    void OnSolverTerminated();

    TRunServices S;
    std::unique_ptr<ISolverRun> FSolver;
    // The lock on the run's recovery copy, held while the run is active.
    std::unique_ptr<TRecoveryCopyClaim> FRecoveryClaim;
    TCPUUsageMonitor FCPUUsageMonitor;
    bool FSolveingPanel = false;
    bool FFinishing = false;
    bool FInZKPDone = false;
    bool FFailureShown = false;
    bool FPlacementPriority1D = false;
};

} // namespace tvm
