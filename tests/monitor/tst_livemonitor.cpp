// Live monitoring against the virtual scanner playing a scenario: the hits come in the
// scenario's order with its durations (within a poll cycle or two), each classified against
// the programming, on an advanced, a basic and a small hand-held; a closed link stops the
// polling and says so.

#include "app/vantorcore.h"
#include "files/settings.h"
#include "linkfixture.h"
#include "monitor/hitmonitor.h"
#include "monitor/knownhits.h"
#include "monitor/livemonitor.h"
#include "simreception.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

vsim::Reception reception(qint64 start, qint64 duration, const QString& what, int tone,
                          const QString& system, const QString& group, const QString& channel) {
  vsim::Reception r;
  r.startMs = start;
  r.durationMs = duration;
  if (what.size() == 8)
    r.frequency = what;
  else
    r.tgid = what;
  r.modulation = "NFM";
  r.tone = tone;
  r.name1 = system;
  r.name2 = group;
  r.name3 = channel;
  r.siteType = r.trunked() ? "MOT2" : QString();
  return r;
}

struct LoggedHit {
  QString name;
  qint64 durationMs;
  int known;
};

} // namespace

class TestLiveMonitor : public QObject {
  Q_OBJECT
private slots:
  void hitsFollowTheScenario_data();
  void hitsFollowTheScenario();
  void everyRuleOfTheRulesScenario();
};

void TestLiveMonitor::hitsFollowTheScenario_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<bool>("trunked");
  QTest::newRow("advanced base") << "BCD996T" << true;
  QTest::newRow("basic hand-held") << "BCD396T" << true;
  QTest::newRow("small hand-held") << "BC246T" << false;
}

void TestLiveMonitor::hitsFollowTheScenario() {
  QFETCH(QString, model);
  QFETCH(bool, trunked);
  PtyScanner sim({}, model);
  QElapsedTimer clock;
  sim.scanner.setClock([&clock] { return clock.elapsed(); });
  // Hits of two seconds and more: the small hand-helds name the group for the first second.
  QList<vsim::Reception> scenario{
      reception(300, 2200, "01545000", 67, "County", "Fire", "Dispatch"),
      reception(3000, 2000, "04600250", 0, "County", "Police", "Tac 1")};
  if (trunked)
    scenario << reception(5500, 1500, "2001", 0, "Metro", "Metro PD", "PD Disp");
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(scenario, false));

  Core c;
  c.useSerial(sim.device());
  VantorCore& core = c.core;
  // The programming knows the first channel with its tone, and the talkgroup.
  ProgrammingStore& store = core.store();
  const int sp = store.addSystem("CNV", "County");
  const qint32 group = store.groups[store.addGroup(store.systems[sp].Index, "C", "Fire")].Index;
  const int cp = store.addChannel(store.systems[sp].Index, group);
  store.channels.modify(cp, [](TVTChannel& ch) {
    ch.Name = "Dispatch";
    ch.Frequency = "01545000";
    ch.CTCSSDCS = 67;
  });
  // The small hand-helds show names only: what they receive is found by name in the
  // programming, so there the second channel is programmed too.
  if (!trunked) {
    const qint32 police =
        store.groups[store.addGroup(store.systems[sp].Index, "C", "Police")].Index;
    const int tac = store.addChannel(store.systems[sp].Index, police);
    store.channels.modify(tac, [](TVTChannel& ch) {
      ch.Name = "Tac 1";
      ch.Frequency = "04600250";
    });
  }
  const int tp = store.addSystem("MOT2", "Metro");
  const qint32 tgroup = store.groups[store.addGroup(store.systems[tp].Index, "T", "PD")].Index;
  const int tg = store.addTalkgroup(store.systems[tp].Index, tgroup);
  store.talkgroups.modify(tg, [](TVTTalkgroupID& t) { t.TGID = "2001"; });

  LiveMonitor& monitor = core.monitor();
  monitor.setAutoStart(true);
  QList<LoggedHit> hits;
  connect(&monitor, &LiveMonitor::hitLogged, [&](const TVTLogHit& h, int known) {
    hits << LoggedHit{h.ChannelName.trimmed() + " " + (h.isTrunked() ? h.Tgid : h.Frequency),
                      h.durationMs(), known};
  });
  QVERIFY(core.link().connectScanner());
  QVERIFY(waitUntil([&] { return monitor.isPolling(); }, 20s));
  clock.start();
  const int expected = int(scenario.size());
  QVERIFY2(waitUntil([&] { return hits.size() >= expected; }, 20s),
           qPrintable(QString::number(hits.size())));
  // The hand-helds keep conventional frequencies in display form.
  const bool display = model != "BCD996T";
  QStringList names;
  for (const LoggedHit& h : hits)
    names << h.name;
  QStringList want{QString("Dispatch ") + (display ? "154.5000" : "01545000"),
                   QString("Tac 1 ") + (display ? "460.0250" : "04600250")};
  if (trunked)
    want << "PD Disp 2001";
  QCOMPARE(names, want);
  // Durations within the poll cycles around their ends (generous under sanitizers); the
  // small hand-helds' hits begin when their display turns from the group to the system.
  const qint64 lag = trunked ? 0 : 1000;
  for (int i = 0; i < expected; ++i)
    QVERIFY2(qAbs(hits[i].durationMs - (scenario[i].durationMs - lag)) < 600,
             qPrintable(QString("%1: %2 ms").arg(names[i]).arg(hits[i].durationMs)));
  // The small hand-helds' display shows no tone: a toned channel reads as another tone.
  QCOMPARE(hits[0].known, int(trunked ? KnownHits::Found : KnownHits::FoundTone));
  QCOMPARE(hits[1].known, int(trunked ? KnownHits::Unknown : KnownHits::Found));
  if (trunked)
    QCOMPARE(hits[2].known, int(KnownHits::Found));

  QSignalSpy stopped(&monitor, &LiveMonitor::stopped);
  core.link().comPort();
  QCOMPARE(stopped.count(), 1);
  QVERIFY(!monitor.isPolling());
}

