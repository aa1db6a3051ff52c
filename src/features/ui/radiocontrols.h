#pragma once

// The scanner settings' controls in the main window: the Radio menu (status, global
// lockouts), the radio settings dialog, the system mixers and the battery indicator in the
// status bar. The scanner's own settings are offered once it has answered.

#include <QObject>

class MainMenu;
class QAction;
class QLabel;
class QStatusBar;
class QWidget;
class TfrmLockouts;
class TfrmRadioSettings;
class TfrmStatus;
class VantorCore;
struct BatteryReading;

class RadioControls : public QObject {
  Q_OBJECT
public:
  RadioControls(VantorCore& core, MainMenu& menu, QStatusBar& statusBar, QWidget* window);

  QAction* statusItem = nullptr;
  QAction* refreshItem = nullptr;
  QAction* lockoutsItem = nullptr;
  QAction* settingsItem = nullptr;
  QAction* playbackMixerItem = nullptr;
  QAction* recordingMixerItem = nullptr;
  QLabel* batteryLabel = nullptr;
  TfrmRadioSettings* settingsWindow = nullptr;
  TfrmStatus* statusWindow = nullptr;
  TfrmLockouts* lockoutsWindow = nullptr;

private:
  void update();
  void showBattery(const BatteryReading& reading);

  VantorCore& core_;
};
