#include "responsedispatcher.h"

#include "app/debuglog.h"
#include "app/prompter.h"
#include "app/vantorcore.h"
#include "app/waituntil.h"
#include "commandqueue.h"
#include "features/radiosettings.h"
#include "files/nativefile.h"
#include "files/settings.h"
#include "model/codes.h"
#include "scannerlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The codes whose replies are records of the programming, each answering a request that
// names the record's index.
const QStringList kRecordCodes = {
    QStringLiteral("SIN"), QStringLiteral("GIN"), QStringLiteral("CIN"), QStringLiteral("TIN"),
    QStringLiteral("TFQ"), QStringLiteral("SIF"), QStringLiteral("TRN"), QStringLiteral("MBP"),
    QStringLiteral("QGL"), QStringLiteral("LIN")};

const QStringList kSlotCodes = {QStringLiteral("CSP"), QStringLiteral("SSP"), QStringLiteral("BBS"),
                                QStringLiteral("SGP"), QStringLiteral("TON")};

const QStringList kSettingCodes = {
    QStringLiteral("BSV"), QStringLiteral("KBP"), QStringLiteral("OMS"), QStringLiteral("PRI"),
    QStringLiteral("AGV"), QStringLiteral("BLT"), QStringLiteral("MEM"), QStringLiteral("QSL"),
    QStringLiteral("SCO"), QStringLiteral("CLC"), QStringLiteral("WXS"), QStringLiteral("WPR")};

// Integers as the scanner writes them; 0 (or fallback) when the text is not one.
qint32 number(const QString& text, qint32 fallback = 0) {
  bool ok = false;
  const qint32 v = QLocale::c().toInt(text.trimmed(), &ok);
  return ok ? v : fallback;
}

double decimal(const QString& text) {
  bool ok = false;
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && qIsFinite(v) ? v : 0.0;
}

// The n-th character of text counted from 1, or a blank past its end.
QChar at1(const QString& text, int n) {
  return n >= 1 && n <= text.size() ? text.at(n - 1) : QLatin1Char(' ');
}

// Characters from..to of text counted from 1, as far as it reaches.
QString mid1(const QString& text, int from, int to) {
  if (from > text.size() || to < from)
    return QString();
  return text.mid(from - 1, to - from + 1);
}

} // namespace

// Field access that never runs past the end: missing fields read as empty.
struct ResponseDispatcher::Fields {
  const QStringList& f;
  DebugLog* log;
  QString text(int i) const { return i >= 0 && i < f.size() ? f.at(i) : QString(); }
  qint32 num(int i, qint32 fallback = 0) const { return number(text(i), fallback); }
  qint32 flag(int i) const { return strToInt(text(i), log); }
  double dec(int i) const { return decimal(text(i)); }
  bool isErr() const { return text(0) == QLatin1String("ERR"); }
};

QString ResponseDispatcher::conversionFile() {
  return QDir::tempPath() + QStringLiteral("/vttemp.vtr");
}

ResponseDispatcher::ResponseDispatcher(VantorCore& core, ScannerLink& link, QObject* parent)
    : QObject(parent), core_(core), link_(link),
      radioSettings_(new RadioSettings(core, *this, this)) {
  tmrMonitoring.setInterval(250);
  tmrAutoSave.setInterval(60000);
  tmrBatteryStatus.setInterval(60000);
  connect(&tmrBatteryStatus, &QTimer::timeout, this, &ResponseDispatcher::pollBattery);
  connect(&link_, &ScannerLink::lineReceived, this, &ResponseDispatcher::receiveLine);
  // Nothing polls or saves for a scanner that has gone.
  connect(&link_, &ScannerLink::disconnecting, this, [this] {
    tmrMonitoring.stop();
    tmrAutoSave.stop();
    tmrBatteryStatus.stop();
    setStatus(VantorCore::ModelPanel, QString());
    lockedGroup_ = -1;
    lockMisses_ = 0;
    // Each connection has its own five escapes: escapes used up by an earlier scanner
    // must not make the next one give up at its first menu.
    escapeCount_ = 0;
  });
}

// The battery poll also refreshes the levels the remote panel shows; the small hand-helds
// have no level queries. A transfer owns the link while it runs.
void ResponseDispatcher::pollBattery() {
  if (transferActive || !link_.radioConnected())
    return;
  link_.queueCommand(QStringLiteral("BAV"));
  if (!RadioSettings::isTwoLineModel(core_.model().name)) {
    link_.queueCommand(QStringLiteral("SQL"));
    link_.queueCommand(QStringLiteral("VOL"));
  }
}

void ResponseDispatcher::log(const QString& message) {
  core_.log(message);
}

void ResponseDispatcher::setStatus(int panel, const QString& text) {
  core_.setStatusText(panel, text);
}

void ResponseDispatcher::receiveLine(const QByteArray& line) {
  try {
    processRequest(line);
  } catch (const std::exception& e) {
    log(QStringLiteral("processRequest(): ") + QString::fromLatin1(e.what()));
    if (CommandQueue* q = link_.queue())
      q->discardReply(line);
    else
      ++link_.counters().discardCount;
  }
}

