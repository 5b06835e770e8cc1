#pragma once
// The steps of applying a command line (or batch line) that need no window: the settings file of
// "/ConfigFile=", the sheet and program options, the list files and the batch file's lines.

#include "app/CmdLineOptions.h"
#include "sheets/Sheet.h"

#include <QStringList>
#include <optional>

namespace tvm {

class TExitCodes;
class TRunLifecycle;
class TOptionsModel;
class TSettingsIniFile;
class TSettingsStore;
class TSheetBook;

// "/ConfigFile=": unless "NoSaveCurrentConfig", the store is first exported to a backup file, whose
// name is returned (empty: none); then the named settings file is imported. A refused or failed
// file records its code.
QString ImportCommandLineSettings(const TCommandLine& cmdLine, TExitCodes& codes, TSettingsStore& store);
// The settings before the command line back from the backup, which is then removed.
void RestoreCommandLineSettings(const QString& backup, TSettingsStore& store);

// The sheet options of the command line applied to sheet; the program-wide ones returned.
TCmdLineProgramOptions ApplyCommandLineSheetOptions(const TCommandLine& cmdLine, TExitCodes& codes,
                                                    TSettingsIniFile& ri, const QString& langExt,
                                                    TSheet& sheet);
// The program-wide options into the options ("/SwapXY=" also into the store).
void ApplyCommandLineProgramOptions(const TCmdLineProgramOptions& program, TOptionsModel& options,
                                    TSettingsIniFile& ri);

// "/PartsPanel=", "/StocksPanel=" and "/FirstUsageStocksPanel=" into the book's list frames; a
// missing, special, oversized or unreadable file records its code.
void LoadCommandLineLists(const TCommandLine& cmdLine, TExitCodes& codes, TSheetBook& book);

// The first argument that names a project, a sheet document or an older project: File to open, or
// the text of the error log's line (Refusal, with exit code 100) for one that is missing or no regular
// file; both empty when there is none.
struct TProjectArgument {
    QString File;
    QString Refusal;
};
TProjectArgument FindProjectArgument(const TCommandLine& cmdLine);

// The lines of the batch file named among the process's arguments, without the dropped lines;
// nothing without a batch file, when it holds no line, or when it cannot be read (its code recorded).
std::optional<QStringList> ReadBatchFileLines(const QStringList& processArgs, TExitCodes& codes);

// What applying a command line needs of the program that runs it: the main window, or the job
// session without a window.
class ICommandLineJob {
public:
    virtual ~ICommandLineJob() = default;
    virtual TCommandLine& CommandLine() = 0;
    virtual TExitCodes& ExitCodes() = 0;
    virtual TSettingsIniFile& Store() = 0;
    virtual TOptionsModel& Options() = 0;
    virtual TSheetBook& Book() = 0;
    virtual TRunLifecycle& Run() = 0;
    virtual QString LangExt() = 0;
    // The batch file's lines still to run; none without a batch file.
    virtual std::optional<QStringList>& BatchList() = 0;
    virtual void SetThreadCount(int count) = 0;
    // The options in force applied as the options dialog's OK applies them.
    virtual void ApplyOptionsAsAfterOK() = 0;
    // The list frames take the sheet's kind, rotation, end processing and comment count.
    virtual void SetBoardSizeSetFrameMode(PSheet sheet) = 0;
    // The book's tabs changed: a tab bar follows at once.
    virtual void TabsChanged() {}
    // Opens the project argument, if any.
    virtual void OpenProjectArgument() = 0;
    // Runs BatchStep from the event loop.
    virtual void QueueBatchStep() = 0;
};

// Applies the command line in force to the active sheet in its order: the settings file, the
// options, the list files, the project argument, the solve under "Run"; when no run is active then,
// the unattended finish of a line with "Run" or "Print" or of a batch line, and the next batch step.
void ApplyCommandLine(ICommandLineJob& job);
// One batch step: the next line (the active sheet's results freed first), or the end of the program.
void BatchStep(ICommandLineJob& job);

} // namespace tvm
