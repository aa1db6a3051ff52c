/*
 * Conversion tables and helpers shared by the model. It maps system and site types between
 * captions and codes, tone codes to values and names, and frequencies between the "MHz.xxxx"
 * display form and the eight-digit scanner form. It also holds small text helpers for parsing
 * replies and building choice lists. Tone names come from a table built once on first use.
 */
#include "codes.h"

#include "base/debuglog.h"
#include "modelcapabilities.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace {

// Each entry pairs a caption with a code. column takes one side of a table, so the caption list
// and the code list line up position by position.
struct TypeEntry {
  const char* name;
  const char* code;
};

// Command set 2 uses this shorter list. Every other command set uses kBasicTypes.
constexpr TypeEntry kAdvancedTypes[] = {
    {"Conventional", "CNV"},      {"Motorola Type 1", "MOT1"}, {"Motorola Type 2", "MOT2"},
    {"EDACS Narrow/Wide", "EDC"}, {"EDACS SCAT", "EDS"},       {"LTR", "LTR"},
};

constexpr TypeEntry kBasicTypes[] = {
    {"Conventional", "CNV"},
    {"Motorola 800MHz Type 2 Standard", "M82S"},
    {"Motorola 800MHz Type 2 Splinter", "M82P"},
    {"Motorola 900MHz Type 2", "M92"},
    {"Motorola VHF Type 2", "MV2"},
    {"Motorola UHF Type 2", "MU2"},
    {"Motorola 800MHz Type 1 Standard", "M81S"},
    {"Motorola 800MHz Type 1 Splinter", "M81P"},
    {"EDACS Narrow", "EDN"},
    {"EDACS Wide", "EDW"},
    {"EDACS SCAT", "EDS"},
    {"LTR", "LTR"},
    {"Motorola P25", "MP25"},
};

template <size_t N> QStringList column(const TypeEntry (&table)[N], bool names) {
  QStringList out;
  for (const TypeEntry& e : table)
    out.append(QLatin1String(names ? e.name : e.code));
  return out;
}

// Entry i belongs to tone code kFirstCtcss + i, and the DCS table starts at kFirstDcs in the same
// way.
constexpr double kCtcssTones[] = {
    67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,  100.0,
    103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7,
    159.8, 162.2, 165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8, 196.6,
    199.5, 203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1};

constexpr int kDcsCodes[] = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115,
    116, 122, 125, 131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223,
    225, 226, 243, 244, 245, 246, 251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315,
    325, 331, 332, 343, 346, 351, 356, 364, 365, 371, 411, 412, 413, 423, 431, 432, 445, 446,
    452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526, 532, 546, 565, 606, 612, 624,
    627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

// These checks fail the build if a table's length and its code range ever disagree, so every code
// in range has an entry.
static_assert(std::size(kCtcssTones) == kLastCtcss - kFirstCtcss + 1);
static_assert(std::size(kDcsCodes) == kLastDcs - kFirstDcs + 1);

// Every code from kFirstDcs up counts, so callers must test None and Srch first, as ToneTable
// does.
bool isDcsCode(int code) {
  return code >= kFirstDcs;
}

// A tone value as "#.0": one decimal, no leading zero (67.0 Hz, .0 Hz).
QString ctcssText(double value) {
  // Codes outside both ranges keep the value 0 and are named ".0 Hz" by this function.
  QString text = QLocale::c().toString(value, 'f', 1);
  if (text.startsWith(QLatin1String("0.")))
    text.remove(0, 1);
  return text + QStringLiteral(" Hz");
}

