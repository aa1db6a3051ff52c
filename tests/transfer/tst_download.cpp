// The download against the virtual scanner: the store matches the scanner's memory record
// for record and field for field on each model family, an empty scanner says so, a
// cancelled choice changes nothing, kept programming comes back, and link faults end the
// download with a message and whole records only.

#include "features/radiosettings.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "link/linklease.h"
#include "linkfixture.h"
#include "scannermemorycheck.h"
#include "simcommands.h"
#include "simfileio.h"
#include "simfill.h"
#include "simlayouts.h"
#include "simmemory.h"
#include "transfer/download.h"
#include "transferrig.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

using namespace linktest;
using namespace transfertest;
using namespace std::chrono_literals;

namespace {

vsim::FillCounts smallFill() {
  vsim::FillCounts counts;
  counts.conventional = 2;
  counts.trunked = 2;
  counts.groups = 2;
  counts.channels = 3;
  counts.sites = 2;
  counts.frequencies = 2;
  return counts;
}

} // namespace

class TestDownload : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QFile::remove(Downloader::tempFile()); }
  void matchesScanner_data();
  void matchesScanner();
  void everyField_data();
  void everyField();
  void baseAboveScannerIndexes();
  void emptyScanner();
  void cancelledChoiceChangesNothing();
  void chosenSystemsOnly();
  void localProgrammingKept_data();
  void localProgrammingKept();
  void unreadableKeptFileStays();
  void notConnected();
  void cancelWhileFetching_data();
  void cancelWhileFetching();
  void oneOperationOwnsTheLink();
  void faults_data();
  void faults();
};

void TestDownload::matchesScanner_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced base") << "BCD996T";
  QTest::newRow("basic hand-held") << "BCD396T";
  QTest::newRow("small hand-held") << "BC246T";
  QTest::newRow("hand-held, short trunk record") << "UBC246T";
}

