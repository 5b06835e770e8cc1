#include "results/ResultFiles.h"

#include "engine/RectPacking.h"
#include "platform/AtomicFile.h"
#include "results/LineModeText.h"
#include "sheets/ListFormats.h"

#include <exception>
#include <filesystem>

namespace tvm {

TTextEncoding GetExportEncoding(int index) { return ExportEncodingFromIndex(index); }

QByteArray ResultFileBytes(const std::vector<std::string>& lines, TTextEncoding encoding)
{
    const TUnencodable unencodable =
        encoding == TTextEncoding::Ascii ? TUnencodable::Question : TUnencodable::Fail;
    return EncodeTextFile(QString::fromStdString(JoinCrLf(lines)), encoding, unencodable);
}

bool WriteResultFile(const std::string& fileName, const std::vector<std::string>& lines, TTextEncoding encoding,
                     std::string* errorMessage)
{
    try {
        const QByteArray bytes = ResultFileBytes(lines, encoding);
        AtomicWriteFile(std::filesystem::path(fileName),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return true;
    } catch (const std::exception& e) {
        if (errorMessage != nullptr)
            *errorMessage = e.what();
        return false;
    }
}

std::vector<std::string> TextReportLines(const TSheet& sheet, std::string_view fileName,
                                         const TResultTextOptions& options)
{
    const std::string ext = std::filesystem::path(std::string(fileName)).extension().string();
    if (SameTextAscii(ext, ".csv"))
        return SaveToLayoutCSVData(sheet);
    if (sheet.RectPacking != nullptr && sheet.RectPacking->LineMode())
        return LineModeTextLines(sheet, options);
    return MakeTextReport(sheet, options);
}

} // namespace tvm
