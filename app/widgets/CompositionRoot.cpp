// The composition root of the main window: the run's services and views, and
// the project files on the sheets and the options.

#include "app/AppServices.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/RunServices.h"
#include "app/SheetXml.h"
#include "app/Version.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/LayoutViewHost.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "results/LineModeText.h"
#include "results/ResultFiles.h"
#include "results/ResultLists.h"
#include "results/SolverRun.h"
#include "results/widgets/CandidateListView.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace tvm {

// The progress panel and the messages of a run on the main window, and what the run asks of it.
class TMainForm::TRunViews : public IRunObserver, public IRunHost {
public:
    // One object stands behind both interfaces: CreateRunLifecycle passes the same pointer as host
    // and as observer. Where a widget or view is tested for null, the call simply has no effect
    // without it.
    explicit TRunViews(TMainForm& form) : F(form) {}

    void ShowSolvingPanel(bool visible) override {
        if (!F.SolveingPanel) return;
        if (visible) {
            // The size is settled first because the centring uses it: in a window 800 wide, a
            // panel 300 wide goes to x = 400 - 150 = 250. raise() then puts it above the panes it
            // overlaps.
            F.SolveingPanel->adjustSize();
            F.SolveingPanel->move(F.width() / 2 - F.SolveingPanel->width() / 2,
                                  F.height() / 2 - F.SolveingPanel->height() / 2);
            F.SolveingPanel->show();
            F.SolveingPanel->raise();
        } else {
            F.SolveingPanel->hide();
        }
    }
    void SetPassageLabel(const QString& text) override {
        if (F.PassageLabel) F.PassageLabel->setText(text);
    }
    void SetTrialCountLabel(const QString& text) override {
        if (F.TrialCountLabel) F.TrialCountLabel->setText(text);
    }
    void SetSolvingLabel(const QString& text) override {
        if (F.SolveingLabel) F.SolveingLabel->setText(text);
    }
    void ColourParts() override {
        if (F.PrintServices()) F.PrintServices()->ColourAllSheets();
    }
    void EnableTerminate(bool on) override {
        if (F.ToolTerminate) F.ToolTerminate->setEnabled(on);
    }
    void InvalidateMenu() override { F.InvalidateMenu(); }
    void ReviveMenu() override { F.ReviveMenu(); }
    void SetTotalProgress(int position, bool marquee) override {
        if (!F.TotalProgressBar) return;
        // An empty range is the busy indicator.
        F.TotalProgressBar->setRange(0, marquee ? 0 : RunProgressMax);
        // Comes after setRange, since QProgressBar ignores a value outside the range it has at
        // that moment.
        F.TotalProgressBar->setValue(position);
    }
    void BringToFront() override { F.raise(); }
    void ClearResultViews() override {
        if (F.FResultViews) F.FResultViews->Clear();
    }
    void ShowResult(TSheet& sheet) override {
        if (F.FResultViews) F.FResultViews->Show(sheet);
    }
    void ShowLayouts(TSheet& sheet) override {
        if (F.FResultViews) F.FResultViews->ShowLayouts(sheet);
    }
    void RepaintLayouts() override {
        // update() only schedules a paint, so several calls before the next paint event cost one
        // repaint. RepaintLayoutView in TSheetResults goes through RedrawPictures instead.
        if (F.FResultPane) F.FResultPane->LayoutView()->PaintBox()->update();
    }
    void RunFinished() override {
        // Tests for a list, not for lines in it, so a run that ends with an empty list still
        // queues one more step. Queuing keeps that step out of the call that reports the end of
        // this run.
        if (F.FBatchList) F.QueueBatchExecute();
    }

