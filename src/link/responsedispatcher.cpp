#include "responsedispatcher.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "commandqueue.h"
#include "model/codes.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "recorddecoders.h"
#include "scannerlink.h"

#include <QLocale>
#include <QSet>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Integers as the scanner writes them; 0 when the text is not one.
qint32 number(const QString& text) {
  bool ok = false;
  const qint32 v = QLocale::c().toInt(text.trimmed(), &ok);
  return ok ? v : 0;
}

} // namespace

ResponseDispatcher::ResponseDispatcher(ScannerLink& link, const ProgrammingStore& store,
                                       ScannerModel& model, DebugLog& log, Prompter& prompter,
                                       StatusBoard& status, QObject* parent)
    : QObject(parent), link_(link), store_(store), model_(model), log_(log), prompter_(prompter),
      status_(status) {
  buildRoutes();
  connect(&link_, &ScannerLink::lineReceived, this, &ResponseDispatcher::receiveLine);
  connect(&link_, &ScannerLink::disconnecting, this, [this] {
    status_.setText(StatusBoard::ModelPanel, QString());
    displayLock_ = SmallDisplayLock();
    // Each connection has its own five escapes: escapes used up by an earlier scanner
    // must not make the next one give up at its first menu.
    escapeCount_ = 0;
  });
}

void ResponseDispatcher::buildRoutes() {
  using D = ResponseDispatcher;
  routes_ = {
      {QStringLiteral("MDL"), &D::serialConnect},
      {QStringLiteral("VER"), &D::firmwareReply},
      {QStringLiteral("SIT"), &D::systemTailReply},
      {QStringLiteral("SCT"), &D::systemCountReply},
      {QStringLiteral("SIH"), &D::indexHeadReply},
      {QStringLiteral("LIH"), &D::indexHeadReply},
      {QStringLiteral("SIN"), &D::systemReply},
      {QStringLiteral("GIN"), &D::groupReply},
      {QStringLiteral("CIN"), &D::channelReply},
      {QStringLiteral("TIN"), &D::talkgroupReply},
      {QStringLiteral("TFQ"), &D::trunkFrequencyReply},
      {QStringLiteral("SIF"), &D::siteReply},
      {QStringLiteral("TRN"), &D::trunkReply},
      {QStringLiteral("MBP"), &D::bandplanReply},
      {QStringLiteral("QGL"), &D::quickGroupReply},
      {QStringLiteral("LIN"), &D::locationReply},
      {QStringLiteral("DSY"), &D::deletedReply},
      {QStringLiteral("GLG"), &D::receptionReply},
      {QStringLiteral("GID"), &D::talkgroupReceptionReply},
      {QStringLiteral("STS"), &D::statusReply},
      {QStringLiteral("P25"), &D::p25Reply},
      {QStringLiteral("BAV"), &D::batteryReply},
      {QStringLiteral("POF"), &D::powerOffReply},
      {QStringLiteral("VOL"), &D::volumeReply},
      {QStringLiteral("SQL"), &D::squelchReply},
      {QStringLiteral("GLF"), &D::lockoutReply},
      {QStringLiteral("ERR"), &D::errorReply},
  };
  for (const char* code : {"CSY", "AST", "AGC", "AGT", "ACT", "ACC"})
    routes_.insert(QLatin1String(code), &D::createdReply);
  for (const char* code : {"CSP", "SSP", "BBS", "SGP", "TON"})
    routes_.insert(QLatin1String(code), &D::slotReply);
  for (const char* code :
       {"BSV", "KBP", "OMS", "PRI", "AGV", "BLT", "MEM", "QSL", "SCO", "CLC", "WXS", "WPR"})
    routes_.insert(QLatin1String(code), &D::settingReply);
  // FER, ORER and unknown codes need nothing more than the end of the wait.
}

