/*
 * Unit tests for ProgrammingStore, whose tables of systems, groups, channels, sites, talkgroups,
 * trunk frequencies, bandplans, trunks and locations key their records by an Index field and mark
 * records for removal with Delete. The tests fill tables directly through putIndex or designated
 * initializers, or through the store's creators. They then check index allocation through
 * nextIndex and baseIndex, Free, ensureSites, the cascade rules of purgePrg, counts that skip
 * marked records and the name look-ups. A store built with a DebugLog writes lines that messagesOf
 * strips down to their message text for exact comparison.
 */
#include "base/debuglog.h"
#include "model/programmingstore.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

// Which table a test puts a record into.
enum class Table {
  System,
  Group,
  Channel,
  Site,
  Talkgroup,
  TrunkFrequency,
  Bandplan,
  Trunk,
  Location
};
Q_DECLARE_METATYPE(Table)

namespace {

// Appends a record holding only the given Index, with every other field at its default, to the
// table chosen by t.
void putIndex(ProgrammingStore& s, Table t, qint32 index) {
  switch (t) {
  case Table::System:
    s.systems.append({.Index = index});
    break;
  case Table::Group:
    s.groups.append({.Index = index});
    break;
  case Table::Channel:
    s.channels.append({.Index = index});
    break;
  case Table::Site:
    s.sites.append({.Index = index});
    break;
  case Table::Talkgroup:
    s.talkgroups.append({.Index = index});
    break;
  case Table::TrunkFrequency:
    s.trunkFrequencies.append({.Index = index});
    break;
  case Table::Bandplan:
    s.bandplans.append({.Index = index});
    break;
  case Table::Trunk:
    s.trunks.append({.Index = index});
    break;
  case Table::Location:
    s.locations.append({.Index = index});
    break;
  }
}

// Keeps the text of each log line from just after its first " - " separator to the end. A line of
// the form "X - Free(): ..." therefore compares as "Free(): ...".
QStringList messagesOf(const DebugLog& log) {
  QStringList out;
  for (const QString& line : log.lines())
    out.append(line.section(QStringLiteral(" - "), 1));
  return out;
}

} // namespace

class TestProgrammingStore : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void nextIndexSkipsTakenIndexes_data();
  void nextIndexSkipsTakenIndexes();
  void nextIndexAfterFreeContinuesUpwards();
  void freeEmptiesEveryTableAndLogs();
  void addSystemCreatesTrunkOnlyForTrunkedTypes_data();
  void addSystemCreatesTrunkOnlyForTrunkedTypes();
  void creatorsTakeDefaultsAndQuickKeys();
  void ensureSitesAddsSiteOneToTrunkedSystemsWithoutSites();
  void purgeOfMarkedSystemTakesGroupsButLeavesTheirChannels();
  void purgeOfMarkedGroupTakesAllItsChannels();
  void purgeRemovesMarkedLeavesAndLogsListSizes();
  void purgeNeverRemovesAnUnmarkedRecordSharingAnIndex();
  void groupNameForQuickKey();
  void countsIgnoreMarkedRecords();
  void lookUpsByName();
  void removalOutsideTheTableIsIgnored();
  void cachedLookUpsMatchLinearScans();
};