qint32 ResponseDispatcher::requestIndex(const QString& code) const {
  // The request being answered names the record; the last one queued may be a later one.
  if (request_.startsWith(code + QLatin1Char(','))) {
    bool ok = false;
    const qint32 v = request_.section(QLatin1Char(','), 1, 1).trimmed().toInt(&ok);
    if (ok)
      return v;
  }
  return lastRequest(code);
}

int ResponseDispatcher::processRequest(const QByteArray& line) {
  return dispatch(line, false);
}

int ResponseDispatcher::dispatch(const QByteArray& line, bool synthetic) {
  ReplyLine parsed = parseReplyLine(line);
  if (parsed.trimmed == QLatin1String("VTR,NOPERM")) {
    log(QStringLiteral("Command rejected by server - no permission."));
    return 0;
  }
  // Lines made up here (the small hand-helds' receptions) answer no request.
  if (!synthetic) {
    CommandQueue* q = link_.queue();
    request_ = q ? q->inFlight() : QString();
  }
  reply_ = parsed;
  const QString code = reply_.replyCode;

  if (code == QLatin1String("STS") && core_.model().isSmallHandheld() &&
      reply_.replyPayload != QLatin1String("OK") && reply_.replyPayload != QLatin1String("NG"))
    ppDisp();
  reply_.replyFields = splitFields(reply_.replyPayload);
  if (core_.debugLog().tracesSerial())
    log(QStringLiteral("A<< ") + code + QStringLiteral(" / ") + reply_.replyPayload);
  if (CommandQueue* q = link_.queue(); q && !synthetic)
    q->stopReplyTimer();

  const QString& payload = reply_.replyPayload;
  if (payload == QLatin1String("NG"))
    handleNg(code);
  else if (payload != QLatin1String("OK"))
    handle(code);

  if (CommandQueue* q = link_.queue(); q && !synthetic)
    q->replyHandled();
  return 1;
}

void ResponseDispatcher::handleNg(const QString& code) {
  log(QStringLiteral("serialProb(): Scanner in wrong mode (NG)"));
  if (writingMode) {
    log(QStringLiteral("debugWARNING: Skipped disconnect for invalid mode by request. CORRECT "
                       "BEFORE RELEASE."));
    return;
  }
  CommandQueue* q = link_.queue();
  if (escapeCount_ < kEscapeLimit) {
    ++escapeCount_;
    if (q) {
      q->stopPump();
      q->insertAtHead(code);
      q->insertAtHead(QStringLiteral("KEY,M,P"));
      q->startPump();
    }
    log(QStringLiteral("hitMenu: menu open, hit ") + QString::number(escapeCount_) +
        QStringLiteral(" of ") + QString::number(kEscapeLimit) + QStringLiteral(", last ") + code);
  } else {
    escapeCount_ = 0;
    tmrMonitoring.stop();
    if (q)
      q->stopPump();
    log(QStringLiteral("hitMenu: Cannot escape menu."));
    core_.prompter().error(QStringLiteral(
        "Your scanner is not currently in the correct mode for serial communication. Please "
        "leave the menu or hold to a channel and retry."));
    link_.tmrDisconnect.start();
  }
  // The menu takes a moment to close; replies keep being handled meanwhile. Without a link
  // there is no menu to close.
  if (q)
    waitUntil([] { return false; }, 1s);
}

