// The download against the virtual scanner: the store matches the scanner's memory record
// for record on each model family, an empty scanner says so, a cancelled choice changes
// nothing, kept programming comes back, and link faults end the download with a message
// and whole records only.

#include "linkfixture.h"
#include "simfill.h"
#include "simmemory.h"
#include "transfer/download.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

struct Rig {
  explicit Rig(const QString& model, const vsim::Faults& faults = {}) : scanner(faults, model) {
    c.useSerial(scanner.device());
  }
  bool connect() {
    ScannerLink& link = c.core.link();
    if (!link.connectScanner())
      return false;
    const bool ok = waitUntil([&] { return link.radioConnected(); }, 20s) && c.waitIdle();
    // Polling would put commands of its own between the download's.
    c.core.dispatcher().tmrMonitoring.stop();
    c.core.dispatcher().tmrBatteryStatus.stop();
    return ok && c.waitIdle();
  }
  vsim::Memory& memory() { return scanner.scanner.memory(); }
  PtyScanner scanner;
  Core c;
};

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

// Every record of a table is in the scanner's memory, of the right kind and name, and the
// table holds as many records as the memory has of that kind.
template <typename Table>
bool sameRecords(const Table& table, const vsim::Memory& memory, vsim::Kind kind, bool named,
                 QString* why) {
  if (table.size() != memory.count(kind)) {
    *why = QString("%1 records in the store, %2 in the scanner")
               .arg(table.size())
               .arg(memory.count(kind));
    return false;
  }
  for (int p = 0; p < table.size(); ++p) {
    const auto& r = table[p];
    const vsim::Record* m = memory.find(r.Index);
    if (!m || m->kind != kind) {
      *why = QString("index %1 is not in the scanner as that kind").arg(r.Index);
      return false;
    }
    if constexpr (requires { r.Name; }) {
      if (named && m->value("name") != r.Name) {
        *why = QString("index %1 is named %2, the scanner says %3")
                   .arg(r.Index)
                   .arg(r.Name, m->value("name"));
        return false;
      }
    }
  }
  return true;
}

// names: compare the names too (a reply garbled inside a name cannot be told from a real one:
// the protocol carries no check sum).
bool matches(const ProgrammingStore& store, const vsim::Memory& memory, QString* why,
             bool names = true) {
  return sameRecords(store.systems, memory, vsim::Kind::System, names, why) &&
         sameRecords(store.sites, memory, vsim::Kind::Site, names, why) &&
         sameRecords(store.groups, memory, vsim::Kind::Group, names, why) &&
         sameRecords(store.channels, memory, vsim::Kind::Channel, names, why) &&
         sameRecords(store.trunkFrequencies, memory, vsim::Kind::TrunkFrequency, false, why) &&
         sameRecords(store.talkgroups, memory, vsim::Kind::Talkgroup, names, why);
}

qint32 largestIndex(const ProgrammingStore& store) {
  qint32 m = 0;
  for (const TVTSystem& s : store.systems)
    m = std::max(m, s.Index);
  for (const TVTGroup& g : store.groups)
    m = std::max(m, g.Index);
  for (const TVTChannel& c : store.channels)
    m = std::max(m, c.Index);
  return m;
}

} // namespace

class TestDownload : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QFile::remove(Downloader::tempFile()); }
  void matchesScanner_data();
  void matchesScanner();
  void emptyScanner();
  void cancelledChoiceChangesNothing();
  void chosenSystemsOnly();
  void localProgrammingKept();
  void notConnected();
  void cancelWhileFetching();
  void faults_data();
  void faults();
};

void TestDownload::matchesScanner_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced base") << "BCD996T";
  QTest::newRow("basic hand-held") << "BCD396T";
  QTest::newRow("small hand-held") << "BC246T";
}