// The test sets baseIndex to 10 before filling one table, so each row expects the lowest index
// above 10 that the chosen table does not hold. Trunk and location indexes are not consulted, so
// 11 stays free there.
void TestProgrammingStore::nextIndexSkipsTakenIndexes_data() {
  QTest::addColumn<Table>("table");
  QTest::addColumn<QList<qint32>>("taken");
  QTest::addColumn<qint32>("expected");

  QTest::newRow("nothing taken") << Table::System << QList<qint32>{} << qint32(11);
  QTest::newRow("system") << Table::System << QList<qint32>{11} << qint32(12);
  QTest::newRow("group") << Table::Group << QList<qint32>{11} << qint32(12);
  QTest::newRow("channel") << Table::Channel << QList<qint32>{11} << qint32(12);
  QTest::newRow("site") << Table::Site << QList<qint32>{11} << qint32(12);
  QTest::newRow("talkgroup") << Table::Talkgroup << QList<qint32>{11} << qint32(12);
  QTest::newRow("trunk frequency") << Table::TrunkFrequency << QList<qint32>{11} << qint32(12);
  QTest::newRow("bandplan") << Table::Bandplan << QList<qint32>{11} << qint32(12);
  QTest::newRow("trunk is not consulted") << Table::Trunk << QList<qint32>{11} << qint32(11);
  QTest::newRow("location is not consulted") << Table::Location << QList<qint32>{11} << qint32(11);
  // Example: 11, 12 and 13 are taken, so the search passes them and stops at 14; 15 is never
  // reached.
  QTest::newRow("run of taken") << Table::Channel << QList<qint32>{11, 12, 13, 15} << qint32(14);
  // Indexes at or below the base, here 3 and 10, play no part, so the answer is 11.
  QTest::newRow("below base is irrelevant") << Table::Group << QList<qint32>{3, 10} << qint32(11);
}

// Besides returning the index, nextIndex moves baseIndex onto it, so the next call starts from
// there.
void TestProgrammingStore::nextIndexSkipsTakenIndexes() {
  QFETCH(Table, table);
  QFETCH(QList<qint32>, taken);
  QFETCH(qint32, expected);
  ProgrammingStore store(nullptr);
  store.baseIndex = 10;
  for (qint32 i : taken)
    putIndex(store, table, i);
  QCOMPARE(store.nextIndex(), expected);
  QCOMPARE(store.baseIndex, expected);
}

// A new store hands out 1 first, and the two systems then take 2 and 3. Free empties the tables
// but keeps baseIndex at 3, so indexes continue at 4 instead of being reused.
void TestProgrammingStore::nextIndexAfterFreeContinuesUpwards() {
  ProgrammingStore store(nullptr);
  QCOMPARE(store.nextIndex(), 1);
  store.addSystem(QStringLiteral("CNV"), QStringLiteral("A"));
  store.addSystem(QStringLiteral("CNV"), QStringLiteral("B"));
  QCOMPARE(store.baseIndex, 3);
  store.Free();
  QCOMPARE(store.baseIndex, 3);
  QCOMPARE(store.nextIndex(), 4);
}

// Free returns true, leaves every table empty, asks once for a tree rebuild and logs these lines
// in this order. Trunk frequencies, talkgroups, bandplans and locations have no line of their own.
void TestProgrammingStore::freeEmptiesEveryTableAndLogs() {
  DebugLog log;
  log.setEnabled(true);
  ProgrammingStore store(&log);
  for (Table t : {Table::System, Table::Group, Table::Channel, Table::Site, Table::Talkgroup,
                  Table::TrunkFrequency, Table::Bandplan, Table::Trunk, Table::Location})
    putIndex(store, t, 7);
  QSignalSpy rebuilds(&store, &ProgrammingStore::treeRebuildRequested);

  QVERIFY(store.Free());
  QVERIFY(store.isEmpty());
  QCOMPARE(rebuilds.count(), 1);
  QCOMPARE(messagesOf(log), (QStringList{
                                QStringLiteral("Free(): Trying to free all memory"),
                                QStringLiteral("Free(): Dropped all systems"),
                                QStringLiteral("Free(): Dropped all groups"),
                                QStringLiteral("Free(): Dropped all channels"),
                                QStringLiteral("Free(): Dropped all trunks"),
                                QStringLiteral("Free(): Dropped all sites"),
                                QStringLiteral("Free(): Dropped all programming information"),
                            }));
}