void ResponseDispatcher::handle(const QString& code) {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  const QString& payload = reply_.replyPayload;
  if (code == QLatin1String("MDL")) {
    serialConnect(payload);
  } else if (code == QLatin1String("VER")) {
    log(QStringLiteral("scannerFirmare: ") + payload);
    core_.model().firmware = payload;
  } else if (code == QLatin1String("SIT")) {
    systemTail();
  } else if (code == QLatin1String("SCT")) {
    log(QStringLiteral("Got reply for SCT"));
    QCoreApplication::processEvents();
    chain.systemCount = f.num(0);
  } else if (code == QLatin1String("SIH") || code == QLatin1String("LIH")) {
    chain.indexHead = f.num(0);
  } else if (code == QLatin1String("SIN")) {
    systemReply();
  } else if (code == QLatin1String("GIN")) {
    groupReply();
  } else if (code == QLatin1String("CIN")) {
    channelReply();
  } else if (code == QLatin1String("TIN")) {
    log(QStringLiteral("trunkInfo(): Got trunk TGID: ") + payload);
    talkgroupReply();
  } else if (code == QLatin1String("TFQ")) {
    log(QStringLiteral("trunkInfo(): Got trunk freq: ") + payload);
    trunkFrequencyReply();
  } else if (code == QLatin1String("SIF")) {
    log(QStringLiteral("trunkInfo(): Got site info: ") + payload);
    siteReply();
  } else if (code == QLatin1String("TRN")) {
    log(QStringLiteral("trunkInfo(): Got trunk info: ") + payload);
    trunkReply();
  } else if (code == QLatin1String("MBP")) {
    log(QStringLiteral("trunkInfo(): Got MBP: ") + payload);
    bandplanReply();
  } else if (code == QLatin1String("QGL")) {
    quickGroupReply();
  } else if (code == QLatin1String("LIN")) {
    locationReply();
  } else if (code == QLatin1String("CSY") || code == QLatin1String("AST") ||
             code == QLatin1String("AGC") || code == QLatin1String("AGT") ||
             code == QLatin1String("ACT") || code == QLatin1String("ACC")) {
    createdReply(code);
  } else if (code == QLatin1String("DSY")) {
    log(QStringLiteral("deleteSystem(): System deleted OK"));
  } else if (code == QLatin1String("GLG")) {
    receptionReply();
  } else if (code == QLatin1String("STS")) {
    statusReply();
  } else if (code == QLatin1String("GID")) {
    if (!f.text(0).isEmpty()) {
      QStringList out = reply_.replyFields;
      while (out.size() < 6)
        out << QString();
      out[2] = QString::number(f.num(2));
      out[5] = out[5].trimmed();
      Q_EMIT trunkedReceptionReceived(out);
    }
  } else if (code == QLatin1String("P25")) {
    Q_EMIT p25Received(f.text(0), f.num(1), reply_.replyFields.size() > 2 ? f.num(2) : -1);
  } else if (code == QLatin1String("BAV")) {
    battery_ = f.num(0);
    tmrBatteryStatus.start();
    Q_EMIT batteryReceived(battery_);
  } else if (code == QLatin1String("POF")) {
    log(QStringLiteral("gotPOF(): Scanner now powered down."));
    if (link_.isOpen())
      link_.comPort();
  } else if (code == QLatin1String("VOL")) {
    volume_ = f.num(0);
    Q_EMIT volumeReceived(volume_);
  } else if (code == QLatin1String("SQL")) {
    squelch_ = f.num(0);
    Q_EMIT squelchReceived(squelch_);
  } else if (code == QLatin1String("GLF")) {
    lockoutReply(payload);
  } else if (code == QLatin1String("ERR") && request_ == QLatin1String("GLF")) {
    // A bare "ERR" to the lockout read ends it like a "GLF,ERR".
    lockoutReply(code);
  } else if (kSettingCodes.contains(code)) {
    settingReply(code);
  } else if (kSlotCodes.contains(code)) {
    slotReply(code);
  }
  // ERR, FER, ORER and unknown codes need nothing more.
}

// ---------------------------------------------------------------------------------------
// The connected state

void ResponseDispatcher::serialConnect(const QString& modelName) {
  ScannerModel& model = core_.model();
  const int previousSet = model.commandSet;
  setStatus(VantorCore::ConnectionPanel, QStringLiteral("Connected"));
  model.name = modelName;
  Q_EMIT link_.captionChanged(link_.connectedCaption(modelName));
  model.selectCommandSet(modelName, &core_.debugLog());
  if (model.commandSet != previousSet && !core_.store().systems.isEmpty())
    convertProgramming(previousSet);

  setStatus(VantorCore::LinkPanel, modelName);
  setStatus(VantorCore::ModelPanel, QString());
  setStatus(VantorCore::MessagePanel, QStringLiteral("Ready"));
  remoteCaption_ = QStringLiteral("Radio Control ") + modelName;
  Q_EMIT remoteCaptionChanged(remoteCaption_);
  link_.setRadioConnected(true);
  Q_EMIT scannerConnected(modelName);

  // Every slot read of this connection starts at its first slot.
  clearSlots();
  link_.queueCommand(QStringLiteral("VOL"));
  link_.queueCommand(QStringLiteral("SQL"));
  // The full settings read; at connect it ends with the system-tail probe.
  radioSettings_->startFullRead(RadioSettings::ConnectForm);
  link_.queueCommand(QStringLiteral("BAV"));
  tmrMonitoring.start();
  tmrAutoSave.start();
  if (autoRadioControl)
    Q_EMIT remoteControlRequested();
}

void ResponseDispatcher::convertProgramming(int previousSet) {
  const QString path = conversionFile();
  log(QStringLiteral("serialConnect(): Converting programming (temp: ") +
      QDir::toNativeSeparators(path));
  setStatus(VantorCore::MessagePanel,
            QStringLiteral("Please wait, converting loaded programming..."));
  if (QFile::exists(path)) {
    log(QStringLiteral("serialConnect(): Conversion file deleted."));
    QFile::remove(path);
  }
  NativeFile& file = core_.nativeFile();
  Settings& settings = core_.settings();
  // The temporary file is neither the user's file to reopen nor to be encrypted.
  const QString reloadName = settings.text(QStringLiteral("ReloadProgrammingName"));
  const int fileType = file.fileType();
  const auto restore = qScopeGuard([&] {
    file.setFileType(fileType);
    settings.setValue(QStringLiteral("ReloadProgrammingName"), reloadName);
    QFile::remove(path);
    setStatus(VantorCore::MessagePanel, QStringLiteral("Ready"));
  });
  file.setFileType(NativeFile::PlainText);
  if (!file.writeVtr(path, previousSet)) {
    // Without the file the programming would be lost: it stays as it was.
    log(QStringLiteral("serialConnect(): Conversion file could not be written; programming "
                       "kept unconverted."));
    return;
  }
  core_.store().Free();
  if (!file.readVtr(path)) {
    // Declined or failed: read it back as it was rather than leave the store empty.
    ScannerModel& model = core_.model();
    const int newSet = model.commandSet;
    model.commandSet = previousSet;
    file.readVtr(path);
    model.commandSet = newSet;
    log(QStringLiteral("serialConnect(): Conversion not done; programming kept unconverted."));
    return;
  }
  log(QStringLiteral("serialConnect(): Reloaded..."));
}

