#pragma once
// The steps of applying a command line (or batch line) that need no window: the settings file of
// "/ConfigFile=", the sheet and program options, the list files and the batch file's lines.

#include "app/CmdLineOptions.h"

#include <QStringList>
#include <optional>

namespace tvm {

class TExitCodes;
class TOptionsModel;
class TSettingsIniFile;
class TSettingsStore;
class TSheetBook;

// "/ConfigFile=": unless "NoSaveCurrentConfig", the store is first exported to a backup file, whose
// name is returned (empty: none); then the named settings file is imported. A refused or failed
// file records its code.
QString ImportCommandLineSettings(const TCommandLine& CmdLine, TExitCodes& Codes, TSettingsStore& Store);
// The settings before the command line back from the backup, which is then removed.
void RestoreCommandLineSettings(const QString& Backup, TSettingsStore& Store);

// The sheet options of the command line applied to Sheet; the program-wide ones returned.
TCmdLineProgramOptions ApplyCommandLineSheetOptions(const TCommandLine& CmdLine, TExitCodes& Codes,
                                                    TSettingsIniFile& RI, const QString& LangExt,
                                                    TSheet& Sheet);
// The program-wide options into the options ("/SwapXY=" also into the store).
void ApplyCommandLineProgramOptions(const TCmdLineProgramOptions& Program, TOptionsModel& Options,
                                    TSettingsIniFile& RI);

// "/PartsPanel=", "/StocksPanel=" and "/FirstUsageStocksPanel=" into the book's list frames; a
// missing, special, oversized or unreadable file records its code.
void LoadCommandLineLists(const TCommandLine& CmdLine, TExitCodes& Codes, TSheetBook& Book);

// The first argument that names a project, a sheet document or an older project: File to open, or
// the text of the error log's line (Refusal, with exit code 100) for one that is missing or no regular
// file; both empty when there is none.
struct TProjectArgument {
    QString File;
    QString Refusal;
};
TProjectArgument FindProjectArgument(const TCommandLine& CmdLine);

// The lines of the batch file named among the process's arguments, without the dropped lines;
// nothing without a batch file, when it holds no line, or when it cannot be read (its code recorded).
std::optional<QStringList> ReadBatchFileLines(const QStringList& ProcessArgs, TExitCodes& Codes);

} // namespace tvm
