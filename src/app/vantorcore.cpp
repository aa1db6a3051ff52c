/*
 * Assembles a running session. The constructor builds each part and hands it the parts built
 * before it, then connects their signals. Settings is the hub: loadSettings() reads the backend
 * chosen by openSettings(), restores the scanner model and connection choice, and emits the
 * signals the windows wait on. The Settings::changed connections push later edits into the store
 * defaults, editor, key commands, logs and recorder. Hits flow from LiveMonitor to HitLog and,
 * when recorded, to Recorder, whose renames go back to the logs. Password handling goes through
 * secrets(), created on first use.
 */
#include "vantorcore.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "features/radiosettings.h"
#include "features/searchsettings.h"
#include "features/toneoutsettings.h"
#include "features/weathersettings.h"
#include "files/commandsetconversion.h"
#include "files/nativefile.h"
#include "files/profilefile.h"
#include "files/programmingfilecommands.h"
#include "files/secretstore.h"
#include "files/settings.h"
#include "files/settingsbackend.h"
#include "interchange/csvcommands.h"
#include "interchange/foreignimports.h"
#include "interchange/gridclipboard.h"
#include "interchange/rrpagepaste.h"
#include "interchange/textpaste.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/edithistory.h"
#include "model/integrity.h"
#include "model/limitscheck.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "model/programmingtools.h"
#include "monitor/hitlog.h"
#include "monitor/hitmonitor.h"
#include "monitor/knownhits.h"
#include "monitor/livemonitor.h"
#include "monitor/logautosave.h"
#include "monitor/logautostore.h"
#include "recording/recorder.h"
#include "remote/keycommands.h"
#include "remote/macros.h"
#include "remote/remotepanel.h"
#include "vantorversion.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <QStandardPaths>

