// The upload against the virtual scanner: a programming uploaded and downloaded back is the
// same field for field on each model family; systems of exactly the same name are replaced;
// refused and unwritable records are reported; link faults end the upload within its limits
// with the store's indexes consistent and the scanner out of programming mode.

#include "features/radiosettings.h"
#include "files/storedump.h"
#include "link/commandqueue.h"
#include "link/linklease.h"
#include "linkfixture.h"
#include "model/codes.h"
#include "scannermemorycheck.h"
#include "simcommands.h"
#include "simfileio.h"
#include "simfill.h"
#include "transfer/download.h"
#include "transfer/upload.h"
#include "transfer/uploadlines.h"
#include "transferrig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace linktest;
using namespace transfertest;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(vsim::Faults)

namespace {

// A programming as the download reads it from a filled scanner of that model, every
// settable value its own.
ProgrammingStore::Snapshot sourceProgramming(const QString& model, const QString& fillCounts) {
  Rig a(model);
  vsim::FillCounts counts;
  QString why;
  if (!vsim::parseFillCounts(fillCounts, &counts) || vsim::fill(a.sim(), counts) <= 0 ||
      !varyMemory(a.sim(), &why) || !a.connect())
    qFatal("no source programming: %s", qPrintable(why));
  Downloader d(a.c.core.transfers());
  if (d.dnldPrg() != Downloader::Result::Fetched)
    qFatal("the source programming was not downloaded");
  return a.store().snapshot();
}

// The listing without the scanner's chain links, which are its indexes: an upload creates
// records in another order than they were first made, so the indexes differ.
QStringList withoutLinks(const QStringList& dump) {
  static const QRegularExpression links(
      " (RevIndex|FwdIndex|GroupHead|GroupTail|ChannelHead|ChannelTail|LOGroupHead|"
      "LOGroupTail)=-?\\d+");
  QStringList out;
  for (const QString& line : dump)
    if (!line.startsWith("BaseIndex"))
      out << QString(line).remove(links);
  return out;
}

QStringList dumpOf(const ProgrammingStore& store) {
  return withoutLinks(dumpStore(store, DumpIndexes::Relational));
}

// What the scanner keeps of a programming: names through the name filter.
QStringList expectedDump(ProgrammingStore& store) {
  const ProgrammingStore::Snapshot kept = store.snapshot();
  for (int i = 0; i < store.systems.size(); ++i)
    store.systems.modify(i, [](TVTSystem& r) { r.Name = filterName(r.Name); });
  for (int i = 0; i < store.groups.size(); ++i)
    store.groups.modify(i, [](TVTGroup& r) { r.Name = filterName(r.Name); });
  for (int i = 0; i < store.channels.size(); ++i)
    store.channels.modify(i, [](TVTChannel& r) { r.Name = filterName(r.Name); });
  for (int i = 0; i < store.talkgroups.size(); ++i)
    store.talkgroups.modify(i, [](TVTTalkgroupID& r) { r.Name = filterName(r.Name); });
  for (int i = 0; i < store.sites.size(); ++i)
    store.sites.modify(i, [](TVTSite& r) { r.Name = filterName(r.Name); });
  // Motorola type 2 systems always take fleet map 16.
  for (int i = 0; i < store.trunks.size(); ++i) {
    const int sp = store.findSystem(store.trunks[i].Index);
    if (sp >= 0 && isMotorolaType2(store.systems[sp].Type))
      store.trunks.modify(i, [](TVTTrunk& t) { t.FleetMap = 16; });
  }
  const QStringList dump = dumpOf(store);
  store.restore(kept);
  return dump;
}

// Makes a conventional system with one group and one channel on the scanner directly.
int addSystem(vsim::Scanner& s, const QString& name) {
  s.handle("PRG");
  const int index = s.handle("CSY,CNV").split(',').value(1).toInt();
  s.handle(vsim::setCommand(s.profile(), "SIN", index, {{"name", name}}).toLatin1());
  const int group = s.handle("AGC," + QByteArray::number(index)).split(',').value(1).toInt();
  s.handle("ACC," + QByteArray::number(group));
  s.handle("EPG");
  return index;
}

QStringList systemNames(const vsim::Memory& m) {
  QStringList names;
  for (int i : m.walk(m.systems()))
    names << m.find(i)->value("name");
  return names;
}

// One conventional system "name" with a group and two channels in the store.
void localSystem(ProgrammingStore& store, const QString& name) {
  const int sp = store.addSystem("CNV", name);
  const qint32 system = store.systems[sp].Index;
  const int gp = store.addGroup(system, "C", "Engines");
  const qint32 group = store.groups[gp].Index;
  store.addChannel(system, group);
  const int cp = store.addChannel(system, group);
  store.channels.modify(cp, [](TVTChannel& c) {
    c.Name = "Tac 2";
    c.Frequency = "01552350";
  });
}

// Every record's index is used once across the tables, and every child names a parent
// of the store.
bool consistent(const ProgrammingStore& s, QString* why) {
  QSet<qint32> seen;
  const auto once = [&](qint32 index, const char* kind) {
    if (seen.contains(index)) {
      *why = QString("%1 index %2 is used twice").arg(kind).arg(index);
      return false;
    }
    seen.insert(index);
    return true;
  };
  for (const TVTSystem& r : s.systems)
    if (!once(r.Index, "system"))
      return false;
  for (const TVTGroup& r : s.groups)
    if (!once(r.Index, "group") || s.findSystem(r.SystemIndex) < 0)
      return *why += QString(" group %1 has no system").arg(r.Name), false;
  for (const TVTChannel& r : s.channels)
    if (!once(r.Index, "channel") || s.findGroup(r.GroupIndex) < 0)
      return *why += QString(" channel %1 has no group").arg(r.Name), false;
  for (const TVTTalkgroupID& r : s.talkgroups)
    if (!once(r.Index, "tgid") || s.findGroup(r.GroupIndex) < 0)
      return *why += QString(" tgid %1 has no group").arg(r.Name), false;
  for (const TVTSite& r : s.sites)
    if (!once(r.Index, "site") || s.findSystem(r.SystemIndex) < 0)
      return false;
  for (const TVTTrunkFrequency& r : s.trunkFrequencies)
    if (!once(r.Index, "tfreq") || (s.findGroup(r.GroupIndex) < 0 && s.findSite(r.GroupIndex) < 0))
      return *why += " tfreq without parent", false;
  return true;
}

} // namespace

