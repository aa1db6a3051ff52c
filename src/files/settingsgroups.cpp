// The typed settings groups: where each group's values are kept.

#include "settings.h"

#include <QTime>

namespace {

// These keys are shared by link() and setLink(). kServerPass is only ever read through secret() or
// passed to setSecret()/storeSecret(), never to setValue(), so the relay password stays out of
// values_.
const QString kConnectMethod = QStringLiteral("ConnectMethod");
const QString kSerialPort = QStringLiteral("SerialPort");
const QString kSerialBaud = QStringLiteral("SerialBaud");
const QString kServerIP = QStringLiteral("ServerIP");
const QString kServerPort = QStringLiteral("ServerPort");
const QString kServerUser = QStringLiteral("ServerUser");
const QString kServerPass = QStringLiteral("ServerPass");
const QString kPollRate = QStringLiteral("PollRate");
const QString kAutoConnect = QStringLiteral("AutoSerialConnect");

// Gives nullopt only when the key has neither a held value nor a default. A caller can then tell
// "never set" apart from a real 0 and keep its own geometry.
std::optional<int> held(const Settings& s, const QString& key) {
  if (!s.has(key))
    return std::nullopt;
  return s.integer(key);
}

} // namespace

LinkSettings Settings::link() const {
  LinkSettings l;
  // Only the integer 1 selects the network link; any other stored number, such as 0 or 2, reads as
  // serial. setLink() writes back 1 or 0 only.
  l.network = integer(kConnectMethod) == 1;
  l.serialPort = text(kSerialPort);
  l.serialBaud = text(kSerialBaud);
  l.serverHost = text(kServerIP);
  l.serverPort = text(kServerPort);
  l.serverUser = text(kServerUser);
  l.serverPassword = secret(kServerPass);
  l.pollRatePosition = integer(kPollRate);
  // integer() falls back to the default, so pollRatePosition alone cannot show whether the user
  // ever chose a rate. pollRateHeld records that, ignoring defaults.
  l.pollRateHeld = isHeld(kPollRate);
  l.autoConnect = flag(kAutoConnect);
  return l;
}

void Settings::setLink(const LinkSettings& l) {
  setValue(kConnectMethod, l.network ? 1 : 0);
  setValue(kSerialPort, l.serialPort);
  setValue(kSerialBaud, l.serialBaud);
  setValue(kServerIP, l.serverHost);
  setValue(kServerPort, l.serverPort);
  setValue(kServerUser, l.serverUser);
  setValue(kPollRate, l.pollRatePosition);
  setValue(kAutoConnect, l.autoConnect);
}

void Settings::setSerialPort(const QString& device) {
  setValue(kSerialPort, device);
}

// Holds the password for this run only. store() later puts it in the SecretStore;
// storeRelayPassword() writes it there at once.
void Settings::setRelayPassword(const QString& password) {
  setSecret(kServerPass, password);
}

void Settings::storeRelayPassword(const QString& password, SecretStore& secrets) {
  storeSecret(kServerPass, password, secrets);
}

WindowPlacement Settings::window() const {
  WindowPlacement w;
  w.width = held(*this, QStringLiteral("WindowWidth"));
  w.height = held(*this, QStringLiteral("WindowHeight"));
  w.left = held(*this, QStringLiteral("WindowLeft"));
  w.top = held(*this, QStringLiteral("WindowTop"));
  // Tab and tree width always have a value here: the held one, the default, or whatever integer()
  // gives when neither exists.
  w.tab = integer(QStringLiteral("TabIndex"));
  w.treeWidth = integer(QStringLiteral("SysListWidth"));
  return w;
}

void Settings::setWindow(const WindowPlacement& w) {
  // An empty optional writes nothing, so the value already held for that key is kept rather than
  // cleared.
  const auto put = [this](const char* key, const std::optional<int>& value) {
    if (value)
      setValue(QLatin1String(key), *value);
  };
  put("WindowWidth", w.width);
  put("WindowHeight", w.height);
  put("WindowLeft", w.left);
  put("WindowTop", w.top);
  setValue(QStringLiteral("TabIndex"), w.tab);
  setValue(QStringLiteral("SysListWidth"), w.treeWidth);
}

