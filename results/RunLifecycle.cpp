/*
 * Drives a solving run from the command to its end. ToolSolveExecute drops results that need
 * computing again, prepares the sheets and calls StartChecks and StartRun; TimerTimer then reports
 * progress until OnSolverTerminated calls ZKPDone, which shows the result and closes the run
 * through EndRun. FSolveingPanel marks an active run and keeps a second one from starting. Sheets,
 * windows, messages and the solver are reached through the services in S. The free functions
 * before the class work out captions, times and the progress estimate without touching the run's
 * state.
 */
#include "results/RunLifecycle.h"

#include "engine/NumberFormat.h"
#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "platform/LocaleTime.h"
#include "platform/RecoveryCopies.h"
#include "results/ResultTexts.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace tvm {

namespace {

constexpr std::uint64_t kDayMs = 86'400'000;
constexpr double kVersionTolerance = 0.0001;

QString Tr(const char* text) {
    return QCoreApplication::translate("TRunLifecycle", text);
}

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Zero and NaN both count as no yield. Results like this are dropped before a run, and after one
// that was stopped.
bool NoYield(TRectPacking& rp) {
    const double r = rp.Ratio();
    return std::isnan(r) || IsZero(r);
}

// Written as a negated comparison so that a NaN cost fails too. An empty stock list passes.
bool FullyPriced(const TRectPackingOptions& o) {
    for (const TBoard& b : o.Source)
        if (!(b.Cost > 0) || IsZero(b.Cost)) return false;
    return true;
}

bool HasData(const TSheet& s) {
    return !s.Options.Parts.empty() && !s.Options.Source.empty();
}

} // namespace

QString SolvingCaption() {
    return Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "最適化中..."));
}

QString StoppingCaption() {
    return Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "強制終了中..."));
}

QString PassageCaption() {
    return Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "経過時間"));
}

QString TrialCountCaption() {
    return Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "試行回数"));
}

QString IdlePassageLabel() {
    return PassageCaption() + QStringLiteral(": ") + LongTimeText(QLocale(), QTime(0, 0));
}

QString IdleTrialCountLabel() {
    return TrialCountCaption() + QStringLiteral(": 0");
}

QString ElapsedText(std::uint64_t elapsedMs, const QLocale& locale) {
    QString prefix;
    // QTime holds less than 24 hours, so whole days go into a prefix. 93784000 ms is one day and
    // 7384000 ms, shown as "1d " followed by 2:03:04 in the locale's form. The rest of a day
    // always fits an int.
    if (elapsedMs >= kDayMs) prefix = QString::number(elapsedMs / kDayMs) + QStringLiteral("d ");
    const QTime t = QTime(0, 0).addMSecs(static_cast<int>(elapsedMs % kDayMs));
    return prefix + LongTimeText(locale, t);
}

// Before the first calculation the bar covers 0 to base in step with p. Afterwards it starts at
// base and nears 1 along an exponential curve, driven by the time since the first calculation.
double ProgressEstimate(const TRunSnapshot& run, const TTickSheet& sheet, std::uint64_t now, double p) {
    const std::int32_t cjt = sheet.ConvergenceJudgmentTime;
    double base = 0.4;
    double k = -0.005;
    if (sheet.LineMode) {
        base = 0.05;
        k = -0.0004;
    }
    // The later case wins: a 2D sheet with both settings ends with base 0.1 and k -0.00125. A k
    // nearer to zero makes the curve rise more slowly.
    if (!sheet.LineMode && sheet.MultipleRectPacking) {
        base = 0.2;
        k = -0.0025;
    }
    if (!sheet.LineMode && sheet.StradPointReducSearch) {
        base = 0.1;
        k = -0.00125;
    }
    // Without a judgment time there is no curve, so p is spread over the whole bar.
    if (cjt == 0) base = 1.0;
    if (cjt == 0 || run.TotalCalculated < 1) return base * p;
    // In 1D with a judgment time of 5 the scale is 0.15 x 5 + 4.25 = 5. After 10000 ms the
    // exponent is -0.0004 x 10000 / 5 = -0.8, and the estimate is 0.05 + 0.551 x 0.95, about 0.57.
    const double scale = 0.15 * cjt + 4.25;
    double t = scale;
    if (!sheet.LineMode) {
        // In 2D the time taken to reach the first calculation stretches the curve: 2000 ms makes t
        // ten times the scale. Both times are converted before subtracting, so the unsigned values
        // can't wrap.
        const double first =
            static_cast<double>(run.FirstCalcedTime) - static_cast<double>(run.SolveStartTime);
        t = first * 0.005 * scale;
    }
    // A first calculation that took no time would otherwise lead to a division by zero below.
    if (IsZero(t)) return 0.0;
    const double since = static_cast<double>(now) - static_cast<double>(run.FirstCalcedTime);
    return base + (1.0 - std::exp(k * since / t)) * (1.0 - base);
}

