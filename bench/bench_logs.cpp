// Log benchmark: finished hits written to the summary and detail logs (and the time line)
// with the main window's log pages open offscreen and repainted as they would be. The
// program's time per hit is taken over the 1,000 hits ending at the 10,000th and at the
// 100,000th; the ratio shows whether writing a hit slows as the logs grow. The memory the
// process holds is reported at the same marks. Options: --hits N (default 100,000),
// --channels N distinct channels and talkgroups heard (default 2,000).

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "files/settings.h"
#include "monitor/hitlog.h"
#include "monitor/livemonitor.h"
#include "monitor/ui/logcontrols.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeView>

namespace {

// The resident memory of this process in MiB.
double residentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

TVTLogHit hitOn(int channel, const QDateTime& start) {
  TVTLogHit hit;
  const bool trunked = channel % 3 == 0;
  hit.Frequency = trunked
                      ? QString::number(1000 + channel)
                      : QStringLiteral("%1").arg(1500000 + channel * 125, 8, 10, QLatin1Char('0'));
  if (trunked)
    hit.Tgid = hit.Frequency;
  hit.SystemName = QStringLiteral("System %1").arg(channel % 40);
  hit.GroupName = QStringLiteral("Group %1").arg(channel % 7);
  hit.ChannelName = QStringLiteral("Channel %1").arg(channel);
  hit.Modulation = QStringLiteral("NFM");
  hit.Tone = channel % 5 == 0 ? 76 : 0;
  hit.Start = start;
  hit.Last = start.addSecs(5 + channel % 40);
  hit.Signal = 3;
  return hit;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const auto option = [&args](const char* name, int fallback) {
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
  };
  const int hits = option("--hits", 100000);
  const int channels = qMax(1, option("--channels", 2000));
  QTextStream out(stdout);

  ScriptedPrompter prompter;
  TfrmMain window(&prompter);
  VantorCore& core = window.core();
  LogSettings settings = core.settings().logs();
  settings.logging = true;
  settings.chrono = true;
  settings.colourRows = true;
  core.settings().setLogs(settings);
  window.resize(1200, 800);
  window.show();
  window.pgcMain->setCurrentWidget(window.logControls->tabLog);
  // Sorted by the hit count, as a user watching the busiest channels would.
  window.logControls->lstLog->sortByColumn(SummaryRow::Hits, Qt::DescendingOrder);

  const double startMiB = residentMiB();
  const QList<int> marks{10000, hits};
  QList<double> perHitUs;
  QList<double> memoryMiB;
  QElapsedTimer timer;
  qint64 spentNs = 0;
  int timed = 0;
  QDateTime clock(QDate(2026, 12, 13), QTime(0, 0));
  for (int h = 1; h <= hits; ++h) {
    // A few busy channels and a long tail, as a scanner hears them.
    const int channel = (h % 4 == 0) ? h % 10 : (h * 7919) % channels;
    const TVTLogHit hit = hitOn(channel, clock);
    clock = clock.addSecs(20);
    bool timing = false;
    for (int m : marks)
      timing = timing || (h > m - 1000 && h <= m);
    timer.start();
    Q_EMIT core.monitor().hitLogged(hit, channel % 3);
    // The views repaint between hits, as they do between polls.
    if (h % 10 == 0)
      app.processEvents();
    if (timing) {
      spentNs += timer.nsecsElapsed();
      ++timed;
    }
    if (marks.contains(h)) {
      perHitUs << double(spentNs) / timed / 1000;
      memoryMiB << residentMiB();
      spentNs = 0;
      timed = 0;
    }
  }
  const HitLog& logs = core.logs();
  out << hits << " hits, " << logs.summary().size() << " summary rows, "
      << logs.detail().groupCount() << " detail groups, " << logs.detail().entryCount()
      << " detail entries\n";
  for (int i = 0; i < marks.size(); ++i)
    out << "around hit " << marks[i] << ": " << QString::number(perHitUs.value(i), 'f', 1)
        << " us a hit, " << QString::number(memoryMiB.value(i) - startMiB, 'f', 1)
        << " MiB held by the logs and views\n";
  if (perHitUs.size() == 2 && perHitUs[0] > 0)
    out << "ratio " << QString::number(perHitUs[1] / perHitUs[0], 'f', 2) << '\n';
  return logs.detail().entryCount() == hits ? 0 : 1;
}
