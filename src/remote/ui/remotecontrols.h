#pragma once

// The remote panel in the main window: Radio > Remote Control and Power Off, the quick
// controls (scroll, hold, lock-out, quick squelch, the volume and squelch sliders), the
// panel's options, the tray's hold and record icons, and what monitoring shows on the panel.

#include <QObject>

class MainMenu;
class QAction;
class QSlider;
class QSystemTrayIcon;
class QToolBar;
class TfrmMacroEditor;
class TfrmRemote;
class VantorCore;
class VfoPresets;
class QWidget;

class RemoteControls : public QObject {
  Q_OBJECT
public:
  RemoteControls(VantorCore& core, MainMenu& menu, QToolBar& quickBar, VfoPresets& presets,
                 QWidget* window);
  ~RemoteControls() override;

  QAction* mnuRadioRemote;
  QAction* mnuRadioPowerOff;
  QAction* cmdQuickUp;
  QAction* cmdQuickDown;
  QAction* cmdQuickHold;
  QAction* cmdQuickLockout;
  QAction* cmdQuickSquelch;
  QSlider* vrVolume;
  QSlider* vrSquelch;
  // The panel's options.
  QAction* chkReverseButtons;
  QAction* chkAutoRadioControl;
  QAction* chkRadioControlBold;
  QAction* chkShowHoldIcon;
  QAction* chkShowRecIcon;
  QSystemTrayIcon* icoTrayHold;
  QSystemTrayIcon* icoTrayRec;
  TfrmRemote* frmRemote;
  TfrmMacroEditor* frmMacroEditor;

  void mnuRadioRemoteClick();
  void mnuRadioPowerOffClick();
  // Shows or hides the tray icons as the options and the connection say.
  void refreshTray();

Q_SIGNALS:
  // The tray's record icon: quick recording on or off.
  void quickRecordRequested();

private:
  void buildPanel();
  void buildQuickControls(QToolBar& bar);
  void buildOptions(MainMenu& menu);
  void followMonitoring();
  void saveOptions();
  void panelClosed();
  void tune(bool duplex);
  void savePreset(int n);

  VantorCore& core_;
  VfoPresets& presets_;
  QWidget* window_;
  bool trayMissingLogged_ = false;
};
