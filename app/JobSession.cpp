#include "app/JobSession.h"

#include "app/AppServices.h"
#include "app/CmdLineSteps.h"
#include "app/DocumentFiles.h"
#include "app/ErrorLog.h"
#include "app/ExitCodes.h"
#include "app/FileHistory.h"
#include "app/Language.h"
#include "app/OptionsApply.h"
#include "app/OptionsService.h"
#include "app/PrintDocumentBlocks.h"
#include "app/PrintPages.h"
#include "app/ProjectFiles.h"
#include "app/ProjectFilesHost.h"
#include "app/ResultModels.h"
#include "app/RunServices.h"
#include "app/SheetXml.h"
#include "app/UnattendedPrint.h"
#include "app/Version.h"
#include "engine/ExitCode.h"
#include "engine/RectPacking.h"
#include "platform/CommandSwitches.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "results/CandidateList.h"
#include "results/ResultFiles.h"
#include "results/ResultLists.h"
#include "results/SolverRun.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdint>

namespace tvm {

// No user is present: nothing is shown, a question takes its unattended answer, and a message's
// code goes to the error log with its text.
class TJobSession::TMessages : public IMessageService {
public:
    explicit TMessages(TJobSession& session) : FSession(session) {}
    void Tell(TMessageIcon icon, const QString& text, const QString& caption, int exitCode) override {
        TellWithDetails(icon, text, {}, caption, exitCode);
    }
    void TellWithDetails(TMessageIcon, const QString& text, const QString& details, const QString&,
                         int exitCode) override {
        if (exitCode > 0)
            FSession.RecordMessage(exitCode,
                                   details.isEmpty() ? text : text + QStringLiteral("\r\n") + details);
    }
    TMessageButton Ask(TMessageIcon, const QString&, const QString&, unsigned,
                       TMessageButton unattended) override {
        return unattended;
    }

private:
    TJobSession& FSession;
};

// The result services the sheets call: the run's state and the shown result's lists.
class TJobSession::TResults : public IResultServices {
public:
    explicit TResults(TJobSession& session) : FSession(session) {}
    bool RunActive() const override { return FSession.RunActive(); }
    void ZKPDone() override {
        if (FSession.FRunLifecycle) FSession.FRunLifecycle->ZKPDone();
    }
    std::size_t GetProcessMemory() override { return static_cast<std::size_t>(ResidentSetSize()); }
    TTextEncoding GetExportEncoding(int index) const override { return ExportEncodingFromIndex(index); }
    void ResetResultViews() override { ClearResultLists(*FSession.FSheets); }
    void FillUsedSourceGrid() override {
        if (TSheet* active = FSession.FSheets->ActiveSheet) PutUsedSourceRows(*FSession.FSheets, *active);
    }
    // Nothing shows them.
    void UpdatePrintActions() override {}
    void RepaintLayoutView() override {}
    void SetPlacementPriority1DSwitch(bool, bool, bool) override {}
    TPoint CandidateListOrigin() const override { return {}; }

private:
    TJobSession& FSession;
};

// The run's host, and its observer, which puts the shown result into the book and the part
// colours since no window shows it.
class TJobSession::TRun : public IRunObserver, public IRunHost {
public:
    explicit TRun(TJobSession& session) : S(session) {}

    void ClearResultViews() override { ClearResultLists(*S.FSheets); }
    void ShowResult(TSheet& sheet) override { PutShownResult(*S.FSheets, sheet, &S.FOptions->Options()); }
    void ColourParts() override { S.ColourAllSheets(); }
    void RunFinished() override {
        if (S.FBatchList) S.QueueBatchExecute();
    }