    TRunOptionValues Options() override {
        TRunOptionValues v;
        const TOptionsModel& o = F.OptionsService().Options();
        v.SortType1D = o.FigureSortOrder1D();
        v.SortType2D = o.FigureSortOrder2D();
        v.PartsAlignment1D = o.PartsAlignment1D();
        v.PartsAlignment2D = o.PartsAlignment2D();
        v.SplitDrawing = o.SplitDrawingCheckBox;
        // The comparison order comes from the list view and not from the options, so the result
        // pane must exist before a run asks for its option values.
        v.ListComparisonOrder = F.FResultPane->CandidateList()->ComparisonOrder();
        return v;
    }
    std::unique_ptr<ISolverRun> CreateSolver(const TRunInputs& in) override {
        // Null tells the caller that no factory is set. The member is looked up at each call, so a
        // factory put in its place takes effect with the next solver.
        return F.FSolverFactory ? F.FSolverFactory(F, in) : nullptr;
    }
    // The ticks end in TRunLifecycle::TimerTimer, through the connection made at the end of
    // CreateRunLifecycle. Starting a QTimer that already runs restarts its interval.
    void EnableTimer(bool on) override {
        if (on)
            F.Timer->start();
        else
            F.Timer->stop();
    }
    std::uint64_t TickCount() override { return TickCount64(); }
    std::size_t ProcessMemory() override { return static_cast<std::size_t>(ResidentSetSize()); }
    QString TempFolder() override { return RecoveryFolder(); }
    void SaveRecoveryCopy(const QString& file) override {
        TProjectFilesHost* host = F.ProjectFiles();
        // The method returns nothing, so an exception is the way to tell the caller that no copy
        // was written.
        if (!host) throw std::runtime_error("no project files");
        TSheetBookContainerHost container(*host);
        // A recovery copy serves a run cut short, by a kill or by a power cut: it is on disk before the
        // run starts, and it is removed when the run ends.
        SaveToFile(container, file.toStdString());
    }
    void CalcPartsUnitCost(TSheet& sheet) override {
        // The qualifier is needed: inside this class the bare name finds this method and not the
        // free function. The flag is read from the store at each call and counts as false when it
        // is not stored.
        tvm::CalcPartsUnitCost(
            sheet, F.FRI->ReadBool(QStringLiteral("Print"), QStringLiteral("UnitDivYieldCheck"), false));
    }
    // Stricter than the test in RunFinished: a list that exists but is empty counts as no lines.
    bool BatchLinesRemain() override { return F.FBatchList && !F.FBatchList->isEmpty(); }
    void RequestEnd() override { RequestApplicationEnd(); }
    int ThreadCount() override { return F.ThreadCount; }
    std::optional<QString> TabCaption(int tab) override {
        // A tab out of range gives an empty caption, not an empty optional: with three tabs, index
        // 3 yields an empty string.
        return tab >= 0 && tab < F.FRzTabControl->count() ? F.FRzTabControl->tabText(tab) : QString();
    }

private:
    TMainForm& F;
};

// The result views and the solve command as the sheets call them.
class TMainForm::TSheetResults : public IResultServices {
public:
    explicit TSheetResults(TMainForm& form) : F(form) {}
    bool RunActive() const override { return F.SolveActive(); }
    void ZKPDone() override {
        // Has no effect until CreateRunLifecycle has built the lifecycle.
        if (F.FRunLifecycle) F.FRunLifecycle->ZKPDone();
    }
    std::size_t GetProcessMemory() override { return static_cast<std::size_t>(ResidentSetSize()); }
    TTextEncoding GetExportEncoding(int index) const override { return ExportEncodingFromIndex(index); }
    void ResetResultViews() override {
        if (F.FResultViews) F.FResultViews->Clear();
    }
    void RepaintLayoutView() override {
        if (F.FResultPane) F.FResultPane->LayoutView()->RedrawPictures();
    }
    void UpdatePrintActions() override {
        if (F.FPrintCommands) F.FPrintCommands->UpdatePrintActions();
    }
    void FillUsedSourceGrid() override {
        // The active sheet is dereferenced in the call, so it is tested along with the views.
        if (F.FResultViews && F.FSheets->ActiveSheet)
            F.FResultViews->FillUsedSourceGrid(*F.FSheets->ActiveSheet);
    }
    void SetPlacementPriority1DSwitch(bool on, bool enabled, bool panelVisible) override {
        if (F.FResultPane) F.FResultPane->SetPlacementPriority1DSwitch(on, enabled, panelVisible);
    }
    TPoint CandidateListOrigin() const override {
        const QTreeWidget* list = F.FResultPane ? F.FResultPane->CandidateList() : nullptr;
        // The origin is the list's scroll position, horizontal value first; without a result pane
        // it is a default point.
        return list ? TPoint{list->horizontalScrollBar()->value(), list->verticalScrollBar()->value()}
                    : TPoint{};
    }

private:
    TMainForm& F;
};

