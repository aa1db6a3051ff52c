#pragma once

// Keeps new conventional hits as channels: each goes to the "AutoStore" system, in the group
// its classification names ("Unknown", "Known" or "NewTone"), made when missing. The
// programming is marked busy while it changes, so nothing classifies against half a change.

#include "files/settingsgroups.h"

#include <QObject>

class DebugLog;
class ProgrammingStore;
struct ScannerModel;
struct TVTLogHit;

class LogAutoStore : public QObject {
  Q_OBJECT
public:
  LogAutoStore(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
               QObject* parent = nullptr);

  void applySettings(const LogSettings& settings) { settings_ = settings; }
  void setEnabled(bool on) { settings_.autoStore = on; }
  bool isEnabled() const { return settings_.autoStore; }

  // known: the hit's classification (0 unknown, 1 known, 2 known with another tone).
  void logAutoStore(const TVTLogHit& hit, bool isNew, int known);

Q_SIGNALS:
  // A channel was added to the group with that index.
  void channelStored(qint32 groupIndex);

private:
  // The live system or group of that name, made when missing; its place in the store.
  int system();
  int group(qint32 systemIndex, const QString& name);

  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  LogSettings settings_;
};
