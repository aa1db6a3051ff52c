#pragma once

// Splitting a group that holds more channels or talkgroup IDs than the scanner takes in one
// group: the group keeps the first run of records, new groups of the same system and type
// take the rest.

#include <QList>
#include <QString>

class DebugLog;
class ProgrammingStore;
struct ScannerModel;

namespace groupsplit {

// The most records a group of type may hold on model: channels for "C", talkgroup IDs for
// the other types. Before a scanner has told its model (no limits known yet) 1000 channels
// and 200 talkgroup IDs are assumed, as the log says.
int limitFor(const ScannerModel& model, const QString& groupType, DebugLog& log);

struct Result {
  QList<qint32> newGroups; // in order: "<name>1", "<name>2", ...
  int moved = 0;           // records now in a new group
  QString refusal;         // why nothing was done; empty when the split ran (or was not needed)
};

// Splits the group with index groupIndex so no group holds more than limit records.
Result groupSplit(ProgrammingStore& store, qint32 groupIndex, int limit, DebugLog& log);

} // namespace groupsplit
