/*
 * Drives a run from the solve command to its end without a real solver, and checks the exit codes,
 * messages, labels and recovery copies it leaves. A test loads part and stock lists and executes
 * the solve command, which asks the fixture for a solver. The test then places a result on the
 * sheet and calls the solver's handler, just as a finished run would. Recording fakes keep what
 * the run told the shell, the messages, the views and the finish. The closing tests check the
 * processor load and progress arithmetic on plain values, without the fixture.
 */
#include "results/RunLifecycle.h"

#include "FakeSolver.h"
#include "RecordingMessages.h"
#include "engine/RectPacking.h"
#include "sheets/SheetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using test::TFakeSolver;
using test::TRecordingShell;

// Records the sheets an unattended run ends with.
class TRecordingFinish : public IUnattendedFinish {
public:
    explicit TRecordingFinish(TRecordingShell& shell) : FShell(shell) {}
    void Finish(TSheet& active) override {
        Sheets.push_back(&active);
        // The codes are copied at this moment, so a code recorded after the finish began cannot
        // pass for one recorded before it.
        CodesBefore = FShell.Codes();
    }
    std::vector<TSheet*> Sheets;
    std::vector<int> CodesBefore; // the codes recorded when the finish came

private:
    TRecordingShell& FShell;
};

// Counts the calls the run makes to its views and keeps the last text of each label. A label that
// is set twice shows the later text alone, so a test that needs to see one particular call clears
// the label first.
class TRecordingViews : public IRunObserver {
public:
    void RunFinished() override { ++RunsFinished; }
    void ShowResult(TSheet&) override {
        ++Results;
        // The hook runs after the count is raised, so a call whose hook throws or calls back into
        // the run is still counted.
        if (OnShowResult) OnShowResult();
    }
    void ClearResultViews() override { ++Clears; }
    // Storing the number of results instead of a plain count also proves the order: 1 means one
    // result was shown before the colouring, 0 would mean the colouring came too early.
    void ColourParts() override { Colourings.push_back(Results); }
    void SetPassageLabel(const QString& text) override { Passage = text; }
    void SetTrialCountLabel(const QString& text) override { Trials = text; }
    void SetSolvingLabel(const QString& text) override { Solving = text; }
    QString Solving;
    QString Passage;
    QString Trials;
    int Results = 0;
    int Clears = 0;
    int RunsFinished = 0;
    std::vector<int> Colourings; // the results shown when the parts were coloured
    std::function<void()> OnShowResult;
};

// The program around the run: a fake solver, a clock the test sets, the recovery copies in a
// temporary folder.
class RunLifecycleTest : public testing::SheetBookTest, public IRunHost {
protected:
    // The fixture is the run's host as well, so the solver, the clock, the timer and the folder
    // all come from the overrides below. The services hold bare pointers to the fixture's members.
    RunLifecycleTest() {
        Sheet = AddSheet();
        Activate(Sheet);
        TRunServices s;
        s.Sheets = Book.get();
        s.Shell = &Shell;
        s.Finish = &Finishes;
        s.Host = this;
        s.Observer = &Views;
        // Codes that come from messages go to the shell too, so a test finds them all in one list,
        // in the order they were recorded.
        Messages.AddExitCode = [this](int code) { Shell.AddExitCode(code); };
        s.Messages = &Messages;
        s.ProgramVersion = 1.0;
        Run = std::make_unique<TRunLifecycle>(std::move(s));
    }

    TRunOptionValues Options() override { return {}; }
    std::unique_ptr<ISolverRun> CreateSolver(const TRunInputs& in) override {
        Inputs = in;
        auto solver = std::make_unique<TFakeSolver>();
        // The run owns the solver and the fixture only borrows it. The pointer may be followed
        // only while the run still holds the solver. Since it starts as null, it also tells
        // whether a command got as far as creating one.
        Solver = solver.get();
        return solver;
    }
    void EnableTimer(bool on) override { TimerOn = on; }
    std::uint64_t TickCount() override { return Now; }
    std::size_t ProcessMemory() override { return 4096; }
    QString TempFolder() override { return RecoveryFolder.isEmpty() ? Temp.path() : RecoveryFolder; }
    void SaveRecoveryCopy(const QString& f) override {
        QFile file(f);
        // A copy that cannot be written reaches the run as this exception.
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
        file.write("PK");
    }
    void CalcPartsUnitCost(TSheet&) override {}
    bool BatchLinesRemain() override { return LinesRemain; }
    void RequestEnd() override { ++EndRequests; }
    int ThreadCount() override { return -1; }

