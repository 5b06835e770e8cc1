#include "results/ResultExports.h"

#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "results/LineModeText.h"
#include "sheets/ListFiles.h"
#include "sheets/Sheet.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace tvm {

namespace {
const QString kSavedDir = QStringLiteral("SavedDir");
}

QString TResultExportCommands::Folder(const QString& value) const {
    return RI.ReadString(kSavedDir, value,
                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

int TResultExportCommands::ExportEncodingIndex() const {
    return RI.ReadInteger(kSavedDir, QStringLiteral("ExportEncoding"), 0);
}

// The stored indexes count the file types from 1, 0 also naming the first.
int TResultExportCommands::PictureFilterIndex() const {
    return std::clamp(RI.ReadInteger(kSavedDir, QStringLiteral("SavePictureDialog"), 0) - 1, 0, 3);
}

int TResultExportCommands::ReportFilterIndex() const {
    return std::clamp(RI.ReadInteger(kSavedDir, QStringLiteral("ReportSaveTextFileDialogFilterIndex"), 1) - 1,
                      0, 2);
}

QString TResultExportCommands::ListFolderValue(TResultListKind kind) {
    switch (kind) {
    case TResultListKind::Parts:
        return QStringLiteral("PartsData");
    case TResultListKind::Sources:
        return QStringLiteral("SourceData");
    case TResultListKind::Remainder:
        break;
    }
    return QStringLiteral("SpaceData");
}

void TResultExportCommands::StoreFolder(const QString& value, const QString& fileName) {
    RI.WriteString(kSavedDir, value, QFileInfo(fileName).absolutePath());
}

void TResultExportCommands::SavePicture(TPanelSaw& layout, const QString& fileName, int filterIndex,
                                        double scale, const TFigureExportOptions& options) {
    SaveLayoutFigure(layout, fileName, scale, options);
    StoreFolder(QStringLiteral("EMF"), fileName);
    RI.WriteInteger(kSavedDir, QStringLiteral("SavePictureDialog"), filterIndex + 1);
}

QStringList TResultExportCommands::SaveAllPictures(TRectPacking& result, const QString& chosenName,
                                                   int filterIndex, double scale,
                                                   const TFigureExportOptions& options) {
    const QStringList failures = ExportLayoutSeries(result, chosenName, scale, options);
    if (failures.isEmpty()) {
        StoreFolder(QStringLiteral("EMF"), chosenName);
        RI.WriteInteger(kSavedDir, QStringLiteral("SavePictureDialog"), filterIndex + 1);
    }
    return failures;
}

void TResultExportCommands::ExportList(TResultListKind kind, const TSheet& sheet, const QString& fileName,
                                       int encodingIndex) {
    const std::vector<std::string> lines = kind == TResultListKind::Parts     ? SaveToPartsCSVData(sheet)
                                           : kind == TResultListKind::Sources ? SaveToSourcesCSVData(sheet)
                                                                              : SaveToSpaceCSVData(sheet);
    WriteListFile(fileName, lines, ExportEncodingFromIndex(encodingIndex));
    RI.WriteInteger(kSavedDir, QStringLiteral("ExportEncoding"), encodingIndex);
    StoreFolder(ListFolderValue(kind), fileName);
}

void TResultExportCommands::ExportTextReport(const TSheet& sheet, const QString& fileName, int encodingIndex,
                                             int filterIndex, const TResultTextOptions& options) {
    std::vector<std::string> lines;
    if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("CSV"))
        lines = SaveToLayoutCSVData(sheet);
    else if (sheet.RectPacking != nullptr && sheet.RectPacking->LineMode())
        lines = LineModeTextLines(sheet, options);
    else
        lines = MakeTextReport(sheet, options);
    WriteListFile(fileName, lines, ExportEncodingFromIndex(encodingIndex));
    RI.WriteInteger(kSavedDir, QStringLiteral("ExportEncoding"), encodingIndex);
    StoreFolder(QStringLiteral("LineModeMemo"), fileName);
    RI.WriteInteger(kSavedDir, QStringLiteral("ReportSaveTextFileDialogFilterIndex"), filterIndex + 1);
}

double PictureScale(const TSheet& sheet, const TPanelSaw& layout) {
    if (sheet.ZoomRatio > 0) return sheet.ZoomRatio;
    const std::int32_t w = std::max(1, layout.FrameSize().cx);
    return 800.0 / w;
}

} // namespace tvm
