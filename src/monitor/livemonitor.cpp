/*
 * Owns a HitMonitor, a MonitorPoll and a KnownHits as Qt children and wires them together.
 * Dispatcher replies go to the hit monitor, a connected scanner starts polling when autoStart_ is
 * set, and the link's disconnecting signal stops polling. Each ended hit is classified by
 * KnownHits and sent on as hitLogged.
 */
#include "livemonitor.h"

#include "files/settings.h"
#include "hitmonitor.h"
#include "knownhits.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "monitorpoll.h"

LiveMonitor::LiveMonitor(ScannerLink& link, ResponseDispatcher& replies,
                         const ProgrammingStore& store, const ScannerModel& model,
                         const Settings& settings, DebugLog& log, QObject* parent)
    : QObject(parent), link_(link), settings_(settings),
      hits_(new HitMonitor(link, model, log, this)), poll_(new MonitorPoll(link, model, this)),
      known_(new KnownHits(store, log, this)) {
  using R = ResponseDispatcher;
  connect(&replies, &R::receptionReceived, hits_, &HitMonitor::receptionReply);
  connect(&replies, &R::talkgroupReceptionReceived, hits_, &HitMonitor::trunkReply);
  connect(&replies, &R::statusReceived, hits_, &HitMonitor::statusReply);
  connect(&replies, &R::p25Received, hits_, &HitMonitor::p25Reply);
  // This runs on every connection, so the settings are applied again and the hit state reset each
  // time.
  connect(&replies, &R::scannerConnected, this, [this] {
    if (autoStart_)
      start();
  });
  connect(&link, &ScannerLink::disconnecting, this, [this] {
    // Checked before stop(), so the notice goes out only when polling was actually running.
    if (isPolling())
      Q_EMIT stopped(QStringLiteral("Monitoring stopped: the link to the scanner was closed."));
    stop();
  });
  connect(hits_, &HitMonitor::hitEnded, this, [this](const TVTLogHit& hit) {
    // Looked up as the logs show it: a frequency in display form, or the talkgroup.
    const QString frequency = hit.isTrunked() ? hit.Tgid : scannerToDisplayFreq(hit.Frequency);
    Q_EMIT hitLogged(hit, known_->arrayIsKnownHit(hit.SystemName, hit.GroupName, toneName(hit.Tone),
                                                  frequency, hit.ChannelName));
  });
}

void LiveMonitor::start() {
  // The monitor settings are copied from settings_ at each start.
  hits_->applySettings(settings_.monitor());
  hits_->reset();
  poll_->tmrMonitoring.start();
}

void LiveMonitor::stop() {
  poll_->tmrMonitoring.stop();
  // The hit in progress ends with the link: it is logged as far as it was seen.
  hits_->logHit();
  hits_->reset();
}

bool LiveMonitor::isPolling() const {
  return poll_->tmrMonitoring.isActive();
}
