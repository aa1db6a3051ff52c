// vantor-relay between vantor-cli and the virtual scanner on a pseudo-terminal, all three as
// programs: the same answers as over the pseudo-terminal directly, nothing passed on after a
// wrong password, the scanner unplugged and plugged back, and the password never printed.

#include "clirun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("pw-relay-7");

// A started program whose standard output's first line is waited for.
struct Program {
  Program(const QString& path, const QStringList& args, const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    process.start(path, args);
  }
  ~Program() {
    process.terminate();
    if (!process.waitForFinished(5000)) {
      process.kill();
      process.waitForFinished();
    }
  }
  QString firstLine() {
    waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
              20s);
    return QString::fromUtf8(process.readLine()).trimmed();
  }
  QProcess process;
};

QProcessEnvironment environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VANTOR_RELAY_PASSWORD"), kPassword);
  return env;
}

// The virtual scanner on a pseudo-terminal, reachable under link as a serial device would be.
std::unique_ptr<Program> startScanner(const QString& link) {
  auto sim = std::make_unique<Program>(
      QStringLiteral(VANTOR_SIM_PATH),
      QStringList{"--pty", "--link", link, "--model", "BCD396T", "--trace", "--fill",
                  "conventional=3,trunked=1,groups=2,channels=3,sites=1,frequencies=2"},
      QProcessEnvironment::systemEnvironment());
  sim->process.setReadChannel(QProcess::StandardOutput);
  [[maybe_unused]] const QString device = sim->firstLine();
  return sim;
}

CliRun cli(const QStringList& args, const QString& password = kPassword) {
  return runCli(args, QStringLiteral("VANTOR_RELAY_PASSWORD"), password);
}

// A saved programming without its time of saving.
QByteArray programmingIn(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QByteArray out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (!line.startsWith("DateTime"))
      out += line + '\n';
  return out;
}

// Commands the scanner has heard, from its trace.
int commandsHeard(QProcess& sim, QByteArray* trace) {
  *trace += sim.readAllStandardError();
  return int(trace->count(" >> "));
}

} // namespace

class TestRelayProgram : public QObject {
  Q_OBJECT
private slots:
  void servesTheScannerAsIfDirect();
};

void TestRelayProgram::servesTheScannerAsIfDirect() {
  QTemporaryDir dir;
  const QString link = dir.filePath(QStringLiteral("scanner"));
  std::unique_ptr<Program> sim = startScanner(link);

  // Directly first: only one program may have the port at a time.
  const CliRun directProbe = cli({"probe", "--serial", link});
  QCOMPARE(directProbe.exitCode, 0);
  const QString directFile = dir.filePath(QStringLiteral("direct.vtr"));
  QCOMPARE(cli({"download", directFile, "--serial", link}).exitCode, 0);

  Program relay(QStringLiteral(VANTOR_RELAY_PATH),
                {"--serial", link, "--port", "0", "--user", "bob", "--idle", "30"}, environment());
  const QString listening = relay.firstLine();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+) for user bob"))
          .match(listening);
  QVERIFY2(m.hasMatch(), qPrintable(listening));
  const QString server = QStringLiteral("127.0.0.1:") + m.captured(1);
  const QStringList viaRelay{"--relay", server, "--user", "bob"};

  const CliRun relayProbe = cli(QStringList{"probe"} + viaRelay);
  QCOMPARE(relayProbe.exitCode, 0);
  QCOMPARE(relayProbe.out, directProbe.out);
  const QString relayFile = dir.filePath(QStringLiteral("relay.vtr"));
  const CliRun download = cli(QStringList{"download", relayFile} + viaRelay);
  QVERIFY2(download.exitCode == 0, qPrintable(download.err));
  QCOMPARE(programmingIn(relayFile), programmingIn(directFile));

  // A wrong password: refused, and the scanner hears nothing of it.
  QByteArray trace;
  const int heard = commandsHeard(sim->process, &trace);
  const CliRun wrong = cli(QStringList{"probe"} + viaRelay, QStringLiteral("not-it"));
  QCOMPARE(wrong.exitCode, 1);
  QVERIFY(wrong.err.contains("refused the log-in"));
  QTest::qWait(300);
  QCOMPARE(commandsHeard(sim->process, &trace), heard);

  // Unplugged and plugged back: the relay finds the scanner again on its own.
  sim.reset();
  QTest::qWait(500);
  sim = startScanner(link);
  QByteArray relaySaid;
  QVERIFY(waitUntil(
      [&] {
        relaySaid += relay.process.readAllStandardError();
        return relaySaid.contains("scanner back on");
      },
      20s));
  QVERIFY(relaySaid.contains("scanner gone from"));
  const CliRun again = cli(QStringList{"probe"} + viaRelay);
  QCOMPARE(again.exitCode, 0);
  QCOMPARE(again.out, directProbe.out);

  relay.process.terminate();
  QVERIFY(relay.process.waitForFinished(5000));
  relaySaid += listening.toUtf8() + relay.process.readAll() + relay.process.readAllStandardError();
  QVERIFY(relaySaid.contains("log-in by bob refused"));
  QVERIFY(!relaySaid.contains(kPassword.toLatin1()) && !relaySaid.contains("not-it"));
}

QTEST_GUILESS_MAIN(TestRelayProgram)
#include "tst_relayprogram.moc"
