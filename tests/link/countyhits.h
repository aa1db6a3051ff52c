#pragma once

// Conventional NFM receptions of the "County" system for the simulator's scenarios.

#include "simreception.h"

namespace linktest {

inline vsim::Reception countyHit(qint64 startMs, qint64 durationMs, const QString& frequency,
                                 const QString& group, const QString& channel) {
  vsim::Reception r;
  r.startMs = startMs;
  r.durationMs = durationMs;
  r.frequency = frequency;
  r.modulation = QStringLiteral("NFM");
  r.name1 = QStringLiteral("County");
  r.name2 = group;
  r.name3 = channel;
  return r;
}

} // namespace linktest
