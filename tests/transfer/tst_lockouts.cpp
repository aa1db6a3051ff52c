// Lockout changes written to the virtual scanner without an upload: exactly one short line
// per change inside programming mode, in each family's layout, and afterwards the scanner's
// memory differs from before in those lockouts only. Records that did not come from the
// scanner wait for the next upload; a refused line stops the update and the message says
// what was written; under link faults the update ends exact or says what it could not
// confirm.

#include "base/debuglog.h"
#include "link/scannerlink.h"
#include "linkfixture.h"
#include "lockoutfixture.h"
#include "model/programmingstore.h"
#include "transfer/download.h"
#include "transfer/lockoutchanges.h"
#include "transfer/lockoutupdate.h"
#include "transferrig.h"

#include <QtTest>

using namespace transfertest;
using namespace lockouttest;
using namespace std::chrono_literals;

// Registering the type lets vsim::Faults be a QTest data column, read back with QFETCH.
Q_DECLARE_METATYPE(vsim::Faults)

namespace {

// Returns the first entry with that name in the system's list. When none matches, qFatal ends the
// whole test run, not only the current test.
LockoutChanges::Entry entryNamed(const LockoutChanges& changes, qint32 system,
                                 const QString& name) {
  for (const LockoutChanges::Entry& e : changes.entries(system))
    if (e.name == name)
      return e;
  qFatal("no entry %s", qPrintable(name));
}

// findSystemByName gives the system's position in the store, and this returns the Index field held
// at that position. Group entries are listed under the Index, while list() names systems by
// position.
qint32 indexOf(const ProgrammingStore& store, const QString& systemName) {
  return store.systems[store.findSystemByName(systemName)].Index;
}

// The commands the scanner received from the first PRG on.
struct Received {
  // Only lines with the ">>" direction, the commands sent to the scanner, are kept. programming()
  // drops everything before the first "PRG" and is empty when no PRG was sent.
  explicit Received(vsim::LinkSession& session) {
    session.setTracer([this](const QByteArray& direction, const QByteArray& line) {
      if (direction == ">>")
        all << QString::fromLatin1(line);
    });
  }
  QStringList programming() const {
    const qsizetype from = all.indexOf("PRG");
    return from < 0 ? QStringList() : all.mid(from);
  }
  QStringList all;
};

// A scanner holding the test memory, connected, its programming read so that the records
// carry the read-from-scanner mark.
struct ReadScanner {
  // rig is declared before at, so it is built first, and build can fill its simulator to record
  // where the test records sit.
  explicit ReadScanner(const QString& model, const vsim::Faults& faults = {})
      : rig(model, faults), at(build(rig.sim())) {}
  // Only a download that returns Fetched and then settles counts as read. Only records read this
  // way carry the mark the lockout update needs.
  bool read() {
    if (!rig.connect())
      return false;
    Downloader d(rig.c.core.transfers());
    return d.dnldPrg() == Downloader::Result::Fetched && linktest::settled(rig.c.core);
  }
  Rig rig;
  const Scanned at;
};

// Alpha and its group "Alpha 2" locked out, Charlie unlocked.
void changeThree(LockoutChanges& changes, const ProgrammingStore& store) {
  changes.setLockedOut(entryNamed(changes, LockoutChanges::kAllSystems, "Alpha"), true);
  changes.setLockedOut(entryNamed(changes, indexOf(store, "Alpha"), "Alpha 2"), true);
  changes.setLockedOut(entryNamed(changes, LockoutChanges::kAllSystems, "Charlie"), false);
}

} // namespace

class TestLockouts : public QObject {
  Q_OBJECT
private slots:
  void writesOnlyTheChangedLockouts_data();
  void writesOnlyTheChangedLockouts();
  void recordsNotReadFromTheScannerWaitForTheUpload();
  void aRefusedWriteStopsAndSaysWhatWasWritten();
  void faultsEndExactOrSayWhatIsUnconfirmed_data();
  void faultsEndExactOrSayWhatIsUnconfirmed();
  void theWindowListsAndTicks();
  void unlockAllGroupQuickKeysAsksFirst();
};