class TestUpload : public QObject {
  Q_OBJECT
private slots:
  void roundTrip_data();
  void roundTrip();
  void replacesOnlyTheSameName_data();
  void replacesOnlyTheSameName();
  void resetScannerDeletesEverySystem();
  void namesCannotInjectCommands();
  void refusedAndSkippedAreReported();
  void attenuationForced();
  void systemMarkedForDeletion();
  void cancelStopsAtTheNextRecord();
  void nothingToSend();
  void limitErrorsStopBeforeTheScanner();
  void noSystemChosen();
  void faults_data();
  void faults();
};

void TestUpload::roundTrip_data() {
  addFamilyFills();
}

// Uploaded to an empty scanner and downloaded back, the programming is the same record for
// record and field for field; while it is written the store takes the scanner's indexes.
void TestUpload::roundTrip() {
  QFETCH(QString, model);
  QFETCH(QString, fill);
  DebugLog quiet;
  ProgrammingStore source(&quiet);
  source.restore(sourceProgramming(model, fill));
  const QStringList expected = expectedDump(source);
  for (const char* kind : {"system", "group", "channel", "trunk", "tfreq", "tgid", "bandplan"})
    QVERIFY2(!expected.filter(QRegularExpression(QString("^") + kind)).isEmpty(), kind);

  Rig rig(model);
  QVERIFY(rig.connect());
  rig.store().restore(source.snapshot());
  Uploader u(rig.c.core.transfers());
  int offered = 0;
  u.choose = [&](SystemSelection& s) {
    offered = int(s.entries.size());
    return true;
  };
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  QCOMPARE(u.message(), QString());
  QCOMPARE(rig.c.prompter.texts(), QStringList());
  QCOMPARE(offered, source.systems.size());
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.sim().programming());
  ScannerLink& link = rig.c.core.link();
  QVERIFY(!link.writingMode() && !link.transferActive() && !link.queue()->holdOffTimeout());
  QVERIFY(waitUntil([&] { return !link.lease().isHeld(); }, 5s));
  // The store now names the scanner's records.
  QString why;
  QVERIFY2(matches(rig.store(), rig.memory(), &why, false), qPrintable(why));
  QVERIFY2(consistent(rig.store(), &why), qPrintable(why));
  QVERIFY(!rig.store().isIndexTaken(rig.store().baseIndex));

  Downloader d(rig.c.core.transfers());
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  const QStringList back = dumpOf(rig.store());
  QVERIFY2(back == expected, qPrintable(difference(back, expected)));
}

