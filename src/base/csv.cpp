#include "csv.h"

namespace csv {

QString field(const QString& text) {
  const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  if (!quote)
    return text;
  QString out = text;
  out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString line(const QStringList& fields) {
  QString out;
  for (qsizetype n = 0; n < fields.size(); ++n) {
    if (n > 0)
      out += QLatin1Char(',');
    out += field(fields[n]);
  }
  return out;
}

QList<QStringList> records(const QString& text) {
  QList<QStringList> out;
  QStringList record;
  QString current;
  bool quoted = false;
  bool atFieldStart = true;
  const auto endRecord = [&] {
    record << current;
    out << record;
    record.clear();
    current.clear();
    atFieldStart = true;
  };
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
          current += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        current += c;
      }
      continue;
    }
    if (c == QLatin1Char('"') && atFieldStart) {
      quoted = true;
      atFieldStart = false;
    } else if (c == QLatin1Char(',')) {
      record << current;
      current.clear();
      atFieldStart = true;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
        ++i;
      endRecord();
    } else {
      // A quote inside an unquoted field is kept as it stands, as older files wrote it.
      current += c;
      atFieldStart = false;
    }
  }
  if (!current.isEmpty() || !record.isEmpty() || quoted)
    endRecord();
  return out;
}

} // namespace csv