// Gives no texts as long as the snapshot has no progress value, whatever the count. The caller
// then leaves the labels and the bar as they are.
std::optional<TTickTexts> TickTexts(const TRunSnapshot& run, const TTickSheet& sheet, std::uint64_t now,
                                    std::uint64_t solvingStartedTime, const QLocale& locale) {
    TTickTexts r;
    r.SolvingLabel = SolvingCaption() + QStringLiteral(" ") + sheet.Caption;
    if (sheet.TabCount > 1)
        r.SolvingLabel += QStringLiteral(" %1/%2").arg(run.TabIndex + 1).arg(sheet.TabCount);
    r.PassageLabel = PassageCaption() + QStringLiteral(": ") + ElapsedText(now - solvingStartedTime, locale);
    double p = 0;
    if (run.TotalCalculated == 0) {
        if (!run.SolvingProgress) return std::nullopt;
        p = std::isnan(*run.SolvingProgress) ? 0.0 : *run.SolvingProgress;
    } else if (!run.SolvingProgress) {
        return std::nullopt;
    }
    const TFormatSettings fs = GlobalFormatSettings();
    // Once something has been calculated the label shows the count. Until then it shows the
    // progress as a fraction, held at 0.99 so that it doesn't read as finished.
    r.TrialCountLabel = TrialCountCaption() + QStringLiteral(": ") +
                        Utf8(run.TotalCalculated != 0 ? FormatFloat("0,", run.TotalCalculated, fs)
                                                      : FormatFloat("0,.00", std::min(p, 0.99), fs));
    const double e = ProgressEstimate(run, sheet, now, p);
    // The curve only creeps towards 1, so from 0.99 on the bar is asked to run as a marquee
    // instead of seeming to stand still.
    r.Marquee = e >= 0.99 && sheet.ConvergenceJudgmentTime != 0;
    r.Position = static_cast<int>(std::trunc(e * RunProgressMax));
    return r;
}

// The pattern is anchored at both ends: 32 hexadecimal digits and the extension, in either case. A
// longer name that merely contains such digits doesn't match.
bool IsRecoveryCopyName(const QString& fileName) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{32}\\.tvmx$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

// ---------------------------------------------------------------------------

TRunLifecycle::TRunLifecycle(TRunServices services) : S(std::move(services)) {
    // Used when no observer is given, so the calls on S.Observer need no null test. It is static
    // and outlives each run. The other services tested below are required, while Finish may stay
    // null and is tested where it is used.
    static IRunObserver noObserver;
    if (!S.Observer) S.Observer = &noObserver;
    if (!S.Messages || !S.Shell || !S.Sheets || !S.Host)
        throw std::invalid_argument("a run needs its sheets, shell, host and messages");
}

TRunLifecycle::~TRunLifecycle() = default;

bool TRunLifecycle::RunSwitch() const {
    return S.Shell->RunSwitch();
}

// Switches between two 1D results that are already computed, without solving again. The flag is
// kept even when the active sheet has nothing to switch.
void TRunLifecycle::SetPlacementPriority1D(bool on) {
    if (FPlacementPriority1D == on) return;
    FPlacementPriority1D = on;
    // The switch's click: the shown result follows it.
    TSheet* sheet = S.Sheets->ActiveSheet;
    if (!sheet || !sheet->RectPacking || !sheet->Options.LineMode || !sheet->ProcessNumberPriorityRP ||
        !sheet->RemnantsLengthPriorityRP)
        return;
    // Stored in the sheet as well, because ZKPDone chooses the shown result from this option and
    // would otherwise switch back.
    sheet->Options.PlacementPriority1D = on ? lrRemnants : lrProcesses;
    TRectPacking* wanted = on ? sheet->RemnantsLengthPriorityRP.get() : sheet->ProcessNumberPriorityRP.get();
    if (sheet->RectPacking == wanted) return;
    sheet->RectPacking = wanted;
    ZKPDone();
}

