/*
 * Runs the scanner's settings, battery and global lockout list over the shared link by queuing
 * text commands and reacting to the dispatcher's reply signals. Each operation first passes
 * ready(), which claims the link lease under a holder name kept in holding_. A full read and each
 * lockout operation end with a GLF lockout read, and lockoutsDone decides what follows. After a
 * connect it starts the tail probe. After a write it sends the held P25 line and EPG. Otherwise it
 * sends EPG, then gives the lease back. A disconnect clears every in-progress flag and stops the
 * battery poll.
 */
#include "features/radiosettings.h"

#include "base/debuglog.h"
#include "files/settings.h"
#include "link/commandline.h"
#include "link/linklease.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "link/systemtailprobe.h"
#include "model/scannermodel.h"

#include <QLocale>
#include <cmath>

namespace {

// What holds the link while each operation runs, as the refusal tells the user.
const QString kConnectRead = kConnectReadHolder;
const QString kSettingsWrite = QStringLiteral("writing the scanner's settings");
const QString kLockouts = QStringLiteral("the global lockout list");

// Backlight codes indexed by settings item: write() sends the code at backlightItem, and
// backlightCode() gives an empty string outside 0..4.
const QStringList kBacklightCodes = {QStringLiteral("IF"), QStringLiteral("10"),
                                     QStringLiteral("30"), QStringLiteral("KY"),
                                     QStringLiteral("SQ")};

// Empty or unparseable text reads as 0, so a setting missing from the cache gives the off or
// lowest value.
int toInt(const QString& text) {
  bool ok = false;
  const int v = QLocale::c().toInt(text.trimmed(), &ok);
  return ok ? v : 0;
}

} // namespace

RadioSettings::RadioSettings(ScannerLink& link, ResponseDispatcher& replies,
                             ProgrammingStore& store, const ScannerModel& model,
                             const Settings& settings, DebugLog& log, QObject* parent)
    : QObject(parent), link_(link), dispatcher_(replies), model_(model), settings_(settings),
      log_(log), tailProbe_(new SystemTailProbe(link, replies, store, model, log, this)) {
  // Polls every minute; batteryReply restarts the timer, so the minute counts from the last reply.
  tmrBatteryStatus.setInterval(60000);
  connect(&tmrBatteryStatus, &QTimer::timeout, this, &RadioSettings::pollBattery);
  ResponseDispatcher& d = dispatcher_;
  connect(&d, &ResponseDispatcher::scannerConnected, this, &RadioSettings::scannerConnected);
  connect(&d, &ResponseDispatcher::globalLockoutsReceived, this, &RadioSettings::lockoutsDone);
  connect(&d, &ResponseDispatcher::batteryReceived, this, &RadioSettings::batteryReply);
  // The P25 values are kept here rather than read from the cache; values() reports them.
  connect(&d, &ResponseDispatcher::p25Received, this, [this](const QString& mode, int threshold) {
    apcoMode_ = mode;
    apcoThreshold_ = threshold;
    apcoRead_ = true;
  });
  // A lost connection ends whatever read was under way, and nothing polls a scanner that
  // has gone.
  // The connect's read ends with the tail probe.
  connect(tailProbe_, &SystemTailProbe::finished, this, [this] {
    // Only the connect read's hold is given back here; a hold taken for another operation is left
    // alone.
    if (holding_ == kConnectRead)
      giveBack();
  });
  connect(&link_, &ScannerLink::disconnecting, this, [this] {
    holding_.clear();
    tmrBatteryStatus.stop();
    reading_ = false;
    lockoutPending_ = false;
    leaveAfterLockouts_ = false;
  });
}

bool RadioSettings::queue(const QString& line) {
  return link_.queueCommand(line);
}

// Lockout operations pass afterLockoutRead so a second GLF read cannot start while one is
// outstanding. The refusal reason is kept in refusal_ and logged.
bool RadioSettings::ready(const QString& what, bool afterLockoutRead) {
  if (!link_.radioConnected())
    refusal_ = QStringLiteral("The scanner is not connected.");
  else if (afterLockoutRead && lockoutPending_)
    refusal_ = QStringLiteral("The global lockout list is still being read. Try again when it "
                              "has been read.");
  else if (!take(what))
    refusal_ = link_.lease().busyMessage();
  else
    return true;
  log_.log(QStringLiteral("radioSettings(): Refused: ") + refusal_);
  return false;
}

