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
    explicit TRunViews(TMainForm& Form) : F(Form) {}

    void ShowSolvingPanel(bool Visible) override {
        if (!F.SolveingPanel) return;
        if (Visible) {
            F.SolveingPanel->adjustSize();
            F.SolveingPanel->move(F.width() / 2 - F.SolveingPanel->width() / 2,
                                  F.height() / 2 - F.SolveingPanel->height() / 2);
            F.SolveingPanel->show();
            F.SolveingPanel->raise();
        } else {
            F.SolveingPanel->hide();
        }
    }
    void SetPassageLabel(const QString& Text) override {
        if (F.PassageLabel) F.PassageLabel->setText(Text);
    }
    void SetTrialCountLabel(const QString& Text) override {
        if (F.TrialCountLabel) F.TrialCountLabel->setText(Text);
    }
    void SetSolvingLabel(const QString& Text) override {
        if (F.SolveingLabel) F.SolveingLabel->setText(Text);
    }
    void ColourParts() override {
        if (F.PrintServices()) F.PrintServices()->ColourAllSheets();
    }
    void EnableTerminate(bool On) override {
        if (F.ToolTerminate) F.ToolTerminate->setEnabled(On);
    }
    void InvalidateMenu() override { F.InvalidateMenu(); }
    void ReviveMenu() override { F.ReviveMenu(); }
    void SetTotalProgress(int Position, bool Marquee) override {
        if (!F.TotalProgressBar) return;
        // An empty range is the busy indicator.
        F.TotalProgressBar->setRange(0, Marquee ? 0 : RunProgressMax);
        F.TotalProgressBar->setValue(Position);
    }
    void BringToFront() override { F.raise(); }
    void ClearResultViews() override {
        if (F.FResultViews) F.FResultViews->Clear();
    }
    void ShowResult(TSheet& Sheet) override {
        if (F.FResultViews) F.FResultViews->Show(Sheet);
    }
    void ShowLayouts(TSheet& Sheet) override {
        if (F.FResultViews) F.FResultViews->ShowLayouts(Sheet);
    }
    void RepaintLayouts() override {
        if (F.FResultPane) F.FResultPane->LayoutView()->PaintBox()->update();
    }
    void RunFinished() override {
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
        v.ListComparisonOrder = F.FResultPane->CandidateList()->ComparisonOrder();
        return v;
    }
    std::unique_ptr<ISolverRun> CreateSolver(const TRunInputs& In) override {
        return F.FSolverFactory ? F.FSolverFactory(F, In) : nullptr;
    }
    void EnableTimer(bool On) override {
        if (On)
            F.Timer->start();
        else
            F.Timer->stop();
    }
    std::uint64_t TickCount() override { return TickCount64(); }
    std::size_t ProcessMemory() override { return static_cast<std::size_t>(ResidentSetSize()); }
    QString TempFolder() override { return RecoveryFolder(); }
    void SaveRecoveryCopy(const QString& File) override {
        TProjectFilesHost* host = F.ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        TSheetBookContainerHost container(*host);
        // A recovery copy serves a run cut short, by a kill or by a power cut: it is on disk before the
        // run starts, and it is removed when the run ends.
        SaveToFile(container, File.toStdString());
    }
    void CalcPartsUnitCost(TSheet& Sheet) override {
        tvm::CalcPartsUnitCost(
            Sheet, F.FRI->ReadBool(QStringLiteral("Print"), QStringLiteral("UnitDivYieldCheck"), false));
    }
    bool BatchLinesRemain() override { return F.FBatchList && !F.FBatchList->isEmpty(); }
    void RequestEnd() override { RequestApplicationEnd(); }
    int ThreadCount() override { return F.ThreadCount; }
    std::optional<QString> TabCaption(int Tab) override {
        return Tab >= 0 && Tab < F.FRzTabControl->count() ? F.FRzTabControl->tabText(Tab) : QString();
    }

private:
    TMainForm& F;
};

// The result views and the solve command as the sheets call them.
class TMainForm::TSheetResults : public TResultServices {
public:
    explicit TSheetResults(TMainForm& Form) : F(Form) {}
    bool RunActive() const override { return F.SolveActive(); }
    void ZKPDone() override {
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
        if (F.FResultViews && F.FSheets->ActiveSheet)
            F.FResultViews->FillUsedSourceGrid(*F.FSheets->ActiveSheet);
    }
    void SetPlacementPriority1DSwitch(bool On, bool Enabled, bool PanelVisible) override {
        if (F.FResultPane) F.FResultPane->SetPlacementPriority1DSwitch(On, Enabled, PanelVisible);
    }
    TPoint CandidateListOrigin() const override {
        const QTreeWidget* list = F.FResultPane ? F.FResultPane->CandidateList() : nullptr;
        return list ? TPoint{list->horizontalScrollBar()->value(), list->verticalScrollBar()->value()}
                    : TPoint{};
    }

private:
    TMainForm& F;
};

// The messages, the part colours, the print blocks and the progress panel of the project files on
// the main window.
class TMainForm::TFilesWindow : public TProjectFilesWindow {
public:
    explicit TFilesWindow(TMainForm& Form) : F(Form) {}