// Members are constructed in the header's declaration order, not the order written here, so a part
// may only be handed members declared above it; model_ and errors_ are plain members declared
// before nativeFile_ and already exist when it is built. QObject parts are parented to this, and
// the others are owned through unique_ptr.
VantorCore::VantorCore(Prompter* prompter, QObject* parent)
    : QObject(parent), prompter_(prompter), settings_(new Settings(this)), log_(new DebugLog(this)),
      status_(new StatusBoard(log_, this)), store_(new ProgrammingStore(log_, this)),
      nativeFile_(new NativeFile(*store_, model_, *log_, *prompter, status_, this)),
      fileCommands_(std::make_unique<ProgrammingFileCommands>(*nativeFile_, *store_, model_,
                                                              *prompter, *log_)),
      browser_(new ProgrammingBrowser(*store_, model_, *log_, *status_, this)),
      history_(new EditHistory(*store_, this)),
      editor_(new ProgrammingEditor(*store_, *browser_, model_, *prompter, *log_, *history_, this)),
      csv_(new CsvCommands(*store_, model_, *prompter, *log_, *status_, *history_, this)),
      foreignImports_(
          new ForeignImports(*store_, model_, *prompter, *log_, *status_, *history_, this)),
      programmingTools_(new ProgrammingTools(*store_, *browser_, model_, *prompter, *log_, *status_,
                                             *history_, this)),
      gridClipboard_(
          std::make_unique<GridClipboard>(*store_, *browser_, *editor_, model_, *log_, *history_)),
      textPaste_(std::make_unique<TextPaste>(*store_, *browser_, model_, *log_, *history_)),
      rrPagePaste_(std::make_unique<RrPagePaste>(*store_, *browser_, model_, *log_, *history_)),
      link_(new ScannerLink(*log_, *prompter, *status_, this)),
      dispatcher_(
          new ResponseDispatcher(*link_, *store_, model_, *log_, *prompter, *status_, this)),
      radioSettings_(
          new RadioSettings(*link_, *dispatcher_, *store_, model_, *settings_, *log_, this)),
      monitor_(new LiveMonitor(*link_, *dispatcher_, *store_, model_, *settings_, *log_, this)),
      logs_(new HitLog(*log_, this)), logAutoSave_(new LogAutoSave(*logs_, *log_, this)),
      logAutoStore_(new LogAutoStore(*store_, model_, *log_, this)),
      recorder_(new Recorder(*log_, this)),
      keyCommands_(std::make_unique<KeyCommands>(*link_, model_)),
      remotePanel_(
          new RemotePanel(*keyCommands_, *link_, *dispatcher_, model_, *status_, *log_, this)),
      macroRecorder_(new MacroRecorder(*link_, *log_, this)),
      searchSettings_(new SearchSettings(*link_, *dispatcher_, model_, *log_, this)),
      weatherSettings_(new WeatherSettings(*link_, *dispatcher_, model_, *log_, this)),
      toneOutSettings_(new ToneOutSettings(*link_, *dispatcher_, model_, *log_, this)) {
  Q_ASSERT(prompter_);
  // The store only asks for a rebuild of a given kind; the browser carries it out.
  connect(store_, &ProgrammingStore::treeRebuildRequested, browser_,
          [this](ProgrammingStore::TreeRebuild how) { browser_->rebuildTree(how); });
  // The store keeps its own copy of the defaults, so it is refreshed here, on changes to keys
  // starting with "Def", and in loadSettings().
  store_->defaults = settings_->storeDefaults();
  // The file last read or written is reopened at the next start when the user wants.
  connect(nativeFile_, &NativeFile::reloadProgrammingNameChanged, settings_,
          [this](const QString& path) { settings_->setLastFile(path); });
  // A scanner of the other command set: the loaded programming is converted before the
  // connect carries on.
  connect(dispatcher_, &ResponseDispatcher::scannerConnected, this, [this] {
    // From the first connect on, the native file stops adopting the command set of files it opens,
    // and the scanner counts as known for storeSettings().
    scannerKnown_ = true;
    nativeFile_->setFollowFileCommandSet(false);
  });
  connect(dispatcher_, &ResponseDispatcher::conversionRequested, this, [this](int previousSet) {
    // A converter is built for each request and discarded once it has converted from previousSet.
    CommandSetConversion(*nativeFile_, *store_, model_, *settings_, *status_, *log_)
        .convert(previousSet);
  });
  // An opened file starts a new editing history, merged or not.
  connect(nativeFile_, &NativeFile::programmingRead, history_, &EditHistory::clear);
  // wireLogs() connects to hitLogged before wireRecording() does, and Qt calls the slots of one
  // signal in connection order, so each hit is written to the logs before the recorder names its
  // audio file.
  wireLogs();
  wireRecording();
  // New records always take the Defaults window's current values.
  connect(settings_, &Settings::changed, this, [this](const QString& key) {
    if (key.startsWith(QLatin1String("Def")))
      store_->defaults = settings_->storeDefaults();
    // These two values are reapplied on every change, whatever the key.
    editor_->setWarnBeforeDelete(settings_->editing().warnBeforeDelete);
    keyCommands_->setReverseButtons(settings_->remotePanel().reverseButtons);
  });
  // Applied once here as well, because the changed handler only covers later changes.
  keyCommands_->setReverseButtons(settings_->remotePanel().reverseButtons);
}

VantorCore::~VantorCore() = default;

void VantorCore::applyLogSettings() {
  // One copy of the log settings goes to all three log parts and to the summary's colours, given
  // in the order unknown, known, known with tone.
  const LogSettings logSettings = settings_->logs();
  logs_->applySettings(logSettings);
  logAutoSave_->applySettings(logSettings);
  logAutoStore_->applySettings(logSettings);
  SummaryLogModel& summary = logs_->summary();
  summary.setColours({colourFromSetting(logSettings.colourUnknown),
                      colourFromSetting(logSettings.colourKnown),
                      colourFromSetting(logSettings.colourKnownTone)});
}

