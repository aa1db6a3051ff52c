#pragma once

// The import of one RadioReference trunked system or conventional category into the store,
// from its feed reply: the system, its sites or trunk-frequency group, trunk frequencies,
// bandplans, talkgroup groups and talkgroups, or a conventional system of one group.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DebugLog;
class ProgrammingStore;
class RrDocument;
struct ScannerModel;

struct RrImportOptions {
  bool skipInput = false;        // no channels for input frequencies
  bool lockoutEncrypted = false; // lock out encrypted talkgroups
  bool record = true;            // the record flag of every channel and talkgroup
  int scanSearch = 0;            // the new trunk record's ID search/scan entry
  bool tagFromDisplay = true;    // name channels from the display tag when there is one
};

// The sites and talkgroup groups of a trunked system, as the selection window lists them.
struct RrSelection {
  struct Entry {
    QString caption;
    int count = 0; // talkgroups of a group
    bool ticked = true;
  };
  std::vector<Entry> sites;
  std::vector<Entry> groups;
  bool ignoreLimits = false;

  static constexpr int kMostSites = 256;
  static constexpr int kMostGroups = 20;
  static constexpr int kMostTalkgroups = 200;
  int sitesTicked() const;
  int groupsTicked() const;
  // The window's three lines and whether OK may be pressed.
  QString siteLine() const;
  QString groupLine() const;
  QString tooManyLine() const;
  bool acceptable() const;
};

class RrImport {
public:
  RrImport(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
           RrImportOptions options);

  // A conventional category: the system and its group "Imported" with a channel per
  // frequency (and its input). Everything is read before anything is added: a reply that
  // cannot be read adds nothing and says why.
  std::optional<QString> importConventional(const RrDocument& reply, const QString& name);

  // The sites and groups a trunked system's reply offers.
  static RrSelection selectionFor(const RrDocument& reply);
  // A trunked system of rowType ("MOT2/M82S", "EDW", ...), with what selection ticks.
  void importTrunked(const RrDocument& reply, const QString& rowType, const RrSelection& selection);

private:
  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  RrImportOptions options_;
};
