/*
 * Keeps one scanner's programming in nine RecordTables whose records refer to each other by Index,
 * as a group's SystemIndex or a channel's GroupIndex does. New records draw their Index from
 * nextIndex() and their settings from defaults. Removal takes two steps: callers set a record's
 * Delete mark, then purgePrg() drops all marked records in one pass. Tree-shaping changes emit
 * treeRebuildRequested(), and Free() and restore() also emit contentsReplaced(). addChannel() and
 * addTalkgroup() emit nothing, so their callers ask for the rebuild. Positions handed out hold
 * only until the next purge, Free() or restore().
 */
#include "programmingstore.h"

#include "base/debuglog.h"

#include <exception>

namespace {
// Returned by groupNameForQuickKey() when no group of the system holds the key.
const QString kNotAssigned = QStringLiteral("Not Assigned");
// The length that findGroupByName() cuts the wanted name to.
constexpr int kScannerNameLength = 16;
} // namespace

ProgrammingStore::ProgrammingStore(DebugLog* log, QObject* parent) : QObject(parent), log_(log) {}

// A null log is allowed, and the message is then dropped.
void ProgrammingStore::log(const QString& message) const {
  if (log_)
    log_->log(message);
}

bool ProgrammingStore::isEmpty() const {
  return systems.isEmpty() && trunks.isEmpty() && sites.isEmpty() && groups.isEmpty() &&
         channels.isEmpty() && trunkFrequencies.isEmpty() && talkgroups.isEmpty() &&
         bandplans.isEmpty() && locations.isEmpty();
}

// Trunks and locations are not searched. A trunk reuses its system's Index, as addSystem() shows.
bool ProgrammingStore::isIndexTaken(qint32 index) const {
  return systems.containsIndex(index) || groups.containsIndex(index) ||
         channels.containsIndex(index) || sites.containsIndex(index) ||
         talkgroups.containsIndex(index) || trunkFrequencies.containsIndex(index) ||
         bandplans.containsIndex(index);
}

// Increments before testing, so the value last returned is never returned again, then skips every
// index a record already holds. Example: baseIndex 5 with 6 and 7 taken returns 8 and leaves
// baseIndex at 8.
qint32 ProgrammingStore::nextIndex() {
  ++baseIndex;
  while (isIndexTaken(baseIndex))
    ++baseIndex;
  return baseIndex;
}

// Every type other than "CNV" also gets a trunk record carrying the system's Index; conventional
// systems get none. The returned position is in systems.
int ProgrammingStore::addSystem(const QString& type, const QString& name) {
  TVTSystem sys;
  sys.Type = type;
  sys.Name = name;
  sys.Index = nextIndex();
  sys.Hold = defaults.systemHold;
  sys.Delay = defaults.systemDelay;
  sys.Lockout = defaults.systemLockout ? 1 : 0;
  sys.Skip = defaults.systemDataSkip ? 1 : 0;
  sys.QuickKey = -1;
  // Copied before sys is moved into the table.
  const qint32 index = sys.Index;
  const int pos = systems.append(std::move(sys));
  if (type != QLatin1String("CNV")) {
    TVTTrunk trunk;
    trunk.Index = index;
    trunks.append(std::move(trunk));
  }
  Q_EMIT treeRebuildRequested(TreeRebuild::Plain);
  return pos;
}

// The system Index is stored without checking that such a system exists.
int ProgrammingStore::addGroup(qint32 systemIndex, const QString& type, const QString& name) {
  TVTGroup grp;
  grp.SystemIndex = systemIndex;
  grp.Type = type;
  grp.Name = name;
  grp.Index = nextIndex();
  grp.Lockout = defaults.groupLockout ? 1 : 0;
  grp.QuickKey = -1;
  const int pos = groups.append(std::move(grp));
  Q_EMIT treeRebuildRequested(TreeRebuild::ReexpandSelected);
  return pos;
}

// Only the owner, Index and name are set. Unlike in addDefaultSite(), the other fields keep the
// record's initial values.
int ProgrammingStore::addSite(qint32 systemIndex, const QString& name) {
  TVTSite site;
  site.SystemIndex = systemIndex;
  site.Index = nextIndex();
  site.Name = name;
  const int pos = sites.append(std::move(site));
  Q_EMIT treeRebuildRequested(TreeRebuild::ReexpandSelected);
  return pos;
}

