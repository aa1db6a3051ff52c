// The ways into the simulated scanner: line framing, pacing order and every fault flag of
// a link session, the pseudo-terminal as a serial port, and the relay server's log-in.

#include "simhelpers.h"
#include "simlink.h"
#include "simpty.h"
#include "simrelay.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

using namespace simtest;

namespace {

// Collects every write of a session.
struct Capture {
  QList<QByteArray> writes;
  QByteArray all() const {
    QByteArray out;
    for (const QByteArray& w : writes)
      out += w;
    return out;
  }
};

// Parses a comma-separated list of "key=n" items into a Faults value. Unknown keys are skipped,
// and an empty text gives a default Faults. For example, "drop=2,silent=3" sets dropEvery to 2 and
// silentAfter to 3. A number that does not parse becomes 0 through toInt.
vsim::Faults faultsFrom(const QString& text) {
  vsim::Faults f;
  for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
    const QString key = part.section('=', 0, 0);
    // section('=', 1) takes everything after the first '='. A part without '=' yields an empty
    // string, so n is 0.
    const int n = part.section('=', 1).toInt();
    if (key == "drop")
      f.dropEvery = n;
    else if (key == "garble")
      f.garbleEvery = n;
    else if (key == "split")
      f.splitEvery = n;
    else if (key == "merge")
      f.mergeEvery = n;
    else if (key == "delay") {
      f.delayEvery = n;
      // Delayed replies are always held for 50 ms. That is well inside the two-second wait and the
      // extra 100 ms the fault test allows.
      f.delayMs = 50;
    } else if (key == "silent")
      f.silentAfter = n;
    else if (key == "poweroff")
      f.powerOffAfter = n;
  }
  return f;
}

// Reads until the text arrives or two seconds pass; the server runs in this thread, so
// the wait keeps the event loop going.
QByteArray readLine(QTcpSocket& socket, const QByteArray& until) {
  QByteArray got;
  // The result of the wait is ignored. On a timeout the caller gets whatever arrived, so the
  // caller's own comparison is what fails. The returned bytes may run past the awaited text.
  [[maybe_unused]] const bool arrived = QTest::qWaitFor(
      [&] {
        got += socket.readAll();
        return got.contains(until);
      },
      2000);
  return got;
}

} // namespace

class TestSimLink : public QObject {
  Q_OBJECT
private slots:
  void framing_data();
  void framing();
  void faults_data();
  void faults();
  void pacingKeepsOrder();
  void relayLogin_data();
  void relayLogin();
  void relayRefusesChosenCommands();
  void ptyBehavesAsSerialPort();
};

// Each row lists the pieces fed in order and the writes expected back, one entry per write. In
// these rows, Relay framing sends replies with no terminator, RelayCrLf ends them with CR LF, and
// Serial ends them with CR.
void TestSimLink::framing_data() {
  QTest::addColumn<int>("framing");
  QTest::addColumn<QList<QByteArray>>("input"); // pieces as they arrive
  QTest::addColumn<QList<QByteArray>>("writes");
  const auto serial = int(vsim::Framing::Serial);
  const auto relay = int(vsim::Framing::Relay);
  const auto crlf = int(vsim::Framing::RelayCrLf);
  QTest::newRow("serial") << serial << QList<QByteArray>{"MDL\r"}
                          << QList<QByteArray>{"MDL,BCD996T\r"};
  QTest::newRow("serial, two commands in one read")
      << serial << QList<QByteArray>{"MDL\rVOL\r"} << QList<QByteArray>{"MDL,BCD996T\r", "VOL,8\r"};
  QTest::newRow("serial, command in pieces")
      << serial << QList<QByteArray>{"M", "DL", "\r"} << QList<QByteArray>{"MDL,BCD996T\r"};
  QTest::newRow("relay, no terminator") << relay << QList<QByteArray>{"MDL\r\n", "VOL\r\n"}
                                        << QList<QByteArray>{"MDL,BCD996T", "VOL,8"};
  // A CR that ends one piece and an LF that starts the next still give exactly two replies. No
  // empty command is answered between them.
  QTest::newRow("relay, LF in the next piece") << relay << QList<QByteArray>{"MDL\r", "\nVOL\r\n"}
                                               << QList<QByteArray>{"MDL,BCD996T", "VOL,8"};
  QTest::newRow("relay with CR LF")
      << crlf << QList<QByteArray>{"MDL\r\n"} << QList<QByteArray>{"MDL,BCD996T\r\n"};
  // An unterminated command must produce no write at all.
  QTest::newRow("no terminator yet") << serial << QList<QByteArray>{"MDL"} << QList<QByteArray>{};
}

