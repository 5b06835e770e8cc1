#pragma once
// The program's desktop files, built into it: its icon in every size, its
// desktop entry and the MIME types of its files, as the install puts them
// under the prefix and the file-type registration writes them for the user.

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvm {

// The name of the desktop entry, the AppStream component, the MIME package and the icon.
inline constexpr const char* DesktopAppId = "org.tavelmorin.Tavelmorin";

// The sizes the icon is made in (square, pixels).
QList<int> ProgramIconSizes();
// The icon in one of those sizes as PNG bytes; empty for another size.
QByteArray ProgramIconPng(int size);
// The icon as SVG bytes.
QByteArray ProgramIconSvg();
// Every size of the icon, for the windows of the program.
QIcon ProgramIcon();

// The icon names of the MIME types of the program's files.
QStringList MimeTypeIconNames();
// The MIME types of the project, older project and batch files (shared MIME-info XML).
QByteArray MimeTypesXml();
// The desktop entry with exec as its command (the value as the file holds it, escaped).
QByteArray DesktopEntry(const QString& exec);

} // namespace tvm