struct ToneTable {
  // The value array is zero-initialised, so codes with no tone read 0.0.
  std::array<double, 256> value{};
  std::array<QString, 256> name;
  ToneTable() {
    for (int code = 0; code < 256; ++code) {
      if (code >= kFirstCtcss && code <= kLastCtcss)
        value[code] = kCtcssTones[code - kFirstCtcss];
      else if (code >= kFirstDcs && code <= kLastDcs)
        value[code] = kDcsCodes[code - kFirstDcs];
      // Names are built only after the value for the same code is set, because both the DCS and
      // CTCSS names are made from it. DCS names are zero-padded, so 23 becomes "DCS 023".
      if (code == kToneNone)
        name[code] = QStringLiteral("None");
      else if (code == kToneSearch)
        name[code] = QStringLiteral("Srch");
      else if (isDcsCode(code))
        name[code] = QStringLiteral("DCS %1").arg(int(value[code]), 3, 10, QLatin1Char('0'));
      else
        name[code] = ctcssText(value[code]);
    }
  }
};

// The function-local static is built on the first call only, and its initialisation is thread-safe
// under C++11.
const ToneTable& tones() {
  static const ToneTable table;
  return table;
}

int toIntOr(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok ? v : fallback;
}

QString fourDigits(int n) {
  return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

const QString kOutOfRange = QStringLiteral("00250000");

// Shared by both display-to-scanner conversions; lowest is the smallest megahertz allowed.
QString toScannerForm(const QString& text, int lowest) {
  // For example, "162.55" gives the whole part 162 and the fraction "5500", so the result is
  // "01625500". Extra fraction digits are cut, not rounded: "851.00625" gives "0062".
  const int dot = text.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? text : text.left(dot);
  QString fraction = dot < 0 ? QString() : text.mid(dot + 1).left(4);
  while (fraction.size() < 4)
    fraction.append(QLatin1Char('0'));
  const int mhz = toIntOr(whole, 0);
  const int tenths = qMax(0, toIntOr(fraction, 0));
  // A whole part that does not parse becomes 0, so it is out of range whenever lowest is above 0.
  if (mhz > 1300 || mhz < lowest)
    return kOutOfRange;
  return fourDigits(mhz) + fourDigits(tenths);
}

} // namespace

QStringList systemTypeNames(int commandSet) {
  return commandSet == 2 ? column(kAdvancedTypes, true) : column(kBasicTypes, true);
}

QStringList systemTypeCodes(int commandSet) {
  return commandSet == 2 ? column(kAdvancedTypes, false) : column(kBasicTypes, false);
}

// An out-of-range position falls back to "CNV", and an unknown code in systemTypePosition falls
// back to position 0.
QString systemTypeCode(int commandSet, int position) {
  const QStringList codes = systemTypeCodes(commandSet);
  return position >= 0 && position < codes.size() ? codes[position] : QStringLiteral("CNV");
}

int systemTypePosition(int commandSet, const QString& code) {
  const int pos = systemTypeCodes(commandSet).indexOf(code.toUpper());
  return pos < 0 ? 0 : pos;
}

// Only these system types have site types. Any other type gives an empty list.
QStringList siteTypeCodes(const QString& systemType) {
  const QString type = systemType.toUpper();
  if (type == QLatin1String("MOT1"))
    return {QStringLiteral("M81S"), QStringLiteral("M81P")};
  if (type == QLatin1String("MOT2"))
    return {QStringLiteral("M82S"), QStringLiteral("M82P"), QStringLiteral("M92"),
            QStringLiteral("MV2"),  QStringLiteral("MU2"),  QStringLiteral("MP25")};
  if (type == QLatin1String("EDC") || type == QLatin1String("EDS"))
    return {QStringLiteral("EDN"), QStringLiteral("EDW")};
  return {};
}

// The captions line up with siteTypeCodes by position. The P25 caption is appended only when
// p25Sites is set.
QStringList siteTypeNames(const QString& systemType, bool p25Sites) {
  const QString type = systemType.toUpper();
  if (type == QLatin1String("MOT1"))
    return {QStringLiteral("Motorola 800MHz Standard"), QStringLiteral("Motorola 800MHz Splinter")};
  if (type == QLatin1String("MOT2")) {
    QStringList names{QStringLiteral("Motorola 800MHz Standard"),
                      QStringLiteral("Motorola 800MHz Splinter"),
                      QStringLiteral("Motorola 900MHz Band"), QStringLiteral("Motorola VHF"),
                      QStringLiteral("Motorola UHF")};
    if (p25Sites)
      names << QStringLiteral("Motorola P25");
    return names;
  }
  if (type == QLatin1String("EDC") || type == QLatin1String("EDS"))
    return {QStringLiteral("EDACS Narrow"), QStringLiteral("EDACS Wide")};
  return {};
}