// The messages, the part colours, the print blocks and the progress panel of the project files on
// the main window.
class TMainForm::TFilesWindow : public IProjectFilesWindow {
public:
    explicit TFilesWindow(TMainForm& form) : F(form) {}

    void ShowMessage(const std::string& text, TMessageIcon icon) override {
        // The strings of the project files are taken as UTF-8, which is what fromStdString
        // expects.
        F.Messages().Tell(icon, QString::fromStdString(text));
    }
    void ShowMessageWithDetails(const std::string& text, const std::string& details,
                                TMessageIcon icon) override {
        F.Messages().TellWithDetails(icon, QString::fromStdString(text), QString::fromStdString(details));
    }
    void SetExecutionTime(std::uint32_t ms) override { F.ExecutionTime = ms; }
    void LoadPartsColorList(std::string_view bytes) override {
        // Colours, styles and print blocks all depend on the print services. Without them the
        // colour calls are passed over and DocumentBlocks returns null, so its caller has to allow
        // for that.
        if (F.FPrintServices) F.FPrintServices->LoadColorListFile(bytes);
    }
    void SetDefaultPartsColorList() override {
        if (F.FPrintServices) F.FPrintServices->SetDefaultColorList();
    }
    void SetPartsStyle(PSheet sheet) override {
        if (F.FPrintServices) F.FPrintServices->ColourSheet(sheet);
    }
    ISheetDocumentBlocks* DocumentBlocks() override {
        return F.FPrintServices ? F.FPrintServices->DocumentBlocks() : nullptr;
    }
    // The form keeps ownership; the pointer is valid only as long as FFileProgress holds that
    // object.
    ILayoutProgressView* ProgressView() override { return F.FFileProgress.get(); }

private:
    TMainForm& F;
};

IResultServices& TMainForm::ResultServices() {
    // Built on first use and then kept, so every caller gets a reference to the same object.
    if (!FSheetResults) FSheetResults = std::make_unique<TSheetResults>(*this);
    return *FSheetResults;
}

TProjectFilesHost* TMainForm::ProjectFiles() {
    // Built at the first call that finds the options, the sheets and the store all present. An
    // earlier call returns null and leaves nothing behind, so a later one tries again; callers
    // have to test the result.
    if (!FProjectFiles && FOptions && FSheets && FRI) {
        FProjectFiles = std::make_unique<TProjectFilesHost>(
            *FSheets, FOptions->Model(), *FRI, std::make_unique<TFilesWindow>(*this),
            GetVersionInfo(QStringLiteral("ProductVersion")).toStdString(),
            GetWindowsVersion().toStdString());
    }
    return FProjectFiles.get();
}