ProgrammingFileSettings Settings::programmingFile() const {
  ProgrammingFileSettings f;
  f.reloadAtStart = flag(QStringLiteral("ReloadProgramming"));
  f.lastFile = text(QStringLiteral("ReloadProgrammingName"));
  f.lastScanner = text(QStringLiteral("LastScanner"));
  f.lastCommandSet = integer(QStringLiteral("LastCommandSet"));
  // isHeld() ignores defaults, so a default scanner name never counts as a known last scanner.
  f.scannerKnown = isHeld(QStringLiteral("LastScanner"));
  return f;
}

void Settings::setLastFile(const QString& path) {
  setValue(QStringLiteral("ReloadProgrammingName"), path);
}

void Settings::setLastScanner(const QString& model, int commandSet) {
  setValue(QStringLiteral("LastScanner"), model);
  setValue(QStringLiteral("LastCommandSet"), commandSet);
}

TransferSettings Settings::transfer() const {
  return {integer(QStringLiteral("PostProgramming"))};
}

EditingSettings Settings::editing() const {
  return {flag(QStringLiteral("WarnBeforeDelete"))};
}

void Settings::setEditing(const EditingSettings& editing) {
  setValue(QStringLiteral("WarnBeforeDelete"), editing.warnBeforeDelete);
}

ProgrammingToolsSettings Settings::programmingTools() const {
  return {text(QStringLiteral("SplitsFile"))};
}

void Settings::setProgrammingTools(const ProgrammingToolsSettings& tools) {
  setValue(QStringLiteral("SplitsFile"), tools.splitsFile);
}

MapSettings Settings::map() const {
  return {text(QStringLiteral("MapTileUrl")), text(QStringLiteral("MapGeocoderUrl"))};
}

RadioReferenceSettings Settings::radioReference() const {
  RadioReferenceSettings r;
  r.feedUrl = text(QStringLiteral("RRFeedUrl"));
  r.user = text(QStringLiteral("RRUsername"));
  r.password = secret(QStringLiteral("RRPassword"));
  r.skipInput = flag(QStringLiteral("RRInputSkip"));
  r.record = flag(QStringLiteral("RRRecord"));
  r.lockoutEncrypted = flag(QStringLiteral("RRLockoutEnc"));
  r.hideUnsupported = flag(QStringLiteral("RRHideUnsupported"));
  r.scanSearch = integer(QStringLiteral("RRScanSearch"));
  r.tagMode = integer(QStringLiteral("RRTagMode"));
  r.proxyEnabled = flag(QStringLiteral("ProxyEnabled"));
  r.proxyServer = text(QStringLiteral("ProxyServer"));
  r.proxyPort = integer(QStringLiteral("ProxyPort"));
  r.proxyAuth = flag(QStringLiteral("ProxyAuth"));
  r.proxyUser = text(QStringLiteral("ProxyUser"));
  r.proxyPassword = secret(QStringLiteral("ProxyPass"));
  return r;
}

// The proxy fields of r are never written. Reading radioReference(), editing it and passing it
// back leaves the held proxy values as they were.
void Settings::setRadioReference(const RadioReferenceSettings& r) {
  setValue(QStringLiteral("RRFeedUrl"), r.feedUrl);
  setValue(QStringLiteral("RRUsername"), r.user);
  // Goes through setSecret(), not setValue(), so store() sends the password to the SecretStore
  // instead of the backend.
  setSecret(QStringLiteral("RRPassword"), r.password);
  setValue(QStringLiteral("RRInputSkip"), r.skipInput);
  setValue(QStringLiteral("RRRecord"), r.record);
  setValue(QStringLiteral("RRLockoutEnc"), r.lockoutEncrypted);
  setValue(QStringLiteral("RRHideUnsupported"), r.hideUnsupported);
  setValue(QStringLiteral("RRScanSearch"), r.scanSearch);
  setValue(QStringLiteral("RRTagMode"), r.tagMode);
}

RadioOptions Settings::radio() const {
  return {flag(QStringLiteral("DisableBatteryWarning"))};
}