void TestSimLink::framing() {
  QFETCH(int, framing);
  QFETCH(QList<QByteArray>, input);
  QFETCH(QList<QByteArray>, writes);
  vsim::Scanner s(profile("BCD996T"));
  vsim::LinkSession session(&s, vsim::Framing(framing), {});
  Capture cap;
  connect(&session, &vsim::LinkSession::write, this,
          [&cap](const QByteArray& b) { cap.writes << b; });
  for (const QByteArray& piece : input)
    session.feed(piece);
  // First wait for the expected count. The extra 20 ms lets any stray write arrive before the
  // exact comparison. For the empty row the wait passes at once, so only this pause catches an
  // unwanted reply.
  QTRY_COMPARE_WITH_TIMEOUT(cap.writes.size(), writes.size(), 2000);
  QTest::qWait(20);
  QCOMPARE(cap.writes, writes);
}

void TestSimLink::faults_data() {
  QTest::addColumn<QString>("faults");
  QTest::addColumn<int>("commands");
  QTest::addColumn<QList<QByteArray>>("writes"); // "?" marks a garbled write
  const QByteArray r = "MDL,BCD996T\r";
  QTest::newRow("none") << "" << 3 << QList<QByteArray>{r, r, r};
  // Every second reply is dropped: four commands leave replies one and three.
  QTest::newRow("drop every 2nd") << "drop=2" << 4 << QList<QByteArray>{r, r};
  QTest::newRow("garble every 2nd") << "garble=2" << 3 << QList<QByteArray>{r, "?", r};
  // The second reply arrives as two writes. Its 12 bytes are cut into halves of 6 and 6.
  QTest::newRow("split every 2nd")
      << "split=2" << 2 << QList<QByteArray>{r, r.left(r.size() / 2), r.mid(r.size() / 2)};
  // Three commands give two writes, because the second and third replies are joined into one.
  QTest::newRow("merge every 2nd") << "merge=2" << 3 << QList<QByteArray>{r, r + r};
  QTest::newRow("delay every 2nd") << "delay=2" << 3 << QList<QByteArray>{r, r, r};
  // Replies stop after the second command, so commands three and four get nothing.
  QTest::newRow("silent after 2") << "silent=2" << 4 << QList<QByteArray>{r, r};
  // After two replies the scanner announces power-off with "POF\r". The fourth command then gets
  // no reply.
  QTest::newRow("power off after 2") << "poweroff=2" << 4 << QList<QByteArray>{r, r, "POF\r"};
}

