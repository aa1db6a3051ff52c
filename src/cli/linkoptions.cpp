#include "linkoptions.h"

#include "base/prompter.h"
#include "app/vantorcore.h"
#include "files/settings.h"
#include "link/scannerlink.h"

namespace {

// Takes "flag value" out of args: nullopt when absent, empty when the value is missing.
std::optional<QString> take(QStringList& args, const QString& flag) {
  const qsizetype at = args.indexOf(flag);
  if (at < 0)
    return std::nullopt;
  if (at + 1 >= args.size()) {
    args.remove(at);
    return QString();
  }
  const QString value = args.at(at + 1);
  args.remove(at, 2);
  return value;
}

} // namespace

std::optional<QString> applyLinkOptions(QStringList& args, VantorCore& core, Prompter& passwords) {
  const auto serial = take(args, QStringLiteral("--serial"));
  const auto baud = take(args, QStringLiteral("--baud"));
  const auto relay = take(args, QStringLiteral("--relay"));
  const auto user = take(args, QStringLiteral("--user"));
  LinkSettings s = core.settings().link();
  if (serial && relay)
    return QStringLiteral("choose --serial or --relay, not both");
  if (!serial && !relay)
    return QStringLiteral("name the scanner's link: --serial DEVICE or --relay HOST:PORT");
  if (serial) {
    if (serial->isEmpty())
      return QStringLiteral("--serial needs a device");
    if (user)
      return QStringLiteral("--user goes with --relay");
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
    const qsizetype colon = relay->lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = colon > 0 ? relay->mid(colon + 1).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535)
      return QStringLiteral("--relay takes HOST:PORT");
    if (!user || user->isEmpty())
      return QStringLiteral("--relay needs --user NAME");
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
