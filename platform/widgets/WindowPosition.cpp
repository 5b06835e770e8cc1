#include "platform/widgets/WindowPosition.h"

#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tvm {

namespace {

const QString PositionSection = QStringLiteral("Position");

} // namespace

void SetFormFont(QWidget* Form) {
    QFont font = Form->font();
    font.setFamily(UIFontName());
    Form->setFont(font);
}

QRect DesktopRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
}

void WriteWindowPosition(TSettingsIniFile& RI, QWidget* Form, const QString& Ident) {
    if (Form->width() <= 30 || Form->height() <= 30) return;
    RI.WriteInteger(PositionSection, Ident + QStringLiteral("Left"), Form->x());
    RI.WriteInteger(PositionSection, Ident + QStringLiteral("Top"), Form->y());
    RI.WriteInteger(PositionSection, Ident + QStringLiteral("Width"), Form->width());
    RI.WriteInteger(PositionSection, Ident + QStringLiteral("Height"), Form->height());
}

void ReadWindowSize(TSettingsIniFile& RI, QWidget* Form, const QString& Ident) {
    const int width = RI.ReadInteger(PositionSection, Ident + QStringLiteral("Width"), Form->width());
    const int height = RI.ReadInteger(PositionSection, Ident + QStringLiteral("Height"), Form->height());
    Form->resize(width, height);
}

void ReadWindowPosition(TSettingsIniFile& RI, QWidget* Form, const QString& Ident, bool PosOnly) {
    int left = RI.ReadInteger(PositionSection, Ident + QStringLiteral("Left"), Form->x());
    int top = RI.ReadInteger(PositionSection, Ident + QStringLiteral("Top"), Form->y());
    if (!PosOnly) ReadWindowSize(RI, Form, Ident);
    const QRect desktop = DesktopRect();
    if (left + Form->width() > desktop.width()) left = desktop.width() - Form->width();
    if (top + Form->height() > desktop.height()) top = desktop.height() - Form->height();
    Form->move(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

} // namespace tvm
