// The relay server's gate: the log-in, commands kept from the scanner, one client at a
// time, and what keeps unwelcome peers out (slower answers to wrong passwords, an address
// locked out, silent clients dropped). The password is never reported.

#include "link/relaygate.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>
#include <memory>
#include <utility>

namespace {

const QByteArray kPassword = "open-sesame";

RelayGateOptions options() {
  RelayGateOptions o;
  o.user = "alice";
  o.password = kPassword;
  o.failDelayMs = 0;
  return o;
}

// A client on the gate's port, with what it has been sent so far.
struct Client {
  explicit Client(quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Connected, or already let go again by a gate that refuses the address at once.
    QVERIFY(socket.waitForConnected(2000));
  }
  // Waits until what came in contains text; returns all of it and forgets it.
  QByteArray until(const QByteArray& text, int ms = 3000) {
    [[maybe_unused]] const bool ok = QTest::qWaitFor(
        [&] {
          got += socket.readAll();
          return got.contains(text);
        },
        ms);
    return std::exchange(got, {});
  }
  bool closed(int ms = 3000) {
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
  }
  void logIn(const QByteArray& password = kPassword) {
    until("\r\n"); // the greeting
    socket.write("VTR,AUTH,alice," + password + "\r\n");
  }
  QTcpSocket socket;
  QByteArray got;
};

} // namespace

class TestRelayGate : public QObject {
  Q_OBJECT
private slots:
  void logInThenLinesBothWays();
  void chosenCommandsAreRefused();
  void wrongLogInsAreSlowedThenLockedOut();
  void oneClientAtATime();
  void silentClientsAreDropped_data();
  void silentClientsAreDropped();
};

void TestRelayGate::logInThenLinesBothWays() {
  RelayGate gate(options());
  QVERIFY(gate.listen(QHostAddress::LocalHost, 0, nullptr));
  QSignalSpy commands(&gate, &RelayGate::commandReceived);
  Client c(gate.port());
  QVERIFY(c.until("\r\n").startsWith("VTR,HELLO,vantor-relay"));
  // The first command may come in the same write as the log-in.
  c.socket.write("VTR,AUTH,alice," + kPassword + "\r\nMDL\r");
  QCOMPARE(c.until("OK\r\n"), QByteArray("VTR,AUTHSTATE,OK\r\n"));
  QTRY_COMPARE(commands.size(), 1);
  QCOMPARE(commands.at(0).at(0).toByteArray(), QByteArray("MDL"));
  gate.sendReply("MDL,BCD996T");
  QCOMPARE(c.until("996T\r\n"), QByteArray("MDL,BCD996T\r\n"));
  c.socket.write("VER\nSTS\r\n");
  QTRY_COMPARE(commands.size(), 3);
  QCOMPARE(commands.at(2).at(0).toByteArray(), QByteArray("STS"));
}

void TestRelayGate::chosenCommandsAreRefused() {
  RelayGateOptions o = options();
  o.refused = {"PRG", "CLR"};
  RelayGate gate(o);
  QVERIFY(gate.listen(QHostAddress::LocalHost, 0, nullptr));
  QSignalSpy commands(&gate, &RelayGate::commandReceived);
  Client c(gate.port());
  c.logIn();
  c.until("OK\r\n");
  for (const QByteArray refused : {"PRG", "prg", "CLR,1"}) {
    c.socket.write(refused + "\r\n");
    QCOMPARE(c.until("PERM\r\n"), QByteArray("VTR,NOPERM\r\n"));
  }
  c.socket.write("PRGX\r\n"); // another command that starts alike
  QTRY_COMPARE(commands.size(), 1);
  QCOMPARE(commands.at(0).at(0).toByteArray(), QByteArray("PRGX"));
}