void VantorCore::wireRecording() {
  // Recordings go into a "scanroot" folder under the data folder.
  recorder_->setRecordingsFolder(QDir(dataFolder()).filePath(QStringLiteral("scanroot")));
  recorder_->applySettings(settings_->recording());
  // Unlike the defaults handler, this reapplies the recording settings after a change to any key.
  connect(settings_, &Settings::changed, recorder_,
          [this] { recorder_->applySettings(settings_->recording()); });
  HitMonitor& hits = monitor_->hits();
  // HitMonitor calls this hook to start a hit recording; its result and out-parameters come
  // straight from the recorder.
  hits.startRecording = [this](QString* file, QString* error) {
    return recorder_->startHitRecording(file, error);
  };
  // After the logs have written the hit with its temporary file: the file is named, and the
  // logs follow it.
  connect(monitor_, &LiveMonitor::hitLogged, recorder_, [this](const TVTLogHit& hit) {
    // Hits without a recording are skipped. For the rest, the hit's details are copied into a
    // subject so the recorder can name hit.AudioFile. The P25 threshold is read from the monitor
    // at this moment rather than from the hit.
    if (!hit.Recorded)
      return;
    RecordingSubject subject;
    subject.system = hit.SystemName;
    subject.group = hit.GroupName;
    subject.channel = hit.ChannelName;
    subject.frequency = hit.Frequency;
    subject.tgid = hit.Tgid;
    subject.modulation = hit.Modulation;
    subject.toneCode = hit.Tone;
    subject.trunked = hit.isTrunked();
    subject.signal = int(hit.Signal);
    subject.p25ErrorRate = hit.P25ErrorRate;
    subject.p25Threshold = monitor_->hits().p25Threshold();
    recorder_->finishHitRecording(subject, hit.AudioFile);
  });
  // The recorder reports the new file name, and the logged hit is updated to point at it.
  connect(recorder_, &Recorder::audioRenamed, logs_, &HitLog::logUpdateHit);
}

void VantorCore::wireLogs() {
  // Applied before connecting, so the logs start with the loaded values; each later change of any
  // key reapplies all of them.
  applyLogSettings();
  connect(settings_, &Settings::changed, this, [this] { applyLogSettings(); });
  connect(monitor_, &LiveMonitor::hitLogged, logs_,
          [this](const TVTLogHit& hit, int known) { logs_->logHit(hit, known); });
  connect(logs_, &HitLog::hitWritten, logAutoStore_, &LogAutoStore::logAutoStore);
  // Rows are coloured by how their channel stands in the programming, worked out once per
  // row and again after the programming changed.
  logs_->summary().setClassifier([this](const SummaryRow& row) {
    const auto& c = row.columns;
    // Every classification asks KnownHits about system, group, tone, frequency and channel, and
    // writes the answer to the debug log.
    const int result = monitor_->known().arrayIsKnownHit(
        c[SummaryRow::System], c[SummaryRow::Group], c[SummaryRow::Tone], c[SummaryRow::Frequency],
        c[SummaryRow::Channel]);
    log(QStringLiteral("lstLogCustomDrawItem(") + c[SummaryRow::System] + QStringLiteral(", ") +
        c[SummaryRow::Group] + QStringLiteral(", ") + c[SummaryRow::Channel] +
        QStringLiteral(" is ") + QString::number(result));
    return result;
  });
  // A tree rebuild or the end of a busy period drops the cached classifications, so rows are
  // coloured again against the changed programming.
  connect(store_, &ProgrammingStore::treeRebuildRequested, logs_,
          [this] { logs_->summary().invalidateClassification(); });
  connect(store_, &ProgrammingStore::busyChanged, logs_, [this](bool busy) {
    if (!busy)
      logs_->summary().invalidateClassification();
  });
  // The logs are saved on their timer while a scanner is connected.
  connect(dispatcher_, &ResponseDispatcher::scannerConnected, logAutoSave_,
          [this] { logAutoSave_->tmrAutoSave.start(); });
  // Stopping on disconnecting pairs with the start on scannerConnected, so the timer runs only
  // across a connection.
  connect(link_, &ScannerLink::disconnecting, logAutoSave_,
          [this] { logAutoSave_->tmrAutoSave.stop(); });
}

