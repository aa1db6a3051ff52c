// The vantor-sim program as a user starts it: the device path on the first line, the
// relay password from the environment only, a trace without the password, a clean end on
// SIGTERM, and the memory saved to a programming file on the way out.

#include "app/vantorcore.h"
#include "files/nativefile.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Gathers everything the socket delivers until the marker shows up or three seconds pass, and
// returns it either way. A timeout therefore surfaces as a failed comparison in the caller, not as
// a hang. Everything read counts, so text that arrives after the marker in the same read is part
// of the result too.
QByteArray readUntil(QTcpSocket& socket, const QByteArray& until) {
  QByteArray got;
  // The wait's outcome is not used: callers judge by the returned text.
  [[maybe_unused]] const bool arrived = QTest::qWaitFor(
      [&] {
        got += socket.readAll();
        return got.contains(until);
      },
      3000);
  return got;
}

// Starts the program, waits until it serves its pseudo-terminal, ends it with the signal and
// checks that it ended cleanly.
void runUntilSignal(const QStringList& args, int signal) {
  QProcess sim;
  sim.start(VANTOR_SIM_BINARY, args);
  QVERIFY(sim.waitForStarted(3000));
  // The first line on standard output names the pseudo-terminal. Sending the signal only after it
  // arrives means the signal reaches a program that is already serving.
  QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 5000);
  QVERIFY(sim.readLine().startsWith("/dev/pts/"));
  ::kill(pid_t(sim.processId()), signal);
  QVERIFY(sim.waitForFinished(10000));
  QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
  // On a nonzero exit code, the program's standard error becomes the failure message.
  QVERIFY2(sim.exitCode() == 0, sim.readAllStandardError().constData());
}

// A programming file without its time of writing.
QByteArray programmingText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  QByteArray out;
  while (!f.atEnd()) {
    const QByteArray line = f.readLine();
    // Only the DateTime line differs between two saves of the same memory, so dropping it lets
    // files written at different moments compare equal.
    if (!line.startsWith("DateTime="))
      out += line;
  }
  return out;
}

} // namespace

class TestSimProgram : public QObject {
  Q_OBJECT
private slots:
  void ptyDemo();
  void relayWithPasswordFromEnvironment();
  void savesOnTheWayOut_data();
  void savesOnTheWayOut();
  void refusesUnknownModelAndMissingPassword_data();
  void refusesUnknownModelAndMissingPassword();
};

void TestSimProgram::ptyDemo() {
  QProcess sim;
  sim.start(VANTOR_SIM_BINARY, {"--pty", "--demo", "--model", "BCD396T"});
  QVERIFY(sim.waitForStarted(3000));
  QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 5000);
  const QByteArray path = sim.readLine().trimmed();
  QVERIFY2(path.startsWith("/dev/pts/"), path.constData());
  // O_NOCTTY keeps the test from taking the terminal as its controlling terminal. O_NONBLOCK makes
  // each read in the polling loop return at once, even when nothing has arrived.
  const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  QVERIFY(fd >= 0);
  // Three commands of three letters, each ended by a carriage return: 3 × 4 = 12 bytes.
  QVERIFY(::write(fd, "MDL\rPRG\rSCT\r", 12) == 12);
  QByteArray got;
  QTRY_VERIFY_WITH_TIMEOUT(([&] {
                             char buf[256];
                             const ssize_t n = ::read(fd, buf, sizeof buf);
                             if (n > 0)
                               got.append(buf, n);
                             // Each reply ends in a carriage return, so three of them mean all
                             // three answers are in.
                             return got.count('\r') >= 3;
                           }()),
                           5000);
  ::close(fd);
  QCOMPARE(got, QByteArray("MDL,BCD396T\rPRG,OK\rSCT,3\r"));
  ::kill(pid_t(sim.processId()), SIGTERM);
  QVERIFY(sim.waitForFinished(5000));
  QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
  QCOMPARE(sim.exitCode(), 0);
}

