#pragma once

// The object that owns a running Vantor and puts it together: the debug log, the status
// board, the settings and secrets, the programming store and the scanner model, the native
// file, the programming page's logic, the link with its reply dispatcher, and the radio
// settings. Each part is handed exactly what it uses; this wires their signals together.
// The main window, the command-line tool and the tests each own one and talk to the user
// through the Prompter they hand it.

#include "base/statusboard.h"
#include "model/errorlistmodel.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "transfer/transfercontext.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class DebugLog;
class NativeFile;
class CsvCommands;
class ForeignImports;
class ProgrammingTools;
class GridClipboard;
class RrPagePaste;
class SearchSettings;
class ToneOutSettings;
class WeatherSettings;
class KeyCommands;
class MacroRecorder;
class RemotePanel;
class TextPaste;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingEditor;
class ProgrammingFileCommands;
class Prompter;
class HitLog;
class LiveMonitor;
class LogAutoSave;
class LogAutoStore;
class Recorder;
class RadioSettings;
class ResponseDispatcher;
class ScannerLink;
class SecretStore;
class Settings;
class SettingsBackend;

class VantorCore : public QObject {
  Q_OBJECT
public:
  explicit VantorCore(Prompter* prompter, QObject* parent = nullptr);
  ~VantorCore() override;

  DebugLog& debugLog() { return *log_; }
  StatusBoard& status() { return *status_; }
  ProgrammingStore& store() { return *store_; }
  const ProgrammingStore& store() const { return *store_; }
  ScannerModel& model() { return model_; }
  const ScannerModel& model() const { return model_; }
  ErrorListModel& errorList() { return errors_; }
  NativeFile& nativeFile() { return *nativeFile_; }
  // Programming > Open and Save, and saving one system.
  ProgrammingFileCommands& fileCommands() { return *fileCommands_; }
  ProgrammingBrowser& browser() { return *browser_; }
  // The editing commands of the tree, grid and panels, and their undo history.
  ProgrammingEditor& editor() { return *editor_; }
  EditHistory& editHistory() { return *history_; }
  // The program's own CSV: export and import.
  CsvCommands& csv() { return *csv_; }
  // Memory files, memory-file lists, ".usd" files and mapped text from other tools.
  ForeignImports& foreignImports() { return *foreignImports_; }
  // Name alignment, group split, channel blocks, duplicates and duplex look-ups.
  ProgrammingTools& programmingTools() { return *programmingTools_; }
  // Copy, cut and paste of the programming grid's rows.
  GridClipboard& gridClipboard() { return *gridClipboard_; }
  // Channels pasted as text, and a RadioReference page pasted as a trunked system.
  TextPaste& textPaste() { return *textPaste_; }
  RrPagePaste& rrPagePaste() { return *rrPagePaste_; }
  // The scanner's keys and levels from the remote panel, the quick controls and the tray.
  KeyCommands& keyCommands() { return *keyCommands_; }
  // The search, close-call, custom and service search and screen band settings.
  SearchSettings& searchSettings() { return *searchSettings_; }
  // The weather settings with the SAME groups, and the tone-outs.
  WeatherSettings& weatherSettings() { return *weatherSettings_; }
  ToneOutSettings& toneOutSettings() { return *toneOutSettings_; }
  RemotePanel& remotePanel() { return *remotePanel_; }
  MacroRecorder& macroRecorder() { return *macroRecorder_; }
  // Where the settings are kept, for what keeps its own values there (the macros).
  std::unique_ptr<SettingsBackend> settingsBackend();
  Prompter& prompter() { return *prompter_; }
  Settings& settings() { return *settings_; }
  const Settings& settings() const { return *settings_; }
  // The link to the scanner: connect, disconnect, the command queue.
  ScannerLink& link() { return *link_; }
  // Every reply from the scanner: records, the connected state, receptions.
  ResponseDispatcher& dispatcher() { return *dispatcher_; }
  // The scanner's general settings, the battery and the global lockouts.
  RadioSettings& radioSettings() { return *radioSettings_; }
  LiveMonitor& monitor() { return *monitor_; }
  // The summary, detail and time-line logs of the hits, their auto-save and auto-store.
  HitLog& logs() { return *logs_; }
  LogAutoSave& logAutoSave() { return *logAutoSave_; }
  LogAutoStore& logAutoStore() { return *logAutoStore_; }
  // Hit and quick recordings.
  Recorder& recorder() { return *recorder_; }
  // What the transfers (download, upload) work with.
  TransferContext transfers();

  void log(const QString& message);

  // Programming > Clear: asks first; true when the programming was cleared.
  bool clearProgramming();
  // The limits check: fills the error list; true when it found problems.
  bool checkPrgLimits();
  // Fills the error list with problems found elsewhere (the upload's check) and shows it.
  void showLimitProblems(const QList<LimitProblem>& problems);

