// The dispatcher against the virtual scanner over a real pseudo-terminal and a real
// loopback relay: the connected state of each model family, the conversion of loaded
// programming, the menu escape succeeding and giving up, power-off, slot replies placed by
// their requests, and bad lines that never stop the link.

#include "app/demoscanner.h"
#include "files/commandsetconversion.h"
#include "link/responsedispatcher.h"
#include "link/serialtransport.h"
#include "link/transport.h"
#include "linkfixture.h"
#include "simfill.h"
#include "transfer/transferchain.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

const QString kPassword = "pa55word";

// The scanner on either transport, with a core set up to reach it.
struct Rig {
  Rig(bool relay, const QString& model, const vsim::Faults& faults = {}, bool crlf = false) {
    if (relay) {
      vsim::RelayOptions options;
      options.user = "alice";
      options.password = kPassword;
      options.faults = faults;
      options.crlf = crlf;
      relayScanner = std::make_unique<RelayScanner>(options, model);
      c.useRelay(relayScanner->server.port(), "alice", kPassword);
    } else {
      ptyScanner = std::make_unique<PtyScanner>(faults, model);
      c.useSerial(ptyScanner->device());
    }
  }
  vsim::Scanner& scanner() { return relayScanner ? relayScanner->scanner : ptyScanner->scanner; }
  ScannerLink& link() { return c.core.link(); }
  bool connectAndSettle() {
    if (!link().connectScanner())
      return false;
    return waitUntil([&] { return link().radioConnected(); }, 20s) && c.waitIdle();
  }
  std::unique_ptr<PtyScanner> ptyScanner;
  std::unique_ptr<RelayScanner> relayScanner;
  Core c;
};

void addTransports() {
  QTest::addColumn<bool>("relay");
  QTest::newRow("serial") << false;
  QTest::newRow("relay") << true;
}

} // namespace

class TestDispatchSim : public QObject {
  Q_OBJECT
private slots:
  void connectedState_data();
  void connectedState();
  void menuEscape_data() { addTransports(); }
  void menuEscape();
  void menuEscapeGivesUp();
  void powerOffEndsLink_data() { addTransports(); }
  void powerOffEndsLink();
  void slotRepliesFollowTheirRequests();
  void badLinesNeverStopTheLink();
  void recordsTakeTheIndexOfTheirRequest();
  void demoScanner();
};

void TestDispatchSim::connectedState_data() {
  QTest::addColumn<bool>("relay");
  QTest::addColumn<QString>("model");
  QTest::addColumn<int>("commandSet");
  for (bool relay : {false, true}) {
    const char* t = relay ? "relay" : "serial";
    QTest::addRow("%s BCD996T", t) << relay << "BCD996T" << int(AdvancedBase);
    QTest::addRow("%s BCD396T", t) << relay << "BCD396T" << int(BasicHandheld);
    QTest::addRow("%s BC246T", t) << relay << "BC246T" << int(BasicHandheld);
  }
}

