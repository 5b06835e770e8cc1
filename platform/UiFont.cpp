#include "platform/UiFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace tvm {

QString UIFontName() {
    const QStringList installed = QFontDatabase::families();
    const auto has = [&installed](const QString& name) {
        return installed.contains(name, Qt::CaseInsensitive);
    };
    for (const char* name : {"Yu Gothic UI", "Meiryo UI", "MS UI Gothic", "Tahoma", "Noto Sans CJK JP"}) {
        const QString family = QString::fromLatin1(name);
        if (has(family)) return family;
    }
    return QGuiApplication::font().family();
}

} // namespace tvm