// Only the trunked types get a trunk, and that trunk takes the new system's Index, as the check
// below shows.
void TestProgrammingStore::addSystemCreatesTrunkOnlyForTrunkedTypes_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("trunks");
  QTest::newRow("conventional") << QStringLiteral("CNV") << 0;
  QTest::newRow("motorola") << QStringLiteral("MOT2") << 1;
  QTest::newRow("edacs") << QStringLiteral("EDN") << 1;
  QTest::newRow("ltr") << QStringLiteral("LTR") << 1;
}

void TestProgrammingStore::addSystemCreatesTrunkOnlyForTrunkedTypes() {
  QFETCH(QString, type);
  QFETCH(int, trunks);
  ProgrammingStore store(nullptr);
  // addSystem returns the new system's position in the systems table, not its Index.
  const int pos = store.addSystem(type, QStringLiteral("County"));
  QCOMPARE(store.trunks.size(), trunks);
  if (trunks)
    QCOMPARE(store.trunks[0].Index, store.systems[pos].Index);
}

// Creators copy the store's defaults: hold and delay as given, true lockout and data skip stored
// as 1, and a quick key of -1 for systems and groups. Each of the three creations asks for one
// tree rebuild. The request is Plain after the system and ReexpandSelected after the group; the
// kind sent after the site is not checked.
void TestProgrammingStore::creatorsTakeDefaultsAndQuickKeys() {
  ProgrammingStore store(nullptr);
  store.defaults = {.systemHold = 3,
                    .systemDelay = 2,
                    .systemLockout = true,
                    .systemDataSkip = true,
                    .groupLockout = true};
  QSignalSpy rebuilds(&store, &ProgrammingStore::treeRebuildRequested);

  const TVTSystem& sys = store.systems[store.addSystem(QStringLiteral("CNV"), QStringLiteral("S"))];
  QCOMPARE(sys.Type, QStringLiteral("CNV"));
  QCOMPARE(sys.Name, QStringLiteral("S"));
  QCOMPARE(sys.Hold, 3);
  QCOMPARE(sys.Delay, 2);
  QCOMPARE(sys.Lockout, 1);
  QCOMPARE(sys.Skip, 1);
  QCOMPARE(sys.QuickKey, -1);

  const TVTGroup& grp =
      store.groups[store.addGroup(sys.Index, QStringLiteral("C"), QStringLiteral("G"))];
  QCOMPARE(grp.SystemIndex, sys.Index);
  QCOMPARE(grp.Type, QStringLiteral("C"));
  QCOMPARE(grp.Lockout, 1);
  QCOMPARE(grp.QuickKey, -1);
  // The group's Index is allocated after the system's, so it is greater.
  QVERIFY(grp.Index > sys.Index);

  // Unlike systems and groups, a new site shows quick key 0 and has no type.
  const TVTSite& site = store.sites[store.addSite(sys.Index, QStringLiteral("Site"))];
  QCOMPARE(site.QuickKey, 0);
  QVERIFY(site.Type.isEmpty());
  QCOMPARE(site.SystemIndex, sys.Index);

  QCOMPARE(rebuilds.count(), 3);
  QCOMPARE(rebuilds[0][0].value<ProgrammingStore::TreeRebuild>(),
           ProgrammingStore::TreeRebuild::Plain);
  QCOMPARE(rebuilds[1][0].value<ProgrammingStore::TreeRebuild>(),
           ProgrammingStore::TreeRebuild::ReexpandSelected);
}

