#pragma once
// The program's version, the operating system's version, and the per-user
// registration of the project file type.

#include <QString>

namespace tvm {

// Product name of the version resource.
inline constexpr const char* ProductNameText = "Lumen Tascade";
inline constexpr const char* LegalCopyrightText = "Copyright (C) Lumen Tascade";

// The application title, also the caption of every message box.
QString ApplicationTitle();

// A string of the program's version resource ("ProductName", "ProductVersion",
// "FileVersion", "LegalCopyright"); empty for a name it does not hold. "ProductVersion" is given
// as a decimal number (see ProductVersionNumber).
QString GetVersionInfo(const QString& keyWord);

// Keeps the first '.' of a version text and drops the others: "2.1.5" gives
// "2.15", "2.1.5.0" gives "2.150"; a text without '.' gets one in front.
QString ProductVersionNumber(const QString& versionText);

// The running kernel's version as major.minor.build, or empty.
QString GetWindowsVersion();

// Associates the program's file types with the program for the current user:
// under $XDG_DATA_HOME the same desktop entry, MIME types (projects, older
// projects, batch files) and icons as the install lays out, the entry's
// command naming exeName. params "%1" stands for the opened file. Returns 1
// when written, -1 when the extension ext is already registered (nothing is
// changed), 0 when it was not written.
int RegisterFileType(const QString& exeName, const QString& params, const QString& ext, const QString& progId,
                     const QString& description);

// Quotes one argument of a desktop entry's Exec key (without the key-file
// escaping of backslashes, which the writer adds).
QString DesktopExecQuote(const QString& arg);

} // namespace tvm