void ResponseDispatcher::systemTail() {
  const QString& payload = reply_.replyPayload;
  log(QStringLiteral("sysTail: System tail is ") + payload);
  if (payload != QLatin1String("-1")) {
    setLastRequest(QStringLiteral("SIN"), number(payload, -1));
    link_.queueCommand(QStringLiteral("SIN,") + payload);
  } else {
    core_.store().nextIndex();
    log(QStringLiteral("sysTail: System tail is -1, scanner is empty. Using next index."));
    if (leaveAfterTail)
      link_.queueCommand(QStringLiteral("EPG"));
    tailProbe = false;
  }
  leaveAfterTail = false;
}

// ---------------------------------------------------------------------------------------
// Programming records

void ResponseDispatcher::systemReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  const bool small = core_.model().isSmallHandheld();
  ProgrammingStore& store = core_.store();
  if (tailProbe) {
    const int at = small ? 12 : 14;
    const qint32 v = f.num(at);
    if (store.baseIndex < v + 10) {
      store.baseIndex = v + 10;
      log(QStringLiteral("sysTail(): Channel base is ") + QString::number(store.baseIndex) +
          QStringLiteral(" at ") + QString::number(at));
    } else {
      log(QStringLiteral("sysTail(): Channel base unchanged - local copy has precedence"));
    }
    tailProbe = false;
    if (!transferActive)
      link_.queueCommand(QStringLiteral("EPG"));
  } else if (autoGroupProbe) {
    autoGroupIndex = f.flag(small ? 11 : 13);
    log(QStringLiteral("sendTrunk(N): Found auto created group at ") +
        QString::number(autoGroupIndex));
    autoGroupProbe = false;
  } else if (!f.isErr()) {
    const bool advanced = core_.model().commandSet == AdvancedBase;
    TVTSystem s;
    s.Index = requestIndex(QStringLiteral("SIN"));
    s.Type = f.text(0);
    if (s.Type == QLatin1String("RACE")) {
      s.Type = QStringLiteral("CNV");
      log(QStringLiteral("serialGotSystem(): New race system found, storing as CNV"));
    }
    s.Name = f.text(1);
    s.QuickKey = f.flag(2);
    s.Hold = f.flag(3);
    s.Lockout = f.flag(4);
    s.Delay = f.flag(small ? 6 : 5);
    s.Skip = f.flag(small ? 7 : 6);
    s.Modulation = small ? QStringLiteral("AUTO") : f.text(7);
    // The small hand-helds carry attenuation between lockout and delay, where the system
    // write puts it; reading it keeps a download and upload from losing it.
    s.Attenuation = f.flag(small ? 5 : 8);
    s.APCO = small ? QStringLiteral("AUTO") : f.text(9);
    s.Threshold = small ? 0 : f.flag(10);
    const int base = small ? 9 : 11;
    s.RevIndex = f.flag(base);
    s.FwdIndex = f.flag(base + 1);
    s.GroupHead = f.flag(base + 2);
    s.GroupTail = f.flag(base + 3);
    s.SeqNo = f.flag(base + 4);
    if (advanced && !small) {
      s.Record = f.flag(17);
      s.Latitude = f.text(18);
      s.Longitude = f.text(19);
      s.Range = f.text(20);
      s.GPS = f.flag(21);
      s.State = f.text(22);
    }
    s.readFromScanner = true;
    chain.nextSystemIndex = s.FwdIndex;
    if (!systemFilter || systemFilter(s)) {
      store.systems.append(std::move(s));
      Q_EMIT programmingReceived();
    }
  }
  chain.lastWriteResult = f.isErr() ? 1 : 2;
  log(QStringLiteral("gotSer(): System updated."));
}