// Solving works on sheets without a result, so all results are dropped first to have every sheet
// computed again.
void TRunLifecycle::ToolRecalculationExecute() {
    for (const TSheetTab& tab : S.Sheets->Tabs())
        if (tab.Sheet && tab.Sheet->RectPacking) S.Sheets->RectPackingFreeSub(tab.Sheet);
    S.Sheets->RectPackingFree();
    S.Sheets->SetEdited(true);
    ToolSolveExecute();
}

// One sheet without a result is enough to enable the command, and so is a book without tabs. A tab
// without a sheet doesn't count as unsolved.
bool TRunLifecycle::ToolSolveEnabled() const {
    if (FSolveingPanel) return false;
    bool allSolved = true;
    for (const TSheetTab& tab : S.Sheets->Tabs())
        if (tab.Sheet && !tab.Sheet->RectPacking) allSolved = false;
    return S.Sheets->Tabs().empty() || !allSolved;
}

// The order matters. Outdated results go first, because the later steps treat a sheet without a
// result as one to be solved. The grids are saved before the precision is derived from the length
// texts and before the solver input is built.
void TRunLifecycle::ToolSolveExecute() {
    TSheetBook& book = *S.Sheets;
    TSheet* active = book.ActiveSheet;
    // Nothing while a run is active or the shown result is still being solved.
    if (FSolveingPanel || (active && active->RectPacking && active->RectPacking->Solving())) return;
    // A shown result without yield is computed again.
    if (active && active->RectPacking && NoYield(*active->RectPacking)) book.RectPackingFree();
    // So are results with unplaced parts or of another version.
    for (const TSheetTab& tab : book.Tabs()) {
        TSheet* s = tab.Sheet;
        if (!s || !s->RectPacking) continue;
        // Versions are compared with a tolerance: a difference of 0.00005 keeps the result, one of
        // 0.001 drops it.
        if (s->RectPacking->RemainingSumParts.load() > 0 ||
            std::fabs(s->Options.SolvedVersion - S.ProgramVersion) > kVersionTolerance)
            book.RectPackingFreeSub(s);
    }
    // The clock of the run and an empty progress bar.
    SolvingStartedTime = S.Host->TickCount();
    S.Observer->SetTotalProgress(0, false);
    // The visible grids into the active sheet when it has no result.
    if (active && !active->RectPacking) book.SaveGridData(active);
    // Each sheet's precision from its length texts.
    for (const TSheetTab& tab : book.Tabs())
        if (tab.Sheet) tab.Sheet->Options.Precision = book.GetRequiredPrecision(tab.Sheet);
    // The solver input of every sheet without a result.
    try {
        book.GetSheetData(nullptr);
    } catch (const TSheetInputError& e) {
        // The command can simply return here, since no panel, timer or solver has been started
        // yet.
        S.Messages->Error(QString::fromStdString(e.what()));
        return;
    }
    // Nothing to solve without a sheet with parts and stock.
    bool any = false;
    for (const TSheetTab& tab : book.Tabs())
        any = any || (tab.Sheet && HasData(*tab.Sheet));
    if (!any) {
        // An unattended caller learns that nothing was solved: unless a failure is recorded
        // already, the code of the active sheet's missing list.
        if (RunSwitch() && !S.Shell->AnyExitCode())
            S.Shell->AddExitCode(!active || active->Options.Parts.empty() ? ecPartsMissing : ecStocksMissing);
        return;
    }
    // The end-processing and cost checks.
    if (!StartChecks()) return;
    StartRun();
}