void TestDownload::matchesScanner() {
  QFETCH(QString, model);
  Rig rig(model);
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  VantorCore& core = rig.c.core;
  Downloader d(core.transfers());
  // The programming views are off from the start to the end, the choice included.
  QList<bool> busy;
  connect(&core.store(), &ProgrammingStore::busyChanged, [&](bool b) { busy << b; });
  int progressTop = 0;
  int progressMaximum = 0;
  connect(&core.status(), &StatusBoard::progressChanged, [&](int value, int maximum) {
    progressTop = std::max(progressTop, value);
    progressMaximum = std::max(progressMaximum, maximum);
  });
  QStringList status;
  connect(&core.status(), &StatusBoard::textChanged, [&](int panel, const QString& text) {
    if (panel == StatusBoard::MessagePanel)
      status << text;
  });
  const QString statusBefore = core.status().text(StatusBoard::MessagePanel);
  int offered = 0;
  bool busyWhileChoosing = false;
  d.choose = [&](SystemSelection& s) {
    offered = int(s.entries.size());
    busyWhileChoosing = core.isProgrammingBusy();
    return true;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QCOMPARE(d.message(), QString());
  const int systems = rig.memory().count(vsim::Kind::System);
  QCOMPARE(offered, systems);
  QVERIFY(busyWhileChoosing);
  QCOMPARE(busy, (QList<bool>{true, false}));
  // The bars count systems, step through all of them and are emptied at the end.
  QCOMPARE(progressMaximum, systems);
  QCOMPARE(progressTop, systems);
  QCOMPARE(core.status().progressValue(), 0);
  QCOMPARE(status,
           (QStringList{"Fetching programming from scanner, please wait...", statusBefore}));
  // ensureSites() adds nothing where the scanner has sites for every trunked system.
  QString why;
  QVERIFY2(matches(store, rig.memory(), &why), qPrintable(why));
  QVERIFY(store.baseIndex > largestIndex(store));
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
  QVERIFY(!rig.c.core.link().transferActive());
  QCOMPARE(rig.c.prompter.shown().size(), 0);
  const QStringList log = rig.c.logged();
  QCOMPARE(log.filter("Last system hit").size(), 1);
  QCOMPARE(log.filter("PROGRAMMING: Started.").size(), 2);
  QCOMPARE(log.filter("PROGRAMMING: Complete.").size(), 2);
  QCOMPARE(log.filter("getProgramming(): Time taken: ").size(), 1);
  // The log of a download, in its order (other lines between them).
  const QStringList stages{
      "dnldPrg(): Resetting index head",
      "dnldPrg(): Stating program mode, asking for system count and index head",
      "dnldPrg(): Got everything required, index head now ",
      "Proceeding",
      "Want system: 0 (",
      "Req sys: ",
      "Sys cnt now: -1",
      "Last system hit",
      "DBG: System - ",
      "PT group index now: -1",
      "PT proceeding with trunks",
      "group index now: -1",
      "proceeding with groups",
      "working on group 0, type: ",
      "getPrg(): radioBase: was=",
      "getPrg(): radioBase: now=",
      "getProgramming(): Time taken: "};
  qsizetype at = 0;
  for (const QString& stage : stages) {
    while (at < log.size() && !log[at].startsWith(stage))
      ++at;
    QVERIFY2(at < log.size(), qPrintable("missing or out of order: " + stage));
  }
  // One line for every group after the first of a system.
  const int groups = rig.memory().count(vsim::Kind::Group) + rig.memory().count(vsim::Kind::Site);
  QVERIFY(log.filter("fetching groups for system of type ").size() > 0);
  QVERIFY(log.filter("fetching groups for system of type ").size() < groups);
  QCOMPARE(rig.c.core.link().counters().discardCount, 0);
}

void TestDownload::everyField_data() {
  addFamilyFills();
}

// Every settable value of every record in the scanner is set to a value of its own, the
// download reads it, and the store, listed field by field as `vantor-cli info --dump` lists
// it, must equal the listing of the scanner's memory read by the simulator itself. The
// simulator reads its memory through its own reply layouts, not the program's reply
// handlers, so a field taken from the wrong position, dropped or mangled shows as a
// differing line. (The download is compared before it reaches a file: reading a file gives
// every record a new index.)
void TestDownload::everyField() {
  QFETCH(QString, model);
  QFETCH(QString, fill);
  Rig rig(model);
  vsim::FillCounts counts;
  QVERIFY(vsim::parseFillCounts(fill, &counts));
  QVERIFY(vsim::fill(rig.scanner.scanner, counts) > 0);
  QString why;
  QVERIFY2(varyMemory(rig.scanner.scanner, &why), qPrintable(why));
  QVERIFY(rig.connect());
  Downloader d(rig.c.core.transfers());
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QVERIFY(rig.c.waitIdle());

  DebugLog quiet;
  ProgrammingStore scanner(&quiet);
  vsim::readMemory(rig.scanner.scanner, scanner);
  const QStringList ours = comparable(dumpStore(rig.c.core.store()));
  const QStringList theirs = comparable(dumpStore(scanner));
  // Every kind of record is there to compare.
  for (const char* kind : {"system", "group", "channel", "trunk", "tfreq", "tgid", "bandplan"})
    QVERIFY2(!theirs.filter(QRegularExpression(QString("^") + kind + ' ')).isEmpty(), kind);
  QVERIFY2(ours == theirs, qPrintable(difference(ours, theirs)));
}

void TestDownload::baseAboveScannerIndexes() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  // The first system deleted leaves free indexes below every other record.
  rig.scanner.scanner.handle("PRG");
  const int first = rig.memory().systems().head;
  QCOMPARE(rig.scanner.scanner.handle("DSY," + QByteArray::number(first)), QByteArray("DSY,OK"));
  rig.scanner.scanner.handle("EPG");
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  store.baseIndex = 0;
  Downloader d(rig.c.core.transfers());
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QVERIFY(!store.systems.isEmpty());
  QVERIFY2(store.baseIndex > largestIndex(store), qPrintable(QString::number(store.baseIndex)));
  QVERIFY(!store.isIndexTaken(store.baseIndex));
}