    void ShowMessage(const std::string& Text, TMessageIcon Icon) override {
        F.Messages().Tell(Icon, QString::fromStdString(Text));
    }
    void ShowMessageWithDetails(const std::string& Text, const std::string& Details,
                                TMessageIcon Icon) override {
        F.Messages().TellWithDetails(Icon, QString::fromStdString(Text), QString::fromStdString(Details));
    }
    void SetExecutionTime(std::uint32_t Ms) override { F.ExecutionTime = Ms; }
    void LoadPartsColorList(std::string_view Bytes) override {
        if (F.FPrintServices) F.FPrintServices->LoadColorListFile(Bytes);
    }
    void SetDefaultPartsColorList() override {
        if (F.FPrintServices) F.FPrintServices->SetDefaultColorList();
    }
    void SetPartsStyle(PSheet Sheet) override {
        if (F.FPrintServices) F.FPrintServices->ColourSheet(Sheet);
    }
    ISheetDocumentBlocks* DocumentBlocks() override {
        return F.FPrintServices ? F.FPrintServices->DocumentBlocks() : nullptr;
    }
    ILayoutProgressView* ProgressView() override { return F.FFileProgress.get(); }

private:
    TMainForm& F;
};

TResultServices& TMainForm::ResultServices() {
    if (!FSheetResults) FSheetResults = std::make_unique<TSheetResults>(*this);
    return *FSheetResults;
}

TProjectFilesHost* TMainForm::ProjectFiles() {
    if (!FProjectFiles && FOptions && FSheets && FRI) {
        FProjectFiles = std::make_unique<TProjectFilesHost>(
            *FSheets, FOptions->Model(), *FRI, std::make_unique<TFilesWindow>(*this),
            GetVersionInfo(QStringLiteral("ProductVersion")).toStdString(),
            GetWindowsVersion().toStdString());
    }
    return FProjectFiles.get();
}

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
    for (QAction* a : {ToolSolve, ToolRecalculation, ToolTerminate})
        addAction(a);
    SolveingLabel = new QLabel(SolveingPanel);
    SolveingLabel->setObjectName(QStringLiteral("SolveingLabel"));
    TotalProgressBar = new QProgressBar(SolveingPanel);
    TotalProgressBar->setObjectName(QStringLiteral("TotalProgressBar"));
    TotalProgressBar->setRange(0, RunProgressMax);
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
    connect(ToolTerminateSpeedButton, &QPushButton::clicked, ToolTerminate, &QAction::trigger);
    connect(ToolTerminate, &QAction::changed, this,
            [this] { ToolTerminateSpeedButton->setEnabled(ToolTerminate->isEnabled()); });
    connect(ToolSolve, &QAction::triggered, this, [this] {
        if (FRunLifecycle->ToolSolveEnabled()) FRunLifecycle->ToolSolveExecute();
    });
    connect(ToolRecalculation, &QAction::triggered, this, [this] {
        if (!SolveActive()) FRunLifecycle->ToolRecalculationExecute();
    });
    connect(ToolTerminate, &QAction::triggered, this, [this] { FRunLifecycle->ToolTerminateExecute(); });
    auto views = std::make_unique<TRunViews>(*this);

    TRunServices s;
    s.Sheets = FSheets.get();
    FRunShell = std::make_unique<TAppRunShell>(FCommandLine, FExitCodeList);
    s.Shell = FRunShell.get();
    s.Host = views.get();
    s.Observer = views.get();
    FRunViews = std::move(views);
    s.Messages = &Messages();
    FSolverFactory = [](TMainForm& Form, const TRunInputs& In) {
        return CreateSolverRun(*Form.Sheets(), *Form.FRunShell, &Form, In,
                               [&Form](const QString& Text, bool StopLabel) {
                                   Form.RunLifecycle()->HandOverFailure(Text, StopLabel);
                               });
    };
    TUnattendedOutput out;
    out.SaveProject = [this](const QString& File) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        FSheets->SaveGridData(FSheets->ActiveSheet);
        TSheetBookContainerHost container(*host);
        SaveToFile(container, File.toStdString());
        FSheets->FileName = File.toStdString();
        FSheets->SetEdited(false);
    };
    out.SaveSheetDocument = [this](const QString& File, int Tab) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        FSheets->SaveGridData(FSheets->ActiveSheet);
        SaveToXML(*host, File.toStdString(), Tab);
    };
    out.Print = [this] { return FPrintCommands && FPrintCommands->CMDLinePrint(); };
    out.Builders = ResultFileBuilders([this] { return ResultTextOptions(OptionsService().Options()); });
    FUnattendedFinish =
        std::make_unique<TUnattendedFinish>(FCommandLine, FExitCodeList, *FSheets, std::move(out));
    s.Finish = FUnattendedFinish.get();
    s.ProgramVersion = FShellServices->ProgramVersion();
    FRunLifecycle = std::make_unique<TRunLifecycle>(std::move(s));
    connect(Timer, &QTimer::timeout, this, [this] { FRunLifecycle->TimerTimer(); });
}

} // namespace tvm
