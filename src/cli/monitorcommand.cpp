// vantor-cli monitor: connects, polls the scanner for receptions and prints every hit when
// it ends, until the time limit or Ctrl+C, then disconnects cleanly.

#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "monitor/knownhits.h"
#include "monitor/livemonitor.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>
#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
  interrupted = true;
}

QString classification(int known) {
  switch (known) {
  case KnownHits::Found:
    return QStringLiteral("known");
  case KnownHits::FoundTone:
    return QStringLiteral("tone-changed");
  default:
    return QStringLiteral("unknown");
  }
}

// A CSV field, quoted when it holds a separator, a quote or a line end.
QString csvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

QStringList fieldsOf(const TVTLogHit& hit, int known) {
  const QString when = QStringLiteral("yyyy-MM-dd hh:mm:ss");
  const QString what = hit.isTrunked() ? hit.Tgid : scannerToDisplayFreq(hit.Frequency);
  return {hit.Start.toString(when),
          hit.Last.toString(when),
          QString::number(double(hit.durationMs()) / 1000, 'f', 1),
          what,
          hit.Modulation,
          hit.SystemName.trimmed(),
          hit.GroupName.trimmed(),
          hit.ChannelName.trimmed(),
          classification(known)};
}

void addOptions(QCommandLineParser& parser) {
  addLinkOptions(parser);
  parser.addOption({QStringLiteral("seconds"),
                    QStringLiteral("Stop after N seconds (unless told, at Ctrl+C)."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("csv"), QStringLiteral("Print the hits as CSV with a header.")});
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  using namespace std::chrono_literals;
  VantorCore core(&prompter);
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  if (!args.isEmpty())
    return cliFailure(QStringLiteral("monitor takes only the link options (try --help)"));
  int seconds = 0;
  if (parser.isSet(QStringLiteral("seconds"))) {
    bool ok = false;
    seconds = parser.value(QStringLiteral("seconds")).toInt(&ok);
    if (!ok || seconds <= 0)
      return cliFailure(QStringLiteral("--seconds takes a whole number of seconds above 0"));
  }
  const bool csv = parser.isSet(QStringLiteral("csv"));
  QTextStream out(stdout);
  QTextStream progress(stderr);
  LiveMonitor& monitor = core.monitor();
  monitor.setAutoStart(true);
  QObject::connect(&monitor, &LiveMonitor::hitLogged, [&](const TVTLogHit& hit, int known) {
    const QStringList fields = fieldsOf(hit, known);
    if (csv) {
      QStringList quoted;
      for (const QString& f : fields)
        quoted << csvField(f);
      out << quoted.join(QLatin1Char(',')) << Qt::endl;
    } else {
      out << fields.join(QStringLiteral("  ")) << Qt::endl;
    }
  });
  QString stoppedWhy;
  QObject::connect(&monitor, &LiveMonitor::stopped, [&](const QString& why) { stoppedWhy = why; });
  if (const auto error = connectForTransfer(core, prompter))
    return cliFailure(*error);
  if (!monitor.isPolling())
    monitor.start();
  if (csv)
    out << "start,end,seconds,frequency,modulation,system,group,channel,known" << Qt::endl;
  interrupted = false;
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  progress << "monitoring" << (seconds > 0 ? QStringLiteral(" for %1 s").arg(seconds) : QString())
           << "; Ctrl+C stops" << Qt::endl;
  QElapsedTimer running;
  running.start();
  waitUntil(
      [&] {
        return interrupted || !core.link().radioConnected() ||
               (seconds > 0 && running.elapsed() >= qint64(seconds) * 1000);
      },
      seconds > 0 ? std::chrono::milliseconds(qint64(seconds) * 1000 + 1000) : 24h * 365);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const bool lost = !core.link().radioConnected();
  // The hit in progress is printed as far as it was seen.
  monitor.stop();
  closeScannerLink(core.link(), 10s);
  if (lost)
    return cliFailure(stoppedWhy.isEmpty() ? QStringLiteral("the link to the scanner was lost")
                                           : stoppedWhy);
  return 0;
}

} // namespace

CliCommand monitorCommand() {
  return {QStringLiteral("monitor"),
          QString(),
          QStringLiteral("Poll the scanner for receptions and print every hit when it ends (start "
                         "and end time, duration, frequency or TGID, modulation, system, group, "
                         "channel, known/tone-changed/unknown) until --seconds or Ctrl+C."),
          true,
          addOptions,
          run};
}
