/*
 * Applies one command line, taken from the process or from a batch file, to the active sheet and
 * the program options, then starts the solve it asks for. ApplyCommandLine runs the steps in a
 * fixed order, because each builds on the state the one before left in the job's book, options and
 * settings store. The name of the settings backup is carried from the first step to the restore
 * near the end. Refused files are recorded as exit codes while the remaining steps go on.
 * BatchStep puts the next batch line in force and hands it to ApplyCommandLine, which queues a
 * further step when no run is active.
 */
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

// The context given here has to match the one in QT_TRANSLATE_NOOP at each use, because Qt looks a
// text up by context and source together.
QString Tr(const char* text) {
    return QCoreApplication::translate("tvm::TMainForm", text);
}

// "/Name=value", "-Name": an option or a switch, which names no file ("/folder/a.tvmx" does).
bool IsOptionArgument(const QString& arg) {
    if (arg.size() < 2 || (arg[0] != u'/' && arg[0] != u'-')) return false;
    // Only letters and digits may stand before the first "=" or the end. "/SwapXY=1" stops at "="
    // and is an option; "/folder/a.tvmx" meets a second slash and is not.
    for (qsizetype i = 1; i < arg.size() && arg[i] != u'='; ++i)
        if (!arg[i].isLetterOrNumber()) return false;
    return true;
}

} // namespace

QString ImportCommandLineSettings(const TCommandLine& cmdLine, TExitCodes& codes, TSettingsStore& store) {
    QString backup;
    const QString config = cmdLine.GetOptionStr(QStringLiteral("/ConfigFile="));
    if (config.isEmpty()) return backup;
    const QFileInfo info(config);
    // The name must have the right extension and be a regular file before anything is exported or
    // imported, so a refused file leaves the store as it was.
    if (info.isFile() && info.suffix().compare(QStringLiteral("tvmini"), Qt::CaseInsensitive) == 0) {
        try {
            if (!cmdLine.HasSwitch(SwitchNoSaveCurrentConfig)) {
                QTemporaryFile file(
                    QDir(ProgramTempFolder()).filePath(QStringLiteral("configXXXXXX.tvmini")));
                // The file has to outlive this QTemporaryFile object, since
                // RestoreCommandLineSettings reads it later and removes it itself.
                file.setAutoRemove(false);
                if (file.open()) {
                    // The unique name exists only once the file is open. It is then closed, as the
                    // export writes to it by name.
                    backup = file.fileName();
                    file.close();
                    // The export must come before the import below, or the backup would hold the
                    // imported settings instead of the earlier ones.
                    ExportRegIniToIni(store, QString(), backup);
                }
            }
            ImportIniToRegIni(store, QString(), config);
        } catch (const std::exception& e) {
            codes.AddExitCode(ecConfigFile,
                              ExitCodeMessageWith(ecConfigFile, QString::fromLocal8Bit(e.what())));
        }
    } else {
        // The reasons run from general to specific: nothing at that path, then something that is
        // no regular file, then a regular file with another extension.
        const QString why =
            !info.exists() ? Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが存在しません."))
            : !info.isFile()
                ? NotARegularFileText()
                : Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "設定ファイル (.tvmini) ではありません."));
        codes.AddExitCode(ecConfigFile,
                          ExitCodeMessageWith(ecConfigFile, config + QStringLiteral(": ") + why));
    }
    return backup;
}

void RestoreCommandLineSettings(const QString& backup, TSettingsStore& store) {
    // An empty name means that no backup was made, so the store keeps what it holds now.
    if (backup.isEmpty() || !QFileInfo::exists(backup)) return;
    try {
        ImportIniToRegIni(store, QString(), backup);
    } catch (const std::exception&) {
        // The imported settings stay.
    }
    // Reached after a failed import as well, so the temporary file does not stay behind in either
    // case.
    QFile::remove(backup);
}

TCmdLineProgramOptions ApplyCommandLineSheetOptions(const TCommandLine& cmdLine, TExitCodes& codes,
                                                    TSettingsIniFile& ri, const QString& langExt,
                                                    TSheet& sheet) {
    // The stored edge processing values travel in the context as defaults, so ApplySheetOptions
    // needs no access to the settings store. It fills program by reference and reports codes
    // through the callback.
    TCmdLineContext context;
    context.LogicalProcessors = LogicalProcessorCount();
    context.LangExt = langExt;
    const QString edge = QStringLiteral("Option\\EdgeProcessing");
    context.DefaultEdgeProcessing = ri.ReadString(edge, QString(), QString());
    context.DefaultProcessedPartLength =
        ri.ReadString(edge, QStringLiteral("ProcessedPartLength"), QString());
    context.DefaultLengthsChangeAfterProcessing =
        ri.ReadString(edge, QStringLiteral("LengthsChangeAfterProcessing"), QString());
    context.DefaultProcessingCost = ri.ReadString(edge, QStringLiteral("ProcessingCost"), QString());
    TCmdLineProgramOptions program;
    ApplySheetOptions(cmdLine, sheet, context, program, [&codes](int code) { codes.AddExitCode(code); });
    return program;
}

