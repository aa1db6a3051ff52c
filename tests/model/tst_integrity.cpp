/*
 * Exercises IndexIntegrity against a ProgrammingStore filled by hand. Records whose group belongs
 * to another system are moved into a lost group of the system they claim. An index already in use
 * is renumbered from the store's baseIndex allocator, together with every record that refers to
 * it. Each test builds a fresh TwoSystems fixture whose log is switched on, so exact messages can
 * be compared, and whose allocator starts at 900, so the first index handed out is 901.
 * integrityDump is checked last, both as a listing of the tables and as a repair pass.
 */
#include "base/debuglog.h"
#include "model/integrity.h"
#include "model/programmingstore.h"

#include <QTest>

namespace {

// Drops the first " - "-separated field of each log line and keeps the rest, so the comparisons
// see only the message text, whatever the log puts in front of it.
QStringList messagesOf(const DebugLog& log) {
  QStringList out;
  for (const QString& line : log.lines())
    out.append(line.section(QStringLiteral(" - "), 1));
  return out;
}

// Two conventional systems A (1) and B (2) with one group each (10, 20).
struct TwoSystems {
  DebugLog log;
  // Members are built in declaration order, so the log exists before the store, and the store
  // before the checker, and each is built before it is handed to the next.
  ProgrammingStore store{&log};
  IndexIntegrity integrity{store, &log};
  TwoSystems() {
    log.setEnabled(true);
    store.systems.append({.Index = 1, .Name = QStringLiteral("A")});
    store.systems.append({.Index = 2, .Name = QStringLiteral("B")});
    store.groups.append(
        {.Index = 10, .SystemIndex = 1, .Type = QStringLiteral("C"), .Name = QStringLiteral("GA")});
    store.groups.append(
        {.Index = 20, .SystemIndex = 2, .Type = QStringLiteral("T"), .Name = QStringLiteral("GB")});
    // baseIndex is the allocator the checks draw new indices from; starting at 900 here, each
    // renumbering in these tests lands on 901, then 902, and so on.
    store.baseIndex = 900;
  }
};

} // namespace

class TestIntegrity : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void strayChannelsGoToOneLostGroupOfTheirSystem();
  void strayTalkgroupsAndTrunkFrequencies();
  void leafCollisions_data();
  void leafCollisions();
  void groupCollisionMovesTheGroupAndItsChildren();
  void groupCollisionWithoutSystemFails();
  void systemCollisionMovesEverythingOfTheSystem();
  void siteCollisionOnlyAdvancesTheAllocator();
  void noCollisionChangesNothing();
  void dumpListsAndRepairs();
};

void TestIntegrity::strayChannelsGoToOneLostGroupOfTheirSystem() {
  TwoSystems t;
  // Channel 100 names group 10 and system 1, which agree. Channels 101 to 103 also name group 10
  // but claim system 2, so their group lies in another system and they count as stray.
  t.store.channels.append({.Index = 100, .GroupIndex = 10, .SystemIndex = 1});
  for (qint32 i = 101; i <= 103; ++i)
    t.store.channels.append({.Index = i, .GroupIndex = 10, .SystemIndex = 2});
  QVERIFY(t.integrity.checkGroupIntegrity());

  // All three strays share one new group, appended third, typed C and owned by system 2, the
  // system the channels claim; the agreeing channel keeps group 10.
  QCOMPARE(t.store.groups.size(), 3);
  const TVTGroup& lost = t.store.groups[2];
  QCOMPARE(lost.Name, QStringLiteral("Lost Channels"));
  QCOMPARE(lost.Type, QStringLiteral("C"));
  QCOMPARE(lost.SystemIndex, 2);
  QCOMPARE(t.store.channels[0].GroupIndex, 10);
  for (int i = 1; i <= 3; ++i) {
    QCOMPARE(t.store.channels[i].GroupIndex, lost.Index);
    QCOMPARE(t.store.channels[i].SystemIndex, 2);
  }
  QVERIFY(t.integrity.checkGroupIntegrity()); // nothing left to repair
  QCOMPARE(t.store.groups.size(), 3);
}

void TestIntegrity::strayTalkgroupsAndTrunkFrequencies() {
  TwoSystems t;
  // The talkgroup and the first trunk frequency claim system 1 but group 20, which is system B's.
  // The talkgroup is rehomed in a new "Lost TGIDs" group of type T in system 1. The stray trunk
  // frequency is only marked for deletion and goes at purgePrg, while the second, whose system
  // matches, stays.
  t.store.talkgroups.append({.Index = 200, .SystemIndex = 1, .GroupIndex = 20});
  t.store.trunkFrequencies.append({.Index = 300, .SystemIndex = 1, .GroupIndex = 20});
  t.store.trunkFrequencies.append({.Index = 301, .SystemIndex = 2, .GroupIndex = 20});
  QVERIFY(t.integrity.checkGroupIntegrity());
  QCOMPARE(t.store.groups[2].Name, QStringLiteral("Lost TGIDs"));
  QCOMPARE(t.store.groups[2].Type, QStringLiteral("T"));
  QCOMPARE(t.store.groups[2].SystemIndex, 1);
  QCOMPARE(t.store.talkgroups[0].GroupIndex, t.store.groups[2].Index);
  QVERIFY(t.store.trunkFrequencies[0].Delete);
  QVERIFY(!t.store.trunkFrequencies[1].Delete);
  t.store.purgePrg();
  QCOMPARE(t.store.trunkFrequencies.size(), 1);
}

