#include "sheets/ListFiles.h"

#include "sheets/ListFormats.h"

namespace tvm {

std::vector<std::string> ReadListFile(const QString& fileName, TTextEncoding encoding) {
    return SplitLines(ReadTextFile(fileName, encoding).toStdString());
}

void WriteListFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding) {
    WriteTextFile(fileName, QString::fromStdString(JoinCrLf(lines)), encoding);
}

} // namespace tvm
