#pragma once

// Reads a loaded programming document into the store: every record takes a fresh index
// above everything held, references move with their parents, and a document made for the
// other command set is converted on the way (sites flattened into a frequency group for
// the hand-helds, frequency groups lifted into sites for the bases). One step per table,
// in the order the references need.

#include "vtrdocument.h"

#include <QHash>
#include <QList>

class DebugLog;
class ProgrammingStore;
class Prompter;
class StatusBoard;
struct ScannerModel;

class VtrMerge {
public:
  VtrMerge(ProgrammingStore& store, const ScannerModel& model, DebugLog& log, Prompter& prompter,
           StatusBoard* status);

  // False, with the store and its base index as they were, when the user declined the
  // conversion.
  bool read(VtrDocument doc);

  // The document's sections of one type, numbered 0..count.
  struct Range {
    const char* type;
    int count;
    QByteArray name(int n) const;
  };

private:
  void reserveIndexes();
  bool flattenSites();
  void liftToSites();
  void readSystems();
  void readGroups();
  void readChannels();
  void readTrunks();
  void readSites();
  void readTrunkFrequencies();
  void readTalkgroups();
  void readBandplans();
  void status(const QString& text, bool alsoLog = false);
  int bandplanSet(int n) const;

  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  Prompter& prompter_;
  StatusBoard* status_;

  VtrDocument doc_;
  int currentSet_ = 1;
  Range systems_{"system", -1}, groups_{"group", -1}, channels_{"channel", -1},
      trunks_{"trunk", -1}, sites_{"site", -1}, tfreqs_{"tfreq", -1}, tgids_{"tgid", -1},
      bandplans_{"bandplan", -1};
  // Lifting frequency groups into sites moved the trunk frequencies already.
  bool skipTrunkFrequencyMoves_ = false;
  // Old index -> new index of every parent; the first parent with an old index wins.
  QHash<qint32, qint32> systemMoves_, groupMoves_, siteMoves_;
  QHash<int, qint32> siteBandplanMoves_; // bandplan section -> its site's new index
};
