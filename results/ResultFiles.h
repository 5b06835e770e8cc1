// Result files: the bytes of a list of lines in an encoding, and the
// atomic writer that the export commands and the unattended finish use.
#pragma once

#include "platform/TextEncoding.h"
#include "results/ResultLists.h"
#include "sheets/Sheet.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// The bytes of a result file: the encoding's byte-order mark when it has one, then every line
// followed by CR LF. ASCII writes '?' for other characters; in the other encodings a character
// the encoding lacks throws ETextEncodingError.
QByteArray ResultFileBytes(const std::vector<std::string>& lines, TTextEncoding encoding);

// Writes the lines as ResultFileBytes through a temporary file in the target's folder and a
// rename. False on any failure, with the reason in errorMessage when given; the earlier file
// then stays as it was.
bool WriteResultFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding,
                     std::string* errorMessage = nullptr);

// The lines of the text report saved under fileName: layout lines for a name ending in ".csv"
// (any case), else the 1D text for a 1D result and the tab-separated report for a 2D result.
std::vector<std::string> TextReportLines(const TSheet& sheet, std::string_view fileName,
                                         const TResultTextOptions& options);

} // namespace tvm