void TestDispatchSim::connectedState() {
  QFETCH(bool, relay);
  QFETCH(QString, model);
  QFETCH(int, commandSet);
  Rig rig(relay, model);
  vsim::loadDemo(rig.scanner());
  VantorCore& core = rig.c.core;
  // Programming loaded for the other command set, to be converted at connect.
  core.model().selectCommandSet(commandSet == AdvancedBase ? "BCD396T" : "BCD996T");
  ProgrammingStore& store = core.store();
  const qint32 sys = store.systems[store.addSystem("CNV", "Alpha")].Index;
  store.addGroup(sys, "C", "Beta");
  core.settings().setValue("ReloadProgrammingName", "/home/user/mine.vtr");
  // Flattening sites for a handheld asks first.
  rig.c.prompter.answer(Prompter::Button::Yes);
  QSignalSpy caption(&rig.link(), &ScannerLink::captionChanged);

  QVERIFY(rig.connectAndSettle());
  QCOMPARE(core.model().name, model);
  QCOMPARE(core.model().commandSet, commandSet);
  QVERIFY(!core.model().firmware.isEmpty());
  QVERIFY(!caption.isEmpty());
  QCOMPARE(caption.last().first().toString(),
           "Vantor [" + model + " on " + rig.link().transport().where() + "]");
  QCOMPARE(core.status().text(0), QString("Connected"));
  QCOMPARE(core.status().text(1), model);
  // The memory reply of the settings read fills the third panel.
  QVERIFY(core.status().text(2).startsWith(model + " ["));
  // "Ready" at connect, then the levels the connect's settings read reported.
  QCOMPARE(core.status().text(3), QString("V: 8,S: 2"));
  QCOMPARE(core.dispatcher().remoteCaption(), "Radio Control " + model);

  const QStringList log = rig.c.logged();
  QCOMPARE(log.filter("serialConnect(): Reloaded...").size(), 1);
  QCOMPARE(store.systems.size(), 1);
  QCOMPARE(store.systems[0].Name, QString("Alpha"));
  QCOMPARE(store.groups.size(), 1);
  // The temporary file is neither reopened at the next start nor left behind.
  QCOMPARE(core.settings().text("ReloadProgrammingName"), QString("/home/user/mine.vtr"));
  QVERIFY(!QFile::exists(CommandSetConversion::conversionFile()));
  // The demo has systems: the probe reads the last one and leaves programming mode.
  QVERIFY2(!log.filter("sysTail(): Channel base").isEmpty(), qPrintable(log.join('\n')));
  QVERIFY(!rig.scanner().programming());
  QCOMPARE(rig.link().counters().discardCount, 0);

  // The display of every family arrives in the common layout.
  QSignalSpy status(&core.dispatcher(), &ResponseDispatcher::statusReceived);
  rig.link().queueCommand("STS");
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(status.size(), 1);
  QCOMPARE(status.first().first().toStringList().size(), 21);
  QCOMPARE(rig.c.logged().filter("ppDisp(246): rw: [").isEmpty(), model != "BC246T");
  QCOMPARE(rig.link().counters().discardCount, 0);

  // Connecting again to the same model converts nothing.
  QVERIFY(rig.link().comPort());
  QVERIFY(!rig.link().radioConnected());
  QVERIFY(rig.connectAndSettle());
  QCOMPARE(rig.c.logged().filter("serialConnect(): Reloaded...").size(), 1);
  rig.link().comPort();
}

void TestDispatchSim::menuEscape() {
  QFETCH(bool, relay);
  Rig rig(relay, "BCD996T");
  rig.scanner().setMenuOpen(true);
  QVERIFY(rig.connectAndSettle());
  QVERIFY(rig.c.logged().contains("hitMenu: menu open, hit 1 of 5, last MDL"));
  QVERIFY(!rig.scanner().menuOpen());
  QCOMPARE(rig.c.core.model().name, QString("BCD996T"));
  rig.link().comPort();
}

void TestDispatchSim::menuEscapeGivesUp() {
  Rig rig(false, "BCD996T");
  rig.scanner().setMenuOpen(true);
  // A menu that opens again whenever it is closed.
  QObject::connect(&rig.link(), &ScannerLink::lineReceived, [&](const QByteArray& line) {
    if (line.startsWith("KEY"))
      rig.scanner().setMenuOpen(true);
  });
  QVERIFY(rig.link().connectScanner());
  QVERIFY(waitUntil([&] { return !rig.link().isOpen(); }, 60s));
  const QStringList log = rig.c.logged();
  QVERIFY(log.contains("hitMenu: menu open, hit 5 of 5, last MDL"));
  QVERIFY(log.contains("hitMenu: Cannot escape menu."));
  QVERIFY(rig.c.prompter.texts().contains(
      "Your scanner is not currently in the correct mode for serial communication. Please leave "
      "the menu or hold to a channel and retry."));
  QVERIFY(!rig.link().radioConnected());
  QCOMPARE(rig.c.core.dispatcher().escapeCount(), 0);
}

void TestDispatchSim::powerOffEndsLink() {
  QFETCH(bool, relay);
  vsim::Faults faults;
  faults.powerOffAfter = 6;
  // The unsolicited POF follows a reply at once: only a relay that ends its lines keeps the
  // two apart.
  Rig rig(relay, "BCD396T", faults, true);
  QVERIFY(rig.link().connectScanner());
  QVERIFY(waitUntil([&] { return !rig.link().isOpen(); }, 30s));
  QVERIFY2(rig.c.logged().contains("gotPOF(): Scanner now powered down."),
           qPrintable(rig.c.logged().join("\n")));
  QCOMPARE(rig.c.core.status().text(0), QString("Disconnected"));
}

