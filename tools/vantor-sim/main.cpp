// vantor-sim: a virtual scanner on a pseudo-terminal or behind a TCP relay log-in.

#include "simfileio.h"
#include "simfill.h"
#include "simlink.h"
#include "simprofile.h"
#include "simpty.h"
#include "simrelay.h"
#include "simscanner.h"
#include "simsignals.h"
#include "vantorversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the message after the program name on standard error and ends the process with status 2.
// Every option or setup error goes through here, so no caller needs to handle a return.
void fail(const QString& message) {
  std::fprintf(stderr, "vantor-sim: %s\n", message.toLocal8Bit().constData());
  std::exit(2);
}

// An option that is not given reads as 0, and callers take 0 as "off" or "keep the default". A
// value that is not a whole number, or is negative, ends the program. For example, "--drop-every
// 3" gives 3, while "--drop-every -1" or "--drop-every x" exits with status 2.
int number(const QCommandLineParser& p, const QString& name) {
  if (!p.isSet(name))
    return 0;
  bool ok = false;
  const int n = p.value(name).toInt(&ok);
  if (!ok || n < 0)
    fail(QStringLiteral("--%1 needs a number of 0 or more").arg(name));
  return n;
}

// Trace lines: time, direction, the line with bytes outside printable ASCII as <hex>.
void trace(const QByteArray& direction, const QByteArray& line) {
  // Builds the shown line byte by byte. Bytes 32 to 126 are kept as they are. Every other byte
  // becomes unpadded lowercase hex in angle brackets, so a carriage return (13) shows as <d> and
  // byte 200 shows as <c8>.
  QByteArray shown;
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127)
      shown += ch;
    else
      shown += '<' + QByteArray::number(c, 16) + '>';
  }
  // Time of day to the millisecond. The trace goes to standard error because standard output
  // carries the pseudo-terminal path.
  const QByteArray stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
  std::fprintf(stderr, "%s %s %s\n", stamp.constData(), direction.constData(), shown.constData());
}

} // namespace