void ResponseDispatcher::log(const QString& message) {
  log_.log(message);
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

  if (code == QLatin1String("STS") && model_.isSmallHandheld() &&
      reply_.replyPayload != QLatin1String("OK") && reply_.replyPayload != QLatin1String("NG"))
    smallDisplay();
  reply_.replyFields = splitFields(reply_.replyPayload);
  if (log_.tracesSerial())
    log(QStringLiteral("A<< ") + code + QStringLiteral(" / ") + reply_.replyPayload);
  if (CommandQueue* q = link_.queue(); q && !synthetic)
    q->stopReplyTimer();

  const QString& payload = reply_.replyPayload;
  // Only a reply to a request can be asked for again; without one it is read as it is.
  if (CommandQueue* q = link_.queue();
      q && !synthetic && !request_.isEmpty() && !isWholeReply(line)) {
    q->rejectReply(line);
    return 1;
  }
  if (payload == QLatin1String("NG")) {
    handleNg(code);
  } else if (payload != QLatin1String("OK")) {
    if (const Handler handler = routes_.value(code))
      (this->*handler)();
  }
  if (!synthetic && !request_.isEmpty())
    Q_EMIT requestAnswered(request_, code, payload);
  // The queue ends the wait once the reply has been handled.
  return 1;
}

// The records and chain replies a transfer builds on must arrive whole: a control byte
// (C0, DEL or C1, which no Latin-1 text holds) is line noise, and a record needs the
// chain fields its walk follows. Noise that turns into printable text inside a name
// cannot be told from a name: the protocol carries no check sum.
bool ResponseDispatcher::isWriteRequest(const QString& request) {
  static const QSet<QString> records{
      QStringLiteral("SIN"), QStringLiteral("GIN"), QStringLiteral("CIN"),
      QStringLiteral("TIN"), QStringLiteral("TFQ"), QStringLiteral("SIF"),
      QStringLiteral("TRN"), QStringLiteral("MBP"), QStringLiteral("QGL")};
  const qsizetype fields = request.count(QLatin1Char(',')) + 1;
  const QString code = request.section(QLatin1Char(','), 0, 0);
  if (records.contains(code))
    return fields > 2;
  return (code == QLatin1String("QSL") || code == QLatin1String("DSY")) && fields == 2;
}

bool ResponseDispatcher::isWholeReply(const QByteArray& line) const {
  static const QSet<QString> checked{
      QStringLiteral("SIN"), QStringLiteral("GIN"), QStringLiteral("CIN"), QStringLiteral("TIN"),
      QStringLiteral("TFQ"), QStringLiteral("SIF"), QStringLiteral("TRN"), QStringLiteral("MBP"),
      QStringLiteral("QGL"), QStringLiteral("LIN"), QStringLiteral("SIH"), QStringLiteral("LIH"),
      QStringLiteral("SIT"), QStringLiteral("SCT"), QStringLiteral("CSY"), QStringLiteral("AST"),
      QStringLiteral("AGC"), QStringLiteral("AGT"), QStringLiteral("ACT"), QStringLiteral("ACC"),
      QStringLiteral("GLF"), QStringLiteral("DSY"), QStringLiteral("QSL")};
  const QString& code = reply_.replyCode;
  const QString& payload = reply_.replyPayload;
  const bool settled = payload == QLatin1String("OK") || payload == QLatin1String("NG") ||
                       isRefusal(reply_.replyFields);
  // A write is answered OK, NG or ERR and nothing else: a garbled "OK" is no refusal.
  if (isWriteRequest(request_) && code == request_.section(QLatin1Char(','), 0, 0))
    return settled;
  if (!checked.contains(code))
    return true;
  for (const char c : line.trimmed())
    if (uchar(c) < 0x20 || (uchar(c) >= 0x7F && uchar(c) <= 0x9F))
      return false;
  if (settled)
    return true;
  // Quick-key lockouts are digits, one per key.
  if (code == QLatin1String("QSL") || code == QLatin1String("QGL")) {
    for (const QChar c : payload)
      if (!c.isDigit() || c.unicode() > 0x7F)
        return false;
    return true;
  }
  return isWholeRecord(code, reply_.replyFields, recordLayout(model_),
                       model_.capabilities().trunkLayout);
}