int ProgrammingStore::addDefaultSite(qint32 systemIndex) {
  TVTSite site;
  site.SystemIndex = systemIndex;
  site.Index = nextIndex();
  site.Name = defaults.siteName;
  site.Modulation = defaults.siteModulation;
  site.Lockout = defaults.siteLockout ? 1 : 0;
  site.Attenuation = defaults.siteAttenuation ? 1 : 0;
  site.CCh = defaults.siteControlChannel ? 1 : 0;
  const int pos = sites.append(std::move(site));
  Q_EMIT treeRebuildRequested(TreeRebuild::ReexpandSelected);
  return pos;
}

// The bool defaults are stored as 1 or 0.
int ProgrammingStore::addChannel(qint32 systemIndex, qint32 groupIndex) {
  TVTChannel chn;
  chn.Index = nextIndex();
  chn.SystemIndex = systemIndex;
  chn.GroupIndex = groupIndex;
  chn.Name = defaults.channelName;
  chn.Frequency = QStringLiteral("00250000");
  chn.Modulation = defaults.channelModulation;
  chn.CTCSSDCS = defaults.channelTone;
  chn.ToneLockout = defaults.channelToneLockout ? 1 : 0;
  chn.Lockout = defaults.channelLockout ? 1 : 0;
  chn.Priority = defaults.channelPriority ? 1 : 0;
  chn.Attenuation = defaults.channelAttenuation ? 1 : 0;
  chn.AlertTone = defaults.channelAlert;
  chn.AlertToneLevel = defaults.channelAlertLevel;
  chn.Record = defaults.channelRecord ? 1 : 0;
  return channels.append(std::move(chn));
}

int ProgrammingStore::addTalkgroup(qint32 systemIndex, qint32 groupIndex) {
  TVTTalkgroupID tgid;
  tgid.Index = nextIndex();
  tgid.SystemIndex = systemIndex;
  tgid.GroupIndex = groupIndex;
  tgid.Name = defaults.talkgroupName;
  tgid.TGID = QStringLiteral("0");
  tgid.Lockout = defaults.talkgroupLockout ? 1 : 0;
  tgid.Record = defaults.talkgroupRecord ? 1 : 0;
  tgid.AlertTone = defaults.talkgroupAlert;
  tgid.AlertToneLevel = defaults.talkgroupAlertLevel;
  return talkgroups.append(std::move(tgid));
}

// Any command set other than 2 returns true without a change. The systems are gathered first and
// the sites added afterwards, with one addSite() and one rebuild request per system. A site counts
// whether or not it carries the Delete mark, and a system Index seen twice gets only one site.
bool ProgrammingStore::ensureSites(int commandSet) {
  if (commandSet != 2)
    return true;
  QList<qint32> lacking;
  for (const TVTSystem& sys : systems) {
    if (sys.Type == QLatin1String("CNV"))
      continue;
    const bool hasSite =
        sites.findFirst([&](const TVTSite& s) { return s.SystemIndex == sys.Index; }) >= 0;
    if (!hasSite && !lacking.contains(sys.Index))
      lacking.append(sys.Index);
  }
  for (qint32 systemIndex : std::as_const(lacking))
    addSite(systemIndex, QStringLiteral("Site 1"));
  return lacking.isEmpty();
}

// Exact, case-sensitive match on the first system in table order; marked records are included.
int ProgrammingStore::findSystemByName(const QString& name) const {
  return systems.findFirst([&](const TVTSystem& s) { return s.Name == name; });
}

// Only the wanted name is cut, and stored names are compared whole. Example: "Emergency Services
// North" is looked up as "Emergency Servic".
int ProgrammingStore::findGroupByName(qint32 systemIndex, const QString& name) const {
  const QString wanted = name.left(kScannerNameLength);
  return groups.findFirst(
      [&](const TVTGroup& g) { return g.Name == wanted && g.SystemIndex == systemIndex; });
}

