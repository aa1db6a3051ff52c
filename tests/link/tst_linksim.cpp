// The link against the virtual scanner: connecting and disconnecting over a real
// pseudo-terminal and a real loopback relay, the relay log-in, and the command queue's
// re-sends and give-up driven by the scanner's faults.

#include "link/relaytransport.h"
#include "link/serialtransport.h"
#include "linkfixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

const QString kPassword = "s3cret-Pa55";

// Keeps the first three bytes of each line, the command code, so replies can be compared without
// their variable fields; for example "VOL,8" becomes "VOL".
QByteArrayList codes(const QList<QByteArray>& lines) {
  QByteArrayList out;
  for (const QByteArray& line : lines)
    out << line.left(3);
  return out;
}

// The lines of the disconnect, in order, as the log shows them.
const QStringList kDisconnectLog = {
    "comPort(): Disconnecting",
    "comPort(): Closing remote",
    "comPort(): Invalidating wait handles",
    "comPort(): Disconnecting serial handle (q: 0)",
    "comPort(): Resetting status",
    "comPort(): Updating UI",
    "comPort(): Freeing resources",
    "comPort(): Returning true",
};

// Each wanted line is searched for from just past the previous match. The wanted lines must
// therefore appear in that order, other lines may sit between them, and a wanted line listed twice
// needs two occurrences. An empty wanted list is always found.
bool containsInOrder(const QStringList& lines, const QStringList& wanted) {
  qsizetype at = 0;
  for (const QString& w : wanted) {
    at = lines.indexOf(w, at);
    if (at < 0)
      return false;
    ++at;
  }
  return true;
}

} // namespace

class TestLinkSim : public QObject {
  Q_OBJECT
private slots:
  void serialConnectDisconnectAndAgain();
  void disconnectingAClosedPort();
  void serialPortProblems_data();
  void serialPortProblems();
  void relayLogin_data();
  void relayLogin();
  void relayPasswordNeverLogged();
  void transportsHandOnWholeLines_data();
  void transportsHandOnWholeLines();
  void droppedReplyIsSentAgain_data();
  void droppedReplyIsSentAgain();
  void silentScannerIsGivenUp();
  void peerGoingAwayDisconnects_data();
  void peerGoingAwayDisconnects();
  void disconnectTimer();
  void suspendAndResume_data();
  void suspendAndResume();
};

// Two rounds on one Core check that a disconnect leaves the link ready to connect again. The
// counters are expected to carry over from round to round, which is why the totals at the end are
// doubled.
void TestLinkSim::serialConnectDisconnectAndAgain() {
  PtyScanner sim;
  Core c;
  c.useSerial(sim.device());
  ScannerLink& link = c.core.link();
  QSignalSpy caption(&link, &ScannerLink::captionChanged);
  for (int round = 0; round < 2; ++round) {
    c.lines.clear();
    QVERIFY(link.connectScanner());
    QVERIFY(link.isOpen());
    QVERIFY(link.queue());
    QCOMPARE(c.core.status().text(0), QString("Connecting"));
    QCOMPARE(c.core.status().text(1), QString("Unknown"));
    QCOMPARE(c.core.status().text(3), QString("Detecting radio type..."));
    QVERIFY(c.waitForLines(2));
    QCOMPARE(c.lines[0], QByteArray("MDL,BCD996T"));
    QVERIFY2(c.lines[1].startsWith("VER,"), qPrintable(c.logged().join("\n")));
    QVERIFY(c.waitIdle());

    // Clearing the debug log before the disconnect means the ordered check below sees only the
    // disconnect's lines, not the connect's.
    c.core.debugLog().clear();
    QVERIFY(link.comPort());
    QVERIFY(!link.isOpen());
    QVERIFY(!link.queue());
    QVERIFY(containsInOrder(c.logged(), kDisconnectLog));
    QVERIFY(c.logged().contains("serialClose: Serial port now closed"));
    QCOMPARE(c.core.status().text(0), QString("Disconnected"));
    QCOMPARE(c.core.status().text(1), QString("No Radio"));
    QCOMPARE(c.core.status().text(3), QString());
    QCOMPARE(caption.last()[0].toString(), QString("Vantor"));
  }
  QVERIFY(c.prompter.shown().isEmpty());
  // Each round: MDL and VER, then the dispatcher's connect sequence VOL, SQL, PRG, the full
  // settings read (59 requests on the BCD996T: six settings, P25, WXS, five SAME groups, ten
  // tone-outs, ten custom and thirteen service searches, CLC, SCO, ten screen bands, GLF),
  // BAV, SIT (the empty scanner answers -1) and EPG: 67.
  QCOMPARE(link.counters().messagesOut, 2 * 67);
  QCOMPARE(link.counters().messagesIn, 2 * 67);
}