RemotePanelSettings Settings::remotePanel() const {
  RemotePanelSettings r;
  r.transparent = flag(QStringLiteral("RemoteTrans"));
  // Clamped to 0..255 on both read and write, so a stored 300 reads as 255 and -5 reads as 0.
  r.opacity = qBound(0, integer(QStringLiteral("RemoteTransV")), 255);
  r.snapping = flag(QStringLiteral("RadioSnapping"));
  r.bold = flag(QStringLiteral("RadioBold"));
  r.backlight = flag(QStringLiteral("RadioBacklight"));
  r.keepOnTop = flag(QStringLiteral("KeepOnTop"));
  r.autoOpen = flag(QStringLiteral("AutoRadioControl"));
  r.reverseButtons = flag(QStringLiteral("ReverseButtons"));
  r.showHoldIcon = flag(QStringLiteral("ShowHoldIcon"));
  r.showRecIcon = flag(QStringLiteral("ShowRecIcon"));
  r.layout = text(QStringLiteral("RemoteLayout"));
  // Both coordinates must exist, held or default, or neither is filled in. A lone left or top
  // leaves the panel without a saved position.
  if (value(QStringLiteral("RemoteLeft")).isValid() &&
      value(QStringLiteral("RemoteTop")).isValid()) {
    r.left = integer(QStringLiteral("RemoteLeft"));
    r.top = integer(QStringLiteral("RemoteTop"));
  }
  return r;
}

void Settings::setRemotePanel(const RemotePanelSettings& r) {
  setValue(QStringLiteral("RemoteTrans"), r.transparent);
  setValue(QStringLiteral("RemoteTransV"), qBound(0, r.opacity, 255));
  setValue(QStringLiteral("RadioSnapping"), r.snapping);
  setValue(QStringLiteral("RadioBold"), r.bold);
  setValue(QStringLiteral("RadioBacklight"), r.backlight);
  setValue(QStringLiteral("KeepOnTop"), r.keepOnTop);
  setValue(QStringLiteral("AutoRadioControl"), r.autoOpen);
  setValue(QStringLiteral("ReverseButtons"), r.reverseButtons);
  setValue(QStringLiteral("ShowHoldIcon"), r.showHoldIcon);
  setValue(QStringLiteral("ShowRecIcon"), r.showRecIcon);
  setValue(QStringLiteral("RemoteLayout"), r.layout);
  // The position is written only as a pair, keeping the rule that remotePanel() reads both or
  // neither.
  if (r.left && r.top) {
    setValue(QStringLiteral("RemoteLeft"), *r.left);
    setValue(QStringLiteral("RemoteTop"), *r.top);
  }
}

MonitorSettings Settings::monitor() const {
  MonitorSettings m;
  m.logMode = integer(QStringLiteral("LogMode"));
  m.stopLog = flag(QStringLiteral("StopLog"));
  // The maximum duration is kept as a time of day, and secsTo() from midnight turns it into
  // seconds; for example 00:02:30 gives 150. An invalid QTime gives 0.
  m.maxDurationSeconds = QTime(0, 0).secsTo(time(QStringLiteral("LogRecMaxDurationT")));
  m.stopLogHeld = flag(QStringLiteral("StopLogHeld"));
  m.afterMaximum = integer(QStringLiteral("LogRecMaxDurationAction"));
  // Reads the same key as remotePanel().reverseButtons, so both groups always agree.
  m.reverseButtons = flag(QStringLiteral("ReverseButtons"));
  m.autoCC = flag(QStringLiteral("AutoCC"));
  m.balloons = integer(QStringLiteral("Balloons"));
  m.balloonTimeoutIndex = integer(QStringLiteral("BalloonTimeout"));
  m.balloonSquelch = flag(QStringLiteral("BalloonSquelch"));
  m.repeaterLookup = flag(QStringLiteral("UseRepeaterLookup"));
  return m;
}