void TestUpload::replacesOnlyTheSameName_data() {
  QTest::addColumn<QString>("uploaded");
  QTest::addColumn<QStringList>("after");
  QTest::newRow("same name") << "Fire" << QStringList{"County Fire", "Police", "Fire"};
  QTest::newRow("other case, outer blanks")
      << " FIRE " << QStringList{"County Fire", "Police", " FIRE "};
  QTest::newRow("a name the others contain")
      << "Fir" << QStringList{"County Fire", "Fire", "Police", "Fir"};
}

void TestUpload::replacesOnlyTheSameName() {
  QFETCH(QString, uploaded);
  QFETCH(QStringList, after);
  Rig rig("BCD996T");
  const int county = addSystem(rig.sim(), "County Fire");
  addSystem(rig.sim(), "Fire");
  addSystem(rig.sim(), "Police");
  QVERIFY(rig.connect());
  localSystem(rig.store(), uploaded);
  Uploader u(rig.c.core.transfers());
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(systemNames(rig.memory()), after);
  // The system left alone keeps its index and contents.
  QCOMPARE(rig.memory().find(county)->value("name"), QString("County Fire"));
  QCOMPARE(rig.memory().count(vsim::Kind::Channel), after.size() + 1);
}

void TestUpload::resetScannerDeletesEverySystem() {
  Rig rig("BCD396T");
  addSystem(rig.sim(), "County Fire");
  addSystem(rig.sim(), "Police");
  QVERIFY(rig.connect());
  localSystem(rig.store(), "Fire");
  Uploader u(rig.c.core.transfers());
  u.choose = [](SystemSelection& s) {
    s.resetScanner = true;
    return true;
  };
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(systemNames(rig.memory()), QStringList{"Fire"});
  QCOMPARE(rig.c.logged().filter("vfyPrgStart: Scanner has deleted a selected system.").size(), 2);
}

// A name is filtered and cut: it never ends the line or adds a command, so nothing but the
// system's own records changes on the scanner.
void TestUpload::namesCannotInjectCommands() {
  Rig rig("BCD396T");
  addSystem(rig.sim(), "Keep");
  QVERIFY(rig.connect());
  localSystem(rig.store(), "Fire,\rDSY,1\nEPG");
  rig.store().channels.modify(0, [](TVTChannel& c) { c.Name = "A,B\r\nC\u00e9"; });
  Uploader u(rig.c.core.transfers());
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(systemNames(rig.memory()), (QStringList{"Keep", "FireDSY1EPG"}));
  QStringList channels;
  for (int i = 1; i <= rig.memory().capacity(); ++i)
    if (const vsim::Record* r = rig.memory().find(i); r && r->kind == vsim::Kind::Channel)
      channels << r->value("name");
  QVERIFY2(channels.contains("ABC"), qPrintable(channels.join('|')));
}

void TestUpload::refusedAndSkippedAreReported() {
  Rig rig("BCD396T");
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.store();
  localSystem(store, "Fire");
  // A quick key the scanner does not have: the system is made, its write refused.
  store.systems.modify(0, [](TVTSystem& s) { s.QuickKey = 150; });
  // A channel without a frequency cannot be written at all: it is not made.
  store.channels.modify(0, [](TVTChannel& c) {
    c.Name = "Broken";
    c.Frequency = "abc";
  });
  Uploader u(rig.c.core.transfers());
  QCOMPARE(u.sendPrg(), Uploader::Result::WrittenWithProblems);
  QCOMPARE(u.refusedLines(), 1);
  QCOMPARE(u.skippedRecords().size(), 1);
  const QString message = u.message();
  QVERIFY2(message.startsWith("The programming was written to the scanner, but not all of it.\n"
                              "Systems written to the scanner: Fire.\n"
                              "The scanner refused 1 lines:\n  system \"Fire\": SIN,"),
           qPrintable(message));
  QVERIFY2(message.contains("Skipped, as this scanner cannot take them:\n  channel \"Broken\" of "
                            "\"Fire\": frequency is not a frequency: \"abc\""),
           qPrintable(message));
  QCOMPARE(rig.c.prompter.texts(), QStringList{message});
  QCOMPARE(rig.memory().count(vsim::Kind::Channel), 1);
  // The skipped channel keeps its place in the store; it is no record of the scanner.
  QCOMPARE(store.channels.size(), 2);
  QVERIFY(!rig.memory().find(store.channels[0].Index) ||
          rig.memory().find(store.channels[0].Index)->kind != vsim::Kind::Channel ||
          rig.memory().find(store.channels[0].Index)->value("name") != "Broken");
}

