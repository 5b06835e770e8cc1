// The main window's share of the command line: the options, list files and
// project of a command line, and the batch steps, each run from the event loop.

#include "app/AppServices.h"
#include "app/CmdLineSteps.h"
#include "app/DocumentFiles.h"
#include "app/ErrorLog.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/RunServices.h"
#include "app/SheetXml.h"
#include "app/Version.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/ExitCode.h"
#include "platform/CommandSwitches.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "results/LineModeText.h"
#include "results/ResultFiles.h"
#include "results/ResultLists.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/SheetCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdint>

namespace tvm {

// ---- The command line ----

void TMainForm::ShowActiveSheet() {
    // With no tabs there is no front sheet to take, so only the tab bar is brought in line and
    // ActiveSheet stays as it was.
    if (FSheets->Tabs().empty()) {
        FSheetCommands->SyncTabBar();
        return;
    }
    PSheet sheet = FSheets->Tabs().front().Sheet;
    FSheets->ActiveSheet = sheet;
    // The tabs of the window follow the book's.
    FSheetCommands->SyncTabBar();
    // ProjectFiles() gives null until the options, the sheets and the settings store exist; the
    // frame modes are then passed over.
    if (TProjectFilesHost* host = ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    FSheets->LoadColNum(sheet);
    FSheets->LoadGridData(sheet);
    FRunLifecycle->ZKPDone();
}

// A refusal is tested before the file name: it goes to the exit codes as ecFileOpen and to the
// user, and nothing is opened. With both fields empty the method does nothing.
void TMainForm::OpenProjectArgument() {
    const TProjectArgument project = FindProjectArgument(FCommandLine);
    if (!project.Refusal.isEmpty()) {
        FExitCodeList.AddExitCode(ecFileOpen, project.Refusal);
        Messages().Error(project.Refusal);
    } else if (!project.File.isEmpty()) {
        // The open command's own rules: a file read only in part stays untitled.
        FDocuments->FileOpenAccept(project.File);
    }
}

// The main window's share of a command line's steps.
class TMainForm::TCommandLineJob : public ICommandLineJob {
public:
    // Holds only a reference to the form, so a job can be built anew for each call. What must last
    // from one batch step to the next, such as the batch list, lives in the form.
    explicit TCommandLineJob(TMainForm& form) : F(form) {}
    TCommandLine& CommandLine() override { return F.FCommandLine; }
    TExitCodes& ExitCodes() override { return F.FExitCodeList; }
    TSettingsIniFile& Store() override { return *F.FRI; }
    TOptionsModel& Options() override { return F.OptionsService().Model(); }
    TSheetBook& Book() override { return *F.FSheets; }
    TRunLifecycle& Run() override { return *F.FRunLifecycle; }
    QString LangExt() override { return F.FLangExt; }
    // Handed out by reference, so a step works on the form's own list. TRunViews reads the same
    // list: RunFinished asks whether there is one, BatchLinesRemain whether it still has lines.
    std::optional<QStringList>& BatchList() override { return F.FBatchList; }
    void SetThreadCount(int count) override { F.ThreadCount = count; }
    void ApplyOptionsAsAfterOK() override { tvm::ApplyOptionsAsAfterOK(F); }
    void SetBoardSizeSetFrameMode(PSheet sheet) override {
        if (TProjectFilesHost* host = F.ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    }
    void TabsChanged() override { F.FSheetCommands->SyncTabBar(); }
    void OpenProjectArgument() override { F.OpenProjectArgument(); }
    void QueueBatchStep() override { F.QueueBatchExecute(); }

private:
    TMainForm& F;
};

void TMainForm::LoadCMDLineOption() {
    TCommandLineJob job(*this);
    ApplyCommandLine(job);
}

void TMainForm::CMDLineFinish() {
    FRunLifecycle->CMDLineFinish();
}

// A timer of 0 ms fires once control is back in the event loop, so the step that queued it, and
// the job on its stack, are finished by then. With the form as context, the call is dropped if the
// form is destroyed first.
void TMainForm::QueueBatchExecute() {
    QTimer::singleShot(0, this, [this] { BatchExecute(); });
}

void TMainForm::BatchExecute() {
    TCommandLineJob job(*this);
    BatchStep(job);
}

} // namespace tvm