bool RadioSettings::take(const QString& what) {
  // An operation started under an existing hold proceeds, and holding_ keeps the first holder's
  // name. For example, startFullRead inside scannerConnected, or inside write(), finds the link
  // already held.
  if (!holding_.isEmpty())
    return true;
  if (!link_.lease().claim(what))
    return false;
  holding_ = what;
  return true;
}

void RadioSettings::giveBack() {
  if (holding_.isEmpty())
    return;
  // Released under the holder's name, then forgotten here, so a second giveBack does nothing.
  link_.releaseWhenIdle(holding_);
  holding_.clear();
}

// What a connect reads: the levels, the full settings read (ending with the tail probe)
// and the battery.
void RadioSettings::scannerConnected() {
  // Taken first, so that startFullRead's ready() finds the link already held under the connect
  // name.
  take(kConnectRead);
  queue(QStringLiteral("VOL"));
  queue(QStringLiteral("SQL"));
  startFullRead(ConnectForm);
  // BAV is queued after the whole full read, and its reply starts the battery timer.
  queue(QStringLiteral("BAV"));
}

// The battery poll also refreshes the levels the remote panel shows; the small hand-helds
// have no level queries. A transfer owns the link while it runs.
void RadioSettings::pollBattery() {
  // Skipped while any holder has the lease, this class's own reads included.
  if (link_.transferActive() || link_.lease().isHeld() || !link_.radioConnected())
    return;
  queue(QStringLiteral("BAV"));
  if (model_.capabilities().hasLevelQueries()) {
    queue(QStringLiteral("SQL"));
    queue(QStringLiteral("VOL"));
  }
}

bool RadioSettings::startFullRead(Form form) {
  // A connect read holds under the connect name, so the tail probe's finish releases it; any other
  // read holds under the write name.
  if (!ready(form == ConnectForm ? kConnectRead : kSettingsWrite, false))
    return false;
  form_ = form;
  reading_ = true;
  // PRG enters programming mode; the matching EPG is queued only by lockoutsDone, once the GLF
  // read has ended.
  queue(QStringLiteral("PRG"));
  queueBody();
  return true;
}

void RadioSettings::queueBody() {
  const ScannerModel& model = model_;
  const ModelCapabilities caps = model.capabilities();
  for (const char* code : {"BSV", "KBP", "OMS", "PRI", "MEM", "AGV"})
    queue(QLatin1String(code));
  if (caps.apco)
    queue(QStringLiteral("P25"));
  // AdvancedBase is not asked for BLT, just as write() never sends BLT to it.
  if (model.commandSet != AdvancedBase)
    queue(QStringLiteral("BLT"));
  // Weather (the models with only the weather priority have no WXS) and SAME groups.
  queue(caps.weatherPriorityOnly ? QStringLiteral("WPR") : QStringLiteral("WXS"));
  for (int n = 1; n <= 5; ++n)
    queue(QStringLiteral("SGP,") + QString::number(n));
  // Tone-outs.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
    queue(QStringLiteral("TON,") + QString::number(n));
  // Searches: custom before service, close call, search settings, screen bands.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
    queue(QStringLiteral("CSP,") + QString::number(n));
  for (int n = 1; n <= 12; ++n)
    queue(QStringLiteral("SSP,") + QString::number(n));
  queue(model.commandSet == AdvancedBase ? QStringLiteral("SSP,15") : QStringLiteral("SSP,13"));
  queue(QStringLiteral("CLC"));
  queue(QStringLiteral("SCO"));
  for (int n = 0; n <= 9; ++n)
    queue(QStringLiteral("BBS,") + QString::number(n));
  // Cleared so that this read's lockout reply is ended through reading_ and not through the
  // lockout-only path.
  leaveAfterLockouts_ = false;
  queueLockoutRead();
}

void RadioSettings::queueLockoutRead() {
  // The dispatcher's collected list is emptied so the GLF replies build a fresh one.
  dispatcher_.clearGlobalLockouts();
  lockoutPending_ = true;
  queue(QStringLiteral("GLF"));
}

