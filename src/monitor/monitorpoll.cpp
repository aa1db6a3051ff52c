#include "monitorpoll.h"

#include "link/commandqueue.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"

MonitorPoll::MonitorPoll(ScannerLink& link, const ScannerModel& model, QObject* parent)
    : QObject(parent), link_(link), model_(model) {
  tmrMonitoring.setInterval(50);
  connect(&tmrMonitoring, &QTimer::timeout, this, &MonitorPoll::tick);
}

bool MonitorPoll::tick() {
  if (!link_.radioConnected())
    return false;
  if (link_.transferActive()) {
    Q_EMIT transferShown();
    return false;
  }
  // Another operation (a settings read, a lockout write) owns the link, or commands wait.
  const CommandQueue* queue = link_.queue();
  if (!queue || !queue->isIdle() || link_.lease().isHeld())
    return false;
  const ModelCapabilities caps = model_.capabilities();
  // The small hand-helds have no reception query: their display stands in for it.
  if (caps.hasReceptionQuery())
    link_.queueCommand(QStringLiteral("GLG"));
  link_.queueCommand(QStringLiteral("STS"));
  if (caps.trunking && !caps.neverTrunks)
    link_.queueCommand(QStringLiteral("GID"));
  if (caps.p25Status)
    link_.queueCommand(QStringLiteral("P25"));
  return true;
}