void TestLockouts::writesOnlyTheChangedLockouts_data() {
  QTest::addColumn<QString>("model");
  // The empty fields after the lockout differ by model: 13 for BCD996T, 6 for BCD396T, 4 for
  // BC246T.
  QTest::addColumn<QString>("tail"); // what follows the lockout of a system line
  QTest::newRow("advanced base") << "BCD996T"
                                 << ",,,,,,,,,,,,,";
  QTest::newRow("hand-held") << "BCD396T"
                             << ",,,,,,";
  QTest::newRow("small hand-held") << "BC246T"
                                   << ",,,,";
}

void TestLockouts::writesOnlyTheChangedLockouts() {
  QFETCH(QString, model);
  QFETCH(QString, tail);
  ReadScanner scanner(model);
  QVERIFY(scanner.read());
  Rig& rig = scanner.rig;
  const Scanned& at = scanner.at;
  // A snapshot of the memory before the update, to be adjusted by the expected lockout changes.
  QMap<int, QString> expected = memoryState(rig.memory());
  Received received(rig.scanner.session);

  ProgrammingStore& store = rig.store();
  LockoutChanges changes(store, rig.c.core.debugLog());
  // A freshly built change list starts with nothing changed.
  QVERIFY(!changes.changed());
  const qint32 all = LockoutChanges::kAllSystems;
  changes.setLockedOut(entryNamed(changes, all, "Alpha"), true);
  changes.setLockedOut(entryNamed(changes, indexOf(store, "Alpha"), "Alpha 2"), true);
  changes.setLockedOut(entryNamed(changes, all, "Charlie"), false);
  // Ticked and unticked again: written twice, both times with the final value.
  changes.setLockedOut(entryNamed(changes, all, "Bravo"), true);
  changes.setLockedOut(entryNamed(changes, all, "Bravo"), false);
  const QString alphaAt = QString::number(store.findSystemByName("Alpha"));
  const QString bravoAt = QString::number(store.findSystemByName("Bravo"));
  // Entries are "S:" plus the store position, listed in the order they were changed, with Bravo in
  // the list twice, five in all.
  QCOMPARE(changes.list().first(), "S:" + alphaAt);
  QCOMPARE(changes.list().size(), 5);

  // The log is cleared so the checks at the end see only the update's lines.
  rig.c.core.debugLog().clear();
  LockoutUpdate update(rig.c.core.transfers());
  QCOMPARE(update.changeLockout(changes.list()), LockoutUpdate::Result::Written);
  QVERIFY(rig.c.waitIdle());

  // %1 is the scanner index and %2 the lockout. On BC246T, locking out the system at index 5 gives
  // "SIN,5,,,,1,,,,".
  const QString sin = "SIN,%1,,,,%2" + tail;
  QStringList sent = received.programming();
  // Any "KEY,H,P" lines are dropped so the comparison holds whatever follows programming mode.
  sent.removeAll("KEY,H,P");
  // Systems use SIN and groups use GIN with the lockout in the fifth field. The sequence is
  // wrapped in one PRG/EPG pair and follows the order of the list.
  QCOMPARE(sent, QStringList({"PRG", sin.arg(at.alpha).arg(1), QString("GIN,%1,,,1").arg(at.alpha2),
                              sin.arg(at.charlie).arg(0), sin.arg(at.bravo).arg(0),
                              sin.arg(at.bravo).arg(0), "EPG"}));
  // Bravo ends at the value it started with, so its record stays as in the snapshot. The
  // comparison then proves that nothing else changed.
  setLockout(expected, at.alpha, "1");
  setLockout(expected, at.alpha2, "1");
  setLockout(expected, at.charlie, "0");
  QCOMPARE(memoryState(rig.memory()), expected);
  QVERIFY(!rig.sim().programming());
  // A fully written update shows no message.
  QCOMPARE(rig.c.prompter.texts(), QStringList());
  QCOMPARE(update.written().size(), 5);
  const QStringList log = rig.c.logged();
  QVERIFY(log.contains("changeLockout(?): " + alphaAt));
  QVERIFY(log.contains("changeLockout(S): Writing lockout for S:" + alphaAt));
  QVERIFY(log.contains("changeLockout(S): Writing lockout for S:" + bravoAt));
}