    TRunOptionValues Options() override { return S.RunOptions(); }
    std::unique_ptr<ISolverRun> CreateSolver(const TRunInputs& in) override {
        return CreateSolverRun(*S.FSheets, *S.FRunShell, &S, in, [this](const QString& text, bool stopLabel) {
            S.FRunLifecycle->HandOverFailure(text, stopLabel);
        });
    }
    void EnableTimer(bool on) override {
        if (on)
            S.FTimer->start();
        else
            S.FTimer->stop();
    }
    std::uint64_t TickCount() override { return TickCount64(); }
    std::size_t ProcessMemory() override { return static_cast<std::size_t>(ResidentSetSize()); }
    QString TempFolder() override { return RecoveryFolder(); }
    void SaveRecoveryCopy(const QString& file) override {
        TSheetBookContainerHost container(S.ProjectFiles());
        // A recovery copy serves a run cut short, by a kill or by a power cut: it is on disk before the
        // run starts, and it is removed when the run ends.
        SaveToFile(container, file.toStdString());
    }
    void CalcPartsUnitCost(TSheet& sheet) override {
        tvm::CalcPartsUnitCost(
            sheet, S.FRI->ReadBool(QStringLiteral("Print"), QStringLiteral("UnitDivYieldCheck"), false));
    }
    bool BatchLinesRemain() override { return S.FBatchList && !S.FBatchList->isEmpty(); }
    void RequestEnd() override { RequestApplicationEnd(); }
    int ThreadCount() override { return S.FThreadCount; }

private:
    TJobSession& S;
};

TJobSession::TJobSession(const QStringList& processArgs, TExitCodes& codes, QStringList styleNames)
    : FCommandLine(processArgs,
                   QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString()),
      FCodes(codes), FMessages(std::make_unique<TMessages>(*this)) {
    FBatchFileRun = !FindBatchFileArgument(FCommandLine.ProcessArgs()).isEmpty();
    FLangExt = LanguageInForce();
    FCodes.SetExitCode(ecNone);
    FCodes.Clear();
    FCommandLine.CMDParamLine.clear();
    FRI = std::make_unique<TSettingsIniFile>();
    FOptions = std::make_unique<TOptionsService>(*FRI, FCommandLine.HasSwitch(SwitchDebugMode),
                                                 std::move(styleNames));
    FShellServices = std::make_unique<TAppShellServices>(FCommandLine, FOptions->Options(), this);
    FResults = std::make_unique<TResults>(*this);
    FSheets = std::make_unique<TSheetBook>(*FRI, *FShellServices, *FResults);
    FSheets->RectPackingFree();
    FSheets->UsedMemory = 0;
    FSheets->CPU_UsageRate = 0;
    CreateRunLifecycle();

    // An untitled, unedited document with its first sheet.
    FSheets->FileName.clear();
    FSheets->SetEdited(false);
    for (TBoardSizeSetModel* frame : {&FSheets->PartsBoardSizeSetFrame, &FSheets->SourceBoardSizeSetFrame,
                                      &FSheets->StockBoardSizeSetFrame})
        frame->Edited = false;
    FSheets->SheetMemoModified = false;
    FSheets->UniqueTabCaptionNumber = 1;
    CreateFirstSheet();
    ReadBatchFile();
    StartPrintModels();
}

TJobSession::~TJobSession() {
    // The error log is named and encoded by the program's own command line.
    FCommandLine.CMDParamLine.clear();
    WriteErrorLog(FCommandLine, FCodes);
    FRunLifecycle.reset();
    FUnattendedFinish.reset();
    FProjectFiles.reset();
    for (int i = 0; i < int(FSheets->Tabs().size()); ++i)
        FSheets->FreeSheet(i);
    FBlocks.reset();
    FSheets.reset();
    FShellServices.reset();
    FOptions.reset();
    FRI.reset();
    FBatchList.reset();
}

bool TJobSession::Unattended() const {
    return FCommandLine.HasSwitch(SwitchRun) || FCommandLine.HasSwitch(SwitchPrint) || FBatchFileRun ||
           FBatchList.has_value() || (FRunLifecycle && FRunLifecycle->InUnattendedFinish());
}

bool TJobSession::RunActive() const {
    return FRunLifecycle && FRunLifecycle->RunActive();
}

void TJobSession::RecordMessage(int code, const QString& text) {
    // The error log line carries the message's text.
    if (text.isEmpty() || text == GetExitCodeMessage(code))
        FCodes.AddExitCode(code);
    else
        FCodes.AddExitCode(code, ExitCodeMessageWith(code, text));
}

void TJobSession::CreateFirstSheet() {
    const TSheetBook::TTabsBatch batch(*FSheets);
    FSheets->ClearTabs();
    const PSheet sheet = FSheets->CreateSheet();
    FSheets->ActiveSheet = sheet;
    FSheets->AppendTab(TSheetTab{GetSheetName(sheet), sheet->Color, sheet});
    FSheets->SaveGridData(sheet);
}

void TJobSession::ReadBatchFile() {
    FBatchList = ReadBatchFileLines(FCommandLine.ProcessArgs(), FCodes);
}

void TJobSession::StartPrintModels() {
    FPageSetUpHost = std::make_unique<TPageSetUpHost>(*FRI, FCommandLine, FCodes, *FSheets, *FMessages);
    FPageSetUp.SetHost(*FPageSetUpHost);
    const auto report = [this](const QString& text) { FMessages->Error(text, {}, ecFileOpen); };
    StartColorList(FColours, FRI.get(), report);
    FBlocks = std::make_unique<TPrintDocumentBlocks>(FPageSetUp.Settings(), FColours, *FRI);
}

void TJobSession::StorePrinterUnlessPrinting() {
    if (!FCommandLine.HasSwitch(SwitchPrint)) FPageSetUp.StorePrinter();
}

void TJobSession::ColourSheet(PSheet sheet) {
    tvm::ColourSheet(sheet, FColours, FOptions->Options());
}

void TJobSession::ColourAllSheets() {
    for (const TSheetTab& tab : FSheets->Tabs())
        ColourSheet(tab.Sheet);
}

// The messages, the part colours and the print blocks of the project files in the session.
class TJobSession::TFilesWindow : public IProjectFilesWindow {
public:
    explicit TFilesWindow(TJobSession& session) : S(session) {}