void ResponseDispatcher::handleNg(const QString& code) {
  log(QStringLiteral("serialProb(): Scanner in wrong mode (NG)"));
  if (link_.writingMode()) {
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
    if (q)
      q->stopPump();
    log(QStringLiteral("hitMenu: Cannot escape menu."));
    prompter_.error(QStringLiteral(
        "Your scanner is not currently in the correct mode for serial communication. Please "
        "leave the menu or hold to a channel and retry."));
    link_.tmrDisconnect.start();
  }
  // The menu takes a moment to close; replies keep being handled meanwhile. Without a link
  // there is no menu to close.
  if (q)
    waitUntil([] { return false; }, 1s);
}

// ---------------------------------------------------------------------------------------
// The connected state

void ResponseDispatcher::serialConnect() {
  const QString modelName = reply_.replyPayload;
  const int previousSet = model_.commandSet;
  status_.setText(StatusBoard::ConnectionPanel, QStringLiteral("Connected"));
  model_.name = modelName;
  Q_EMIT link_.captionChanged(link_.connectedCaption(modelName));
  model_.selectCommandSet(modelName, &log_);
  if (model_.commandSet != previousSet && !store_.systems.isEmpty())
    Q_EMIT conversionRequested(previousSet);

  status_.setText(StatusBoard::LinkPanel, modelName);
  status_.setText(StatusBoard::ModelPanel, QString());
  status_.setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  remoteCaption_ = QStringLiteral("Radio Control ") + modelName;
  // Every slot read of this connection starts at its first slot.
  cache_.clearSlots();
  link_.setRadioConnected(true);
  Q_EMIT scannerConnected(modelName);
}

void ResponseDispatcher::firmwareReply() {
  log(QStringLiteral("scannerFirmare: ") + reply_.replyPayload);
  model_.firmware = reply_.replyPayload;
}

// ---------------------------------------------------------------------------------------
// Programming records

bool ResponseDispatcher::refused(const QString& code) {
  if (!isRefusal(reply_.replyFields))
    return false;
  Q_EMIT recordRefused(code);
  return true;
}

void ResponseDispatcher::systemCountReply() {
  log(QStringLiteral("Got reply for SCT"));
  Q_EMIT systemCountReceived(number(reply_.replyFields.value(0)));
}

void ResponseDispatcher::indexHeadReply() {
  Q_EMIT indexHeadReceived(number(reply_.replyFields.value(0)));
}

void ResponseDispatcher::systemTailReply() {
  log(QStringLiteral("sysTail: System tail is ") + reply_.replyPayload);
  Q_EMIT systemTailReceived(reply_.replyPayload);
}

void ResponseDispatcher::systemReply() {
  if (refused(QStringLiteral("SIN")))
    return;
  TVTSystem s = decodeSystem(reply_.replyFields, recordLayout(model_), &log_);
  s.Index = requestIndex(QStringLiteral("SIN"));
  Q_EMIT systemReceived(s);
}

void ResponseDispatcher::groupReply() {
  if (link_.writingMode()) {
    Q_EMIT writeAnswered(QStringLiteral("GIN"), !isRefusal(reply_.replyFields));
    return;
  }
  if (refused(QStringLiteral("GIN")))
    return;
  log(QStringLiteral("got new group, type ") + reply_.replyFields.value(0));
  TVTGroup g = decodeGroup(reply_.replyFields, &log_);
  g.Index = requestIndex(QStringLiteral("GIN"));
  Q_EMIT groupReceived(g);
}

void ResponseDispatcher::channelReply() {
  if (link_.writingMode()) {
    Q_EMIT writeAnswered(QStringLiteral("CIN"), !isRefusal(reply_.replyFields));
    return;
  }
  if (refused(QStringLiteral("CIN")))
    return;
  TVTChannel c = decodeChannel(reply_.replyFields, recordLayout(model_), &log_);
  c.Index = requestIndex(QStringLiteral("CIN"));
  Q_EMIT channelReceived(c);
}

