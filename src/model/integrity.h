#pragma once

// Keeps the store's index relations sound: re-homes channels and talkgroups whose group
// lies in another system, and moves stored records out of the way when the scanner hands
// out an index the store already uses.

#include <QStringList>

class DebugLog;
class ProgrammingStore;

class IndexIntegrity {
public:
  IndexIntegrity(ProgrammingStore& store, DebugLog* log) : store_(store), log_(log) {}

  // Moves channels and talkgroups whose group belongs to another system into
  // "Lost Channels" / "Lost TGIDs" groups of their own system, and marks such trunk
  // frequencies deleted. Always true.
  bool checkGroupIntegrity();

  // The scanner has handed out index n for a new record: move stored records using it.
  bool checkChannelIndex(qint32 n);
  bool checkTGIDIndex(qint32 n);
  bool checkTFreqIndex(qint32 n);
  bool checkGroupIndex(qint32 n);
  bool checkSystemIndex(qint32 n);
  bool checkSiteIndex(qint32 n);

  // A listing of the whole store for diagnosis, repairing broken groups as it goes.
  // duplexLines come first; version and caption close the listing.
  QStringList integrityDump(const QStringList& duplexLines, const QString& version,
                            const QString& caption);

private:
  enum class Leaf { Channel, Talkgroup, TrunkFrequency };
  void moveLeaves(qint32 n, std::initializer_list<std::pair<Leaf, const char*>> order);
  void log(const QString& message) const;

  ProgrammingStore& store_;
  DebugLog* log_;
};