void TestUpload::attenuationForced() {
  Rig rig("BCD396T");
  QVERIFY(rig.connect());
  localSystem(rig.store(), "Fire");
  Uploader u(rig.c.core.transfers());
  u.choose = [](SystemSelection& s) {
    s.overrideEnabled = true;
    s.overrideAttenuation = true;
    return true;
  };
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  for (int i = 1; i <= rig.memory().capacity(); ++i) {
    const vsim::Record* r = rig.memory().find(i);
    if (r && (r->kind == vsim::Kind::System || r->kind == vsim::Kind::Channel))
      QCOMPARE(r->value("att"), QString("1"));
  }
}

// Ticked and on the scanner, a system marked for deletion is deleted there, not written,
// and leaves the store at the end.
void TestUpload::systemMarkedForDeletion() {
  Rig rig("BCD996T");
  addSystem(rig.sim(), "Old");
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.store();
  localSystem(store, "Old");
  localSystem(store, "New");
  store.systems.modify(0, [](TVTSystem& s) { s.Delete = true; });
  // A group marked for deletion takes its channels with it: they are not sent and not
  // reported as skipped.
  const qint32 kept = store.systems[1].Index;
  const int gone = store.addGroup(kept, "C", "Gone");
  store.addChannel(kept, store.groups[gone].Index);
  store.groups.modify(gone, [](TVTGroup& g) { g.Delete = true; });
  Uploader u(rig.c.core.transfers());
  QStringList shown;
  u.choose = [&](SystemSelection& s) {
    for (const SystemEntry& e : s.entries)
      shown << e.name + ':' + SystemSelection::quickKeyText(e);
    return true;
  };
  QCOMPARE(u.sendPrg(), Uploader::Result::Written);
  QCOMPARE(shown, (QStringList{"Old:will delete", "New:None"}));
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(systemNames(rig.memory()), QStringList{"New"});
  QCOMPARE(store.systems.size(), 1);
  QCOMPARE(store.systems[0].Name, QString("New"));
  QCOMPARE(store.groups.size(), 1);
  QCOMPARE(store.channels.size(), 2);
  QCOMPARE(rig.memory().count(vsim::Kind::Group), 1);
  QCOMPARE(rig.memory().count(vsim::Kind::Channel), 2);
}

// Cancel takes effect at the next record: what was written is said, the scanner leaves
// programming mode and the store's indexes stay consistent.
void TestUpload::cancelStopsAtTheNextRecord() {
  Rig rig("BCD396T");
  QVERIFY(rig.connect());
  localSystem(rig.store(), "Fire");
  localSystem(rig.store(), "Police");
  Uploader u(rig.c.core.transfers());
  connect(&u, &Uploader::busyText, [&u](const QString& text) {
    if (text.startsWith("Writing to scanner (Group"))
      u.cancel();
  });
  QCOMPARE(u.sendPrg(), Uploader::Result::Failed);
  QCOMPARE(u.message(), QString("The upload stopped: the upload was cancelled.\n"
                                "Systems written to the scanner: Fire, Police.\n"
                                "Not written because the upload stopped: 5 records."));
  QVERIFY(waitUntil([&] { return !rig.sim().programming(); }, 5s));
  // The group under way when Cancel came was finished; nothing after it was begun.
  QCOMPARE(systemNames(rig.memory()), (QStringList{"Fire", "Police"}));
  QCOMPARE(rig.memory().count(vsim::Kind::Group), 1);
  QCOMPARE(rig.memory().count(vsim::Kind::Channel), 0);
  QString why;
  QVERIFY2(consistent(rig.store(), &why), qPrintable(why));
}

void TestUpload::nothingToSend() {
  Rig rig("BCD996T");
  QVERIFY(rig.connect());
  Uploader u(rig.c.core.transfers());
  QCOMPARE(u.sendPrg(), Uploader::Result::NothingToSend);
  QCOMPARE(rig.c.prompter.texts(),
           QStringList{"You do not have any programming loaded - there is nothing to send to "
                       "your scanner."});
  Uploader offline(rig.c.core.transfers());
  rig.c.core.link().comPort();
  QCOMPARE(offline.sendPrg(), Uploader::Result::NotConnected);
}

void TestUpload::limitErrorsStopBeforeTheScanner() {
  Rig rig("BC246T");
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.store();
  localSystem(store, "Fire");
  // The small hand-helds have no wide FM.
  const int sp = store.addSystem("MP25", "Digital");
  Q_UNUSED(sp);
  const QStringList before = dumpStore(store);
  const int commands = rig.c.core.link().counters().messagesOut;
  Uploader u(rig.c.core.transfers());
  QSignalSpy problems(&u, &Uploader::limitProblems);
  bool asked = false;
  u.choose = [&](SystemSelection&) { return asked = true; };
  QCOMPARE(u.sendPrg(), Uploader::Result::LimitErrors);
  QCOMPARE(problems.count(), 1);
  QVERIFY(!asked);
  QCOMPARE(dumpStore(store), before);
  QCOMPARE(rig.c.core.link().counters().messagesOut, commands);
  QVERIFY(rig.c.logged().contains("checkPrg(): Bailing out..."));
}