void VantorCore::log(const QString& message) {
  log_->log(message);
}

bool VantorCore::clearProgramming() {
  // Nothing is cleared unless the user confirms. The panels signal follows Free(), so windows hide
  // their property panels only after the store is empty.
  if (!prompter_->confirm(QStringLiteral("Really clear programming?")))
    return false;
  store_->Free();
  Q_EMIT propertyPanelsHidden();
  return true;
}

bool VantorCore::checkPrgLimits() {
  // True means problems were found; an empty list still replaces the error list's rows but emits
  // nothing.
  const QList<LimitProblem> problems = checkLimits(*store_, model_);
  showLimitProblems(problems);
  return !problems.isEmpty();
}

void VantorCore::showLimitProblems(const QList<LimitProblem>& problems) {
  errors_.setRows(problems);
  if (!problems.isEmpty())
    Q_EMIT errorsFound();
}

TransferContext VantorCore::transfers() {
  // The context holds references to the core's parts, so it must not outlive this object.
  return {*link_,     *dispatcher_, *store_,  model_,    *nativeFile_,
          *prompter_, *log_,        *status_, *settings_};
}

QString VantorCore::dataFolder() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // The folder is created on each call, so callers can write into the returned path straight away.
  QDir().mkpath(path);
  return path;
}

void VantorCore::paramOpen(const QString& path) {
  if (path.isEmpty()) {
    log(QStringLiteral("paramOpen(): No request to open file"));
    return;
  }
  log(QStringLiteral("paramOpen(): Requested open for ") + path);
  // Only a path ending in ".vtr", in any letter case, is read; any other path and a failed read
  // end in the same log line.
  const bool opened =
      path.endsWith(QLatin1String(".vtr"), Qt::CaseInsensitive) && nativeFile_->readVtr(path);
  if (!opened)
    log(QStringLiteral("paramOpen(): Failed to open ") + path);
}

QString VantorCore::writeIntegrityDump(const QString& caption) {
  const QStringList lines = IndexIntegrity(*store_, log_)
                                .integrityDump(programmingTools_->splits().dumpLines(),
                                               QLatin1String(kVantorVersion), caption);
  const QString path = QDir(dataFolder()).filePath(QStringLiteral("vtdump.txt"));
  // QSaveFile writes to a temporary file and replaces vtdump.txt only on commit(), so a failed
  // write leaves an earlier dump in place and returns an empty path.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return {};
  for (const QString& line : lines)
    file.write(line.toLatin1() + '\n');
  return file.commit() ? path : QString();
}

bool VantorCore::saveDebugLog() {
  return log_->saveTo(QDir(dataFolder()).filePath(QStringLiteral("vantor.log")));
}

SecretStore& VantorCore::secrets() {
  // Created on first use and kept for the run; setSecretStore() can replace it beforehand or
  // afterwards.
  if (!secrets_)
    secrets_ = sessionSecretStore(std::make_unique<KeychainSecretStore>(QStringLiteral("Vantor")));
  return *secrets_;
}

std::unique_ptr<SecretStore> VantorCore::sessionSecretStore(std::unique_ptr<SecretStore> keychain) {
  // The callback is handed to SessionSecretStore, which decides when to call it; it logs the
  // fallback and tells the user that passwords last only for this run.
  return std::make_unique<SessionSecretStore>(std::move(keychain), [this] {
    log(QStringLiteral("secrets(): No keychain answered, keeping passwords for this run"));
    prompter_->information(QStringLiteral(
        "No keychain is available to keep passwords safe, so Vantor keeps them only until it "
        "closes. You will need to enter them again the next time Vantor starts."));
  });
}

void VantorCore::setSecretStore(std::unique_ptr<SecretStore> store) {
  secrets_ = std::move(store);
}

void VantorCore::setRelayPassword(const QString& value) {
  settings_->storeRelayPassword(value, secrets());
}

void VantorCore::setPassword(const QString& key, const QString& value) {
  settings_->storeSecret(key, value, secrets());
}

