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

void TMainForm::LoadListFiles() {
    LoadCommandLineLists(FCommandLine, FExitCodeList, *FSheets);
}

void TMainForm::ShowActiveSheet() {
    if (FSheets->Tabs().empty()) {
        FSheetCommands->SyncTabBar();
        return;
    }
    PSheet sheet = FSheets->Tabs().front().Sheet;
    FSheets->ActiveSheet = sheet;
    // The tabs of the window follow the book's.
    FSheetCommands->SyncTabBar();
    if (TProjectFilesHost* host = ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
    FSheets->LoadColNum(sheet);
    FSheets->LoadGridData(sheet);
    FRunLifecycle->ZKPDone();
}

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

void TMainForm::LoadCMDLineOption() {
    // The settings file: imported now, the settings before it put back at the end.
    const QString backup = ImportCommandLineSettings(FCommandLine, FExitCodeList, FRI->Store());

    // The options of the line, in their order.
    PSheet sheet = FSheets->ActiveSheet;
    if (sheet) {
        const TCmdLineProgramOptions program =
            ApplyCommandLineSheetOptions(FCommandLine, FExitCodeList, *FRI, FLangExt, *sheet);
        ThreadCount = program.ThreadCount;
        ApplyCommandLineProgramOptions(program, OptionsService().Model(), *FRI);
        // The settings in force reach the main window and the sheets, as after OK.
        ApplyOptionsAsAfterOK(*this);
        if (program.PlacementRemnants1D) {
            // The switch also chooses the result of this line's own solve.
            sheet->Options.PlacementPriority1D = *program.PlacementRemnants1D ? lrRemnants : lrProcesses;
            FRunLifecycle->SetPlacementPriority1D(*program.PlacementRemnants1D);
        }

        // Column sets, then the list files, then the settings back into the sheet and its tab.
        if (TProjectFilesHost* host = ProjectFiles()) host->SetBoardSizeSetFrameMode(sheet);
        LoadListFiles();
        FSheets->SaveGridData(sheet);
        if (!FSheets->Tabs().empty()) {
            FSheets->SetTabCaption(0, GetSheetName(sheet));
            FSheetCommands->SyncTabBar();
        }
    }

    OpenProjectArgument();
    FSheets->SetEdited(false);

    if (FindCmdLineSwitchEx(SwitchRun) && FRunLifecycle->ToolSolveEnabled())
        FRunLifecycle->ToolSolveExecute();

    const bool active = SolveActive();
    if (!active && (IsRunOrPrint() || FBatchList)) FRunLifecycle->CMDLineFinish();

    RestoreCommandLineSettings(backup, FRI->Store());

    if (FBatchList && !active) QueueBatchExecute();
}

void TMainForm::CMDLineFinish() {
    FRunLifecycle->CMDLineFinish();
}

void TMainForm::QueueBatchExecute() {
    QTimer::singleShot(0, this, [this] { BatchExecute(); });
}

void TMainForm::BatchExecute() {
    if (FBatchList && !FBatchList->isEmpty()) {
        FSheets->RectPackingFree();
        FCommandLine.CMDParamLine = FBatchList->takeFirst();
        LoadCMDLineOption();
        return;
    }
    FBatchList.reset();
    FCommandLine.CMDParamLine.clear();
    RequestApplicationEnd();
}

} // namespace tvm
