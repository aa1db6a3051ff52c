#pragma once

// The scanner's general settings: the reads made when a scanner connects (the levels, the
// full settings read ending with the system-tail probe, the battery), the same read after
// every settings write, the write itself, the battery poll with its low-battery warning and
// the global lockout list. The replies are kept by the reply dispatcher's cache; this holds
// what spans several replies (where a read is, the finished lockout list, the battery).

#include "files/settingsgroups.h"
#include "model/modelcapabilities.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class DebugLog;
class ProgrammingStore;
class ResponseDispatcher;
class ScannerLink;
class Settings;
class SystemTailProbe;
struct ScannerModel;

// A battery reply turned into volts: the label text and whether it is low.
struct BatteryReading {
  bool available = false; // false: the model reports no usable voltage ("N/A")
  double volts = 0.0;
  bool low = false;  // below the model's threshold
  bool warn = false; // low and the warning is not switched off
  QString text;      // "4v", "3.13v", "N/A"
  QString labelText; // what lblBatteryVoltage shows
};

// The values the radio settings dialog shows and writes.
struct RadioSettingsValues {
  int beepItem = 0; // 0..15 the level, 16 automatic (99)
  bool priorityMode = false;
  bool batterySave = false;
  bool autoGainAnalogue = false;
  bool autoGainDigital = false;
  QStringList openingLines; // 4 lines (2 on the small hand-helds)
  int backlightItem = -1;   // 0..4: "IF", "10", "30", "KY", "SQ"
  QString apcoMode;
  int apcoThreshold = 0;
};

class RadioSettings : public QObject {
  Q_OBJECT
public:
  enum Form { ConnectForm, NormalForm };

  RadioSettings(ScannerLink& link, ResponseDispatcher& replies, ProgrammingStore& store,
                const ScannerModel& model, const Settings& settings, DebugLog& log,
                QObject* parent = nullptr);

  // Queues the full settings read. The connect form ends in the system-tail probe, the
  // normal form leaves programming mode. Nothing is queued while no scanner is connected or
  // while another operation holds the link; each operation here holds it until the scanner
  // has answered its last command.
  bool startFullRead(Form form);
  bool reading() const { return reading_; }
  // The system-tail probe that ends the connect's read.
  SystemTailProbe& tailProbe() { return *tailProbe_; }

  // Why the last operation here was refused (not connected, another operation running).
  QString refusal() const { return refusal_; }

  // The settings as last reported.
  RadioSettingsValues values() const;
  // Queues the write of the dialog's values and the read that follows it.
  bool write(const RadioSettingsValues& values);

  // The global lockout list as last read, in scanner form.
  QStringList lockouts() const { return lockouts_; }
  bool lockoutsRead() const { return lockoutsRead_; }
  // Refresh, add and remove, each in programming mode (frequencies in scanner form).
  bool refreshLockouts();
  bool addLockout(const QString& frequency) { return addLockouts({frequency}); }
  bool addLockouts(const QStringList& frequencies);
  // Asks again for the settings the dialog shows (not the searches and the rest).
  bool refresh();
  bool removeLockouts(const QStringList& frequencies);

  // One tick of the battery timer: the battery and, where the model has them, the levels.
  // Nothing while a transfer owns the link.
  void pollBattery();
  // Polls the battery while a scanner is connected; restarted by every battery reply.
  QTimer tmrBatteryStatus;

  BatteryReading battery() const { return battery_; }
  bool batteryRead() const { return batteryRead_; }
  bool apcoRead() const { return apcoRead_; }
  // The voltage of a "BAV" reply for the given model.
  static BatteryReading batteryReading(const ModelCapabilities& model, int commandSet, int raw,
                                       bool warningOff);
  // "##.##": at most two decimals, no trailing zeros, no leading zero.
  static QString voltageText(double volts);
  // "IF", "10", "30", "KY", "SQ" for items 0..4; empty otherwise.
  static QString backlightCode(int item);
  // An opening-message line centred in 16 characters.
  static QString centred(const QString& line);
  static QString beepLevel(int item) {
    return item == 16 ? QStringLiteral("99") : QString::number(item);
  }

Q_SIGNALS:
  void fullReadFinished();
  void lockoutsChanged(const QStringList& frequencies);
  void batteryChanged(const BatteryReading& reading);

private:
  void queueLockoutLines(const QString& code, const QStringList& frequencies);
  void scannerConnected();
  void queueBody();
  void queueLockoutRead();
  void lockoutsDone(const QStringList& list);
  void batteryReply(int raw);
  bool queue(const QString& line);
  // Claims the link for what (kept while this already holds it); false when another
  // operation holds it.
  bool take(const QString& what);
  // Whether an operation may start now; sets refusal() when not.
  bool ready(const QString& what, bool afterLockoutRead);
  // Gives the link back once the scanner has answered what was queued.
  void giveBack();

  ScannerLink& link_;
  ResponseDispatcher& dispatcher_;
  const ScannerModel& model_;
  const Settings& settings_;
  DebugLog& log_;
  SystemTailProbe* tailProbe_;
  bool reading_ = false;
  Form form_ = NormalForm;
  // A lockout read is under way; what follows it: the end of the full read, or leaving
  // programming mode.
  bool lockoutPending_ = false;
  bool leaveAfterLockouts_ = false;
  QStringList lockouts_;
  bool lockoutsRead_ = false;
  BatteryReading battery_;
  bool batteryRead_ = false;
  bool apcoRead_ = false;
  QString apcoMode_;
  int apcoThreshold_ = 0;
  // The P25 write that follows the read after a settings write.
  QString pendingApco_;
  // What this holds the link for, while it does.
  QString holding_;
  QString refusal_;
};
