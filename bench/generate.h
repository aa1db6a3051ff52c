/*
 * Fills a programming store with records in fixed proportions for the benchmarks, taking every new
 * index from the store's nextIndex except where a trunk or bandplan shares an existing one.
 */
#pragma once

// Generated programming for the benchmarks.

#include "model/programmingstore.h"

namespace bench {

// Per 5,000 channels: 100 systems (half trunked), 400 groups, 50 sites with 10 trunk
// frequencies each, 5,000 talkgroups and 50 bandplans.
inline void generate(ProgrammingStore& s, int channels) {
  // Integer division: 25,000 channels gives scale 5, 7,500 gives 1, and anything under 5,000 gives
  // 0 and generates nothing; the channel count made is 5,000 × scale (50 conventional systems × 4
  // groups × 25).
  const int scale = channels / 5000;
  for (int sys = 0; sys < 100 * scale; ++sys) {
    const bool trunked = sys % 2 == 1;
    const qint32 si = s.nextIndex();
    s.systems.append({.Index = si,
                      .Type = trunked ? QStringLiteral("MOT2") : QStringLiteral("CNV"),
                      .Name = QStringLiteral("System %1").arg(sys),
                      .QuickKey = sys % 100,
                      .Modulation = QStringLiteral("AUTO"),
                      .APCO = QStringLiteral("AUTO")});
    if (trunked) {
      // The trunk record reuses the system's index instead of drawing a new one.
      s.trunks.append({.Index = si, .FleetMap = 1});
      const qint32 site = s.nextIndex();
      s.sites.append({.Index = site,
                      .Type = QStringLiteral("M82S"),
                      .Name = QStringLiteral("Site"),
                      .SystemIndex = si});
      // The bandplan reuses the site's index.
      s.bandplans.append({.Index = site, .CommandSet = 2, .Base1 = 8510125, .Step1 = 250});
      for (int t = 0; t < 10; ++t)
        s.trunkFrequencies.append(
            {.Index = s.nextIndex(),
             .Frequency = QStringLiteral("0851%1").arg(t * 125, 4, 10, QLatin1Char('0')),
             .SystemIndex = si,
             .GroupIndex = site});
    }
    for (int g = 0; g < 4; ++g) {
      const qint32 gi = s.nextIndex();
      s.groups.append({.Index = gi,
                       .SystemIndex = si,
                       .Type = trunked ? QStringLiteral("T") : QStringLiteral("C"),
                       .Name = QStringLiteral("Group %1").arg(g)});
      for (int c = 0; c < 25; ++c) {
        if (trunked)
          s.talkgroups.append({.Index = s.nextIndex(),
                               .Name = QStringLiteral("Talkgroup %1").arg(c),
                               .TGID = QString::number(1000 + c),
                               .SystemIndex = si,
                               .GroupIndex = gi});
        else
          s.channels.append(
              {.Index = s.nextIndex(),
               .GroupIndex = gi,
               .SystemIndex = si,
               .Name = QStringLiteral("Channel %1").arg(c),
               .Frequency = QStringLiteral("0155%1").arg(c * 125, 4, 10, QLatin1Char('0')),
               .Modulation = QStringLiteral("NFM"),
               .CTCSSDCS = 64 + c});
      }
    }
  }
}

} // namespace bench
