#pragma once
// The program's user-interface font and the places of windows kept in the
// settings section "Position".

#include "platform/UiFont.h"

#include <QRect>
#include <QString>

class QWidget;

namespace tvm {

class TSettingsIniFile;

// Gives a window the user-interface font (the size stays).
void SetFormFont(QWidget* form);

// The whole virtual desktop.
QRect DesktopRect();

// Stores left, top, width and height as ident + "Left" ... when the window
// is larger than 30 x 30 pixels.
void WriteWindowPosition(TSettingsIniFile& ri, QWidget* form, const QString& ident);

// Restores the stored place (and size unless posOnly), the window's current
// values being the defaults, and pulls the window onto the desktop.
void ReadWindowPosition(TSettingsIniFile& ri, QWidget* form, const QString& ident, bool posOnly);

// Restores the stored size, the current one being the default.
void ReadWindowSize(TSettingsIniFile& ri, QWidget* form, const QString& ident);

} // namespace tvm