void TestLockouts::recordsNotReadFromTheScannerWaitForTheUpload() {
  ReadScanner scanner("BCD396T");
  QVERIFY(scanner.read());
  Rig& rig = scanner.rig;
  const Scanned& at = scanner.at;
  ProgrammingStore& store = rig.store();
  // Delta is added after the read, so it lacks the read-from-scanner mark.
  const int local = store.addSystem("CNV", "Delta");
  const QMap<int, QString> before = memoryState(rig.memory());
  Received received(rig.scanner.session);

  LockoutChanges changes(store, rig.c.core.debugLog());
  changes.setLockedOut(entryNamed(changes, LockoutChanges::kAllSystems, "Delta"), true);
  changes.setLockedOut(entryNamed(changes, LockoutChanges::kAllSystems, "Alpha"), true);
  LockoutUpdate update(rig.c.core.transfers());
  QCOMPARE(update.changeLockout(changes.list()), LockoutUpdate::Result::Written);
  QVERIFY(rig.c.waitIdle());

  QStringList sent = received.programming();
  sent.removeAll("KEY,H,P");
  // Delta's change is never sent. Only Alpha's line goes out, with the BCD396T tail of six empty
  // fields.
  QCOMPARE(sent, QStringList({"PRG", QString("SIN,%1,,,,1,,,,,,").arg(at.alpha), "EPG"}));
  QMap<int, QString> expected = before;
  setLockout(expected, at.alpha, "1");
  QCOMPARE(memoryState(rig.memory()), expected);
  // The store still holds Delta locked out, so the next upload carries it.
  QCOMPARE(store.systems[local].Lockout, 1);
  QCOMPARE(rig.c.prompter.texts(),
           QStringList{"The lockouts were written to the scanner.\n"
                       "Not read from the scanner, so left for the next upload: system 'Delta' "
                       "locked out.\n"
                       "The programming keeps every change."});
  QVERIFY(
      rig.c.logged().contains("changeLockout(S): Skipping change for S:" + QString::number(local)));
}

void TestLockouts::aRefusedWriteStopsAndSaysWhatWasWritten() {
  // The indexes are the same on every scanner built the same way.
  vsim::Scanner probe(linktest::profile("BCD996T"));
  const Scanned at = build(probe);
  vsim::Faults faults;
  // The scanner answers ERR to exactly this line, the group line for Alpha 2.
  faults.errorOn << QString("GIN,%1,,,1").arg(at.alpha2);
  ReadScanner scanner("BCD996T", faults);
  QVERIFY(scanner.read());
  Rig& rig = scanner.rig;
  QMap<int, QString> expected = memoryState(rig.memory());
  Received received(rig.scanner.session);

  ProgrammingStore& store = rig.store();
  LockoutChanges changes(store, rig.c.core.debugLog());
  changeThree(changes, store);
  LockoutUpdate update(rig.c.core.transfers());
  // The refusal comes after Alpha's line and before Charlie's, so only Alpha reaches memory.
  QCOMPARE(update.changeLockout(changes.list()), LockoutUpdate::Result::Failed);
  QVERIFY(rig.c.waitIdle());

  QCOMPARE(rig.c.prompter.texts(),
           QStringList{QString("The lockout update stopped: the scanner refused GIN,%1,,,1 (ERR).\n"
                               "Written to the scanner: system 'Alpha' locked out.\n"
                               "Not written: group 'Alpha 2' locked out, system 'Charlie' "
                               "unlocked.\n"
                               "The programming keeps every change.")
                           .arg(at.alpha2)});
  setLockout(expected, at.alpha, "1");
  QCOMPARE(memoryState(rig.memory()), expected);
  QVERIFY(!rig.sim().programming());
  // The last command depends on the postProgramming setting: KEY,H,P when it is 0, otherwise EPG.
  QCOMPARE(received.programming().last(), rig.c.core.settings().transfer().postProgramming == 0
                                              ? QString("KEY,H,P")
                                              : QString("EPG"));
  // The programming keeps the user's changes all the same.
  QCOMPARE(store.systems[store.findSystemByName("Charlie")].Lockout, 0);
}