void ApplyCommandLineProgramOptions(const TCmdLineProgramOptions& program, TOptionsModel& options,
                                    TSettingsIniFile& ri) {
    // The program options are optional values: one that the line did not give leaves the present
    // setting untouched, while a given false is still written.
    if (program.SwapXY) {
        options.SwapXYToggleSwitch = *program.SwapXY;
        ri.WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), *program.SwapXY);
    }
    if (program.PartsAlignment1D) options.PartsAlignment1DComboBox = *program.PartsAlignment1D;
    if (program.PartsAlignment2D) options.PartsAlignment2DComboBox = *program.PartsAlignment2D;
    if (program.ShowPanelNumber) options.ShowPanelNumberCheckBox = *program.ShowPanelNumber;
}

void LoadCommandLineLists(const TCommandLine& cmdLine, TExitCodes& codes, TSheetBook& book) {
    struct TListOption {
        std::initializer_list<const char*> Names;
        TBoardSizeSetModel* Frame;
        int MissingCode;
    };
    // The first name of each row is also the one shown in messages, whichever spelling was typed.
    // Frame points into the book, so loading a list changes the book's own frame.
    const TListOption lists[] = {
        {{"/PartsPanel=", "/PartsBoard="}, &book.PartsBoardSizeSetFrame, ecPartsMissing},
        {{"/StocksPanel=", "/StockPanel=", "/SourceBoard="}, &book.SourceBoardSizeSetFrame, ecStocksMissing},
        {{"/FirstUsageStocksPanel=", "/FirstUsageStockPanel="},
         &book.StockBoardSizeSetFrame,
         ecFirstUsageMissing},
    };
    for (const TListOption& list : lists) {
        const QString file = GetOptionStrOf(cmdLine, list.Names);
        if (file.isEmpty()) continue;
        const QFileInfo info(file);
        // Each problem ends only its own list; the loop goes on with the next option. A missing
        // file records the code of its list without further text.
        if (!info.exists()) {
            codes.AddExitCode(list.MissingCode);
            continue;
        }
        const QString option = QString::fromLatin1(*list.Names.begin());
        if (!info.isFile()) {
            // A folder, a pipe or a device: said so, and never read.
            codes.AddExitCode(list.MissingCode,
                              NotARegularFileText() + QStringLiteral(" : ") + option + file);
            continue;
        }
        // A list is refused before it takes memory beyond what a list of the longest allowed length
        // needs.
        auto refuse = [&](const QString& why) {
            codes.AddExitCode(ecFileOpen,
                              ExitCodeMessageWith(ecFileOpen, option + file + QStringLiteral(": ") + why));
        };
        // The size comes from the file's metadata, so an oversized file is refused before any of
        // it is read. The row and line limits can be tested only after reading.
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
        // A list with exactly MaxSheetListRows lines still passes.
        if (static_cast<std::size_t>(lines->size()) > MaxSheetListRows) {
            refuse(Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "行が多すぎます.")));
            continue;
        }
        // One line over the limit refuses the whole list: 65536 UTF-16 units pass, 65537 do not.
        // The frame keeps its content, because it is loaded only after all the checks.
        if (std::any_of(lines->begin(), lines->end(),
                        [](const QString& l) { return l.size() > kMaxListLineLength; })) {
            refuse(Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "長すぎる行があります.")));
            continue;
        }
        std::vector<std::string> rows;
        // The frame takes std::string rows, and toStdString converts each line to UTF-8.
        for (const QString& l : *lines)
            rows.push_back(l.toStdString());
        list.Frame->LoadFromStringList(&rows);
    }
}

