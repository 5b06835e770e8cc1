#pragma once
// Times of day as the user's locale writes them.

#include <QLocale>
#include <QString>
#include <QTime>

namespace tvm {

// A time in the locale's long time format without the time zone.
QString LongTimeText(const QLocale& locale, const QTime& time);

} // namespace tvm
