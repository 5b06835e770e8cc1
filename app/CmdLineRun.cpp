// The main window's share of a run and of the command line: the run's
// services and views, the options, list files and project of a command line,
// and the batch steps, each run from the event loop.

#include "app/AppServices.h"
#include "app/CmdLineOptions.h"
#include "app/ErrorLog.h"
#include "app/OptionForm.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/TavelmorinMain.h"
#include "app/Version.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "results/LineModeText.h"
#include "results/ResultFiles.h"
#include "results/ResultLists.h"
#include "sheets/SheetBook.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTimer>

namespace tvm {

namespace {

// The progress panel and the messages of a run on the main window.
class TMainFormRunViews : public IRunViews {
public:
    explicit TMainFormRunViews(TMainForm& Form) : F(Form) {}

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
    void EnableTerminate(bool On) override {
        if (F.ToolTerminate) F.ToolTerminate->setEnabled(On);
    }
    void InvalidateMenu() override {
        for (QAction* a : {F.ToolSolve, F.ToolRecalculation})
            if (a) a->setEnabled(false);
    }
    void ReviveMenu() override {
        if (F.ToolTerminate) F.ToolTerminate->setEnabled(false);
        if (F.ToolRecalculation) F.ToolRecalculation->setEnabled(true);
        if (F.ToolSolve) F.ToolSolve->setEnabled(F.RunLifecycle->ToolSolveEnabled());
    }
    void SetTotalProgress(int Position, bool Marquee) override {
        if (!F.ProgressBar) return;
        F.ProgressBar->setRange(0, Marquee ? 0 : RunProgressMax);
        F.ProgressBar->setValue(Position);
    }
    void ShowError(const QString& Text, const QString& Caption) override {
        if (Unattended()) return;
        QMessageBox::critical(&F, Caption.isEmpty() ? ApplicationTitle() : Caption, Text);
    }
    bool AskYesNo(const QString& Text, const QString& Caption) override {
        if (Unattended()) return true;
        return QMessageBox::warning(&F, Caption, Text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    void ShowInformation(const QString& Text) override {
        if (Unattended()) return;
        F.raise();
        QMessageBox::information(&F, ApplicationTitle(), Text);
    }

private:
    bool Unattended() const { return F.FindCmdLineSwitchEx(QStringLiteral("Run")); }
    TMainForm& F;
};

} // namespace

TProjectFilesHost* TMainForm::ProjectFiles() {
    if (!FProjectFiles && OptionForm && Sheets && RI) {
        TProjectFilesWindow window;
        window.ShowMessage = [this](const std::string& Text, TMessageIcon Icon) {
            if (FindCmdLineSwitchEx(QStringLiteral("Run"))) return;
            const QString text = QString::fromStdString(Text);
            if (Icon == TMessageIcon::Error)
                QMessageBox::critical(this, ApplicationTitle(), text);
            else if (Icon == TMessageIcon::Warning)
                QMessageBox::warning(this, ApplicationTitle(), text);
            else
                QMessageBox::information(this, ApplicationTitle(), text);
        };
        window.SetExecutionTime = [this](std::uint32_t Ms) { ExecutionTime = Ms; };
        FProjectFiles = std::make_unique<TProjectFilesHost>(
            *Sheets, OptionForm->Options, *RI, std::move(window),
            GetVersionInfo(QStringLiteral("ProductVersion")).toStdString(),
            GetWindowsVersion().toStdString());
    }
    return FProjectFiles.get();
}

void TMainForm::CreateRunLifecycle() {
    Timer = new QTimer(this);
    Timer->setInterval(500);

    // The solve commands and the progress panel's stop button.
    ToolSolve = new QAction(QStringLiteral("配置計算(&S)"), this);
    ToolSolve->setObjectName(QStringLiteral("ToolSolve"));
    ToolSolve->setShortcut(QKeySequence(Qt::Key_F9));
    ToolRecalculation = new QAction(QStringLiteral("再計算(&R)"), this);
    ToolRecalculation->setObjectName(QStringLiteral("ToolRecalculation"));
    ToolRecalculation->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    ToolTerminate = new QAction(QStringLiteral("強制終了"), this);
    ToolTerminate->setObjectName(QStringLiteral("ToolTerminate"));
    ToolTerminate->setEnabled(false);
    for (QAction* a : {ToolSolve, ToolRecalculation, ToolTerminate})
        addAction(a);
    SolveingLabel = new QLabel(SolveingPanel);
    SolveingLabel->setObjectName(QStringLiteral("SolveingLabel"));
    ToolTerminateSpeedButton = new QPushButton(ToolTerminate->text(), SolveingPanel);
    ToolTerminateSpeedButton->setObjectName(QStringLiteral("ToolTerminateSpeedButton"));
    ToolTerminateSpeedButton->setEnabled(false);
    if (QLayout* layout = SolveingPanel->layout()) {
        layout->addWidget(SolveingLabel);
        layout->addWidget(ToolTerminateSpeedButton);
    }
    connect(ToolTerminateSpeedButton, &QPushButton::clicked, ToolTerminate, &QAction::trigger);
    connect(ToolTerminate, &QAction::changed, this,
            [this] { ToolTerminateSpeedButton->setEnabled(ToolTerminate->isEnabled()); });
    connect(ToolSolve, &QAction::triggered, this, [this] {
        if (RunLifecycle->ToolSolveEnabled()) RunLifecycle->ToolSolveExecute();
    });
    connect(ToolRecalculation, &QAction::triggered, this, [this] {
        if (!SolveActive()) RunLifecycle->ToolRecalculationExecute();
    });
    connect(ToolTerminate, &QAction::triggered, this, [this] { RunLifecycle->ToolTerminateExecute(); });
    FRunViews = std::make_unique<TMainFormRunViews>(*this);

    TRunServices s;
    s.Sheets = Sheets.get();
    s.CmdLine = &FCommandLine;
    s.Codes = &ExitCodeList;
    s.Views = FRunViews.get();
    s.Options = [] {
        TRunOptionValues v;
        if (OptionForm) {
            const TOptionsModel& o = OptionForm->Options;
            v.SortType1D = o.FigureSortOrder1D();
            v.SortType2D = o.FigureSortOrder2D();
            v.PartsAlignment1D = o.PartsAlignment1D();
            v.PartsAlignment2D = o.PartsAlignment2D();
            v.SplitDrawing = o.SplitDrawingCheckBox;
        }
        return v;
    };
    SolverFactory = [](TMainForm& Form, const TRunInputs& In) {
        return CreateSolverRun(*Form.Sheets, Form.ExitCodeList, &Form, In,
                               [&Form](const QString& Text, bool StopLabel) {
                                   Form.RunLifecycle->HandOverFailure(Text, StopLabel);
                               });
    };
    s.CreateSolver = [this](const TRunInputs& In) -> std::unique_ptr<ISolverRun> {
        return SolverFactory ? SolverFactory(*this, In) : nullptr;
    };
    s.EnableTimer = [this](bool On) {
        if (On)
            Timer->start();
        else
            Timer->stop();
    };
    s.TickCount = [] { return TickCount64(); };
    s.ProcessMemory = [] { return static_cast<std::size_t>(ResidentSetSize()); };
    s.TempFolder = [] { return ProgramTempFolder(); };
    s.SaveRecoveryCopy = [this](const QString& File) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        TSheetBookContainerHost container(*host);
        SaveToFile(container, File.toStdString());
    };
    s.SaveProject = [this](const QString& File) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        Sheets->SaveGridData(Sheets->ActiveSheet);
        TSheetBookContainerHost container(*host);
        SaveToFile(container, File.toStdString());
        Sheets->FileName = File.toStdString();
        Sheets->SetEdited(false);
    };
    s.SaveSheetDocument = [this](const QString& File, int Tab) {
        TProjectFilesHost* host = ProjectFiles();
        if (!host) throw std::runtime_error("no project files");
        Sheets->SaveGridData(Sheets->ActiveSheet);
        SaveToXML(*host, File.toStdString(), Tab);
    };
    auto textOptions = [] {
        TResultTextOptions o;
        if (OptionForm) {
            o.HorizontalCaption = OptionForm->Options.HorizontalLabeledEdit.toStdString();
            o.VerticalCaption = OptionForm->Options.VerticalLabeledEdit.toStdString();
            o.YieldPerStocks = OptionForm->Options.YieldPerStocksCheckBox;
        }
        return o;
    };
    s.Builders.Parts = [](TSheet& Sheet) { return SaveToPartsCSVData(Sheet); };
    s.Builders.Stocks = [](TSheet& Sheet) { return SaveToSourcesCSVData(Sheet); };
    s.Builders.Remnants = [](TSheet& Sheet) { return SaveToSpaceCSVData(Sheet); };
    s.Builders.TextReport = [textOptions](TSheet& Sheet, const QString& File) {
        return TextReportLines(Sheet, File.toStdString(), textOptions());
    };
    s.Builders.CalcPartsUnitCost = [this](TSheet& Sheet) {
        CalcPartsUnitCost(Sheet,
                          RI->ReadBool(QStringLiteral("Print"), QStringLiteral("UnitDivYieldCheck"), false));
    };
    s.BatchLinesRemain = [this] { return BatchList && !BatchList->isEmpty(); };
    s.RequestEnd = [] { RequestApplicationEnd(); };
    s.ThreadCount = [this] { return ThreadCount; };
    s.TabCaption = [this](int Tab) {
        return Tab >= 0 && Tab < RzTabControl->count() ? RzTabControl->tabText(Tab) : QString();
    };
    s.ProgramVersion = ShellServices->ProgramVersion();
    RunLifecycle = std::make_unique<TRunLifecycle>(std::move(s));
    RunLifecycle->AfterRunFinished = [this] {
        if (BatchList) QueueBatchExecute();
    };
    connect(Timer, &QTimer::timeout, this, [this] { RunLifecycle->TimerTimer(); });
    ResultServices.Active = [this] { return SolveActive(); };
    ResultServices.Done = [this] { RunLifecycle->ZKPDone(); };
}

// ---- The command line ----

void TMainForm::LoadListFiles() {
    struct TListOption {
        std::initializer_list<const char*> Names;
        TBoardSizeSetModel* Frame;
        int MissingCode;
    };
    const TListOption lists[] = {
        {{"/PartsPanel=", "/PartsBoard="}, &Sheets->PartsBoardSizeSetFrame, ecPartsMissing},
        {{"/StocksPanel=", "/StockPanel=", "/SourceBoard="},
         &Sheets->SourceBoardSizeSetFrame,
         ecStocksMissing},
        {{"/FirstUsageStocksPanel=", "/FirstUsageStockPanel="},
         &Sheets->StockBoardSizeSetFrame,
         ecFirstUsageMissing},
    };
    for (const TListOption& list : lists) {
        const QString file = GetOptionStrOf(FCommandLine, list.Names);
        if (file.isEmpty()) continue;
        if (!QFileInfo(file).isFile()) {
            AddExitCode(list.MissingCode);
            continue;
        }
        const std::optional<QStringList> lines = ReadTextFileLines(file);
        if (!lines) {
            // A list file that exists but cannot be read or decoded.
            AddExitCode(100);
            continue;
        }
        std::vector<std::string> rows;
        for (const QString& l : *lines)
            rows.push_back(l.toStdString());
        list.Frame->LoadFromStringList(&rows);
    }
}

void TMainForm::ShowActiveSheet() {
    // The tabs of the window follow the book's.
    while (RzTabControl->count() > 0)
        RzTabControl->removeTab(0);
    for (const TSheetTab& tab : Sheets->Tabs) {
        const int i = RzTabControl->addTab(QString::fromStdString(tab.Caption));
        RzTabControl->setTabData(i, QVariant::fromValue(quintptr(tab.Sheet)));
    }
    if (Sheets->Tabs.empty()) return;
    RzTabControl->setCurrentIndex(0);
    PSheet sheet = Sheets->Tabs.front().Sheet;
    Sheets->ActiveSheet = sheet;
    if (TProjectFilesHost* host = ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    Sheets->LoadColNum(sheet);
    Sheets->LoadGridData(sheet);
    RunLifecycle->ZKPDone();
}

void TMainForm::OpenProjectArgument() {
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        const QString arg = CmdParamStr(i);
        const QFileInfo info(arg);
        const QString ext = info.suffix().toLower();
        if ((ext != QLatin1String("tvmx") && ext != QLatin1String("xml")) || !info.isFile()) continue;
        TProjectFilesHost* host = ProjectFiles();
        if (!host) return;
        TSheetBookContainerHost container(*host);
        Sheets->FreeAllSheets();
        bool opened = true;
        if (ext == QLatin1String("tvmx")) {
            opened = LoadFromZipFile(container, arg.toStdString());
        } else {
            PSheet sheet = Sheets->CreateSheet();
            Sheets->Tabs.push_back(TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
            Sheets->ActiveSheet = sheet;
            try {
                LoadFromXML(*host, std::filesystem::path(arg.toStdString()), sheet);
                Sheets->Tabs.back().Caption = GetSheetName(sheet);
            } catch (const std::exception& e) {
                opened = false;
                container.ReportOpenFailure(e.what());
                Sheets->FreeAllSheets();
                container.AppendDefaultSheet();
            }
            container.RenumberTabIndexes();
        }
        // A file read only in part stays untitled, so no save overwrites it with what was read.
        Sheets->FileName = opened ? arg.toStdString() : std::string();
        ShowActiveSheet();
        return;
    }
}

void TMainForm::LoadCMDLineOption() {
    // The settings file: imported now, the settings before it put back at the end.
    QString backup;
    if (const QString config = GetOptionStr(QStringLiteral("/ConfigFile=")); !config.isEmpty()) {
        const QFileInfo info(config);
        if (info.isFile() && info.suffix().compare(QStringLiteral("tvmini"), Qt::CaseInsensitive) == 0) {
            try {
                if (!FindCmdLineSwitchEx(QStringLiteral("NoSaveCurrentConfig"))) {
                    QTemporaryFile file(
                        QDir(ProgramTempFolder()).filePath(QStringLiteral("configXXXXXX.tvmini")));
                    file.setAutoRemove(false);
                    if (file.open()) {
                        backup = file.fileName();
                        file.close();
                        ExportRegIniToIni(RI->Store(), QString(), backup);
                    }
                }
                ImportIniToRegIni(RI->Store(), QString(), config);
            } catch (const std::exception&) {
                AddExitCode(ecConfigFile);
            }
        } else {
            AddExitCode(ecConfigFile);
        }
    }

    // The options of the line, in their order.
    PSheet sheet = Sheets->ActiveSheet;
    if (sheet) {
        TCmdLineContext context;
        context.LogicalProcessors = LogicalProcessorCount();
        context.LangExt = LangExt;
        const QString edge = QStringLiteral("Option\\EdgeProcessing");
        context.DefaultEdgeProcessing = RI->ReadString(edge, QString(), QString());
        context.DefaultProcessedPartLength =
            RI->ReadString(edge, QStringLiteral("ProcessedPartLength"), QString());
        context.DefaultLengthsChangeAfterProcessing =
            RI->ReadString(edge, QStringLiteral("LengthsChangeAfterProcessing"), QString());
        context.DefaultProcessingCost = RI->ReadString(edge, QStringLiteral("ProcessingCost"), QString());
        TCmdLineProgramOptions program;
        ApplySheetOptions(FCommandLine, *sheet, context, program, [this](int Code) { AddExitCode(Code); });
        ThreadCount = program.ThreadCount;
        if (OptionForm) {
            TOptionsModel& o = OptionForm->Options;
            if (program.SwapXY) {
                o.SwapXYToggleSwitch = *program.SwapXY;
                RI->WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), *program.SwapXY);
            }
            if (program.PartsAlignment1D) o.PartsAlignment1DComboBox = *program.PartsAlignment1D;
            if (program.PartsAlignment2D) o.PartsAlignment2DComboBox = *program.PartsAlignment2D;
            if (program.ShowPanelNumber) o.ShowPanelNumberCheckBox = *program.ShowPanelNumber;
        }
        if (program.PlacementRemnants1D) {
            // The switch also chooses the result of this line's own solve.
            sheet->Options.PlacementPriority1D = *program.PlacementRemnants1D ? lrRemnants : lrProcesses;
            RunLifecycle->SetPlacementPriority1D(*program.PlacementRemnants1D);
        }

        // Column sets, then the list files, then the settings back into the sheet and its tab.
        if (TProjectFilesHost* host = ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
        LoadListFiles();
        Sheets->SaveGridData(sheet);
        if (!Sheets->Tabs.empty()) {
            Sheets->Tabs.front().Caption = GetSheetName(sheet);
            if (RzTabControl->count() > 0)
                RzTabControl->setTabText(0, QString::fromStdString(Sheets->Tabs.front().Caption));
        }
    }

    OpenProjectArgument();
    Sheets->SetEdited(false);

    if (FindCmdLineSwitchEx(QStringLiteral("Run")) && RunLifecycle->ToolSolveEnabled())
        RunLifecycle->ToolSolveExecute();

    const bool active = SolveActive();
    if (!active && (IsRunOrPrint() || BatchList)) RunLifecycle->CMDLineFinish();

    if (!backup.isEmpty() && QFileInfo::exists(backup)) {
        try {
            ImportIniToRegIni(RI->Store(), QString(), backup);
        } catch (const std::exception&) {
            // The imported settings stay.
        }
        QFile::remove(backup);
    }

    if (BatchList && !active) QueueBatchExecute();
}

void TMainForm::CMDLineFinish() {
    RunLifecycle->CMDLineFinish();
}

void TMainForm::QueueBatchExecute() {
    QTimer::singleShot(0, this, [this] { BatchExecute(); });
}

void TMainForm::BatchExecute() {
    if (BatchList && !BatchList->isEmpty()) {
        Sheets->RectPackingFree();
        FCommandLine.CMDParamLine = BatchList->takeFirst();
        LoadCMDLineOption();
        return;
    }
    BatchList.reset();
    FCommandLine.CMDParamLine.clear();
    RequestApplicationEnd();
}

} // namespace tvm