// ensureSites adds nothing for command set 1 and reports true. For command set 2 it adds a site
// named Site 1 to the MOT2 system that has none and reports false. The conventional system gets no
// site, and the EDC system counts as having one although its only site is marked for removal. A
// second call finds nothing to add and reports true.
void TestProgrammingStore::ensureSitesAddsSiteOneToTrunkedSystemsWithoutSites() {
  ProgrammingStore store(nullptr);
  const qint32 cnv =
      store.systems[store.addSystem(QStringLiteral("CNV"), QStringLiteral("C"))].Index;
  const qint32 bare =
      store.systems[store.addSystem(QStringLiteral("MOT2"), QStringLiteral("T1"))].Index;
  const qint32 sited =
      store.systems[store.addSystem(QStringLiteral("EDC"), QStringLiteral("T2"))].Index;
  store.sites.append({.Index = 99, .SystemIndex = sited, .Delete = true});

  QVERIFY(store.ensureSites(1)); // only command set 2 has sites
  QCOMPARE(store.sites.size(), 1);

  QVERIFY(!store.ensureSites(2));
  QCOMPARE(store.sites.size(), 2);
  QCOMPARE(store.sites[1].SystemIndex, bare);
  QCOMPARE(store.sites[1].Name, QStringLiteral("Site 1"));
  QCOMPARE(store.sitesOfSystem(cnv), 0);

  QVERIFY(store.ensureSites(2));
  QCOMPARE(store.sites.size(), 2);
}

// Purging the marked system 1 takes its groups 10 and 11 even though they are unmarked, while
// group 12 of system 2 stays.
void TestProgrammingStore::purgeOfMarkedSystemTakesGroupsButLeavesTheirChannels() {
  ProgrammingStore store(nullptr);
  store.systems.append({.Index = 1, .Delete = true});
  store.systems.append({.Index = 2});
  store.groups.append({.Index = 10, .SystemIndex = 1});
  store.groups.append({.Index = 11, .SystemIndex = 1});
  store.groups.append({.Index = 12, .SystemIndex = 2});
  store.channels.append({.Index = 100, .GroupIndex = 10, .SystemIndex = 1});
  store.channels.append({.Index = 101, .GroupIndex = 11, .SystemIndex = 1});
  store.sites.append({.Index = 20, .SystemIndex = 1});
  store.trunks.append({.Index = 1});

  QVERIFY(store.purgePrg());
  QCOMPARE(store.systems.size(), 1);
  QCOMPARE(store.systems[0].Index, 2);
  QCOMPARE(store.groups.size(), 1);
  QCOMPARE(store.groups[0].Index, 12);
  // Channels, sites and the trunk of a purged system stay until marked themselves.
  QCOMPARE(store.channels.size(), 2);
  QCOMPARE(store.sites.size(), 1);
  QCOMPARE(store.trunks.size(), 1);
}

// Group 10 is marked, so both of its channels go, the unmarked 100 and the marked 101; channel 102
// of group 11 stays.
void TestProgrammingStore::purgeOfMarkedGroupTakesAllItsChannels() {
  ProgrammingStore store(nullptr);
  store.groups.append({.Index = 10, .Delete = true});
  store.groups.append({.Index = 11});
  store.channels.append({.Index = 100, .GroupIndex = 10});
  store.channels.append({.Index = 101, .GroupIndex = 10, .Delete = true});
  store.channels.append({.Index = 102, .GroupIndex = 11});
  store.talkgroups.append({.Index = 200, .GroupIndex = 10});

  QVERIFY(store.purgePrg());
  QCOMPARE(store.groups.size(), 1);
  QCOMPARE(store.channels.size(), 1);
  QCOMPARE(store.channels[0].Index, 102);
  QCOMPARE(store.talkgroups.size(), 1); // talkgroups are not collected through their group
}

