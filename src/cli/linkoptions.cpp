/*
 * Turns the link options into this run's link settings, and wraps a transfer in a connect and a
 * close. applyLinkOptions checks the options, copies them over the core's current link settings
 * and hands the result to the link. connectForTransfer then opens that link and waits for the
 * scanner to answer. closeScannerLink lets queued work drain before it closes the link, and
 * noAnswer picks the message to show when the scanner stays silent.
 */
#include "linkoptions.h"

#include "app/vantorcore.h"
#include "base/prompter.h"
#include "base/waituntil.h"
#include "cli/terminalprompter.h"
#include "features/radiosettings.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/scannerlink.h"

#include <QCommandLineParser>

namespace {

// This separates an option that is absent (no value) from one given empty: "--serial=" yields an
// empty string, which the checks below refuse with their own message.
std::optional<QString> valueOf(const QCommandLineParser& parser, const QString& name) {
  if (!parser.isSet(name))
    return std::nullopt;
  return parser.value(name);
}

} // namespace

void addLinkOptions(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("serial"),
                    QStringLiteral("The scanner's serial port (also a USB serial adaptor)."),
                    QStringLiteral("DEVICE")});
  parser.addOption({QStringLiteral("baud"),
                    QStringLiteral("The serial speed: 4800, 9600, 19200, 57600 or 115200 (the "
                                   "default)."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("relay"),
                    QStringLiteral("A relay server; its password comes from the environment "
                                   "variable VANTOR_RELAY_PASSWORD or a prompt without echo."),
                    QStringLiteral("HOST:PORT")});
  parser.addOption({QStringLiteral("user"), QStringLiteral("The user name at the relay server."),
                    QStringLiteral("NAME")});
}

std::optional<QString> applyLinkOptions(const QCommandLineParser& parser, VantorCore& core,
                                        Prompter& passwords) {
  const auto serial = valueOf(parser, QStringLiteral("serial"));
  const auto baud = valueOf(parser, QStringLiteral("baud"));
  const auto relay = valueOf(parser, QStringLiteral("relay"));
  const auto user = valueOf(parser, QStringLiteral("user"));
  // The settings start from the core's current link settings, so every field not set below keeps
  // its value.
  LinkSettings s = core.settings().link();
  // Exactly one of the two link kinds must be given; both and neither are refused before anything
  // else.
  if (serial && relay)
    return QStringLiteral("choose --serial or --relay, not both");
  if (!serial && !relay)
    return QStringLiteral("name the scanner's link: --serial DEVICE or --relay HOST:PORT");
  if (serial) {
    if (serial->isEmpty())
      return QStringLiteral("--serial needs a device");
    if (user)
      return QStringLiteral("--user goes with --relay");
    // The rate is checked as text against the list of accepted rates. "9600" passes, while "09600"
    // does not.
    const QString rate = baud.value_or(QStringLiteral("115200"));
    if (!ScannerLink::baudRates().contains(rate))
      return QStringLiteral("--baud takes one of ") +
             ScannerLink::baudRates().join(QStringLiteral(", "));
    s.network = false;
    s.serialPort = *serial;
    s.serialBaud = rate;
  } else {
    if (baud)
      return QStringLiteral("--baud goes with --serial");
    // The last colon is used, so the host may itself contain colons. For "h:8000" the colon is at
    // 1, so the port is 8000 and the host "h". ":8000" has its colon at 0 and is refused, as are
    // "h:0" and "h:70000".
    const qsizetype colon = relay->lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = colon > 0 ? relay->mid(colon + 1).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535)
      return QStringLiteral("--relay takes HOST:PORT");
    if (!user || user->isEmpty())
      return QStringLiteral("--relay needs --user NAME");
    // The password is asked for only after every other check has passed, so bad options never lead
    // to a prompt.
    const std::optional<QString> password = passwords.input(
        QStringLiteral("Relay server"), QStringLiteral("Password for ") + *user, QString(), true);
    if (!password || password->isEmpty())
      return QStringLiteral("the relay server needs a password (set ") +
             QLatin1String(kRelayPasswordVariable) + QLatin1Char(')');
    s.network = true;
    s.serverHost = relay->left(colon);
    s.serverPort = QString::number(port);
    s.serverUser = *user;
    s.serverPassword = *password;
  }
  core.link().applySettings(s);
  return std::nullopt;
}

// If there is no queue, it counts as idle. The link is closed after the wait either way, even when
// the limit ran out first.
bool closeScannerLink(ScannerLink& link, std::chrono::seconds limit) {
  waitUntil([&] { return !link.queue() || link.queue()->isIdle(); }, limit);
  // Whether the scanner is connected is read before the close, because that is what the caller
  // learns.
  const bool connected = link.radioConnected();
  if (link.isOpen())
    link.comPort();
  return connected;
}

// The prompter's last error is preferred; a fixed message is used only when it recorded nothing.
QString noAnswer(const TerminalPrompter& prompter) {
  return prompter.lastError().isEmpty() ? QStringLiteral("the scanner did not answer")
                                        : prompter.lastError();
}

std::optional<QString> connectForTransfer(VantorCore& core, const TerminalPrompter& prompter) {
  using namespace std::chrono_literals;
  ScannerLink& link = core.link();
  if (!link.connectScanner())
    return QStringLiteral("cannot open the link");
  // The wait ends early when the scanner answers or when the link closes on its own, and lasts at
  // most 30 s.
  const bool connected = waitUntil([&] { return link.radioConnected() || !link.isOpen(); }, 30s);
  // A timeout and a link that closed by itself both fail. The link is closed first, so no open
  // port is left behind.
  if (!connected || !link.radioConnected()) {
    closeScannerLink(link, 10s);
    return noAnswer(prompter);
  }
  // The connect sequence enters and leaves programming mode: the transfer waits for it.
  core.radioSettings().tmrBatteryStatus.stop();
  return std::nullopt;
}