void TestIntegrity::leafCollisions_data() {
  // Each row runs one leaf check on index 5, which a channel, a talkgroup and a trunk frequency
  // all use. The check moves all three, the checked kind first and then the others, each taking
  // the next allocator value: 901, 902, 903. Messages are compared word for word, prefixes
  // included.
  QTest::addColumn<int>("check"); // 0 channel, 1 TGID, 2 trunk frequency
  QTest::addColumn<QStringList>("log");
  QTest::newRow("channel")
      << 0
      << QStringList{"checkChannelIndex(cnv): Collision, using 5 already, moving to 901",
                     "checkTGIDIndex(cnv): Collision, using 5 already, moving to 902",
                     "checkTFreqIndex(cnv): Collision, using 5 already, moving to 903"};
  QTest::newRow("talkgroup")
      << 1
      << QStringList{"checkTGIDIndex(tgid): Collision, using 5 already, moving to 901",
                     "checkChannelIndex(cnv): Collision, using 5 already, moving to 902",
                     "checkTfreqIndex(tfreq): Collision, using 5 already, moving to 903"};
  QTest::newRow("trunk frequency")
      << 2
      << QStringList{"checkTFreqIndex(tfreq): Collision, using 5 already, moving to 901",
                     "checkTGIDIndex(tgid): Collision, using 5 already, moving to 902",
                     "checkChannelIndex(cnv): Collision, using 5 already, moving to 903"};
}

void TestIntegrity::leafCollisions() {
  QFETCH(int, check);
  QFETCH(QStringList, log);
  TwoSystems t;
  t.store.channels.append({.Index = 5, .GroupIndex = 10});
  t.store.talkgroups.append({.Index = 5, .GroupIndex = 20});
  t.store.trunkFrequencies.append({.Index = 5});
  t.store.groups.append({.Index = 5}); // groups are not the leaf checks' business
  switch (check) {
  case 0:
    t.integrity.checkChannelIndex(5);
    break;
  case 1:
    t.integrity.checkTGIDIndex(5);
    break;
  default:
    t.integrity.checkTFreqIndex(5);
    break;
  }
  // After the moves no leaf record answers to 5, while the group with index 5, at table position
  // 2, is left where it was.
  QCOMPARE(messagesOf(t.log), log);
  QCOMPARE(t.store.findGroup(5), 2);
  QCOMPARE(t.store.findChannel(5), -1);
  QCOMPARE(t.store.findTalkgroup(5), -1);
  QCOMPARE(t.store.findTrunkFrequency(5), -1);
}

void TestIntegrity::groupCollisionMovesTheGroupAndItsChildren() {
  TwoSystems t;
  t.store.channels.append({.Index = 100, .GroupIndex = 10, .SystemIndex = 1});
  t.store.talkgroups.append({.Index = 200, .SystemIndex = 1, .GroupIndex = 10});
  t.store.trunkFrequencies.append({.Index = 300, .SystemIndex = 1, .GroupIndex = 10});
  t.store.channels.append({.Index = 101, .GroupIndex = 20, .SystemIndex = 2});
  // Group 10 is renumbered to 901, and every channel, talkgroup and trunk frequency pointing at it
  // follows. Channel 101 in group 20 keeps its group, and the message names the group and its
  // system by name.
  QVERIFY(t.integrity.checkGroupIndex(10));
  QCOMPARE(messagesOf(t.log), QStringList{"checkGroupIndex(): Collision, using 10 already for "
                                          "group GA which belongs to system A, moving to 901"});
  QCOMPARE(t.store.groups[0].Index, 901);
  QCOMPARE(t.store.channels[0].GroupIndex, 901);
  QCOMPARE(t.store.talkgroups[0].GroupIndex, 901);
  QCOMPARE(t.store.trunkFrequencies[0].GroupIndex, 901);
  QCOMPARE(t.store.channels[1].GroupIndex, 20);
}

void TestIntegrity::groupCollisionWithoutSystemFails() {
  TwoSystems t;
  t.store.groups.append({.Index = 30, .SystemIndex = 99, .Name = QStringLiteral("Orphan")});
  // Group 30 names system 99, which is absent, so the check logs a failure and leaves both the
  // group's index and the allocator as they were, yet still returns true.
  QVERIFY(t.integrity.checkGroupIndex(30));
  QCOMPARE(messagesOf(t.log),
           QStringList{"checkGroupIndex(): Collision check FAILED, group index 30 (iteration 2)"});
  QCOMPARE(t.store.groups[2].Index, 30);
  QCOMPARE(t.store.baseIndex, 900);
}

