#pragma once

// Small text helpers shared by the transfers' files: numbers, quoted names and replies in
// their log lines and messages.

#include <QString>

namespace uploadtext {

inline QString n(qint64 v) {
  return QString::number(v);
}

// A reply as the messages quote it: "SIN,OK", or "ERR" alone.
inline QString replyText(const QString& code, const QString& payload) {
  return payload.isEmpty() ? code : code + QLatin1Char(',') + payload;
}

inline QString quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace uploadtext