TProjectArgument FindProjectArgument(const TCommandLine& cmdLine) {
    const int count = cmdLine.CmdParamCount();
    // The first argument with a document extension decides the result, even when it is refused;
    // later ones are not looked at.
    for (int i = 1; i <= count; ++i) {
        const QString arg = cmdLine.CmdParamStr(i);
        const QFileInfo info(arg);
        const QString ext = info.suffix().toLower();
        if (ext != QLatin1String("tvmx") && ext != QLatin1String("xml") && ext != QLatin1String("tvmp"))
            continue;
        if (!info.isFile()) {
            // An option's value can end in a document extension too: "/PartsPanel=list.xml" has
            // the suffix "xml" but names no file as a whole, so it is passed over. A dangling link
            // does not exist either, yet isSymLink reports it, so it is refused instead of
            // skipped.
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

std::optional<QStringList> ReadBatchFileLines(const QStringList& processArgs, TExitCodes& codes) {
    const QString batchFile = FindBatchFileArgument(processArgs);
    if (batchFile.isEmpty()) return std::nullopt;
    // A missing, unreadable or special batch file must not end the run as a success (nor may it
    // block reading a pipe).
    const QFileInfo info(batchFile);
    // The type is tested before the size and the content, since opening a pipe could wait without
    // end.
    if (!info.isFile()) {
        const QString why = info.exists()
                                ? NotARegularFileText()
                                : Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが存在しません."));
        codes.AddExitCode(ecFileOpen,
                          ExitCodeMessageWith(ecFileOpen, batchFile + QStringLiteral(": ") + why));
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.size()) > kMaxTextFileBytes) {
        codes.AddExitCode(
            ecFileOpen,
            ExitCodeMessageWith(ecFileOpen,
                                batchFile + QStringLiteral(": ") +
                                    Tr(QT_TRANSLATE_NOOP("tvm::TMainForm", "ファイルが大きすぎます."))));
        return std::nullopt;
    }
    std::optional<QStringList> lines = ReadTextFileLines(batchFile);
    if (!lines) {
        codes.AddExitCode(ecFileOpen, ExitCodeMessageWith(ecFileOpen, batchFile + QStringLiteral(": ") +
                                                                          UnreadableTextFileText()));
        return std::nullopt;
    }
    QStringList kept;
    for (const QString& line : *lines) {
        if (IsDroppedBatchLine(line)) continue;
        kept << line;
    }
    // Returning no value instead of an empty list lets a caller take a present result as at least
    // one line to run.
    if (kept.isEmpty()) return std::nullopt;
    return kept;
}

void ApplyCommandLine(ICommandLineJob& job) {
    TCommandLine& cmd = job.CommandLine();
    TSheetBook& book = job.Book();
    TRunLifecycle& run = job.Run();
    // The settings file: imported now, the settings before it put back at the end.
    const QString backup = ImportCommandLineSettings(cmd, job.ExitCodes(), job.Store().Store());

    // The options of the line, in their order.
    PSheet sheet = book.ActiveSheet;
    // Without an active sheet the options and list files are skipped, but the project, the solve
    // and the finish below still take their turn.
    if (sheet) {
        const TCmdLineProgramOptions program =
            ApplyCommandLineSheetOptions(cmd, job.ExitCodes(), job.Store(), job.LangExt(), *sheet);
        job.SetThreadCount(program.ThreadCount);
        ApplyCommandLineProgramOptions(program, job.Options(), job.Store());
        // The settings in force reach the windows and the sheets, as after OK.
        job.ApplyOptionsAsAfterOK();
        if (program.PlacementRemnants1D) {
            // The switch also chooses the result of this line's own solve.
            sheet->Options.PlacementPriority1D = *program.PlacementRemnants1D ? lrRemnants : lrProcesses;
            run.SetPlacementPriority1D(*program.PlacementRemnants1D);
        }

        // Column sets, then the list files, then the settings back into the sheet and its tab.
        job.SetBoardSizeSetFrameMode(sheet);
        LoadCommandLineLists(cmd, job.ExitCodes(), book);
        // LoadCommandLineLists fills only the frames, so their rows have to be saved into the
        // sheet here, before the solve.
        book.SaveGridData(sheet);
        if (!book.Tabs().empty()) {
            book.SetTabCaption(0, GetSheetName(sheet));
            job.TabsChanged();
        }
    }

    job.OpenProjectArgument();
    // What the command line changed or opened does not count as an edit by the user.
    book.SetEdited(false);

    if (cmd.HasSwitch(SwitchRun) && run.ToolSolveEnabled()) run.ToolSolveExecute();

    // Taken once, after the solve had its chance to start, so the finish and the batch step below
    // decide on the same state.
    const bool active = run.RunActive();
    const bool runOrPrint = cmd.HasSwitch(SwitchRun) || cmd.HasSwitch(SwitchPrint);
    // BatchList tests true while it holds a list, even an empty one. The last batch line, taken
    // off the list already, is therefore finished like the others.
    if (!active && (runOrPrint || job.BatchList())) run.CMDLineFinish();

    RestoreCommandLineSettings(backup, job.Store().Store());

    // With an empty list a step is still queued, because it is that step which ends the program.
    // While a run is active no step is queued here.
    if (job.BatchList() && !active) job.QueueBatchStep();
}

void BatchStep(ICommandLineJob& job) {
    std::optional<QStringList>& batch = job.BatchList();
    // With lines A and B, the first step takes A and leaves B, the second takes B and leaves an
    // empty list, and the third falls through to the end of the program.
    if (batch && !batch->isEmpty()) {
        job.Book().RectPackingFree();
        // From here on the helpers of TCommandLine read this line instead of the process
        // arguments, so it must be set before ApplyCommandLine.
        job.CommandLine().CMDParamLine = batch->takeFirst();
        ApplyCommandLine(job);
        return;
    }
    // Goes from an empty list to no list, so that later tests of BatchList are false. Clearing the
    // line puts the process arguments back in force.
    batch.reset();
    job.CommandLine().CMDParamLine.clear();
    RequestApplicationEnd();
}

} // namespace tvm
