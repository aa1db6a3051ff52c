/*
 * Shared helpers for readers of other programs' files: cutting bytes into lines and fields,
 * telling text from other kinds of file, and turning frequencies, names, talkgroup IDs and
 * modulations into what the grid accepts, by way of gridFrequency, gridName and the model's
 * capabilities.
 */
#include "foreignfields.h"

#include "model/codes.h"
#include "model/gridrows.h"
#include "model/modelcapabilities.h"

namespace foreignfields {

QString unquoted(const QString& field) {
  const QChar quote = QLatin1Char('"');
  // A lone quote, size 1, is kept as it is.
  if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
    return field.mid(1, field.size() - 2);
  return field;
}

QStringList splitRecord(const QString& line) {
  // Quotes do not protect commas: "a,b" becomes the two fields "a and b", neither of them
  // unquoted.
  QStringList fields = line.split(QLatin1Char(','));
  for (QString& f : fields)
    f = unquoted(f);
  return fields;
}

QStringList fileLines(const QByteArray& bytes) {
  // Latin-1 maps every byte to one character, so no byte is lost or rejected.
  QString text = QString::fromLatin1(bytes);
  // CRLF first, so it becomes one line end and not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A final line end starts no line of its own.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

bool looksLikeText(const QByteArray& bytes) {
  if (bytes.contains('\0'))
    return false;
  qsizetype control = 0;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 && u != '\r' && u != '\n' && u != '\t')
      ++control;
  }
  // A stray control character or two is a damaged text file; more is another kind of file.
  return control * 20 <= bytes.size();
}

QString fieldOr(const QStringList& fields, int position, const QString& fallback) {
  const QString text = fields.value(position).trimmed();
  return text.isEmpty() ? fallback : text;
}

qint32 integerAt(const QStringList& fields, int position, qint32 fallback) {
  return integerOr(fields.value(position), fallback);
}

std::optional<QString> frequency(const QString& text, const ModelCapabilities& model) {
  const QString t = text.trimmed();
  // Eight characters without a point are the scanner form: "01552350" becomes "155.2350" (the
  // first four digits as megahertz, then the rest) and goes through gridFrequency like the others.
  const bool scannerForm = t.size() == 8 && !t.contains(QLatin1Char('.'));
  if (!scannerForm)
    return gridFrequency(t, model);
  bool ok = false;
  const int mhz = t.left(4).toInt(&ok);
  if (!ok || t.mid(4).toInt() < 0 || digitsOnly(t) != t)
    return std::nullopt;
  return gridFrequency(QString::number(mhz) + QLatin1Char('.') + t.mid(4), model);
}

QString frequencyProblem(const QString& text, const ModelCapabilities& model) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return QStringLiteral("no frequency");
  // The quoted text is cut to 40 characters.
  return QStringLiteral("\"%1\" is no frequency the %2 receives").arg(t.left(40), model.name);
}

QString name(const QString& text) {
  return gridName(text.trimmed());
}

std::optional<QString> talkgroupId(const QString& text) {
  QString id;
  // Only ASCII digits, "-" and "i" are kept, so digits of other scripts are dropped too: "TG
  // 1234i" gives "1234i".
  for (QChar c : text)
    if (c.isDigit() && c.unicode() < 128)
      id.append(c);
    else if (c == QLatin1Char('-') || c == QLatin1Char('i'))
      id.append(c);
  if (digitsOnly(id).isEmpty())
    return std::nullopt;
  return id;
}

std::optional<QString> modulation(const QString& text, const ModelCapabilities& model) {
  // Compared after trimming and upper-casing, so " fm " matches FM when the model lists it.
  const QString code = text.trimmed().toUpper();
  if (model.modulationChoices().contains(code))
    return code;
  return std::nullopt;
}

} // namespace foreignfields
