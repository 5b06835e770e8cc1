#include "app/DesktopFiles.h"

#include <QPixmap>

namespace tvm {

// The files of app/desktop and the icon sizes made from the SVG, built in by the build.
QByteArray EmbeddedDesktopFile(const QString& Name);

namespace {

QByteArray Resource(const QString& Name) {
    return EmbeddedDesktopFile(Name);
}

QString AppId() {
    return QString::fromLatin1(DesktopAppId);
}

} // namespace

QList<int> ProgramIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QByteArray ProgramIconPng(int Size) {
    if (!ProgramIconSizes().contains(Size)) return {};
    return Resource(QStringLiteral("icons/%1.png").arg(Size));
}

QByteArray ProgramIconSvg() {
    return Resource(QStringLiteral("tavelmorin.svg"));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : ProgramIconSizes()) {
        QPixmap pixmap;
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

QByteArray DesktopEntry(const QString& Exec) {
    QStringList lines = QString::fromUtf8(Resource(AppId() + QStringLiteral(".desktop"))).split(u'\n');
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec="))) line = QStringLiteral("Exec=") + Exec;
    return lines.join(u'\n').toUtf8();
}

} // namespace tvm