// Disconnecting a port that was never opened must return false, log that single line and nothing
// else, and leave the status panels alone. The panel set beforehand proves the reset step was
// skipped.
void TestLinkSim::disconnectingAClosedPort() {
  Core c;
  c.useSerial("/dev/null-vantor");
  c.core.status().setText(0, "untouched");
  QVERIFY(!c.core.link().comPort());
  QCOMPARE(c.logged(), QStringList{"comPort(): Received disconnect request on previously "
                                   "disconnected port."});
  QCOMPARE(c.core.status().text(0), QString("untouched"));
}

void TestLinkSim::serialPortProblems_data() {
  QTest::addColumn<QString>("device");
  QTest::addColumn<QString>("logged");
  QTest::addColumn<QString>("message");
  // An empty device fails before any open attempt and logs why. The unopenable device logs nothing
  // that is checked, so its empty expected text skips the log check below.
  QTest::newRow("none chosen")
      << ""
      << "cannot find serial port - none specified!"
      << "You must configure Vantor for use with your scanner. Please use the Options -> Serial "
         "Port/Network... option to configure the serial port to use.";
  QTest::newRow("does not open")
      << "/nonexistent/ttyVantor"
      << ""
      << "Unable to initialise serial port! Make sure no other applications are using the port "
         "and retry.";
}

void TestLinkSim::serialPortProblems() {
  QFETCH(QString, device);
  QFETCH(QString, logged);
  QFETCH(QString, message);
  Core c;
  c.useSerial(device);
  QVERIFY(!c.core.link().connectScanner());
  QVERIFY(!c.core.link().isOpen());
  QVERIFY(!c.core.link().queue());
  QCOMPARE(c.prompter.texts(), QStringList{message});
  QCOMPARE(c.prompter.shown()[0].kind, Prompter::Kind::Error);
  if (!logged.isEmpty())
    QVERIFY(c.logged().contains(logged));
}

void TestLinkSim::relayLogin_data() {
  // The kinds are the real simulated relay, the same with CR LF line ends, a bare listener that
  // never writes, one that greets but never answers the log-in, and a port nothing listens on.
  QTest::addColumn<QString>("server"); // sim, sim-crlf, silent, greets, none
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<QString>("logged");
  const QStringList none;
  QTest::newRow("accepted, lines without terminator")
      << "sim" << kPassword << true << none << "authUser(): Authentication accepted by server.";
  QTest::newRow("accepted, lines with CR LF") << "sim-crlf" << kPassword << true << none
                                              << "authUser(): Authentication accepted by server.";
  QTest::newRow("wrong password") << "sim"
                                  << "guess" << false << QStringList{"bad auth"}
                                  << "authUser(): Authentication rejected by server.";
  QTest::newRow("line break in the password")
      << "sim" << kPassword + "\r\nVOL" << false << QStringList{"bad auth"}
      << "authUser(): User name or password holds CR, LF or NUL, not sent.";
  QTest::newRow("server never greets")
      << "silent" << kPassword << false << QStringList{"bad auth"} << "server auth rejected!";
  QTest::newRow("server never answers the log-in")
      << "greets" << kPassword << false << QStringList{"bad auth"} << "server auth rejected!";
  // The expected log text is only a prefix, because the free port picked at run time follows it.
  QTest::newRow("no server")
      << "none" << kPassword << false
      << QStringList{"Unable to open serial port. Check no other applications are using it and "
                     "retry."}
      << "host 127.0.0.1:";
}

