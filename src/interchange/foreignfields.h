#pragma once

// Reading fields of files made by other programs: the common rules of the memory-file and
// ".usd" readers, and the checks every imported value passes before it becomes a record.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct ModelCapabilities;

namespace foreignfields {

// A field quoted as a whole loses its quotes; a quote anywhere else is part of the value
// (12" spkr).
QString unquoted(const QString& field);
// A line cut at every comma (these files know no quoting rules), each field unquoted.
QStringList splitRecord(const QString& line);

// The lines of a file: any line end, nothing trimmed, the empty ones kept so the line
// numbers in messages match an editor's.
QStringList fileLines(const QByteArray& bytes);
// A file another program wrote as text. Bytes with NULs or mostly control characters are
// no such file (a picture, an archive, a file of another kind given by mistake).
bool looksLikeText(const QByteArray& bytes);

// The field at position, or fallback when the line is shorter or the field empty.
QString fieldOr(const QStringList& fields, int position, const QString& fallback);
// The field as a whole number; fallback when missing or no number.
qint32 integerAt(const QStringList& fields, int position, qint32 fallback);

// A frequency in scanner form: display form ("155.2350") or whole megahertz ("155") as the
// grid takes them, eight digits as they stand. nullopt when it is no number or the scanner
// cannot receive it.
std::optional<QString> frequency(const QString& text, const ModelCapabilities& model);
// Why frequency() took no frequency from text.
QString frequencyProblem(const QString& text, const ModelCapabilities& model);
// A record name as the scanner takes it: the name filter, at most 16 characters.
QString name(const QString& text);
// A talkgroup ID keeps its digits, "-" and "i"; nullopt when nothing is left.
std::optional<QString> talkgroupId(const QString& text);
// A modulation the model knows, in capitals; nullopt for one it does not.
std::optional<QString> modulation(const QString& text, const ModelCapabilities& model);

} // namespace foreignfields
