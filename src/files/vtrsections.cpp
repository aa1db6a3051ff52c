/*
 * Turns field values into the text a programming file stores, and back again, with a caller's
 * fallback for anything unreadable; the header's templates call these once per field.
 */
#include "vtrsections.h"

#include <limits>
#include <optional>

namespace vtrvalues {

QByteArray text(const QString& value) {
  QByteArray out = value.toLatin1();
  // A line break inside a value would start a new line, and with it a new key or section.
  out.replace('\r', ' ');
  out.replace('\n', ' ');
  return out;
}

QByteArray name(const QString& value) {
  return '"' + text(value) + '"';
}

QByteArray integer(qint32 value) {
  return QByteArray::number(value);
}

QByteArray flag(bool value) {
  return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QByteArray number(double value) {
  // Fifteen significant digits, in the shorter of fixed or exponent form.
  return QByteArray::number(value, 'g', 15);
}

namespace {

// Plain decimal with an optional sign that fits 32 bits, or nothing.
std::optional<qint32> parseInteger(QByteArrayView raw) {
  qsizetype i = 0;
  bool negative = false;
  if (i < raw.size() && (raw[i] == '-' || raw[i] == '+'))
    negative = raw[i++] == '-';
  // An empty value or a bare sign is not a number.
  if (i == raw.size())
    return std::nullopt;
  qint64 v = 0;
  for (; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c < '0' || c > '9')
      return std::nullopt;
    v = v * 10 + (c - '0');
    // The magnitude may reach 2147483648 so that -2147483648 parses; one more digit past that
    // stops the loop before the 64-bit value can overflow.
    if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
      return std::nullopt;
  }
  v = negative ? -v : v;
  // Only a positive 2147483648 is left to refuse here.
  if (v > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return qint32(v);
}

} // namespace

qint32 toInteger(QByteArrayView raw, qint32 fallback) {
  return parseInteger(raw).value_or(fallback);
}

bool toFlag(QByteArrayView raw, bool fallback) {
  const auto v = parseInteger(raw);
  // Any nonzero integer is true; text that is not an integer gives the fallback.
  return v ? *v != 0 : fallback;
}

double toNumber(QByteArrayView raw, double fallback) {
  bool ok = false;
  const double v = raw.toByteArray().toDouble(&ok);
  return ok ? v : fallback;
}

QString toName(QByteArrayView raw) {
  if (!raw.contains('"'))
    return QString::fromLatin1(raw);
  // With a quote anywhere, the first and last bytes are dropped whatever they are; a value of one
  // byte gives an empty name.
  return raw.size() < 2 ? QString() : QString::fromLatin1(raw.sliced(1, raw.size() - 2));
}

qint32 integerAt(const VtrDocument::Section& section, QByteArrayView key, qint32 fallback) {
  const auto raw = VtrDocument::value(section, key);
  return raw ? toInteger(*raw, fallback) : fallback;
}

qint32 integerAt(const VtrDocument& doc, QByteArrayView section, QByteArrayView key,
                 qint32 fallback) {
  const auto raw = doc.value(section, key);
  return raw ? toInteger(*raw, fallback) : fallback;
}

} // namespace vtrvalues