void TestUpload::noSystemChosen() {
  Rig rig("BCD996T");
  QVERIFY(rig.connect());
  localSystem(rig.store(), "Fire");
  const QStringList before = dumpStore(rig.store());
  Uploader u(rig.c.core.transfers());
  u.choose = [](SystemSelection& s) {
    s.tickAll(false);
    return true;
  };
  QCOMPARE(u.sendPrg(), Uploader::Result::Cancelled);
  QCOMPARE(rig.c.prompter.texts(), QStringList{"You must select at least one system to send."});
  QCOMPARE(dumpStore(rig.store()), before);
  u.choose = [](SystemSelection&) { return false; };
  QCOMPARE(u.sendPrg(), Uploader::Result::Cancelled);
  QCOMPARE(dumpStore(rig.store()), before);
  QVERIFY(!rig.c.core.isProgrammingBusy());
}

void TestUpload::faults_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("fault");
  for (const char* model : {"BCD996T", "BCD396T"})
    for (const char* fault : {"drop", "late", "held", "garble", "split", "silent", "poweroff"})
      QTest::addRow("%s, %s", model, fault) << model << fault;
  QTest::newRow("memory full") << "BC246T"
                               << "full";
}

// Whatever goes wrong, the upload ends within its limits: done exactly, or stopped with a
// message naming what was written, the store's indexes consistent and the link's flags
// clear.
void TestUpload::faults() {
  QFETCH(QString, model);
  QFETCH(QString, fault);
  const QString fill = "conventional=2,trunked=1,groups=2,channels=4,sites=1,frequencies=2";
  const ProgrammingStore::Snapshot source = sourceProgramming(model, fill);
  // How many commands the connect takes, so that the fault lands inside the upload.
  int atConnect = 0;
  {
    Rig clean(model);
    QVERIFY(clean.connect());
    atConnect = clean.scanner.session.commandCount();
  }
  vsim::Faults faults;
  const int every = 23;
  const int into = atConnect + 40;
  if (fault == "drop")
    faults.dropEvery = every;
  else if (fault == "late") {
    faults.delayEvery = every;
    faults.delayMs = 450;
  } else if (fault == "held")
    faults.mergeEvery = every;
  else if (fault == "garble")
    faults.garbleEvery = 9;
  else if (fault == "split")
    faults.splitEvery = every;
  else if (fault == "silent")
    faults.silentAfter = into;
  else if (fault == "poweroff")
    faults.powerOffAfter = into;
  Rig rig(model, faults);
  rig.c.core.link().setReplyTimeout(300);
  if (fault == "full")
    rig.memory().setCapacity(12);
  QVERIFY(rig.connect());
  rig.store().restore(source);
  Uploader u(rig.c.core.transfers());
  u.setStepLimit(1500ms);
  QElapsedTimer took;
  took.start();
  const Uploader::Result result = u.sendPrg();
  QVERIFY2(took.elapsed() < 60000, qPrintable(QString::number(took.elapsed())));
  ScannerLink& link = rig.c.core.link();
  QVERIFY(!link.writingMode() && !link.transferActive());
  QVERIFY(!link.queue() || !link.queue()->holdOffTimeout());
  QString why;
  QVERIFY2(consistent(rig.store(), &why), qPrintable(why));
  if (result == Uploader::Result::Written) {
    QVERIFY2(matches(rig.store(), rig.memory(), &why, false), qPrintable(why));
  } else {
    QCOMPARE(result, Uploader::Result::Failed);
    QVERIFY2(u.message().startsWith("The upload stopped: "), qPrintable(u.message()));
    QVERIFY(rig.c.prompter.texts().contains(u.message()));
    // Every system the message calls written is on the scanner under the store's index.
    for (const QString& name : u.writtenSystems()) {
      const int p = rig.store().findSystemByName(name);
      QVERIFY(p >= 0);
      const vsim::Record* r = rig.memory().find(rig.store().systems[p].Index);
      QVERIFY2(r && r->kind == vsim::Kind::System, qPrintable(name));
    }
    if (fault == "full")
      QVERIFY2(u.message().contains("(its memory is full)"), qPrintable(u.message()));
  }
  // Out of programming mode wherever the scanner still listens.
  if (fault != "silent" && fault != "poweroff") {
    QVERIFY(waitUntil([&] { return !rig.sim().programming(); }, 5s));
  }
}

QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
