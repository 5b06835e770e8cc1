#include "app/CmdLineSteps.h"

#include "app/DocumentFiles.h"
#include "app/ErrorLog.h"
#include "app/ExitCodes.h"
#include "app/OptionsModel.h"
#include "app/RunServices.h"
#include "app/SheetXml.h"
#include "platform/CommandSwitches.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "results/RunLifecycle.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdint>

namespace tvm {

namespace {

// The largest list file and line read from the command line.
constexpr std::uint64_t kMaxListFileSize = kMaxTextFileBytes;
constexpr qsizetype kMaxListLineLength = 65536;

QString Tr(const char* Text) {
    return QCoreApplication::translate("tvm::TMainForm", Text);
}

// "/Name=value", "-Name": an option or a switch, which names no file ("/folder/a.tvmx" does).
bool IsOptionArgument(const QString& Arg) {
    if (Arg.size() < 2 || (Arg[0] != u'/' && Arg[0] != u'-')) return false;
    for (qsizetype i = 1; i < Arg.size() && Arg[i] != u'='; ++i)
        if (!Arg[i].isLetterOrNumber()) return false;
    return true;
}

} // namespace

QString ImportCommandLineSettings(const TCommandLine& CmdLine, TExitCodes& Codes, TSettingsStore& Store) {
    QString backup;
    const QString config = CmdLine.GetOptionStr(QStringLiteral("/ConfigFile="));
    if (config.isEmpty()) return backup;
    const QFileInfo info(config);
    if (info.isFile() && info.suffix().compare(QStringLiteral("tvmini"), Qt::CaseInsensitive) == 0) {
        try {
            if (!CmdLine.HasSwitch(SwitchNoSaveCurrentConfig)) {
                QTemporaryFile file(
                    QDir(ProgramTempFolder()).filePath(QStringLiteral("configXXXXXX.tvmini")));
                file.setAutoRemove(false);
                if (file.open()) {
                    backup = file.fileName();
                    file.close();
                    ExportRegIniToIni(Store, QString(), backup);
                }
            }
            ImportIniToRegIni(Store, QString(), config);
        } catch (const std::exception& e) {
            Codes.AddExitCode(ecConfigFile,
                              ExitCodeMessageWith(ecConfigFile, QString::fromLocal8Bit(e.what())));
        }
    } else {
        const QString why =
            !info.exists() ? Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが存在しません."))
            : !info.isFile()
                ? NotARegularFileText()
                : Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "設定ファイル (.tvmini) ではありません."));
        Codes.AddExitCode(ecConfigFile,
                          ExitCodeMessageWith(ecConfigFile, config + QStringLiteral(": ") + why));
    }
    return backup;
}

void RestoreCommandLineSettings(const QString& Backup, TSettingsStore& Store) {
    if (Backup.isEmpty() || !QFileInfo::exists(Backup)) return;
    try {
        ImportIniToRegIni(Store, QString(), Backup);
    } catch (const std::exception&) {
        // The imported settings stay.
    }
    QFile::remove(Backup);
}

TCmdLineProgramOptions ApplyCommandLineSheetOptions(const TCommandLine& CmdLine, TExitCodes& Codes,
                                                    TSettingsIniFile& RI, const QString& LangExt,
                                                    TSheet& Sheet) {
    TCmdLineContext context;
    context.LogicalProcessors = LogicalProcessorCount();
    context.LangExt = LangExt;
    const QString edge = QStringLiteral("Option\\EdgeProcessing");
    context.DefaultEdgeProcessing = RI.ReadString(edge, QString(), QString());
    context.DefaultProcessedPartLength =
        RI.ReadString(edge, QStringLiteral("ProcessedPartLength"), QString());
    context.DefaultLengthsChangeAfterProcessing =
        RI.ReadString(edge, QStringLiteral("LengthsChangeAfterProcessing"), QString());
    context.DefaultProcessingCost = RI.ReadString(edge, QStringLiteral("ProcessingCost"), QString());
    TCmdLineProgramOptions program;
    ApplySheetOptions(CmdLine, Sheet, context, program, [&Codes](int Code) { Codes.AddExitCode(Code); });
    return program;
}

