/*
 * Builds one comma-separated command line for the scanner. The constructor requires a code of
 * three capital letters, and each builder method appends exactly one field. A field that is
 * rejected is replaced by an empty placeholder through fail, so the fields after it keep their
 * positions while the line is marked bad. Only the reason from the first failure is kept. text()
 * returns nothing once any field has failed, so a caller cannot send a line that is partly valid.
 */
#include "commandline.h"

#include "model/codes.h"

#include <QtNumeric>

namespace {

bool isDigits(const QString& text) {
  // Empty text has no digits, so "" and a lone "-" both fail as numbers.
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

} // namespace

CommandLine::CommandLine(const QString& code) {
  // The code is the program's own, but it too must not carry a separator or line end.
  bool letters = code.size() == 3;
  for (const QChar c : code)
    letters = letters && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
  if (!letters)
    fail(QStringLiteral("command"), QStringLiteral("is not a command code: ") + code);
  // A bad code is still appended as the first field. The recorded error is what keeps the line
  // from being sent.
  fields_ << code;
}

CommandLine& CommandLine::add(const QString& field) {
  fields_ << field;
  return *this;
}

CommandLine& CommandLine::fail(const QString& label, const QString& why) {
  // Later failures do not overwrite the first reason.
  if (error_.isEmpty())
    error_ = label + QLatin1Char(' ') + why;
  // The empty placeholder keeps the count and order of the fields the same as on a line that
  // succeeds.
  fields_ << QString();
  return *this;
}

CommandLine& CommandLine::name(const QString& text, int maxLength) {
  // The filter runs before the cut, so characters it drops do not count toward maxLength.
  return add(filterName(text).left(maxLength));
}

CommandLine& CommandLine::number(const QString& label, qint64 value, bool negativeAllowed) {
  // With negatives not allowed, -5 fails with "may not be negative: -5".
  if (value < 0 && !negativeAllowed)
    return fail(label, QStringLiteral("may not be negative: ") + QString::number(value));
  return add(QString::number(value));
}

CommandLine& CommandLine::number(const QString& label, const QString& text, bool negativeAllowed) {
  const QString t = text.trimmed();
  // A leading minus counts only when it is allowed. "-12" then passes and is written as "-12",
  // while "+12" and "1 2" always fail. The trimmed text is what gets written.
  const bool negative = negativeAllowed && t.startsWith(QLatin1Char('-'));
  if (!isDigits(negative ? t.mid(1) : t))
    return fail(label, QStringLiteral("is not a number: \"") + text + QLatin1Char('"'));
  return add(t);
}

CommandLine& CommandLine::frequency(const QString& label, const QString& scannerForm,
                                    bool emptyAllowed) {
  const QString t = scannerForm.trimmed();
  // Empty text is accepted only when allowed. Otherwise it fails the length test below.
  if (t.isEmpty() && emptyAllowed)
    return add(QString());
  // Exactly eight digits are needed. Text with a decimal point or of any other length fails.
  if (t.size() != 8 || !isDigits(t))
    return fail(label, QStringLiteral("is not a frequency: \"") + scannerForm + QLatin1Char('"'));
  return add(t);
}

CommandLine& CommandLine::code(const QString& label, const QString& value,
                               const QStringList& allowed) {
  // The value must match an allowed entry exactly, case included.
  if (!allowed.contains(value))
    return fail(label, QStringLiteral("is not one of ") + allowed.join(QStringLiteral(", ")) +
                           QStringLiteral(": \"") + value + QLatin1Char('"'));
  return add(value);
}

CommandLine& CommandLine::token(const QString& label, const QString& value, const QString& allowed,
                                int maxLength, bool emptyAllowed) {
  const QString t = value.trimmed();
  if (t.isEmpty() && !emptyAllowed)
    return fail(label, QStringLiteral("is empty"));
  // Length is checked before the characters, so a value that is too long is reported as too long
  // even if it also holds a bad character.
  if (t.size() > maxLength)
    return fail(label, QStringLiteral("is longer than %1 characters: \"").arg(maxLength) + value +
                           QLatin1Char('"'));
  for (const QChar c : t)
    if (!allowed.contains(c))
      return fail(label,
                  QStringLiteral("holds a character it may not: \"") + value + QLatin1Char('"'));
  return add(t);
}

CommandLine& CommandLine::decimal(const QString& label, double value) {
  if (!qIsFinite(value))
    return fail(label, QStringLiteral("is not a number"));
  // Fixed six decimals, then trimming: 12.5 gives "12.500000" and then "12.5", and 3.0 gives
  // "3.000000", "3." and then "3".
  QString t = QString::number(value, 'f', 6);
  while (t.endsWith(QLatin1Char('0')))
    t.chop(1);
  if (t.endsWith(QLatin1Char('.')))
    t.chop(1);
  // A tiny negative such as -0.0000001 prints as "-0.000000" and trims to "-0", which is written
  // as "0".
  if (t == QLatin1String("-0"))
    t = QStringLiteral("0");
  return add(t);
}

CommandLine& CommandLine::flag(bool on) {
  return add(on ? QStringLiteral("1") : QStringLiteral("0"));
}

CommandLine& CommandLine::empty() {
  return add(QString());
}

std::optional<QString> CommandLine::text() const {
  if (!ok())
    return std::nullopt;
  // Fields are joined with commas. A name cannot hold a comma because of the name filter.
  return fields_.join(QLatin1Char(','));
}
