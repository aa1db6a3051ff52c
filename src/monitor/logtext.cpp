/*
 * Builds and reads the text pieces of the logs as functions over strings and dates, with no state
 * kept between calls.
 */
#include "logtext.h"

#include "base/formats.h"
#include "loghit.h"
#include "model/codes.h"

#include <QLocale>

namespace logtext {

QString frequency(const TVTLogHit& hit) {
  return scannerToDisplayFreq(hit.Frequency);
}

QString identity(const QString& system, const QString& group, const QString& channel,
                 const QString& frequency, int toneCode) {
  // The four names are joined by "$$$" and the tone code follows after a slash, for example
  // "Sys$$$Grp$$$Ch$$$154.4300/0".
  const QString separator = QStringLiteral("$$$");
  return system + separator + group + separator + channel + separator + frequency +
         QLatin1Char('/') + QString::number(toneCode);
}

QString frequencyWithUnit(const QString& frequency) {
  return frequency + QLatin1Char(' ') + frequencyUnit(frequency);
}

QString groupLine(const QString& system, const QString& group, const QString& channel,
                  const QString& frequency) {
  const QString slash = QStringLiteral(" / ");
  return system + slash + group + slash + channel + QStringLiteral(" (") +
         frequencyWithUnit(frequency) + QLatin1Char(')');
}

QString duration(qint64 seconds) {
  // Negative seconds are clamped to zero. 3725 gives "01:02:05" and 90000 gives "25:00:00".
  seconds = qMax<qint64>(0, seconds);
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString dateTime(const QDateTime& when) {
  return fileDateTimeText(when);
}

QDateTime parseDateTime(const QString& text) {
  const QString trimmed = text.trimmed();
  // The fixed form is tried first. Only when it fails is the system locale's short date tried,
  // with two-digit and then one-digit hours. Any other text gives an invalid QDateTime.
  QDateTime when = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (when.isValid())
    return when;
  // Logs written before the fixed form used the locale's short date.
  const QLocale system = QLocale::system();
  const QString shortDate = system.dateFormat(QLocale::ShortFormat);
  for (const QString& time : {QStringLiteral("hh:mm:ss"), QStringLiteral("h:mm:ss")}) {
    when = system.toDateTime(trimmed, shortDate + QLatin1Char(' ') + time);
    if (when.isValid())
      return when;
  }
  return {};
}

} // namespace logtext