// Each log line gives how many records a table lost. delGrp is 2: the marked group 11 plus group
// 10, taken with system 1. delChn is 2: channel 100, taken with group 11, plus the marked 101. The
// bandplan with Index 20 goes because it is marked, while the unmarked site 21 stays.
void TestProgrammingStore::purgeRemovesMarkedLeavesAndLogsListSizes() {
  DebugLog log;
  log.setEnabled(true);
  ProgrammingStore store(&log);
  store.systems.append({.Index = 1, .Delete = true});
  store.groups.append({.Index = 10, .SystemIndex = 1});
  store.groups.append({.Index = 11, .Delete = true});
  store.channels.append({.Index = 100, .GroupIndex = 11});
  store.channels.append({.Index = 101, .GroupIndex = 12, .Delete = true});
  store.sites.append({.Index = 20, .Delete = true});
  store.sites.append({.Index = 21});
  store.trunkFrequencies.append({.Index = 30, .Delete = true});
  store.talkgroups.append({.Index = 40, .Delete = true});
  store.talkgroups.append({.Index = 41});
  store.bandplans.append({.Index = 20, .Delete = true});
  store.trunks.append({.Index = 1, .Delete = true});
  store.locations.append({.Index = 1, .Delete = true}); // locations are never purged

  QVERIFY(store.purgePrg());
  QCOMPARE(messagesOf(log), (QStringList{
                                QStringLiteral("purgePrg(): delSys: 1"),
                                QStringLiteral("purgePrg(): delGrp: 2"),
                                QStringLiteral("purgePrg(): delChn: 2"),
                                QStringLiteral("purgePrg(): delSite: 1"),
                                QStringLiteral("purgePrg(): delTFreq: 1"),
                                QStringLiteral("purgePrg(): delTGID: 1"),
                                QStringLiteral("purgePrg(): delBPlan: 1"),
                                QStringLiteral("purgePrg(): delTrunk: 1"),
                            }));
  QCOMPARE(store.systems.size(), 0);
  QCOMPARE(store.groups.size(), 0);
  QCOMPARE(store.channels.size(), 0);
  QCOMPARE(store.sites.size(), 1);
  QCOMPARE(store.trunkFrequencies.size(), 0);
  QCOMPARE(store.talkgroups.size(), 1);
  QCOMPARE(store.talkgroups[0].Index, 41);
  QCOMPARE(store.bandplans.size(), 0);
  QCOMPARE(store.trunks.size(), 0);
  QCOMPARE(store.locations.size(), 1);
}

// Removal follows each record's own mark, not its Index, so the unmarked twin survives.
void TestProgrammingStore::purgeNeverRemovesAnUnmarkedRecordSharingAnIndex() {
  // Two channels with one index (as a scanner may hand out before the integrity repair):
  // only the marked one goes.
  ProgrammingStore store(nullptr);
  store.channels.append({.Index = 5, .Name = QStringLiteral("keep")});
  store.channels.append({.Index = 5, .Name = QStringLiteral("drop"), .Delete = true});
  QVERIFY(store.purgePrg());
  QCOMPARE(store.channels.size(), 1);
  QCOMPARE(store.channels[0].Name, QStringLiteral("keep"));
}

// The look-up takes a system Index and a quick key and answers with the last matching group in
// store order, here Later over First. Group 11 has the same key but belongs to system 2, so it is
// ignored. With no match the answer is Not Assigned.
void TestProgrammingStore::groupNameForQuickKey() {
  ProgrammingStore store(nullptr);
  store.groups.append(
      {.Index = 10, .SystemIndex = 1, .Name = QStringLiteral("First"), .QuickKey = 3});
  store.groups.append(
      {.Index = 11, .SystemIndex = 2, .Name = QStringLiteral("Other"), .QuickKey = 3});
  store.groups.append(
      {.Index = 12, .SystemIndex = 1, .Name = QStringLiteral("Later"), .QuickKey = 3});
  QCOMPARE(store.groupNameForQuickKey(1, 3), QStringLiteral("Later"));
  QCOMPARE(store.groupNameForQuickKey(1, 4), QStringLiteral("Not Assigned"));
  QCOMPARE(store.groupNameForQuickKey(3, 3), QStringLiteral("Not Assigned"));
}

