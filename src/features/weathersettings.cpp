/*
 * Keeps the scanner's weather options and its five SAME groups and turns edits into command lines
 * for a SettingsExchange. options() is built on every call from the cached WXS or WPR reply. The
 * groups are kept here and updated by slotReply and by write. read and write each send a batch of
 * lines through the exchange, and the exchange's refusal text explains a false result.
 */
#include "weathersettings.h"

#include "base/debuglog.h"
#include "link/commandline.h"
#include "link/replycache.h"
#include "link/responsedispatcher.h"
#include "model/scannermodel.h"
#include "settingsexchange.h"

namespace {

const QString kRead = QStringLiteral("reading the weather settings");
const QString kWrite = QStringLiteral("writing the weather settings");
const QString kDigits = QStringLiteral("0123456789");

// True only for text that parses as a non-zero integer after trimming: "1" is true, while "0", ""
// and "x" are false.
bool flag(const QString& text) {
  bool ok = false;
  return text.trimmed().toInt(&ok) != 0 && ok;
}

} // namespace

WeatherSettings::WeatherSettings(ScannerLink& link, ResponseDispatcher& replies,
                                 const ScannerModel& model, DebugLog& log, QObject* parent)
    : QObject(parent), replies_(replies), model_(model), log_(log),
      exchange_(new SettingsExchange(link, replies, log, QStringLiteral("weather()"), this)) {
  connect(&replies, &ResponseDispatcher::settingReceived, this, &WeatherSettings::settingReply);
  connect(&replies, &ResponseDispatcher::slotReceived, this, &WeatherSettings::slotReply);
  connect(exchange_, &SettingsExchange::writeAnswered, this, &WeatherSettings::writeAnswered);
  // Groups are numbered 1 to 5 before any reply arrives.
  for (int n = 0; n < kGroups; ++n)
    groups_[size_t(n)].Index = n + 1;
}

bool WeatherSettings::priorityOnly() const {
  return model_.capabilities().weatherPriorityOnly;
}

QString WeatherSettings::refusal() const {
  return exchange_->refusal();
}

WeatherOptions WeatherSettings::options() const {
  WeatherOptions o;
  // Models that keep only the priority read field 0 of WPR. Other models read WXS fields in the
  // order delay, attenuation, priority, record.
  if (priorityOnly()) {
    o.priority = flag(replies_.cache().setting(QStringLiteral("WPR")).value(0));
    return o;
  }
  const QStringList f = replies_.cache().setting(QStringLiteral("WXS"));
  // With no WXS reply cached yet, the defaults are returned: delay "0" and every flag off.
  if (f.isEmpty())
    return o;
  o.delay = f.value(0).trimmed();
  o.attenuation = flag(f.value(1));
  o.priority = flag(f.value(2));
  o.record = flag(f.value(3));
  return o;
}

// The fields are ignored here. The signal makes listeners call options(), which reads the cache
// again.
void WeatherSettings::settingReply(const QString& code, const QStringList&) {
  if (code == QLatin1String("WXS") || code == QLatin1String("WPR"))
    Q_EMIT optionsChanged();
}

// Accepts only SGP replies for slots 1 to 5. Field 0 is the name and fields 1 to 8 are the trimmed
// codes; value() turns missing fields into empty strings.
void WeatherSettings::slotReply(const QString& code, int slot, const QStringList& f) {
  if (code != QLatin1String("SGP") || slot < 1 || slot > kGroups)
    return;
  TVTWeather& g = groups_[size_t(slot - 1)];
  g.Index = slot;
  g.Name = f.value(0);
  for (int i = 0; i < 8; ++i)
    g.FIPS[size_t(i)] = f.value(i + 1).trimmed();
  Q_EMIT groupsChanged();
}

bool WeatherSettings::read() {
  // Sends six lines: the settings line, then SGP,1 to SGP,5.
  QStringList lines{priorityOnly() ? QStringLiteral("WPR") : QStringLiteral("WXS")};
  for (int n = 1; n <= kGroups; ++n)
    lines << QStringLiteral("SGP,%1").arg(n);
  return exchange_->send(SettingsExchange::Kind::Read, kRead, lines);
}

// For example, "012345" passes, "12345" fails on length and "01234a" fails on the letter.
bool WeatherSettings::validFips(const QString& code) {
  if (code.isEmpty())
    return true;
  if (code.size() != 6)
    return false;
  for (QChar c : code)
    if (!kDigits.contains(c))
      return false;
  return true;
}

// Every line is built before anything is sent. Any field that cannot be written returns through
// refuse with nothing queued and groups_ unchanged.
bool WeatherSettings::write(const WeatherOptions& o, const Groups& groups) {
  QStringList lines;
  CommandLine settings(priorityOnly() ? QStringLiteral("WPR") : QStringLiteral("WXS"));
  if (priorityOnly())
    settings.flag(o.priority);
  else
    settings.number(QStringLiteral("delay time"), o.delay.trimmed(), true)
        .flag(o.attenuation)
        .flag(o.priority)
        .flag(o.record);
  if (!settings.ok())
    return exchange_->refuse(QStringLiteral("The weather settings cannot be written: ") +
                             settings.error());
  lines << *settings.text();
  for (int n = 1; n <= kGroups; ++n) {
    const TVTWeather& g = groups[size_t(n - 1)];
    CommandLine line(QStringLiteral("SGP"));
    line.number(QStringLiteral("group"), n).name(g.Name);
    for (int i = 0; i < 8; ++i) {
      const QString code = g.FIPS[size_t(i)].trimmed();
      // Checked here first so that the message can name the group and the code number. token then
      // adds the code under the same rule of digits only, length 6.
      if (!validFips(code))
        return exchange_->refuse(
            QStringLiteral("SAME group %1 cannot be written: FIPS code %2 (\"%3\") is not six "
                           "digits.")
                .arg(n)
                .arg(i + 1)
                .arg(code));
      line.token(QStringLiteral("FIPS %1").arg(i + 1), code, kDigits, 6);
    }
    if (!line.ok())
      return exchange_->refuse(
          QStringLiteral("SAME group %1 cannot be written: %2").arg(n).arg(line.error()));
    lines << *line.text();
  }
  // Kept once every line could be built, even when the scanner cannot be reached now.
  groups_ = groups;
  for (int n = 0; n < kGroups; ++n)
    groups_[size_t(n)].Index = n + 1;
  log_.log(
      QStringLiteral("weather(): Saving the weather settings and %1 SAME groups").arg(kGroups));
  // The log line and groups_ are updated before the send, even when the send returns false.
  return exchange_->send(SettingsExchange::Kind::Write, kWrite, lines);
}
