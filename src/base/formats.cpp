/*
 * Makes the C locale, without group separators, the program's default, and formats times and dates
 * with fixed patterns.
 */
#include "formats.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

void fixNumberAndTimeFormats() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(c);
}

QString longTimeText(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")); }

QString fileDateTimeText(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
