// List and memo text files in the encodings of the file dialogs.
#pragma once

#include "platform/TextEncoding.h"

#include <QString>
#include <string>
#include <vector>

namespace tvm {

// The lines of a text file read in an import encoding (ByBom: by byte-order mark, else ANSI).
// Throws when the file cannot be read or its bytes do not decode.
std::vector<std::string> ReadListFile(const QString& fileName, TTextEncoding encoding);
// Writes the lines, each followed by CR LF, in an export encoding (with its byte-order mark).
void WriteListFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding);

} // namespace tvm
