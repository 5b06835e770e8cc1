#include "results/ResultFiles.h"

#include "engine/RectPacking.h"
#include "results/LineModeText.h"
#include "sheets/ListFormats.h"

#include <exception>
#include <filesystem>

namespace tvm {

namespace {

// The file's text: one line per record, whatever its texts hold.
QString FileText(const std::vector<std::string>& lines) {
    std::vector<std::string> records;
    records.reserve(lines.size());
    for (const std::string& line : lines)
        records.push_back(OneLineText(line));
    return QString::fromStdString(JoinCrLf(records));
}

} // namespace

QByteArray ResultFileBytes(const std::vector<std::string>& lines, TTextEncoding encoding) {
    return EncodeTextFile(FileText(lines), encoding, ExportUnencodable(encoding));
}

bool WriteResultFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding,
                     std::string* errorMessage) {
    try {
        WriteTextFile(fileName, FileText(lines), encoding, ExportUnencodable(encoding));
        return true;
    } catch (const std::exception& e) {
        if (errorMessage != nullptr) *errorMessage = e.what();
        return false;
    }
}

std::vector<std::string> TextReportLines(const TSheet& sheet, std::string_view fileName,
                                         const TResultTextOptions& options) {
    const std::string ext = std::filesystem::path(std::string(fileName)).extension().string();
    if (SameTextAscii(ext, ".csv")) return SaveToLayoutCSVData(sheet);
    if (sheet.RectPacking != nullptr && sheet.RectPacking->LineMode())
        return LineModeTextLines(sheet, options);
    return MakeTextReport(sheet, options);
}

} // namespace tvm
