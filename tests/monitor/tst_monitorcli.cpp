// vantor-cli monitor against the virtual scanner: every hit of the scenario is printed when
// it ends, as CSV with its header (a name with a quote quoted), and Ctrl+C ends the run
// cleanly, the scanner disconnected.

#include "base/waituntil.h"
#include "linkfixture.h"
#include "simreception.h"

#include <QProcess>
#include <QtTest>
#include <csignal>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

vsim::Reception hit(qint64 start, qint64 duration, const QString& frequency, const QString& group,
                    const QString& channel) {
  vsim::Reception r;
  r.startMs = start;
  r.durationMs = duration;
  r.frequency = frequency;
  r.modulation = "NFM";
  r.name1 = "County";
  r.name2 = group;
  r.name3 = channel;
  return r;
}

struct Run {
  QProcess process;
  QStringList lines;
  bool finished = false;
  void start(const QStringList& args) {
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(VANTOR_CLI_PATH), args);
  }
  bool waitEnd() {
    finished = waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60s);
    lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return finished;
  }
};

} // namespace

class TestMonitorCli : public QObject {
  Q_OBJECT
private slots:
  void printsEveryHit();
  void interruptEndsCleanly();
};

void TestMonitorCli::printsEveryHit() {
  PtyScanner sim({}, "BCD996T");
  // The scenario starts when the program starts polling.
  QElapsedTimer clock;
  sim.scanner.setClock([&clock] { return clock.isValid() ? clock.elapsed() : 0; });
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{hit(1500, 1500, "01545000", "Fire \"A\"", "Dispatch"),
                             hit(3500, 1000, "04600250", "Police", "Tac 1")},
      false));
  Run run;
  run.start({"monitor", "--serial", sim.device(), "--seconds", "7", "--csv"});
  QVERIFY(waitUntil([&] { return run.process.readAllStandardError().contains("Ctrl+C"); }, 20s));
  clock.start();
  QVERIFY(run.waitEnd());
  QCOMPARE(run.process.exitCode(), 0);
  QCOMPARE(run.lines.value(0), QString("start,end,seconds,frequency,modulation,system,group,"
                                       "channel,known"));
  QVERIFY2(run.lines.size() == 3, qPrintable(run.lines.join('\n')));
  QVERIFY2(run.lines[1].endsWith(",154.5000,NFM,County,\"Fire \"\"A\"\"\",Dispatch,unknown"),
           qPrintable(run.lines[1]));
  QVERIFY2(run.lines[2].contains(",Police,Tac 1,unknown"), qPrintable(run.lines[2]));
  QVERIFY(!sim.scanner.programming());
}

void TestMonitorCli::interruptEndsCleanly() {
  PtyScanner sim({}, "BCD396T");
  Run run;
  run.start({"monitor", "--serial", sim.device()});
  QVERIFY(waitUntil([&] { return run.process.readAllStandardError().contains("Ctrl+C"); }, 20s));
  ::kill(pid_t(run.process.processId()), SIGINT);
  QVERIFY(run.waitEnd());
  QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(run.process.exitCode(), 0);
}

QTEST_MAIN(TestMonitorCli)
#include "tst_monitorcli.moc"
