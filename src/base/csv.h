#pragma once

// Comma-separated text as RFC 4180 writes it: a field is quoted only when it holds a comma,
// a quote or a line break, and quotes inside are doubled. The reader takes quoted and plain
// files alike, CR LF or LF line ends, and a final line end without an empty record after it.

#include <QList>
#include <QString>
#include <QStringList>

namespace csv {

QString field(const QString& text);
// The fields joined by commas, without a line end.
QString line(const QStringList& fields);
// Every record of text; a line break inside quotes belongs to its field.
QList<QStringList> records(const QString& text);

// The records of text one at a time, for files too large to hold split up all at once.
class Reader {
public:
  explicit Reader(const QString& text) : text_(text) {}
  // The next record into fields; false at the end of the text.
  bool next(QStringList& fields);

private:
  const QString& text_;
  qsizetype at_ = 0;
};

} // namespace csv
