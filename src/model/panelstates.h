#pragma once

// What the property panels show for a selected system, group or site: plain values that
// the windows put into their controls, so the rules can be tested without them.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// A bandplan as the panels show it: bases and steps in display form, offsets as numbers.
struct BandplanView {
  std::array<QString, 3> base;
  std::array<QString, 3> step;
  std::array<QString, 3> offset;
  bool operator==(const BandplanView&) const = default;
};

// The trunk box of the system panel: what it shows and what Save takes from it.
struct TrunkBoxValues {
  int trunkModeEntry = 0;
  bool statusBit = false;
  bool endCode = false;
  bool afs = false;
  bool iCall = false;
  bool controlChannel = false;
  int alertEntry = 0;
  int alertLevelEntry = 0;
  int fleetMapEntry = 0;
};

struct SystemPanelState {
  QString caption;
  QString name;
  int quickKeyEntry = 0; // 0 is "None", entry k + 1 is quick key k
  qint32 hold = 0;
  qint32 delay = 0;
  bool lockout = false;
  bool dataSkip = false;
  int recordEntry = 0;
  int typeEntry = 0;
  bool showQuickKey = true;
  bool showRecord = false;
  bool showTrunkBox = false;

  // The trunk box, when the system has a trunk record.
  bool hasTrunk = false;
  TrunkBoxValues trunk;
  QString apco;
  int apcoThresholdEntry = 0;
  // Visibility that needs a trunk record; nullopt leaves the controls as they were.
  std::optional<bool> showApco;
  std::optional<bool> showAfs;
  std::optional<bool> showFleetMap;
  std::optional<bool> showMotorolaOptions; // status bit, end code, I-Call, control channel

  // Group quick keys 1 to 9 then 0: the box state and the name of the group on that key.
  enum class KeyState { Unticked, Ticked, Greyed };
  std::array<KeyState, 10> keys{};
  std::array<QString, 10> keyHints;
};

struct GroupPanelState {
  QString caption;
  QString name;
  int quickKeyEntry = 0;
  bool lockout = false;
  QString gridCaption;
};

struct SitePanelState {
  QString caption;
  bool showSiteControls = true; // false for a trunked system's own trunk frequencies
  QString name;
  int quickKeyEntry = 0;
  bool lockout = false;
  bool attenuation = false;
  bool controlChannel = false;
  qint32 holdTime = 0;
  QString modulation;
  QString apco;
  int apcoThresholdEntry = 0;
  bool showApco = false;
  QStringList siteTypes;                // the entries of the site type list
  std::optional<bool> siteTypesEnabled; // nullopt leaves it as it was
  int siteTypeEntry = 0;
  std::optional<bool> showBandplan;     // nullopt leaves the bandplan box as it was
  std::optional<BandplanView> bandplan; // the values, when there is a bandplan record
  bool showBandplanButtons = false;     // the trunk-frequency node's own Save and Cancel
};

// Menu items that follow the selection and the grid's mode.
struct MenuStates {
  bool setToneAndModulation = false;
  bool duplex = false;
  bool tune = false;
  bool copyAndMove = false;
  bool newSystem = true;
  bool newGroup = false;
  bool newSite = false;
  bool deleteNode = false;
  bool operator==(const MenuStates&) const = default;
};

// What the user has in a panel when Save is pressed.
struct SystemPanelValues {
  QString name;
  int quickKeyEntry = 0;
  QString hold;
  QString delay;
  bool lockout = false;
  bool dataSkip = false;
  int recordEntry = 0;
  // The type entry, only when the user chose one: a save leaves the stored type otherwise.
  std::optional<int> typeEntry;
  std::array<SystemPanelState::KeyState, 10> keys{};
  // The trunk box; taken only into a trunk record the system already has.
  TrunkBoxValues trunk;
  // The APCO boxes; nullopt when they show no entry, which leaves the stored values.
  std::optional<QString> apco;
  std::optional<int> apcoThresholdEntry;
};

struct GroupPanelValues {
  QString name;
  int quickKeyEntry = 0;
  bool lockout = false;
};

struct SitePanelValues {
  QString name;
  int quickKeyEntry = 0;
  bool lockout = false;
  bool attenuation = false;
  bool controlChannel = false;
  QString holdTime;
  QString modulation;
  int siteTypeEntry = 0;
  std::optional<QString> apco;
  std::optional<int> apcoThresholdEntry;
  // The bandplan boxes, when they are shown.
  std::optional<BandplanView> bandplan;
};