void TestSimProgram::relayWithPasswordFromEnvironment() {
  QProcess sim;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password reaches the program only through this variable; the argument list carries the
  // user name alone.
  env.insert("VANTOR_SIM_PASSWORD", "pa55word");
  sim.setProcessEnvironment(env);
  // Relay port 0 leaves the choice of port to the system, and the program reports the port it got
  // on standard error.
  sim.start(VANTOR_SIM_BINARY, {"--relay", "0", "--user", "alice", "--trace"});
  QVERIFY(sim.waitForStarted(3000));
  // The program names the port it listens on.
  QByteArray err;
  // Standard error is collected across polls, because the line can arrive in pieces.
  QTRY_VERIFY_WITH_TIMEOUT((err += sim.readAllStandardError()).contains("relay on"), 5000);
  const QRegularExpression portRe("127\\.0\\.0\\.1:(\\d+)");
  const auto m = portRe.match(QString::fromLatin1(err));
  QVERIFY(m.hasMatch());
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(m.captured(1).toInt()));
  QVERIFY(socket.waitForConnected(3000));
  // Discards the relay's first line before authenticating.
  readUntil(socket, "\n");
  socket.write("VTR,AUTH,alice,pa55word\r\n");
  QCOMPARE(readUntil(socket, "OK"), QByteArray("VTR,AUTHSTATE,OK"));
  socket.write("MDL\r\n");
  QCOMPARE(readUntil(socket, "996T"), QByteArray("MDL,BCD996T"));
  ::kill(pid_t(sim.processId()), SIGTERM);
  QVERIFY(sim.waitForFinished(5000));
  err += sim.readAllStandardError();
  QVERIFY(err.contains(">> MDL"));
  // The trace records the commands it relayed but never the password used to log in.
  QVERIFY(!err.contains("pa55word"));
}

void TestSimProgram::savesOnTheWayOut_data() {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << int(SIGTERM);
  QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSimProgram::savesOnTheWayOut() {
  QFETCH(int, signal);
  QTemporaryDir dir;
  const QString demo = dir.filePath("demo.vtr");
  const QString again = dir.filePath("again.vtr");
  // The demo's memory saved, loaded into a fresh simulator and saved again is the same file.
  runUntilSignal({"--pty", "--demo", "--save", demo}, SIGTERM);
  runUntilSignal({"--pty", "--load", demo, "--save", again}, signal);
  const QByteArray first = programmingText(demo);
  // Guards against two empty files comparing equal.
  QVERIFY(first.contains("Name=\"Metro Regional\""));
  QCOMPARE(programmingText(again), first);
  // And the program reads it.
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  // The command set is chosen before reading, so the file is read as the BCD996T's memory.
  core.model().selectCommandSet("BCD996T");
  QVERIFY(core.nativeFile().readVtr(again));
  QCOMPARE(core.store().systems.size(), 3);
  QCOMPARE(core.store().talkgroups.size(), 6);
  // Nothing was shown to the user while reading, so the file loaded without complaint.
  QVERIFY(prompter.shown().isEmpty());
}

void TestSimProgram::refusesUnknownModelAndMissingPassword_data() {
  QTest::addColumn<QStringList>("args");
  QTest::newRow("unknown model") << QStringList{"--pty", "--model", "XYZ"};
  // The password variable is removed below, so a relay with a user has no password to use.
  QTest::newRow("no password in the environment") << QStringList{"--relay", "0", "--user", "alice"};
  QTest::newRow("no way in") << QStringList{"--demo"};
  QTest::newRow("bad fill") << QStringList{"--pty", "--fill", "systems=3"};
  QTest::newRow("file to load missing")
      << QStringList{"--pty", "--load", "/nonexistent/vantor-sim-test.vtr"};
}

void TestSimProgram::refusesUnknownModelAndMissingPassword() {
  QFETCH(QStringList, args);
  QProcess sim;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removed for every row, so no row passes or fails because of the surrounding environment.
  env.remove("VANTOR_SIM_PASSWORD");
  sim.setProcessEnvironment(env);
  sim.start(VANTOR_SIM_BINARY, args);
  // No signal is sent: each of these argument lists must make the program end by itself.
  QVERIFY(sim.waitForFinished(5000));
  // Exit code 2 together with the "vantor-sim: " prefix marks a refusal at startup.
  QCOMPARE(sim.exitCode(), 2);
  QVERIFY(sim.readAllStandardError().startsWith("vantor-sim: "));
}

QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_simprogram.moc"
