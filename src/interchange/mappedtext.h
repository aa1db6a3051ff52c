#pragma once

// Delimited text of any layout, imported by a mapping: each destination field of a channel
// or a talkgroup ID takes one column of the file, or none. The mapping can be kept as a
// template (INI text) to use again on files of the same layout, in the window or from the
// command line.

#include "importreport.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;
class ProgrammingStore;
struct ModelCapabilities;

namespace mappedtext {

// The source of a destination field that takes no column.
QString skipField();

// The destination fields of a conventional channel, or of a talkgroup ID.
QStringList destinationFields(bool conventional);

// The delimiters offered, as the window names them, and their characters.
QStringList delimiterNames();
QChar delimiterOf(int position);
int delimiterPosition(QChar delimiter);
// The delimiter of a first line: of space, ";", ":", tab and ",", the last found wins;
// "," when none is there.
QChar guessDelimiter(const QString& firstLine);
// A line cut at the delimiter; with ignoreConsecutive, empty fields are dropped.
QStringList splitLine(const QString& line, QChar delimiter, bool ignoreConsecutive);

// How a file is read and which column each destination field takes (-1: none).
struct Mapping {
  QChar delimiter = QLatin1Char(',');
  bool skipFirst = false; // the first line is a header
  bool ignoreConsecutive = false;
  QList<int> columns;
};

// The sources the mapping offers: a name per column of the first line (its text when it is a
// header, "Field n" otherwise) followed by " (n)", then the skip entry.
QStringList sourceChoices(const QString& firstLine, const Mapping& how);
// The column a source names (from 0), or -1 for one without a bracketed number.
int sourceColumn(const QString& source);

// The values of a line's destination fields; empty where the line is short or none is mapped.
QStringList mappedValues(const QStringList& fields, const QList<int>& columns);

// The lines of a file: any line end, blank lines kept out.
QStringList textLines(const QByteArray& bytes);

struct Preview {
  QString caption; // "File contains 120 lines. Showing first 20 lines."
  QList<QStringList> rows;
};
Preview preview(const QStringList& lines, const Mapping& how);

// Where the records go: a new system "Imported" of systemType with a group "Import Group",
// or an existing group.
struct Target {
  QString systemType = QStringLiteral("CNV");
  qint32 systemIndex = -1;
  qint32 groupIndex = -1; // -1: a new system and group
};

// The targets a window offers: a new system and group first, then every group of every
// system not marked deleted, as "<type>: <system> / <group>". A trunked system's groups of
// trunk frequencies take no talkgroup IDs and are left out.
struct TargetChoice {
  QString caption;
  Target target;
};
QList<TargetChoice> importTargets(const ProgrammingStore& store);

struct Imported {
  ImportReport report;
  qint32 groupIndex = -1; // the group the records went into
};

// Adds a channel (conventional target) or talkgroup ID (trunked) per line. Lines whose
// frequency or ID cannot be used are skipped and reported. The caller rebuilds the tree.
Imported importCSV(ProgrammingStore& store, const QStringList& lines, const Mapping& how,
                   const Target& target, const ModelCapabilities& model, DebugLog& log);

// A saved mapping: the source shown for each destination row, and the way the file is read
// (absent in templates from older versions, which held the rows alone).
struct MappingTemplate {
  QStringList rows;
  std::optional<QChar> delimiter;
  std::optional<bool> skipFirst;
  std::optional<bool> ignoreConsecutive;
  QString systemType; // empty when the template does not say
};
QString templateText(const MappingTemplate& t);
// nullopt, with why in error, for text that is no template.
std::optional<MappingTemplate> parseTemplate(const QString& text, QString* error);
// The columns of a template's rows.
QList<int> templateColumns(const MappingTemplate& t);

} // namespace mappedtext
