// vantor-relay: serves a scanner on a serial port to one Vantor at a time over TCP, behind
// the relay log-in Vantor's network link speaks.

#include "base/debuglog.h"
#include "cli/consoleinput.h"
#include "files/secretstore.h"
#include "link/relaygate.h"
#include "relaypassword.h"
#include "scannerport.h"
#include "simsignals.h"
#include "vantorversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTime>
#include <cstdio>
#include <cstdlib>

namespace {

// Every usage or setup error ends the process with status 2 after one prefixed line on stderr.
[[noreturn]] void fail(const QString& message) {
  std::fprintf(stderr, "vantor-relay: %s\n", message.toLocal8Bit().constData());
  std::exit(2);
}

// Each report is stamped with the time and flushed at once, so it appears even when stderr goes to
// a pipe or file.
void say(const QString& message) {
  const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
  std::fprintf(stderr, "%s vantor-relay: %s\n", stamp.toLocal8Bit().constData(),
               message.toLocal8Bit().constData());
  std::fflush(stderr);
}

// Returns fallback when the option is absent. A non-number or a value outside low..high ends the
// program, e.g. --baud 200 fails because the lowest rate is 300.
int number(const QCommandLineParser& p, const QString& name, int fallback, int low, int high) {
  if (!p.isSet(name))
    return fallback;
  bool ok = false;
  const int n = p.value(name).toInt(&ok);
  if (!ok || n < low || n > high)
    fail(QStringLiteral("--%1 takes a number from %2 to %3").arg(name).arg(low).arg(high));
  return n;
}

// Keeps a password in the keychain for later runs; typed without echo, twice.
int setPassword(const QString& user) {
  // The password is read twice from the console, so a terminal is required.
  if (!onTerminal())
    fail(QStringLiteral("--set-password needs a terminal to type the password on"));
  std::fprintf(stderr, "Password for %s: ", user.toLocal8Bit().constData());
  const QString first = readConsoleLine(false);
  std::fprintf(stderr, "Again: ");
  const QString second = readConsoleLine(false);
  // Empty or differing entries keep nothing.
  if (first.isEmpty() || first != second)
    fail(QStringLiteral("the two passwords were empty or not the same; nothing kept"));
  // The service name "Vantor" is the one main reads, so the entry kept here is found later under
  // relayPasswordEntry(user).
  KeychainSecretStore keychain(QStringLiteral("Vantor"));
  if (keychain.write(relayPasswordEntry(user), first) != SecretStore::Status::Ok)
    fail(QStringLiteral("no keychain answers here; set VANTOR_RELAY_PASSWORD instead"));
  std::fprintf(stderr, "vantor-relay: password for %s kept in the keychain\n",
               user.toLocal8Bit().constData());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vantor-relay"));
  QCoreApplication::setApplicationVersion(QLatin1String(kVantorVersion));

  QCommandLineParser p;
  p.setApplicationDescription(
      QStringLiteral("Serves a scanner on a serial port to Vantor over the network. The "
                     "password comes from VANTOR_RELAY_PASSWORD or the keychain."));
  p.addHelpOption();
  p.addVersionOption();
  // Given a value name, the option takes a value; otherwise it is a plain flag.
  const auto opt = [&p](const char* name, const char* help, const char* value = nullptr) {
    p.addOption(
        value ? QCommandLineOption(QLatin1String(name), QLatin1String(help), QLatin1String(value))
              : QCommandLineOption(QLatin1String(name), QLatin1String(help)));
  };
  opt("serial", "The scanner's serial port.", "device");
  opt("baud", "The port's speed (default 115200).", "rate");
  opt("listen", "The address to listen on (default 127.0.0.1, this computer only).", "address");
  opt("port", "The TCP port to listen on (0 picks a free one).", "port");
  opt("user", "The user name Vantor logs in with.", "name");
  opt("refuse",
      "Answer VTR,NOPERM to these commands instead of passing them on (comma list, "
      "e.g. PRG to keep programming changes from the network).",
      "codes");
  opt("idle", "Drop a client that sends nothing for this long (default 300; 0: never).", "seconds");
  opt("set-password", "Type the password for --user and keep it in the keychain.");
  opt("trace", "Print every line passed on, with the time.");
  p.process(app);

  const QString user = p.value(QStringLiteral("user"));
  // The log-in line is split at commas, so a comma in the name is refused.
  if (user.isEmpty() || user.contains(QLatin1Char(',')))
    fail(QStringLiteral("--user NAME is needed (without commas)"));
  // --set-password returns before --serial and --port are checked, so it works without a scanner.
  if (p.isSet(QStringLiteral("set-password")))
    return setPassword(user);
  const QString device = p.value(QStringLiteral("serial"));
  if (device.isEmpty())
    fail(QStringLiteral("--serial DEVICE is needed"));
  // --port is required, so number's fallback of 0 is never used for it. An explicit 0 lets the
  // system choose, and the chosen port is printed from gate.port().
  if (!p.isSet(QStringLiteral("port")))
    fail(QStringLiteral("--port PORT is needed (0 picks a free one)"));
  const int port = number(p, QStringLiteral("port"), 0, 0, 65535);
  const int baud = number(p, QStringLiteral("baud"), 115200, 300, 4000000);
  const int idle = number(p, QStringLiteral("idle"), 300, 0, 86400);
  // Listening defaults to loopback; --listen replaces the address only when it parses.
  QHostAddress address(QHostAddress::LocalHost);
  if (p.isSet(QStringLiteral("listen")) && !address.setAddress(p.value(QStringLiteral("listen"))))
    fail(QStringLiteral("--listen takes an address such as 127.0.0.1 or 0.0.0.0"));

  // The keychain is given 10 seconds to answer.
  KeychainSecretStore keychain(QStringLiteral("Vantor"), std::chrono::seconds(10));
  QString why;
  // The environment variable is tried first, then the keychain; on failure why holds the message
  // passed to fail.
  const QString password = relayPassword(user, keychain, &why);
  if (password.isEmpty())
    fail(why);
  // The log-in line is text up to its line end, split at commas.
  for (const QChar c : password)
    if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
        c.unicode() > 0xff)
      fail(QStringLiteral("the password may not hold commas, line ends or characters outside "
                          "Latin-1"));

