#pragma once
// The encoding option "/Encoding=" and the error log "/ErrorLog=".

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "platform/LocaleTime.h"
#include "platform/TextEncoding.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <optional>

namespace tvm {

// The encoding named by "/Encoding=": ANSI when absent or empty; an unknown
// value gives ANSI and records exit code 201.
TTextEncoding GetOutputEncoding(const TCommandLine& cmdLine, TExitCodes& codes);

// Appends a block to the file named by "/ErrorLog=" when codes were recorded:
// the file's earlier lines, the date and time, then one line "code,text" per
// recorded code in ascending order, in the "/Encoding=" encoding with CR LF
// line ends. The file is replaced through a temporary file, so a failed write
// keeps the earlier lines. A failure sets the process exit code to 221. The
// list is emptied once the block is written.
void WriteErrorLog(const TCommandLine& cmdLine, TExitCodes& codes,
                   const QDateTime& now = QDateTime::currentDateTime());

// The lines of a text file decoded by its byte-order mark, else as UTF-8 when
// valid, else CP932; nothing when it cannot be read or decoded. A final line
// end does not start another line.
std::optional<QStringList> ReadTextFileLines(const QString& fileName);

// Batch lines that are not run: blank ones and those starting with "REM ".
bool IsDroppedBatchLine(const QString& line);

} // namespace tvm