    void ShowMessage(const std::string& text, TMessageIcon icon) override {
        S.FMessages->Tell(icon, QString::fromStdString(text));
    }
    void ShowMessageWithDetails(const std::string& text, const std::string& details,
                                TMessageIcon icon) override {
        S.FMessages->TellWithDetails(icon, QString::fromStdString(text), QString::fromStdString(details));
    }
    void LoadPartsColorList(std::string_view bytes) override {
        S.FColours.LoadToStream(bytes, [this](const QString& t) { S.FMessages->Error(t, {}, ecFileOpen); });
    }
    void SetDefaultPartsColorList() override {
        S.FColours.SetDefaultColor([this](const QString& t) { S.FMessages->Error(t, {}, ecFileOpen); });
    }
    void SetPartsStyle(PSheet sheet) override { S.ColourSheet(sheet); }
    ISheetDocumentBlocks* DocumentBlocks() override { return S.FBlocks.get(); }

private:
    TJobSession& S;
};

TProjectFilesHost& TJobSession::ProjectFiles() {
    if (!FProjectFiles) {
        FProjectFiles = std::make_unique<TProjectFilesHost>(
            *FSheets, FOptions->Model(), *FRI, std::make_unique<TFilesWindow>(*this),
            GetVersionInfo(QStringLiteral("ProductVersion")).toStdString(),
            GetWindowsVersion().toStdString());
    }
    return *FProjectFiles;
}

TRunOptionValues TJobSession::RunOptions() const {
    TRunOptionValues v;
    const TOptionsModel& o = FOptions->Options();
    v.SortType1D = o.FigureSortOrder1D();
    v.SortType2D = o.FigureSortOrder2D();
    v.PartsAlignment1D = o.PartsAlignment1D();
    v.PartsAlignment2D = o.PartsAlignment2D();
    v.SplitDrawing = o.SplitDrawingCheckBox;
    // The candidate list's order as the user left it.
    v.ListComparisonOrder =
        StrToRectCompType(FRI->ReadString(QStringLiteral("Option"), QStringLiteral("ListViewColumnsOrder"),
                                          QString::fromStdString(ComparisonOrderText(DefaultCandidateOrder)))
                              .toStdString());
    return v;
}

void TJobSession::CreateRunLifecycle() {
    FTimer = new QTimer(this);
    FTimer->setInterval(500);
    FRun = std::make_unique<TRun>(*this);
    FRunShell = std::make_unique<TAppRunShell>(FCommandLine, FCodes);

    TRunServices s;
    s.Sheets = FSheets.get();
    s.Shell = FRunShell.get();
    s.Host = FRun.get();
    s.Observer = FRun.get();
    s.Messages = FMessages.get();
    TUnattendedOutput out;
    out.SaveProject = [this](const QString& file) {
        TProjectFilesHost& host = ProjectFiles();
        FSheets->SaveGridData(FSheets->ActiveSheet);
        TSheetBookContainerHost container(host);
        SaveToFile(container, file.toStdString());
        FSheets->FileName = file.toStdString();
        FSheets->SetEdited(false);
    };
    out.SaveSheetDocument = [this](const QString& file, int tab) {
        TProjectFilesHost& host = ProjectFiles();
        FSheets->SaveGridData(FSheets->ActiveSheet);
        SaveToXML(host, file.toStdString(), tab);
    };
    out.Print = [this] {
        return TUnattendedPrint(FPageSetUp, *FSheets, FOptions->Options(), FLangExt, *FMessages)
            .Print(Printer(), MainWindowCaption(FSheets->Caption, ApplicationTitle()));
    };
    out.Builders = ResultFileBuilders([this] { return ResultTextOptions(FOptions->Options()); });
    FUnattendedFinish = std::make_unique<TUnattendedFinish>(FCommandLine, FCodes, *FSheets, std::move(out));
    s.Finish = FUnattendedFinish.get();
    s.ProgramVersion = FShellServices->ProgramVersion();
    FRunLifecycle = std::make_unique<TRunLifecycle>(std::move(s));
    connect(FTimer, &QTimer::timeout, this, [this] { FRunLifecycle->TimerTimer(); });
}

// ---- The command line ----

void TJobSession::ClearEditedMarks() {
    FSheets->PartsBoardSizeSetFrame.Edited = false;
    FSheets->SourceBoardSizeSetFrame.Edited = false;
    FSheets->StockBoardSizeSetFrame.Edited = false;
    FSheets->SheetMemoModified = false;
    FSheets->SetEditedNoRectPackingFree(false);
    FSheets->SetEditedNoRectPackingFree(FSheets->Edited());
}

void TJobSession::ShowActiveSheet() {
    if (FSheets->Tabs().empty()) return;
    PSheet sheet = FSheets->Tabs().front().Sheet;
    FSheets->ActiveSheet = sheet;
    ProjectFiles().SetBoardSizeSetFrameMode(sheet);
    FSheets->LoadColNum(sheet);
    FSheets->LoadGridData(sheet);
    FRunLifecycle->ZKPDone();
}

bool TJobSession::OpenDocument(const QString& name) {
    if (RunActive()) return false;
    // Nothing of the open document is given up for a file that cannot be read at all; the error log
    // names the file and the reason.
    const auto record = [&](const QString& why) {
        FCodes.AddExitCode(ecFileOpen, ExitCodeMessageWith(ecFileOpen, name + QStringLiteral(": ") + why));
    };
    if (const std::optional<QString> problem = OpenProblem(name)) {
        record(*problem);
        return false;
    }
    const TDocumentKind kind = DocumentKindOf(name);
    if (kind != TDocumentKind::Project && kind != TDocumentKind::SheetDocument &&
        kind != TDocumentKind::LegacyProject) {
        record(QCoreApplication::translate("TDocumentCommands", "開けないファイル形式です."));
        return false;
    }
    TProjectFilesHost& host = ProjectFiles();
    host.Progress().SumPanelSawCount = 0;
    host.Progress().ProcessedPanelSawCount = 0;
    host.Progress().ProgressTickCount = 0;
    // Empty the document: its results, its name and its marks.
    FSheets->UniqueTabCaptionNumber = 1;
    FSheets->SheetMemo.clear();
    FSheets->RectPackingFree();
    FSheets->FileName.clear();
    ClearEditedMarks();
    FSheets->FreeAllSheets();

    const TSheetBook::TTabsBatch batch(*FSheets);
    const bool opened = ReadDocumentIntoBook(host, name, kind);
    // An older project put its settings into the options: they apply as after OK.
    if (kind == TDocumentKind::LegacyProject) ApplyOptionsAsAfterOK();
    // Stored results in the layout orders of the options.
    SortAllRectPacking(*FSheets, FOptions->Options());
    // Only a project read whole becomes the document's file.
    if (opened && kind == TDocumentKind::Project) FSheets->FileName = name.toStdString();
    if (!FSheets->FileName.empty() && RemembersFile(name, RecoveryFolder())) {
        FRI->WriteString(QStringLiteral("SavedDir"), QString(), QFileInfo(name).absolutePath());
        const int length = FOptions->Options().FileHistoryUpDown;
        WriteFileHistory(*FRI, AddedToFileHistory(CutFileHistory(ReadFileHistory(*FRI), length),
                                                  QFileInfo(name).absoluteFilePath(), length));
    }
    host.Progress().SumPanelSawCount = 0;
    host.Progress().ProcessedPanelSawCount = 0;
    ShowActiveSheet();
    ClearEditedMarks();
    return opened;
}

void TJobSession::OpenProjectArgument() {
    const TProjectArgument project = FindProjectArgument(FCommandLine);
    if (!project.Refusal.isEmpty())
        FCodes.AddExitCode(ecFileOpen, project.Refusal);
    else if (!project.File.isEmpty())
        OpenDocument(project.File);
}

void TJobSession::ApplyOptionsAsAfterOK() {
    TOptionsModel& options = FOptions->Model();
    PrepareOptions(FSheets.get(), options);
    // The visual style belongs to the windows.
    CommitOptions(FSheets.get(), FRI.get(), options, TReCalcOptions{},
                  [this](PSheet sheet) { ProjectFiles().SetBoardSizeSetFrameMode(sheet); });
    FOptions->Apply();
    // The shown result is rebuilt with the new settings (not while a run goes on).
    if (!RunActive()) FRunLifecycle->ZKPDone();
}

void TJobSession::Begin() {
    if (FBatchFileRun)
        BatchExecute();
    else
        LoadCMDLineOption();
}

// The session's share of a command line's steps.
class TJobSession::TCommandLineJob : public ICommandLineJob {
public:
    explicit TCommandLineJob(TJobSession& session) : S(session) {}
    TCommandLine& CommandLine() override { return S.FCommandLine; }
    TExitCodes& ExitCodes() override { return S.FCodes; }
    TSettingsIniFile& Store() override { return *S.FRI; }
    TOptionsModel& Options() override { return S.FOptions->Model(); }
    TSheetBook& Book() override { return *S.FSheets; }
    TRunLifecycle& Run() override { return *S.FRunLifecycle; }
    QString LangExt() override { return S.FLangExt; }
    std::optional<QStringList>& BatchList() override { return S.FBatchList; }
    void SetThreadCount(int count) override { S.FThreadCount = count; }
    void ApplyOptionsAsAfterOK() override { S.ApplyOptionsAsAfterOK(); }
    void SetBoardSizeSetFrameMode(PSheet sheet) override { S.ProjectFiles().SetBoardSizeSetFrameMode(sheet); }
    void OpenProjectArgument() override { S.OpenProjectArgument(); }
    void QueueBatchStep() override { S.QueueBatchExecute(); }

private:
    TJobSession& S;
};

void TJobSession::LoadCMDLineOption() {
    TCommandLineJob job(*this);
    ApplyCommandLine(job);
}

void TJobSession::QueueBatchExecute() {
    QTimer::singleShot(0, this, [this] { BatchExecute(); });
}

void TJobSession::BatchExecute() {
    TCommandLineJob job(*this);
    BatchStep(job);
}

void TJobSession::ExceptionUnderRun() {
    FCodes.AddExitCode(ecInternalError);
    // Ends the run unless a solve goes on, whose end finishes it.
    QTimer::singleShot(0, this, [this] {
        if (RunActive()) return;
        if (FBatchList && !FBatchList->isEmpty())
            QueueBatchExecute();
        else
            RequestApplicationEnd();
    });
}

} // namespace tvm
