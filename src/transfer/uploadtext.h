#pragma once

// Small text helpers shared by the upload's files: numbers and quoted names in its log lines
// and messages.

#include <QString>

namespace uploadtext {

inline QString n(qint64 v) {
  return QString::number(v);
}

inline QString quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace uploadtext