void VantorCore::applyLinkSettings() {
  link_->applySettings(settings_->link());
}

QStringList VantorCore::serialPortNames() const {
  // A lister set by setSerialPortLister() replaces the system query and is returned as given; the
  // system's names are sorted.
  if (portLister_)
    return portLister_();
  QStringList names;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
    names.append(port.portName());
  names.sort();
  return names;
}

bool VantorCore::checkWine() {
#ifdef Q_OS_WIN
  QLibrary ntdll(QStringLiteral("ntdll.dll"));
  if (!ntdll.load())
    return false;
  // Wine's ntdll.dll exports functions that the Windows one does not, so resolving either named
  // function counts as Wine; on other platforms the answer is always false.
  const bool wine = ntdll.resolve("wine_get_version") || ntdll.resolve("wine_nt_to_unix_file_name");
  ntdll.unload();
  return wine;
#else
  return false;
#endif
}

std::unique_ptr<SettingsBackend> VantorCore::openSettings() {
  // A configuration file that cannot be read is reported once and then forgotten: configFile_ is
  // cleared, so later calls use the default backend without repeating the error.
  if (!configFile_.isEmpty()) {
    auto file = std::make_unique<ConfigFileBackend>(configFile_);
    if (file->isReadable())
      return file;
    prompter_->error(QStringLiteral("The configuration file ") +
                     QDir::toNativeSeparators(configFile_) +
                     QStringLiteral(" could not be read. Vantor uses its own settings instead."));
    configFile_.clear();
  }
  return std::make_unique<QSettingsBackend>();
}

void VantorCore::loadSettings(bool fileOnCommandLine) {
  const std::unique_ptr<SettingsBackend> backend = openSettings();
  // The backend lives only for this call; later reads and writes open their own.
  const Settings::LoadResult loaded = settings_->load(*backend, secrets(), log_);
  Settings& s = *settings_;

  const ProgrammingFileSettings file = s.programmingFile();
  // The model returns to the last known scanner. Files set the command set only while no scanner
  // has ever been known.
  model_.restore(file.lastScanner, file.lastCommandSet);
  scannerKnown_ = file.scannerKnown;
  nativeFile_->setFollowFileCommandSet(!scannerKnown_);
  store_->defaults = s.storeDefaults();
  if (loaded.updateCheckDue)
    Q_EMIT updateCheckDue();

  // The poll rate's entry sets the queue's pace; without one the pace stays as it was.
  LinkSettings link = s.link();
  if (!link.pollRateHeld)
    log(QStringLiteral("loadSettings(): Poll rate damaged or not present."));

  // The connection: the relay server, or a serial port that must still exist.
  if (link.network) {
    log(QStringLiteral("cmMethod(): cmIP"));
    log(QStringLiteral("cmMethod(): cmIP, target host ") + link.serverHost + QLatin1Char(':') +
        link.serverPort);
  } else {
    // Example with ports COM1 and COM3: a stored COM2 shows the error and empties the name, and at
    // the next start the empty name selects COM1. With no ports at all, an empty name stays empty.
    const QStringList ports = serialPortNames();
    const QString storedPort = link.serialPort;
    // An empty name is what a vanished port leaves behind: it asks for the first port
    // rather than repeating the message at every start.
    if (storedPort.isEmpty()) {
      if (!ports.isEmpty())
        s.setSerialPort(ports.first());
    } else if (!ports.contains(storedPort)) {
      prompter_->error(QStringLiteral(
          "The serial port you specified no longer exists. Please choose another port."));
      s.setSerialPort(QString());
    }
    log(QStringLiteral("cmMethod(): cmSerial, target port ") + s.link().serialPort);
    // Under Wine, a non-empty stored name is written back after the checks above, undoing any
    // clearing they did.
    if (checkWine()) {
      // Wine lists no ports of its own; the stored name is used as it is.
      log(QStringLiteral("checkWine(): We are running under wine. Glug glug!"));
      if (!storedPort.isEmpty())
        s.setSerialPort(storedPort);
    }
  }

  // The last file is reopened only when reloading is on, it still exists, the store holds no
  // systems and no file was named on the command line.
  if (file.reloadAtStart && !file.lastFile.isEmpty() && QFile::exists(file.lastFile) &&
      store_->systems.isEmpty() && !fileOnCommandLine)
    nativeFile_->readVtr(file.lastFile);

  if (loaded.firstRun && !demoRun_) {
    // The main window answers this with the serial options.
    Q_EMIT firstRunOptionsRequested();
    // The port check follows the signal, so the serial options are asked for even when there is no
    // port to choose.
    if (serialPortNames().isEmpty())
      prompter_->error(QStringLiteral(
          "Your system does not appear to have any serial ports. If you use a USB/serial "
          "adaptor, make sure it is connected and then restart Vantor."));
  }
  // Link settings are applied after any port change above; settingsLoaded then tells the windows
  // the values are final.
  applyLinkSettings();
  Q_EMIT settingsLoaded();
}

