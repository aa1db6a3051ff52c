#pragma once

// The main window: the programming page, the debug page, menus and status bar.
// It owns one VantorCore and shows it; every operation lives in the core.

#include "dialogprompter.h"

#include <QMainWindow>
#include <array>
#include <memory>

class ProgrammingPage;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolBar;
class QTreeView;
class TfrmAbout;
class TfrmColours;
class TfrmDefaults;
class TfrmErrors;
class TfrmLockouts;
class TfrmRadioSettings;
class TfrmStatus;
class TfrmSerial;
class MainMenu;
class LogControls;
class EditingControls;
class ForeignImportControls;
class LockoutControls;
class GpsControls;
class PrintingControls;
class LocationsPage;
class WeatherControls;
class ProgrammingToolsControls;
class InterchangeControls;
class RadioReferenceControls;
class RemoteControls;
class HelpControls;
class SearchControls;
class MonitorControls;
class RecordingControls;
class TransferControls;
class DocumentState;
class StartScreen;
class VantorCore;
class QStackedWidget;

class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  // prompter: who answers the program's questions; nullptr for the desktop's dialogs.
  explicit TfrmMain(Prompter* prompter = nullptr, QWidget* parent = nullptr);
  ~TfrmMain() override;

  VantorCore& core() { return *core_; }
  // The file the programming belongs to and whether it has changed.
  DocumentState& document() { return *document_; }
  void setDebugPageVisible(bool visible);
  bool isDebugPageVisible() const;

  QTabWidget* pgcMain = nullptr;
  QWidget* tabPrg = nullptr;
  // Shown on the programming page while there is no programming.
  StartScreen* startScreen = nullptr;
  ProgrammingPage* programmingPage = nullptr;
  QWidget* tabDebug = nullptr;
  QTreeView* lstPrgSysGrp = nullptr;
  QTableView* lstPrg = nullptr;
  QGroupBox* grpPrgSystem = nullptr;
  QGroupBox* grpPrgSite = nullptr;
  QGroupBox* grpPrg = nullptr;
  QPlainTextEdit* memLog = nullptr;
  QCheckBox* chkDebugging = nullptr;
  QCheckBox* chkDebugSerial = nullptr;
  QAction* mnuFileExit = nullptr;
  QAction* mnuProgrammingOpen = nullptr;
  QAction* mnuProgrammingSave = nullptr;
  QAction* mnuProgrammingSaveOver = nullptr;
  QAction* mnuProgrammingClear = nullptr;
  QAction* mnuProgrammingRead = nullptr;
  QAction* mnuProgrammingWrite = nullptr;
  QPushButton* cmdIntegrityDump = nullptr;
  QAction* mnuHelpDebug = nullptr;
  QAction* mnuHelpAbout = nullptr;
  QAction* mnuOptionsDefaults = nullptr;
  QAction* mnuOptionsColours = nullptr;
  QAction* mnuFileExport = nullptr;
  std::array<QLabel*, 4> statusPanels{};
  QProgressBar* prgStatus = nullptr;
  TfrmAbout* frmAbout = nullptr;
  TfrmErrors* frmErrors = nullptr;
  TfrmDefaults* frmDefaults = nullptr;
  TfrmColours* frmColours = nullptr;

  // The scanner link: connect and disconnect, the serial options.
  QAction* btnBarConnect = nullptr;
  QAction* btnBarDisconnect = nullptr;
  QAction* btnBarDownload = nullptr;
  QAction* btnBarUpload = nullptr;
  EditingControls* editingControls = nullptr;
  InterchangeControls* interchangeControls = nullptr;
  ForeignImportControls* foreignImportControls = nullptr;
  ProgrammingToolsControls* programmingToolsControls = nullptr;
  LockoutControls* lockoutControls = nullptr;
  WeatherControls* weatherControls = nullptr;
  LocationsPage* tabLocations = nullptr;
  GpsControls* gpsControls = nullptr;
  PrintingControls* printingControls = nullptr;
  RemoteControls* remoteControls = nullptr;
  HelpControls* helpControls = nullptr;
  SearchControls* searchControls = nullptr;
  RadioReferenceControls* radioReferenceControls = nullptr;
  MonitorControls* monitorControls = nullptr;
  LogControls* logControls = nullptr;
  RecordingControls* recordingControls = nullptr;
  QAction* mnuFileConnect = nullptr;
  QAction* mnuFileDisconnect = nullptr;
  QAction* mnuOptionsSerial = nullptr;
  TfrmSerial* frmSerial = nullptr;

  // The scanner's general settings, its status and its global lockouts.
  QAction* mnuOptionsRadio = nullptr;
  QAction* mnuRadioStatus = nullptr;
  QAction* mnuRadioLockouts = nullptr;
  QAction* mnuOptionsMixerPb = nullptr;
  QAction* mnuOptionsMixerRec = nullptr;
  QLabel* lblBatteryVoltage = nullptr;
  TfrmRadioSettings* frmRadioSettings = nullptr;
  TfrmStatus* frmStatus = nullptr;
  TfrmLockouts* frmLockouts = nullptr;

public Q_SLOTS:
  void btnBarConnectClick();
  void btnBarDisconnectClick();
  void mnuProgrammingOpenClick();
  void mnuProgrammingSaveClick();
  void mnuProgrammingSaveOverClick();
  void mnuProgrammingClearClick();
  void btnBarDownloadClick();
  void btnBarUploadClick();
  void cmdIntegrityDumpClick();
  void mnuHelpAboutClick();
  void mnuFileExportClick();
  // Loads the settings and shows the window where they left it.
  void loadSettings(bool fileOnCommandLine = false);
  // The start, once the window is up: the settings (which may check for updates), the file
  // named on the command line, then the connect when the settings ask for it.
  void startUp(const QString& fileToOpen);
  // Keeps the window's size, place and page in the settings and stores them all;
  // false when they could not be written.
  bool storeSettings();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // The close: first every wait ends, then the save question, then the shutdown.
  bool waitsEnded();
  bool closeQuery();
  void appQuit();
  bool closeAfterWait_ = false;
  QWidget* buildProgrammingPage();
  QWidget* buildDebugPage();
  void buildMenus();
  void buildStatusBar();
  void hidePropertyPanels();
  void setProgrammingEnabled(bool enabled);
  void buildFeatureControls();
  void buildStartScreen();
  void updateStartScreen();
  // The file's name with its changed marker, then the program and the scanner's caption.
  void updateTitle();
  void fitToolBarsToWidth();
  // Below this width the tool bars show icons only.
  static constexpr int kLabelledToolBarWidth = 1500;
  QList<QToolBar*> labelledBars_;
  QString caption_;
  DocumentState* document_ = nullptr;
  QStackedWidget* programmingStack_ = nullptr;

  DialogPrompter dialogs_;
  VantorCore* core_;
  MainMenu* menu_ = nullptr;
  TransferControls* transfers_ = nullptr;
};
