#pragma once

// The poll cycle of live monitoring: on each tick of tmrMonitoring, while the scanner is
// connected and nothing else talks to it, GLG and STS are queued, then GID on a trunking
// model and the P25 status where the model reports it. A cycle starts only on an empty
// queue, so polling follows the link's own pace and never piles up behind other commands.

#include <QObject>
#include <QTimer>

class ScannerLink;
struct ScannerModel;

class MonitorPoll : public QObject {
  Q_OBJECT
public:
  MonitorPoll(ScannerLink& link, const ScannerModel& model, QObject* parent = nullptr);

  QTimer tmrMonitoring;
  // One tick: queues a cycle when the link is free; true when it did.
  bool tick();

Q_SIGNALS:
  // A programming transfer holds the link: the display says so instead.
  void transferShown();

private:
  ScannerLink& link_;
  const ScannerModel& model_;
};