void TestLinkSim::relayLogin() {
  QFETCH(QString, server);
  QFETCH(QString, password);
  QFETCH(bool, opens);
  QFETCH(QStringList, messages);
  QFETCH(QString, logged);

  std::unique_ptr<RelayScanner> sim;
  QTcpServer quiet;
  quint16 port = 0;
  // Only the two "sim" kinds run the simulated scanner. The other kinds use a plain TCP listener
  // whose behaviour the branches below shape.
  if (server.startsWith("sim")) {
    vsim::RelayOptions options;
    options.user = "alice";
    options.password = kPassword;
    options.crlf = server == "sim-crlf";
    sim = std::make_unique<RelayScanner>(options);
    port = sim->server.port();
  } else {
    QVERIFY(quiet.listen(QHostAddress::LocalHost, 0));
    port = quiet.serverPort();
    if (server == "greets")
      connect(&quiet, &QTcpServer::newConnection, &quiet,
              [&quiet] { quiet.nextPendingConnection()->write("VTR,HELLO\r\n"); });
    if (server == "none")
      quiet.close();
  }
  Core c;
  c.useRelay(port, "alice", password);
  ScannerLink& link = c.core.link();
  QCOMPARE(link.connectScanner(), opens);
  QCOMPARE(c.prompter.texts(), messages);
  const QStringList lines = c.logged();
  // Any log line that starts with the expected text passes, because several rows end in port
  // numbers or other trailing detail.
  QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                       [&](const QString& l) { return l.startsWith(logged); }),
           qPrintable(lines.join('\n')));
  if (!opens) {
    QVERIFY(!link.isOpen());
    QVERIFY(!link.queue());
    // Every bad-auth row expects a plain prompt, the rejection line and the full disconnect
    // sequence. The auth state may be AuthRejected or still 0, because a server that never greets
    // may leave it unset.
    if (messages == QStringList{"bad auth"}) {
      QCOMPARE(c.prompter.shown()[0].kind, Prompter::Kind::Plain);
      QCOMPARE(link.authState() == ScannerLink::AuthRejected || link.authState() == 0, true);
      QVERIFY(c.logged().contains("server auth rejected!"));
      QVERIFY(containsInOrder(c.logged(), kDisconnectLog));
    }
    return;
  }
  QCOMPARE(link.authState(), int(ScannerLink::AuthAccepted));
  QVERIFY(c.logged().contains("in connected state, sending auth to server"));
  QVERIFY(c.logged().contains("session connected"));
  QVERIFY(c.waitForLines(2));
  QCOMPARE(c.lines[0], QByteArray("MDL,BCD996T"));
  QVERIFY(c.lines[1].startsWith("VER,"));
  // The caption names the relay's host and port where a serial link would name its device.
  QCOMPARE(link.connectedCaption("BCD996T"), QString("Vantor [BCD996T on 127.0.0.1:%1]").arg(port));
  QVERIFY(link.comPort());
  QVERIFY(!link.isOpen());
  // And in again on the same settings.
  c.lines.clear();
  QVERIFY(link.connectScanner());
  QVERIFY(c.waitForLines(2));
  QVERIFY(link.comPort());
}

// With serial tracing on, every line sent is logged. The AUTH line must show the password as
// asterisks, and no line anywhere in the debug log may contain the password.
void TestLinkSim::relayPasswordNeverLogged() {
  vsim::RelayOptions options;
  options.user = "alice";
  options.password = kPassword;
  RelayScanner sim(options);
  Core c;
  c.core.debugLog().setTraceSerial(true);
  c.useRelay(sim.server.port(), "alice", kPassword);
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(c.waitForLines(2));
  QVERIFY(c.core.link().comPort());
  QVERIFY(c.logged().contains("S>> VTR,AUTH,alice,********"));
  QVERIFY(c.logged().contains("S>> MDL"));
  for (const QString& line : c.core.debugLog().lines())
    QVERIFY2(!line.contains(kPassword), qPrintable(line));
}

void TestLinkSim::transportsHandOnWholeLines_data() {
  QTest::addColumn<QString>("link"); // serial, relay, relay-crlf
  QTest::addColumn<QString>("fault");
  QTest::newRow("serial, split replies") << "serial"
                                         << "split";
  QTest::newRow("serial, merged replies") << "serial"
                                          << "merge";
  QTest::newRow("relay CR LF, split replies") << "relay-crlf"
                                              << "split";
  QTest::newRow("relay CR LF, merged replies") << "relay-crlf"
                                               << "merge";
  QTest::newRow("relay bare, split replies") << "relay"
                                             << "split";
}

