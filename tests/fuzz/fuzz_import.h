/*
 * Provides the check every foreign-import fuzz target runs once its reader has finished.
 * checkImported walks each kind of record in the store in a fixed order. Groups and sites come
 * before channels, talkgroups and trunk frequencies, because their loops fill the maps that say
 * which system owns a group or site index, and the later loops are judged against those maps. The
 * first breach found goes through importFault, which prints it and aborts, so the fuzzer keeps the
 * input that caused it.
 */
#pragma once

// What every foreign import must leave behind, whatever bytes it read: each new record
// belongs to a system (and group or site) that exists, indexes are unique, names are what
// the scanner takes and frequencies are in scanner form. A breach aborts the fuzzer.

#include "model/codes.h"
#include "model/programmingstore.h"

#include <QSet>
#include <cstdio>
#include <cstdlib>

// Prints the label and the offending value on stderr, then aborts. It never returns, so each
// caller's check ends at its first fault.
inline void importFault(const char* what, const QString& detail) {
  std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
  std::abort();
}

inline void checkImported(const ProgrammingStore& s) {
  // One set is shared by all record kinds, so a group and a channel with the same index count as a
  // clash, just as two channels would.
  QSet<qint32> indexes;
  const auto unique = [&](qint32 index, const char* kind) {
    if (indexes.contains(index))
      importFault("index used twice", QString::fromLatin1(kind) + QString::number(index));
    indexes.insert(index);
  };
  // The program's own name for a trunked system's group of frequencies is longer than the
  // scanner's 16 characters; the scanner is sent its first 16.
  const auto name = [](const QString& n) {
    // A name also fails, whatever its length, when filterName returns anything other than the name
    // itself.
    if ((n.size() > 16 && n != QLatin1String("Trunk Frequencies")) || filterName(n) != n)
      importFault("name the scanner cannot take", n);
  };
  // Scanner form is exactly eight characters that digitsOnly leaves unchanged, for example
  // 01552350, the stored form the paste tests expect for 155.2350.
  const auto frequency = [](const QString& f) {
    if (f.size() != 8 || digitsOnly(f) != f)
      importFault("frequency not in scanner form", f);
  };
  // The group and site loops fill these maps, and the channel, talkgroup and trunk frequency loops
  // read them, so those later loops must stay below.
  QHash<qint32, qint32> groupSystem, siteSystem;
  for (int i = 0; i < s.systems.size(); ++i) {
    unique(s.systems[i].Index, "system ");
    name(s.systems[i].Name);
    // The type must be among the codes systemTypeCodes gives for either command set, 1 or 2.
    if (!systemTypeCodes(1).contains(s.systems[i].Type) &&
        !systemTypeCodes(2).contains(s.systems[i].Type))
      importFault("system type unknown", s.systems[i].Type);
  }
  for (int i = 0; i < s.groups.size(); ++i) {
    const TVTGroup& g = s.groups[i];
    unique(g.Index, "group ");
    name(g.Name);
    if (s.findSystem(g.SystemIndex) < 0)
      importFault("group without its system", g.Name);
    groupSystem.insert(g.Index, g.SystemIndex);
  }
  for (int i = 0; i < s.sites.size(); ++i) {
    unique(s.sites[i].Index, "site ");
    name(s.sites[i].Name);
    if (s.findSystem(s.sites[i].SystemIndex) < 0)
      importFault("site without its system", s.sites[i].Name);
    siteSystem.insert(s.sites[i].Index, s.sites[i].SystemIndex);
  }
  for (int i = 0; i < s.channels.size(); ++i) {
    const TVTChannel& c = s.channels[i];
    unique(c.Index, "channel ");
    name(c.Name);
    frequency(c.Frequency);
    // A group index missing from the map yields -2, so a channel naming no known group fails
    // unless its own SystemIndex is -2.
    if (groupSystem.value(c.GroupIndex, -2) != c.SystemIndex)
      importFault("channel outside its group's system", c.Name);
  }
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    const TVTTalkgroupID& t = s.talkgroups[i];
    unique(t.Index, "talkgroup ");
    name(t.Name);
    // Each character must be a digit, '-' or 'i'. An empty TGID passes this loop.
    for (QChar ch : t.TGID)
      if (!ch.isDigit() && ch != QLatin1Char('-') && ch != QLatin1Char('i'))
        importFault("talkgroup ID with other characters", t.TGID);
    if (groupSystem.value(t.GroupIndex, -2) != t.SystemIndex)
      importFault("talkgroup outside its group's system", t.Name);
  }
  for (int i = 0; i < s.trunkFrequencies.size(); ++i) {
    const TVTTrunkFrequency& t = s.trunkFrequencies[i];
    unique(t.Index, "trunk frequency ");
    frequency(t.Frequency);
    // A trunk frequency's GroupIndex may name a group or a site. The group map is tried first,
    // then the site map, with -2 when neither holds it.
    const qint32 owner = groupSystem.value(t.GroupIndex, siteSystem.value(t.GroupIndex, -2));
    if (owner != t.SystemIndex)
      importFault("trunk frequency outside its system", t.Frequency);
  }
  // Trunk settings carry their system's index as their own Index, so each one must match an
  // existing system.
  for (int i = 0; i < s.trunks.size(); ++i)
    if (s.findSystem(s.trunks[i].Index) < 0)
      importFault("trunk settings without a system", QString::number(s.trunks[i].Index));
  // Every system whose type is not CNV counts as trunked, and the number of trunk settings must
  // equal that count.
  if (s.trunks.size() != [&] {
        int trunked = 0;
        for (int i = 0; i < s.systems.size(); ++i)
          trunked += s.systems[i].Type != QLatin1String("CNV");
        return trunked;
      }())
    importFault("trunk settings not one per trunked system", QString::number(s.trunks.size()));
  for (int i = 0; i < s.bandplans.size(); ++i) {
    const TVTBandplan& b = s.bandplans[i];
    // A bandplan's Index names a site when its CommandSet is 2 and a system otherwise.
    if ((b.CommandSet == 2 ? s.findSite(b.Index) : s.findSystem(b.Index)) < 0)
      importFault("bandplan without its owner", QString::number(b.Index));
  }
}