// Each wrong log-in from an address is answered later than the one before; past the limit
// the address is refused at once, the right password too, and nothing ever reaches the
// scanner.
void TestRelayGate::wrongLogInsAreSlowedThenLockedOut() {
  RelayGateOptions o = options();
  o.failDelayMs = 40;
  o.failDelayMaxMs = 320;
  o.failLimit = 5;
  RelayGate gate(o);
  QVERIFY(gate.listen(QHostAddress::LocalHost, 0, nullptr));
  QSignalSpy commands(&gate, &RelayGate::commandReceived);
  QStringList reports;
  connect(&gate, &RelayGate::report, this, [&](const QString& r) { reports << r; });
  QList<qint64> waits;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    Client c(gate.port());
    const QByteArray greeting = c.until("\r\n");
    if (attempt > 5) {
      // Locked out: refused as soon as it connects.
      QCOMPARE(greeting, QByteArray("VTR,AUTHSTATE,FAIL\r\n"));
      QVERIFY(c.closed());
      continue;
    }
    QElapsedTimer answered;
    answered.start();
    c.socket.write("VTR,AUTH,alice,guess" + QByteArray::number(attempt) + "\r\nMDL\r\n");
    QCOMPARE(c.until("FAIL\r\n"), QByteArray("VTR,AUTHSTATE,FAIL\r\n"));
    waits << answered.elapsed();
    QVERIFY(c.closed());
  }
  // 40, 80, 160, 320, 320 ms: each at least its share, and growing.
  QCOMPARE(waits.size(), 5);
  for (int i = 0; i < waits.size(); ++i)
    QVERIFY2(waits[i] >= std::min(40 << i, 320) - 5, qPrintable(QString::number(waits[i])));
  QVERIFY(waits[3] > waits[0]);
  {
    Client c(gate.port());
    QCOMPARE(c.until("\r\n"), QByteArray("VTR,AUTHSTATE,FAIL\r\n"));
  }
  QCOMPARE(commands.size(), 0);
  QVERIFY(!gate.hasClient());
  QVERIFY(reports.filter("refused").size() >= 10);
  for (const QString& r : std::as_const(reports))
    QVERIFY2(!r.contains("guess") && !r.contains(QString::fromLatin1(kPassword)), qPrintable(r));
}

void TestRelayGate::oneClientAtATime() {
  RelayGate gate(options());
  QVERIFY(gate.listen(QHostAddress::LocalHost, 0, nullptr));
  QSignalSpy commands(&gate, &RelayGate::commandReceived);
  QSignalSpy gone(&gate, &RelayGate::clientGone);
  auto first = std::make_unique<Client>(gate.port());
  first->logIn();
  first->until("OK\r\n");
  {
    Client second(gate.port());
    second.logIn();
    QCOMPARE(second.until("BUSY\r\n"), QByteArray("VTR,BUSY\r\n"));
    QVERIFY(second.closed());
  }
  first->socket.write("MDL\r\n");
  QTRY_COMPARE(commands.size(), 1);
  gate.sendReply("MDL,BCD996T");
  QCOMPARE(first->until("\r\n"), QByteArray("MDL,BCD996T\r\n"));
  // Once the first has gone, the next may log in.
  first.reset();
  QTRY_COMPARE(gone.size(), 1);
  Client third(gate.port());
  third.logIn();
  QCOMPARE(third.until("OK\r\n"), QByteArray("VTR,AUTHSTATE,OK\r\n"));
}

void TestRelayGate::silentClientsAreDropped_data() {
  QTest::addColumn<bool>("logsIn");
  QTest::newRow("never logs in") << false;
  QTest::newRow("logged in, then quiet") << true;
}

void TestRelayGate::silentClientsAreDropped() {
  QFETCH(bool, logsIn);
  RelayGateOptions o = options();
  o.logInLimitMs = 200;
  o.idleLimitMs = 300;
  RelayGate gate(o);
  QVERIFY(gate.listen(QHostAddress::LocalHost, 0, nullptr));
  QSignalSpy gone(&gate, &RelayGate::clientGone);
  Client c(gate.port());
  if (logsIn) {
    c.logIn();
    c.until("OK\r\n");
    // Commands keep it; silence ends it.
    for (int i = 0; i < 3; ++i) {
      QTest::qWait(150);
      c.socket.write("STS\r\n");
    }
    QVERIFY(gate.hasClient());
  }
  QVERIFY(c.closed());
  QCOMPARE(gone.size(), logsIn ? 1 : 0);
  QVERIFY(!gate.hasClient());
}

QTEST_GUILESS_MAIN(TestRelayGate)
#include "tst_relaygate.moc"