// SolveingPanel must exist before this runs, because the label, the bar and the button become its
// children and its layout is used. The lifecycle is built last, from services that point to
// objects made further up; the lambdas touch FRunLifecycle only when their signal fires.
void TMainForm::CreateRunLifecycle() {
    Timer = new QTimer(this);
    Timer->setInterval(500);

    // The solve commands and the progress panel's stop button.
    ToolSolve = new QAction(tr("配置計算(&S)"), this);
    ToolSolve->setObjectName(QStringLiteral("ToolSolve"));
    ToolSolve->setShortcut(QKeySequence(Qt::Key_F9));
    ToolRecalculation = new QAction(tr("再計算(&R)"), this);
    ToolRecalculation->setObjectName(QStringLiteral("ToolRecalculation"));
    ToolRecalculation->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    ToolTerminate = new QAction(tr("強制終了"), this);
    ToolTerminate->setObjectName(QStringLiteral("ToolTerminate"));
    ToolTerminate->setEnabled(false);
    // Added to the window itself, the actions answer to their shortcuts even where no menu shows
    // them.
    for (QAction* a : {ToolSolve, ToolRecalculation, ToolTerminate})
        addAction(a);
    SolveingLabel = new QLabel(SolveingPanel);
    SolveingLabel->setObjectName(QStringLiteral("SolveingLabel"));
    TotalProgressBar = new QProgressBar(SolveingPanel);
    TotalProgressBar->setObjectName(QStringLiteral("TotalProgressBar"));
    TotalProgressBar->setRange(0, RunProgressMax);
    // Room for thirty zeros in the bar's font: with a zero 8 pixels wide, at least 240 pixels.
    TotalProgressBar->setMinimumWidth(TotalProgressBar->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                      30);
    ToolTerminateSpeedButton = new QPushButton(ToolTerminate->text(), SolveingPanel);
    ToolTerminateSpeedButton->setObjectName(QStringLiteral("ToolTerminateSpeedButton"));
    ToolTerminateSpeedButton->setEnabled(false);
    if (QLayout* layout = SolveingPanel->layout()) {
        layout->addWidget(SolveingLabel);
        layout->addWidget(TotalProgressBar);
        layout->addWidget(ToolTerminateSpeedButton);
    }
    // The button has no logic of its own. It triggers the action, and the next connection copies
    // the action's enabled state back to it, so EnableTerminate has to set the action only.
    connect(ToolTerminateSpeedButton, &QPushButton::clicked, ToolTerminate, &QAction::trigger);
    connect(ToolTerminate, &QAction::changed, this,
            [this] { ToolTerminateSpeedButton->setEnabled(ToolTerminate->isEnabled()); });
    connect(ToolSolve, &QAction::triggered, this, [this] {
        // Asked when the action fires, as F9 can be pressed at any moment, whatever the run is
        // doing.
        if (FRunLifecycle->ToolSolveEnabled()) FRunLifecycle->ToolSolveExecute();
    });
    connect(ToolRecalculation, &QAction::triggered, this, [this] {
        if (!SolveActive()) FRunLifecycle->ToolRecalculationExecute();
    });
    connect(ToolTerminate, &QAction::triggered, this, [this] { FRunLifecycle->ToolTerminateExecute(); });
    auto views = std::make_unique<TRunViews>(*this);

    TRunServices s;
    // The services hold plain pointers. The form owns the sheets, the shell, the views and the
    // finish object, and each has to live as long as the lifecycle uses it.
    s.Sheets = FSheets.get();
    FRunShell = std::make_unique<TAppRunShell>(FCommandLine, FExitCodeList);
    s.Shell = FRunShell.get();
    s.Host = views.get();
    s.Observer = views.get();
    // The pointers for host and observer are taken before this move, which leaves the local
    // variable null.
    FRunViews = std::move(views);
    s.Messages = &Messages();
    // Captures nothing and gets the form as an argument. The failure callback inside does keep a
    // reference to the form, so the form must outlive the solver; a failure reaches the lifecycle
    // through HandOverFailure.
    FSolverFactory = [](TMainForm& form, const TRunInputs& in) {
        return CreateSolverRun(*form.Sheets(), *form.FRunShell, &form, in,
                               [&form](const QString& text, bool stopLabel) {
                                   form.RunLifecycle()->HandOverFailure(text, stopLabel);
                               });
    };
    TUnattendedOutput out;
    out.SaveProject = [this](const QString& file) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        // The active sheet's grid is stored in the book first, since the file is written from the
        // book.
        FSheets->SaveGridData(FSheets->ActiveSheet);
        TSheetBookContainerHost container(*host);
        SaveToFile(container, file.toStdString());
        // Reached only when SaveToFile has not thrown, so after a failed save the old name and the
        // edited mark stand.
        FSheets->FileName = file.toStdString();
        FSheets->SetEdited(false);
    };
    // Writes a sheet document for the given tab and leaves the book's name and edited mark alone,
    // unlike SaveProject.
    out.SaveSheetDocument = [this](const QString& file, int tab) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        FSheets->SaveGridData(FSheets->ActiveSheet);
        SaveToXML(*host, file.toStdString(), tab);
    };
    // FPrintCommands is looked up when printing is asked for, so it may be made after this point;
    // without it the answer is false.
    out.Print = [this] { return FPrintCommands && FPrintCommands->CMDLinePrint(); };
    // The options are read when a builder asks for them, not now, so a command line that changes
    // them later still has its effect on the result files.
    out.Builders = ResultFileBuilders([this] { return ResultTextOptions(OptionsService().Options()); });
    FUnattendedFinish =
        std::make_unique<TUnattendedFinish>(FCommandLine, FExitCodeList, *FSheets, std::move(out));
    s.Finish = FUnattendedFinish.get();
    s.ProgramVersion = FShellServices->ProgramVersion();
    // Takes the services over by move, so every field has to be filled before this line.
    FRunLifecycle = std::make_unique<TRunLifecycle>(std::move(s));
    connect(Timer, &QTimer::timeout, this, [this] { FRunLifecycle->TimerTimer(); });
}

} // namespace tvm
