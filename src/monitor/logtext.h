#pragma once

// The texts the logs are made of: a hit's identity, the detail log's group and entry lines,
// durations, and the dates the log files hold.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct TVTLogHit;

namespace logtext {

// The frequency as the logs show it: display form, or the talkgroup as it stands.
QString frequency(const TVTLogHit& hit);
// What makes two hits the same log row. frequency in display form; the tone by its code.
QString identity(const QString& system, const QString& group, const QString& channel,
                 const QString& frequency, int toneCode);
// "<frequency> <unit>": a talkgroup has no unit and keeps the blank.
QString frequencyWithUnit(const QString& frequency);
// "<system> / <group> / <channel> (<frequency> <unit>)".
QString groupLine(const QString& system, const QString& group, const QString& channel,
                  const QString& frequency);
// "hh:mm:ss"; hours go past 24 rather than wrap.
QString duration(qint64 seconds);
// The form dates are written in, and the reader that also takes the locale's short date.
QString dateTime(const QDateTime& when);
QDateTime parseDateTime(const QString& text);
// A talkgroup has no decimal point.
inline bool isTalkgroup(const QString& frequency) {
  return !frequency.contains(u'.');
}

} // namespace logtext