// Every count skips records marked for removal, but only by the record's own mark: talkgroup 200
// still counts in group 11 although that group is marked. trunkFrequenciesOf matches on
// GroupIndex.
void TestProgrammingStore::countsIgnoreMarkedRecords() {
  ProgrammingStore store(nullptr);
  store.systems.append({.Index = 1});
  store.systems.append({.Index = 2, .Delete = true});
  store.groups.append({.Index = 10, .SystemIndex = 1});
  store.groups.append({.Index = 11, .SystemIndex = 1, .Delete = true});
  store.channels.append({.Index = 100, .GroupIndex = 10, .SystemIndex = 1});
  store.channels.append({.Index = 101, .GroupIndex = 10, .SystemIndex = 1});
  store.talkgroups.append({.Index = 200, .SystemIndex = 1, .GroupIndex = 11});
  store.trunkFrequencies.append({.Index = 300, .GroupIndex = 20});
  store.sites.append({.Index = 20, .SystemIndex = 1});

  QCOMPARE(store.liveSystemCount(), 1);
  QCOMPARE(store.liveGroupCount(), 1);
  QCOMPARE(store.groupsOfSystem(1), 1);
  QCOMPARE(store.channelsOfGroup(10), 2);
  QCOMPARE(store.channelsOfSystem(1), 2);
  QCOMPARE(store.talkgroupsOfGroup(11), 1);
  QCOMPARE(store.talkgroupsOfSystem(1), 1);
  QCOMPARE(store.trunkFrequenciesOf(20), 1);
  QCOMPARE(store.sitesOfSystem(1), 1);

  // Changes made through modify keep the counts in step. Marking channel 101 drops group 10 to 1;
  // unmarking it while moving it to group 12 leaves 1 in each group.
  store.channels.modify(1, [](TVTChannel& c) { c.Delete = true; });
  QCOMPARE(store.channelsOfGroup(10), 1);
  QCOMPARE(store.liveChannelCount(), 1);
  store.channels.modify(1, [](TVTChannel& c) {
    c.Delete = false;
    c.GroupIndex = 12;
  });
  QCOMPARE(store.channelsOfGroup(10), 1);
  QCOMPARE(store.channelsOfGroup(12), 1);
}

// findSystemByName is case-sensitive and returns a position in systems. findGroupByName takes a
// system Index, and a query longer than 16 characters still finds the group named by its first 16.
// findGroupByNameInSystemAt takes the system's position instead (1 is City, whose Fire group sits
// at position 1). The same long query fails there, and a position with no system gives -1.
void TestProgrammingStore::lookUpsByName() {
  ProgrammingStore store(nullptr);
  store.systems.append({.Index = 1, .Name = QStringLiteral("County")});
  store.systems.append({.Index = 2, .Name = QStringLiteral("City")});
  store.groups.append({.Index = 10, .SystemIndex = 1, .Name = QStringLiteral("Sixteen chars ok")});
  store.groups.append({.Index = 11, .SystemIndex = 2, .Name = QStringLiteral("Fire")});
  store.groups.append({.Index = 12, .SystemIndex = 1, .Name = QStringLiteral("Fire")});

  QCOMPARE(store.findSystemByName(QStringLiteral("City")), 1);
  QCOMPARE(store.findSystemByName(QStringLiteral("city")), -1);
  QCOMPARE(store.findGroupByName(1, QStringLiteral("Sixteen chars ok, and more")), 0);
  QCOMPARE(store.findGroupByName(1, QStringLiteral("Fire")), 2);
  QCOMPARE(store.findGroupByName(3, QStringLiteral("Fire")), -1);
  QCOMPARE(store.findGroupByNameInSystemAt(1, QStringLiteral("Fire")), 1);
  QCOMPARE(store.findGroupByNameInSystemAt(0, QStringLiteral("Sixteen chars ok, and more")), -1);
  QCOMPARE(store.findGroupByNameInSystemAt(7, QStringLiteral("Fire")), -1);
}