void TestDispatchSim::slotRepliesFollowTheirRequests() {
  Rig rig(false, "BCD996T");
  QVERIFY(rig.connectAndSettle());
  ResponseDispatcher& d = rig.c.core.dispatcher();
  // The connect read every slot; start from none to see where each reply goes.
  d.clearSlots();
  // A refused request in the middle shifts nothing.
  for (const char* line : {"PRG", "CSP,3", "CSP,99", "CSP,1", "SSP,5", "EPG"})
    rig.link().queueCommand(line);
  QVERIFY(rig.c.waitIdle());
  const QMap<int, QStringList> csp = d.cache().slotTable("CSP");
  QCOMPARE(csp.keys(), (QList<int>{1, 3}));
  QVERIFY(!csp.value(3).isEmpty());
  QCOMPARE(d.cache().slotTable("SSP").keys(), QList<int>{5});
  // Every connection reads its slots afresh: the ten custom searches, nothing left over.
  rig.link().comPort();
  QVERIFY(rig.connectAndSettle());
  QCOMPARE(d.cache().slotTable("CSP").keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  rig.link().comPort();
}

void TestDispatchSim::badLinesNeverStopTheLink() {
  Rig rig(true, "BCD996T");
  QVERIFY(rig.connectAndSettle());
  CommandQueue* q = rig.link().queue();
  QVERIFY(q);
  const int before = rig.link().counters().discardCount;
  q->handleLine("STS,1,2");
  q->handleLine("GLG,1,2,3");
  q->handleLine("STS");
  QCOMPARE(rig.link().counters().discardCount, before + 3);
  QVERIFY(rig.link().isOpen());
  rig.link().queueCommand("VOL");
  QVERIFY(rig.c.waitIdle());
  QVERIFY(rig.link().radioConnected());
  rig.link().comPort();
}

void TestDispatchSim::recordsTakeTheIndexOfTheirRequest() {
  Rig rig(false, "BCD996T");
  vsim::loadDemo(rig.scanner());
  QVERIFY(rig.connectAndSettle());
  ResponseDispatcher& d = rig.c.core.dispatcher();
  VantorCore& core = rig.c.core;
  TransferChain transfer(core.link(), d, core.store(), core.debugLog());
  rig.link().queueCommand("PRG");
  rig.link().queueCommand("SIH");
  QVERIFY(rig.c.waitIdle());
  const qint32 head = transfer.chain.indexHead;
  QVERIFY(head > 0);
  // Two requests queued before either is answered: each record gets its own index.
  rig.link().queueCommand("SIN," + QString::number(head));
  QVERIFY(rig.c.waitIdle());
  const qint32 second = transfer.chain.nextSystemIndex;
  QVERIFY(second > 0);
  rig.c.core.store().Free();
  d.setLastRequest("SIN", -5);
  rig.link().queueCommand("SIN," + QString::number(head));
  rig.link().queueCommand("SIN," + QString::number(second));
  rig.link().queueCommand("EPG");
  QVERIFY(rig.c.waitIdle());
  const ProgrammingStore& s = rig.c.core.store();
  QCOMPARE(s.systems.size(), 2);
  QCOMPARE(s.systems[0].Index, head);
  QCOMPARE(s.systems[1].Index, second);
  rig.link().comPort();
}

void TestDispatchSim::demoScanner() {
  qputenv("VANTOR_SIM", VANTOR_SIM_PATH);
  Core c;
  {
    DemoScanner demo;
    QString error;
    QVERIFY2(demo.start(&error), qPrintable(error));
    QVERIFY(demo.device().startsWith("/dev/"));
    // As vantor --demo does: the link is pointed at the demo for this run only.
    ScannerLink& link = c.core.link();
    link.setNetworkMode(false);
    link.serialPort().setDevice(demo.device());
    QVERIFY(link.connectScanner());
    QVERIFY(waitUntil([&] { return link.radioConnected(); }, 20s));
    QVERIFY(c.waitIdle());
    QCOMPARE(c.core.model().name, QString("BCD996T"));
    QVERIFY(!c.logged().filter("sysTail(): Channel base").isEmpty());
    QVERIFY(c.core.settings().text("SerialPort").isEmpty());
    link.comPort();
    QVERIFY(demo.isRunning());
  }
  // The demo scanner ends with its owner: its device is gone.
  QVERIFY(waitUntil([&] { return !QFile::exists(c.core.link().serialPort().device()); }, 10s));
}

QTEST_GUILESS_MAIN(TestDispatchSim)
#include "tst_dispatchsim.moc"
