// Download benchmark: a generated memory read from the virtual scanner on a pseudo-terminal
// at 115200 baud with a per-command latency, against the bound the link itself sets: every
// command and reply byte on the wire (ten bits a byte, CR included) plus the latency once per
// command. Options: --latency MS (default 20), --systems N (default 500), --groups N
// (default 5), --channels N per group (default 10): 500 x 5 x 10 is 25,000 channels and
// talkgroups. --poll MS sets the queue's poll rate (default the link's own). The program's
// turnaround, from a reply leaving the scanner to the next command reaching it, is shown
// per command: it is what the program adds to the bound (with the pseudo-terminal's own
// delivery both ways). --relay PROGRAM puts vantor-relay (that program) between the two, on
// a loopback port: the same download through the relay's log-in and TCP, against the same
// bound.

#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "features/radiosettings.h"
#include "files/settings.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "pacedscanner.h"
#include "scriptedprompter.h"
#include "simfill.h"
#include "simprofile.h"
#include "transfer/download.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TransferBenchOptions options(app.arguments());
  const int baud = options.baud;
  const int latency = options.latency;
  QTextStream out(stdout);

  vsim::Profile profile;
  vsim::profileFor(QStringLiteral("BCD996T"), &profile);
  PacedScanner paced(profile, baud, latency);
  vsim::Scanner& scanner = paced.scanner;
  scanner.memory().setCapacity(options.capacity);
  const int records = vsim::fill(scanner, options.counts);
  QString error;
  if (!paced.open(&error)) {
    out << error << '\n';
    return 1;
  }

  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.settings().setValue(QStringLiteral("SerialPort"), paced.pty.devicePath());
  core.settings().setValue(QStringLiteral("SerialBaud"), QString::number(baud));
  // Through the relay: it has the pseudo-terminal, the program the loopback port.
  QProcess relay;
  const qsizetype relayAt = app.arguments().indexOf(QStringLiteral("--relay"));
  if (relayAt > 0 && relayAt + 1 < app.arguments().size()) {
    const QString password = QStringLiteral("bench-relay");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_RELAY_PASSWORD"), password);
    relay.setProcessEnvironment(env);
    relay.start(app.arguments().at(relayAt + 1),
                {QStringLiteral("--serial"), paced.pty.devicePath(), QStringLiteral("--port"),
                 QStringLiteral("0"), QStringLiteral("--user"), QStringLiteral("bench"),
                 QStringLiteral("--baud"), QString::number(baud)});
    waitUntil([&] { return relay.canReadLine() || relay.state() == QProcess::NotRunning; }, 10s);
    const auto m = QRegularExpression(QStringLiteral(":(\\d+) for user"))
                       .match(QString::fromUtf8(relay.readLine()));
    if (!m.hasMatch()) {
      out << "the relay did not start\n";
      return 1;
    }
    core.settings().setValue(QStringLiteral("ConnectMethod"), 1);
    core.settings().setValue(QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1"));
    core.settings().setValue(QStringLiteral("ServerPort"), m.captured(1));
    core.settings().setValue(QStringLiteral("ServerUser"), QStringLiteral("bench"));
    core.settings().setSecret(QStringLiteral("ServerPass"), password);
    out << "through vantor-relay on port " << m.captured(1) << '\n';
  }
  ScannerLink& link = core.link();
  core.applyLinkSettings();
  if (options.poll > 0)
    link.setPollRate(options.poll);
  if (!link.connectScanner() || !waitUntil([&] { return link.radioConnected(); }, 30s)) {
    out << "the scanner did not answer\n";
    return 1;
  }
  waitUntil([&] { return false; }, 2s);
  core.radioSettings().tmrBatteryStatus.stop();

  Downloader d(core.transfers());
  d.choose = [](SystemSelection&) { return true; };
  paced.counting = true;
  QElapsedTimer timer;
  timer.start();
  const Downloader::Result result = d.dnldPrg();
  const double ms = double(timer.elapsed());
  paced.counting = false;
  link.comPort();

  const ProgrammingStore& s = core.store();
  out << "memory " << records << " records; fetched " << s.systems.size() << " systems, "
      << s.groups.size() << " groups, " << s.channels.size() + s.talkgroups.size()
      << " channels and TGIDs" << (result == Downloader::Result::Fetched ? "" : " (FAILED)")
      << '\n';
  paced.report(out, ms);
  relay.terminate();
  relay.waitForFinished(5000);
  return result == Downloader::Result::Fetched ? 0 : 1;
}