void TestLockouts::faultsEndExactOrSayWhatIsUnconfirmed_data() {
  QTest::addColumn<vsim::Faults>("faults");
  // Each row builds a default Faults and lets its lambda set only the fields for that row.
  const auto row = [](const char* name, auto set) {
    vsim::Faults f;
    set(f);
    QTest::newRow(name) << f;
  };
  row("a reply dropped now and then", [](vsim::Faults& f) { f.dropEvery = 2; });
  row("garbled replies", [](vsim::Faults& f) { f.garbleEvery = 3; });
  row("late replies", [](vsim::Faults& f) {
    f.delayEvery = 2;
    // 400 ms is longer than the 300 ms reply timeout set in the test, so every delayed reply
    // arrives late.
    f.delayMs = 400;
  });
  row("replies split and merged", [](vsim::Faults& f) {
    f.splitEvery = 2;
    f.mergeEvery = 3;
  });
  row("silent after the first write", [](vsim::Faults& f) { f.silentAfter = 2; });
  row("powered off after the first write", [](vsim::Faults& f) { f.powerOffAfter = 2; });
}

void TestLockouts::faultsEndExactOrSayWhatIsUnconfirmed() {
  QFETCH(vsim::Faults, faults);
  ReadScanner scanner("BCD996T");
  QVERIFY(scanner.read());
  Rig& rig = scanner.rig;
  const Scanned& at = scanner.at;
  const QMap<int, QString> before = memoryState(rig.memory());
  // The counts of the faults that end the conversation start with the update.
  vsim::LinkSession& session = rig.scanner.session;
  // These counts are against all commands of the session, so the commands sent by the read are
  // added to them. If the read sent 40 commands, silentAfter 2 becomes 42.
  if (faults.silentAfter > 0)
    faults.silentAfter += session.commandCount();
  if (faults.powerOffAfter > 0)
    faults.powerOffAfter += session.commandCount();
  session.setFaults(faults);
  rig.c.core.link().setReplyTimeout(300);

  ProgrammingStore& store = rig.store();
  LockoutChanges changes(store, rig.c.core.debugLog());
  changeThree(changes, store);
  LockoutUpdate update(rig.c.core.transfers());
  // Under these faults the update may succeed or fail, but it may not return anything else.
  const LockoutUpdate::Result result = update.changeLockout(changes.list());
  QVERIFY(result == LockoutUpdate::Result::Written || result == LockoutUpdate::Result::Failed);

  // Every change is accounted for once, and the scanner holds what the update says.
  const QStringList whats{"system 'Alpha' locked out", "group 'Alpha 2' locked out",
                          "system 'Charlie' unlocked"};
  const QList<QPair<int, QString>> records{{at.alpha, "1"}, {at.alpha2, "1"}, {at.charlie, "0"}};
  // Each of the three changes lands in exactly one of written, unconfirmed or notWritten.
  QCOMPARE(update.written().size() + update.unconfirmed().size() + update.notWritten().size(), 3);
  const QMap<int, QString> after = memoryState(rig.memory());
  // The update adds and removes no records.
  QCOMPARE(after.keys(), before.keys());
  // A written change must be in memory and a not-written one must be absent. An unconfirmed change
  // may be either way.
  for (int i = 0; i < whats.size(); ++i) {
    QMap<int, QString> changed = before;
    setLockout(changed, records[i].first, records[i].second);
    const QString now = after[records[i].first];
    if (update.written().contains(whats[i]))
      QCOMPARE(now, changed[records[i].first]);
    else if (update.notWritten().contains(whats[i]))
      QCOMPARE(now, before[records[i].first]);
    else
      QVERIFY(now == before[records[i].first] || now == changed[records[i].first]);
  }
  // Every record other than the three changed ones is left exactly as it was.
  for (int index : before.keys())
    if (index != at.alpha && index != at.alpha2 && index != at.charlie)
      QCOMPARE(after[index], before[index]);
  // Success means all three changes were written, in change order, with no message.
  if (result == LockoutUpdate::Result::Written) {
    QCOMPARE(update.written(), whats);
    QCOMPARE(rig.c.prompter.texts(), QStringList());
  } else {
    // A lost link has its own message first.
    QVERIFY(rig.c.prompter.texts().last().startsWith("The lockout update stopped: "));
  }
  // While the link stands, the scanner is out of programming mode.
  if (rig.c.core.link().radioConnected()) {
    QVERIFY(rig.c.waitIdle());
    QVERIFY(!rig.sim().programming());
  }
}