// The scanner splits every reply or merges replies together, according to the fault, and the
// transport must still emit each reply exactly once, whole, and without CR.
void TestLinkSim::transportsHandOnWholeLines() {
  QFETCH(QString, link);
  QFETCH(QString, fault);
  vsim::Faults faults;
  (fault == "split" ? faults.splitEvery : faults.mergeEvery) = 1;
  // The log is declared before the transport that holds its address. Locals are destroyed in
  // reverse order, so the transport goes first and the log outlives it.
  DebugLog log;
  std::unique_ptr<PtyScanner> pty;
  std::unique_ptr<RelayScanner> relay;
  std::unique_ptr<Transport> transport;
  if (link == "serial") {
    pty = std::make_unique<PtyScanner>(faults);
    auto* serial = new SerialTransport(&log);
    serial->setDevice(pty->device());
    transport.reset(serial);
    QString error;
    QVERIFY2(serial->open(&error), qPrintable(error));
  } else {
    vsim::RelayOptions options;
    options.user = "u";
    options.password = "p";
    options.crlf = link == "relay-crlf";
    options.faults = faults;
    relay = std::make_unique<RelayScanner>(options);
    auto* tcp = new RelayTransport(&log);
    tcp->setServer("127.0.0.1", relay->server.port());
    transport.reset(tcp);
    QVERIFY(tcp->open(nullptr));
    QVERIFY(waitUntil([&] { return tcp->isConnected(); }, 20s));
    QVERIFY(tcp->writeLine("VTR,AUTH,u,p"));
  }
  QList<QByteArray> lines;
  connect(transport.get(), &Transport::lineReceived, this,
          [&](const QByteArray& l) { lines << l; });
  const qsizetype first = link == "serial" ? 0 : 2; // the greeting and the log-in answer
  if (first)
    QVERIFY(waitUntil([&] { return lines.size() >= first; }, 20s));
  // Merged replies need two commands out at once; split ones are asked one at a time, as
  // the queue does, since a relay line without terminator ends only with a pause.
  QVERIFY(transport->writeLine("MDL"));
  if (fault == "split")
    QVERIFY(waitUntil([&] { return lines.size() >= first + 1; }, 20s));
  QVERIFY(transport->writeLine("VOL"));
  QVERIFY(waitUntil([&] { return lines.size() >= first + 2; }, 20s));
  // The pause gives a duplicated or leftover line time to arrive before the size check.
  QTest::qWait(200); // nothing more may follow
  // The second expected entry is simply the received line, because the VOL reply varies; the next
  // check tests its code and that it carries no CR.
  QCOMPARE(lines.mid(first), (QList<QByteArray>{"MDL,BCD996T", lines.value(first + 1)}));
  QVERIFY2(lines.value(first + 1).startsWith("VOL,") && !lines.value(first + 1).contains('\r'),
           lines.value(first + 1).constData());
  QCOMPARE(lines.size(), first + 2);
}

void TestLinkSim::droppedReplyIsSentAgain_data() {
  QTest::addColumn<bool>("relay");
  QTest::newRow("serial") << false;
  QTest::newRow("relay") << true;
}

void TestLinkSim::droppedReplyIsSentAgain() {
  QFETCH(bool, relay);
  vsim::Faults faults;
  faults.dropEvery = 3; // MDL and VER are answered, the first VOL is not
  std::unique_ptr<PtyScanner> pty;
  std::unique_ptr<RelayScanner> server;
  Core c;
  if (relay) {
    vsim::RelayOptions options;
    options.user = "alice";
    options.password = kPassword;
    options.crlf = true;
    options.faults = faults;
    server = std::make_unique<RelayScanner>(options);
    c.useRelay(server->server.port(), "alice", kPassword);
  } else {
    pty = std::make_unique<PtyScanner>(faults);
    c.useSerial(pty->device());
  }
  // Leaves only the link running, so the lines below come from the test's own commands alone.
  c.linkOnly();
  ScannerLink& link = c.core.link();
  QVERIFY(link.connectScanner());
  QVERIFY(link.queueCommand("VOL"));
  QVERIFY(link.queueCommand("SQL"));
  QVERIFY(c.waitForLines(4));
  QVERIFY(c.waitIdle());
  // VOL is listed once even though it was sent twice, because the dropped first reply never
  // arrives.
  QCOMPARE(codes(c.lines), (QByteArrayList{"MDL", "VER", "VOL", "SQL"}));
  QCOMPARE(link.counters().timeoutCount, 1);
  // Resend attempts are numbered from 0, so the first resend logs "attempt 0 of 3".
  QVERIFY(c.logged().contains("serialTimeout(): Resending last command [attempt 0 of 3 (VOL)"));
  QVERIFY(c.prompter.shown().isEmpty());
  QVERIFY(link.comPort());
}