// One Scanner is built, its memory and its reception source are filled, and it is served over a
// pseudo-terminal, a relay, or both at once; both share the same scanner. After the event loop
// ends, the memory can be written out with --save.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vantor-sim"));
  QCoreApplication::setApplicationVersion(QLatin1String(kVantorVersion));

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("A virtual Uniden dynamic-memory scanner."));
  p.addHelpOption();
  p.addVersionOption();
  // With a value name the option takes an argument; without one it is a plain flag.
  auto opt = [&p](const char* name, const char* help, const char* value = nullptr) {
    p.addOption(
        value ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
              : QCommandLineOption(QLatin1String(name), QLatin1String(help)));
  };
  opt("model", "Scanner model (default BCD996T).", "name");
  opt("pty", "Serve a pseudo-terminal; its path is the first line of output.");
  opt("link", "Also make this path a symbolic link to the pseudo-terminal.", "path");
  opt("relay", "Serve the relay protocol on this TCP port (0 picks one).", "port");
  opt("listen", "Address the relay listens on (default 127.0.0.1).", "address");
  opt("user", "Relay user name; the password comes from VANTOR_SIM_PASSWORD.", "name");
  opt("relay-crlf", "Relay replies end with CR LF.");
  opt("refuse", "Relay answers VTR,NOPERM to these command codes (comma list).", "codes");
  opt("baud", "Line time of each reply at this rate.", "rate");
  opt("latency", "Scanner's thinking time per command.", "ms");
  opt("drop-every", "Drop every n-th reply.", "n");
  opt("garble-every", "Garble every n-th reply.", "n");
  opt("split-every", "Split every n-th reply over two writes.", "n");
  opt("merge-every", "Send every n-th reply together with the next.", "n");
  opt("delay-every", "Delay every n-th reply by --delay-ms.", "n");
  opt("delay-ms", "Delay for --delay-every (default 2000).", "ms");
  opt("silent-after", "Answer nothing after n commands.", "n");
  opt("poweroff-after", "Report POF and go quiet after n commands.", "n");
  opt("error-on", "Answer ERR to this command, exactly as sent (may be repeated).", "command");
  opt("answer-on", "Answer COMMAND with REPLY instead of the scanner's reply (may be repeated).",
      "command=reply");
  opt("menu-open", "Start with a menu open.");
  opt("capacity", "Memory size in records.", "n");
  opt("fill",
      "Generate programming: conventional=,trunked=,groups=,channels=,sites=,"
      "frequencies=.",
      "counts");
  opt("demo", "Built-in demo programming and receptions.");
  opt("scenario", "Receptions from this scenario file.", "file");
  opt("scan", "Receptions by scanning the programming at random.");
  opt("seed", "Random seed for --scan.", "n");
  opt("trace", "Print every exchange with timestamps on standard error.");
  opt("load", "Start with the programming in this native file.", "file");
  opt("save", "Write the memory to this native file when ending.", "file");
  p.process(app);

  const QString model = p.isSet(QStringLiteral("model")) ? p.value(QStringLiteral("model"))
                                                         : QStringLiteral("BCD996T");
  vsim::Profile profile;
  // profileFor fills the profile for a known model name. An unknown name ends the program with the
  // list of names it does know.
  if (!vsim::profileFor(model, &profile))
    fail(QStringLiteral("unknown model %1; known: %2")
             .arg(model, vsim::knownModels().join(QLatin1Char(' '))));
  // The if-with-initializer only overrides the profile's capacity when the count is positive, so 0
  // or no --capacity keeps the model's own size.
  if (const int capacity = number(p, QStringLiteral("capacity")))
    profile.capacity = capacity;
  vsim::Scanner scanner(profile);
  QElapsedTimer clock;
  clock.start();
  // The scanner's clock is milliseconds since start. The lambda holds clock by reference, which
  // stays valid because clock lives until main returns, after the event loop and the save.
  scanner.setClock([&clock] { return clock.elapsed(); });

  // The same file handler is used for --load now and for --save after the event loop.
  const std::unique_ptr<vsim::MemoryFileIo> files = vsim::nativeFileIo();
  QString error;
  // Memory is set up in a fixed order. --load runs first, and its loader empties memory before
  // writing. --fill and --demo then add to whatever is there.
  if (p.isSet(QStringLiteral("load")) &&
      !files->load(p.value(QStringLiteral("load")), scanner, &error))
    fail(error);
  if (p.isSet(QStringLiteral("fill"))) {
    vsim::FillCounts counts;
    if (!vsim::parseFillCounts(p.value(QStringLiteral("fill")), &counts))
      fail(QStringLiteral("bad --fill"));
    vsim::fill(scanner, counts);
  }
  if (p.isSet(QStringLiteral("demo")))
    vsim::loadDemo(scanner);

  // Only one reception source is set. A scenario file wins over --scan, and --scan wins over the
  // demo's scenario. With none of the three, setReceptions is not called.
  if (p.isSet(QStringLiteral("scenario"))) {
    QFile f(p.value(QStringLiteral("scenario")));
    if (!f.open(QIODevice::ReadOnly))
      fail(QStringLiteral("cannot read ") + f.fileName());
    QList<vsim::Reception> entries;
    if (!vsim::ScenarioSource::parse(f.readAll(), &entries, &error))
      fail(error);
    scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(entries));
  } else if (p.isSet(QStringLiteral("scan"))) {
    // The seed reads as 0 when --seed is not given.
    scanner.setReceptions(std::make_unique<vsim::ScanSource>(
        &scanner.memory(), quint32(number(p, QStringLiteral("seed")))));
  } else if (p.isSet(QStringLiteral("demo"))) {
    // The demo scenario is built from the scanner after loadDemo has filled its memory.
    scanner.setReceptions(std::make_unique<vsim::ScenarioSource>(vsim::demoScenario(scanner)));
  }
  scanner.setMenuOpen(p.isSet(QStringLiteral("menu-open")));

  // The same fault settings go to both transports: to the pseudo-terminal session directly and to
  // the relay through its options.
  vsim::Faults faults;
  faults.dropEvery = number(p, QStringLiteral("drop-every"));
  faults.garbleEvery = number(p, QStringLiteral("garble-every"));
  faults.splitEvery = number(p, QStringLiteral("split-every"));
  faults.mergeEvery = number(p, QStringLiteral("merge-every"));
  faults.delayEvery = number(p, QStringLiteral("delay-every"));
  // An explicit "--delay-ms 0" stays 0; only a missing option gives 2000.
  faults.delayMs =
      p.isSet(QStringLiteral("delay-ms")) ? number(p, QStringLiteral("delay-ms")) : 2000;
  faults.silentAfter = number(p, QStringLiteral("silent-after"));
  faults.powerOffAfter = number(p, QStringLiteral("poweroff-after"));
  faults.errorOn = p.values(QStringLiteral("error-on"));
  // Each pair is split at its first '=', so the reply may itself contain '='. For example,
  // "STS=STS,1" answers STS with "STS,1". A pair with no '=' or with '=' first (eq <= 0) ends the
  // program with status 2.
  for (const QString& pair : p.values(QStringLiteral("answer-on"))) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq <= 0) {
      std::fprintf(stderr, "vantor-sim: --answer-on wants COMMAND=REPLY, not %s\n",
                   qPrintable(pair));
      return 2;
    }
    faults.answerOn.insert(pair.left(eq), pair.mid(eq + 1));
  }
  // Both read as 0 when not given, and are passed on the same way to the session and to the relay.
  const int baud = number(p, QStringLiteral("baud"));
  const int latency = number(p, QStringLiteral("latency"));
  const bool tracing = p.isSet(QStringLiteral("trace"));

  // Checked only after memory setup, so a bad --load, --fill or --scenario is reported first.
  if (!p.isSet(QStringLiteral("pty")) && !p.isSet(QStringLiteral("relay")))
    fail(QStringLiteral("choose --pty, --relay PORT or both"));

  std::unique_ptr<vsim::PtyPort> pty;
  if (p.isSet(QStringLiteral("pty"))) {
    pty = std::make_unique<vsim::PtyPort>();
    if (!pty->open(&error))
      fail(error);
    if (p.isSet(QStringLiteral("link")) && !pty->link(p.value(QStringLiteral("link")), &error))
      fail(error);
    // The session uses serial framing and gets the same faults, pacing and tracer as the relay
    // below.
    auto* session = new vsim::LinkSession(&scanner, vsim::Framing::Serial, faults, pty.get());
    session->setPacing(baud, latency);
    if (tracing)
      session->setTracer(trace);
    pty->attach(session);
    // The device path is the first line on standard output and is flushed at once. A program that
    // started the simulator can then read it and open the terminal while the simulator keeps
    // running.
    std::printf("%s\n", pty->devicePath().toLocal8Bit().constData());
    std::fflush(stdout);
  }

  std::unique_ptr<vsim::RelayServer> relay;
  if (p.isSet(QStringLiteral("relay"))) {
    vsim::RelayOptions options;
    options.user = p.value(QStringLiteral("user"));
    // The password is taken only from the environment, never from the command line. Either value
    // being empty ends the program.
    options.password = qEnvironmentVariable("VANTOR_SIM_PASSWORD");
    if (options.user.isEmpty() || options.password.isEmpty())
      fail(QStringLiteral("--relay needs --user and the password in VANTOR_SIM_PASSWORD"));
    options.crlf = p.isSet(QStringLiteral("relay-crlf"));
    // Without --refuse the value is empty and splits to an empty list. "PRG,,EPG" gives two codes,
    // because empty parts are skipped.
    options.refused = p.value(QStringLiteral("refuse")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.faults = faults;
    options.baud = baud;
    options.latencyMs = latency;
    relay = std::make_unique<vsim::RelayServer>(&scanner, options);
    if (tracing)
      relay->setTracer(trace);
    const QHostAddress address(p.isSet(QStringLiteral("listen")) ? p.value(QStringLiteral("listen"))
                                                                 : QStringLiteral("127.0.0.1"));
    // Port 0 lets the system choose one, which is why the message below prints relay->port()
    // rather than the option's value.
    if (!relay->listen(address, quint16(number(p, QStringLiteral("relay"))), &error))
      fail(QStringLiteral("cannot listen: ") + error);
    std::fprintf(stderr, "vantor-sim: %s relay on %s:%u\n", profile.model.toLatin1().constData(),
                 address.toString().toLatin1().constData(), unsigned(relay->port()));
  }

  // Termination signals end the event loop, so the save after app.exec() still runs when the
  // process is asked to stop.
  if (!vsim::quitOnTerminationSignals())
    fail(QStringLiteral("cannot set up signal handling"));

  // A failed save turns any exit code from the event loop into 1.
  const int rc = app.exec();
  if (p.isSet(QStringLiteral("save")) &&
      !files->save(p.value(QStringLiteral("save")), scanner, &error)) {
    std::fprintf(stderr, "vantor-sim: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return rc;
}
