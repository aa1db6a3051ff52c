#include "features/radiosettings.h"

#include "app/vantorcore.h"
#include "files/settings.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"

#include <QLocale>
#include <cmath>

namespace {

const QStringList kBacklightCodes = {QStringLiteral("IF"), QStringLiteral("10"),
                                     QStringLiteral("30"), QStringLiteral("KY"),
                                     QStringLiteral("SQ")};

bool hasApco(const QString& model) {
  return model.contains(QLatin1String("96"));
}

int toInt(const QString& text) {
  bool ok = false;
  const int v = QLocale::c().toInt(text.trimmed(), &ok);
  return ok ? v : 0;
}

} // namespace

RadioSettings::RadioSettings(VantorCore& core, ResponseDispatcher& dispatcher, QObject* parent)
    : QObject(parent), core_(core), dispatcher_(dispatcher) {
  ResponseDispatcher& d = dispatcher_;
  connect(&d, &ResponseDispatcher::globalLockoutsReceived, this, &RadioSettings::lockoutsDone);
  connect(&d, &ResponseDispatcher::batteryReceived, this, &RadioSettings::batteryReply);
  connect(&d, &ResponseDispatcher::p25Received, this, [this](const QString& mode, int threshold) {
    apcoMode_ = mode;
    apcoThreshold_ = threshold;
    apcoRead_ = true;
  });
  // A lost connection ends whatever read was under way.
  connect(&core_.link(), &ScannerLink::disconnecting, this, [this] {
    reading_ = false;
    lockoutPending_ = false;
    leaveAfterLockouts_ = false;
  });
}

bool RadioSettings::queue(const QString& line) {
  return core_.link().queueCommand(line);
}

bool RadioSettings::isTwoLineModel(const QString& model) {
  return model == QLatin1String("SC230") || model == QLatin1String("USC230") ||
         model == QLatin1String("BC246T");
}

bool RadioSettings::startFullRead(Form form) {
  if (!core_.link().radioConnected())
    return false;
  form_ = form;
  reading_ = true;
  queue(QStringLiteral("PRG"));
  queueBody();
  return true;
}

void RadioSettings::queueBody() {
  const ScannerModel& model = core_.model();
  const QString name = model.name;
  for (const char* code : {"BSV", "KBP", "OMS", "PRI", "MEM", "AGV"})
    queue(QLatin1String(code));
  if (hasApco(name))
    queue(QStringLiteral("P25"));
  if (model.commandSet != AdvancedBase)
    queue(QStringLiteral("BLT"));
  // Weather and SAME groups.
  queue(QStringLiteral("WXS"));
  if (name.contains(QLatin1String("246")))
    queue(QStringLiteral("WPR"));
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
  leaveAfterLockouts_ = false;
  queueLockoutRead();
}

void RadioSettings::queueLockoutRead() {
  dispatcher_.clearGlobalLockouts();
  lockoutPending_ = true;
  queue(QStringLiteral("GLF"));
}

// What follows the lockout read is queued only once the list is complete: each next "GLF"
// is queued from its reply, and the scanner answers it only in programming mode.
void RadioSettings::lockoutsDone(const QStringList& list) {
  lockouts_ = list;
  lockoutsRead_ = true;
  Q_EMIT lockoutsChanged(lockouts_);
  if (!lockoutPending_)
    return;
  lockoutPending_ = false;
  if (reading_) {
    reading_ = false;
    if (form_ == ConnectForm) {
      ResponseDispatcher& d = dispatcher_;
      d.tailProbe = true;
      d.leaveAfterTail = true;
      queue(QStringLiteral("SIT"));
    } else {
      if (!pendingApco_.isEmpty())
        queue(pendingApco_);
      pendingApco_.clear();
      queue(QStringLiteral("EPG"));
    }
    Q_EMIT fullReadFinished();
  } else if (leaveAfterLockouts_) {
    queue(QStringLiteral("EPG"));
  }
  leaveAfterLockouts_ = false;
}

RadioSettingsValues RadioSettings::values() const {
  const ResponseDispatcher& d = dispatcher_;
  RadioSettingsValues v;
  const int beep = toInt(d.setting(QStringLiteral("KBP")).value(0));
  v.beepItem = beep == 99 ? 16 : qBound(0, beep, 15);
  v.priorityMode = toInt(d.setting(QStringLiteral("PRI")).value(0)) != 0;
  v.batterySave = toInt(d.setting(QStringLiteral("BSV")).value(0)) != 0;
  const QStringList agv = d.setting(QStringLiteral("AGV"));
  v.autoGainAnalogue = toInt(agv.value(0)) != 0;
  v.autoGainDigital = toInt(agv.value(1)) != 0;
  const QStringList oms = d.setting(QStringLiteral("OMS"));
  const int lines = isTwoLineModel(core_.model().name) ? 2 : 4;
  for (int i = 0; i < lines; ++i)
    v.openingLines << oms.value(i);
  const QStringList blt = d.setting(QStringLiteral("BLT"));
  v.backlightItem = blt.isEmpty() ? -1 : toInt(blt.value(0));
  v.apcoMode = apcoMode_;
  v.apcoThreshold = apcoThreshold_;
  return v;
}