void ResponseDispatcher::talkgroupReply() {
  log(QStringLiteral("trunkInfo(): Got trunk TGID: ") + reply_.replyPayload);
  if (refused(QStringLiteral("TIN")))
    return;
  TVTTalkgroupID t = decodeTalkgroup(reply_.replyFields, recordLayout(model_));
  t.Index = requestIndex(QStringLiteral("TIN"));
  log(QStringLiteral("gotTGID(): Got details for new TGID, fwd: ") + QString::number(t.FwdIndex) +
      QStringLiteral(", rev: ") + QString::number(t.RevIndex));
  log(QStringLiteral("gotTGID(): next index ") + QString::number(t.FwdIndex));
  Q_EMIT talkgroupReceived(t);
}

void ResponseDispatcher::trunkFrequencyReply() {
  log(QStringLiteral("trunkInfo(): Got trunk freq: ") + reply_.replyPayload);
  if (refused(QStringLiteral("TFQ")))
    return;
  TVTTrunkFrequency t = decodeTrunkFrequency(reply_.replyFields, recordLayout(model_));
  t.Index = requestIndex(QStringLiteral("TFQ"));
  Q_EMIT trunkFrequencyReceived(t);
}

void ResponseDispatcher::siteReply() {
  log(QStringLiteral("trunkInfo(): Got site info: ") + reply_.replyPayload);
  if (refused(QStringLiteral("SIF")))
    return;
  TVTSite s = decodeSite(reply_.replyFields, &log_);
  s.Index = requestIndex(QStringLiteral("SIF"));
  Q_EMIT siteReceived(s);
}

void ResponseDispatcher::trunkReply() {
  log(QStringLiteral("trunkInfo(): Got trunk info: ") + reply_.replyPayload);
  if (refused(QStringLiteral("TRN")))
    return;
  const TrunkLayout layout = model_.capabilities().trunkLayout;
  switch (layout) {
  case TrunkLayout::Short:
    log(QStringLiteral("trunkInfo(246-style)"));
    break;
  case TrunkLayout::Handheld:
    log(QStringLiteral("trunkInfo(396/330-style)"));
    break;
  case TrunkLayout::Base:
    log(QStringLiteral("trunkInfo(15/996-style)"));
    break;
  }
  DecodedTrunk d = decodeTrunk(reply_.replyFields, layout, model_.commandSet);
  d.trunk.Index = requestIndex(QStringLiteral("TRN"));
  Q_EMIT trunkReceived(d.trunk);
  if (d.bandplan) {
    d.bandplan->Index = d.trunk.Index;
    Q_EMIT bandplanReceived(*d.bandplan);
  }
}

void ResponseDispatcher::bandplanReply() {
  log(QStringLiteral("trunkInfo(): Got MBP: ") + reply_.replyPayload);
  if (refused(QStringLiteral("MBP")))
    return;
  TVTBandplan p = decodeBandplan(reply_.replyFields, model_.commandSet);
  p.Index = requestIndex(QStringLiteral("MBP"));
  log(QStringLiteral("serialGotBandplan(): found new bandplan for site/system ") +
      QString::number(p.Index));
  Q_EMIT bandplanReceived(p);
}

void ResponseDispatcher::quickGroupReply() {
  if (reply_.replyPayload == QLatin1String("ERR"))
    return;
  const qint32 index = requestIndex(QStringLiteral("QGL"));
  if (index >= 0)
    Q_EMIT quickGroupsReceived(index, reply_.replyPayload);
}

void ResponseDispatcher::locationReply() {
  if (refused(QStringLiteral("LIN")))
    return;
  TVTLocation l = decodeLocation(reply_.replyFields, &log_);
  l.Index = requestIndex(QStringLiteral("LIN"));
  Q_EMIT locationReceived(l);
}

void ResponseDispatcher::createdReply() {
  const QString& code = reply_.replyCode;
  const QString& payload = reply_.replyPayload;
  const qint32 value = strToInt(payload, &log_);
  const bool err = payload == QLatin1String("ERR");
  if (code == QLatin1String("CSY")) {
    log(QStringLiteral("serialGotSystem(): Created system, index now: ") + QString::number(value));
  } else if (code == QLatin1String("AST")) {
    log(QStringLiteral("serialGotSite(): Create site, index now: ") + QString::number(value));
  } else if (err && (code == QLatin1String("AGC") || code == QLatin1String("AGT"))) {
    log(code == QLatin1String("AGC")
            ? QStringLiteral("gotSer(): Error creating group? Possibly wrong index?")
            : QStringLiteral("gotSer(): Error creating trunk group? Possibly wrong index?"));
  } else if (err && code == QLatin1String("ACT")) {
    log(QStringLiteral("gotSer(): Error creating tgid? Possibly wrong index?"));
  } else if (err && code == QLatin1String("ACC")) {
    log(QStringLiteral("gotSer(): Error creating channel? Possibly wrong index?"));
  }
  Q_EMIT indexCreated(code, value, err);
}

