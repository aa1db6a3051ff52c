// vantor-cli settings: connects, runs the full settings read, prints what the scanner
// reported as name=value lines and disconnects.

#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "features/radiosettings.h"
#include "features/toneoutsettings.h"
#include "features/weathersettings.h"
#include "link/commandqueue.h"
#include "link/replycache.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/codes.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Settings flags print as "1" or "0".
QString bit(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The weather settings, the SAME groups ("name" and the codes set) and the tone-outs
// ("name,frequency,modulation,tone A,tone B"), each only as far as the scanner reported it.
void weatherReport(VantorCore& core, QStringList& out) {
  // What the scanner answered comes from the reply cache, so settings it never reported print
  // nothing.
  const ReplyCache& d = core.dispatcher().cache();
  const WeatherSettings& w = core.weatherSettings();
  const WeatherOptions o = w.options();
  // Delay, attenuation and record need a WXS reply; priority is printed after either a WXS or a
  // WPR reply.
  if (!d.setting(QStringLiteral("WXS")).isEmpty()) {
    out << QStringLiteral("weather_delay=") + o.delay
        << QStringLiteral("weather_attenuation=") + bit(o.attenuation)
        << QStringLiteral("weather_record=") + bit(o.record);
  }
  if (!d.setting(QStringLiteral("WXS")).isEmpty() || !d.setting(QStringLiteral("WPR")).isEmpty())
    out << QStringLiteral("weather_priority=") + bit(o.priority);
  // The SGP slot table is keyed by group number. Group n sits at index n - 1, for example group 1
  // reads groups()[0].
  const QMap<int, QStringList> groups = d.slotTable(QStringLiteral("SGP"));
  for (int n = 1; n <= WeatherSettings::kGroups; ++n) {
    if (!groups.contains(n))
      continue;
    const TVTWeather& g = w.groups()[size_t(n - 1)];
    QStringList codes;
    // Empty codes are dropped and the rest are joined with spaces.
    for (const QString& c : g.FIPS)
      if (!c.isEmpty())
        codes << c;
    out << QStringLiteral("same_group_%1_name=").arg(n) + g.Name
        << QStringLiteral("same_group_%1_fips=").arg(n) + codes.join(QLatin1Char(' '));
  }
  const QMap<int, QStringList> toneOuts = d.slotTable(QStringLiteral("TON"));
  // Walks 1 to 9 and then 0, so entry 0 prints last as row 10. The entries are indexed by n
  // directly, so entry 0 is entries()[0].
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    if (!toneOuts.contains(n))
      continue;
    const TVTToneOut& t = core.toneOutSettings().entries()[size_t(n)];
    const QString frequency =
        t.Frequency == QLatin1String("00000000") ? QString() : scannerToDisplayFreq(t.Frequency);
    out << QStringLiteral("tone_out_%1=").arg(n == 0 ? 10 : n) +
               QStringList{t.Name, frequency, t.Modulation, t.ToneA, t.ToneB}.join(
                   QLatin1Char(','));
  }
}

// The name=value lines of what the last settings read stored.
QStringList settingsReport(VantorCore& core) {
  // All values are read from the last settings read; nothing is asked of the scanner here.
  const ReplyCache& d = core.dispatcher().cache();
  RadioSettings& rs = core.radioSettings();
  const RadioSettingsValues v = rs.values();
  QStringList out;
  // Writes one "name=value" line.
  auto line = [&out](const char* name, const QString& value) {
    out << QLatin1String(name) + QLatin1Char('=') + value;
  };
  // Only what the scanner reported: a model without a setting prints no line for it.
  auto reported = [&](const char* code) { return !d.setting(QLatin1String(code)).isEmpty(); };
  // Model and firmware are always printed, even when empty.
  line("model", core.model().name);
  line("firmware", core.model().firmware);
  if (reported("KBP"))
    line("key_beep", RadioSettings::beepLevel(v.beepItem));
  // The priority mode is printed raw as the first field of the PRI reply.
  if (reported("PRI"))
    line("priority_mode", d.setting(QStringLiteral("PRI")).value(0));
  if (reported("BSV"))
    line("battery_save", v.batterySave ? QStringLiteral("1") : QStringLiteral("0"));
  if (reported("AGV")) {
    line("auto_gain_analogue", v.autoGainAnalogue ? QStringLiteral("1") : QStringLiteral("0"));
    line("auto_gain_digital", v.autoGainDigital ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (reported("OMS")) {
    // One line per opening line, numbered from 1.
    for (int i = 0; i < v.openingLines.size(); ++i)
      out << QStringLiteral("opening_message_%1=").arg(i + 1) + v.openingLines.at(i);
  }
  if (reported("BLT"))
    line("backlight", RadioSettings::backlightCode(v.backlightItem));
  // APCO, battery and lockouts go by RadioSettings' own read flags instead of the reply cache.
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
  weatherReport(core, out);
  return out;
}

// The finish signal is connected before connecting, so a read that finishes quickly is not missed.
// The report is printed only after the link is closed.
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
  // Waits up to 120 s for the full read to finish or for the link to close.
  const bool read =
      waitUntil([&] { return finished || !link.isOpen(); }, std::chrono::seconds(120));
  // The read ends with the tail probe, which leaves programming mode: let it finish.
  const bool ok = closeScannerLink(link, std::chrono::seconds(20)) && read && finished;
  // Succeeds only when the close succeeded, the wait did not time out and the read finished. A
  // link that closed early fails.
  if (!ok)
    return cliFailure(noAnswer(prompter));
  QTextStream out(stdout);
  // One name=value line per reported setting, in the order settingsReport builds them.
  for (const QString& l : settingsReport(core))
    out << l << '\n';
  return 0;
}

} // namespace

// The description lists the lines in the order settingsReport prints them.
CliCommand settingsCommand() {
  return {QStringLiteral("settings"),
          QString(),
          QStringLiteral("Connect, read the scanner's settings, print what it reported as "
                         "name=value lines and disconnect.\nThe lines: model, firmware, key "
                         "beep, priority mode, battery save, automatic gain, opening message, "
                         "backlight, APCO mode and threshold, memory used, battery voltage, the "
                         "global lockout list, the weather settings, the SAME groups and the "
                         "tone-outs (rows 1 to 10, row 10 being entry 0)."),
          true,
          addLinkOptions,
          run};
}