void ApplyCommandLineProgramOptions(const TCmdLineProgramOptions& Program, TOptionsModel& Options,
                                    TSettingsIniFile& RI) {
    if (Program.SwapXY) {
        Options.SwapXYToggleSwitch = *Program.SwapXY;
        RI.WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), *Program.SwapXY);
    }
    if (Program.PartsAlignment1D) Options.PartsAlignment1DComboBox = *Program.PartsAlignment1D;
    if (Program.PartsAlignment2D) Options.PartsAlignment2DComboBox = *Program.PartsAlignment2D;
    if (Program.ShowPanelNumber) Options.ShowPanelNumberCheckBox = *Program.ShowPanelNumber;
}

void LoadCommandLineLists(const TCommandLine& CmdLine, TExitCodes& Codes, TSheetBook& Book) {
    struct TListOption {
        std::initializer_list<const char*> Names;
        TBoardSizeSetModel* Frame;
        int MissingCode;
    };
    const TListOption lists[] = {
        {{"/PartsPanel=", "/PartsBoard="}, &Book.PartsBoardSizeSetFrame, ecPartsMissing},
        {{"/StocksPanel=", "/StockPanel=", "/SourceBoard="}, &Book.SourceBoardSizeSetFrame, ecStocksMissing},
        {{"/FirstUsageStocksPanel=", "/FirstUsageStockPanel="},
         &Book.StockBoardSizeSetFrame,
         ecFirstUsageMissing},
    };
    for (const TListOption& list : lists) {
        const QString file = GetOptionStrOf(CmdLine, list.Names);
        if (file.isEmpty()) continue;
        const QFileInfo info(file);
        if (!info.exists()) {
            Codes.AddExitCode(list.MissingCode);
            continue;
        }
        const QString option = QString::fromLatin1(*list.Names.begin());
        if (!info.isFile()) {
            // A folder, a pipe or a device: said so, and never read.
            Codes.AddExitCode(list.MissingCode,
                              NotARegularFileText() + QStringLiteral(" : ") + option + file);
            continue;
        }
        // A list is refused before it takes memory beyond what a list of the longest allowed length
        // needs.
        auto refuse = [&](const QString& why) {
            Codes.AddExitCode(ecFileOpen,
                              ExitCodeMessageWith(ecFileOpen, option + file + QStringLiteral(": ") + why));
        };
        if (static_cast<std::uint64_t>(info.size()) > kMaxListFileSize) {
            refuse(Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが大きすぎます.")));
            continue;
        }
        const std::optional<QStringList> lines = ReadTextFileLines(file);
        if (!lines) {
            // A list file that exists but cannot be read or decoded.
            refuse(UnreadableTextFileText());
            continue;
        }
        if (static_cast<std::size_t>(lines->size()) > MaxSheetListRows) {
            refuse(Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "行が多すぎます.")));
            continue;
        }
        if (std::any_of(lines->begin(), lines->end(),
                        [](const QString& l) { return l.size() > kMaxListLineLength; })) {
            refuse(Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "長すぎる行があります.")));
            continue;
        }
        std::vector<std::string> rows;
        for (const QString& l : *lines)
            rows.push_back(l.toStdString());
        list.Frame->LoadFromStringList(&rows);
    }
}

TProjectArgument FindProjectArgument(const TCommandLine& CmdLine) {
    const int count = CmdLine.CmdParamCount();
    for (int i = 1; i <= count; ++i) {
        const QString arg = CmdLine.CmdParamStr(i);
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
            return {{}, ExitCodeMessageWith(ecFileOpen, arg + QStringLiteral(": ") + why)};
        }
        return {arg, {}};
    }
    return {};
}

