/*
 * Maps RadioReference feed codes to the scanner's terms: a system's type and flavour to a type
 * name, a feed tone to a tone code, a frequency to its Motorola band, and a bandplan spacing to a
 * step. The DebugLog pointer may be null; it only records conversions.
 */
#include "rrconvert.h"

#include "base/debuglog.h"
#include "model/codes.h"

#include <cmath>

namespace {

bool isOneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value)
      return true;
  return false;
}

} // namespace

RrSystemType convertRRtoUniden(int type, int flavor, int commandSet, DebugLog* log) {
  if (log)
    log->log(QStringLiteral("converting RR to Uniden: %1, %2").arg(type).arg(flavor));
  // Command set 2 takes the combined name and any other set takes the part after the slash. For
  // example, type 1 flavour 3 gives "MOT2/M82S" with set 2 and "M82S" with set 1.
  const bool base = commandSet == 2;
  const auto pick = [base](const char* advanced, const char* basic) {
    return QLatin1String(base ? advanced : basic);
  };
  if (type == 1 && flavor == 1)
    return {pick("MOT1/M81S", "M81S"), true};
  if (type == 1 && isOneOf(flavor, {2, 3, 4, 5, 23, 24}))
    return {pick("MOT2/M82S", "M82S"), true};
  if (type == 2 && isOneOf(flavor, {6, 7, 8}))
    return {pick("EDC/EDW", "EDW"), false};
  if (type == 2 && isOneOf(flavor, {9, 10}))
    return {pick("EDC/EDN", "EDN"), false};
  if (type == 2 && flavor == 22)
    return {QStringLiteral("EDS"), false};
  if (type == 3 && isOneOf(flavor, {12, 13, 14}))
    return {QStringLiteral("LTR"), false};
  if (type == 8)
    return {pick("MOT2/MP25", "MP25"), true};
  // Anything not matched by now returns an empty type with bandConversion false.
  if (isOneOf(type, {4, 5, 6, 7, 9, 10, 90, 91}))
    return {QStringLiteral("NSP"), false};
  return {};
}

int converRRTonetoUniden(const QString& tone, DebugLog* log) {
  if (tone == QLatin1String("CSQ")) {
    if (log)
      log->log(QStringLiteral("converted CSQ to Search"));
    return kToneSearch;
  }
  // "023 DPL" drops its last four characters and becomes "DCS 023"; "123.0 PL" drops three and
  // becomes "123.0 Hz". qMax keeps the count from going negative on text shorter than the suffix.
  const QString name = tone.contains(QLatin1String("DPL"))
                           ? QStringLiteral("DCS ") + tone.left(qMax(0, int(tone.size()) - 4))
                           : tone.left(qMax(0, int(tone.size()) - 3)) + QStringLiteral(" Hz");
  const int code = toneCode(name);
  if (log)
    log->log(
        QStringLiteral("converted %1 to %2 (which is %3)").arg(tone).arg(code).arg(toneName(code)));
  return code;
}

// Each range includes its lower bound only, so 600 to 799 and 899 to 900 give empty. For example,
// 851.0125 gives "M82S".
QString motorolaBandType(double f) {
  if (f >= 25 && f < 399)
    return QStringLiteral("MV2");
  if (f >= 399 && f < 600)
    return QStringLiteral("MU2");
  if (f >= 799 && f < 899)
    return QStringLiteral("M82S");
  if (f >= 900 && f < 1200)
    return QStringLiteral("M92");
  return {};
}

double bandplanStep(const QString& spacing) {
  // The feed gives the channel spacing in kHz; the store keeps steps in the scanner form of
  // a frequency, units of 100 Hz, as the site panel and the upload do.
  bool ok = false;
  const double khz = spacing.trimmed().toDouble(&ok);
  // "12.5" gives 125, and text that is not a number gives 0.
  return ok ? std::round(khz * 10) : 0;
}
