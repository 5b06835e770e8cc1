#pragma once
// The recent-file list at the end of the File menu: its order, its length,
// the files it never remembers and the bytes it is stored as.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tvm {

class TSettingsIniFile;

// Section and binary value of the stored list.
inline constexpr const char* FileHistorySection = "Option";
inline constexpr const char* FileHistoryValue = "FileHistoryList";

// The stored form: UTF-8 with its byte-order mark, every line ended by CR LF.
QByteArray EncodeFileHistory(const QStringList& files);
// Nothing when the bytes are not UTF-8 text; blank lines are dropped.
std::optional<QStringList> DecodeFileHistory(const QByteArray& bytes);

// The stored list; empty when it is missing or cannot be read.
QStringList ReadFileHistory(const TSettingsIniFile& ri);
void WriteFileHistory(TSettingsIniFile& ri, const QStringList& files);

// At most limit entries (a negative limit keeps none).
QStringList CutFileHistory(QStringList files, int limit);

// file moved (or put) to the top, the list then cut to limit. Paths are
// compared as the file system does, with their letter case.
QStringList AddedToFileHistory(QStringList files, const QString& file, int limit);

// The list without file.
QStringList RemovedFromFileHistory(QStringList files, const QString& file);

// Whether opening or saving file makes it a recent file: not when it lies in
// the folder of the recovery copies (tempFolder) or below it.
bool RemembersFile(const QString& file, const QString& tempFolder);

// The menu item of entry index (from 0): "&1 " ... "&10 " before the first
// ten, then the full path or the file name alone. Ampersands of the name
// are doubled so the menu shows them.
QString FileHistoryCaption(int index, const QString& file, bool fullPath);

} // namespace tvm