// What follows the lockout read is queued only once the list is complete: each next "GLF"
// is queued from its reply, and the scanner answers it only in programming mode.
void RadioSettings::lockoutsDone(const QStringList& list) {
  // Every lockout list is stored and announced, even one nobody asked for; the steps after it run
  // only while a read is pending.
  lockouts_ = list;
  lockoutsRead_ = true;
  Q_EMIT lockoutsChanged(lockouts_);
  if (!lockoutPending_)
    return;
  lockoutPending_ = false;
  if (reading_) {
    reading_ = false;
    // After a connect, the tail probe takes over, and its finished signal gives back the hold.
    // After a write, the held P25 line goes last, then EPG leaves programming mode.
    if (form_ == ConnectForm) {
      tailProbe_->start();
    } else {
      if (!pendingApco_.isEmpty())
        queue(pendingApco_);
      pendingApco_.clear();
      queue(QStringLiteral("EPG"));
      giveBack();
    }
    // Emitted for both forms, though after a connect the tail probe may still be running.
    Q_EMIT fullReadFinished();
  } else if (leaveAfterLockouts_) {
    queue(QStringLiteral("EPG"));
    giveBack();
  }
  leaveAfterLockouts_ = false;
}

RadioSettingsValues RadioSettings::values() const {
  const ResponseDispatcher& d = dispatcher_;
  RadioSettingsValues v;
  const int beep = toInt(d.cache().setting(QStringLiteral("KBP")).value(0));
  // KBP 99 maps to item 16, and any other value is clamped to 0..15: 20 becomes 15 and -3 becomes
  // 0.
  v.beepItem = beep == 99 ? 16 : qBound(0, beep, 15);
  v.priorityMode = toInt(d.cache().setting(QStringLiteral("PRI")).value(0)) != 0;
  v.batterySave = toInt(d.cache().setting(QStringLiteral("BSV")).value(0)) != 0;
  const QStringList agv = d.cache().setting(QStringLiteral("AGV"));
  v.autoGainAnalogue = toInt(agv.value(0)) != 0;
  v.autoGainDigital = toInt(agv.value(1)) != 0;
  const QStringList oms = d.cache().setting(QStringLiteral("OMS"));
  // Takes only as many opening lines as the model has; fields missing from the reply become empty
  // strings.
  const int lines = model_.capabilities().openingLines();
  for (int i = 0; i < lines; ++i)
    v.openingLines << oms.value(i);
  const QStringList blt = d.cache().setting(QStringLiteral("BLT"));
  // -1 marks that no BLT reply is cached, and write() sends no BLT for it.
  v.backlightItem = blt.isEmpty() ? -1 : toInt(blt.value(0));
  v.apcoMode = apcoMode_;
  v.apcoThreshold = apcoThreshold_;
  return v;
}

bool RadioSettings::write(const RadioSettingsValues& v) {
  if (!ready(kSettingsWrite, false))
    return false;
  const ModelCapabilities caps = model_.capabilities();
  const QString comma = QStringLiteral(",");
  auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  queue(QStringLiteral("PRG"));
  queue(QStringLiteral("KBP,") + beepLevel(v.beepItem));
  queue(QStringLiteral("PRI,") + flag(v.priorityMode));
  queue(QStringLiteral("BSV,") + flag(v.batterySave));
  queue(QStringLiteral("AGV,") + flag(v.autoGainAnalogue) + comma + flag(v.autoGainDigital));
  const int lines = caps.openingLines();
  QStringList oms;
  for (int i = 0; i < lines; ++i)
    oms << v.openingLines.value(i);
  // OMS always carries exactly openingLines() fields, padded with empty strings when fewer are
  // given.
  queue(QStringLiteral("OMS,") + oms.join(comma));
  // Items out of range, -1 included, send no BLT.
  if (model_.commandSet != AdvancedBase && v.backlightItem >= 0 &&
      v.backlightItem < kBacklightCodes.size())
    queue(QStringLiteral("BLT,") + kBacklightCodes.at(v.backlightItem));
  pendingApco_.clear();
  // The P25 line is not queued here but held in pendingApco_ until lockoutsDone, after the full
  // read.
  if (caps.apco && !v.apcoMode.isEmpty())
    pendingApco_ = QStringLiteral("P25,") + v.apcoMode + comma + QString::number(v.apcoThreshold);
  // The write runs straight on into a full read under the same hold, so the cache then shows what
  // the scanner kept.
  startFullRead(NormalForm);
  return true;
}

