#pragma once

// Finished hits for the log tests, with a clock that moves on a minute per hit.

#include "monitor/loghit.h"

#include <QDateTime>

namespace logtest {

inline const QDateTime kDay(QDate(2026, 12, 13), QTime(9, 0));

// A conventional hit: frequency in the scanner's eight digits; a talkgroup when it has
// fewer than eight characters.
inline TVTLogHit hit(const QString& frequency, const QString& system = "County",
                     const QString& group = "Fire", const QString& channel = "Dispatch",
                     int tone = 0, int startMinute = 0, int seconds = 20) {
  TVTLogHit h;
  h.Frequency = frequency;
  if (frequency.size() < 8)
    h.Tgid = frequency;
  h.SystemName = system;
  h.GroupName = group;
  h.ChannelName = channel;
  h.Modulation = "NFM";
  h.Tone = tone;
  h.Start = kDay.addSecs(60 * startMinute);
  h.Last = h.Start.addSecs(seconds);
  h.Signal = 3;
  return h;
}

} // namespace logtest
