#pragma once

// What the program knows about the connected (or last connected) scanner: its name and
// firmware, the command set in use, the limits (0 until the scanner has answered MDL) and
// the flags a connect sets. What the model can do comes from its capability row.

#include "modelcapabilities.h"

#include <QString>

class DebugLog;

struct ScannerModel {
  QString name = QStringLiteral("BCD396T");
  QString firmware;
  int commandSet = BasicHandheld;
  bool trunking = false;
  bool p25Status = false;
  bool locationSupport = false; // no supported model holds GPS locations
  bool audioSettings = false;
  int volumeMaximum = 16;
  int groupsPerSystem = 0; // limits stay 0 until a scanner has answered MDL
  int sitesPerSystem = 0;
  int channelsPerGroup = 0;
  int tgidsPerGroup = 0;

  // Takes the model that answered MDL: its command set, limits and flags.
  void selectCommandSet(const QString& modelName, DebugLog* log = nullptr);
  // Restores what the settings remember: the name, the command set and trunking.
  void restore(const QString& modelName, int lastCommandSet);

  // The capability row of the model.
  ModelCapabilities capabilities() const { return capabilitiesOf(name); }
  bool isSmallHandheld() const { return capabilities().isSmallHandheld(); }
};

// "Advanced (Base)" or "Basic (Handheld)".
QString commandSetName(int commandSet);