  // Set while a file is being read into the store: views and monitoring keep away.
  bool isProgrammingBusy() const { return store_->isBusy(); }

  // Settings. loadSettings() reads them at start (fileOnCommandLine: a file was named
  // on the command line, so the last programming file is not reopened); storeSettings()
  // writes them back and is false when they could not be written.
  void loadSettings(bool fileOnCommandLine = false);
  bool storeSettings();
  // Writes one setting now (or removes it when it has no value), for values kept when
  // they change rather than at exit; false for a password or when it could not be written.
  bool storeSetting(const QString& key);
  // A value as the settings store holds it now (for values other windows keep there).
  QVariant storedSetting(const QString& key);
  // Exports the stored settings to a configuration file the user chooses.
  bool expCnf();
  // A configuration file (the /config flag) holds this run's settings instead of the
  // user's own; empty for the user's own.
  void setConfigFile(const QString& path) { configFile_ = path; }
  // A run against the built-in demo scanner: the first-run questions about serial ports
  // would only get in the way of it.
  void setDemoRun(bool demo) { demoRun_ = demo; }
  QString configFile() const { return configFile_; }
  // Passwords go here; by default the keychain, falling back to memory for this run.
  SecretStore& secrets();
  void setSecretStore(std::unique_ptr<SecretStore> store);
  // The relay password the user has just entered: kept in the secret store at once, so a
  // missing keychain is reported while the user is still at it.
  void setRelayPassword(const QString& value);
  // Any password setting (the relay's, the RadioReference account's), kept the same way.
  void setPassword(const QString& key, const QString& value);
  // Hands the link settings to the link (after they were changed).
  void applyLinkSettings();
  // Wraps keychain so that, when it does not answer, passwords are kept for this run and
  // the user is told so once.
  std::unique_ptr<SecretStore> sessionSecretStore(std::unique_ptr<SecretStore> keychain);
  // The serial ports the settings may name; the system's ports unless tests replace them.
  QStringList serialPortNames() const;
  void setSerialPortLister(std::function<QStringList()> lister) { portLister_ = std::move(lister); }
  // True when running under the Wine compatibility layer.
  static bool checkWine();

  // Opens the file named on the command line: a ".vtr" programming file is read; other
  // kinds are only logged for now. Failures are logged, not shown.
  void paramOpen(const QString& path);

  // Where the debug log, dumps and other program files go.
  static QString dataFolder();
  // Writes the debug log into the data folder; false when it could not be written.
  bool saveDebugLog();
  // Lists the store into "vtdump.txt" in the data folder, repairing broken groups as it
  // goes; returns the file's path, or empty when it could not be written.
  QString writeIntegrityDump(const QString& caption);

Q_SIGNALS:
  void propertyPanelsHidden();
  void errorsFound();
  // Loading found the settings of a first run: show the serial options now.
  void firstRunOptionsRequested();
  // The sixteenth start since the last update check: check silently.
  void updateCheckDue();
  void settingsLoaded();

private:
  void wireLogs();
  void wireRecording();
  // The log settings to the logs, their auto-save and auto-store.
  void applyLogSettings();
  std::unique_ptr<SettingsBackend> openSettings();

  Prompter* prompter_;
  Settings* settings_;
  std::unique_ptr<SecretStore> secrets_;
  std::function<QStringList()> portLister_;
  QString configFile_;
  bool demoRun_ = false;
  // A scanner has been connected, in this run or an earlier one.
  bool scannerKnown_ = false;
  DebugLog* log_;
  StatusBoard* status_;
  ProgrammingStore* store_;
  ScannerModel model_;
  ErrorListModel errors_;
  NativeFile* nativeFile_;
  std::unique_ptr<ProgrammingFileCommands> fileCommands_;
  ProgrammingBrowser* browser_;
  EditHistory* history_;
  ProgrammingEditor* editor_;
  CsvCommands* csv_;
  ForeignImports* foreignImports_;
  ProgrammingTools* programmingTools_;
  std::unique_ptr<GridClipboard> gridClipboard_;
  std::unique_ptr<TextPaste> textPaste_;
  std::unique_ptr<RrPagePaste> rrPagePaste_;
  ScannerLink* link_;
  ResponseDispatcher* dispatcher_;
  RadioSettings* radioSettings_;
  LiveMonitor* monitor_;
  HitLog* logs_;
  LogAutoSave* logAutoSave_;
  LogAutoStore* logAutoStore_;
  Recorder* recorder_;
  std::unique_ptr<KeyCommands> keyCommands_;
  RemotePanel* remotePanel_;
  MacroRecorder* macroRecorder_;
  SearchSettings* searchSettings_;
  WeatherSettings* weatherSettings_;
  ToneOutSettings* toneOutSettings_;
};
