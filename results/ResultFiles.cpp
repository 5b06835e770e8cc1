#include "results/ResultFiles.h"

#include "engine/RectPacking.h"
#include "results/LineModeText.h"
#include "sheets/ListFormats.h"

#include <exception>
#include <filesystem>

namespace tvm {

QByteArray ResultFileBytes(const std::vector<std::string>& lines, TTextEncoding encoding) {
    return EncodeTextFile(QString::fromStdString(JoinCrLf(lines)), encoding, ExportUnencodable(encoding));
}

bool WriteResultFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding,
                     std::string* errorMessage) {
    try {
        WriteTextFile(fileName, QString::fromStdString(JoinCrLf(lines)), encoding,
                      ExportUnencodable(encoding));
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