void TestSimLink::faults() {
  QFETCH(QString, faults);
  QFETCH(int, commands);
  QFETCH(QList<QByteArray>, writes);
  vsim::Scanner s(profile("BCD996T"));
  vsim::LinkSession session(&s, vsim::Framing::Serial, faultsFrom(faults));
  Capture cap;
  connect(&session, &vsim::LinkSession::write, this,
          [&cap](const QByteArray& b) { cap.writes << b; });
  for (int i = 0; i < commands; ++i)
    session.feed("MDL\r");
  QTRY_COMPARE_WITH_TIMEOUT(cap.writes.size(), writes.size(), 2000);
  // The 100 ms pause makes a late extra write show up in the size check below.
  QTest::qWait(100); // nothing more may follow
  QCOMPARE(cap.writes.size(), writes.size());
  for (qsizetype i = 0; i < writes.size(); ++i) {
    // A garbled write must keep the length of the plain reply and its final CR, yet differ from
    // it. It is checked against writes[0], which every row sets to the plain reply.
    if (writes[i] == "?") {
      QCOMPARE(cap.writes[i].size(), writes[0].size());
      QVERIFY(cap.writes[i] != writes[0]);
      QVERIFY(cap.writes[i].endsWith('\r'));
    } else {
      QCOMPARE(cap.writes[i], writes[i]);
    }
  }
  // Only the power-off row also checks the scanner's own state.
  if (faults.startsWith("poweroff"))
    QVERIFY(s.poweredOff());
}

void TestSimLink::pacingKeepsOrder() {
  // With line time and thinking time, and one reply delayed, replies still come in order
  // and none is lost.
  vsim::Scanner s(profile("BCD396T"));
  vsim::Faults f;
  f.delayEvery = 1;
  f.delayMs = 5;
  vsim::LinkSession session(&s, vsim::Framing::Serial, f);
  // With pacing set, replies are scheduled through the event loop rather than written inside feed.
  // The delay fault (every reply, 5 ms) comes on top of that.
  session.setPacing(115200, 2);
  Capture cap;
  connect(&session, &vsim::LinkSession::write, this,
          [&cap](const QByteArray& b) { cap.writes << b; });
  session.feed("MDL\rVOL\rSQL\r");
  // The empty check holds only because feed wrote nothing synchronously.
  QVERIFY(cap.writes.isEmpty()); // nothing before the event loop runs
  QTRY_COMPARE_WITH_TIMEOUT(cap.writes.size(), 3, 2000);
  // Comparing the concatenation checks the order of the three replies, whatever their write
  // boundaries.
  QCOMPARE(cap.all(), QByteArray("MDL,BCD396T\rVOL,8\rSQL,2\r"));
}

void TestSimLink::relayLogin_data() {
  QTest::addColumn<QByteArray>("login");
  QTest::addColumn<bool>("crlf");
  QTest::addColumn<bool>("accepted");
  // The server expects user "alice" and password "s3cret". The other rows change one thing each:
  // password, user, command or field count. The crlf column sets the relay option for CR LF
  // replies.
  QTest::newRow("right credentials") << QByteArray("VTR,AUTH,alice,s3cret\r\n") << false << true;
  QTest::newRow("right credentials, CR LF replies")
      << QByteArray("VTR,AUTH,alice,s3cret\r\n") << true << true;
  QTest::newRow("wrong password") << QByteArray("VTR,AUTH,alice,secret\r\n") << false << false;
  QTest::newRow("wrong user") << QByteArray("VTR,AUTH,bob,s3cret\r\n") << false << false;
  QTest::newRow("not a log-in") << QByteArray("MDL\r\n") << false << false;
  QTest::newRow("extra field") << QByteArray("VTR,AUTH,alice,s3cret,x\r\n") << false << false;
}