bool VantorCore::storeSettings() {
  // Only a scanner that was connected is remembered: the assumed one is no scanner's.
  if (scannerKnown_ && !model_.name.isEmpty())
    settings_->setLastScanner(model_.name, model_.commandSet);
  // A backend is opened for each write, so with /config the values go to that configuration file
  // rather than the user's own settings.
  const std::unique_ptr<SettingsBackend> backend = openSettings();
  return settings_->store(*backend, secrets(), QLatin1String(kVantorVersion));
}

std::unique_ptr<SettingsBackend> VantorCore::settingsBackend() {
  return openSettings();
}

QVariant VantorCore::storedSetting(const QString& key) {
  // Reads a freshly opened backend rather than Settings' values in memory, so it sees what other
  // windows stored there.
  return openSettings()->value(key);
}

bool VantorCore::storeSetting(const QString& key) {
  const Settings::Entry* entry = Settings::entry(key);
  // Unknown keys and secrets are refused. A value that is not valid removes the key rather than
  // storing an empty one, and the result is the backend's sync() result.
  if (!entry || Settings::isSecret(key))
    return false;
  const std::unique_ptr<SettingsBackend> backend = openSettings();
  const QVariant value = settings_->value(key);
  if (value.isValid())
    backend->setValue(key, Settings::toStored(value, entry->kind));
  else
    backend->remove(key);
  return backend->sync();
}

bool VantorCore::expCnf() {
  const std::optional<QString> chosen = prompter_->chooseFile(
      Prompter::FileDialog::Save, QStringLiteral("Export Configuration"),
      QStringLiteral("Configuration files (*.ini);;All files (*)"), dataFolder());
  // A cancelled dialog is logged and returns false; a refused overwrite returns false with no log
  // line.
  if (!chosen || chosen->isEmpty()) {
    log(QStringLiteral("expCnf(): Cancelled"));
    return false;
  }
  const QString path = *chosen;
  if (QFile::exists(path) && !prompter_->confirm(QStringLiteral("File already exists. Overwrite?")))
    return false;

  const std::unique_ptr<SettingsBackend> backend = openSettings();
  // Passwords an older version left in the settings go to the keychain first, so none
  // can reach the file.
  Settings::moveSecrets(*backend, secrets(), log_);
  ProfileFile file;
  // The settings are exported into the profile as load() left it; a load failure gives the same
  // message as a save failure but no log line.
  if (!file.load(path)) {
    prompter_->error(QStringLiteral("The configuration could not be saved to ") +
                     QDir::toNativeSeparators(path) + QLatin1Char('.'));
    return false;
  }
  Settings::exportTo(*backend, file);
  if (!file.save(path)) {
    log(QStringLiteral("expCnf(): Could not write ") + path);
    prompter_->error(QStringLiteral("The configuration could not be saved to ") +
                     QDir::toNativeSeparators(path) + QLatin1Char('.'));
    return false;
  }
  prompter_->information(
      QStringLiteral("Configuration saved. You may use this file to configure Vantor using the "
                     "/config <filename> flag on a per-instance basis."));
  return true;
}
