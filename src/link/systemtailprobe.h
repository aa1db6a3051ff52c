#pragma once

// The last step of the connect's settings read: ask the scanner for its last system (SIT)
// and read it (SIN), so that records made here take indexes above the scanner's own
// (the channel base). An empty scanner ("SIT,-1") gives the next free index instead.
// Programming mode is left afterwards, unless a transfer is running.

#include <QObject>

class DebugLog;
class ProgrammingStore;
class ResponseDispatcher;
class ScannerLink;
struct ScannerModel;
struct TVTSystem;

class SystemTailProbe : public QObject {
  Q_OBJECT
public:
  SystemTailProbe(ScannerLink& link, ResponseDispatcher& replies, ProgrammingStore& store,
                  const ScannerModel& model, DebugLog& log, QObject* parent = nullptr);

  // Queues SIT; the replies do the rest.
  void start();
  // Between start() and the reply that ends the probe.
  bool isActive() const { return active_; }

Q_SIGNALS:
  void finished();

private:
  void tailReceived(const QString& tail);
  void systemReceived(const TVTSystem& system);
  void refused(const QString& code);
  void takeTail(qint32 groupTail);
  void finish(bool leaveProgramming);

  ScannerLink& link_;
  ResponseDispatcher& replies_;
  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  bool active_ = false;
  // The SIT reply came: the next SIN reply is the tail system.
  bool readingTail_ = false;
};