void TestSimLink::relayLogin() {
  QFETCH(QByteArray, login);
  QFETCH(bool, crlf);
  QFETCH(bool, accepted);
  vsim::Scanner s(profile("BCD996T"));
  vsim::RelayOptions options;
  options.user = "alice";
  options.password = "s3cret";
  options.crlf = crlf;
  vsim::RelayServer server(&s, options);
  QString error;
  // Port 0 lets the system pick a free port, which server.port() then reports.
  QVERIFY(server.listen(QHostAddress::LocalHost, 0, &error));
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, server.port());
  QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, 2000);
  QVERIFY(readLine(socket, "\n").startsWith("VTR,")); // the greeting
  socket.write(login);
  // The text to wait for depends on the expected outcome. A refusal must name an AUTHSTATE other
  // than OK and then the server closes the connection.
  const QByteArray answer = readLine(socket, accepted ? "OK" : "AUTHSTATE");
  if (!accepted) {
    QVERIFY(answer.contains("VTR,AUTHSTATE,"));
    QVERIFY(!answer.contains("VTR,AUTHSTATE,OK"));
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 2000);
    return;
  }
  // trimmed() drops any trailing terminator, so the same comparison works with and without CR LF
  // replies.
  QCOMPARE(answer.trimmed(), QByteArray("VTR,AUTHSTATE,OK"));
  socket.write("MDL\r\n");
  // Once logged in, ordinary commands pass through. Without the crlf option the reply carries no
  // terminator.
  QCOMPARE(readLine(socket, "996T"),
           crlf ? QByteArray("MDL,BCD996T\r\n") : QByteArray("MDL,BCD996T"));
}

void TestSimLink::relayRefusesChosenCommands() {
  vsim::Scanner s(profile("BCD996T"));
  vsim::RelayOptions options;
  options.user = "alice";
  options.password = "s3cret";
  // Commands on the refused list get "VTR,NOPERM" and never reach the scanner, so PRG leaves it
  // out of programming mode. Commands off the list, such as VER, are still answered.
  options.refused = {"PRG", "POF"};
  vsim::RelayServer server(&s, options);
  QString error;
  QVERIFY(server.listen(QHostAddress::LocalHost, 0, &error));
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, server.port());
  QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, 2000);
  // The greeting is read and discarded.
  readLine(socket, "\n");
  socket.write("VTR,AUTH,alice,s3cret\r\n");
  QCOMPARE(readLine(socket, "OK"), QByteArray("VTR,AUTHSTATE,OK"));
  socket.write("PRG\r\n");
  QCOMPARE(readLine(socket, "PERM"), QByteArray("VTR,NOPERM"));
  QVERIFY(!s.programming());
  socket.write("VER\r\n");
  QCOMPARE(readLine(socket, "Version"), QByteArray("VER,Version 1.04.01"));
}

void TestSimLink::ptyBehavesAsSerialPort() {
  vsim::Scanner s(profile("BCD396T"));
  vsim::PtyPort pty;
  QString error;
  QVERIFY2(pty.open(&error), qPrintable(error));
  const QString link =
      QDir::temp().filePath(QString("vantor-sim-test-%1").arg(QCoreApplication::applicationPid()));
  QVERIFY2(pty.link(link, &error), qPrintable(error));
  QCOMPARE(QFileInfo(link).symLinkTarget(), pty.devicePath());
  vsim::LinkSession session(&s, vsim::Framing::Serial, {});
  // The session is attached after the link check, so the pseudo-terminal carries its traffic once
  // a client writes.
  pty.attach(&session);

  // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
  // O_NONBLOCK lets the polling read below return at once when no data is waiting.
  const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  QVERIFY(fd >= 0);
  // Three commands of 4, 6 and 4 bytes make 14 bytes: a model query, a volume set and a volume
  // query.
  QVERIFY(::write(fd, "MDL\rVOL,3\rVOL\r", 14) == 14);
  QByteArray got;
  // Each poll appends whatever is readable; an empty read returns -1 and is ignored. Polling stops
  // at three CRs, one per reply.
  QTRY_VERIFY_WITH_TIMEOUT(([&] {
                             char buf[256];
                             const ssize_t n = ::read(fd, buf, sizeof buf);
                             if (n > 0)
                               got.append(buf, n);
                             return got.count('\r') >= 3;
                           }()),
                           3000);
  ::close(fd);
  // Raw mode: no echo of the commands, CR passed through unchanged.
  QCOMPARE(got, QByteArray("MDL,BCD396T\rVOL,OK\rVOL,3\r"));
}

// Runs the test class under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestSimLink)
#include "tst_simlink.moc"
