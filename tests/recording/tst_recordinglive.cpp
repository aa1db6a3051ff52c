// Recording live hits from the virtual scanner with generated audio: every hit's detail line
// names its own file, the summary names each channel's latest, and every named file is there.

#include "base/waituntil.h"
#include "countyhits.h"
#include "files/settings.h"
#include "linkfixture.h"
#include "monitor/hitlog.h"
#include "monitor/livemonitor.h"
#include "recording/generatedsource.h"
#include "recording/recorder.h"
#include "simreception.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

class TestRecordingLive : public QObject {
  Q_OBJECT
private slots:
  void everyHitNamesItsOwnRecording();
};

// Three scripted hits, two on Fire Dispatch and one on Police Tac 1, are recorded through the
// whole core; the template names files by group and channel only, so the second Dispatch hit must
// take "_1".
void TestRecordingLive::everyHitNamesItsOwnRecording() {
  PtyScanner sim({}, "BCD996T");
  QElapsedTimer clock;
  // The clock reads 0 until clock.start(), so the scenario's reception times count from the moment
  // polling runs rather than from startup.
  sim.scanner.setClock([&clock] { return clock.isValid() ? clock.elapsed() : 0; });
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{countyHit(300, 1500, "01545000", "Fire", "Dispatch"),
                             countyHit(2500, 1500, "04600250", "Police", "Tac 1"),
                             countyHit(4700, 1500, "01545000", "Fire", "Dispatch")},
      false));
  QTemporaryDir dir;
  Core c;
  c.useSerial(sim.device());
  VantorCore& core = c.core;
  RecordingSettings recording = core.settings().recording();
  recording.recordHits = true;
  recording.format = 2;
  recording.minSeconds = 0;
  recording.conventionalTemplate = dir.path() + "/%group%/%channel%.%fmt%";
  core.settings().setRecording(recording);
  LogSettings logs = core.settings().logs();
  logs.recordHits = true;
  core.settings().setLogs(logs);
  core.recorder().setSourceFactory(
      [](const RecordingSettings&) { return std::make_unique<GeneratedSource>(); });
  int hits = 0;
  // Each hit logged raises the count; the checks below run once three are in.
  connect(&core.monitor(), &LiveMonitor::hitLogged, [&hits] { ++hits; });
  core.monitor().setAutoStart(true);
  QVERIFY(core.link().connectScanner());
  QVERIFY(waitUntil([&] { return core.monitor().isPolling(); }, 20s));
  clock.start();
  QVERIFY2(waitUntil([&] { return hits >= 3; }, 30s), qPrintable(QString::number(hits)));

  const DetailLogModel& detail = core.logs().detail();
  QCOMPARE(detail.groupCount(), 2);
  QStringList files;
  // Field 6 of a detail entry holds the recording's path; the detail log groups entries, two
  // groups here, with Fire's two hits first.
  for (int g = 0; g < detail.groupCount(); ++g)
    for (const DetailEntry& e : detail.group(g).entries)
      files << e.fields.value(6);
  QCOMPARE(files,
           (QStringList{dir.path() + "/Fire/Dispatch.wav", dir.path() + "/Fire/Dispatch_1.wav",
                        dir.path() + "/Police/Tac 1.wav"}));
  for (const QString& f : files)
    QVERIFY2(QFileInfo(f).size() > 44, qPrintable(f));
  const SummaryLogModel& summary = core.logs().summary();
  // Each summary row keeps only its channel's latest recording, so the Fire row names the "_1"
  // file.
  QCOMPARE(summary.row(0).columns[SummaryRow::Audio], dir.path() + "/Fire/Dispatch_1.wav");
  QCOMPARE(summary.row(1).columns[SummaryRow::Audio], dir.path() + "/Police/Tac 1.wav");
  // No recording is left running after the last hit.
  QVERIFY(!core.recorder().isRecording());
}

QTEST_MAIN(TestRecordingLive)
#include "tst_recordinglive.moc"
