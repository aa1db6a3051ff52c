#include "features/lockoutfile.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

QString lockoutFrequency(const QString& text, const ModelCapabilities& model) {
  static const QRegularExpression display(QStringLiteral("^(\\d{1,4})\\.\\d{0,4}$"));
  static const QRegularExpression scanner(QStringLiteral("^\\d{8}$"));
  const QString t = text.trimmed();
  QString out;
  int mhz = 0;
  if (scanner.match(t).hasMatch()) {
    out = t;
    mhz = t.left(4).toInt();
  } else if (const QRegularExpressionMatch m = display.match(t); m.hasMatch()) {
    out = displayToScannerFreqUnchecked(t);
    mhz = m.captured(1).toInt();
  }
  // Checked here rather than by the display conversion, which turns a frequency out of
  // range into the band's lowest: locking out another frequency is worse than none.
  const int lowest = model.lowestFrequencyMhz;
  if (out.isEmpty() || mhz < lowest || mhz > 1300 || out == QLatin1String("00000000"))
    return QString();
  return out;
}

bool writeLockoutFile(const QString& path, const QStringList& lines, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    *error = file.errorString();
    return false;
  }
  for (const QString& line : lines)
    file.write(line.toLatin1() + '\n');
  if (!file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

bool readLockoutFile(const QString& path, QStringList* lines, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = file.errorString();
    return false;
  }
  lines->clear();
  // A lockout list is short; a file far larger than any list is not one.
  constexpr qint64 kLimit = 1 << 20;
  if (file.size() > kLimit) {
    *error = QStringLiteral("the file is too large to be a lockout list");
    return false;
  }
  while (!file.atEnd()) {
    const QString line = QString::fromLatin1(file.readLine()).trimmed();
    if (!line.isEmpty())
      lines->append(line);
  }
  return true;
}
