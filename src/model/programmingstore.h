#pragma once

// The in-memory copy of one scanner's programming: nine ordered tables of records
// related by index, the index allocator, look-ups, counts and removal.

#include "records.h"
#include "recordtable.h"

#include <QObject>

class DebugLog;

// The values new records take from the Defaults window.
struct StoreDefaults {
  qint32 systemHold = 0;
  qint32 systemDelay = 0;
  bool systemLockout = false;
  bool systemDataSkip = false;
  bool groupLockout = false;
  // Name stems: new systems and groups add the count of records before them.
  QString systemName = QStringLiteral("NewSystem");
  QString groupName = QStringLiteral("NewGroup");
  QString channelName = QStringLiteral("NewChannel");
  QString channelModulation = QStringLiteral("AUTO");
  qint32 channelTone = 0; // a tone code
  bool channelToneLockout = false;
  bool channelLockout = false;
  bool channelPriority = false;
  bool channelAttenuation = false;
  qint32 channelAlert = 0;
  qint32 channelAlertLevel = 0;
  bool channelRecord = true;
  QString siteName = QStringLiteral("New Site");
  QString siteModulation = QStringLiteral("AUTO");
  bool siteLockout = false;
  bool siteAttenuation = false;
  bool siteControlChannel = false;
  QString talkgroupName = QStringLiteral("New TGID");
  bool talkgroupLockout = false;
  bool talkgroupRecord = false;
  qint32 talkgroupAlert = 0;
  qint32 talkgroupAlertLevel = 0;
};

class ProgrammingStore : public QObject {
  Q_OBJECT
public:
  // How the tree should be rebuilt after a change.
  enum class TreeRebuild { Plain, ReexpandSelected };
  Q_ENUM(TreeRebuild)

  explicit ProgrammingStore(DebugLog* log, QObject* parent = nullptr);

  RecordTable<TVTSystem> systems;
  RecordTable<TVTTrunk> trunks;
  RecordTable<TVTSite> sites;
  RecordTable<TVTGroup> groups;
  RecordTable<TVTChannel> channels;
  RecordTable<TVTTrunkFrequency> trunkFrequencies;
  RecordTable<TVTTalkgroupID> talkgroups;
  RecordTable<TVTBandplan> bandplans;
  RecordTable<TVTLocation> locations;

  // The highest index known to be taken; survives Free().
  qint32 baseIndex = 0;
  StoreDefaults defaults;

  bool isEmpty() const;

  // Raises baseIndex past every index held by a system, group, channel, site, TGID,
  // trunk frequency or bandplan, and returns it.
  qint32 nextIndex();
  bool isIndexTaken(qint32 index) const;

  // Creation; each returns the new record's position.
  int addSystem(const QString& type, const QString& name);
  int addGroup(qint32 systemIndex, const QString& type, const QString& name);
  int addSite(qint32 systemIndex, const QString& name);
  // A site named and flagged by the defaults.
  int addDefaultSite(qint32 systemIndex);
  // A channel (at 25 MHz) and a talkgroup ID (TGID "0") with every default.
  int addChannel(qint32 systemIndex, qint32 groupIndex);
  int addTalkgroup(qint32 systemIndex, qint32 groupIndex);
  // With command set 2, gives every trunked system without a site a "Site 1".
  // False when it added any site.
  bool ensureSites(int commandSet);

  // Look-ups by Index: the position of the first match in store order, or -1.
  int findSystem(qint32 index) const { return systems.findByIndex(index); }
  int findGroup(qint32 index) const { return groups.findByIndex(index); }
  int findSite(qint32 index) const { return sites.findByIndex(index); }
  int findTrunk(qint32 index) const { return trunks.findByIndex(index); }
  int findBandplan(qint32 index) const { return bandplans.findByIndex(index); }
  int findTalkgroup(qint32 index) const { return talkgroups.findByIndex(index); }
  int findTrunkFrequency(qint32 index) const { return trunkFrequencies.findByIndex(index); }
  int findChannel(qint32 index) const { return channels.findByIndex(index); }

  // Look-ups by name.
  int findSystemByName(const QString& name) const;
  // Compares with name cut to its first 16 characters.
  int findGroupByName(qint32 systemIndex, const QString& name) const;
  int findGroupByNameInSystemAt(int systemPosition, const QString& name) const;
  // Name of the last group of the system on that quick key, or "Not Assigned".
  QString groupNameForQuickKey(qint32 systemIndex, qint32 quickKey) const;

  // Counts of records without the deleted mark.
  int liveSystemCount() const { return systems.countLive(); }
  int liveGroupCount() const { return groups.countLive(); }
  int liveChannelCount() const { return channels.countLive(); }
  int liveTalkgroupCount() const { return talkgroups.countLive(); }
  int groupsOfSystem(qint32 systemIndex) const { return groups.countLiveInSystem(systemIndex); }
  int talkgroupsOfSystem(qint32 systemIndex) const {
    return talkgroups.countLiveInSystem(systemIndex);
  }
  int channelsOfSystem(qint32 systemIndex) const { return channels.countLiveInSystem(systemIndex); }
  int sitesOfSystem(qint32 systemIndex) const { return sites.countLiveInSystem(systemIndex); }
  int channelsOfGroup(qint32 groupIndex) const { return channels.countLiveInGroup(groupIndex); }
  int talkgroupsOfGroup(qint32 groupIndex) const { return talkgroups.countLiveInGroup(groupIndex); }
  int trunkFrequenciesOf(qint32 groupOrSiteIndex) const {
    return trunkFrequencies.countLiveInGroup(groupOrSiteIndex);
  }

  // Removes every record with the deleted mark (and the unmarked groups of marked
  // systems, and the unmarked channels of marked groups). True on success.
  bool purgePrg();
  // Empties every table; baseIndex stays.
  bool Free();

  // Every record and the base index, copied: what an operation that may be cancelled puts
  // back exactly, indexes and order included.
  struct Snapshot {
    QList<TVTSystem> systems;
    QList<TVTTrunk> trunks;
    QList<TVTSite> sites;
    QList<TVTGroup> groups;
    QList<TVTChannel> channels;
    QList<TVTTrunkFrequency> trunkFrequencies;
    QList<TVTTalkgroupID> talkgroups;
    QList<TVTBandplan> bandplans;
    QList<TVTLocation> locations;
    qint32 baseIndex = 0;
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& snapshot);

  // Set while the store is being filled or rewritten as a whole (a file read, a
  // download): views and monitoring keep away until it is clear again.
  bool isBusy() const { return busy_; }
  void setBusy(bool busy);

  // Asks the views to rebuild the tree from the tables.
  void requestTreeRebuild(TreeRebuild how = TreeRebuild::Plain) {
    Q_EMIT treeRebuildRequested(how);
  }

Q_SIGNALS:
  void treeRebuildRequested(ProgrammingStore::TreeRebuild how);
  void busyChanged(bool busy);
  // Every table was emptied or refilled as a whole (Free(), restore()).
  void contentsReplaced();

private:
  void log(const QString& message) const;

  DebugLog* log_;
  bool busy_ = false;
};

// Marks the store busy for its own lifetime, however the work ends.
class StoreBusyScope {
public:
  explicit StoreBusyScope(ProgrammingStore& store) : store_(store) { store_.setBusy(true); }
  ~StoreBusyScope() { store_.setBusy(false); }
  StoreBusyScope(const StoreBusyScope&) = delete;
  StoreBusyScope& operator=(const StoreBusyScope&) = delete;

private:
  ProgrammingStore& store_;
};
