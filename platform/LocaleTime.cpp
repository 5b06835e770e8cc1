#include "platform/LocaleTime.h"

namespace tvm {

QString LongTimeText(const QLocale& locale, const QTime& time) {
    // Drop the time-zone field 't' (outside quoted text) and the blanks around it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        kept += c;
    }
    return locale.toString(time, kept.simplified());
}

} // namespace tvm
