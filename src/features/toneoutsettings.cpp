/*
 * Reads and writes the scanner's ten tone-out entries with TON lines through a SettingsExchange,
 * and keeps the last values read or written in entries_. Replies arrive as slot replies and are
 * copied field by field into the entry their request named. A write builds all ten lines first and
 * refuses the whole group on the first bad field. Tones travel as whole tenths of a hertz, and the
 * toneout helpers convert them to and from decimal text.
 */
#include "toneoutsettings.h"

#include "base/debuglog.h"
#include "link/commandline.h"
#include "link/responsedispatcher.h"
#include "model/scannermodel.h"
#include "settingsexchange.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kRead = QStringLiteral("reading the tone-outs");
const QString kWrite = QStringLiteral("writing the tone-outs");

int number(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

} // namespace

namespace toneout {

const QStringList& modulations() {
  static const QStringList items{QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("FM"),
                                 QStringLiteral("NFM")};
  return items;
}

const QStringList& alertItems() {
  static const QStringList items = [] {
    QStringList out{QStringLiteral("Off")};
    for (int n = 1; n <= 9; ++n)
      out << QStringLiteral("Tone %1").arg(n);
    return out;
  }();
  return items;
}

const QStringList& levelItems() {
  static const QStringList items = [] {
    QStringList out{QStringLiteral("Auto")};
    for (int n = 1; n <= 15; ++n)
      out << QString::number(n);
    return out;
  }();
  return items;
}

// Splits the tenths into whole hertz and one decimal: "12345" gives "1234.5" and "-15" gives
// "-1.5". For "-5", v / 10 is 0, so the sign is added by hand to give "-0.5". Unparseable text
// gives "0".
QString toneFromTenths(const QString& tenths) {
  bool ok = false;
  const qint64 v = tenths.trimmed().toLongLong(&ok);
  if (!ok)
    return QStringLiteral("0");
  const QString whole = QString::number(v / 10);
  const qint64 rest = std::llabs(v % 10);
  if (rest == 0)
    return whole;
  return (v < 0 && v / 10 == 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
         QString::number(rest);
}

std::optional<qint64> tenthsOf(const QString& hertz) {
  bool ok = false;
  const double v = QLocale::c().toDouble(hertz.trimmed(), &ok);
  // Text that is no number, or is infinite, counts as 0 rather than failing; only a negative value
  // gives nullopt.
  if (!ok || !std::isfinite(v))
    return 0;
  if (v < 0)
    return std::nullopt;
  // Rounded to whole tenths before it counts tenths: "1234.56" is 1234.6 Hz.
  return qRound64(v * 10.0);
}

} // namespace toneout

ToneOutSettings::ToneOutSettings(ScannerLink& link, ResponseDispatcher& replies,
                                 const ScannerModel& model, DebugLog& log, QObject* parent)
    : QObject(parent), model_(model),
      exchange_(new SettingsExchange(link, replies, log, QStringLiteral("toneOut()"), this)) {
  connect(&replies, &ResponseDispatcher::slotReceived, this, &ToneOutSettings::slotReply);
  connect(exchange_, &SettingsExchange::writeAnswered, this, &ToneOutSettings::writeAnswered);
}

QString ToneOutSettings::refusal() const {
  return exchange_->refusal();
}

// The reply's first field repeats the entry number; the entry is the one the request named.
// A reply without its last field (the record flag) has been padded with "0" by then.
void ToneOutSettings::slotReply(const QString& code, int slot, const QStringList& f) {
  // Other codes and slots outside 0..9 are ignored.
  if (code != QLatin1String("TON") || slot < 0 || slot >= kEntries)
    return;
  TVTToneOut& t = entries_[size_t(slot)];
  t.Name = f.value(1);
  t.Frequency = f.value(2).trimmed();
  t.Modulation = f.value(3).trimmed();
  t.Attenuation = number(f.value(4));
  t.Delay = number(f.value(5));
  t.Alert = number(f.value(6));
  t.AlertLevel = number(f.value(7));
  // Fields 9, 11 and 12 are the empties write() sends; both tones come back in tenths and are
  // shown in hertz.
  t.ToneA = toneout::toneFromTenths(f.value(8));
  t.ToneB = toneout::toneFromTenths(f.value(10));
  t.Record = number(f.value(13, QStringLiteral("0")));
  Q_EMIT entriesChanged();
}

bool ToneOutSettings::read() {
  QStringList lines;
  // Index 0 is asked for last, matching its place as entry 10 in the refusal messages.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
    lines << QStringLiteral("TON,%1").arg(n);
  return exchange_->send(SettingsExchange::Kind::Read, kRead, lines);
}

bool ToneOutSettings::write(const Entries& entries) {
  const bool advanced = model_.commandSet == AdvancedBase;
  QStringList lines;
  for (int n = 0; n < kEntries; ++n) {
    const TVTToneOut& t = entries[size_t(n)];
    // A negative tone yields nullopt, which the line below is handed as -1.
    const std::optional<qint64> toneA = toneout::tenthsOf(t.ToneA);
    const std::optional<qint64> toneB = toneout::tenthsOf(t.ToneB);
    CommandLine line(QStringLiteral("TON"));
    // Field order mirrors slotReply: entry, name, frequency, modulation, attenuation, delay,
    // alert, level, then tone A at 8 and tone B at 10, each in tenths.
    line.number(QStringLiteral("entry"), n)
        .name(t.Name)
        .frequency(QStringLiteral("frequency"), t.Frequency, false)
        .code(QStringLiteral("modulation"), t.Modulation, toneout::modulations())
        .flag(t.Attenuation != 0)
        .number(QStringLiteral("delay"), t.Delay, true)
        .number(QStringLiteral("alert tone"), t.Alert)
        .number(QStringLiteral("alert level"), t.AlertLevel)
        .number(QStringLiteral("tone A"), toneA.value_or(-1))
        .empty()
        .number(QStringLiteral("tone B"), toneB.value_or(-1))
        .empty();
    // The advanced base set adds an empty field and then the record flag, so record lands at field
    // 13 where slotReply reads it; other sets end with one empty.
    if (advanced)
      line.empty().flag(t.Record != 0);
    else
      line.empty();
    // The first entry that cannot be built refuses the whole group, and entries_ keeps its old
    // values.
    if (!line.ok())
      return exchange_->refuse(QStringLiteral("Tone-out %1 cannot be written: %2")
                                   .arg(n == 0 ? 10 : n)
                                   .arg(line.error()));
    lines << *line.text();
  }
  // Kept once every line could be built, even when the scanner cannot be reached now.
  entries_ = entries;
  return exchange_->send(SettingsExchange::Kind::Write, kWrite, lines);
}