void TestLinkSim::silentScannerIsGivenUp() {
  vsim::Faults faults;
  // Only MDL and VER are answered. The single VOL is then resent four times, with attempts 0 to 3
  // and four timeouts, before the link disconnects and shows the error.
  faults.silentAfter = 2;
  PtyScanner sim(faults);
  Core c;
  c.linkOnly();
  c.useSerial(sim.device());
  ScannerLink& link = c.core.link();
  QVERIFY(link.connectScanner());
  QVERIFY(c.waitForLines(2));
  QVERIFY(link.queueCommand("VOL"));
  QVERIFY(waitUntil([&] { return !link.isOpen(); }, 60s));
  QVERIFY(waitUntil([&] { return !c.prompter.shown().isEmpty(); }, 20s));
  QCOMPARE(c.prompter.texts(),
           QStringList{"Unable to communicate with radio. Please check connection and serial "
                       "configuration, ensure radio is turned on and retry."});
  QStringList expected;
  for (int i = 0; i < 4; ++i)
    expected << QString("serialTimeout(): Resending last command [attempt %1 of 3 (VOL)").arg(i);
  expected << kDisconnectLog << "ERR: Serial Timeout.";
  QVERIFY2(containsInOrder(c.logged(), expected), qPrintable(c.logged().join('\n')));
  QCOMPARE(link.counters().timeoutCount, 4);
  QVERIFY(!link.queue());
}

void TestLinkSim::peerGoingAwayDisconnects_data() {
  QTest::addColumn<bool>("relay");
  QTest::newRow("relay server closes") << true;
  QTest::newRow("serial device vanishes") << false;
}

void TestLinkSim::peerGoingAwayDisconnects() {
  QFETCH(bool, relay);
  std::unique_ptr<RelayScanner> server;
  std::unique_ptr<PtyScanner> pty;
  Core c;
  if (relay) {
    vsim::RelayOptions options;
    options.user = "alice";
    options.password = kPassword;
    server = std::make_unique<RelayScanner>(options);
    c.useRelay(server->server.port(), "alice", kPassword);
  } else {
    pty = std::make_unique<PtyScanner>();
    c.useSerial(pty->device());
  }
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(c.waitForLines(2));
  // Only one of the two pointers is set; resetting the other does nothing.
  server.reset();
  pty.reset();
  // A serial device that vanished shows when the next line is written or read.
  c.core.link().queueCommand("VOL");
  QVERIFY(waitUntil([&] { return !c.prompter.shown().isEmpty(); }, 30s));
  QCOMPARE(c.prompter.texts(),
           QStringList{"Serial error. Communication with scanner lost and Vantor disconnected."});
  QVERIFY(!c.core.link().isOpen());
}

void TestLinkSim::disconnectTimer() {
  PtyScanner sim;
  Core c;
  c.useSerial(sim.device());
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(c.waitIdle());
  // Starting the timer by hand runs the same disconnect sequence, logged as "tmrDis():
  // Disconnect", and shows no prompt.
  c.core.link().tmrDisconnect.start();
  QVERIFY(waitUntil([&] { return !c.core.link().isOpen(); }, 20s));
  QVERIFY(containsInOrder(c.logged(), QStringList{"tmrDis(): Disconnect"} + kDisconnectLog));
  QVERIFY(c.prompter.shown().isEmpty());
}

void TestLinkSim::suspendAndResume_data() {
  QTest::addColumn<bool>("scannerAnswered");
  QTest::newRow("connected scanner") << true;
  QTest::newRow("link open, no scanner yet") << false;
}

void TestLinkSim::suspendAndResume() {
  QFETCH(bool, scannerAnswered);
  PtyScanner sim;
  Core c;
  c.useSerial(sim.device());
  ScannerLink& link = c.core.link();
  QVERIFY(link.connectScanner());
  QVERIFY(c.waitForLines(2));
  // The reply dispatcher marks the scanner present on MDL; here the test does.
  link.setRadioConnected(scannerAnswered);
  link.apmEvent(ScannerLink::PowerEvent::Suspend);
  QCOMPARE(link.isOpen(), !scannerAnswered);
  QCOMPARE(link.resumeReconnect(), scannerAnswered);
  QStringList expected{"apmEvent(): User suspended computer"};
  if (scannerAnswered)
    expected << "apmEvent(): Forcing disconnect so we are clean on restart.";
  QVERIFY(containsInOrder(c.logged(), expected));
  c.lines.clear();
  // On resume, the link ends up open in both cases and the reconnect mark is cleared. Only a link
  // that was closed at suspend logs the reconnect and gets the MDL and VER lines again.
  link.apmEvent(ScannerLink::PowerEvent::Resume);
  QVERIFY(link.isOpen());
  QVERIFY(!link.resumeReconnect());
  QCOMPARE(c.logged().contains("apmEvent(): User was previously connected, reconnecting"),
           scannerAnswered);
  if (scannerAnswered)
    QVERIFY(c.waitForLines(2));
  QVERIFY(link.comPort());
}

QTEST_GUILESS_MAIN(TestLinkSim)
#include "tst_linksim.moc"