// Every command set other than 2 always uses the site code "C" and position 0.
QString siteTypeCode(int commandSet, const QString& systemType, int position) {
  if (commandSet != 2)
    return QStringLiteral("C");
  const QStringList codes = siteTypeCodes(systemType);
  return position >= 0 && position < codes.size() ? codes[position] : QStringLiteral("C");
}

int siteTypePosition(int commandSet, const QString& systemType, const QString& code) {
  if (commandSet != 2)
    return 0;
  const int pos = siteTypeCodes(systemType).indexOf(code.toUpper());
  return pos < 0 ? 0 : pos;
}

double toneValue(int code) {
  return code >= 0 && code < 256 ? tones().value[code] : 0.0;
}

// Codes above 255 are named Srch and negative codes None, so every int yields a name.
QString toneName(int code) {
  if (code > 255)
    return tones().name[kToneSearch];
  if (code < 0)
    return tones().name[kToneNone];
  return tones().name[code];
}

// The name is found by a linear search over codes 0 to kLastDcs. An unknown name gives kToneNone.
int toneCode(const QString& name) {
  for (int code = 0; code <= kLastDcs; ++code)
    if (tones().name[code] == name)
      return code;
  return kToneNone;
}

// A small handheld gets only the first four modes, without WFM and FMB.
QStringList modulationCodes(bool smallHandheld) {
  QStringList codes{QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("FM"),
                    QStringLiteral("NFM")};
  if (!smallHandheld)
    codes << QStringLiteral("WFM") << QStringLiteral("FMB");
  return codes;
}

// This list has a different order from modulationCodes, with NFM before FM, so a position in one
// is not a position in the other.
QStringList quickModulationCodes() {
  return {QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("NFM"), QStringLiteral("FM"),
          QStringLiteral("FMB")};
}

// Text without a dot is returned unchanged, on the view that it is already in scanner form.
QString displayToScannerFreq(const QString& text, const ModelCapabilities& model) {
  if (!text.contains(QLatin1Char('.')))
    return text;
  return toScannerForm(text, model.lowestFrequencyMhz);
}

QString displayToScannerFreqUnchecked(const QString& text) {
  return toScannerForm(text, 0);
}

QString scannerToDisplayFreq(const QString& text) {
  if (text.contains(QLatin1Char('.')))
    return text;
  // Only a plain eight-character value is converted. For example, "01625500" becomes 162 + "." +
  // "5500", which is "162.5500". Values with a dash or colon pass through.
  if (text.size() == 8 && !text.contains(QLatin1Char('-')) && !text.contains(QLatin1Char(':')))
    return QString::number(strToInt(text.left(4))) + QLatin1Char('.') + text.right(4);
  return text;
}

// 10000 units make one megahertz. llround absorbs binary error, so 162.55 becomes exactly 1625500.
qint64 frequencyUnits(double mhz) {
  return std::llround(mhz * 10000.0);
}

// This is the inverse of frequencyUnits: 1625500 splits into "0162" and "5500", giving "01625500".
QString unitsToScannerFreq(qint64 units) {
  return QStringLiteral("%1%2")
      .arg(units / 10000, 4, 10, QLatin1Char('0'))
      .arg(units % 10000, 4, 10, QLatin1Char('0'));
}

