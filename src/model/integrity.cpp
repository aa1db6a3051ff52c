/*
 * Repairs index clashes and misplaced records in a ProgrammingStore, and dumps its tree for
 * diagnosis. checkGroupIntegrity moves channels and talkgroup IDs that sit in a group of another
 * system into a "Lost Channels" or "Lost TGIDs" group, and marks such trunk frequencies deleted.
 * Most of the check…Index methods free an index by giving every record that holds it a fresh one
 * from nextIndex, retargeting references to the old value; checkSiteIndex only advances the
 * allocator. integrityDump lists the store system by system and makes the same repairs as it goes,
 * so it changes the store. All of them log through log(), which does nothing without a DebugLog.
 */
#include "integrity.h"

#include "base/debuglog.h"
#include "programmingstore.h"

#include <QHash>

void IndexIntegrity::log(const QString& message) const {
  if (log_)
    log_->log(message);
}

namespace {

// Positions of the records of a table by their GroupIndex, in store order.
template <class Table> QHash<qint32, QList<int>> byGroup(const Table& table) {
  // Deleted records are included, and each GroupIndex maps to its positions in ascending order.
  QHash<qint32, QList<int>> out;
  for (int i = 0; i < table.size(); ++i)
    out[table[i].GroupIndex].append(i);
  return out;
}

} // namespace

bool IndexIntegrity::checkGroupIntegrity() {
  auto& s = store_;
  QHash<qint32, QList<int>> channelsOf = byGroup(s.channels);
  QHash<qint32, QList<int>> talkgroupsOf = byGroup(s.talkgroups);
  const QHash<qint32, QList<int>> trunkFreqsOf = byGroup(s.trunkFrequencies);

  // Moves the leaves of group g that name another system into one repair group.
  const auto rehome = [&](auto& table, QHash<qint32, QList<int>>& leavesOf, qint32 g, qint32 system,
                          const QString& type, const QString& name) {
    // The repair group is made lazily, on the first misplaced leaf, in that leaf's system. Every
    // later misplaced leaf of g joins the same group, whatever its own system.
    qint32 repair = 0;
    bool created = false;
    const QList<int> leaves = leavesOf.value(g);
    for (int pos : leaves) {
      const auto& leaf = table[pos];
      // leavesOf is built once and never pruned, so entries whose GroupIndex no longer equals g
      // are skipped here.
      if (leaf.GroupIndex != g || leaf.SystemIndex == system)
        continue;
      if (!created) {
        repair = s.groups[s.addGroup(leaf.SystemIndex, type, name)].Index;
        created = true;
      }
      table.modify(pos, [&](auto& r) { r.GroupIndex = repair; });
      // Recording the move keeps leavesOf current, so when the repair group is visited its leaves
      // are found and already match its system.
      leavesOf[repair].append(pos);
    }
  };

  for (int si = 0; si < s.systems.size(); ++si) {
    const qint32 system = s.systems[si].Index;
    // Groups appended by repairs during this system's pass are not visited in it. Each is reached
    // only if its system's pass comes later.
    const int groupsAtStart = s.groups.size();
    for (int gi = 0; gi < groupsAtStart; ++gi) {
      if (s.groups[gi].SystemIndex != system)
        continue;
      const qint32 g = s.groups[gi].Index;
      rehome(s.channels, channelsOf, g, system, QStringLiteral("C"),
             QStringLiteral("Lost Channels"));
      // Trunk frequencies of another system are not moved but marked Delete.
      for (int pos : trunkFreqsOf.value(g))
        if (s.trunkFrequencies[pos].SystemIndex != system)
          s.trunkFrequencies.modify(pos, [](TVTTrunkFrequency& t) { t.Delete = true; });
      rehome(s.talkgroups, talkgroupsOf, g, system, QStringLiteral("T"),
             QStringLiteral("Lost TGIDs"));
    }
  }
  return true;
}

