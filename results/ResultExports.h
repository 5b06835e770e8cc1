// The result exports of the main window without their dialogs: pictures of one layout or of
// all layouts, the result lists and the text report, with the folders, encoding and file type
// kept in the settings section "SavedDir" (written only after a complete write).
#pragma once

#include "results/FigureExport.h"
#include "results/ResultLists.h"

#include <QString>
#include <QStringList>
#include <string>

namespace tvm {

class TSettingsIniFile;
struct TSheet;

enum class TResultListKind { Parts, Sources, Remainder };

class TResultExportCommands {
public:
    explicit TResultExportCommands(TSettingsIniFile& ri) : RI(ri) {}

    // A folder value of "SavedDir"; the user's Documents folder when none is stored.
    QString Folder(const QString& value) const;
    int ExportEncodingIndex() const;
    // File type of the picture dialog (0-based index into its four types).
    int PictureFilterIndex() const;
    // File type of the text report dialog (0-based).
    int ReportFilterIndex() const;
    static QString ListFolderValue(TResultListKind kind);

    // One layout to a file by its extension; throws EFigureExportError.
    void SavePicture(TPanelSaw& layout, const QString& fileName, int filterIndex, double scale,
                     const TFigureExportOptions& options);
    // Every layout of the result; returns the failures (then nothing is stored); throws
    // EFigureExportError for an extension that is none of the four.
    QStringList SaveAllPictures(TRectPacking& result, const QString& chosenName, int filterIndex,
                                double scale, const TFigureExportOptions& options);
    // A result list of the sheet's shown result; throws when the file cannot be written.
    void ExportList(TResultListKind kind, const TSheet& sheet, const QString& fileName, int encodingIndex);
    // The layout lines for a CSV name, else the 1D text or the 2D text report.
    void ExportTextReport(const TSheet& sheet, const QString& fileName, int encodingIndex, int filterIndex,
                          const TResultTextOptions& options);

private:
    void StoreFolder(const QString& value, const QString& fileName);
    TSettingsIniFile& RI;
};

// The scale pictures are drawn at: the sheet's zoom, or one that makes the layout 800 pixels wide.
double PictureScale(const TSheet& sheet, const TPanelSaw& layout);

} // namespace tvm
