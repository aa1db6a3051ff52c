#pragma once

// One reply line from the scanner taken apart: the three-letter code, the payload after
// the code and its comma, and the payload's comma-separated fields. Lines are Latin-1.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ReplyLine {
  QString replyCode;
  QString replyPayload;
  QStringList replyFields;
  // The whole line without its terminator and without surrounding blanks.
  QString trimmed;
};

// Splits a received line. The terminator (CR on the serial link, CR LF from a relay that
// sends one) is dropped whether or not the transport already took it off, so the last real
// character of a payload is never lost. Empty fields are kept; a payload ending in a comma
// yields a last empty field.
ReplyLine parseReplyLine(const QByteArray& line);

// The payload split at every comma, keeping empty fields.
QStringList splitFields(const QString& payload);