void TestLockouts::theWindowListsAndTicks() {
  // The list behind the window: all systems, one system's groups, quick keys shown as
  // "None" when unset, deleted records left out, and a tick noted per change.
  linktest::Core c;
  ProgrammingStore& store = c.core.store();
  // Addresses such as a, b, gone and g1 are store positions. alpha is the Index that groups are
  // filed under.
  const int a = store.addSystem("CNV", "Alpha");
  const int b = store.addSystem("LTR", "Bravo");
  store.systems.modify(b, [](TVTSystem& s) {
    s.QuickKey = -1;
    s.Lockout = 1;
  });
  const int gone = store.addSystem("CNV", "Gone");
  store.systems.modify(gone, [](TVTSystem& s) { s.Delete = true; });
  const qint32 alpha = store.systems[a].Index;
  const int g1 = store.addGroup(alpha, "C", "North");
  store.groups.modify(g1, [](TVTGroup& g) { g.QuickKey = 3; });
  const int g2 = store.addGroup(alpha, "C", "Old");
  store.groups.modify(g2, [](TVTGroup& g) { g.Delete = true; });

  LockoutChanges changes(store, c.core.debugLog());
  // "Gone" is marked deleted and left out, so two systems remain.
  QCOMPARE(changes.systems().size(), 2);
  QCOMPARE(changes.statusText(LockoutChanges::kAllSystems), "Showing lockouts for all systems.");
  QCOMPARE(changes.statusText(alpha), "Showing lockouts for system 'Alpha'.");
  const QList<LockoutChanges::Entry> systems = changes.entries(LockoutChanges::kAllSystems);
  QCOMPARE(systems.size(), 2);
  QCOMPARE(systems[1].name, "Bravo");
  // Bravo's QuickKey of -1 is shown as "None".
  QCOMPARE(systems[1].quickKey, "None");
  QCOMPARE(systems[1].type, "LTR");
  QVERIFY(systems[1].lockedOut);
  const QList<LockoutChanges::Entry> groups = changes.entries(alpha);
  // Of Alpha's two groups, the deleted "Old" is left out.
  QCOMPARE(groups.size(), 1);
  QCOMPARE(groups[0].quickKey, "3");

  // Each tick changes the store at once, as the Lockout checks below show, and adds one entry to
  // list().
  changes.setLockedOut(groups[0], true);
  changes.setLockedOut(systems[1], false);
  QVERIFY(changes.changed());
  // Entries are "G:" or "S:" plus the store position, in the order of the ticks.
  QCOMPARE(changes.list(), QStringList({"G:" + QString::number(g1), "S:" + QString::number(b)}));
  QCOMPARE(store.groups[g1].Lockout, 1);
  QCOMPARE(store.systems[b].Lockout, 0);
  QVERIFY(c.logged().contains("lockoutM(): Lockout changing for index " +
                              QString::number(store.groups[g1].Index)));
  // Without a connection nothing is sent and the programming keeps the change.
  LockoutUpdate update(c.core.transfers());
  // This Core has no link, so nothing is sent and the update reports NotConnected.
  QCOMPARE(update.changeLockout(changes.list()), LockoutUpdate::Result::NotConnected);
  QCOMPARE(store.groups[g1].Lockout, 1);
}

void TestLockouts::unlockAllGroupQuickKeysAsksFirst() {
  linktest::Core c;
  ProgrammingStore& store = c.core.store();
  const int a = store.addSystem("CNV", "Alpha");
  const int b = store.addSystem("CNV", "Bravo");
  store.systems.modify(a, [](TVTSystem& s) { s.QK = "1010000000"; });
  store.systems.modify(b, [](TVTSystem& s) { s.QK = "0000000001"; });
  const QString question = "Are you sure? All locked out group quick keys will be unlocked!";

  // Answering No leaves the quick keys as they were and makes the call return false.
  c.prompter.answer(Prompter::Button::No);
  QVERIFY(!unlockAllGroupQuickKeys(store, c.prompter));
  QCOMPARE(store.systems[a].QK, "1010000000");
  c.prompter.answer(Prompter::Button::Yes);
  QVERIFY(unlockAllGroupQuickKeys(store, c.prompter));
  // After Yes, every character of each system's QK becomes "1", whatever it held before.
  QCOMPARE(store.systems[a].QK, "1111111111");
  QCOMPARE(store.systems[b].QK, "1111111111");
  // The same question is asked on each call, whatever the answer.
  QCOMPARE(c.prompter.texts(), QStringList({question, question}));
}

QTEST_MAIN(TestLockouts)
#include "tst_lockouts.moc"
