// Upload benchmark: a generated programming (as a download of a filled scanner gives it)
// written to an empty virtual scanner on a pseudo-terminal at 115200 baud with a
// per-command latency, against the bound the link itself sets: every command and reply
// byte on the wire plus the latency once per command. The options are those of
// TransferBenchOptions: by default 500 systems of 5 groups of 10, 25,000 channels and
// talkgroups. The scanner's memory is checked against the programming afterwards.

#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "features/radiosettings.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "pacedscanner.h"
#include "scriptedprompter.h"
#include "simfileio.h"
#include "simfill.h"
#include "simprofile.h"
#include "transfer/upload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
  const int capacity = options.capacity;
  // The programming to send, read from a scanner filled in memory.
  vsim::Scanner source(profile);
  source.memory().setCapacity(capacity);
  const int records = vsim::fill(source, options.counts);

  PacedScanner paced(profile, baud, latency);
  paced.scanner.memory().setCapacity(capacity);
  QString error;
  if (!paced.open(&error)) {
    out << error << '\n';
    return 1;
  }
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.settings().setValue(QStringLiteral("SerialPort"), paced.pty.devicePath());
  core.settings().setValue(QStringLiteral("SerialBaud"), QString::number(baud));
  ScannerLink& link = core.link();
  core.applyLinkSettings();
  if (!link.connectScanner() || !waitUntil([&] { return link.radioConnected(); }, 30s)) {
    out << "the scanner did not answer\n";
    return 1;
  }
  waitUntil([&] { return false; }, 2s);
  core.radioSettings().tmrBatteryStatus.stop();
  vsim::readMemory(source, core.store());

  Uploader u(core.transfers());
  paced.counting = true;
  QElapsedTimer timer;
  timer.start();
  const Uploader::Result result = u.sendPrg();
  const double ms = double(timer.elapsed());
  paced.counting = false;
  link.comPort();

  const vsim::Memory& m = paced.scanner.memory();
  const bool exact = result == Uploader::Result::Written && m.used() == records;
  out << "programming of " << records << " records; the scanner now holds "
      << m.count(vsim::Kind::System) << " systems, " << m.count(vsim::Kind::Group) << " groups, "
      << m.count(vsim::Kind::Channel) + m.count(vsim::Kind::Talkgroup) << " channels and TGIDs";
  if (!exact)
    out << " (FAILED: " << u.message() << ")";
  out << '\n';
  paced.report(out, ms);
  return exact ? 0 : 1;
}