void IndexIntegrity::moveLeaves(qint32 n,
                                std::initializer_list<std::pair<Leaf, const char*>> order) {
  // Every record in the table that holds index n gets its own fresh index, with one nextIndex call
  // and one log line each.
  const auto move = [&](auto& table, const char* label) {
    for (int i = 0; i < table.size(); ++i) {
      if (table[i].Index != n)
        continue;
      const qint32 to = store_.nextIndex();
      log(QLatin1String(label) +
          QStringLiteral("Collision, using %1 already, moving to %2").arg(n).arg(to));
      table.modify(i, [&](auto& r) { r.Index = to; });
    }
  };
  // order decides which table is renumbered first and so which records draw the lower fresh
  // indexes; all three tables are always searched.
  for (const auto& [leaf, label] : order) {
    switch (leaf) {
    case Leaf::Channel:
      move(store_.channels, label);
      break;
    case Leaf::Talkgroup:
      move(store_.talkgroups, label);
      break;
    case Leaf::TrunkFrequency:
      move(store_.trunkFrequencies, label);
      break;
    }
  }
}

bool IndexIntegrity::checkChannelIndex(qint32 n) {
  moveLeaves(n, {{Leaf::Channel, "checkChannelIndex(cnv): "},
                 {Leaf::Talkgroup, "checkTGIDIndex(cnv): "},
                 {Leaf::TrunkFrequency, "checkTFreqIndex(cnv): "}});
  return true;
}

bool IndexIntegrity::checkTGIDIndex(qint32 n) {
  moveLeaves(n, {{Leaf::Talkgroup, "checkTGIDIndex(tgid): "},
                 {Leaf::Channel, "checkChannelIndex(cnv): "},
                 {Leaf::TrunkFrequency, "checkTfreqIndex(tfreq): "}});
  return true;
}

bool IndexIntegrity::checkTFreqIndex(qint32 n) {
  moveLeaves(n, {{Leaf::TrunkFrequency, "checkTFreqIndex(tfreq): "},
                 {Leaf::Talkgroup, "checkTGIDIndex(tgid): "},
                 {Leaf::Channel, "checkChannelIndex(cnv): "}});
  return true;
}

namespace {

template <class Table, class Field>
void retarget(Table& table, Field field, qint32 from, qint32 to) {
  for (int i = 0; i < table.size(); ++i)
    if (table[i].*field == from)
      table.modify(i, [&](auto& r) { r.*field = to; });
}

} // namespace

bool IndexIntegrity::checkGroupIndex(qint32 n) {
  auto& s = store_;
  for (int gi = 0; gi < s.groups.size(); ++gi) {
    if (s.groups[gi].Index != n)
      continue;
    const TVTSystem* owner = s.systems.value(s.findSystem(s.groups[gi].SystemIndex));
    // A group whose system cannot be found ends the whole check at once: it is logged as FAILED,
    // and later groups with index n are not moved.
    if (!owner) {
      log(QStringLiteral("checkGroupIndex(): Collision check FAILED, group index %1 (iteration %2)")
              .arg(n)
              .arg(gi));
      return true;
    }
    // The group takes a fresh index, then every channel, talkgroup and trunk frequency whose
    // GroupIndex was n follows it.
    const qint32 b = s.nextIndex();
    log(QStringLiteral("checkGroupIndex(): Collision, using %1 already for group ").arg(n) +
        s.groups[gi].Name + QStringLiteral(" which belongs to system ") + owner->Name +
        QStringLiteral(", moving to %1").arg(b));
    s.groups.modify(gi, [&](TVTGroup& g) { g.Index = b; });
    retarget(s.channels, &TVTChannel::GroupIndex, n, b);
    retarget(s.talkgroups, &TVTTalkgroupID::GroupIndex, n, b);
    retarget(s.trunkFrequencies, &TVTTrunkFrequency::GroupIndex, n, b);
  }
  return true;
}

bool IndexIntegrity::checkSystemIndex(qint32 n) {
  auto& s = store_;
  for (int si = 0; si < s.systems.size(); ++si) {
    if (s.systems[si].Index != n)
      continue;
    const qint32 b = s.nextIndex();
    log(QStringLiteral("checkSystemIndex(): Collision, using %1 already, moving to %2")
            .arg(n)
            .arg(b));
    s.systems.modify(si, [&](TVTSystem& r) { r.Index = b; });
    retarget(s.groups, &TVTGroup::SystemIndex, n, b);
    retarget(s.channels, &TVTChannel::SystemIndex, n, b);
    retarget(s.talkgroups, &TVTTalkgroupID::SystemIndex, n, b);
    retarget(s.trunkFrequencies, &TVTTrunkFrequency::SystemIndex, n, b);
    retarget(s.sites, &TVTSite::SystemIndex, n, b);
    // Trunks and bandplans are matched by their own Index, which integrityDump pairs with the
    // system's index, so that Index is rewritten.
    retarget(s.trunks, &TVTTrunk::Index, n, b);
    retarget(s.bandplans, &TVTBandplan::Index, n, b);
  }
  return true;
}

