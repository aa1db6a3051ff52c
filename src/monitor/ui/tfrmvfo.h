#pragma once

// Edits one quick VFO preset: frequency (in MHz), name, modulation, attenuator and step.
// An empty frequency becomes 25 MHz and an empty name "VFO n".

#include "monitor/vfopresets.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ModelCapabilities;

class TfrmVFO : public QDialog {
  Q_OBJECT
public:
  explicit TfrmVFO(QWidget* parent = nullptr);

  // Fills the window with preset n (from 1) for a model with these modulations.
  void openVFO(int n, const TVTVFO& preset, const QStringList& modulations);
  // The preset as the window shows it; nullopt, with why, for a frequency that is none.
  std::optional<TVTVFO> saveVFO(const ModelCapabilities& model, QString* why) const;

  QLineEdit* txtFrequency;
  QLineEdit* txtName;
  QComboBox* cmbModulation;
  QCheckBox* chkAttenuation;
  QComboBox* cmbStep;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

private:
  int number_ = 1;
};
