#pragma once

// Live monitoring put together: the poll cycle, the hits it turns up and their
// classification against the programming. It polls from the moment a scanner has answered
// until the link goes; the hits come out as signals for the logs, the recorder, the
// windows and the command line.

#include "loghit.h"

#include <QObject>

class DebugLog;
class HitMonitor;
class KnownHits;
class MonitorPoll;
class ProgrammingStore;
class ResponseDispatcher;
class ScannerLink;
class Settings;
struct ScannerModel;

class LiveMonitor : public QObject {
  Q_OBJECT
public:
  LiveMonitor(ScannerLink& link, ResponseDispatcher& replies, const ProgrammingStore& store,
              const ScannerModel& model, const Settings& settings, DebugLog& log,
              QObject* parent = nullptr);

  HitMonitor& hits() { return *hits_; }
  MonitorPoll& poll() { return *poll_; }
  KnownHits& known() { return *known_; }

  // Whether polling starts by itself when a scanner answers: the desktop program and the
  // monitor command want it, the other commands and most tests talk to the scanner alone.
  void setAutoStart(bool on) { autoStart_ = on; }
  bool autoStart() const { return autoStart_; }
  // Polling runs from start() until stop() or the link goes.
  void start();
  void stop();
  bool isPolling() const;

Q_SIGNALS:
  // A finished hit with its classification (KnownHits::Result).
  void hitLogged(const TVTLogHit& hit, int known);
  // Polling stopped because the link went.
  void stopped(const QString& why);

private:
  ScannerLink& link_;
  const Settings& settings_;
  HitMonitor* hits_;
  MonitorPoll* poll_;
  KnownHits* known_;
  bool autoStart_ = false;
};