// Takes a table position, not an Index, and a position with no system gives -1. The name is not
// cut here.
int ProgrammingStore::findGroupByNameInSystemAt(int systemPosition, const QString& name) const {
  const TVTSystem* sys = systems.value(systemPosition);
  if (!sys)
    return -1;
  const qint32 systemIndex = sys->Index;
  return groups.findFirst(
      [&](const TVTGroup& g) { return g.Name == name && g.SystemIndex == systemIndex; });
}

// The loop does not stop at a match, so the last matching group in table order wins. Marked groups
// count too.
QString ProgrammingStore::groupNameForQuickKey(qint32 systemIndex, qint32 quickKey) const {
  QString name = kNotAssigned;
  for (const TVTGroup& g : groups)
    if (g.SystemIndex == systemIndex && g.QuickKey == quickKey)
      name = g.Name;
  return name;
}

namespace {

// Flags the records whose position is marked, counting how many were flagged.
template <class T> struct PurgeList {
  // One flag per table position, sized when the list is built, so positions must stay put until
  // removeMarked() reads it. add() ignores a position already flagged, so count counts distinct
  // records.
  std::vector<bool> drop;
  int count = 0;
  explicit PurgeList(const RecordTable<T>& table) : drop(size_t(table.size()), false) {}
  void add(int pos) {
    if (!drop[size_t(pos)]) {
      drop[size_t(pos)] = true;
      ++count;
    }
  }
  template <class Pred> void addWhere(const RecordTable<T>& table, Pred&& pred) {
    for (int i = 0; i < table.size(); ++i)
      if (pred(table[i]))
        add(i);
  }
};

} // namespace

// Everything is flagged first and removed afterwards, so the positions used while flagging stay
// valid. Systems are walked before groups, but a group taken along with its system carries no
// Delete mark, so the group loop leaves its channels. Example: a marked system with one unmarked
// group of 3 channels removes the system and the group, and the 3 channels stay.
bool ProgrammingStore::purgePrg() {
  try {
    PurgeList<TVTSystem> delSys(systems);
    PurgeList<TVTGroup> delGrp(groups);
    PurgeList<TVTChannel> delChn(channels);
    PurgeList<TVTSite> delSite(sites);
    PurgeList<TVTTrunkFrequency> delTFreq(trunkFrequencies);
    PurgeList<TVTTalkgroupID> delTGID(talkgroups);
    PurgeList<TVTBandplan> delBPlan(bandplans);
    PurgeList<TVTTrunk> delTrunk(trunks);

    // A marked system takes its unmarked groups with it (but not their channels, sites,
    // trunk or talkgroups); a marked group takes all its channels.
    for (int i = 0; i < systems.size(); ++i) {
      if (!systems[i].Delete)
        continue;
      delSys.add(i);
      const qint32 sysIndex = systems[i].Index;
      delGrp.addWhere(groups,
                      [&](const TVTGroup& g) { return g.SystemIndex == sysIndex && !g.Delete; });
    }
    for (int i = 0; i < groups.size(); ++i) {
      if (!groups[i].Delete)
        continue;
      delGrp.add(i);
      const qint32 grpIndex = groups[i].Index;
      delChn.addWhere(channels,
                      [&](const TVTChannel& c) { return c.GroupIndex == grpIndex && !c.Delete; });
    }
    delChn.addWhere(channels, [](const TVTChannel& c) { return c.Delete; });
    delSite.addWhere(sites, [](const TVTSite& s) { return s.Delete; });
    delTFreq.addWhere(trunkFrequencies, [](const TVTTrunkFrequency& t) { return t.Delete; });
    delTGID.addWhere(talkgroups, [](const TVTTalkgroupID& t) { return t.Delete; });
    delBPlan.addWhere(bandplans, [](const TVTBandplan& b) { return b.Delete; });
    delTrunk.addWhere(trunks, [](const TVTTrunk& t) { return t.Delete; });

    const auto n = [](int count) { return QString::number(count); };
    log(QStringLiteral("purgePrg(): delSys: ") + n(delSys.count));
    log(QStringLiteral("purgePrg(): delGrp: ") + n(delGrp.count));
    log(QStringLiteral("purgePrg(): delChn: ") + n(delChn.count));
    log(QStringLiteral("purgePrg(): delSite: ") + n(delSite.count));
    log(QStringLiteral("purgePrg(): delTFreq: ") + n(delTFreq.count));
    log(QStringLiteral("purgePrg(): delTGID: ") + n(delTGID.count));
    log(QStringLiteral("purgePrg(): delBPlan: ") + n(delBPlan.count));
    log(QStringLiteral("purgePrg(): delTrunk: ") + n(delTrunk.count));

    // Each table drops only its own flagged positions.
    systems.removeMarked(delSys.drop);
    groups.removeMarked(delGrp.drop);
    channels.removeMarked(delChn.drop);
    sites.removeMarked(delSite.drop);
    trunkFrequencies.removeMarked(delTFreq.drop);
    talkgroups.removeMarked(delTGID.drop);
    bandplans.removeMarked(delBPlan.drop);
    trunks.removeMarked(delTrunk.drop);
    // Views hold table positions: every removal has them read the tables afresh.
    if (delSys.count + delGrp.count + delChn.count + delSite.count + delTFreq.count +
            delTGID.count + delBPlan.count + delTrunk.count >
        0)
      Q_EMIT treeRebuildRequested(TreeRebuild::ReexpandSelected);
    return true;
  } catch (const std::exception&) {
    log(QStringLiteral("unable to purge items - memory in use by other thread."));
    return false;
  }
}

