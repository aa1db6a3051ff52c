/*
 * Writes and reads comma-separated text. field quotes a value only when it must, and line joins
 * such fields. Reader walks the text with a cursor, at_, that persists between next() calls, and
 * records() simply calls next() until it returns false. Reader holds a reference to the text, so
 * the text must outlive the reader.
 */
#include "csv.h"

namespace csv {

// For example, a,"b needs quoting: its quote is doubled and the whole is wrapped, giving "a,""b".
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

bool Reader::next(QStringList& record) {
  record.clear();
  const qsizetype size = text_.size();
  // Once a final line end has been consumed, at_ equals size, so "a,b\n" yields ["a","b"] and then
  // false, with no empty record after it.
  if (at_ >= size)
    return false;
  QString current;
  bool quoted = false;
  bool atFieldStart = true;
  for (; at_ < size; ++at_) {
    const QChar c = text_[at_];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        // Inside quotes, a doubled quote yields one quote. A lone quote ends quoting, and any
        // characters after it up to the next comma are appended as plain text.
        if (at_ + 1 < size && text_[at_ + 1] == QLatin1Char('"')) {
          current += c;
          ++at_;
        } else {
          quoted = false;
        }
      } else {
        current += c;
      }
      continue;
    }
    // A quote opens quoting only as the field's first character.
    if (c == QLatin1Char('"') && atFieldStart) {
      quoted = true;
      atFieldStart = false;
    } else if (c == QLatin1Char(',')) {
      record << current;
      current.clear();
      atFieldStart = true;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // CR LF counts as one line end. at_ is left past it, so the next call starts on the
      // following record.
      if (c == QLatin1Char('\r') && at_ + 1 < size && text_[at_ + 1] == QLatin1Char('\n'))
        ++at_;
      ++at_;
      record << current;
      return true;
    } else {
      // A quote inside an unquoted field is kept as it stands, as older files wrote it.
      current += c;
      atFieldStart = false;
    }
  }
  // The last record, when the text does not end with a line end.
  record << current;
  return true;
}

QList<QStringList> records(const QString& text) {
  QList<QStringList> out;
  Reader reader(text);
  for (QStringList record; reader.next(record);)
    out << record;
  return out;
}

} // namespace csv
