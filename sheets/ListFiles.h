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
// Writes the lines, each followed by CR LF, in an export encoding (with its byte-order mark);
// ASCII writes '?' for what it lacks. Text another encoding cannot write is refused with a
// message naming the character and its row (counted from 1).
void WriteListFile(const QString& fileName, const std::vector<std::string>& lines, TTextEncoding encoding);

} // namespace tvm

namespace tvm {

class TBoardSizeSetModel;
class TSettingsIniFile;
class TSheetBook;

// The list and memo export and import of the main window: the files, and the folders and
// encodings kept in the settings section "SavedDir" (written only after a complete transfer).
// Larger list or memo files are refused before they are read: a list of a million rows is far
// smaller, and reading more would hold the window for minutes.
inline constexpr qint64 kMaxImportFileBytes = 64LL * 1024 * 1024;

class TListFileCommands {
public:
    TListFileCommands(TSheetBook& book, TSettingsIniFile& ri) : Book(book), RI(ri) {}

    // The "SavedDir" value of a frame ("Parts", "Source", ...) and the list's name for titles.
    std::string SavedDirValue(const TBoardSizeSetModel& frame) const;
    std::string ListName(const TBoardSizeSetModel& frame) const;
    QString Folder(const std::string& savedDirValue) const;
    int ExportEncodingIndex() const;
    int ImportEncodingIndex() const;

    // Writes the frame's CSV lines; throws when the file cannot be written (nothing stored).
    void ExportList(const TBoardSizeSetModel& frame, const QString& fileName, int encodingIndex);
    // Replaces the frame's rows by the file's; the document is marked edited and the active
    // sheet's results go. Throws when the file cannot be read or decoded, or its text is no
    // list: then the grid, the folder and the encoding stay as they were.
    void ImportList(TBoardSizeSetModel& frame, const QString& fileName, int encodingIndex);
    void ExportMemo(const std::vector<std::string>& lines, const QString& fileName, int encodingIndex);
    // The memo's new lines; throws as ImportList.
    std::vector<std::string> ImportMemo(const QString& fileName, int encodingIndex);

private:
    void CheckImportSize(const QString& fileName) const;
    void StoreFolder(const std::string& savedDirValue, const QString& fileName);

    TSheetBook& Book;
    TSettingsIniFile& RI;
};

} // namespace tvm
