#pragma once

// Finding channels that share a frequency and talkgroup IDs that share an ID, over one of
// several scopes, and searching names, frequencies and IDs for a text. Records with the
// deleted mark, or in a deleted group or system, are never found.

#include <QByteArray>
#include <QList>
#include <QString>

class DebugLog;
class ProgrammingStore;

namespace duplicates {

enum Scope {
  AllSystems = 0,
  CurrentSystem = 1,
  CurrentGroup = 2,
  ConventionalSystems = 5,
  TrunkedSystems = 6,
  Search = 10,
};

struct Row {
  QString system;
  QString group;
  QString name;
  QString frequency; // display form, or the talkgroup ID
  QString tone;      // the tone's name, "n/a" for a talkgroup ID
  qint32 index = -1; // the channel's or talkgroup ID's
  bool isTalkgroup() const { return tone == QLatin1String("n/a"); }
  bool operator==(const Row&) const = default;
};

// The titles of the window and of its list for a scope; systemName and groupName are the
// current system's and group's.
QString windowTitle(int scope, const QString& systemName, const QString& groupName);
QString listTitle(int scope);

// Every talkgroup ID whose ID another in scope has, then every channel whose frequency
// another in scope has, in store order. One pass over each table.
QList<Row> findDups(const ProgrammingStore& store, int scope, qint32 systemIndex, qint32 groupIndex,
                    DebugLog& log);
// Talkgroup IDs whose name or ID, and channels whose name or display frequency, hold text
// (letter case aside).
QList<Row> search(const ProgrammingStore& store, const QString& text);

// The rows as CSV: "system,group,channel,frequency,tone", then a line per row, fields quoted
// where they need it.
QByteArray csvOf(const QList<Row>& rows);

} // namespace duplicates