void ResponseDispatcher::deletedReply() {
  log(QStringLiteral("deleteSystem(): System deleted OK"));
}

// ---------------------------------------------------------------------------------------
// Receptions, the display, levels and the settings

void ResponseDispatcher::receptionReply() {
  const QStringList& fields = reply_.replyFields;
  const int expected = model_.capabilities().receptionFields;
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

void ResponseDispatcher::talkgroupReceptionReply() {
  Q_EMIT talkgroupReceptionReceived(reply_.replyFields);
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

void ResponseDispatcher::p25Reply() {
  const QStringList& f = reply_.replyFields;
  Q_EMIT p25Received(f.value(0), number(f.value(1)), f.size() > 2 ? number(f.value(2)) : -1);
}

void ResponseDispatcher::batteryReply() {
  cache_.setBattery(number(reply_.replyFields.value(0)));
  Q_EMIT batteryReceived(cache_.battery());
}

void ResponseDispatcher::powerOffReply() {
  log(QStringLiteral("gotPOF(): Scanner now powered down."));
  if (link_.isOpen())
    link_.comPort();
}

void ResponseDispatcher::volumeReply() {
  cache_.setVolume(number(reply_.replyFields.value(0)));
  Q_EMIT volumeReceived(cache_.volume());
}

void ResponseDispatcher::squelchReply() {
  cache_.setSquelch(number(reply_.replyFields.value(0)));
  Q_EMIT squelchReceived(cache_.squelch());
}

void ResponseDispatcher::errorReply() {
  // A bare "ERR" to the lockout read ends it like a "GLF,ERR".
  if (request_ == QLatin1String("GLF"))
    lockoutReply();
}

void ResponseDispatcher::settingReply() {
  const QString& code = reply_.replyCode;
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
    cache_.setMemoryUsed(number(fields.value(0)));
    status_.setText(StatusBoard::ModelPanel, model_.name + QStringLiteral(" [") +
                                                 QString::number(cache_.memoryUsed()) +
                                                 QStringLiteral("%]"));
  }
  cache_.setSetting(code, fields);
  Q_EMIT settingReceived(code, fields);
}

void ResponseDispatcher::slotReply() {
  const QString& code = reply_.replyCode;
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
    if (slot == 5)
      log(QStringLiteral("gotWeather(): Reset to 0"));
  } else {
    log(QString::number(slot));
  }
  cache_.setSlot(code, slot, fields);
  Q_EMIT slotReceived(code, slot, fields);
}

void ResponseDispatcher::lockoutReply() {
  const QString payload =
      reply_.replyCode == QLatin1String("ERR") ? reply_.replyCode : reply_.replyPayload;
  log(QStringLiteral("lockOut(): ") + payload);
  // A refused read ends with what arrived so far rather than waiting for a "-1" that will
  // not come.
  if (payload != QLatin1String("-1") && payload != QLatin1String("ERR")) {
    if (cache_.addGlobalLockout(payload))
      link_.queueCommand(QStringLiteral("GLF"));
    return;
  }
  Q_EMIT globalLockoutsReceived(cache_.takeGlobalLockouts());
}

// ---------------------------------------------------------------------------------------
// The small hand-helds' display

void ResponseDispatcher::smallDisplay() {
  const SmallDisplay converted = convertSmallDisplay(reply_.replyPayload, store_, displayLock_);
  for (const QString& line : converted.logLines)
    log(line);
  const ReplyLine keep = reply_;
  for (const QByteArray& line : converted.receptions)
    dispatch(line, true);
  reply_ = keep;
  reply_.replyPayload = converted.statusPayload;
}