void TestDownload::matchesScanner() {
  QFETCH(QString, model);
  Rig rig(model);
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  Downloader d(rig.c.core);
  int offered = 0;
  d.choose = [&](SystemSelection& s) {
    offered = int(s.entries.size());
    return true;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
  QCOMPARE(d.message(), QString());
  QCOMPARE(offered, rig.memory().count(vsim::Kind::System));
  // ensureSites() adds nothing where the scanner has sites for every trunked system.
  QString why;
  QVERIFY2(matches(store, rig.memory(), &why), qPrintable(why));
  QVERIFY(store.baseIndex > largestIndex(store));
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
  QVERIFY(!rig.c.core.dispatcher().transferActive);
  QVERIFY(!rig.c.core.dispatcher().systemFilter);
  QCOMPARE(rig.c.prompter.shown().size(), 0);
  const QStringList log = rig.c.logged();
  QCOMPARE(log.filter("Last system hit").size(), 1);
  QCOMPARE(log.filter("PROGRAMMING: Complete.").size(), 2);
  QCOMPARE(log.filter("getProgramming(): Time taken: ").size(), 1);
  QCOMPARE(rig.c.core.link().counters().discardCount, 0);
}

void TestDownload::emptyScanner() {
  Rig rig("BCD996T");
  QVERIFY(rig.connect());
  Downloader d(rig.c.core);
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
  const qint32 base = store.baseIndex;
  Downloader d(rig.c.core);
  d.choose = [](SystemSelection& s) {
    s.tickAll(false);
    return false;
  };
  QCOMPARE(d.dnldPrg(), Downloader::Result::Cancelled);
  QCOMPARE(store.systems.size(), 1);
  QCOMPARE(store.systems[0].Name, QString("Local"));
  QCOMPARE(store.groups.size(), 1);
  QCOMPARE(store.baseIndex, base);
  QCOMPARE(rig.c.prompter.shown().size(), 0);
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestDownload::chosenSystemsOnly() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  Downloader d(rig.c.core);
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

void TestDownload::localProgrammingKept() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  ProgrammingStore& store = rig.c.core.store();
  const qint32 sys = store.systems[store.addSystem("CNV", "Local")].Index;
  store.addGroup(sys, "C", "Mine");
  Downloader d(rig.c.core);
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
}

void TestDownload::notConnected() {
  Core c;
  Downloader d(c.core);
  QCOMPARE(d.dnldPrg(), Downloader::Result::NotConnected);
  QVERIFY(!d.message().isEmpty());
}

void TestDownload::cancelWhileFetching() {
  Rig rig("BCD996T");
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  Downloader d(rig.c.core);
  bool fetching = false;
  connect(&d, &Downloader::busyText,
          [&](const QString& text) { fetching = text == "Fetching programming from scanner..."; });
  // The cancel button, pressed once the first groups have arrived.
  connect(&rig.c.core.dispatcher(), &ResponseDispatcher::programmingReceived, [&] {
    if (fetching && !rig.c.core.store().groups.isEmpty())
      d.cancel();
  });
  QCOMPARE(d.dnldPrg(), Downloader::Result::Cancelled);
  QVERIFY(d.message().startsWith("The download was cancelled."));
  QVERIFY(rig.c.prompter.texts().contains(d.message()));
  const ProgrammingStore& store = rig.c.core.store();
  QVERIFY(!store.systems.isEmpty());
  QVERIFY(store.channels.size() < rig.memory().count(vsim::Kind::Channel));
  for (const TVTGroup& g : store.groups)
    QVERIFY(rig.memory().find(g.Index) && rig.memory().find(g.Index)->value("name") == g.Name);
  QVERIFY(rig.c.waitIdle());
  QVERIFY(!rig.scanner.scanner.programming());
  QVERIFY(!rig.c.core.dispatcher().transferActive);
}

void TestDownload::faults_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<bool>("completes");
  // A dropped reply is asked for again by the queue: nothing is lost. A garbled one breaks
  // no chain: every record arrives, though bytes garbled inside a name stay in it.
  QTest::newRow("dropped") << "drop" << true;
  QTest::newRow("garbled") << "garble" << true;
  QTest::newRow("silence") << "silent" << false;
  QTest::newRow("power-off") << "poweroff" << false;
}

void TestDownload::faults() {
  QFETCH(QString, fault);
  QFETCH(bool, completes);
  // How many commands the connect takes, so that the fault lands inside the download.
  int atConnect = 0;
  {
    Rig clean("BCD996T");
    vsim::fill(clean.scanner.scanner, smallFill());
    QVERIFY(clean.connect());
    atConnect = clean.scanner.session.commandCount();
  }
  vsim::Faults faults;
  const int into = atConnect + 40;
  if (fault == "drop")
    faults.dropEvery = into;
  else if (fault == "garble")
    faults.garbleEvery = into;
  else if (fault == "silent")
    faults.silentAfter = into;
  else
    faults.powerOffAfter = into;
  Rig rig("BCD996T", faults);
  rig.c.core.link().setReplyTimeout(300);
  QVERIFY(vsim::fill(rig.scanner.scanner, smallFill()) > 0);
  QVERIFY(rig.connect());
  QVERIFY(rig.scanner.session.commandCount() < into);
  Downloader d(rig.c.core);
  const Downloader::Result result = d.dnldPrg();
  ProgrammingStore& store = rig.c.core.store();
  if (completes) {
    QCOMPARE(result, Downloader::Result::Fetched);
    QString why;
    QVERIFY2(matches(store, rig.memory(), &why, fault != "garble"), qPrintable(why));
    return;
  }
  QCOMPARE(result, Downloader::Result::Failed);
  QVERIFY(!d.message().isEmpty());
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
  QVERIFY(!rig.c.core.dispatcher().transferActive);
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