bool IndexIntegrity::checkSiteIndex(qint32 n) {
  // The colliding site is not moved: the upload gives the scanner's index to the site it
  // writes, and only the allocator is pushed past it.
  for (const TVTSite& site : store_.sites)
    if (site.Index == n)
      store_.nextIndex();
  return true;
}

QStringList IndexIntegrity::integrityDump(const QStringList& duplexLines, const QString& version,
                                          const QString& caption) {
  auto& s = store_;
  // The dump starts with the caller's lines and ends with the version and caption lines.
  QStringList out = duplexLines;
  const auto num = [](qint64 v) { return QString::number(v); };
  // real prints up to 15 significant digits, so bandplan bases are not rounded to
  // QString::number's default of 6.
  const auto real = [](double v) { return QString::number(v, 'g', 15); };
  // Marks each misplaced leaf: "(fixed)" means it was moved to a lost group, and "(deleted)" means
  // it was marked Delete.
  const QString broken = QStringLiteral("-------------------------vvvv BROKEN ");

  for (int si = 0; si < s.systems.size(); ++si) {
    const TVTSystem sys = s.systems[si];
    out << QStringLiteral("->S%1 i: %2 ").arg(si).arg(sys.Index) + sys.Type + QLatin1Char(' ') +
               sys.Name + QStringLiteral(" (AP: ") + sys.APCO + QStringLiteral(", ") +
               num(sys.Threshold) + QLatin1Char(')');
    // Trunks and bandplans whose Index equals the system's are listed under it.
    for (const TVTTrunk& t : s.trunks)
      if (t.Index == sys.Index)
        out << QStringLiteral("->T%1 i: %2").arg(si).arg(t.Index);
    for (const TVTBandplan& b : s.bandplans)
      if (b.Index == sys.Index)
        out << QStringLiteral("->B%1 i: %2").arg(si).arg(b.Index);

    // Counted once, so lost groups added below are not listed under this system.
    const int groupsAtStart = s.groups.size();
    for (int gi = 0; gi < groupsAtStart; ++gi) {
      if (s.groups[gi].SystemIndex != sys.Index)
        continue;
      // Copied, because the loops below append to s.groups.
      const TVTGroup grp = s.groups[gi];
      out << QStringLiteral("--->G%1 i: %2 ").arg(gi).arg(grp.Index) + grp.Type + QLatin1Char(' ') +
                 grp.Name;
      qint32 lostChannels = -1;
      for (int ci = 0; ci < s.channels.size(); ++ci) {
        if (s.channels[ci].GroupIndex != grp.Index)
          continue;
        if (s.channels[ci].SystemIndex != sys.Index) {
          out << broken + QStringLiteral("(fixed)!");
          // There is one "Lost Channels" group per listed group, created on its first misplaced
          // channel in that channel's own system.
          if (lostChannels < 0)
            lostChannels = s.groups[s.addGroup(s.channels[ci].SystemIndex, QStringLiteral("C"),
                                               QStringLiteral("Lost Channels"))]
                               .Index;
          s.channels.modify(ci, [&](TVTChannel& c) { c.GroupIndex = lostChannels; });
        }
        // Read after the move, so the line shows the lost group's index.
        const TVTChannel& c = s.channels[ci];
        out << QStringLiteral("------>C%1 i: %2 /g: %3 / s: %4 ")
                       .arg(ci)
                       .arg(c.Index)
                       .arg(c.GroupIndex)
                       .arg(c.SystemIndex) +
                   c.Name + QLatin1Char(' ') + c.Frequency;
      }
      for (int fi = 0; fi < s.trunkFrequencies.size(); ++fi) {
        if (s.trunkFrequencies[fi].GroupIndex != grp.Index)
          continue;
        if (s.trunkFrequencies[fi].SystemIndex != sys.Index) {
          out << broken + QStringLiteral("(deleted)!");
          // The deleted trunk frequency is still printed below.
          s.trunkFrequencies.modify(fi, [](TVTTrunkFrequency& t) { t.Delete = true; });
        }
        const TVTTrunkFrequency& t = s.trunkFrequencies[fi];
        out << QStringLiteral("------>F%1 i: %2 / s: %3 ").arg(fi).arg(t.Index).arg(t.SystemIndex) +
                   t.Frequency;
      }
      qint32 lostTalkgroups = -1;
      for (int ti = 0; ti < s.talkgroups.size(); ++ti) {
        if (s.talkgroups[ti].GroupIndex != grp.Index)
          continue;
        if (s.talkgroups[ti].SystemIndex != sys.Index) {
          out << broken + QStringLiteral("(fixed)!");
          if (lostTalkgroups < 0)
            lostTalkgroups = s.groups[s.addGroup(s.talkgroups[ti].SystemIndex, QStringLiteral("T"),
                                                 QStringLiteral("Lost TGIDs"))]
                                 .Index;
          s.talkgroups.modify(ti, [&](TVTTalkgroupID& t) { t.GroupIndex = lostTalkgroups; });
        }
        const TVTTalkgroupID& t = s.talkgroups[ti];
        out << QStringLiteral("------>T%1 i: %2 / s: %3 ").arg(ti).arg(t.Index).arg(t.SystemIndex) +
                   t.Name;
      }
    }
    for (int ii = 0; ii < s.sites.size(); ++ii) {
      const TVTSite& site = s.sites[ii];
      if (site.SystemIndex != sys.Index)
        continue;
      out << QStringLiteral("--->I%1 i: %2 ").arg(ii).arg(site.Index) + site.Type +
                 QLatin1Char(' ') + site.Name;
      for (int fi = 0; fi < s.trunkFrequencies.size(); ++fi) {
        const TVTTrunkFrequency& t = s.trunkFrequencies[fi];
        // A trunk frequency whose GroupIndex equals the site's index is listed under the site.
        if (t.GroupIndex == site.Index)
          out << QStringLiteral("------>F%1 i: %2 ").arg(fi).arg(t.Index) + t.Frequency;
      }
      for (const TVTBandplan& b : s.bandplans)
        if (b.Index == site.Index)
          out << QStringLiteral("------>B%1 i: %2").arg(si).arg(b.Index) + QStringLiteral(", b1") +
                     real(b.Base1) + QStringLiteral(", b2") + real(b.Base2) +
                     QStringLiteral(", b3") + real(b.Base3);
    }
  }

  // After the tree, every channel, trunk frequency and talkgroup is listed flat, including those
  // in no listed group.
  out << QString() << QString() << QStringLiteral("Other Chans:");
  for (int i = 0; i < s.channels.size(); ++i) {
    const TVTChannel& c = s.channels[i];
    out << QStringLiteral("Chn: %1 ").arg(i) + c.Name +
               QStringLiteral(", id %1, gid %2, sid %3")
                   .arg(c.Index)
                   .arg(c.GroupIndex)
                   .arg(c.SystemIndex);
  }
  out << QString() << QStringLiteral("Other TFreqs:");
  for (int i = 0; i < s.trunkFrequencies.size(); ++i) {
    const TVTTrunkFrequency& t = s.trunkFrequencies[i];
    out << QStringLiteral("TFQ: %1 ").arg(i) + t.Frequency +
               QStringLiteral(", gid %1, sid %2").arg(t.GroupIndex).arg(t.SystemIndex);
  }
  out << QString() << QStringLiteral("Other TGIDs:");
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    const TVTTalkgroupID& t = s.talkgroups[i];
    out << QStringLiteral("TGID: %1 ").arg(i) + t.TGID +
               QStringLiteral(", gid %1, sid %2").arg(t.GroupIndex).arg(t.SystemIndex);
  }
  out << QString() << QStringLiteral("Locations:");
  for (int i = 0; i < s.locations.size(); ++i) {
    const TVTLocation& l = s.locations[i];
    // Locations show their Index under the "sid" label.
    out << QStringLiteral("LOC: %1 ").arg(i) + l.Name + QStringLiteral(", sid %1").arg(l.Index);
  }
  out << QStringLiteral("V: ") + version << QStringLiteral("T: ") + caption;
  return out;
}
