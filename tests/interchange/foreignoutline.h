/*
 * Renders a store as indented text lines that tests can compare with expected output. outline
 * walks the systems in store order. Under each system it writes its trunk settings and bandplans,
 * then its sites with their plans and trunk frequencies, then its groups with their trunk
 * frequencies, channels and talkgroups. Each child loop scans the whole record list and filters by
 * owner index, so records keep store order within their parent, and a record whose owner matches
 * nothing never appears. Nesting shows only as two leading spaces per level. Frequencies pass
 * through scannerToDisplayFreq and tones through toneName, rather than appearing as stored.
 */
#pragma once

// The programming of a store as short indented lines, records in the order the tree shows
// them: what an import made can be read and compared at a glance.

#include "model/codes.h"
#include "model/programmingstore.h"

#include <QStringList>

// Each of the three base/step/offset triples is printed with 12 significant digits, so plan values
// are not rounded to the default six.
inline QString planText(const TVTBandplan& b) {
  QStringList values;
  for (double v :
       {b.Base1, b.Step1, b.Offset1, b.Base2, b.Step2, b.Offset2, b.Base3, b.Step3, b.Offset3})
    values << QString::number(v, 'g', 12);
  // The nine-argument arg fills %1 to %9 in one pass, so a value cannot be taken for a later
  // placeholder.
  return QStringLiteral("plan %1/%2/%3 %4/%5/%6 %7/%8/%9")
      .arg(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
           values[8]);
}

// Shared by sites and groups, because a trunk frequency's GroupIndex may name either one. owner is
// that site or group index, and the lines sit one level below it.
inline void outlineTrunkFrequencies(const ProgrammingStore& s, qint32 owner, QStringList& out) {
  for (int i = 0; i < s.trunkFrequencies.size(); ++i) {
    const TVTTrunkFrequency& t = s.trunkFrequencies[i];
    if (t.GroupIndex == owner)
      out << QStringLiteral("    tf %1 lcn%2 lo%3")
                 .arg(scannerToDisplayFreq(t.Frequency), t.LCN)
                 .arg(t.Lockout);
  }
}

inline QStringList outline(const ProgrammingStore& s) {
  QStringList out;
  // Appends " deleted" only for flagged records, so live records carry no marker at all.
  const auto deleted = [](bool d) { return d ? QStringLiteral(" deleted") : QString(); };
  for (int si = 0; si < s.systems.size(); ++si) {
    const TVTSystem& sys = s.systems[si];
    // After the two-string arg fills %1 and %2, each single-value arg replaces the lowest %n still
    // left, so the chained calls fill %3 to %9 in order.
    out << QStringLiteral("%1 %2 qk%3 hold%4 delay%5 lo%6 skip%7 att%8 rec%9")
               .arg(sys.Type, sys.Name)
               .arg(sys.QuickKey)
               .arg(sys.Hold)
               .arg(sys.Delay)
               .arg(sys.Lockout)
               .arg(sys.Skip)
               .arg(sys.Attenuation)
               .arg(sys.Record);
    // The trunk line appears only when value gives a non-null pointer for the position findTrunk
    // reports for this system.
    if (const TVTTrunk* t = s.trunks.value(s.findTrunk(sys.Index)))
      out << QStringLiteral("  trunk scan%1 status%2 end%3 icall%4")
                 .arg(t->IDSearchScan)
                 .arg(t->MotorolaStatus)
                 .arg(t->MotorolaEnd)
                 .arg(t->ICall);
    // Bandplans are matched on Index alone, without looking at their CommandSet.
    for (int b = 0; b < s.bandplans.size(); ++b)
      if (s.bandplans[b].Index == sys.Index)
        out << QStringLiteral("  ") + planText(s.bandplans[b]);
    for (int i = 0; i < s.sites.size(); ++i) {
      const TVTSite& site = s.sites[i];
      if (site.SystemIndex != sys.Index)
        continue;
      out << QStringLiteral("  site %1 type%2 qk%3").arg(site.Name, site.Type).arg(site.QuickKey);
      for (int b = 0; b < s.bandplans.size(); ++b)
        if (s.bandplans[b].Index == site.Index)
          out << QStringLiteral("    ") + planText(s.bandplans[b]);
      // A site's trunk frequencies follow its plans, before the next site begins.
      outlineTrunkFrequencies(s, site.Index, out);
    }
    for (int gi = 0; gi < s.groups.size(); ++gi) {
      const TVTGroup& g = s.groups[gi];
      if (g.SystemIndex != sys.Index)
        continue;
      out << QStringLiteral("  %1 %2 qk%3 lo%4%5")
                 .arg(g.Type, g.Name)
                 .arg(g.QuickKey)
                 .arg(g.Lockout)
                 .arg(deleted(g.Delete));
      // A group's trunk frequencies come before its channels and talkgroups.
      outlineTrunkFrequencies(s, g.Index, out);
      for (int c = 0; c < s.channels.size(); ++c) {
        const TVTChannel& ch = s.channels[c];
        if (ch.GroupIndex != g.Index)
          continue;
        // The channel line is built from two strings because one arg chain reaches only %9. The
        // second string carries the alert level, the record flag and the deleted marker.
        out << QStringLiteral("    %1 %2 %3 %4 tlo%5 lo%6 pri%7 att%8 alert%9")
                       .arg(scannerToDisplayFreq(ch.Frequency), ch.Name, ch.Modulation,
                            toneName(ch.CTCSSDCS))
                       .arg(ch.ToneLockout)
                       .arg(ch.Lockout)
                       .arg(ch.Priority)
                       .arg(ch.Attenuation)
                       .arg(ch.AlertTone) +
                   QStringLiteral("/%1 rec%2%3")
                       .arg(ch.AlertToneLevel)
                       .arg(ch.Record)
                       .arg(deleted(ch.Delete));
      }
      for (int t = 0; t < s.talkgroups.size(); ++t) {
        const TVTTalkgroupID& tg = s.talkgroups[t];
        if (tg.GroupIndex == g.Index)
          out << QStringLiteral("    id %1 %2 lo%3 alert%4/%5%6")
                     .arg(tg.TGID, tg.Name)
                     .arg(tg.Lockout)
                     .arg(tg.AlertTone)
                     .arg(tg.AlertToneLevel)
                     .arg(deleted(tg.Delete));
      }
    }
  }
  return out;
}