void ResponseDispatcher::groupReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (writingMode) {
    chain.lastWriteResult = f.isErr() ? 1 : 2;
    log(QStringLiteral("gotSer(): Group updated."));
    return;
  }
  if (f.isErr())
    return;
  log(QStringLiteral("got new group, type ") + f.text(0));
  TVTGroup g;
  g.Index = requestIndex(QStringLiteral("GIN"));
  g.Type = f.text(0);
  if (g.Type == QLatin1String("R")) {
    g.Type = QStringLiteral("C");
    log(QStringLiteral("serialGotGroup(): New race group found, storing as C"));
  } else if (g.Type.isEmpty()) {
    g.Type = QStringLiteral("C");
    log(QStringLiteral("serialGotGroup(): New group found with no specific type, storing as C"));
  }
  g.Name = f.text(1);
  g.QuickKey = f.flag(2);
  g.Lockout = f.flag(3);
  g.RevIndex = f.flag(4);
  g.FwdIndex = f.flag(5);
  g.SystemIndex = f.flag(6);
  g.ChannelHead = f.flag(7);
  g.ChannelTail = f.flag(8);
  g.SeqNo = f.flag(9);
  g.readFromScanner = true;
  const QString type = g.Type;
  const qint32 fwd = g.FwdIndex;
  core_.store().groups.append(std::move(g));
  log(QStringLiteral("newGroup(") + type + QStringLiteral("): ") + QString::number(fwd));
  chain.nextGroupIndex = fwd;
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::channelReply() {
  QStringList fields = reply_.replyFields;
  const Fields f{fields, &core_.debugLog()};
  if (writingMode) {
    if (f.isErr()) {
      log(QStringLiteral("gotSer(): Channel - last request FAILED"));
      chain.lastWriteResult = 1;
    } else {
      log(QStringLiteral("gotSer(): Channel updated."));
      chain.lastWriteResult = 2;
    }
    return;
  }
  if (f.isErr())
    return;
  const bool small = core_.model().isSmallHandheld();
  if (core_.model().commandSet == BasicHandheld && !small)
    fields << QStringLiteral("0") << QStringLiteral("0");
  TVTChannel c;
  c.Index = requestIndex(QStringLiteral("CIN"));
  c.Name = f.text(0);
  c.Frequency = f.text(1);
  const int s = small ? 1 : 0;
  c.Modulation = f.text(2 + s);
  c.CTCSSDCS = f.flag(3 + s);
  c.ToneLockout = f.flag(4 + s);
  c.Lockout = f.flag(5 + s);
  c.Priority = f.flag(6 + s);
  c.Attenuation = f.flag(7 + s);
  c.AlertTone = f.flag(8 + s);
  c.AlertToneLevel = small ? 0 : f.flag(9);
  c.RevIndex = f.flag(10);
  c.FwdIndex = f.flag(11);
  c.SystemIndex = f.flag(12);
  c.GroupIndex = f.flag(13);
  c.Record = small ? 0 : f.flag(14);
  c.AudioType = small ? 0 : f.flag(15);
  c.readFromScanner = true;
  chain.nextChannelIndex = c.FwdIndex;
  core_.store().channels.append(std::move(c));
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::talkgroupReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  const bool small = core_.model().isSmallHandheld();
  const bool advanced = core_.model().commandSet == AdvancedBase;
  TVTTalkgroupID t;
  t.Index = requestIndex(QStringLiteral("TIN"));
  t.Name = f.text(0);
  t.TGID = f.text(1);
  t.Lockout = f.num(2);
  t.AlertTone = f.num(small ? 3 : 4);
  t.AlertToneLevel = small ? 0 : f.num(5);
  const int base = small ? 4 : 6;
  t.RevIndex = f.num(base);
  t.FwdIndex = f.num(base + 1);
  t.SystemIndex = f.num(base + 2);
  t.GroupIndex = f.num(base + 3);
  t.Record = advanced && !small ? f.num(10) : 0;
  log(QStringLiteral("gotTGID(): Got details for new TGID, fwd: ") + QString::number(t.FwdIndex) +
      QStringLiteral(", rev: ") + QString::number(t.RevIndex));
  log(QStringLiteral("gotTGID(): next index ") + QString::number(t.FwdIndex));
  chain.nextChannelIndex = t.FwdIndex;
  core_.store().talkgroups.append(std::move(t));
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::trunkFrequencyReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  const bool small = core_.model().isSmallHandheld();
  const bool advanced = core_.model().commandSet == AdvancedBase;
  const qint32 fallback = small ? -1 : 0;
  TVTTrunkFrequency t;
  t.Index = requestIndex(QStringLiteral("TFQ"));
  t.Frequency = f.text(0);
  t.LCN = f.text(1);
  t.Lockout = small ? 0 : f.num(2);
  const int base = small ? 2 : 3;
  t.RevIndex = f.num(base, fallback);
  t.FwdIndex = f.num(base + 1, fallback);
  t.SystemIndex = f.num(base + 2, fallback);
  t.GroupIndex = f.num(base + 3, fallback);
  t.Record = advanced && !small ? f.num(7) : 0;
  chain.nextChannelIndex = t.FwdIndex;
  chain.nextSiteFrequencyIndex = t.FwdIndex;
  core_.store().trunkFrequencies.append(std::move(t));
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::siteReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  TVTSite s;
  s.Index = requestIndex(QStringLiteral("SIF"));
  s.Type = f.text(0);
  s.Name = f.text(1);
  s.QuickKey = f.flag(2);
  s.HoldTime = f.num(3);
  s.Lockout = f.num(4);
  s.Modulation = f.text(5);
  s.Attenuation = f.num(6);
  s.CCh = f.num(7);
  s.APCO = f.text(8);
  s.Threshold = f.num(9, 8);
  s.RevIndex = f.num(10);
  s.FwdIndex = f.num(11);
  s.SystemIndex = f.num(12);
  s.ChannelHead = f.num(13);
  s.ChannelTail = f.num(14);
  s.SeqNo = f.num(15);
  s.StartKey = f.text(16);
  s.Latitude = f.text(17);
  s.Longitude = f.text(18);
  s.GPSRange = f.text(19);
  s.GPS = f.num(20);
  s.State = f.text(21);
  const qint32 index = s.Index;
  const qint32 fwd = s.FwdIndex;
  core_.store().sites.append(std::move(s));
  log(QStringLiteral("gotSite(): Got details for new site."));
  setLastRequest(QStringLiteral("MBP"), index);
  link_.queueCommand(QStringLiteral("MBP,") + QString::number(index));
  chain.nextGroupIndex = fwd;
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::trunkReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  const QString& name = core_.model().name;
  enum Style { Base, Handheld, Small } style = Base;
  if (name.contains(QLatin1String("246"))) {
    style = Small;
    log(QStringLiteral("trunkInfo(246-style)"));
  } else if (name.contains(QLatin1String("396")) || name.contains(QLatin1String("330"))) {
    style = Handheld;
    log(QStringLiteral("trunkInfo(396/330-style)"));
  } else {
    log(QStringLiteral("trunkInfo(15/996-style)"));
  }
  TVTTrunk t;
  t.Index = requestIndex(QStringLiteral("TRN"));
  t.IDSearchScan = f.num(0);
  t.MotorolaStatus = f.num(1);
  t.MotorolaEnd = f.num(2);
  t.EDACS = f.num(3);
  t.ICall = f.num(4);
  t.CCh = style == Base ? 0 : f.num(5);
  t.AlertTone = style == Small ? 0 : f.num(6);
  t.AlertToneLevel = style == Small ? 0 : f.num(7);
  const int fleet = style == Small ? 6 : 8;
  t.FleetMap = f.num(fleet);
  t.CustomFleetMap = f.text(fleet + 1);
  const int heads = style == Small ? 17 : 20;
  t.GroupHead = f.num(heads);
  t.GroupTail = f.num(heads + 1);
  t.LOGroupHead = f.num(heads + 2);
  t.LOGroupTail = f.num(heads + 3);
  const qint32 index = t.Index;
  core_.store().trunks.append(std::move(t));
  log(QStringLiteral("gotTrunk(): Got details for new trunk."));
  if (style != Base) {
    const int b = style == Small ? 8 : 10;
    TVTBandplan p;
    p.Index = index;
    p.CommandSet = core_.model().commandSet;
    p.Base1 = f.dec(b);
    p.Step1 = f.dec(b + 1);
    p.Offset1 = f.dec(b + 2);
    p.Base2 = f.dec(b + 3);
    p.Step2 = f.dec(b + 4);
    p.Offset2 = f.dec(b + 5);
    p.Base3 = f.dec(b + 6);
    p.Step3 = f.dec(b + 7);
    p.Offset3 = f.dec(b + 8);
    core_.store().bandplans.append(std::move(p));
  }
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::bandplanReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  TVTBandplan p;
  p.Index = requestIndex(QStringLiteral("MBP"));
  p.CommandSet = core_.model().commandSet;
  p.Base1 = f.dec(0);
  p.Step1 = f.dec(1);
  p.Offset1 = f.dec(2);
  p.Base2 = f.dec(3);
  p.Step2 = f.dec(4);
  p.Offset2 = f.dec(5);
  p.Base3 = f.dec(6);
  p.Step3 = f.dec(7);
  p.Offset3 = f.dec(8);
  const qint32 index = p.Index;
  core_.store().bandplans.append(std::move(p));
  log(QStringLiteral("serialGotBandplan(): found new bandplan for site/system ") +
      QString::number(index));
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::quickGroupReply() {
  if (reply_.replyPayload == QLatin1String("ERR"))
    return;
  const qint32 index = requestIndex(QStringLiteral("QGL"));
  if (index < 0)
    return;
  auto& systems = core_.store().systems;
  const int pos = systems.findByIndex(index);
  if (pos >= 0) {
    const QString text = reply_.replyPayload;
    systems.modify(pos, [&](TVTSystem& s) { s.QK = text; });
  }
}

void ResponseDispatcher::locationReply() {
  const Fields f{reply_.replyFields, &core_.debugLog()};
  if (f.isErr())
    return;
  TVTLocation l;
  l.Index = requestIndex(QStringLiteral("LIN"));
  l.Type = f.text(0);
  l.Name = f.text(1);
  l.Lockout = f.flag(2);
  l.Alert = f.flag(3);
  l.AlertVol = f.flag(4);
  l.RevIndex = f.flag(5);
  l.FwdIndex = f.flag(6);
  l.SeqNo = f.flag(7);
  l.Latitude = f.text(8);
  l.Longitude = f.text(9);
  l.Range = f.text(10);
  l.Speed = f.text(11);
  l.Heading = f.text(12);
  chain.nextChannelIndex = l.FwdIndex;
  core_.store().locations.append(std::move(l));
  Q_EMIT programmingReceived();
}

void ResponseDispatcher::createdReply(const QString& code) {
  const QString& payload = reply_.replyPayload;
  const qint32 value = strToInt(payload, &core_.debugLog());
  const bool err = payload == QLatin1String("ERR");
  if (code == QLatin1String("CSY")) {
    chain.nextSystemIndex = value;
    log(QStringLiteral("serialGotSystem(): Created system, index now: ") + QString::number(value));
  } else if (code == QLatin1String("AST")) {
    chain.createdSiteIndex = value;
    log(QStringLiteral("serialGotSite(): Create site, index now: ") + QString::number(value));
  } else if (code == QLatin1String("AGC") || code == QLatin1String("AGT")) {
    if (err)
      log(code == QLatin1String("AGC")
              ? QStringLiteral("gotSer(): Error creating group? Possibly wrong index?")
              : QStringLiteral("gotSer(): Error creating trunk group? Possibly wrong index?"));
    else
      chain.nextGroupIndex = value;
  } else if (code == QLatin1String("ACT")) {
    if (err)
      log(QStringLiteral("gotSer(): Error creating tgid? Possibly wrong index?"));
    else
      chain.createdTgidIndex = value;
  } else if (code == QLatin1String("ACC")) {
    if (err)
      log(QStringLiteral("gotSer(): Error creating channel? Possibly wrong index?"));
    else
      chain.nextChannelIndex = value;
  }
}

// ---------------------------------------------------------------------------------------
// Receptions, the display and the settings

void ResponseDispatcher::receptionReply() {
  const QStringList& fields = reply_.replyFields;
  const int expected = core_.model().name == QLatin1String("UBC800XLT") ? 10 : 9;
  // A line with the wrong number of fields is still handed on: it ends the current hit.
  const bool malformed = fields.size() != expected && fields.size() != 9;
  try {
    Q_EMIT receptionReceived(fields);
  } catch (...) {
    log(QStringLiteral("processRequest(): An error occurred handling this packet: ") +
        reply_.replyPayload);
    ++link_.counters().discardCount;
    return;
  }
  if (malformed) {
    log(QStringLiteral("processRequest(): An error occurred handling this packet: ") +
        reply_.replyPayload);
    ++link_.counters().discardCount;
  }
}

void ResponseDispatcher::statusReply() {
  QStringList fields = reply_.replyFields;
  const auto discard = [&] {
    log(QStringLiteral("processRequest(): Status message could not be parsed: ") +
        reply_.replyPayload);
    ++link_.counters().discardCount;
  };
  if (fields.size() < 4) {
    discard();
    return;
  }
  if (fields.size() < 20) {
    const QStringList tail = fields.mid(fields.size() - 4);
    fields = fields.mid(0, fields.size() - 4);
    while (fields.size() < 17)
      fields << QString();
    fields << tail;
  }
  try {
    Q_EMIT statusReceived(fields);
  } catch (...) {
    discard();
  }
}

void ResponseDispatcher::settingReply(const QString& code) {
  QStringList fields = reply_.replyFields;
  if (code == QLatin1String("AGV") && fields.size() > 1 && fields.at(1).isEmpty())
    fields[1] = QStringLiteral("0");
  if (code == QLatin1String("BLT")) {
    static const QStringList entries = {QStringLiteral("IF"), QStringLiteral("10"),
                                        QStringLiteral("30"), QStringLiteral("KY"),
                                        QStringLiteral("SQ")};
    fields = QStringList{QString::number(entries.indexOf(fields.value(0)))};
  }
  if (reply_.replyPayload == QLatin1String("ERR"))
    return;
  if (code == QLatin1String("MEM")) {
    memoryUsed_ = number(fields.value(0));
    setStatus(VantorCore::ModelPanel, core_.model().name + QStringLiteral(" [") +
                                          QString::number(memoryUsed_) + QStringLiteral("%]"));
  }
  settings_[code] = fields;
  Q_EMIT settingReceived(code, fields);
}

void ResponseDispatcher::slotReply(const QString& code) {
  // The slot is the one the request asked for: counting replies would shift every later
  // slot after one refused, lost or repeated reply.
  bool ok = false;
  int slot = -1;
  if (request_.startsWith(code + QLatin1Char(',')))
    slot = request_.section(QLatin1Char(','), 1, 1).trimmed().toInt(&ok);
  QStringList fields = reply_.replyFields;
  if (!ok || slot < 0 || reply_.replyPayload == QLatin1String("ERR")) {
    log(code + QStringLiteral(" reply without a slot request, ignored: ") + reply_.replyPayload);
    return;
  }
  if (code == QLatin1String("TON")) {
    log(QStringLiteral("tone index ") + QString::number(slot) + QStringLiteral(" (cnt ") +
        QString::number(fields.size()) + QLatin1Char(')'));
    while (fields.size() < 14)
      fields << QStringLiteral("0");
  } else if (code == QLatin1String("SSP")) {
    log(QStringLiteral("ssearch index ") + QString::number(slot));
  } else if (code == QLatin1String("CSP")) {
    log(QStringLiteral("search index ") + QString::number(slot));
  } else if (code == QLatin1String("SGP")) {
    log(QStringLiteral("gotWeather(): SAME index ") + QString::number(slot) +
        QStringLiteral(", grp ") + fields.value(0));
  } else {
    log(QString::number(slot));
  }
  slots_[code][slot] = fields;
  Q_EMIT slotReceived(code, slot, fields);
}

void ResponseDispatcher::lockoutReply(const QString& payload) {
  log(QStringLiteral("lockOut(): ") + payload);
  // A refused read ends with what arrived so far rather than waiting for a "-1" that will
  // not come.
  if (payload != QLatin1String("-1") && payload != QLatin1String("ERR")) {
    // A scanner that never ends its list must not keep us asking for ever.
    if (lockouts_.size() < 10000) {
      lockouts_ << payload;
      link_.queueCommand(QStringLiteral("GLF"));
    }
    return;
  }
  const QStringList list = lockouts_;
  lockouts_.clear();
  Q_EMIT globalLockoutsReceived(list);
}

// ---------------------------------------------------------------------------------------
// The small hand-helds' display

void ResponseDispatcher::ppDisp() {
  const QString p = reply_.replyPayload;
  QString line1 = mid1(p, 1, 16);
  const QString attr1 = mid1(p, 18, 33);
  QString line2 = mid1(p, 35, 50);
  const QString attr2 = mid1(p, 52, 67);
  line1.replace(QLatin1Char(','), QLatin1Char(' '));
  line2.replace(QLatin1Char(','), QLatin1Char(' '));
  const QStringList r = splitFields(mid1(p, 69, int(p.size()) - 5));

  struct Step {
    const char* label;
    const char* blank;
  };
  static const Step row1[15] = {{"SYS", "   "},   {nullptr, nullptr}, {"1", " "},      {"2", " "},
                                {"3", " "},       {"4", " "},         {"5", " "},      {"6", " "},
                                {"7", " "},       {"8", " "},         {"9", " "},      {"0", " "},
                                {"ATT ", "    "}, {"PRI ", "    "},   {"KLK ", "    "}};
  static const Step row2[17] = {
      {"GRP", "    "}, {nullptr, nullptr}, {"1", " "},     {"2", " "},     {"3", " "},  {"4", " "},
      {"5", " "},      {"6", " "},         {"7", " "},     {"8", " "},     {"9", " "},  {"0", " "},
      {"AM ", "   "},  {"N", " "},         {"FM ", "   "}, {"LO ", "   "}, {"F ", "  "}};
  const auto icons = [](const QString& field, const Step* steps, int count) {
    QString out;
    for (int k = 0; k < count; ++k) {
      const QChar c = at1(field, qMax(k, 1));
      if (c == QLatin1Char('2'))
        out += QStringLiteral("* ");
      else if (!steps[k].label)
        continue;
      else if (c == QLatin1Char('1'))
        out += QLatin1String(steps[k].label);
      else
        out += QLatin1String(steps[k].blank);
    }
    return out;
  };
  const QString icons1 = icons(r.value(0), row1, 15);
  const QString icons2 = icons(r.value(1), row2, 17);
  const QString squelchText = r.value(3);
  const QString muteText = r.value(4);
  const QString payload = QStringLiteral("       ,") + line1 + QLatin1Char(',') + attr1 +
                          QLatin1Char(',') + line2 + QLatin1Char(',') + attr2 + QLatin1Char(',') +
                          icons1 + QStringLiteral(",,") + icons2 + QStringLiteral(",,,,,,,,,,") +
                          squelchText + QLatin1Char(',') + muteText + QStringLiteral(",0,0");
  log(QStringLiteral("ppDisp(246): rw: [") + payload + QLatin1Char(']'));

  // Reception detection: line 1 names the group for a moment, then the system, while line
  // 2 names the channel or talkgroup.
  const ProgrammingStore& store = core_.store();
  const QString name1 = line1.trimmed();
  const QString name2 = line2.trimmed();
  const QString squelch = squelchText.isEmpty() ? QStringLiteral("0") : squelchText;
  const QString mute = muteText.isEmpty() ? QStringLiteral("0") : muteText;
  QList<QByteArray> receptions;
  bool matched = false;
  if (lockedGroup_ >= 0) {
    const TVTGroup* group = nullptr;
    const int gpos = store.groups.findByIndex(lockedGroup_);
    if (gpos >= 0)
      group = &store.groups[gpos];
    for (const TVTSystem& sys : store.systems) {
      if (!group || sys.Name.trimmed() != name1)
        continue;
      const auto reception = [&](const QString& freq, const QString& channel) {
        return (QStringLiteral("GLG,") + freq + QStringLiteral(",FM,0,0,") + sys.Name +
                QLatin1Char(',') + group->Name + QLatin1Char(',') + channel + QLatin1Char(',') +
                squelch + QLatin1Char(',') + mute + QLatin1Char('\r'))
            .toLatin1();
      };
      bool found = false;
      for (const TVTChannel& ch : store.channels)
        if (ch.SystemIndex == sys.Index && ch.GroupIndex == group->Index &&
            ch.Name.trimmed() == name2) {
          receptions << reception(ch.Frequency, ch.Name);
          found = true;
        }
      for (const TVTTalkgroupID& t : store.talkgroups)
        if (t.SystemIndex == sys.Index && t.GroupIndex == group->Index &&
            t.Name.trimmed() == name2) {
          receptions << reception(t.TGID, t.Name);
          found = true;
        }
      if (found) {
        matched = true;
        break;
      }
    }
  }
  for (const TVTGroup& g : store.groups)
    if (g.Name.trimmed() == name1 && !name1.isEmpty()) {
      lockedGroup_ = g.Index;
      lockMisses_ = 0;
      matched = true;
    }
  if (lockedGroup_ >= 0 && !matched && ++lockMisses_ > 2) {
    lockedGroup_ = -1;
    lockMisses_ = 0;
    log(QStringLiteral("log246Unlock(): continuing..."));
  }
  const ReplyLine keep = reply_;
  for (const QByteArray& line : receptions)
    dispatch(line, true);
  if (!matched)
    dispatch(QByteArrayLiteral("GLG,,,,,,,,,"), true);
  reply_ = keep;
  reply_.replyPayload = payload;
}
