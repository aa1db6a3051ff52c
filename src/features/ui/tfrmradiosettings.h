#pragma once

// The radio settings dialog: key beep, priority mode, battery save, automatic gain, the
// opening message, backlight and the P25 mode, filled from what the scanner last reported
// and written back on OK.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class VantorCore;

class TfrmRadioSettings : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRadioSettings(VantorCore& core, QWidget* parent = nullptr);

  // Fills the controls from the last settings read.
  void fill();
  // OK: the write, then the dialog closes.
  void accept() override;
  // Centres each opening line in 16 characters.
  void centre();
  // Asks the scanner again; the controls follow its replies.
  void refresh();

  QComboBox* cmbRadioBeep;
  QCheckBox* chkRadioPriorityMode;
  QCheckBox* chkRadioBatterySave;
  QCheckBox* chkRadioAutoGainAnalogue;
  QCheckBox* chkRadioAutoGainDigital;
  QLineEdit* txtRadioOpening1;
  QLineEdit* txtRadioOpening2;
  QLineEdit* txtRadioOpening3;
  QLineEdit* txtRadioOpening4;
  QComboBox* cmbRadioBacklight;
  QGroupBox* grpAPCO;
  QComboBox* cmbAPCO;
  QComboBox* cmbAPCOThreshold;
  QPushButton* cmdCentre;
  QPushButton* cmdRefresh;

private:
  VantorCore& core_;
  bool refreshing_ = false;
};
