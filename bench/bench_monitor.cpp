// Monitoring benchmark: the program's own time per poll cycle (a GLG and an STS reply
// handled, the hit started, continued or ended and classified against the programming),
// the link left out, with 25,000 channels and talkgroups loaded. Cycles are timed around the
// 1,000th and the 10,000th hit; the ratio between them shows whether the cost grows with
// the hits seen. Options: --hits N (default 10,000), --cycles N per hit (default 4).

#include "app/vantorcore.h"
#include "files/settings.h"
#include "monitor/hitmonitor.h"
#include "monitor/livemonitor.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// 500 systems of 5 groups of 10 channels; every other system's channels are talkgroups.
void programming(ProgrammingStore& store) {
  for (int s = 0; s < 500; ++s) {
    const bool trunked = s % 2 == 1;
    const int sp = store.addSystem(trunked ? QStringLiteral("MOT2") : QStringLiteral("CNV"),
                                   QStringLiteral("System %1").arg(s));
    const qint32 system = store.systems[sp].Index;
    for (int g = 0; g < 5; ++g) {
      const qint32 group =
          store
              .groups[store.addGroup(system, trunked ? QStringLiteral("T") : QStringLiteral("C"),
                                     QStringLiteral("Group %1").arg(g))]
              .Index;
      for (int c = 0; c < 10; ++c) {
        if (trunked) {
          const int t = store.addTalkgroup(system, group);
          store.talkgroups.modify(
              t, [&](TVTTalkgroupID& r) { r.TGID = QString::number(s * 100 + g * 10 + c); });
        } else {
          const int ch = store.addChannel(system, group);
          store.channels.modify(ch, [&](TVTChannel& r) {
            r.Frequency = QStringLiteral("%1").arg(
                1500000 + (s % 100) * 100000 + g * 5000 + c * 125, 8, 10, QLatin1Char('0'));
          });
        }
      }
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const auto option = [&args](const char* name, int fallback) {
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
  };
  const int hits = option("--hits", 10000);
  const int cycles = option("--cycles", 4);
  QTextStream out(stdout);

  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  programming(core.store());
  HitMonitor& monitor = core.monitor().hits();
  monitor.applySettings(core.settings().monitor());
  int logged = 0;
  QObject::connect(&core.monitor(), &LiveMonitor::hitLogged,
                   [&](const TVTLogHit&, int) { ++logged; });

  QStringList status{QStringLiteral("11111111")};
  for (int n = 1; n <= 8; ++n)
    status << QStringLiteral("Line %1").arg(n) << QString();
  status << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("0")
         << QStringLiteral("0");
  const QStringList idle = QStringLiteral(",,,,,,,,").split(QLatin1Char(','));
  // The time of the cycles of the 100 hits ending at each mark.
  const QList<int> marks{1000, hits};
  QList<double> perCycleUs;
  QElapsedTimer timer;
  qint64 spentNs = 0;
  int timedCycles = 0;
  for (int h = 1; h <= hits; ++h) {
    const int s = (h * 7) % 500;
    const bool trunked = s % 2 == 1;
    const QString what =
        trunked ? QString::number(s * 100 + (h % 50))
                : QStringLiteral("%1").arg(1500000 + (s % 100) * 100000 + (h % 5) * 5000, 8, 10,
                                           QLatin1Char('0'));
    QStringList reception{what, QStringLiteral("NFM"), QStringLiteral("0"), QStringLiteral("0")};
    reception << QStringLiteral("System %1").arg(s) << QStringLiteral("Group 1")
              << QStringLiteral("Ch") << QStringLiteral("1") << QStringLiteral("0");
    bool timing = false;
    for (int m : marks)
      timing = timing || (h > m - 100 && h <= m);
    for (int c = 0; c <= cycles; ++c) {
      timer.start();
      monitor.receptionReply(c < cycles ? reception : idle);
      monitor.statusReply(status);
      if (timing) {
        spentNs += timer.nsecsElapsed();
        ++timedCycles;
      }
    }
    if (marks.contains(h)) {
      perCycleUs << double(spentNs) / timedCycles / 1000;
      spentNs = 0;
      timedCycles = 0;
    }
  }
  out << core.store().channels.size() + core.store().talkgroups.size() << " channels and TGIDs, "
      << logged << " hits logged\n";
  for (int i = 0; i < marks.size(); ++i)
    out << "around hit " << marks[i] << ": " << QString::number(perCycleUs.value(i), 'f', 2)
        << " us a poll cycle\n";
  if (perCycleUs.size() == 2 && perCycleUs[0] > 0)
    out << "ratio " << QString::number(perCycleUs[1] / perCycleUs[0], 'f', 2) << '\n';
  return logged == hits ? 0 : 1;
}
