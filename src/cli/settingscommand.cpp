// vantor-cli settings: connects, runs the full settings read, prints what the scanner
// reported as name=value lines and disconnects.

#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "features/radiosettings.h"
#include "link/commandqueue.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// The name=value lines of what the last settings read stored.
QStringList settingsReport(VantorCore& core) {
  const ReplyCache& d = core.dispatcher().cache();
  RadioSettings& rs = core.radioSettings();
  const RadioSettingsValues v = rs.values();
  QStringList out;
  auto line = [&out](const char* name, const QString& value) {
    out << QLatin1String(name) + QLatin1Char('=') + value;
  };
  // Only what the scanner reported: a model without a setting prints no line for it.
  auto reported = [&](const char* code) { return !d.setting(QLatin1String(code)).isEmpty(); };
  line("model", core.model().name);
  line("firmware", core.model().firmware);
  if (reported("KBP"))
    line("key_beep", RadioSettings::beepLevel(v.beepItem));
  if (reported("PRI"))
    line("priority_mode", d.setting(QStringLiteral("PRI")).value(0));
  if (reported("BSV"))
    line("battery_save", v.batterySave ? QStringLiteral("1") : QStringLiteral("0"));
  if (reported("AGV")) {
    line("auto_gain_analogue", v.autoGainAnalogue ? QStringLiteral("1") : QStringLiteral("0"));
    line("auto_gain_digital", v.autoGainDigital ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (reported("OMS")) {
    for (int i = 0; i < v.openingLines.size(); ++i)
      out << QStringLiteral("opening_message_%1=").arg(i + 1) + v.openingLines.at(i);
  }
  if (reported("BLT"))
    line("backlight", RadioSettings::backlightCode(v.backlightItem));
  if (rs.apcoRead()) {
    line("apco_mode", v.apcoMode);
    line("apco_threshold", QString::number(v.apcoThreshold));
  }
  if (reported("MEM"))
    line("memory_used", QString::number(d.memoryUsed()));
  if (rs.batteryRead())
    line("battery_voltage", rs.battery().text);
  if (rs.lockoutsRead())
    line("global_lockouts", rs.lockouts().join(QLatin1Char(' ')));
  return out;
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  if (!args.isEmpty())
    return cliFailure(QStringLiteral("settings takes only the link options (try --help)"));
  ScannerLink& link = core.link();
  RadioSettings& rs = core.radioSettings();
  bool finished = false;
  QObject::connect(&rs, &RadioSettings::fullReadFinished, [&finished] { finished = true; });
  if (!link.connectScanner())
    return cliFailure(prompter.lastError().isEmpty()
                          ? QStringLiteral("the relay server refused the log-in")
                          : prompter.lastError());
  const bool read =
      waitUntil([&] { return finished || !link.isOpen(); }, std::chrono::seconds(120));
  // The read ends with the tail probe, which leaves programming mode: let it finish.
  const bool ok = closeScannerLink(link, std::chrono::seconds(20)) && read && finished;
  if (!ok)
    return cliFailure(noAnswer(prompter));
  QTextStream out(stdout);
  for (const QString& l : settingsReport(core))
    out << l << '\n';
  return 0;
}

} // namespace

CliCommand settingsCommand() {
  return {QStringLiteral("settings"),
          QString(),
          QStringLiteral("Connect, read the scanner's settings, print what it reported as "
                         "name=value lines and disconnect.\nThe lines: model, firmware, key "
                         "beep, priority mode, battery save, automatic gain, opening message, "
                         "backlight, APCO mode and threshold, memory used, battery voltage, the "
                         "global lockout list."),
          true,
          addLinkOptions,
          run};
}
