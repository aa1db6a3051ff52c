#pragma once

// What distinguishes one simulated scanner model from another: its family (which reply
// layouts it uses), its memory size, its display and the queries it knows.

#include <QString>
#include <QStringList>

namespace vsim {

enum class Family {
  AdvancedBase,  // BCD996T, UBCD996T, BCT15, UBC800XLT
  BasicHandheld, // BCD396T, BR330T, UBC246T and the conventional-only 3500
  SmallHandheld, // BC246T, SC230, USC230
};

struct Profile {
  QString model;
  QString firmware;
  Family family = Family::AdvancedBase;
  int capacity = 6000;        // records in the one index space
  bool trunking = true;       // trunked system types and TRN, GID
  bool p25 = false;           // P25 query and P25 system types
  bool glg = true;            // the small hand-helds have no reception query
  bool glgExtraField = false; // UBC800XLT adds a last field to GLG
  bool shortTrunk = false;    // the 246 models' trunk record: no alert tone, a shorter plan
  bool fixedDisplay = false;  // STS as fixed-width display text
  int displayLines = 8;
  int volumeMaximum = 29;
  int squelchMaximum = 15;
  int batteryRaw = 640; // what BAV answers
  // Commands this unit answers with a bare "ERR", as firmware without them does.
  QStringList unknownCommands;

  bool advanced() const { return family == Family::AdvancedBase; }
  bool small() const { return family == Family::SmallHandheld; }
  // System types CSY accepts.
  QStringList systemTypes() const;
  // Modulations a channel or system may carry.
  QStringList modulations() const;
  // Keys KEY accepts.
  QString keys() const;
};

// The profile for a model name, or nullopt-like empty model when unknown.
bool profileFor(const QString& model, Profile* out);
QStringList knownModels();

} // namespace vsim