bool RadioSettings::write(const RadioSettingsValues& v) {
  if (!core_.link().radioConnected())
    return false;
  const QString name = core_.model().name;
  const QString comma = QStringLiteral(",");
  auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  queue(QStringLiteral("PRG"));
  queue(QStringLiteral("KBP,") + beepLevel(v.beepItem));
  queue(QStringLiteral("PRI,") + flag(v.priorityMode));
  queue(QStringLiteral("BSV,") + flag(v.batterySave));
  queue(QStringLiteral("AGV,") + flag(v.autoGainAnalogue) + comma + flag(v.autoGainDigital));
  const int lines = isTwoLineModel(name) ? 2 : 4;
  QStringList oms;
  for (int i = 0; i < lines; ++i)
    oms << v.openingLines.value(i);
  queue(QStringLiteral("OMS,") + oms.join(comma));
  if (core_.model().commandSet != AdvancedBase && v.backlightItem >= 0 &&
      v.backlightItem < kBacklightCodes.size())
    queue(QStringLiteral("BLT,") + kBacklightCodes.at(v.backlightItem));
  pendingApco_.clear();
  if (hasApco(name) && !v.apcoMode.isEmpty())
    pendingApco_ = QStringLiteral("P25,") + v.apcoMode + comma + QString::number(v.apcoThreshold);
  startFullRead(NormalForm);
  return true;
}

bool RadioSettings::refreshLockouts() {
  if (!core_.link().radioConnected() || lockoutPending_)
    return false;
  queue(QStringLiteral("PRG"));
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

bool RadioSettings::refresh() {
  if (!core_.link().radioConnected())
    return false;
  // These are programming-mode queries: outside it the scanner answers NG, which would
  // read as a menu left open.
  queue(QStringLiteral("PRG"));
  for (const char* code : {"BSV", "KBP", "OMS", "PRI", "MEM"})
    queue(QLatin1String(code));
  if (hasApco(core_.model().name))
    queue(QStringLiteral("P25"));
  queue(QStringLiteral("EPG"));
  return true;
}

bool RadioSettings::addLockouts(const QStringList& frequencies) {
  if (!core_.link().radioConnected() || lockoutPending_)
    return false;
  queue(QStringLiteral("PRG"));
  for (const QString& f : frequencies)
    queue(QStringLiteral("LOF,") + f);
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

bool RadioSettings::removeLockouts(const QStringList& frequencies) {
  if (!core_.link().radioConnected() || lockoutPending_)
    return false;
  queue(QStringLiteral("PRG"));
  for (const QString& f : frequencies)
    queue(QStringLiteral("ULF,") + f);
  leaveAfterLockouts_ = true;
  queueLockoutRead();
  return true;
}

QString RadioSettings::voltageText(double volts) {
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

BatteryReading RadioSettings::batteryReading(const QString& model, int commandSet, int raw,
                                             bool warningOff) {
  BatteryReading r;
  if (commandSet == AdvancedBase) {
    r.text = r.labelText = QStringLiteral("N/A");
    return r;
  }
  r.available = true;
  double threshold = 3.5;
  if (isTwoLineModel(model)) {
    r.volts = raw * 5.0 / 255.0;
    threshold = 2.0;
  } else {
    r.volts = raw * 3.2 * 2.0 / 1023.0;
  }
  r.text = voltageText(r.volts) + QLatin1Char('v');
  r.low = r.volts < threshold;
  r.warn = r.low && !warningOff;
  r.labelText = r.warn ? QStringLiteral("BATTERY LOW (") + r.text + QLatin1Char(')') : r.text;
  return r;
}

void RadioSettings::batteryReply(int raw) {
  batteryRead_ = true;
  battery_ = batteryReading(core_.model().name, core_.model().commandSet, raw,
                            core_.settings().flag(QStringLiteral("DisableBatteryWarning")));
  if (battery_.warn)
    core_.log(QStringLiteral("WARNING: Low Battery!"));
  Q_EMIT batteryChanged(battery_);
}

QString RadioSettings::backlightCode(int item) {
  return kBacklightCodes.value(item);
}

QString RadioSettings::centred(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() >= 16)
    return t;
  const QString pad((16 - t.size()) / 2, QLatin1Char(' '));
  return pad + t + pad;
}
