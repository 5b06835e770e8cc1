// The main window's share of the command line: the options, list files and
// project of a command line, and the batch steps, each run from the event loop.

#include "app/CmdLineOptions.h"
#include "app/DocumentFiles.h"
#include "app/ErrorLog.h"
#include "app/OptionsService.h"
#include "app/ProjectFilesHost.h"
#include "app/SheetXml.h"
#include "app/Version.h"
#include "app/widgets/AppServices.h"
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

namespace {
// The largest list file and line read from the command line.
constexpr std::uint64_t kMaxListFileSize = kMaxTextFileBytes;
constexpr qsizetype kMaxListLineLength = 65536;

// "/Name=value", "-Name": an option or a switch, which names no file ("/folder/a.tvmx" does).
bool IsOptionArgument(const QString& Arg) {
    if (Arg.size() < 2 || (Arg[0] != u'/' && Arg[0] != u'-')) return false;
    for (qsizetype i = 1; i < Arg.size() && Arg[i] != u'='; ++i)
        if (!Arg[i].isLetterOrNumber()) return false;
    return true;
}
} // namespace

void TMainForm::LoadListFiles() {
    struct TListOption {
        std::initializer_list<const char*> Names;
        TBoardSizeSetModel* Frame;
        int MissingCode;
    };
    const TListOption lists[] = {
        {{"/PartsPanel=", "/PartsBoard="}, &FSheets->PartsBoardSizeSetFrame, ecPartsMissing},
        {{"/StocksPanel=", "/StockPanel=", "/SourceBoard="},
         &FSheets->SourceBoardSizeSetFrame,
         ecStocksMissing},
        {{"/FirstUsageStocksPanel=", "/FirstUsageStockPanel="},
         &FSheets->StockBoardSizeSetFrame,
         ecFirstUsageMissing},
    };
    for (const TListOption& list : lists) {
        const QString file = GetOptionStrOf(FCommandLine, list.Names);
        if (file.isEmpty()) continue;
        const QFileInfo info(file);
        if (!info.exists()) {
            AddExitCode(list.MissingCode);
            continue;
        }
        const QString option = QString::fromLatin1(*list.Names.begin());
        if (!info.isFile()) {
            // A folder, a pipe or a device: said so, and never read.
            FExitCodeList.AddExitCode(list.MissingCode,
                                      NotARegularFileText() + QStringLiteral(" : ") + option + file);
            continue;
        }
        // A list is refused before it takes memory beyond what a list of the longest allowed length
        // needs.
        auto refuse = [&](const QString& why) {
            FExitCodeList.AddExitCode(
                ecFileOpen, ExitCodeMessageWith(ecFileOpen, option + file + QStringLiteral(": ") + why));
        };
        if (static_cast<std::uint64_t>(info.size()) > kMaxListFileSize) {
            refuse(tr("ファイルが大きすぎます."));
            continue;
        }
        const std::optional<QStringList> lines = ReadTextFileLines(file);
        if (!lines) {
            // A list file that exists but cannot be read or decoded.
            refuse(UnreadableTextFileText());
            continue;
        }
        if (static_cast<std::size_t>(lines->size()) > MaxSheetListRows) {
            refuse(tr("行が多すぎます."));
            continue;
        }
        if (std::any_of(lines->begin(), lines->end(),
                        [](const QString& l) { return l.size() > kMaxListLineLength; })) {
            refuse(tr("長すぎる行があります."));
            continue;
        }
        std::vector<std::string> rows;
        for (const QString& l : *lines)
            rows.push_back(l.toStdString());
        list.Frame->LoadFromStringList(&rows);
    }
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
    const int count = CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        const QString arg = CmdParamStr(i);
        const QFileInfo info(arg);
        const QString ext = info.suffix().toLower();
        if (ext != QLatin1String("tvmx") && ext != QLatin1String("xml") && ext != QLatin1String("tvmp"))
            continue;
        if (!info.isFile()) {
            if (!info.exists() && !info.isSymLink() && IsOptionArgument(arg)) continue;
            // A missing file is named with the reason; a folder, a pipe, a device or a link to one is
            // refused, never read (a pipe would block).
            const QString why = info.exists() || info.isSymLink() ? NotARegularFileText()
                                                                  : OpenProblem(arg).value_or(QString());
            const QString text = ExitCodeMessageWith(ecFileOpen, arg + QStringLiteral(": ") + why);
            FExitCodeList.AddExitCode(ecFileOpen, text);
            Messages().Error(text);
            return;
        }
        // The open command's own rules: a file read only in part stays untitled.
        FDocuments->FileOpenAccept(arg);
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
                if (!FindCmdLineSwitchEx(SwitchNoSaveCurrentConfig)) {
                    QTemporaryFile file(
                        QDir(ProgramTempFolder()).filePath(QStringLiteral("configXXXXXX.tvmini")));
                    file.setAutoRemove(false);
                    if (file.open()) {
                        backup = file.fileName();
                        file.close();
                        ExportRegIniToIni(FRI->Store(), QString(), backup);
                    }
                }
                ImportIniToRegIni(FRI->Store(), QString(), config);
            } catch (const std::exception& e) {
                FExitCodeList.AddExitCode(
                    ecConfigFile, ExitCodeMessageWith(ecConfigFile, QString::fromLocal8Bit(e.what())));
            }
        } else {
            const QString why = !info.exists()   ? tr("ファイルが存在しません.")
                                : !info.isFile() ? NotARegularFileText()
                                                 : tr("設定ファイル (.tvmini) ではありません.");
            FExitCodeList.AddExitCode(ecConfigFile,
                                      ExitCodeMessageWith(ecConfigFile, config + QStringLiteral(": ") + why));
        }
    }

    // The options of the line, in their order.
    PSheet sheet = FSheets->ActiveSheet;
    if (sheet) {
        TCmdLineContext context;
        context.LogicalProcessors = LogicalProcessorCount();
        context.LangExt = FLangExt;
        const QString edge = QStringLiteral("Option\\EdgeProcessing");
        context.DefaultEdgeProcessing = FRI->ReadString(edge, QString(), QString());
        context.DefaultProcessedPartLength =
            FRI->ReadString(edge, QStringLiteral("ProcessedPartLength"), QString());
        context.DefaultLengthsChangeAfterProcessing =
            FRI->ReadString(edge, QStringLiteral("LengthsChangeAfterProcessing"), QString());
        context.DefaultProcessingCost = FRI->ReadString(edge, QStringLiteral("ProcessingCost"), QString());
        TCmdLineProgramOptions program;
        ApplySheetOptions(FCommandLine, *sheet, context, program, [this](int Code) { AddExitCode(Code); });
        ThreadCount = program.ThreadCount;
        {
            TOptionsModel& o = OptionsService().Model();
            if (program.SwapXY) {
                o.SwapXYToggleSwitch = *program.SwapXY;
                FRI->WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), *program.SwapXY);
            }
            if (program.PartsAlignment1D) o.PartsAlignment1DComboBox = *program.PartsAlignment1D;
            if (program.PartsAlignment2D) o.PartsAlignment2DComboBox = *program.PartsAlignment2D;
            if (program.ShowPanelNumber) o.ShowPanelNumberCheckBox = *program.ShowPanelNumber;
            // The settings in force reach the main window and the sheets, as after OK.
            ApplyOptionsAsAfterOK(*this);
        }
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

    if (!backup.isEmpty() && QFileInfo::exists(backup)) {
        try {
            ImportIniToRegIni(FRI->Store(), QString(), backup);
        } catch (const std::exception&) {
            // The imported settings stay.
        }
        QFile::remove(backup);
    }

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
