#pragma once

// Builds one write line for the scanner, field by field, so that no field can change what
// the line does: names pass the name filter (printable ASCII, no comma) and are cut to the
// scanner's length, numbers are digits (with a leading minus where allowed), frequencies
// are the scanner's eight digits, and codes come from the list the caller gives. A field
// that cannot be written makes the whole line fail with the reason; such a line is never
// sent.

#include <QString>
#include <QStringList>
#include <optional>

class CommandLine {
public:
  // The names the scanners keep are at most this long.
  static constexpr int kNameLength = 16;

  explicit CommandLine(const QString& code);

  // Names cannot fail: what the filter drops is dropped.
  CommandLine& name(const QString& text, int maxLength = kNameLength);
  CommandLine& number(const QString& label, qint64 value, bool negativeAllowed = false);
  // A number given as text: digits only (and a leading minus where allowed).
  CommandLine& number(const QString& label, const QString& text, bool negativeAllowed = false);
  // Eight digits, the scanner's form of a frequency; empty for none where allowed.
  CommandLine& frequency(const QString& label, const QString& scannerForm, bool emptyAllowed);
  CommandLine& code(const QString& label, const QString& value, const QStringList& allowed);
  // A field made only of the characters allowed, at most maxLength of them (an identifier,
  // a fleet map, a position); empty where emptyAllowed.
  CommandLine& token(const QString& label, const QString& value, const QString& allowed,
                     int maxLength, bool emptyAllowed = true);
  // A decimal number with a "." and at most six decimals, without trailing zeros.
  CommandLine& decimal(const QString& label, double value);
  CommandLine& flag(bool on);
  // A field the command leaves empty.
  CommandLine& empty();

  bool ok() const { return error_.isEmpty(); }
  // Why the line cannot be written: the first field that failed, by its label.
  QString error() const { return error_; }
  // The line, or nothing when a field failed.
  std::optional<QString> text() const;

private:
  CommandLine& add(const QString& field);
  CommandLine& fail(const QString& label, const QString& why);

  QStringList fields_;
  QString error_;
};
