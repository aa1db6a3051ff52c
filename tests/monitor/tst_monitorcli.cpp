// vantor-cli monitor against the virtual scanner: every hit of the scenario is printed when
// it ends, as CSV with its header (a name with a quote quoted), and Ctrl+C ends the run
// cleanly, the scanner disconnected.

#include "base/waituntil.h"
#include "countyhits.h"
#include "linkfixture.h"
#include "simreception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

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

QStringList fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

class TestMonitorCli : public QObject {
  Q_OBJECT
private slots:
  void printsEveryHit();
  void interruptEndsCleanly();
  void recordsEveryHit();
  void listsTheInputs();
};

void TestMonitorCli::printsEveryHit() {
  PtyScanner sim({}, "BCD996T");
  // The scenario starts when the program starts polling.
  QElapsedTimer clock;
  sim.scanner.setClock([&clock] { return clock.isValid() ? clock.elapsed() : 0; });
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{countyHit(1500, 1500, "01545000", "Fire \"A\"", "Dispatch"),
                             countyHit(3500, 1000, "04600250", "Police", "Tac 1"),
                             countyHit(5500, 1000, "01545000", "Fire \"A\"", "Dispatch")},
      false));
  QTemporaryDir logs;
  Run run;
  run.start({"monitor", "--serial", sim.device(), "--seconds", "9", "--csv", "--log",
             logs.filePath("logs")});
  QVERIFY(waitUntil([&] { return run.process.readAllStandardError().contains("Ctrl+C"); }, 20s));
  clock.start();
  QVERIFY(run.waitEnd());
  QCOMPARE(run.process.exitCode(), 0);
  QCOMPARE(run.lines.value(0), QString("start,end,seconds,frequency,modulation,system,group,"
                                       "channel,known"));
  QVERIFY2(run.lines.size() == 4, qPrintable(run.lines.join('\n')));
  QVERIFY2(run.lines[1].endsWith(",154.5000,NFM,County,\"Fire \"\"A\"\"\",Dispatch,unknown"),
           qPrintable(run.lines[1]));
  QVERIFY2(run.lines[2].contains(",Police,Tac 1,unknown"), qPrintable(run.lines[2]));
  QVERIFY(!sim.scanner.programming());
  // The logs, as auto-save keeps them: a summary row per channel, a group line and an entry
  // per hit in the detail log.
  const QStringList files = QDir(logs.filePath("logs")).entryList(QDir::Files);
  QCOMPARE(files.size(), 2);
  const QStringList summary = fileLines(logs.filePath("logs/" + files.filter("summary").value(0)));
  QCOMPARE(summary.value(0),
           "Number,First Hit,Last Hit,Hits,Frequency,Modulation,Tone,System,Group,Channel,Audio");
  QCOMPARE(summary.size(), 3);
  QVERIFY2(summary[1].startsWith("1,") &&
               summary[1].endsWith(",2,154.5000,NFM,None,County,\"Fire \"\"A\"\"\",Dispatch,No"),
           qPrintable(summary[1]));
  const QStringList detail = fileLines(logs.filePath("logs/" + files.filter("detail").value(0)));
  QCOMPARE(detail.value(0), "Channel,Mod,Time,Duration,Tone,Sig,Audio");
  QCOMPARE(detail.value(1), "\"County / Fire \"\"A\"\" / Dispatch (154.5000 MHz)\"");
  QVERIFY2(detail.value(2).startsWith("154.5000 MHz,NFM,"), qPrintable(detail.value(2)));
  QCOMPARE(detail.size(), 6);
  QVERIFY2(detail.value(3).startsWith("154.5000 MHz,NFM,"), qPrintable(detail.value(3)));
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

// A headless recording station: every hit printed with the recording it got, each file
// there under the folder given.
void TestMonitorCli::recordsEveryHit() {
  PtyScanner sim({}, "BCD996T");
  QElapsedTimer clock;
  sim.scanner.setClock([&clock] { return clock.isValid() ? clock.elapsed() : 0; });
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{countyHit(1500, 1500, "01545000", "Fire", "Dispatch"),
                             countyHit(3500, 1500, "04600250", "Police", "Tac 1")},
      false));
  QTemporaryDir dir;
  Run run;
  run.start({"monitor", "--serial", sim.device(), "--seconds", "8", "--csv", "--record",
             "--audio-device", "Generated tone", "--recordings", dir.filePath("rec"),
             "--min-length", "0"});
  QVERIFY(waitUntil([&] { return run.process.readAllStandardError().contains("Ctrl+C"); }, 20s));
  clock.start();
  QVERIFY(run.waitEnd());
  QCOMPARE(run.process.exitCode(), 0);
  QVERIFY(run.lines.value(0).endsWith(",known,audio"));
  QVERIFY2(run.lines.size() == 3, qPrintable(run.lines.join('\n')));
  for (int i = 1; i <= 2; ++i) {
    const QString audio = run.lines[i].section(',', -1);
    QVERIFY2(audio.startsWith(dir.filePath("rec") + "/County/"), qPrintable(run.lines[i]));
    QVERIFY2(QFileInfo(audio).size() > 1000, qPrintable(audio));
  }
}

// This machine has no sound card: the list says so and still offers the test tone, and
// recording from a named input that is not there fails with the reason.
void TestMonitorCli::listsTheInputs() {
  Run list;
  list.start({"monitor", "--list-audio-devices"});
  QVERIFY(list.waitEnd());
  QCOMPARE(list.process.exitCode(), 0);
  QVERIFY(list.lines.contains("Generated tone (a test tone)"));
  Run missing;
  missing.start({"monitor", "--serial", "/dev/null", "--record", "--audio-device", "No Such Card"});
  QVERIFY(missing.waitEnd());
  QVERIFY(missing.process.exitCode() != 0);
  const QString error = QString::fromUtf8(missing.process.readAllStandardError());
  QVERIFY2(error.contains("no sound input") || error.contains("No Such Card"), qPrintable(error));
}

QTEST_MAIN(TestMonitorCli)
#include "tst_monitorcli.moc"