// Always returns true. baseIndex is left alone, so no index handed out before is handed out again.
bool ProgrammingStore::Free() {
  log(QStringLiteral("Free(): Trying to free all memory"));
  systems.clear();
  log(QStringLiteral("Free(): Dropped all systems"));
  groups.clear();
  log(QStringLiteral("Free(): Dropped all groups"));
  channels.clear();
  log(QStringLiteral("Free(): Dropped all channels"));
  trunks.clear();
  log(QStringLiteral("Free(): Dropped all trunks"));
  sites.clear();
  log(QStringLiteral("Free(): Dropped all sites"));
  trunkFrequencies.clear();
  talkgroups.clear();
  bandplans.clear();
  locations.clear();
  log(QStringLiteral("Free(): Dropped all programming information"));
  Q_EMIT contentsReplaced();
  Q_EMIT treeRebuildRequested(TreeRebuild::Plain);
  return true;
}

namespace {

template <class T> QList<T> copyOf(const RecordTable<T>& table) {
  QList<T> out;
  out.reserve(table.size());
  for (const T& record : table)
    out.append(record);
  return out;
}

// Clears first, so the table ends up holding exactly the list, with positions in list order.
template <class T> void refill(RecordTable<T>& table, const QList<T>& records) {
  table.clear();
  for (const T& record : records)
    table.append(record);
}

} // namespace

// baseIndex is copied too, so a restore also rewinds the index allocator. The busy state and
// defaults are not part of it.
ProgrammingStore::Snapshot ProgrammingStore::snapshot() const {
  return {copyOf(systems),    copyOf(trunks),    copyOf(sites),
          copyOf(groups),     copyOf(channels),  copyOf(trunkFrequencies),
          copyOf(talkgroups), copyOf(bandplans), copyOf(locations),
          baseIndex};
}

// Every table is refilled before either signal, so receivers see the whole restored set.
void ProgrammingStore::restore(const Snapshot& s) {
  refill(systems, s.systems);
  refill(trunks, s.trunks);
  refill(sites, s.sites);
  refill(groups, s.groups);
  refill(channels, s.channels);
  refill(trunkFrequencies, s.trunkFrequencies);
  refill(talkgroups, s.talkgroups);
  refill(bandplans, s.bandplans);
  refill(locations, s.locations);
  baseIndex = s.baseIndex;
  Q_EMIT contentsReplaced();
  Q_EMIT treeRebuildRequested(TreeRebuild::Plain);
}

// A call with the value already held emits nothing.
void ProgrammingStore::setBusy(bool busy) {
  if (busy == busy_)
    return;
  busy_ = busy;
  Q_EMIT busyChanged(busy);
}
