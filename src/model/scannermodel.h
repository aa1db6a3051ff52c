#pragma once

// What the program knows about the connected (or last connected) scanner model:
// its command set, its capacity and which features it has.

#include <QString>

class DebugLog;

enum CommandSet : int { BasicHandheld = 1, AdvancedBase = 2 };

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

  // Applies the model-selection rules to a model name from an MDL reply.
  void selectCommandSet(const QString& modelName, DebugLog* log = nullptr);
  // Restores what the settings remember: the name, the command set and trunking.
  void restore(const QString& modelName, int lastCommandSet);

  // The small hand-helds with the shorter command and reply layouts.
  bool isSmallHandheld() const;
  static bool isSmallHandheld(const QString& modelName);
};

// "Advanced (Base)" or "Basic (Handheld)".
QString commandSetName(int commandSet);
