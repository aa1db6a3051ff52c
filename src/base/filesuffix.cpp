#include "filesuffix.h"

#include <QFileInfo>
#include <QRegularExpression>

QString withFilterSuffix(const QString& path, const QString& filter) {
  // Empty paths, folder paths and names that already have a suffix are returned unchanged.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty() || path.endsWith(QLatin1Char('/')))
    return path;
  // Only the first "*.ext" of the first filter counts, so "*" alone matches nothing.
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
  const QString first = filter.section(QStringLiteral(";;"), 0, 0);
  const QRegularExpressionMatch m = pattern.match(first);
  if (!m.hasMatch())
    return path;
  return path + QLatin1Char('.') + m.captured(1);
}
