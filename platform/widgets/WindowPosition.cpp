/*
 * Keeps the places of windows in the settings and sets a window's font family. A place is stored
 * as separate integers under one ident, and the window's current values stand in for missing
 * entries. ReadWindowPosition restores the size through ReadWindowSize before it fits the window
 * to the desktop.
 */
#include "platform/widgets/WindowPosition.h"

#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tvm {

namespace {

const QString PositionSection = QStringLiteral("Position");

} // namespace

void SetFormFont(QWidget* form) {
    QFont font = form->font();
    font.setFamily(UIFontName());
    form->setFont(font);
}

QRect DesktopRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

void WriteWindowPosition(TSettingsIniFile& ri, QWidget* form, const QString& ident) {
    // A window this small writes nothing, so entries stored earlier remain.
    if (form->width() <= 30 || form->height() <= 30) return;
    ri.WriteInteger(PositionSection, ident + QStringLiteral("Left"), form->x());
    ri.WriteInteger(PositionSection, ident + QStringLiteral("Top"), form->y());
    ri.WriteInteger(PositionSection, ident + QStringLiteral("Width"), form->width());
    ri.WriteInteger(PositionSection, ident + QStringLiteral("Height"), form->height());
}

void ReadWindowSize(TSettingsIniFile& ri, QWidget* form, const QString& ident) {
    const int width = ri.ReadInteger(PositionSection, ident + QStringLiteral("Width"), form->width());
    const int height = ri.ReadInteger(PositionSection, ident + QStringLiteral("Height"), form->height());
    form->resize(width, height);
}

void ReadWindowPosition(TSettingsIniFile& ri, QWidget* form, const QString& ident, bool posOnly) {
    int left = ri.ReadInteger(PositionSection, ident + QStringLiteral("Left"), form->x());
    int top = ri.ReadInteger(PositionSection, ident + QStringLiteral("Top"), form->y());
    // The size comes first because the fit below uses it. On a desktop 1920 wide, a window 800
    // wide stored at 1500 moves to 1120; one 2000 wide would get -80 and lands at 0.
    if (!posOnly) ReadWindowSize(ri, form, ident);
    const QRect desktop = DesktopRect();
    if (left + form->width() > desktop.width()) left = desktop.width() - form->width();
    if (top + form->height() > desktop.height()) top = desktop.height() - form->height();
    form->move(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

} // namespace tvm