LogSettings Settings::logs() const {
  LogSettings l;
  l.logging = flag(QStringLiteral("Logging"));
  l.autoStore = flag(QStringLiteral("LogAutoStore"));
  l.autoSave = flag(QStringLiteral("AutoSaveLogs"));
  l.autoSaveFolder = text(QStringLiteral("AutoSavePath"));
  l.autoSaveInterval = integer(QStringLiteral("AutoSaveLogsInterval"));
  l.autoSaveOverwrite = flag(QStringLiteral("AutoSaveLogsOverwrite"));
  l.clearDaily = flag(QStringLiteral("LogAutoClear"));
  l.colourRows = flag(QStringLiteral("ColourLogs"));
  l.colourKnown = integer(QStringLiteral("ColourLogsKnown"));
  l.colourUnknown = integer(QStringLiteral("ColourLogsUnknown"));
  l.colourKnownTone = integer(QStringLiteral("ColourLogsUnknownTone"));
  l.chrono = flag(QStringLiteral("UseChrono"));
  // Same key as recording().recordHits. setRecording() writes it; setLogs() does not.
  l.recordHits = flag(QStringLiteral("LogRecEnable"));
  return l;
}

void Settings::setLogs(const LogSettings& l) {
  setValue(QStringLiteral("Logging"), l.logging);
  setValue(QStringLiteral("LogAutoStore"), l.autoStore);
  setValue(QStringLiteral("AutoSaveLogs"), l.autoSave);
  setValue(QStringLiteral("AutoSavePath"), l.autoSaveFolder);
  setValue(QStringLiteral("AutoSaveLogsInterval"), l.autoSaveInterval);
  setValue(QStringLiteral("AutoSaveLogsOverwrite"), l.autoSaveOverwrite);
  setValue(QStringLiteral("LogAutoClear"), l.clearDaily);
  setValue(QStringLiteral("ColourLogs"), l.colourRows);
  setValue(QStringLiteral("ColourLogsKnown"), l.colourKnown);
  setValue(QStringLiteral("ColourLogsUnknown"), l.colourUnknown);
  setValue(QStringLiteral("ColourLogsUnknownTone"), l.colourKnownTone);
  setValue(QStringLiteral("UseChrono"), l.chrono);
}

QList<std::optional<int>> Settings::logColumnWidths() const {
  QList<std::optional<int>> widths;
  // The list always has kLogColumns items, and index n is column n. nullopt marks a column with
  // neither a held width nor a default.
  for (int n = 0; n < kLogColumns; ++n)
    widths << held(*this, QStringLiteral("LogCol%1").arg(n));
  return widths;
}

void Settings::setLogColumnWidth(int column, int width) {
  // Columns outside 0..kLogColumns-1, such as -1 or 16, are ignored without a signal or error.
  if (column >= 0 && column < kLogColumns)
    setValue(QStringLiteral("LogCol%1").arg(column), width);
}

// A relative path template whose %name% parts are placeholders. Its slashes make nested folders
// for %system%, %group% and %channel%.
QString defaultHitTemplate() {
  return QStringLiteral("%system%/%group%/%channel%/%date%_%time%_-_%freq%_%channel%_%tone%.%fmt%");
}

// Quick recordings go to a single quickrecord folder, named by time, then date, then format.
QString defaultQuickTemplate() {
  return QStringLiteral("quickrecord/%time%_%date%.%fmt%");
}

