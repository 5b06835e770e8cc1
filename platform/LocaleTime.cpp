#include "platform/LocaleTime.h"

namespace tvm {

QString LongTimeText(const QLocale& Locale, const QTime& Time) {
    // Drop the time-zone field 't' (outside quoted text) and the blanks around it.
    const QString format = Locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        kept += c;
    }
    return Locale.toString(Time, kept.simplified());
}

} // namespace tvm