    void Lists(std::vector<std::string> parts, std::vector<std::string> stocks) {
        Book->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
        Book->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
    }
    // The run hands a result to the sheet and ends.
    void Finish(std::uint32_t unplaced = 0) {
        // A failed assertion leaves this helper only, not the test that called it.
        ASSERT_NE(Solver, nullptr);
        auto rp = std::make_unique<TRectPacking>(Sheet->Options, TRectPackingThreadListDynArray{});
        rp->RemainingSumParts = unplaced;
        // The result must be on the sheet before the handler is called, because the handler ends
        // the run and shows what it finds there.
        Sheet->SetSingleResult(std::move(rp));
        // The handler is copied first because the end of the run releases the solver, and the
        // function must not be destroyed while it is still executing.
        auto handler = Solver->Handler;
        handler();
    }
    // The switch "Run" in force, for the shell and the messages alike.
    void UnderRun() {
        Shell.Run = true;
        Messages.Unattended = true;
    }
    QString File(const char* name) const { return Temp.filePath(QString::fromUtf8(name)); }

    PSheet Sheet = nullptr;
    QTemporaryDir Temp;
    QString RecoveryFolder; // empty: Temp
    TRecordingShell Shell;
    TRecordingFinish Finishes{Shell};
    TRecordingViews Views;
    test::TRecordingMessages Messages;
    TFakeSolver* Solver = nullptr;
    TRunInputs Inputs;
    bool TimerOn = false;
    std::uint64_t Now = 1000;
    bool LinesRemain = false;
    int EndRequests = 0;
    // Declared last and so destroyed first, while the shell, views and messages it points to still
    // exist.
    std::unique_ptr<TRunLifecycle> Run;
};