// Every record of system 1 takes the new system index 901: its group, channel, talkgroup, trunk
// frequency and site. The trunk and bandplan records whose Index was 1 are renumbered too, so
// their Index follows the system's, while group 20 of system 2 keeps SystemIndex 2.
void TestIntegrity::systemCollisionMovesEverythingOfTheSystem() {
  TwoSystems t;
  t.store.channels.append({.Index = 100, .GroupIndex = 10, .SystemIndex = 1});
  t.store.talkgroups.append({.Index = 200, .SystemIndex = 1, .GroupIndex = 10});
  t.store.trunkFrequencies.append({.Index = 300, .SystemIndex = 1, .GroupIndex = 40});
  t.store.sites.append({.Index = 40, .SystemIndex = 1});
  t.store.trunks.append({.Index = 1});
  t.store.bandplans.append({.Index = 1});
  QVERIFY(t.integrity.checkSystemIndex(1));
  QCOMPARE(messagesOf(t.log),
           QStringList{"checkSystemIndex(): Collision, using 1 already, moving to 901"});
  QCOMPARE(t.store.systems[0].Index, 901);
  QCOMPARE(t.store.groups[0].SystemIndex, 901);
  QCOMPARE(t.store.groups[1].SystemIndex, 2);
  QCOMPARE(t.store.channels[0].SystemIndex, 901);
  QCOMPARE(t.store.talkgroups[0].SystemIndex, 901);
  QCOMPARE(t.store.trunkFrequencies[0].SystemIndex, 901);
  QCOMPARE(t.store.sites[0].SystemIndex, 901);
  QCOMPARE(t.store.trunks[0].Index, 901);
  QCOMPARE(t.store.bandplans[0].Index, 901);
}

// A site check on a used index leaves the site's own index alone and only draws one value from the
// allocator, 900 becoming 901.
void TestIntegrity::siteCollisionOnlyAdvancesTheAllocator() {
  TwoSystems t;
  t.store.sites.append({.Index = 40, .SystemIndex = 1});
  QVERIFY(t.integrity.checkSiteIndex(40));
  QCOMPARE(t.store.sites[0].Index, 40);
  QCOMPARE(t.store.baseIndex, 901);
}

void TestIntegrity::noCollisionChangesNothing() {
  TwoSystems t;
  // The six checks share one signature, so they fit in one list of member pointers. Index 555 is
  // used by nothing, so none of them may draw from the allocator or write to the log.
  for (auto check : {&IndexIntegrity::checkChannelIndex, &IndexIntegrity::checkTGIDIndex,
                     &IndexIntegrity::checkTFreqIndex, &IndexIntegrity::checkGroupIndex,
                     &IndexIntegrity::checkSystemIndex, &IndexIntegrity::checkSiteIndex})
    QVERIFY((t.integrity.*check)(555));
  QCOMPARE(t.store.baseIndex, 900);
  QVERIFY(t.log.lines().isEmpty());
}

// The dump repairs as it lists. Channel 101 claims system 2 against group 10 of system 1, so a
// marker line is written before it, and it is shown already moved to group 901, the new Lost
// Channels group. The first argument's lines open the dump, channels show their frequency text as
// stored, and the last line is "T: " followed by the third argument.
void TestIntegrity::dumpListsAndRepairs() {
  TwoSystems t;
  // The system line carries type and name, then in brackets the APCO text and the threshold, here
  // "(AP: AUTO, -1)".
  t.store.systems.modify(0, [](TVTSystem& s) {
    s.Type = QStringLiteral("CNV");
    s.APCO = QStringLiteral("AUTO");
    s.Threshold = -1;
  });
  t.store.channels.append({.Index = 100,
                           .GroupIndex = 10,
                           .SystemIndex = 1,
                           .Name = QStringLiteral("Main"),
                           .Frequency = QStringLiteral("01552350")});
  t.store.channels.append(
      {.Index = 101, .GroupIndex = 10, .SystemIndex = 2, .Name = QStringLiteral("Stray")});
  t.store.locations.append({.Index = 3, .Name = QStringLiteral("Home")});
  const QStringList lines = t.integrity.integrityDump(
      {QStringLiteral("->D 1 to 2, sep 3")}, QStringLiteral("1.0"), QStringLiteral("Vantor"));
  QCOMPARE(lines.mid(0, 6),
           (QStringList{"->D 1 to 2, sep 3", "->S0 i: 1 CNV A (AP: AUTO, -1)", "--->G0 i: 10 C GA",
                        "------>C0 i: 100 /g: 10 / s: 1 Main 01552350",
                        "-------------------------vvvv BROKEN (fixed)!",
                        "------>C1 i: 101 /g: 901 / s: 2 Stray "}));
  QVERIFY(lines.contains(QStringLiteral("Chn: 1 Stray, id 101, gid 901, sid 2")));
  QVERIFY(lines.contains(QStringLiteral("LOC: 0 Home, sid 3")));
  QCOMPARE(lines.last(), QStringLiteral("T: Vantor"));
  QCOMPARE(t.store.groups[2].Name, QStringLiteral("Lost Channels"));
}

QTEST_GUILESS_MAIN(TestIntegrity)
#include "tst_integrity.moc"