void TestDownload::emptyScanner() {
  Rig rig("BCD996T");
  QVERIFY(rig.connect());
  Downloader d(rig.c.core.transfers());
  bool asked = false;
  d.choose = [&](SystemSelection&) { return asked = true; };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Empty);
  QVERIFY(!asked);
  QCOMPARE(rig.c.prompter.texts(),
           QStringList{"Your scanner contains no programming information!"});
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestDownload::cancelledChoiceChangesNothing() {
  Rig rig("BCD996T");
  vsim::loadDemo(rig.scanner.scanner);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  const qint32 sys = store.systems[store.addSystem("CNV", "Local")].Index;
  store.addGroup(sys, "C", "Mine");
  // A trunked system without a site: nothing may add one behind the user's back.
  store.addSystem("MOT", "No site yet");
  const QStringList before = dumpStore(store);
  const qint32 base = store.baseIndex;
  Downloader d(rig.c.core.transfers());
  d.choose = [](SystemSelection& s) {
    s.tickAll(false);
    return false;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Cancelled);
  QCOMPARE(store.systems.size(), 2);
  QCOMPARE(store.systems[0].Name, QString("Local"));
  QCOMPARE(store.groups.size(), 1);
  QCOMPARE(store.baseIndex, base);
  QCOMPARE(dumpStore(store), before);
  QCOMPARE(rig.c.prompter.shown().size(), 0);
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestDownload::chosenSystemsOnly() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  Downloader d(rig.c.core.transfers());
  QString chosen;
  d.choose = [&](SystemSelection& s) {
    s.tickAll(false);
    s.entries.last().ticked = true;
    chosen = s.entries.last().name;
    return true;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  const ProgrammingStore& store = rig.c.core.store();
  QCOMPARE(store.systems.size(), 1);
  QCOMPARE(store.systems[0].Name, chosen);
  for (const TVTGroup& g : store.groups)
    QCOMPARE(g.SystemIndex, store.systems[0].Index);
  for (const TVTChannel& c : store.channels)
    QCOMPARE(c.SystemIndex, store.systems[0].Index);
}

// The programming kept over a download goes to a plain temporary file whatever type the
// user saves in: no password is asked on the way out or back, and it all comes back.
void TestDownload::localProgrammingKept_data() {
  QTest::addColumn<int>("fileType");
  QTest::addColumn<bool>("passwordGiven");
  for (const auto& [name, type] :
       {std::pair{"plain", int(NativeFile::PlainText)}, std::pair{"zip", int(NativeFile::Zipped)},
        std::pair{"aes", int(NativeFile::ZippedAes)}}) {
    QTest::addRow("%s, password given", name) << type << true;
    QTest::addRow("%s, password cancelled", name) << type << false;
  }
}

void TestDownload::localProgrammingKept() {
  QFETCH(int, fileType);
  QFETCH(bool, passwordGiven);
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  rig.c.core.nativeFile().setFileType(fileType);
  // Whatever a password question would get.
  rig.c.prompter.answerText(passwordGiven ? std::optional<QString>("secret") : std::nullopt);
  ProgrammingStore& store = rig.c.core.store();
  const qint32 sys = store.systems[store.addSystem("CNV", "Local")].Index;
  store.addGroup(sys, "C", "Mine");
  Downloader d(rig.c.core.transfers());
  d.choose = [](SystemSelection& s) {
    if (!s.offerClearLocal)
      return false;
    s.clearLocal = false;
    return true;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  const int scannerSystems = rig.memory().count(vsim::Kind::System);
  QCOMPARE(store.systems.size(), scannerSystems + 1);
  QCOMPARE(store.systems[scannerSystems].Name, QString("Local"));
  QVERIFY(store.groups.findFirst([](const TVTGroup& g) { return g.Name == "Mine"; }) >= 0);
  QVERIFY(!QFile::exists(Downloader::tempFile()));
  QVERIFY(rig.c.logged().contains("Existing programming is now being saved..."));
  QCOMPARE(rig.c.prompter.shown().size(), 0);
}

// A kept file that cannot be read back stays where it is, and the user is told where.
void TestDownload::unreadableKeptFileStays() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  store.addSystem("CNV", "Local");
  Downloader d(rig.c.core.transfers());
  d.choose = [](SystemSelection& s) {
    s.clearLocal = false;
    return true;
  };
  // Something spoils the file while the download runs.
  connect(&d, &Downloader::programmingReceived, [] {
    QFile f(Downloader::tempFile());
    if (f.exists() && f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write("not a programming file");
  });
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QVERIFY(QFile::exists(Downloader::tempFile()));
  QVERIFY2(rig.c.prompter.texts().constLast().startsWith(
               "The programming you kept could not be read back. It is still in "),
           qPrintable(rig.c.prompter.texts().join('\n')));
  QFile::remove(Downloader::tempFile());
}

void TestDownload::notConnected() {
  Core c;
  Downloader d(c.core.transfers());
  QCOMPARE(d.dnldPrg(), Downloader::Result::NotConnected);
  QVERIFY(!d.message().isEmpty());
}

// Cancel while fetching puts back the programming that was there before, whether it was
// to be cleared or kept, and says so as information.
void TestDownload::cancelWhileFetching_data() {
  QTest::addColumn<bool>("local");
  QTest::addColumn<bool>("clearLocal");
  QTest::newRow("nothing local") << false << true;
  QTest::newRow("local, cleared") << true << true;
  QTest::newRow("local, kept") << true << false;
}

void TestDownload::cancelWhileFetching() {
  QFETCH(bool, local);
  QFETCH(bool, clearLocal);
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  if (local) {
    const qint32 sys = store.systems[store.addSystem("MOT", "Local")].Index;
    store.addGroup(sys, "T", "Mine");
  }
  const QStringList before = dumpStore(store);
  Downloader d(rig.c.core.transfers());
  d.choose = [clearLocal](SystemSelection& s) {
    s.clearLocal = clearLocal;
    return true;
  };
  bool fetching = false;
  connect(&d, &Downloader::busyText,
          [&](const QString& text) { fetching = text == "Fetching programming from scanner..."; });
  // The cancel button, pressed once the first groups have arrived.
  connect(&d, &Downloader::programmingReceived, [&] {
    if (fetching && !rig.c.core.store().groups.isEmpty())
      d.cancel();
  });
  QCOMPARE(d.dnldPrg(), Downloader::Result::Cancelled);
  QCOMPARE(d.message(), QString("The download was cancelled. Your programming is as it was "
                                "before the download."));
  QCOMPARE(rig.c.prompter.texts(), QStringList{d.message()});
  QCOMPARE(rig.c.prompter.shown().constFirst().kind, Prompter::Kind::Information);
  QCOMPARE(dumpStore(store), before);
  QVERIFY(!QFile::exists(Downloader::tempFile()));
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
  QVERIFY(!rig.c.core.link().transferActive());
}

// Download pressed right after Connect waits for the connect's settings read; while it runs
// a second download and a settings write are refused with a message, and the scanner stays
// in programming mode until the download ends.
void TestDownload::oneOperationOwnsTheLink() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  VantorCore& core = rig.c.core;
  ScannerLink& link = core.link();
  QVERIFY(link.connectScanner());
  QVERIFY(waitUntil([&] { return link.radioConnected(); }, 20s));
  QCOMPARE(link.lease().holder(), kConnectReadHolder);

  Downloader d(core.transfers());
  Downloader second(core.transfers());
  bool tried = false;
  bool leftProgramming = false;
  Downloader::Result secondResult = Downloader::Result::Fetched;
  bool writeAccepted = true;
  connect(&d, &Downloader::programmingReceived, [&] {
    leftProgramming = leftProgramming || !rig.scanner.scanner.programming();
    if (!tried && !core.store().groups.isEmpty()) {
      tried = true;
      secondResult = second.dnldPrg();
      writeAccepted = core.radioSettings().write(core.radioSettings().values());
    }
  });
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QVERIFY(tried);
  QCOMPARE(secondResult, Downloader::Result::Busy);
  QVERIFY(!writeAccepted);
  const QString busy = "The scanner is busy with the download. Try again when it has finished.";
  QCOMPARE(second.message(), busy);
  QCOMPARE(core.radioSettings().refusal(), busy);
  QVERIFY(rig.c.prompter.texts().contains(busy));
  QVERIFY(!leftProgramming);
  QString why;
  QVERIFY2(matches(core.store(), rig.memory(), &why), qPrintable(why));
  // The link is free again once the scanner has left programming mode.
  QVERIFY(waitUntil([&] { return !link.lease().isHeld(); }, 10s));
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestDownload::faults_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("fault");
  QTest::addColumn<bool>("completes");
  // Every fault that leaves the scanner talking ends with its exact memory: a dropped or
  // late reply is asked for again and its late copy dropped, a held reply arrives with the
  // next, a garbled or split one is asked again, an open menu is escaped. Silence and
  // power-off end the download with a message.
  for (const char* model : {"BCD996T", "BC246T"}) {
    for (const char* fault : {"drop", "late", "held", "garble", "split", "menu"})
      QTest::addRow("%s, %s", model, fault) << model << fault << true;
    for (const char* fault : {"silent", "poweroff"})
      QTest::addRow("%s, %s", model, fault) << model << fault << false;
  }
}

void TestDownload::faults() {
  QFETCH(QString, model);
  QFETCH(QString, fault);
  QFETCH(bool, completes);
  // How many commands the connect takes, so that the fault lands inside the download.
  int atConnect = 0;
  {
    Rig clean(model);
    vsim::fill(clean.scanner.scanner, smallFill());
    QVERIFY(clean.connect());
    atConnect = clean.scanner.session.commandCount();
  }
  vsim::Faults faults;
  // Faults that repeat come every 23rd reply from the download's 10th command on.
  const int into = atConnect + 10;
  const int every = 23;
  if (fault == "drop")
    faults.dropEvery = every;
  else if (fault == "late") {
    faults.delayEvery = every;
    faults.delayMs = 450; // past the time-out of 300 ms: the line is sent again
  } else if (fault == "held")
    faults.mergeEvery = every;
  else if (fault == "garble")
    faults.garbleEvery = every;
  else if (fault == "split")
    faults.splitEvery = every;
  else if (fault == "silent")
    faults.silentAfter = into;
  else if (fault == "poweroff")
    faults.powerOffAfter = into;
  Rig rig(model, faults);
  rig.c.core.link().setReplyTimeout(300);
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  // Every field holds a value of its own, so a field read into the wrong place shows.
  QString varied;
  QVERIFY2(varyMemory(rig.scanner.scanner, &varied), qPrintable(varied));
  // The repeating faults may hit the connect too; it must get through them.
  QVERIFY(rig.connect());
  if (!completes)
    QVERIFY(rig.scanner.session.commandCount() < into);
  Downloader d(rig.c.core.transfers());
  // Someone left the scanner in its menu after the connect.
  if (fault == "menu")
    rig.scanner.scanner.setMenuOpen(true);
  const Downloader::Result result = d.dnldPrg();
  ProgrammingStore& store = rig.c.core.store();
  if (completes) {
    QVERIFY2(
        result == Downloader::Result::Fetched,
        qPrintable(d.message() + "\n" + rig.c.logged().mid(rig.c.logged().size() - 30).join("\n")));
    // Noise that turns into printable text inside a name cannot be told from the name.
    QString why;
    QVERIFY2(matches(store, rig.memory(), &why, fault != "garble"), qPrintable(why));
    QVERIFY(rig.c.waitIdle());
    if (fault != "garble") {
      DebugLog quiet;
      ProgrammingStore scanner(&quiet);
      vsim::readMemory(rig.scanner.scanner, scanner);
      const QStringList ours = comparable(dumpStore(store));
      const QStringList theirs = comparable(dumpStore(scanner));
      QVERIFY2(ours == theirs, qPrintable(difference(ours, theirs)));
    }
    QVERIFY(rig.c.waitIdle());
    QVERIFY(!rig.scanner.scanner.programming());
    return;
  }
  QCOMPARE(result, Downloader::Result::Failed);
  QVERIFY(!d.message().isEmpty());
  QVERIFY(!d.message().contains("no programming information"));
  // The link may have said its own word about the silence first.
  QVERIFY2(rig.c.prompter.texts().endsWith(d.message()),
           qPrintable(rig.c.prompter.texts().join('\n')));
  QVERIFY(store.systems.size() < rig.memory().count(vsim::Kind::System) ||
          store.channels.size() + store.talkgroups.size() <
              rig.memory().count(vsim::Kind::Channel) + rig.memory().count(vsim::Kind::Talkgroup));
  // What arrived are whole records of the scanner.
  for (const TVTSystem& s : store.systems) {
    const vsim::Record* m = rig.memory().find(s.Index);
    QVERIFY(m && m->value("name") == s.Name);
  }
  for (const TVTChannel& c : store.channels) {
    const vsim::Record* m = rig.memory().find(c.Index);
    QVERIFY(m && m->value("name") == c.Name);
  }
  QVERIFY(!rig.c.core.link().transferActive());
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
