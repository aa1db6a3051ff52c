#pragma once

// What each scanner model can do and how it talks: its command set, the layouts of its
// replies and writes, its limits and which commands it has. One row per known model; a
// model name the table does not know gets a row made by the naming rules the known rows
// follow. Everything that differs between models is read from here, never from the name.

#include <QList>
#include <QString>
#include <QStringList>

enum CommandSet : int { BasicHandheld = 1, AdvancedBase = 2 };

// The family decides the record layouts, the display, the battery scale and the controls.
enum class ModelFamily {
  Base,          // command set 2: BCD996T, BCT15, UBC800XLT
  Handheld,      // command set 1: BCD396T, BR330T, UBC246T, BC3500XLT
  SmallHandheld, // the short layouts and the fixed-width display: SC230, USC230, BC246T
};

// The layout of the trunk record's reply and write.
enum class TrunkLayout {
  Base,     // no control-channel flag, no bandplan
  Handheld, // control channel, alert tone and the bandplan in the record
  Short,    // no alert tone; a shorter bandplan (the 246 models)
};

struct ModelCapabilities {
  QString name;
  int commandSet = BasicHandheld;
  ModelFamily family = ModelFamily::Handheld;
  TrunkLayout trunkLayout = TrunkLayout::Base;
  bool trunking = false;            // can hold trunked systems
  bool neverTrunks = false;         // the 3500 models: a connect clears the trunking flag
  bool p25Status = false;           // polled for P25 state
  bool audioSettings = false;       // the audio settings menu command
  bool apco = false;                // P25 settings and the APCO box; P25 systems pass the limits
  bool p25Sites = false;            // the site list offers Motorola P25; the grid's audio column
  bool weatherPriorityOnly = false; // WPR instead of WXS
  bool fewSearchBands = false;      // the search settings offer no first five bands
  int lowestFrequencyMhz = 25;
  int receptionFields = 9; // fields of a GLG reply
  int groupsPerSystem = 20;
  int sitesPerSystem = 256;
  int channelsPerGroup = 1000;
  int tgidsPerGroup = 200;

  bool isSmallHandheld() const { return family == ModelFamily::SmallHandheld; }
  // SQL and VOL queries (the small hand-helds have none).
  bool hasLevelQueries() const { return !isSmallHandheld(); }
  // The reception query GLG (the small hand-helds' display stands in for it).
  bool hasReceptionQuery() const { return !isSmallHandheld(); }
  // Lines of the opening message.
  int openingLines() const { return isSmallHandheld() ? 2 : 4; }
  // The backlight setting (BLT) exists on the hand-helds' command set only.
  bool hasBacklight() const { return commandSet != AdvancedBase; }
  // The front panel: the power/light key's letter, and the volume levels (0 to limit - 1).
  QString powerLightKey() const {
    return isSmallHandheld() ? QStringLiteral("!") : QStringLiteral("P");
  }
  int volumeLimit() const { return commandSet == AdvancedBase ? 30 : 16; }
  static constexpr int kSquelchLimit = 16;

  // The broadcast modulations ("WFM", "FMB") and the automatic gain: not on the small
  // hand-helds.
  bool hasBroadcastModulations() const { return !isSmallHandheld(); }
  bool hasAutoGain() const { return !isSmallHandheld(); }
  // The modulation choices a channel or site offers.
  QStringList modulationChoices() const;
  // The highest quick key of a system, a group and a site (each also has "None").
  int systemQuickKeys() const { return fewQuickKeys() ? 8 : 99; }
  int groupQuickKeys() const { return fewQuickKeys() ? 8 : 9; }
  int siteQuickKeys() const { return fewQuickKeys() ? 8 : 99; }

  // The small hand-helds' few keys, unless they speak the base models' command set.
  bool fewQuickKeys() const { return isSmallHandheld() && commandSet != AdvancedBase; }

  bool operator==(const ModelCapabilities&) const = default;
};

// The row for a model name: the table's, or one made by the naming rules.
ModelCapabilities capabilitiesOf(const QString& modelName);
// The rows of the models the program knows, in the table's order.
const QList<ModelCapabilities>& knownModels();
// The row the naming rules make for a name (what a model missing from the table gets).
ModelCapabilities capabilitiesByRules(const QString& modelName);
