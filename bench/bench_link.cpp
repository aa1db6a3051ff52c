// Link benchmark: command round trips per second through the command queue to vantor-sim
// on a pseudo-terminal, at each poll rate, against the bound the link itself sets: the
// scanner's latency plus the command and reply bytes on the wire at the baud rate
// (ten bits per byte). Options: --latency MS (default 20), --count N (default 200).

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  // Returns the integer after the named option, or the fallback when the name is absent or is the
  // last argument.
  auto option = [&args](const QString& name, int fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
  };
  const int latency = option(QStringLiteral("--latency"), 20);
  const int count = option(QStringLiteral("--count"), 200);
  const int baud = 115200;
  QTextStream out(stdout);

  QProcess sim;
  sim.start(QStringLiteral(VANTOR_SIM_BINARY),
            {QStringLiteral("--pty"), QStringLiteral("--baud"), QString::number(baud),
             QStringLiteral("--latency"), QString::number(latency)});
  // The simulator's first output line is taken as the device path; without it within 20 s the run
  // fails.
  if (!sim.waitForReadyRead(20000)) {
    out << "vantor-sim did not start\n";
    return 1;
  }
  const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.settings().setValue(QStringLiteral("SerialPort"), device);
  core.settings().setValue(QStringLiteral("SerialBaud"), QString::number(baud));
  ScannerLink& link = core.link();
  core.applyLinkSettings();
  int replies = 0;
  // Every line received counts as a reply, whatever its text.
  QObject::connect(&link, &ScannerLink::lineReceived, &core, [&replies] { ++replies; });

  // MDL out, "MDL,BCD996T" back, each with its CR.
  const QByteArray command = "MDL";
  const QByteArray reply = "MDL,BCD996T";
  // (3 + 1 + 11 + 1) = 16 bytes at 10 bits each is 160 bits, about 1.39 ms at 115200 baud. With
  // the default 20 ms latency the bound is about 21.39 ms, or 46.8 round trips/s.
  const double wireMs = double(command.size() + 1 + reply.size() + 1) * 10 * 1000 / baud;
  const double boundMs = latency + wireMs;
  out << "baud " << baud << ", latency " << latency << " ms, " << count
      << " round trips per rate; bound " << QString::number(boundMs, 'f', 2)
      << " ms = " << QString::number(1000 / boundMs, 'f', 1) << " round trips/s\n";
  out << "poll ms  round trips/s  ms each  of bound\n";
  for (int rate : ScannerLink::pollRates()) {
    // The loop stops at the first rate above 50 ms, so no later entry of the list is measured.
    if (rate > 50)
      break;
    link.setPollRate(rate);
    // The link reconnects for each rate, and timing waits until the queue exists and is idle.
    if (!link.connectScanner() ||
        !waitUntil([&] { return link.queue() && link.queue()->isIdle(); }, 20s)) {
      out << "connect failed\n";
      return 1;
    }
    // The counter is reset only after the queue is idle, so replies from the connection's own
    // traffic are left out.
    replies = 0;
    QElapsedTimer clock;
    clock.start();
    // All commands are queued at once; the queue paces them at the chosen poll rate.
    for (int i = 0; i < count; ++i)
      link.queueCommand(QString::fromLatin1(command));
    if (!waitUntil([&] { return replies >= count; }, 600s)) {
      out << "replies missing\n";
      return 1;
    }
    // The average time of one round trip, in ms.
    const double ms = double(clock.nsecsElapsed()) / 1e6 / count;
    out << qSetFieldWidth(7) << rate << qSetFieldWidth(0) << "  " << qSetFieldWidth(13)
        << QString::number(1000 / ms, 'f', 1) << qSetFieldWidth(0) << "  " << qSetFieldWidth(7)
        << QString::number(ms, 'f', 2) << qSetFieldWidth(0) << "  " << qSetFieldWidth(7)
        << QString::number(100 * boundMs / ms, 'f', 1) << qSetFieldWidth(0) << "%\n"
        << Qt::flush;
    link.comPort();
  }
  // Stops the simulator and waits up to 5 s for it to exit.
  sim.terminate();
  sim.waitForFinished(5000);
  return 0;
}