// The scenario shipped with the simulator for trying every rule: a tone change inside a
// hit, the end by squelch, a P25 hit, a hit cut at the maximum duration (and the scanner
// moved on), a muted reception that is no hit, a search.
void TestLiveMonitor::everyRuleOfTheRulesScenario() {
  QFile file(QStringLiteral(VANTOR_SIM_DIR "/monitoring-rules.txt"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QList<vsim::Reception> scenario;
  QString error;
  QVERIFY2(vsim::ScenarioSource::parse(file.readAll(), &scenario, &error), qPrintable(error));
  PtyScanner sim({}, "BCD996T");
  QElapsedTimer clock;
  sim.scanner.setClock([&clock] { return clock.isValid() ? clock.elapsed() : 0; });
  sim.scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(scenario, false));

  Core c;
  c.useSerial(sim.device());
  c.core.settings().setValue("StopLog", true);
  c.core.settings().setValue("LogRecMaxDurationT", QTime(0, 0, 5));
  LiveMonitor& monitor = c.core.monitor();
  monitor.setAutoStart(true);
  QStringList hits;
  QList<qint64> durations;
  bool p25 = false;
  connect(&monitor, &LiveMonitor::hitLogged, [&](const TVTLogHit& h, int) {
    hits << h.SystemName + "/" + h.ChannelName.trimmed();
    durations << h.durationMs();
    p25 = p25 || h.IsP25;
  });
  QSignalSpy toneChanges(&monitor.hits(), &HitMonitor::hitToneChanged);
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(waitUntil([&] { return monitor.isPolling(); }, 20s));
  clock.start();
  QVERIFY2(waitUntil([&] { return hits.size() >= 5; }, 40s), qPrintable(hits.join(", ")));
  QCOMPARE(hits, (QStringList{"County/Dispatch", "Metro/PD Dispatch", "County/Tac 1",
                              "County/Tac 1", "(Search) Public Safety/"}));
  QCOMPARE(toneChanges.count(), 1);
  QVERIFY(p25);
  // Ended by squelch after 3.5 s; cut at 5 s or a little after, the rest a hit of its own.
  QVERIFY2(qAbs(durations[0] - 3500) < 600, qPrintable(QString::number(durations[0])));
  // The maximum duration is checked once a second: the cut comes within a second after it.
  QVERIFY2(durations[2] > 4900 && durations[2] < 6600, qPrintable(QString::number(durations[2])));
  QVERIFY(c.logged().contains("REC: Maximum record/log time reached, stopping recording/hit. ()"));
}

QTEST_MAIN(TestLiveMonitor)
#include "tst_livemonitor.moc"