bool RadioSettings::refreshLockouts() {
  if (!ready(kLockouts, true))
    return false;
  queue(QStringLiteral("PRG"));
  // Set before GLF is queued, so lockoutsDone ends the operation with EPG and gives back the hold.
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

bool RadioSettings::refresh() {
  if (!ready(kSettingsWrite, false))
    return false;
  // These are programming-mode queries: outside it the scanner answers NG, which would
  // read as a menu left open.
  queue(QStringLiteral("PRG"));
  // Unlike the full read, this one queues no GLF, so it leaves programming mode and gives back the
  // hold at once.
  for (const char* code : {"BSV", "KBP", "OMS", "PRI", "MEM"})
    queue(QLatin1String(code));
  if (model_.capabilities().apco)
    queue(QStringLiteral("P25"));
  queue(QStringLiteral("EPG"));
  giveBack();
  return true;
}

// One line per frequency, each an eight-digit scanner frequency: a frequency the list got
// from a garbled reply is logged and left out rather than sent.
void RadioSettings::queueLockoutLines(const QString& code, const QStringList& frequencies) {
  for (const QString& f : frequencies) {
    const CommandLine line = CommandLine(code).frequency(QStringLiteral("frequency"), f, false);
    if (const std::optional<QString> text = line.text())
      queue(*text);
    else
      log_.log(QStringLiteral("radioSettings(): Not sent: ") + code + QStringLiteral(" for ") + f +
               QStringLiteral(" (") + line.error() + QLatin1Char(')'));
  }
}

bool RadioSettings::addLockouts(const QStringList& frequencies) {
  if (!ready(kLockouts, true))
    return false;
  queue(QStringLiteral("PRG"));
  queueLockoutLines(QStringLiteral("LOF"), frequencies);
  // The list is read again after the changes, so lockoutsChanged reports what the scanner now
  // holds.
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

bool RadioSettings::removeLockouts(const QStringList& frequencies) {
  if (!ready(kLockouts, true))
    return false;
  queue(QStringLiteral("PRG"));
  queueLockoutLines(QStringLiteral("ULF"), frequencies);
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

QString RadioSettings::voltageText(double volts) {
  // Rounds to hundredths, then trims the text: 3.504 gives "3.50", then "3.5"; 0.6 gives "0.60",
  // then "0.6", then ".6".
  const double rounded = std::round(volts * 100.0) / 100.0;
  QString t = QLocale::c().toString(rounded, 'f', 2);
  while (t.endsWith(QLatin1Char('0')))
    t.chop(1);
  if (t.endsWith(QLatin1Char('.')))
    t.chop(1);
  if (t.startsWith(QLatin1String("0.")))
    t.remove(0, 1);
  return t.isEmpty() ? QStringLiteral("0") : t;
}

BatteryReading RadioSettings::batteryReading(const ModelCapabilities& model, int commandSet,
                                             int raw, bool warningOff) {
  BatteryReading r;
  // AdvancedBase reports no battery: N/A, with available left false.
  if (commandSet == AdvancedBase) {
    r.text = r.labelText = QStringLiteral("N/A");
    return r;
  }
  r.available = true;
  double threshold = 3.5;
  if (model.isSmallHandheld()) {
    // Small hand-helds scale 0..255 to 5 V with a 2 V low mark. Others scale 0..1023 to 6.4 V with
    // a 3.5 V mark, so raw 512 gives about 3.2 V, which is low.
    r.volts = raw * 5.0 / 255.0;
    threshold = 2.0;
  } else {
    r.volts = raw * 3.2 * 2.0 / 1023.0;
  }
  r.text = voltageText(r.volts) + QLatin1Char('v');
  r.low = r.volts < threshold;
  // low is kept either way; warn is low unless the user has turned the warning off.
  r.warn = r.low && !warningOff;
  r.labelText = r.warn ? QStringLiteral("BATTERY LOW (") + r.text + QLatin1Char(')') : r.text;
  return r;
}

void RadioSettings::batteryReply(int raw) {
  // Each reply starts the minute timer again; the first start comes from the connect's BAV.
  tmrBatteryStatus.start();
  batteryRead_ = true;
  battery_ = batteryReading(model_.capabilities(), model_.commandSet, raw,
                            settings_.radio().batteryWarningOff);
  if (battery_.warn)
    log_.log(QStringLiteral("WARNING: Low Battery!"));
  Q_EMIT batteryChanged(battery_);
}

QString RadioSettings::backlightCode(int item) {
  return kBacklightCodes.value(item);
}

QString RadioSettings::centred(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() >= 16)
    return t;
  // The padding is half the shortfall on each side, so an odd shortfall leaves the result one
  // short: "ABC" gets 6 spaces each side, making 15 characters.
  const QString pad((16 - t.size()) / 2, QLatin1Char(' '));
  return pad + t + pad;
}
