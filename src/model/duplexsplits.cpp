/*
 * Fills a DuplexSplits table from a split file or its text, and answers duplex lookups against it.
 * load opens the file and passes at most the first mebibyte, read as Latin-1, to loadText.
 * loadText rebuilds the table line by line, while duplexOf and dumpLines only read it.
 */
#include "duplexsplits.h"

#include "base/debuglog.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {
// These header lines are skipped unread, so the first split comes from the seventh line (index 6).
constexpr int kFreeTextLines = 6;
} // namespace

bool DuplexSplits::load(const QString& path, DebugLog& log) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
    log.log(QStringLiteral("loadDuplex(): No splits file found (%1)").arg(path));
    return false;
  }
  log.log(QStringLiteral("loadDuplex(): Duplex file loading from %1").arg(path));
  // A split file is a few dozen lines; anything far larger is no split file.
  loadText(QString::fromLatin1(file.read(1 << 20)), log);
  return true;
}

void DuplexSplits::loadText(const QString& text, DebugLog& log) {
  table_.clear();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = kFreeTextLines; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty())
      continue;
    const QStringList f = line.split(QLatin1Char(','));
    // A line without exactly three fields leaves all three flags false, so it is skipped like a
    // line with a field that is not a number.
    bool ok[3] = {false, false, false};
    const QLocale c = QLocale::c();
    TVTDuplex d;
    if (f.size() == 3) {
      d.low = c.toDouble(f[0].trimmed(), &ok[0]);
      d.high = c.toDouble(f[1].trimmed(), &ok[1]);
      // Rounds to tenths: "-0.66" becomes -0.7 and "5.04" becomes 5.0.
      d.separation = std::round(c.toDouble(f[2].trimmed(), &ok[2]) * 10.0) / 10.0;
    }
    if (!(ok[0] && ok[1] && ok[2])) {
      log.log(QStringLiteral("loadDuplex(): line %1 is not low,high,separation: %2")
                  .arg(i + 1)
                  .arg(line.left(80)));
      continue;
    }
    log.log(QStringLiteral("loadDuplex(): Got new split, %1 to %2, sep %3")
                .arg(d.low)
                .arg(d.high)
                .arg(d.separation));
    table_.append(d);
  }
}

std::optional<double> DuplexSplits::duplexOf(double mhz) const {
  std::optional<double> separation;
  // Both edges are inclusive, and with no break the last match wins: 144–148 sep 0.6 followed by
  // 146–147 sep -0.6 maps 146.5 to 145.9.
  for (const TVTDuplex& d : table_)
    if (d.low <= mhz && mhz <= d.high)
      separation = d.separation;
  if (!separation)
    return std::nullopt;
  return mhz + *separation;
}

QStringList DuplexSplits::dumpLines() const {
  QStringList out;
  for (const TVTDuplex& d : table_)
    out << QStringLiteral("->D %1 to %2, sep %3").arg(d.low).arg(d.high).arg(d.separation);
  return out;
}