QString wholeMegahertz(const QString& text) {
  return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

// Text with a dot, or 8 or 9 characters, and no dash is taken as a frequency and gets the unit
// "MHz". Anything else gets an empty unit.
QString frequencyUnit(const QString& text) {
  const bool looksLikeFrequency =
      text.contains(QLatin1Char('.')) || text.size() == 8 || text.size() == 9;
  return looksLikeFrequency && !text.contains(QLatin1Char('-')) ? QStringLiteral("MHz") : QString();
}

bool isNumber(const QString& text) {
  bool ok = false;
  QLocale::c().toDouble(text.trimmed(), &ok);
  return ok;
}

// Empty text, ".", "AUTO" and unparsable text all give -1, so a caller cannot tell these apart by
// the result. Only the parse failure is logged, and only when a log is given.
qint32 strToInt(const QString& text, DebugLog* log) {
  if (text.isEmpty())
    return -1;
  if (text == QLatin1String("ON") || text == QLatin1String("Enabled"))
    return 1;
  if (text == QLatin1String("OFF") || text == QLatin1String("Disabled") ||
      text == QLatin1String("RED") || text == QLatin1String("GREEN") ||
      text == QLatin1String("DFLT"))
    return 0;
  if (text == QLatin1String(".") || text == QLatin1String("AUTO"))
    return -1;
  bool ok = false;
  const qint32 value = text.toInt(&ok);
  if (ok)
    return value;
  if (log)
    log->log(QStringLiteral("strToInt(): Error converting value ") + text +
             QStringLiteral(" to integer."));
  return -1;
}

// Only printable ASCII from 32 to 126 is kept, and commas are dropped as well.
QString filterName(const QString& name) {
  QString out;
  out.reserve(name.size());
  for (QChar c : name)
    if (c.unicode() >= 32 && c.unicode() <= 126 && c != QLatin1Char(','))
      out.append(c);
  return out;
}

bool isOneOf(const QString& value, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (value == QLatin1String(c))
      return true;
  return false;
}

// Splits on CR, LF or CR LF and drops lines that are blank after trimming. Kept lines are not
// trimmed, so "a\r\n\r\n b" gives "a" and " b".
QStringList textLines(const QString& text) {
  QStringList out;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i <= n; ++i) {
    const bool end = i == n || text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n');
    if (!end)
      continue;
    const QString line = text.mid(start, i - start);
    if (!line.trimmed().isEmpty())
      out << line;
    // CR LF is one line end.
    if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
      ++i;
    // start moves past the line end, including the LF of a CR LF pair skipped above.
    start = i + 1;
  }
  return out;
}

// Strips characters with code 32 or less from both ends. Spaces and controls inside the text are
// kept.
QString trimControls(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first].unicode() <= 32)
    ++first;
  while (last > first && text[last - 1].unicode() <= 32)
    --last;
  return text.mid(first, last - first);
}

qint32 integerOr(const QString& text, qint32 fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

QString digitsOnly(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      out.append(c);
  return out;
}

// The order is None, Srch, then CTCSS, then DCS, each by code. A list position is therefore not a
// tone code, so use toneCode to map a chosen name back.
QStringList toneChoices() {
  QStringList tones{toneName(kToneNone), toneName(kToneSearch)};
  for (int code = kFirstCtcss; code <= kLastCtcss; ++code)
    tones.append(toneName(code));
  for (int code = kFirstDcs; code <= kLastDcs; ++code)
    tones.append(toneName(code));
  return tones;
}

// An empty first entry is left out. alertToneChoices thus has 8 entries (Off, 1 to 7), and
// alertLevelChoices has 16 (Auto, 1 to 15).
QStringList numberedChoices(const QString& first, int from, int to) {
  QStringList out;
  if (!first.isEmpty())
    out << first;
  for (int n = from; n <= to; ++n)
    out << QString::number(n);
  return out;
}

QStringList alertToneChoices() {
  return numberedChoices(QStringLiteral("Off"), 1, 7);
}

QStringList alertLevelChoices() {
  return numberedChoices(QStringLiteral("Auto"), 1, 15);
}
