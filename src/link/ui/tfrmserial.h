#pragma once

// The serial options window: the serial port or the relay server (one of the two), the
// poll rate, and automatic detection of a scanner on the listed ports. OK keeps the
// settings and makes them take effect at once.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VantorCore;

class TfrmSerial : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSerial(VantorCore* core, QWidget* parent = nullptr);

  // The main window's debug switches, ticked while detection runs (the log is used
  // directly without them).
  void setDebugSwitches(QCheckBox* debugging, QCheckBox* serial) {
    debugging_ = debugging;
    debugSerial_ = serial;
  }

  // Fills the controls from the settings and the system's port list.
  void showSettings();
  // Keeps the settings and applies them to the link.
  void applySettings();

  QRadioButton* chkSerial = nullptr;
  QGroupBox* grpSerial = nullptr;
  QComboBox* cmbPort = nullptr;
  QComboBox* cmbBaud = nullptr;
  QPushButton* cmdDetectScanner = nullptr;
  QLabel* lblStatus = nullptr;
  QRadioButton* chkNetwork = nullptr;
  QGroupBox* grpNetwork = nullptr;
  QComboBox* cmbServerIP = nullptr;
  QLineEdit* txtServerPort = nullptr;
  QLineEdit* txtUser = nullptr;
  QLineEdit* txtPass = nullptr;
  QComboBox* cmbRadioPollRate = nullptr;
  QCheckBox* chkAutoSerialConnect = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

public Q_SLOTS:
  void cmdOKClick();
  void cmdDetectScannerClick();

Q_SIGNALS:
  // Detection found the scanner and nothing is connected: connect as the button does.
  void connectRequested();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void chooseMethod(bool network);
  void setDebugging(bool on);

  VantorCore* core_;
  QCheckBox* debugging_ = nullptr;
  QCheckBox* debugSerial_ = nullptr;
  bool passwordEdited_ = false;
};
