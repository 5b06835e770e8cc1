/*
 * Hands out the icons, MIME types and desktop entry built into the program, reading them by name
 * through EmbeddedDesktopFile; only the desktop entry is altered on the way.
 */
#include "app/DesktopFiles.h"

#include <QPixmap>

namespace tvm {

// The files of app/desktop and the icon sizes made from the SVG, built in by the build.
QByteArray EmbeddedDesktopFile(const QString& name);

namespace {

QByteArray Resource(const QString& name) {
    return EmbeddedDesktopFile(name);
}

QString AppId() {
    return QString::fromLatin1(DesktopAppId);
}

} // namespace

QList<int> ProgramIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QByteArray ProgramIconPng(int size) {
    // Sizes outside the list are turned away before a resource name is built from them.
    if (!ProgramIconSizes().contains(size)) return {};
    return Resource(QStringLiteral("icons/%1.png").arg(size));
}

QByteArray ProgramIconSvg() {
    return Resource(QStringLiteral("tavelmorin.svg"));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : ProgramIconSizes()) {
        QPixmap pixmap;
        // A size whose bytes do not decode as PNG is left out, and the icon keeps the others.
        if (pixmap.loadFromData(ProgramIconPng(size), "PNG")) icon.addPixmap(pixmap);
    }
    return icon;
}

QStringList MimeTypeIconNames() {
    return {QStringLiteral("application-x-tavelmorin-project"),
            QStringLiteral("application-x-tavelmorin-legacy-project"),
            QStringLiteral("application-x-tavelmorin-batch")};
}

QByteArray MimeTypesXml() {
    return Resource(AppId() + QStringLiteral(".xml"));
}

QByteArray DesktopEntry(const QString& exec) {
    QStringList lines = QString::fromUtf8(Resource(AppId() + QStringLiteral(".desktop"))).split(u'\n');
    // Matches at the start of the line only, so a "TryExec=" line would stay. The text of exec
    // goes in unchanged and must already be escaped.
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec="))) line = QStringLiteral("Exec=") + exec;
    return lines.join(u'\n').toUtf8();
}

} // namespace tvm
