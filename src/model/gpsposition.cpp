/*
 * Converts positions between decimal degrees and the scanner's fixed-width text. That text holds
 * degrees (two digits for latitude, three for longitude), then two digits each of minutes, seconds
 * and hundredths of a second, then a hemisphere letter. toScanner rounds and carries on the way
 * in, and toDecimal parses on the way out. toDecimalText wraps toDecimal and gives "0.00" for
 * blank or unreadable input. Logging through note happens only when a log is given.
 */
#include "gpsposition.h"

#include "base/debuglog.h"

#include <QLocale>
#include <cmath>

namespace gpsposition {

namespace {

bool latitude(Axis axis) {
  return axis == Axis::Latitude;
}

QString axisName(Axis axis) {
  return latitude(axis) ? QStringLiteral("lat") : QStringLiteral("lon");
}

QString axisWord(Axis axis) {
  return latitude(axis) ? QStringLiteral("Lat") : QStringLiteral("Lon");
}

void note(DebugLog* log, const QString& text) {
  if (log)
    log->log(text);
}

// Zero-pads on the left to width; a value wider than width is not cut.
QString padded(qint64 value, int width) {
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool allDigits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

} // namespace

QString neutral(Axis axis) {
  return latitude(axis) ? QStringLiteral("00000000N") : QStringLiteral("000000000W");
}

QString decimalText(double degrees) {
  // No "-0.000" for a value that rounds to zero.
  const double shown = std::round(degrees * 1000.0) / 1000.0;
  // For example, -0.0004 rounds to -0.0, which compares equal to 0.0, so "0.000" is printed.
  return QLocale::c().toString(shown == 0.0 ? 0.0 : shown, 'f', 3);
}

std::optional<QString> toScanner(double degrees, Axis axis, DebugLog* log) {
  const double limit = latitude(axis) ? 90.0 : 180.0;
  // NaN, infinities and values past ±90 or ±180 give no result; exactly 90 or 180 is accepted.
  if (!std::isfinite(degrees) || std::fabs(degrees) > limit)
    return std::nullopt;
  const double total = std::fabs(degrees);
  qint64 whole = qint64(std::floor(total));
  // Worked example: 45.5125 gives 45 degrees and 30.75 minutes, so 30 minutes and 45.000 seconds
  // (millis 45000), and a latitude of "45304500N".
  const double minutesExact = (total - double(whole)) * 60.0;
  qint64 minutes = qint64(std::floor(minutesExact));
  // Seconds are kept to three decimals; one that rounds to 60 carries into the minutes.
  qint64 millis = std::llround((minutesExact - double(minutes)) * 60.0 * 1000.0);
  if (millis >= 60000) {
    millis -= 60000;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++whole;
  }
  // The equator and the prime meridian are places too: they count as north and east.
  const bool south = degrees < 0;
  const QString hemisphere = latitude(axis) ? (south ? QStringLiteral("S") : QStringLiteral("N"))
                                            : (south ? QStringLiteral("W") : QStringLiteral("E"));
  // Hundredths come from millis with the last digit dropped, so the third decimal is truncated,
  // not rounded: 12.345 s is written "1234".
  const QString out = padded(whole, latitude(axis) ? 2 : 3) + padded(minutes, 2) +
                      padded(millis / 1000, 2) + padded((millis % 1000) / 10, 2) + hemisphere;
  note(log, QStringLiteral("convertGoogleMapsToUniden(") + axisName(axis) +
                QStringLiteral("): In [") + QLocale::c().toString(degrees, 'g', 12) +
                QStringLiteral("], Out [") + out + QLatin1Char(']'));
  return out;
}

std::optional<QString> toScanner(const QString& decimalText, Axis axis, DebugLog* log) {
  note(log, QStringLiteral("convertGoogleMapsToUniden") + axisWord(axis) +
                QStringLiteral("(): starting with ") + decimalText);
  bool ok = false;
  const double v = QLocale::c().toDouble(decimalText.trimmed(), &ok);
  if (!ok)
    return std::nullopt;
  return toScanner(v, axis, log);
}

std::optional<double> toDecimal(const QString& scannerForm, Axis axis) {
  const QString t = scannerForm.trimmed();
  // A blank text reads as 0 degrees, not as an error.
  if (t.isEmpty())
    return 0.0;
  const int degreeDigits = latitude(axis) ? 2 : 3;
  // A latitude must be nine characters and a longitude ten. All but the last must be digits; the
  // last is the hemisphere letter, checked without letter case.
  if (t.size() != degreeDigits + 7 || !allDigits(t.left(degreeDigits + 6)))
    return std::nullopt;
  const QChar h = t.at(degreeDigits + 6).toUpper();
  const bool negative = latitude(axis) ? h == QLatin1Char('S') : h == QLatin1Char('W');
  const bool positive = latitude(axis) ? h == QLatin1Char('N') : h == QLatin1Char('E');
  if (!negative && !positive)
    return std::nullopt;
  const auto part = [&t](int at, int size) { return t.mid(at, size).toInt(); };
  // For example, "45304500N" gives 45 + 30/60 + 45.00/3600 = 45.5125.
  const double value = part(0, degreeDigits) + part(degreeDigits, 2) / 60.0 +
                       (part(degreeDigits + 2, 2) + part(degreeDigits + 4, 2) / 100.0) / 3600.0;
  return negative ? -value : value;
}

QString toDecimalText(const QString& scannerForm, Axis axis, DebugLog* log) {
  if (scannerForm.trimmed().isEmpty()) {
    note(log, QStringLiteral("convertUnidenToGoogleMaps") + axisWord(axis) +
                  QStringLiteral("(): Nothing provided, skipping."));
    // Blank and unreadable input both give "0.00" with two decimals, while a parsed value gets
    // three decimals from decimalText.
    return QStringLiteral("0.00");
  }
  note(log, QStringLiteral("convertUnidenToGoogleMaps") + axisWord(axis) +
                QStringLiteral("(): starting with ") + scannerForm);
  const std::optional<double> v = toDecimal(scannerForm, axis);
  const QString out = v ? decimalText(*v) : QStringLiteral("0.00");
  note(log, QStringLiteral("convertUnidenToGoogleMaps(") + axisName(axis) +
                QStringLiteral("): In [") + scannerForm + QStringLiteral("], Out [") + out +
                QLatin1Char(']'));
  return out;
}

} // namespace gpsposition
