#pragma once

// Recording in the main window: Quick Record, Play Last and Play Selected on the tool bar,
// the Record Hits switch in the Logging menu, the options window, and the record status in
// the status bar.

#include <QObject>
#include <QUrl>
#include <functional>

class MainMenu;
class QAction;
class QLabel;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;
class TfrmRecording;
class VantorCore;

class RecordingControls : public QObject {
  Q_OBJECT
public:
  RecordingControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QStatusBar& statusBar,
                    QWidget* window);

  QAction* btnBarQuickRecord = nullptr;
  QAction* btnBarPlayLast = nullptr;
  QAction* btnBarPlaySelected = nullptr;
  QAction* mnuLoggingRecording = nullptr;
  QAction* mnuOptionsRecording = nullptr;
  QLabel* lblStatusMisc = nullptr;
  // Shown in the tray while a recording runs, where the desktop has a tray; a click stops it.
  QSystemTrayIcon* icoTrayRec = nullptr;
  TfrmRecording* frmRecording = nullptr;

  // The audio of the log line selected (its Audio field).
  void setSelectedAudio(const QString& audio);
  void quickRecord();
  bool playLast();
  bool playSelected();
  // Opens a recording with the desktop's player; false (the user told) when it is not one.
  bool play(const QString& path);
  void openOptions();

  // How a recording is opened (tests replace it).
  std::function<bool(const QUrl&)> openUrl;

private:
  VantorCore& core_;
  QString lastRecording_;
  QString selectedAudio_;
};
