#pragma once

// Turns the scanner's reception replies into hits. Each usable GLG reply starts, continues
// or ends the hit in progress (radioMonitoring()); GID adds the talkgroup, STS the display
// lines (signal, HOLD, P25) and the automatic close-call confirmation, P25 the error rate.
// A hit that runs past the maximum duration is cut and the scanner moved on. Everything the
// logs, the recorder and the windows need comes out as signals.

#include "displaydecoder.h"
#include "files/settingsgroups.h"
#include "loghit.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class DebugLog;
class ScannerLink;
struct ScannerModel;

class HitMonitor : public QObject {
  Q_OBJECT
public:
  HitMonitor(ScannerLink& link, const ScannerModel& model, DebugLog& log,
             QObject* parent = nullptr);

  void applySettings(const MonitorSettings& settings) { settings_ = settings; }
  const MonitorSettings& settings() const { return settings_; }

  const TVTLogHit& hit() const { return hit_; }
  bool held() const { return held_; }
  int signalLevel() const { return signal_; }
  int p25ErrorRate() const { return p25ErrorRate_; }
  int p25Threshold() const { return p25Threshold_; }

  // Starts the recording of a new hit: true when it runs (with the file it writes).
  // Unset, hits are not recorded.
  std::function<bool(QString* file, QString* error)> startRecording;

  // The replies, fields after the command word.
  void receptionReply(const QStringList& fields);
  void trunkReply(const QStringList& fields);
  void statusReply(const QStringList& fields);
  void p25Reply(const QString& mode, int threshold, int errorRate);

  void radioMonitoring(const QString& frequency, const QString& modulation, int mute, int squelch,
                       const QString& name3, const QString& name2, const QString& name1, int tone,
                       int attenuation);
  // Ends the hit in progress, if any.
  void logHit();
  // Forgets the hit in progress without logging it (the link went).
  void reset();

  // Cuts the hit at the maximum duration; ticks every second while armed.
  QTimer tmrStopRecording;
  void stopRecordingTick();
  // The clock (tests set it).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

Q_SIGNALS:
  void hitStarted(const TVTLogHit& hit);
  // The tone changed inside the hit: it is announced again.
  void hitToneChanged(const TVTLogHit& hit);
  // The hit ended; Last is its end.
  void hitEnded(const TVTLogHit& hit);
  // "Receive Status: ..." and "Radio Status: ..." texts.
  void statusTexts(const QString& receive, const QString& radio);
  // A display line (1..8) in readable form with its style; an empty line beyond the display.
  void displayLine(int line, const QString& text, display::Style style);
  void indicatorsChanged(int signal, bool held, int p25ErrorRate);
  // Recording could not start: told once per connection; the hit goes on unrecorded.
  void recordingFailed(const QString& message);

private:
  void radioLive(const QString& frequency, const QString& modulation, int tone,
                 const QString& name1, const QString& name2, const QString& name3);
  QString radioStatus(const QString& frequency, const QString& modulation, int tone) const;
  void log(const QString& message);

  ScannerLink& link_;
  const ScannerModel& model_;
  DebugLog& log_;
  MonitorSettings settings_;
  TVTLogHit hit_;
  QString lastIdentity_;
  bool held_ = false;
  int signal_ = 0;
  int p25ErrorRate_ = 0;
  int p25Threshold_ = 0;
  QDateTime deadline_;
  bool recordingFailureTold_ = false;
};