// Returns false when the run must not start, after telling or asking the user. End processing is
// checked in either mode, and the first offending part stops the check. The cost checks differ: an
// unattended run adjusts the sheets, an attended one refuses or asks.
bool TRunLifecycle::StartChecks() {
    TSheetBook& book = *S.Sheets;
    const bool run = RunSwitch();
    // End processing.
    for (const TSheetTab& tab : book.Tabs()) {
        TSheet* s = tab.Sheet;
        if (!s || !s->Options.LineMode || !s->Options.EdgeProcessing) continue;
        const TRectPackingOptions& o = s->Options;
        for (const TBoard& part : o.Parts) {
            if (!part.ProcessedEnd) continue;
            QString text;
            if (part.Size.cx < o.ProcessedPartLength)
                text = Tr(QT_TRANSLATE_NOOP(
                    "TRunLifecycle", "「加工部分の長さ」設定に対して加工付き部材のサイズが無効な値です."));
            else if (part.Length > o.KerfSize + 65000)
                text = Tr(QT_TRANSLATE_NOOP(
                    "TRunLifecycle",
                    "「後から加工することで変化する長さ」設定が加工付き部材のサイズに対して無効な値です."));
            else
                continue;
            QStringList comments;
            for (const std::string& c : part.Comment)
                comments << Utf8(c);
            text += QStringLiteral("\r\n") + comments.join(u',') + QStringLiteral(" (") +
                    Utf8(book.ValueToStr(o, part.Size.cx, "0.#")) + QStringLiteral(")");
            S.Messages->Error(text, {}, ecPartsOutOfRange);
            return false;
        }
    }
    // Costs.
    if (run) {
        // Nobody is there to answer a question, so a sheet with an unpriced stock row is solved
        // without minimising cost. The option is only ever turned off here.
        for (const TSheetTab& tab : book.Tabs())
            if (tab.Sheet && tab.Sheet->Options.MinimizeCost)
                tab.Sheet->Options.MinimizeCost = FullyPriced(tab.Sheet->Options);
        return true;
    }
    // All sheets are gone through before the message, so that it can name every one that lacks a
    // price.
    QStringList missing;
    for (const TSheetTab& tab : book.Tabs()) {
        const TSheet* s = tab.Sheet;
        if (!s) continue;
        const TRectPackingOptions& o = s->Options;
        if ((o.MinimizeCost && !FullyPriced(o)) ||
            (o.LineMode && o.EdgeProcessing && IsZero(o.ProcessingCost)))
            missing << Utf8(GetSheetName(s));
    }
    const QString objective = Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "資材コストの最小化"));
    if (!missing.isEmpty()) {
        QString text = Tr(QT_TRANSLATE_NOOP("TRunLifecycle",
                                            "「%s」オプションを利用するときは、すべての資材単価と\r\n"
                                            "１次元は「後から部材を加工するコスト」を設定してください. "));
        text.replace(QStringLiteral("%s"), objective);
        S.Messages->Error(text + QStringLiteral("\r\n") + missing.join(QStringLiteral("\r\n")), objective);
        return false;
    }
    QStringList disordered;
    for (const TSheetTab& tab : book.Tabs()) {
        const TSheet* s = tab.Sheet;
        // A single stock row has no other row to be compared with.
        if (!s || !s->Options.MinimizeCost || s->Options.Source.size() == 1) continue;
        const TRectPackingOptions& o = s->Options;
        const bool ends = o.LineMode && o.EdgeProcessing;
        bool listed = false;
        for (std::size_t i = 0; i < o.Source.size() && !listed; ++i)
            for (std::size_t j = 0; j < i && !listed; ++j) {
                // With end processing, rows are compared only with rows of the same kind. Without
                // it both flags are false and each pair is compared.
                const bool pi = ends && o.Source[i].ProcessedEnd;
                const bool pj = ends && o.Source[j].ProcessedEnd;
                // Prices have to fall from row to row: 900, 600, 400 passes, while 900, 600, 600
                // lists the sheet. No size is compared here, so the message about smaller stock
                // holds for rows ordered from large to small.
                if (pi == pj &&
                    (o.Source[j].Cost < o.Source[i].Cost || SameValue(o.Source[j].Cost, o.Source[i].Cost)))
                    listed = true;
            }
        if (listed) disordered << Utf8(GetSheetName(s));
    }
    if (!disordered.isEmpty()) {
        const QString text =
            disordered.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
            Tr(QT_TRANSLATE_NOOP("TRunLifecycle",
                                 "サイズの小さな資材よりも同じか低い価格をつけている資材があります.")) +
            QStringLiteral("\r\n") + Tr(QT_TRANSLATE_NOOP("TRunLifecycle", "続行しますか？"));
        if (!S.Messages->AskYesNo(text, objective, true)) return false;
    }
    return true;
}

