#include "vtrsections.h"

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
  return QByteArray::number(value, 'g', 15);
}

qint32 toInteger(const QByteArray& raw, qint32 fallback) {
  bool ok = false;
  const qint32 v = raw.toInt(&ok);
  return ok ? v : fallback;
}

bool toFlag(const QByteArray& raw, bool fallback) {
  bool ok = false;
  const qint32 v = raw.toInt(&ok);
  return ok ? v != 0 : fallback;
}

double toNumber(const QByteArray& raw, double fallback) {
  bool ok = false;
  const double v = raw.toDouble(&ok);
  return ok ? v : fallback;
}

QString toName(const QByteArray& raw) {
  if (!raw.contains('"'))
    return QString::fromLatin1(raw);
  return raw.size() < 2 ? QString() : QString::fromLatin1(raw.sliced(1, raw.size() - 2));
}

qint32 integerAt(const VtrDocument& doc, QByteArrayView section, QByteArrayView key,
                 qint32 fallback) {
  const QByteArray* raw = doc.value(section, key);
  return raw ? toInteger(*raw, fallback) : fallback;
}

} // namespace vtrvalues
