#pragma once

// The Defaults window: the values new systems, groups, channels, sites and talkgroup
// IDs are created with. OK keeps them in the settings, from where they reach the store.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Settings;

class TfrmDefaults : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDefaults(Settings* settings, QWidget* parent = nullptr);

  // Fills the controls from the settings, and keeps them there.
  void showSettings();
  void applySettings();

  QLineEdit* txtSystemName = nullptr;
  QLineEdit* txtSystemHoldTime = nullptr;
  QLineEdit* txtSystemDelayTime = nullptr;
  QCheckBox* chkReloadProgramming = nullptr;
  QCheckBox* chkDisableBatteryWarning = nullptr;
  QCheckBox* chkWarnBeforeDelete = nullptr;
  QCheckBox* chkSystemLockout = nullptr;
  QCheckBox* chkSystemDataSkip = nullptr;
  QLineEdit* txtGroupName = nullptr;
  QCheckBox* chkGroupLockout = nullptr;
  QLineEdit* txtChannelName = nullptr;
  QComboBox* cmbChannelModulation = nullptr;
  QComboBox* cmbChannelTone = nullptr;
  QCheckBox* chkChannelToneOut = nullptr;
  QCheckBox* chkChannelLockout = nullptr;
  QCheckBox* chkChannelPriority = nullptr;
  QCheckBox* chkChannelAttenuation = nullptr;
  QCheckBox* chkChannelRecord = nullptr;
  QComboBox* cmbChannelAlert = nullptr;
  QComboBox* cmbChannelAlertLevel = nullptr;
  QLineEdit* txtSiteName = nullptr;
  QComboBox* cmbSiteModulation = nullptr;
  QCheckBox* chkSiteLockout = nullptr;
  QCheckBox* chkSiteAttenuation = nullptr;
  QCheckBox* chkSiteControlCh = nullptr;
  QLineEdit* txtTGIDName = nullptr;
  QCheckBox* chkTGIDLockout = nullptr;
  QCheckBox* chkTGIDRecord = nullptr;
  QComboBox* cmbTGIDAlert = nullptr;
  QComboBox* cmbTGIDAlertLevel = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  Settings* settings_;
};