void TRunLifecycle::WriteRecoveryCopy() {
    ReleaseRecoveryCopy();
    const QString folder = S.Host->TempFolder();
    // Without a temporary folder the run goes on with no copy and no warning.
    if (folder.isEmpty()) return;
    try {
        // Copies of programs that ended go; those of other running instances stay.
        DeleteOrphanedCopies(folder);
        // The claim comes before the writing because it supplies the file name. It is held as a
        // member until ReleaseRecoveryCopy.
        FRecoveryClaim = std::make_unique<TRecoveryCopyClaim>(folder);
        PreSaveFileName = FRecoveryClaim->FileName();
        S.Host->SaveRecoveryCopy(PreSaveFileName);
    } catch (const std::exception& e) {
        // The run starts without a recovery copy; the user learns that it has none.
        ReleaseRecoveryCopy();
        if (S.Messages)
            S.Messages->Warning(QCoreApplication::translate("TRunLifecycle",
                                                            "復元用のデータファイルを保存できませんでした. "
                                                            "最適化はそのまま続けます.") +
                                QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
}

// May be called without a claim, as at the start of WriteRecoveryCopy, and then changes nothing.
void TRunLifecycle::ReleaseRecoveryCopy() {
    FRecoveryClaim.reset();
    PreSaveFileName.clear();
}

void TRunLifecycle::StartRun() {
    IRunObserver& v = *S.Observer;
    // The progress panel over a menu that accepts no solve command.
    v.InvalidateMenu();
    v.SetTrialCountLabel(IdleTrialCountLabel());
    v.SetPassageLabel(IdlePassageLabel());
    // Set before the solver starts, so that a solver ending at once still finds an active run for
    // ZKPDone to finish.
    FSolveingPanel = true;
    // Each run may report one failure of its own, see HandOverFailure.
    FFailureShown = false;
    v.ShowSolvingPanel(true);
    v.EnableTerminate(true);
    v.SetSolvingLabel(SolvingCaption());
    // What the thread takes from the windows.
    TRunInputs inputs;
    inputs.RunSwitch = RunSwitch();
    inputs.Version = S.ProgramVersion;
    inputs.ThreadCount = S.Host->ThreadCount();
    const TRunOptionValues options = S.Host->Options();
    inputs.SortType1D = options.SortType1D;
    inputs.SortType2D = options.SortType2D;
    inputs.ListComparisonOrder = options.ListComparisonOrder;
    WriteRecoveryCopy();
    FSolver = S.Host->CreateSolver(inputs);
    if (!FSolver) {
        // No solver in this build: the command starts no run.
        FSolveingPanel = false;
        v.ShowSolvingPanel(false);
        v.ReviveMenu();
        ReleaseRecoveryCopy();
        return;
    }
    // The callback leads through ZKPDone to EndRun, which releases the solver. A solver that calls
    // it directly must not use its own members afterwards.
    FSolver->Start([this]() { OnSolverTerminated(); });
    FCPUUsageMonitor.Reset();
    S.Host->EnableTimer(true);
}

// The observer hears of the end after ZKPDone, when the panel is closed and the solver released.
// An exception from ZKPDone skips that call.
void TRunLifecycle::OnSolverTerminated() {
    ZKPDone();
    S.Observer->RunFinished();
}

// Only the first failure of a run is shown. The flag is set before the message opens, so that
// another failure arriving while it is open is dropped.
void TRunLifecycle::HandOverFailure(const QString& text, bool stopLabel) {
    if (FFailureShown) return;
    FFailureShown = true;
    if (stopLabel && FSolveingPanel) S.Observer->SetSolvingLabel(StoppingCaption());
    S.Messages->Error(text);
}

void TRunLifecycle::TimerTimer() {
    // A tick that arrives before the solver exists or after the run has ended is ignored.
    if (!FSolver || !FSolveingPanel) return;
    const std::uint64_t now = S.Host->TickCount();
    S.Sheets->UsedMemory.store(S.Host->ProcessMemory());
    // One snapshot serves the whole tick, so that the tab index, the count and the times belong
    // together.
    const TRunSnapshot run = FSolver->Snapshot();
    const double load = FCPUUsageMonitor.GetUsageRate();
    S.Sheets->CPU_UsageRate.store(load);
    TSheetBook& book = *S.Sheets;
    // Memory and load are stored by now, but without a matching sheet there is neither a
    // convergence tick nor new text.
    if (run.TabIndex < 0 || run.TabIndex >= static_cast<int>(book.Tabs().size()) ||
        !book.Tabs()[run.TabIndex].Sheet)
        return;
    const TSheet& sheet = *book.Tabs()[run.TabIndex].Sheet;
    // Comes before the texts are built, so the solver gets its tick even when there is nothing to
    // show yet.
    FSolver->ConvergenceTick(now);
    TTickSheet ts;
    ts.ConvergenceJudgmentTime = sheet.Options.ConvergenceJudgmentTime;
    ts.LineMode = sheet.Options.LineMode;
    ts.MultipleRectPacking = sheet.MultipleRectPacking;
    ts.StradPointReducSearch = sheet.StradPointReducSearch;
    // The caption the host gives for the tab comes first, the one stored in the book is the
    // fallback.
    ts.Caption = S.Host->TabCaption(run.TabIndex).value_or(Utf8(book.Tabs()[run.TabIndex].Caption));
    ts.TabCount = static_cast<int>(book.Tabs().size());
    const std::optional<TTickTexts> texts = TickTexts(run, ts, now, SolvingStartedTime, QLocale());
    if (!texts) return;
    S.Observer->SetSolvingLabel(texts->SolvingLabel);
    S.Observer->SetPassageLabel(texts->PassageLabel);
    S.Observer->SetTrialCountLabel(texts->TrialCountLabel);
    S.Observer->SetTotalProgress(texts->Position, texts->Marquee);
}

// Only asks the solver to stop. The panel stays open until OnSolverTerminated closes the run.
void TRunLifecycle::ToolTerminateExecute() {
    if (!FSolveingPanel || !FSolver) return;
    // Stopped before the label changes, since a further tick would overwrite the stopping text.
    S.Host->EnableTimer(false);
    S.Observer->SetSolvingLabel(StoppingCaption());
    S.Observer->EnableTerminate(false);
    S.Shell->AddExitCode(ecStopped);
    // The stop flag before the cancel, so that no waiting candidate starts
    // uncancelled in between.
    FSolver->Terminate();
    FSolver->TerminateExecute();
}

// Shows the active sheet's result and, when a run is active, ends it. SetPlacementPriority1D uses
// it as well, just to refresh the view. A nested call returns at once.
void TRunLifecycle::ZKPDone() {
    if (FInZKPDone) return;
    FInZKPDone = true;
    // Declared before runEnd and so destroyed after it: the flag still blocks nested calls while a
    // failed run is being closed.
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FInZKPDone};

    IRunObserver& v = *S.Observer;
    TSheetBook& book = *S.Sheets;
    // Read at the start, because EndRun clears the flag and the later decisions still need to know
    // whether a run is ending.
    const bool finishesRun = FSolveingPanel;
    // A failure while the result is shown or saved still ends the run, so that
    // an unattended run ends by itself.
    struct TRunEnd {
        TRunLifecycle& Run;
        bool FinishesRun;
        bool Done = false;
        // Closes the run when an exception leaves ZKPDone. An exception escaping from here during
        // that unwinding would end the program, so it is caught.
        ~TRunEnd() {
            if (Done) return;
            try {
                Run.EndRun(FinishesRun);
            } catch (...) {
                // The failure on its way out is the one reported.
            }
        }
    } runEnd{*this, finishesRun};
    S.Host->EnableTimer(false);

    TSheet* sheet = book.ActiveSheet;
    bool shown = false;
    if (sheet) {
        v.RecolorTabs();
        // A stopped run leaves nothing without yield behind.
        if (sheet->RectPacking && sheet->RectPacking->Terminated.load() && NoYield(*sheet->RectPacking))
            book.RectPackingFree();
        if (!sheet->RectPacking) {
            v.ClearResultViews();
        } else {
            // A single candidate is the shown result.
            if (sheet->RectPackingList.size() == 1) sheet->RectPacking = sheet->RectPackingList.front().get();
            // 1D: the shown result follows the result switch.
            if (sheet->Options.LineMode && sheet->ProcessNumberPriorityRP &&
                sheet->RemnantsLengthPriorityRP) {
                // The switch's flag is taken over from the sheet first. If showing the result then
                // sets the switch to the same value, SetPlacementPriority1D returns without doing
                // anything.
                FPlacementPriority1D = sheet->Options.PlacementPriority1D == lrRemnants;
                sheet->RectPacking = FPlacementPriority1D ? sheet->RemnantsLengthPriorityRP.get()
                                                          : sheet->ProcessNumberPriorityRP.get();
            }
            // Bound only now, because the lines above may have pointed the sheet at a different
            // result.
            TRectPacking& rp = *sheet->RectPacking;
            const TRunOptionValues options = S.Host->Options();
            // The shown result in the options' corner.
            rp.SetPartsAlignment(rp.LineMode() ? options.PartsAlignment1D : options.PartsAlignment2D);
            if (rp.RemainingSumParts.load() > 0) S.Shell->AddExitCode(ecUnplacedParts);
            if (options.SplitDrawing) rp.Partitive();
            // Comes before ShowResult so that the views find the new costs in the part rows.
            S.Host->CalcPartsUnitCost(*sheet);
            v.ShowResult(*sheet);
            v.ColourParts();
            shown = true;
        }
    }

    const bool unattended = RunSwitch() || S.Shell->PrintSwitch();
    bool tellUnplaced = false;
    // Doesn't depend on a shown result, so an unattended run that produced nothing still reaches
    // the code that ends the program.
    if (finishesRun && unattended) {
        CMDLineFinish();
    } else if (shown) {
        if (!RunSwitch()) v.ShowLayouts(*sheet);
        const TRectPacking& rp = *sheet->RectPacking;
        // Said only after a run that ended by itself and with someone to read it, not after a stop
        // or a mere change of the shown result.
        tellUnplaced =
            finishesRun && rp.RemainingSumParts.load() > 0 && !RunSwitch() && !rp.Terminated.load();
    }

    // Set before the call, so that an exception from EndRun doesn't make the guard call it a
    // second time.
    runEnd.Done = true;
    EndRun(finishesRun);
    // Told once the window is idle again, so the layouts are painted behind the message.
    if (tellUnplaced) {
        v.RepaintLayouts();
        v.BringToFront();
        S.Messages->Information(Utf8(UnplacedPartsText()));
    }
}

// Used on the normal and the failing way out of ZKPDone. The menu is revived in either case, while
// panel, solver and recovery copy are touched only if a run ends.
void TRunLifecycle::EndRun(bool finishesRun) {
    IRunObserver& v = *S.Observer;
    if (finishesRun) {
        FSolveingPanel = false;
        v.ShowSolvingPanel(false);
    }
    v.ReviveMenu();
    if (finishesRun) {
        FSolver.reset();
        // The recovery copy and its lock go with the run.
        ReleaseRecoveryCopy();
    }
}

void TRunLifecycle::CMDLineFinish() {
    // Only the outermost call clears the flag, so it stays set when a nested call returns.
    const bool outer = !FFinishing;
    FFinishing = true;
    struct TEnd {
        bool Outer;
        bool& Flag;
        ~TEnd() {
            if (Outer) Flag = false;
        }
    } end{outer, FFinishing};
    TSheet* active = S.Sheets->ActiveSheet;
    // A missing result or one still being solved is passed over, and so is the step itself when no
    // Finish service was given.
    if (active && active->RectPacking && !active->RectPacking->Solving() && S.Finish)
        S.Finish->Finish(*active);
    // Asked even when there was nothing to finish. While batch lines remain the program stays open
    // for them.
    if (!S.Host->BatchLinesRemain()) S.Host->RequestEnd();
}

} // namespace tvm
