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
QByteArray EncodeFileHistory(const QStringList& Files);
// Nothing when the bytes are not UTF-8 text; blank lines are dropped.
std::optional<QStringList> DecodeFileHistory(const QByteArray& Bytes);

// The stored list; empty when it is missing or cannot be read.
QStringList ReadFileHistory(const TSettingsIniFile& RI);
void WriteFileHistory(TSettingsIniFile& RI, const QStringList& Files);

// At most Limit entries (a negative limit keeps none).
QStringList CutFileHistory(QStringList Files, int Limit);

// File moved (or put) to the top, the list then cut to Limit. Paths are
// compared as the file system does, with their letter case.
QStringList AddedToFileHistory(QStringList Files, const QString& File, int Limit);

// The list without File.
QStringList RemovedFromFileHistory(QStringList Files, const QString& File);

// Whether opening or saving File makes it a recent file: not when it lies in
// the folder of the recovery copies (TempFolder) or below it.
bool RemembersFile(const QString& File, const QString& TempFolder);

// The menu item of entry Index (from 0): "&1 " ... "&10 " before the first
// ten, then the full path or the file name alone. Ampersands of the name
// are doubled so the menu shows them.
QString FileHistoryCaption(int Index, const QString& File, bool FullPath);

} // namespace tvm