  RelayGateOptions options;
  // The check above keeps every character within Latin-1, so toLatin1 loses nothing.
  options.user = user.toLatin1();
  options.password = password.toLatin1();
  // Codes are trimmed and uppercased and blanks are skipped, e.g. " prg, ,sts" becomes PRG and
  // STS.
  for (const QString& code : p.value(QStringLiteral("refuse")).split(QLatin1Char(',')))
    if (!code.trimmed().isEmpty())
      options.refused << code.trimmed().toUpper();
  // Seconds become milliseconds; 0 stays 0, which the help text gives as never dropping.
  options.idleLimitMs = idle * 1000;
  RelayGate gate(options);

  DebugLog log;
  const bool tracing = p.isSet(QStringLiteral("trace"));
  ScannerPort scanner(device, baud, &log);
  QObject::connect(&gate, &RelayGate::report, &app, say);
  QObject::connect(&scanner, &ScannerPort::report, &app, say);
  // Each new log-in purges the scanner port before that client's commands are passed on.
  QObject::connect(&gate, &RelayGate::clientLoggedIn, &scanner, &ScannerPort::purge);
  QObject::connect(&gate, &RelayGate::commandReceived, &scanner,
                   [&scanner, tracing](const QByteArray& line) {
                     if (tracing)
                       say(QStringLiteral(">> ") + QString::fromLatin1(line));
                     // send is false while the port is closed, and the line is then dropped, not
                     // queued.
                     if (!scanner.send(line) && tracing)
                       say(QStringLiteral("(scanner away: not sent)"));
                   });
  QObject::connect(&scanner, &ScannerPort::lineReceived, &gate,
                   [&gate, tracing](const QByteArray& line) {
                     if (tracing)
                       say(QStringLiteral("<< ") + QString::fromLatin1(line));
                     // Every line from the scanner is handed back to the gate as a reply.
                     gate.sendReply(line);
                   });

  // Listening comes before scanner.start, so a port that cannot be bound ends the program before
  // the serial port is opened.
  if (!gate.listen(address, quint16(port), &why))
    fail(QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(why));
  scanner.start();
  std::printf("vantor-relay: listening on %s:%u for user %s, scanner on %s\n",
              address.toString().toLocal8Bit().constData(), unsigned(gate.port()),
              user.toLocal8Bit().constData(), device.toLocal8Bit().constData());
  std::fflush(stdout);
  // Reaching a non-loopback address is only warned about, not refused.
  if (!address.isLoopback())
    say(QStringLiteral("anyone who reaches %1 can try to log in, and the relay's traffic "
                       "(the log-in too) is not encrypted: keep it to a network you trust")
            .arg(address.toString()));
  vsim::quitOnTerminationSignals();
  return QCoreApplication::exec();
}