RecordingSettings Settings::recording() const {
  RecordingSettings r;
  r.recordHits = flag(QStringLiteral("LogRecEnable"));
  r.minSeconds = integer(QStringLiteral("LogRecMinDuration"));
  // Same midnight-based conversion as monitor(): a held 00:10:00 gives 600 seconds.
  r.maxSeconds = QTime(0, 0).secsTo(time(QStringLiteral("LogRecMaxDurationT")));
  r.afterMaximum = integer(QStringLiteral("LogRecMaxDurationAction"));
  r.stopLog = flag(QStringLiteral("StopLog"));
  r.stopLogHeld = flag(QStringLiteral("StopLogHeld"));
  r.format = integer(QStringLiteral("RecFormat"));
  r.device = integer(QStringLiteral("RecDevice"));
  r.conventionalTemplate = text(QStringLiteral("RecConvFormat"));
  r.trunkedTemplate = text(QStringLiteral("RecTrunkFormat"));
  r.quickTemplate = text(QStringLiteral("QuickRecPath"));
  // Playlists are on whenever the key was never held, whatever its default says. The stored flag
  // counts only once something has been set; for example, a held false turns them off.
  r.playlists = !isHeld(QStringLiteral("RecPlaylists")) || flag(QStringLiteral("RecPlaylists"));
  r.stereoMode = integer(QStringLiteral("RecStereoMode"));
  r.samplingRate = integer(QStringLiteral("RecSamplingRate"));
  r.bitrateMode = integer(QStringLiteral("RecBitrateMode"));
  r.bitrate = integer(QStringLiteral("RecBitrate"));
  r.bitrateMin = integer(QStringLiteral("RecBitrateMin"));
  r.bitrateMax = integer(QStringLiteral("RecBitrateMax"));
  r.vbrQuality = integer(QStringLiteral("RecVBRQuality"));
  r.flagPrivate = flag(QStringLiteral("RecFlagPrivate"));
  r.flagCrc = flag(QStringLiteral("RecFlagCRC"));
  r.flagCopyright = flag(QStringLiteral("RecFlagCopyright"));
  r.flagOriginal = flag(QStringLiteral("RecFlagOriginal"));
  r.writeTags = flag(QStringLiteral("RecWriteTags"));
  r.pcmMode = integer(QStringLiteral("RecPCMMode"));
  r.pcmSampleRate = integer(QStringLiteral("RecPCMSampleRate"));
  r.pcmBits = integer(QStringLiteral("RecPCMBitsSample"));
  return r;
}

void Settings::setRecording(const RecordingSettings& r) {
  setValue(QStringLiteral("LogRecEnable"), r.recordHits);
  setValue(QStringLiteral("LogRecMinDuration"), r.minSeconds);
  // QTime::addSecs wraps around midnight, so only 0..86399 seconds come back unchanged. For
  // example, 90000 is stored as 01:00:00 and reads back as 3600, and -60 becomes 23:59:00.
  setValue(QStringLiteral("LogRecMaxDurationT"), QTime(0, 0).addSecs(r.maxSeconds));
  setValue(QStringLiteral("LogRecMaxDurationAction"), r.afterMaximum);
  setValue(QStringLiteral("StopLog"), r.stopLog);
  setValue(QStringLiteral("StopLogHeld"), r.stopLogHeld);
  setValue(QStringLiteral("RecFormat"), r.format);
  setValue(QStringLiteral("RecDevice"), r.device);
  setValue(QStringLiteral("RecConvFormat"), r.conventionalTemplate);
  setValue(QStringLiteral("RecTrunkFormat"), r.trunkedTemplate);
  setValue(QStringLiteral("QuickRecPath"), r.quickTemplate);
  setValue(QStringLiteral("RecPlaylists"), r.playlists);
  setValue(QStringLiteral("RecStereoMode"), r.stereoMode);
  setValue(QStringLiteral("RecSamplingRate"), r.samplingRate);
  setValue(QStringLiteral("RecBitrateMode"), r.bitrateMode);
  setValue(QStringLiteral("RecBitrate"), r.bitrate);
  setValue(QStringLiteral("RecBitrateMin"), r.bitrateMin);
  setValue(QStringLiteral("RecBitrateMax"), r.bitrateMax);
  setValue(QStringLiteral("RecVBRQuality"), r.vbrQuality);
  setValue(QStringLiteral("RecFlagPrivate"), r.flagPrivate);
  setValue(QStringLiteral("RecFlagCRC"), r.flagCrc);
  setValue(QStringLiteral("RecFlagCopyright"), r.flagCopyright);
  setValue(QStringLiteral("RecFlagOriginal"), r.flagOriginal);
  setValue(QStringLiteral("RecWriteTags"), r.writeTags);
  setValue(QStringLiteral("RecPCMMode"), r.pcmMode);
  setValue(QStringLiteral("RecPCMSampleRate"), r.pcmSampleRate);
  setValue(QStringLiteral("RecPCMBitsSample"), r.pcmBits);
}
