#pragma once

// The ten tone-out entries; rows 1 to 9 are entries 1 to 9, row 10 is entry 0. Each row: a
// name, the frequency (display form), modulation, delay, alert tone and level, the two tones
// in hertz, attenuation and record (the record flag only where the model keeps it).

#include "features/toneoutsettings.h"
#include "searchwindow.h"

#include <array>

struct ModelCapabilities;

class TfrmToneOut : public SearchWindow {
  Q_OBJECT
public:
  TfrmToneOut(Prompter& prompter, QWidget* parent = nullptr);

  void show(const ToneOutSettings::Entries& entries, bool hasRecord);
  // nullopt (with why) when a frequency or a delay cannot be read.
  std::optional<ToneOutSettings::Entries> values(const ModelCapabilities& model,
                                                 QString* why) const;

  struct Row {
    QLineEdit* txtName;
    QLineEdit* txtStart;
    QComboBox* cmbMod;
    QLineEdit* txtDelay;
    QComboBox* cmbAlert;
    QComboBox* cmbVol;
    QLineEdit* txtToneA;
    QLineEdit* txtToneB;
    QCheckBox* chkAtt;
    QCheckBox* chkRec;
  };
  // By entry: rows[0] is row 10.
  std::array<Row, ToneOutSettings::kEntries> rows{};
};