std::optional<QStringList> ReadBatchFileLines(const QStringList& ProcessArgs, TExitCodes& Codes) {
    const QString batchFile = FindBatchFileArgument(ProcessArgs);
    if (batchFile.isEmpty()) return std::nullopt;
    // A missing, unreadable or special batch file must not end the run as a success (nor may it
    // block reading a pipe).
    const QFileInfo info(batchFile);
    if (!info.isFile()) {
        const QString why = info.exists()
                                ? NotARegularFileText()
                                : Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが存在しません."));
        Codes.AddExitCode(ecFileOpen,
                          ExitCodeMessageWith(ecFileOpen, batchFile + QStringLiteral(": ") + why));
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.size()) > kMaxTextFileBytes) {
        Codes.AddExitCode(
            ecFileOpen,
            ExitCodeMessageWith(ecFileOpen,
                                batchFile + QStringLiteral(": ") +
                                    Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが大きすぎます."))));
        return std::nullopt;
    }
    std::optional<QStringList> lines = ReadTextFileLines(batchFile);
    if (!lines) {
        Codes.AddExitCode(ecFileOpen, ExitCodeMessageWith(ecFileOpen, batchFile + QStringLiteral(": ") +
                                                                          UnreadableTextFileText()));
        return std::nullopt;
    }
    QStringList kept;
    for (const QString& line : *lines) {
        if (IsDroppedBatchLine(line)) continue;
        kept << line;
    }
    if (kept.isEmpty()) return std::nullopt;
    return kept;
}

void ApplyCommandLine(ICommandLineJob& Job) {
    TCommandLine& cmd = Job.CommandLine();
    TSheetBook& book = Job.Book();
    TRunLifecycle& run = Job.Run();
    // The settings file: imported now, the settings before it put back at the end.
    const QString backup = ImportCommandLineSettings(cmd, Job.ExitCodes(), Job.Store().Store());

    // The options of the line, in their order.
    PSheet sheet = book.ActiveSheet;
    if (sheet) {
        const TCmdLineProgramOptions program =
            ApplyCommandLineSheetOptions(cmd, Job.ExitCodes(), Job.Store(), Job.LangExt(), *sheet);
        Job.SetThreadCount(program.ThreadCount);
        ApplyCommandLineProgramOptions(program, Job.Options(), Job.Store());
        // The settings in force reach the windows and the sheets, as after OK.
        Job.ApplyOptionsAsAfterOK();
        if (program.PlacementRemnants1D) {
            // The switch also chooses the result of this line's own solve.
            sheet->Options.PlacementPriority1D = *program.PlacementRemnants1D ? lrRemnants : lrProcesses;
            run.SetPlacementPriority1D(*program.PlacementRemnants1D);
        }

        // Column sets, then the list files, then the settings back into the sheet and its tab.
        Job.SetBoardSizeSetFrameMode(sheet);
        LoadCommandLineLists(cmd, Job.ExitCodes(), book);
        book.SaveGridData(sheet);
        if (!book.Tabs().empty()) {
            book.SetTabCaption(0, GetSheetName(sheet));
            Job.TabsChanged();
        }
    }

    Job.OpenProjectArgument();
    book.SetEdited(false);

    if (cmd.HasSwitch(SwitchRun) && run.ToolSolveEnabled()) run.ToolSolveExecute();

    const bool active = run.RunActive();
    const bool runOrPrint = cmd.HasSwitch(SwitchRun) || cmd.HasSwitch(SwitchPrint);
    if (!active && (runOrPrint || Job.BatchList())) run.CMDLineFinish();

    RestoreCommandLineSettings(backup, Job.Store().Store());

    if (Job.BatchList() && !active) Job.QueueBatchStep();
}

void BatchStep(ICommandLineJob& Job) {
    std::optional<QStringList>& batch = Job.BatchList();
    if (batch && !batch->isEmpty()) {
        Job.Book().RectPackingFree();
        Job.CommandLine().CMDParamLine = batch->takeFirst();
        ApplyCommandLine(Job);
        return;
    }
    batch.reset();
    Job.CommandLine().CMDParamLine.clear();
    RequestApplicationEnd();
}

} // namespace tvm
