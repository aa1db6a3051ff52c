/*
 * Turns the scanner's search replies into the structures the windows edit, and builds the command
 * lines that write them back. search() and closeCall() parse their values from the reply cache on
 * each call. Custom searches, service searches and screen bands arrive as numbered slot replies
 * and are copied into arrays kept here. Every read and write goes through one SettingsExchange,
 * which wraps the lines in PRG/EPG under the link lease and reports which written lines the
 * scanner refused. A write builds all of its lines first, so one bad field refuses the whole group
 * before anything is stored or queued.
 */
#include "searchsettings.h"

#include "base/debuglog.h"
#include "link/commandline.h"
#include "link/replycache.h"
#include "link/responsedispatcher.h"
#include "model/codes.h"
#include "model/scannermodel.h"
#include "settingsexchange.h"

#include <QLocale>

namespace {

// The operation names claimed on the link; send() tells a write from a read only by comparing
// against kWrite, so a write must pass exactly this string.
const QString kRead = QStringLiteral("reading the search settings");
const QString kWrite = QStringLiteral("writing the search settings");
// The only characters a band field is written with; bits() turns any read value into these two.
const QString kBits = QStringLiteral("01");
// Basic command set close-call alert modes in item order, so item 2 is "L".
const QStringList kAlertModes{QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("L"),
                              QStringLiteral("A")};

// Surrounding spaces are ignored; empty or non-numeric text gives 0, so a missing reply field
// reads as 0 rather than failing.
int number(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

bool flag(const QString& text) {
  return number(text) != 0;
}

// A band field: any character but "0" ticks its box.
QString bits(const QString& reply, int count) {
  // Pads or cuts the result to count characters: reply "10a" with count 5 gives "10100".
  QString out(count, QLatin1Char('0'));
  for (int i = 0; i < count && i < reply.size(); ++i)
    if (reply[i] != QLatin1Char('0'))
      out[i] = QLatin1Char('1');
  return out;
}

// A key as the scanner writes it: "." for none, k for the entry k + 1.
int keyItem(const QString& reply) {
  bool ok = false;
  const int k = reply.trimmed().toInt(&ok);
  // "." or any other non-number gives 0 (none), as does a negative number; "4" gives item 5.
  return ok && k >= 0 ? k + 1 : 0;
}

CommandLine& key(CommandLine& line, const QString& label, int item, int highest) {
  // Item 0 or below is written as "." for no key; otherwise the item goes back to the key number,
  // so item 5 writes 4, and an item past highest + 1 is handed to the line as -1.
  if (item <= 0)
    return line.token(label, QStringLiteral("."), QStringLiteral("."), 1);
  if (item - 1 > highest)
    return line.number(label, -1);
  return line.number(label, item - 1);
}

CommandLine& step(CommandLine& line, int value) {
  // A step of 0 or below is written as the word AUTO, at most four characters; anything else is
  // written as the number in 10 Hz units.
  return value <= 0
             ? line.token(QStringLiteral("step"), QStringLiteral("AUTO"), QStringLiteral("AUTO"), 4)
             : line.number(QStringLiteral("step"), value);
}

bool isSmall(const ScannerModel& model) {
  return model.capabilities().isSmallHandheld();
}

} // namespace

namespace searchtext {

const QStringList& stepItems() {
  static const QStringList items{
      QStringLiteral("AUTO"),    QStringLiteral("5kHz"),    QStringLiteral("6.25kHz"),
      QStringLiteral("7.5kHz"),  QStringLiteral("8.33kHz"), QStringLiteral("10kHz"),
      QStringLiteral("12.5kHz"), QStringLiteral("15kHz"),   QStringLiteral("20kHz"),
      QStringLiteral("25kHz"),   QStringLiteral("50kHz"),   QStringLiteral("100kHz")};
  return items;
}

QString stepItem(int step) {
  if (step <= 0)
    return stepItems().first();
  // Divides by 100 to get kHz and prints up to six significant digits in the C locale: 625 gives
  // "6.25kHz" and 10000 gives "100kHz". A step missing from stepItems() still gets a text.
  return QLocale::c().toString(step / 100.0, 'g', 6) + QStringLiteral("kHz");
}

std::optional<int> stepOf(const QString& item) {
  if (item == QLatin1String("AUTO"))
    return 0;
  bool ok = false;
  // Drops the last three characters, the unit, and parses the rest in the C locale: "12.5kHz"
  // gives 12.5, rounded to 1250.
  const double v = QLocale::c().toDouble(item.left(item.size() - 3), &ok);
  if (!ok || v <= 0)
    return std::nullopt;
  return qRound(v * 100);
}

const QStringList& pauseItems() {
  static const QStringList items{QStringLiteral("3 sec"),  QStringLiteral("5 sec"),
                                 QStringLiteral("10 sec"), QStringLiteral("15 sec"),
                                 QStringLiteral("30 sec"), QStringLiteral("45 sec"),
                                 QStringLiteral("60 sec"), QStringLiteral("Infinite")};
  return items;
}

int pauseItemOf(const QString& reply) {
  static const QStringList values{QStringLiteral("3"),  QStringLiteral("5"),  QStringLiteral("10"),
                                  QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                                  QStringLiteral("60"), QStringLiteral("INF")};
  // A value not in the list, or an empty field, falls back to item 0, the 3 second pause.
  return qMax(0, values.indexOf(reply.trimmed()));
}

QString pauseOf(int item) {
  // The entry's first two characters: "3 sec" is "3", "Infinite" "INF".
  const QString text = pauseItems().value(item).left(2).trimmed();
  // "Infinite" is cut to "In" and swapped for the scanner's INF; an item outside the list yields
  // an empty string.
  return text == QLatin1String("In") ? QStringLiteral("INF") : text;
}

} // namespace searchtext

SearchSettings::SearchSettings(ScannerLink& link, ResponseDispatcher& replies,
                               const ScannerModel& model, DebugLog& log, QObject* parent)
    : QObject(parent), replies_(replies), model_(model), log_(log),
      exchange_(
          new SettingsExchange(link, replies, log, QStringLiteral("searchSettings()"), this)) {
  // The search and close-call values stay in the reply cache, so their replies only raise a
  // signal, while the slot replies are copied into the arrays here.
  connect(&replies, &ResponseDispatcher::settingReceived, this, &SearchSettings::settingReply);
  connect(&replies, &ResponseDispatcher::slotReceived, this, &SearchSettings::slotReply);
  connect(exchange_, &SettingsExchange::writeAnswered, this, &SearchSettings::writeAnswered);
  // Gives each service entry its scanner number up front, so serviceSearches() carries the numbers
  // before any SSP reply has come in.
  for (int n = 0; n < kServiceSearches; ++n)
    service_[size_t(n)].Index = serviceNumber(n);
}

int SearchSettings::serviceNumber(int entry) const {
  if (entry < 12)
    return entry + 1;
  // Every entry of 12 or more gets the last service number, so callers must stay below
  // kServiceSearches.
  return model_.commandSet == AdvancedBase ? 15 : 13;
}

SearchCloseCallSettings SearchSettings::search() const {
  const QStringList f = replies_.cache().setting(QStringLiteral("SCO"));
  SearchCloseCallSettings s;
  // With no SCO reply cached yet, the struct's defaults are returned.
  if (f.isEmpty())
    return s;
  // "AUTO" and any non-number map to 0, and a negative number is clamped to 0.
  s.step = f.value(0) == QLatin1String("AUTO") ? 0 : qMax(0, number(f.value(0)));
  s.modulation = f.value(1);
  s.attenuation = flag(f.value(2));
  s.delay = f.value(3);
  s.dataSkip = flag(f.value(4));
  s.toneSearch = flag(f.value(5));
  s.bands = bits(f.value(6), 16);
  s.repeaterFind = flag(f.value(7));
  // Fields 8 and 9 are skipped: writeSearch fills them with empties, or with an empty and a
  // literal 0 on the basic set.
  s.maxStore = f.value(10);
  // The record flag is read only on the advanced base set; any other set leaves it false, whatever
  // field 11 holds.
  s.record = model_.commandSet == AdvancedBase && flag(f.value(11));
  return s;
}

CloseCallSettings SearchSettings::closeCall() const {
  const QStringList f = replies_.cache().setting(QStringLiteral("CLC"));
  CloseCallSettings c;
  if (f.isEmpty())
    return c;
  c.mode = number(f.value(0));
  c.override = flag(f.value(1));
  // An unknown or empty alert mode becomes item 0, "N".
  c.alertMode = qMax(0, kAlertModes.indexOf(f.value(2).trimmed()));
  c.alertTone = number(f.value(3));
  c.alertLevel = number(f.value(4));
  c.pause = searchtext::pauseItemOf(f.value(5));
  c.bands = bits(f.value(6), 7);
  // Fields 7 to 9 are read only on the advanced base set; otherwise lockout, hold time and quick
  // key keep their defaults.
  if (model_.commandSet == AdvancedBase) {
    c.lockout = flag(f.value(7));
    c.holdTime = f.value(8);
    c.quickKey = keyItem(f.value(9));
  }
  return c;
}

// Only signals; the windows then call search() or closeCall(), which parse the updated cache.
void SearchSettings::settingReply(const QString& code, const QStringList&) {
  if (code == QLatin1String("SCO"))
    Q_EMIT searchChanged();
  else if (code == QLatin1String("CLC"))
    Q_EMIT closeCallChanged();
}

void SearchSettings::slotReply(const QString& code, int slot, const QStringList& f) {
  if (code == QLatin1String("CSP")) {
    // Slots outside 0..9 are ignored; slot 0 is the custom search the user sees as number 10.
    if (slot < 0 || slot >= kCustomSearches)
      return;
    log_.log(QStringLiteral("customSearch(): Found new custom search, index %1").arg(slot));
    TVTCustomSearch& c = custom_[size_t(slot)];
    c.Name = f.value(0);
    c.Lower = f.value(1);
    c.Upper = f.value(2);
    c.Step = qMax(0, number(f.value(3)));
    c.Modulation = f.value(4);
    c.Attenuation = number(f.value(5));
    c.Delay = number(f.value(6));
    c.DataSkip = number(f.value(7));
    // The small hand-helds' reply ends after the data skip.
    const bool small = isSmall(model_);
    c.Hold = small ? 0 : number(f.value(8));
    c.Lockout = small ? 0 : number(f.value(9));
    c.CloseCall = small ? 0 : number(f.value(10));
    Q_EMIT customSearchesChanged();
  } else if (code == QLatin1String("SSP")) {
    // Maps the reply's service number back to its array entry by scanning serviceNumber(). A
    // number no entry uses, such as 13 on the advanced base set, is dropped.
    int entry = -1;
    for (int n = 0; n < kServiceSearches; ++n)
      if (serviceNumber(n) == slot)
        entry = n;
    if (entry < 0)
      return;
    TVTServiceSearch& s = service_[size_t(entry)];
    const bool advanced = model_.commandSet == AdvancedBase;
    s.Index = slot;
    s.Delay = number(f.value(1));
    s.Attenuation = number(f.value(2));
    s.Hold = number(f.value(3));
    s.Lockout = number(f.value(4));
    // Keys and record are read only on the advanced base set; any other set zeroes them.
    s.QuickKey = advanced ? keyItem(f.value(5)) : 0;
    s.StartKey = advanced ? keyItem(f.value(6)) : 0;
    s.Record = advanced ? number(f.value(7)) : 0;
    Q_EMIT serviceSearchesChanged();
  } else if (code == QLatin1String("BBS")) {
    if (slot < 0 || slot >= kScreenBands)
      return;
    bands_[size_t(slot)] = {f.value(0), f.value(1)};
    Q_EMIT screenBandsChanged();
  }
}

bool SearchSettings::refuse(const QString& why) {
  return exchange_->refuse(why);
}

bool SearchSettings::send(const QString& what, const QStringList& lines) {
  // Any name other than kWrite goes out as a read, so its lines are not matched against the
  // scanner's answers.
  return exchange_->send(
      what == kWrite ? SettingsExchange::Kind::Write : SettingsExchange::Kind::Read, what, lines);
}

bool SearchSettings::readSearch() {
  return send(kRead, {QStringLiteral("SCO")});
}

bool SearchSettings::readCloseCall() {
  return send(kRead, {QStringLiteral("CLC")});
}

bool SearchSettings::readCustomSearches() {
  QStringList lines;
  // Index 0 is asked for last, matching its place as number 10 in the refusal messages.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
    lines << QStringLiteral("CSP,%1").arg(n);
  return send(kRead, lines);
}

bool SearchSettings::readServiceSearches() {
  QStringList lines;
  for (int n = 0; n < kServiceSearches; ++n)
    lines << QStringLiteral("SSP,%1").arg(serviceNumber(n));
  return send(kRead, lines);
}

bool SearchSettings::readScreenBands() {
  QStringList lines;
  for (int n = 0; n < kScreenBands; ++n)
    lines << QStringLiteral("BBS,%1").arg(n);
  return send(kRead, lines);
}

bool SearchSettings::writeSearch(const SearchCloseCallSettings& v) {
  const bool advanced = model_.commandSet == AdvancedBase;
  CommandLine line(QStringLiteral("SCO"));
  // The fields follow the reply's order, so position n on this line is reply field n as search()
  // reads it.
  step(line, v.step)
      .code(QStringLiteral("modulation"), v.modulation, modulationCodes(isSmall(model_)))
      .flag(v.attenuation)
      .number(QStringLiteral("delay"), v.delay, true)
      .flag(v.dataSkip)
      .flag(v.toneSearch)
      .token(QStringLiteral("bands"), v.bands, kBits, 16, false)
      .flag(v.repeaterFind);
  // The advanced base set writes two empties, then maximum store and record. The basic set writes
  // one empty and a literal 0 and has no record field. Either way maximum store lands at field 10.
  if (advanced)
    line.empty().empty().number(QStringLiteral("maximum store"), v.maxStore).flag(v.record);
  else
    line.empty().number(QStringLiteral("0"), 0).number(QStringLiteral("maximum store"), v.maxStore);
  // A bad field anywhere stops here, with the line's error as the refusal, and nothing is queued.
  if (!line.ok())
    return refuse(QStringLiteral("The search settings cannot be written: ") + line.error());
  return send(kWrite, {*line.text()});
}

bool SearchSettings::writeCloseCall(const CloseCallSettings& v) {
  const bool advanced = model_.commandSet == AdvancedBase;
  CommandLine line(QStringLiteral("CLC"));
  line.number(QStringLiteral("mode"), v.mode).flag(v.override);
  // The advanced base set leaves the alert mode field empty; the basic set writes its item's
  // letter, and an item outside 0..3 gives an empty code.
  if (advanced)
    line.empty();
  else
    line.code(QStringLiteral("alert mode"), kAlertModes.value(v.alertMode), kAlertModes);
  line.number(QStringLiteral("alert tone"), v.alertTone)
      .number(QStringLiteral("alert level"), v.alertLevel)
      .code(QStringLiteral("pause"), searchtext::pauseOf(v.pause),
            {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
             QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"),
             QStringLiteral("INF")})
      .token(QStringLiteral("bands"), v.bands, kBits, 7, false);
  if (advanced) {
    line.flag(v.lockout).number(QStringLiteral("hold time"), v.holdTime);
    // Quick key items map back to keys 0..99; item 0 writes "." as in key().
    key(line, QStringLiteral("quick key"), v.quickKey, 99);
  }
  if (!line.ok())
    return refuse(QStringLiteral("The close call settings cannot be written: ") + line.error());
  return send(kWrite, {*line.text()});
}

bool SearchSettings::writeCustomSearches(
    const std::array<TVTCustomSearch, kCustomSearches>& searches) {
  const bool advanced = model_.commandSet == AdvancedBase;
  const bool small = isSmall(model_);
  QStringList lines;
  for (int n = 0; n < kCustomSearches; ++n) {
    const TVTCustomSearch& c = searches[size_t(n)];
    CommandLine line(QStringLiteral("CSP"));
    // Index n is written as is, so array position 0 is the scanner's index 0, reported to the user
    // as search 10.
    line.number(QStringLiteral("index"), n)
        .name(c.Name)
        .frequency(QStringLiteral("lower limit"), c.Lower, false)
        .frequency(QStringLiteral("upper limit"), c.Upper, false);
    step(line, c.Step)
        .code(QStringLiteral("modulation"), c.Modulation, modulationCodes(small))
        .flag(c.Attenuation)
        .number(QStringLiteral("delay"), c.Delay, true)
        .flag(c.DataSkip)
        .number(QStringLiteral("hold"), c.Hold);
    // The base models' further fields and the hand-helds' are written as the scanner keeps
    // them; the small hand-helds' line ends with the hold.
    const QString dot = QStringLiteral(".");
    // Advanced base lines end with lockout, close call and fixed filler values. The other
    // non-small hand-helds end with lockout, close call, AUTO and 0.
    if (advanced)
      line.flag(c.Lockout)
          .flag(c.CloseCall)
          .number(QStringLiteral("0"), 0)
          .number(QStringLiteral("0"), 0)
          .token(dot, dot, dot, 1)
          .token(dot, dot, dot, 1)
          .flag(true);
    else if (!small)
      line.flag(c.Lockout)
          .flag(c.CloseCall)
          .token(QStringLiteral("AUTO"), QStringLiteral("AUTO"), QStringLiteral("AUTO"), 4)
          .number(QStringLiteral("0"), 0);
    // The first line that cannot be built refuses the whole group; custom_ keeps its old values.
    if (!line.ok())
      return refuse(QStringLiteral("Custom search %1 cannot be written: %2")
                        .arg(n == 0 ? 10 : n)
                        .arg(line.error()));
    lines << *line.text();
  }
  // Kept once every line could be built, even when the scanner cannot be reached now.
  custom_ = searches;
  return send(kWrite, lines);
}

bool SearchSettings::writeServiceSearches(
    const std::array<TVTServiceSearch, kServiceSearches>& searches) {
  const bool advanced = model_.commandSet == AdvancedBase;
  QStringList lines;
  for (int n = 0; n < kServiceSearches; ++n) {
    const TVTServiceSearch& s = searches[size_t(n)];
    CommandLine line(QStringLiteral("SSP"));
    line.number(QStringLiteral("service"), serviceNumber(n))
        .number(QStringLiteral("delay"), s.Delay, true)
        .flag(s.Attenuation)
        .number(QStringLiteral("hold"), s.Hold)
        .flag(s.Lockout);
    if (advanced) {
      key(line, QStringLiteral("quick key"), s.QuickKey, 99);
      // Start keys only go up to 9, while quick keys go up to 99.
      key(line, QStringLiteral("start key"), s.StartKey, 9);
      line.flag(s.Record);
    }
    if (!line.ok())
      return refuse(QStringLiteral("Service search %1 cannot be written: %2")
                        .arg(serviceNumber(n))
                        .arg(line.error()));
    lines << *line.text();
  }
  // As with the custom searches, the array is replaced before send(), so a refused send still
  // leaves these values in serviceSearches().
  service_ = searches;
  return send(kWrite, lines);
}

bool SearchSettings::writeScreenBands(const std::array<TVTScreenBand, kScreenBands>& bands) {
  QStringList lines;
  for (int n = 0; n < kScreenBands; ++n) {
    CommandLine line(QStringLiteral("BBS"));
    line.number(QStringLiteral("band"), n)
        .frequency(QStringLiteral("lower limit"), bands[size_t(n)].Lower, false)
        .frequency(QStringLiteral("upper limit"), bands[size_t(n)].Upper, false);
    if (!line.ok())
      return refuse(QStringLiteral("Screen band %1 cannot be written: %2")
                        .arg(n == 0 ? 10 : n)
                        .arg(line.error()));
    lines << *line.text();
  }
  // Replaced only after all ten lines were built, and before the send that may still be refused.
  bands_ = bands;
  return send(kWrite, lines);
}

// The text of the last refusal, from a line that could not be built or from claiming the link; a
// successful send clears it.
QString SearchSettings::refusal() const {
  return exchange_->refusal();
}