// removeAt ignores -1, the table size and anything beyond, so passing what findChannel returns for
// a missing Index leaves the table unchanged. Removing Index 2 shifts Index 3 to position 1, and
// findChannel follows the shift.
void TestProgrammingStore::removalOutsideTheTableIsIgnored() {
  ProgrammingStore store(nullptr);
  store.channels.append({.Index = 1});
  store.channels.append({.Index = 2});
  store.channels.append({.Index = 3});
  for (int pos : {-1, 3, 100})
    store.channels.removeAt(pos);
  QCOMPARE(store.channels.size(), 3);
  store.channels.removeAt(store.findChannel(42));
  store.channels.removeAt(store.findChannel(2));
  QCOMPARE(store.channels.size(), 2);
  QCOMPARE(store.channels[1].Index, 3);
  QCOMPARE(store.findChannel(3), 1);
}

// The table keeps a look-up index beside its rows. Drive it through a long random
// sequence of changes and compare every answer with a plain scan in store order.
void TestProgrammingStore::cachedLookUpsMatchLinearScans() {
  ProgrammingStore store(nullptr);
  auto& table = store.channels;
  // A fixed seed makes every run take the same sequence, so a failure repeats.
  QRandomGenerator rng(20261212);
  // linearFind returns the first position in store order, which is what findByIndex must give when
  // duplicates exist.
  const auto linearFind = [&](qint32 index) {
    for (int i = 0; i < table.size(); ++i)
      if (table[i].Index == index)
        return i;
    return -1;
  };
  // linearCount counts the unmarked rows that satisfy pred, the rule the cached counts must keep.
  const auto linearCount = [&](auto&& pred) {
    int n = 0;
    for (const TVTChannel& c : table)
      n += !c.Delete && pred(c);
    return n;
  };

  for (int step = 0; step < 4000; ++step) {
    const int op = rng.bounded(10);
    const qint32 key = rng.bounded(40); // small key space: plenty of duplicates
    // About 4 steps in 10 append a row. An empty table always appends, because the other
    // operations pick a position with bounded(size), which needs at least one row.
    if (op < 4 || table.isEmpty()) {
      table.append({.Index = key,
                    .GroupIndex = qint32(rng.bounded(5)),
                    .SystemIndex = qint32(rng.bounded(3)),
                    .Delete = rng.bounded(4) == 0});
    } else if (op < 8) {
      const int pos = rng.bounded(table.size());
      // Each change goes through modify, so the table sees it; one of Index, GroupIndex, the mark
      // or the name changes.
      table.modify(pos, [&](TVTChannel& c) {
        switch (rng.bounded(4)) {
        case 0:
          c.Index = key;
          break;
        case 1:
          c.GroupIndex = qint32(rng.bounded(5));
          break;
        case 2:
          c.Delete = !c.Delete;
          break;
        default:
          c.Name = QStringLiteral("n");
          break;
        }
      });
    } else if (op < 9) {
      table.removeAt(rng.bounded(table.size()));
    } else {
      // One flag per row, each set with a chance of 1 in 8; removeMarked drops all flagged rows
      // together.
      std::vector<bool> drop(size_t(table.size()));
      for (size_t i = 0; i < drop.size(); ++i)
        drop[i] = rng.bounded(8) == 0;
      table.removeMarked(drop);
    }

    const qint32 probe = rng.bounded(40);
    // After every step, the cached answers must equal the scans for a random Index, group and
    // system.
    QCOMPARE(table.findByIndex(probe), linearFind(probe));
    const qint32 g = rng.bounded(5);
    QCOMPARE(table.countLiveInGroup(g),
             linearCount([&](const TVTChannel& c) { return c.GroupIndex == g; }));
    const qint32 s = rng.bounded(3);
    QCOMPARE(table.countLiveInSystem(s),
             linearCount([&](const TVTChannel& c) { return c.SystemIndex == s; }));
    QCOMPARE(table.countLive(), linearCount([](const TVTChannel&) { return true; }));
  }
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProgrammingStore)
#include "tst_programmingstore.moc"