// Under "Run" the missing list's code tells the caller that nothing was solved, unless a failure
// was recorded already.
TEST_F(RunLifecycleTest, NothingToSolveStartsNoRun) {
    // With both lists empty only 111 is expected, so missing parts take precedence over missing
    // stock. The last row shows that a code already present, here 52, gets no second one beside
    // it.
    const struct {
        const char* what;
        bool underRun;
        std::vector<std::string> parts, stocks;
        int before; // a failure recorded before the solve, or 0
        std::vector<int> codes;
    } cases[] = {
        {"no stock", true, {"A,600,400,1"}, {""}, 0, {121}},
        {"no parts", true, {""}, {"S,1000,800,1"}, 0, {111}},
        {"neither", true, {""}, {""}, 0, {111}},
        {"no stock, not under Run", false, {"A,600,400,1"}, {""}, 0, {}},
        {"a failure recorded before", true, {""}, {""}, 52, {52}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so the codes of the row before are cleared and the earlier
        // failure is put in before the command runs.
        Shell.ClearCodes();
        if (c.before) Shell.AddExitCode(c.before);
        Shell.Run = c.underRun;
        Messages.Unattended = c.underRun;
        Lists(c.parts, c.stocks);
        Run->ToolSolveExecute();
        EXPECT_EQ(Solver, nullptr);
        EXPECT_FALSE(Run->RunActive());
        EXPECT_EQ(Shell.Codes(), c.codes);
    }
}

TEST_F(RunLifecycleTest, RunStartsWithRecoveryCopyAndEndsWithoutIt) {
    // The name is 32 hexadecimal digits in mixed case with the program's extension, so the start
    // of a run takes it for a leftover copy and deletes it. The file keep.tvmx has the same
    // extension but not such a name, and must survive.
    QFile old(File("0123456789ABCDEF0123456789abcdef.tvmx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile other(File("keep.tvmx"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    UnderRun();
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    ASSERT_NE(Solver, nullptr);
    EXPECT_TRUE(Run->RunActive());
    EXPECT_TRUE(TimerOn);
    EXPECT_TRUE(Inputs.RunSwitch);
    EXPECT_FALSE(old.exists());
    EXPECT_TRUE(other.exists());
    // The path is taken while the run is active, so the file can still be looked for after the
    // end.
    const QString copy = Run->PreSaveFileName;
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(IsRecoveryCopyName(QFileInfo(copy).fileName()));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(Sheet->Options.Parts.size(), 1u);

    // A second solve command while the run is active does nothing.
    Run->ToolSolveExecute();
    EXPECT_EQ(Solver->Starts, 1);

    Finish();
    EXPECT_FALSE(Run->RunActive());
    EXPECT_FALSE(TimerOn);
    // The run's end deletes the copy; the solver thread leaves files alone.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(Run->ZKMSolver(), nullptr);
    // An unattended run with no batch lines left asks the program to end, exactly once.
    EXPECT_EQ(EndRequests, 1);
}

TEST_F(RunLifecycleTest, TickMeasuresAndShowsProgress) {
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    ASSERT_NE(Solver, nullptr);
    Solver->Run.TabIndex = 0;
    Solver->Run.TotalCalculated = 1234;
    Solver->Run.SolvingProgress = 0.5;
    // The run began at tick 1000, so 61000 ms later the elapsed time is 1 minute and 1 second.
    Now += 61000;
    Run->TimerTimer();
    EXPECT_TRUE(Views.Passage.contains(QStringLiteral("01:01")));
    EXPECT_TRUE(Views.Trials.endsWith(QStringLiteral("1,234")));
    EXPECT_GT(Book->UsedMemory.load(), 0u);

    // A tab without a sheet record: the tick ends after measuring.
    Solver->Run.TabIndex = 5;
    // The new count of 99 must not reach the label, which keeps 1,234 from the tick before.
    Solver->Run.TotalCalculated = 99;
    Run->TimerTimer();
    EXPECT_TRUE(Views.Trials.endsWith(QStringLiteral("1,234")));
}

TEST_F(RunLifecycleTest, StopRecordsElevenOnlyWhileARunIsActive) {
    // Without a run the stop command has nothing to stop and records no code.
    Run->ToolTerminateExecute();
    EXPECT_TRUE(Shell.Codes().empty());
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Run->ToolTerminateExecute();
    EXPECT_EQ(Shell.Codes(), std::vector<int>{11});
    EXPECT_EQ(Solver->TerminateExecutes, 1);
    EXPECT_EQ(Solver->Terminates, 1);
    // The stop flag first: a worker that pops a waiting candidate between the
    // two calls would otherwise solve it uncancelled.
    EXPECT_EQ(Solver->Calls, "TE");
    // The timer goes off with the stop command itself. The solver's handler has not been called
    // yet, so this does not wait for the end of the run.
    EXPECT_FALSE(TimerOn);
}

TEST_F(RunLifecycleTest, UnattendedRunEndsWithTheActiveSheetsResult) {
    UnderRun();
    Lists({"A,600,400,2"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Finish(1);
    // 31 for the unplaced part is recorded before the files are written.
    ASSERT_EQ(Finishes.Sheets, std::vector<TSheet*>{Sheet});
    EXPECT_EQ(Finishes.CodesBefore, std::vector<int>{31});
    EXPECT_TRUE(Messages.Shown(TMessageIcon::Information).isEmpty()); // no message under "Run"
    EXPECT_EQ(EndRequests, 1);
}

TEST_F(RunLifecycleTest, ARecoveryFolderThatTakesNoCopyIsReportedAndTheRunGoesOn) {
    // A file where the folder should be: no lock and no copy can be written there, not even by root.
    const QString blocked = File("blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RecoveryFolder = blocked;
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    EXPECT_TRUE(Run->RunActive());
    // An empty name means that this run has no recovery copy.
    EXPECT_TRUE(Run->PreSaveFileName.isEmpty());
    ASSERT_EQ(Messages.Shown(TMessageIcon::Warning).size(), 1);
    EXPECT_TRUE(Messages.Shown(TMessageIcon::Warning).front().contains(QStringLiteral("blocked")));
}

TEST_F(RunLifecycleTest, AFailureWhileTheResultIsShownStillEndsTheRun) {
    UnderRun();
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    const QString copy = Run->PreSaveFileName;
    ASSERT_TRUE(QFile::exists(copy));
    Views.OnShowResult = [] { throw std::runtime_error("drawing failed"); };
    // The exception thrown in the view passes through the handler to the caller, yet on its way
    // out the run must still become inactive, release the solver and delete the copy. Otherwise
    // the next solve command would be ignored as coming during an active run.
    EXPECT_THROW(Finish(), std::runtime_error);
    EXPECT_FALSE(Run->RunActive());
    EXPECT_EQ(Run->ZKMSolver(), nullptr);
    EXPECT_FALSE(QFile::exists(copy));
    // The next command works as after any run.
    Views.OnShowResult = nullptr;
    Book->RectPackingFree();
    Run->ToolSolveExecute();
    EXPECT_TRUE(Run->RunActive());
}

TEST_F(RunLifecycleTest, OnlyAnUnattendedRunWithAResultSavesAnything) {
    // Interactive: the result is shown, nothing is saved.
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Finish();
    EXPECT_TRUE(Finishes.Sheets.empty());

    // "Print" alone is unattended too.
    Book->RectPackingFree();
    Shell.Print = true;
    Run->ToolSolveExecute();
    Finish();
    EXPECT_EQ(Finishes.Sheets.size(), 1u);

    // A command line that solved nothing ends without saving.
    Book->RectPackingFree();
    Run->CMDLineFinish();
    EXPECT_EQ(Finishes.Sheets.size(), 1u);
    // The interactive run asked for no end, the printing run for one and the command line finish
    // for another. The finish asks even though there was no result to save.
    EXPECT_EQ(EndRequests, 2);
}

TEST_F(RunLifecycleTest, BatchLinesLeftKeepTheProgramRunning) {
    LinesRemain = true;
    UnderRun();
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Finish();
    // The observer hears of the finished run as usual, and only the request to end the program is
    // held back while lines remain.
    EXPECT_EQ(EndRequests, 0);
    EXPECT_EQ(Views.RunsFinished, 1);
}

TEST_F(RunLifecycleTest, ZKPDoneIsNotReenteredFromTheViews) {
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    // The view calls back into the method that is showing it. The inner call must return without
    // showing anything, or the two would call each other without end.
    Views.OnShowResult = [this] { Run->ZKPDone(); };
    Finish();
    EXPECT_EQ(Views.Results, 1);
    // Interactive: the unplaced-parts message is not shown for a complete result.
    EXPECT_TRUE(Messages.Shown(TMessageIcon::Information).isEmpty());
}

TEST_F(RunLifecycleTest, PartsAreColouredOnceTheResultIsShown) {
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ZKPDone();
    EXPECT_TRUE(Views.Colourings.empty()) << "no result, nothing to colour";
    Run->ToolSolveExecute();
    Finish();
    EXPECT_EQ(Views.Colourings, std::vector<int>{1});
    // No new run is needed here, because the result stays with the sheet and can be shown again.
    Run->ZKPDone(); // a tab change shows and colours again
    EXPECT_EQ(Views.Colourings, (std::vector<int>{1, 2}));
}

TEST_F(RunLifecycleTest, InteractiveRunShowsUnplacedPartsOnce) {
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Finish(1);
    EXPECT_EQ(Messages.Shown(TMessageIcon::Information),
              QStringList{QStringLiteral("配置不可能な部材があります.")});
    // Showing the same result again must not repeat the message, even though the part is still
    // unplaced.
    Run->ZKPDone(); // a later rebuild, as on a tab change
    EXPECT_EQ(Messages.Shown(TMessageIcon::Information).size(), 1);
    EXPECT_EQ(EndRequests, 0);
}

TEST_F(RunLifecycleTest, FirstSolverFailureShownOnceAndNotUnderRun) {
    Lists({"A,600,400,1"}, {"S,1200,800,1,"});
    Run->ToolSolveExecute();
    Run->HandOverFailure(QStringLiteral("one"));
    Run->HandOverFailure(QStringLiteral("two"));
    EXPECT_EQ(Messages.Shown(TMessageIcon::Error), QStringList{QStringLiteral("one")});
    Finish();

    UnderRun();
    Book->RectPackingFree();
    Run->ToolSolveExecute();
    Run->HandOverFailure(QStringLiteral("three"));
    // The one error is still the message from the first run. Under "Run" the third failure adds
    // none.
    EXPECT_EQ(Messages.Shown(TMessageIcon::Error).size(), 1);
}

TEST_F(RunLifecycleTest, AWorkerFailureOnABarSheetShowsTheStopLabel) {
    for (const bool stopLabel : {false, true}) {
        SCOPED_TRACE(stopLabel);
        Book->RectPackingFree();
        Lists({"A,600,400,1"}, {"S,1200,800,1,"});
        Run->ToolSolveExecute();
        // Starting the run may have set this label, so it is cleared first and whatever it holds
        // afterwards comes from the failure alone.
        Views.Solving.clear();
        Run->HandOverFailure(QStringLiteral("failed"), stopLabel);
        EXPECT_EQ(Views.Solving, stopLabel ? QStringLiteral("強制終了中...") : QString());
        // Each pass ends its run, since the next solve command would do nothing while one is
        // active.
        Finish();
    }
}

TEST_F(RunLifecycleTest, InputChecksStopTheCommand) {
    // A processed-end part shorter than the processed length: 112, no run.
    UnderRun();
    Sheet->Options.LineMode = true;
    Sheet->Options.EdgeProcessing = true;
    Sheet->StrProcessedPartLength = "100";
    Activate(Sheet);
    // The part's 50 is below the processed length of 100, so the command records 112 and never
    // asks for a solver.
    Lists({"A,50,1,1"}, {"S,1000,1,,"});
    Run->ToolSolveExecute();
    EXPECT_EQ(Solver, nullptr);
    EXPECT_EQ(Shell.Codes(), std::vector<int>{112});
}

TEST_F(RunLifecycleTest, UnderRunCostObjectiveWithoutPricesSolvesForYield) {
    UnderRun();
    Sheet->Options.MinimizeCost = true;
    Lists({"A,600,400,1"}, {"S,1200,800,1,0"});
    Run->ToolSolveExecute();
    ASSERT_NE(Solver, nullptr);
    // Nobody can be asked under "Run", so the stock's price of 0 switches the cost objective off
    // instead of stopping the command. The change is made in the sheet's own options and outlasts
    // the start of the run.
    EXPECT_FALSE(Sheet->Options.MinimizeCost);
}

TEST_F(RunLifecycleTest, PriceOrderQuestionAndMissingPrices) {
    Sheet->Options.MinimizeCost = true;
    Lists({"A,600,400,1"}, {"S,1200,800,1,0"});
    Run->ToolSolveExecute();
    // The same price of 0 that an unattended run works around stops an interactive command with an
    // error. No exit code is recorded, because "Run" is not in force.
    EXPECT_EQ(Solver, nullptr);
    ASSERT_EQ(Messages.Shown(TMessageIcon::Error).size(), 1);
    EXPECT_TRUE(Messages.Shown(TMessageIcon::Error)[0].startsWith(
        QStringLiteral("「資材コストの最小化」オプション")));
    EXPECT_TRUE(Shell.Codes().empty());
}

TEST_F(RunLifecycleTest, PriceOrderQuestionDecidesTheRun) {
    Sheet->Options.MinimizeCost = true;
    Lists({"A,600,400,1"}, {"S,1200,800,1,5", "T,900,800,1,5"}); // the smaller stock costs as much
    // The answer is laid ready before the command, because the question is asked and answered
    // within it.
    Messages.Answers = {mbNo};
    Run->ToolSolveExecute();
    EXPECT_EQ(Solver, nullptr);
    ASSERT_EQ(Messages.Records.size(), 1u);
    EXPECT_TRUE(Messages.Records[0].Question);
    EXPECT_EQ(Messages.Records[0].Caption, QStringLiteral("資材コストの最小化"));
    EXPECT_TRUE(Messages.Records[0].Text.endsWith(QStringLiteral("続行しますか？")));

    Messages.Answers = {mbYes};
    Run->ToolSolveExecute();
    EXPECT_NE(Solver, nullptr);
    // Yes starts the run with the cost objective kept, unlike the unattended case, which drops it.
    EXPECT_TRUE(Sheet->Options.MinimizeCost);
}

TEST(RunProgress, ProcessorLoadBetweenReadings) {
    // Between the first two readings the first field grows by 50 and the other two by 100 each.
    // The load is the share of those 200 that the first field did not take: 1 - 50 / 200 = 0.75.
    // The third reading equals the second, so the difference to divide by is 0.
    std::vector<TSystemTimes> readings{{100, 300, 100}, {150, 400, 200}, {150, 400, 200}};
    std::size_t next = 0;
    TCPUUsageMonitor m;
    m.Read = [&]() -> std::optional<TSystemTimes> {
        if (next >= readings.size()) return std::nullopt;
        return readings[next++];
    };
    EXPECT_EQ(m.GetUsageRate(), 0.0); // before any reset
    // The monitor answered 0 without taking a reading, as it had none to compare with.
    EXPECT_EQ(next, 0u);
    // The reset uses up the first reading, and each call after it compares the next one with the
    // last.
    m.Reset();
    EXPECT_DOUBLE_EQ(m.GetUsageRate(), 1.0 - 50.0 / 200.0);
    EXPECT_EQ(m.GetUsageRate(), 0.0); // no time passed
    EXPECT_EQ(m.GetUsageRate(), 0.0); // times cannot be read
    EXPECT_TRUE(ReadSystemTimes().has_value());
}

TEST(RunProgress, ElapsedTextShowsDaysFromOneFullDay) {
    const QLocale c = QLocale::c();
    // 26 hours are one day and 2 hours. Below 24 hours the day part is left out altogether.
    EXPECT_EQ(ElapsedText(26ull * 3600 * 1000, c), QStringLiteral("1d 02:00:00"));
    EXPECT_EQ(ElapsedText(23ull * 3600 * 1000, c), QStringLiteral("23:00:00"));
}

TEST(RunProgress, TickTexts) {
    TRunSnapshot run;
    run.TabIndex = 1;
    run.SolvingProgress = 0.45;
    TTickSheet sheet;
    sheet.Caption = QStringLiteral("Oak");
    sheet.TabCount = 3;
    std::optional<TTickTexts> t = TickTexts(run, sheet, 5000, 1000, QLocale::c());
    ASSERT_TRUE(t);
    // The tab index counts from 0 and the label from 1, so index 1 of three tabs reads 2/3.
    EXPECT_EQ(t->SolvingLabel, QStringLiteral("最適化中... Oak 2/3"));
    EXPECT_EQ(t->PassageLabel, QStringLiteral("経過時間: 00:00:04"));
    // Before the first trial is counted, the label shows the solving progress in place of a number
    // of trials.
    EXPECT_EQ(t->TrialCountLabel, QStringLiteral("試行回数: 0.45"));
    // The position runs on a scale of 10000, and before the first trial this sheet's progress
    // fills only 0.4 of it: 0.4 x 0.45 x 10000 = 1800.
    EXPECT_EQ(t->Position, static_cast<int>(0.4 * 0.45 * 10000));

    run.SolvingProgress = 1.0; // never above 0.99 on the label
    EXPECT_EQ(TickTexts(run, sheet, 5000, 1000, QLocale::c())->TrialCountLabel,
              QStringLiteral("試行回数: 0.99"));

    // A single tab drops the "2/3" from the label, and a trial count above 0 replaces the progress
    // fraction.
    sheet.TabCount = 1;
    run.TotalCalculated = 12345;
    run.FirstCalcedTime = 2000;
    run.SolveStartTime = 1000;
    t = TickTexts(run, sheet, 100000, 1000, QLocale::c());
    EXPECT_EQ(t->SolvingLabel, QStringLiteral("最適化中... Oak"));
    EXPECT_EQ(t->TrialCountLabel, QStringLiteral("試行回数: 12,345"));

    run.SolvingProgress.reset(); // no solving list yet
    // Without a progress value there are no texts at all, even though trials have been counted.
    EXPECT_FALSE(TickTexts(run, sheet, 5000, 1000, QLocale::c()));
}

TEST(RunProgress, EstimateByKindOfSheet) {
    TRunSnapshot run;
    TTickSheet sheet;
    sheet.ConvergenceJudgmentTime = 0;
    EXPECT_DOUBLE_EQ(ProgressEstimate(run, sheet, 0, 0.5), 0.5); // CJT 0: base 1
    sheet.ConvergenceJudgmentTime = 5;
    sheet.LineMode = true;
    // Before the first trial a bar sheet's progress covers only the first 0.05 of the range: 0.05
    // x 0.5 = 0.025.
    EXPECT_DOUBLE_EQ(ProgressEstimate(run, sheet, 0, 0.5), 0.025);
    run.TotalCalculated = 3;
    run.FirstCalcedTime = 1000;
    // From the first trial on, time drives the estimate. Here t is 0.75 + 4.25 = 5 and 2000 ms
    // have passed since that trial, so the exponent is -0.16 and the estimate about 0.19. It nears
    // 1 but does not pass it.
    const double t = 0.15 * 5 + 4.25;
    EXPECT_DOUBLE_EQ(ProgressEstimate(run, sheet, 3000, 0), 0.05 + (1 - std::exp(-0.0004 * 2000 / t)) * 0.95);
    sheet.LineMode = false;
    sheet.StradPointReducSearch = true;
    run.SolveStartTime = 1000; // no time to the first trial: 0
    EXPECT_DOUBLE_EQ(ProgressEstimate(run, sheet, 3000, 0), 0.0);
}

} // namespace
} // namespace tvm
