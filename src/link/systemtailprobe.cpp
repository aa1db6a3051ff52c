/*
 * Runs SIT and then SIN as a small state machine driven by the dispatcher's signals. start()
 * raises active_ and queues SIT. A tail other than -1 queues SIN and raises readingTail_, and the
 * SIN reply or its refusal feeds takeTail(), which can only raise the store's baseIndex. Every
 * normal ending goes through finish(), which clears both flags, queues EPG unless a transfer is
 * running, and emits finished().
 */
#include "systemtailprobe.h"

#include "base/debuglog.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "responsedispatcher.h"
#include "scannerlink.h"

SystemTailProbe::SystemTailProbe(ScannerLink& link, ResponseDispatcher& replies,
                                 ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
                                 QObject* parent)
    : QObject(parent), link_(link), replies_(replies), store_(store), model_(model), log_(log) {
  connect(&replies_, &ResponseDispatcher::systemTailReceived, this, &SystemTailProbe::tailReceived);
  connect(&replies_, &ResponseDispatcher::systemReceived, this, &SystemTailProbe::systemReceived);
  connect(&replies_, &ResponseDispatcher::recordRefused, this, &SystemTailProbe::refused);
  connect(&link_, &ScannerLink::disconnecting, this, [this] {
    // A disconnect drops the probe without emitting finished(), so replies after a reconnect are
    // ignored.
    active_ = false;
    readingTail_ = false;
  });
}

void SystemTailProbe::start() {
  active_ = true;
  readingTail_ = false;
  link_.queueCommand(QStringLiteral("SIT"));
}

void SystemTailProbe::tailReceived(const QString& tail) {
  if (!active_)
    return;
  if (tail != QLatin1String("-1")) {
    bool ok = false;
    const qint32 index = tail.trimmed().toInt(&ok);
    // Set before SIN is queued, so the dispatcher already has it when the reply arrives; a tail
    // that does not parse is passed as -1.
    replies_.setLastRequest(QStringLiteral("SIN"), ok ? index : -1);
    readingTail_ = true;
    link_.queueCommand(QStringLiteral("SIN,") + tail);
    return;
  }
  // With an empty scanner SIN is skipped, and the store picks the next index itself.
  store_.nextIndex();
  log_.log(QStringLiteral("sysTail: System tail is -1, scanner is empty. Using next index."));
  // A transfer that runs the probe stays in programming mode.
  finish(!link_.transferActive());
}

void SystemTailProbe::systemReceived(const TVTSystem& system) {
  if (active_ && readingTail_)
    takeTail(system.GroupTail);
}

void SystemTailProbe::refused(const QString& code) {
  // A refused read leaves the channel base as the store has it.
  if (active_ && readingTail_ && code == QLatin1String("SIN"))
    takeTail(0);
}

// The tail system's last group is the highest index the scanner has handed out.
void SystemTailProbe::takeTail(qint32 groupTail) {
  // Used only in the log message.
  const int at = model_.isSmallHandheld() ? 12 : 14;
  // The base only ever rises. A tail of 250 makes it 260, while a store base of 300 stays at 300.
  if (store_.baseIndex < groupTail + 10) {
    store_.baseIndex = groupTail + 10;
    log_.log(QStringLiteral("sysTail(): Channel base is ") + QString::number(store_.baseIndex) +
             QStringLiteral(" at ") + QString::number(at));
  } else {
    log_.log(QStringLiteral("sysTail(): Channel base unchanged - local copy has precedence"));
  }
  finish(!link_.transferActive());
}

void SystemTailProbe::finish(bool leaveProgramming) {
  active_ = false;
  readingTail_ = false;
  if (leaveProgramming)
    link_.queueCommand(QStringLiteral("EPG"));
  Q_EMIT finished();
}
