#pragma once

// Every line the scanner sends comes here. processRequest() takes it apart, ends the wait
// of the command queue and hands the fields to the handler of the reply's code:
// programming records go into the store, the reply to MDL makes the program connected,
// and replies whose readers live elsewhere (receptions, the display, levels, feature
// settings) are handed on through signals and kept in small tables.

#include "model/records.h"
#include "replyline.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class RadioSettings;
class ScannerLink;
class VantorCore;

class ResponseDispatcher : public QObject {
  Q_OBJECT
public:
  // The menu escapes tried before the user is asked to leave the menu.
  static constexpr int kEscapeLimit = 5;
  // The name of the conversion file in the temporary folder.
  static QString conversionFile();

  ResponseDispatcher(VantorCore& core, ScannerLink& link, QObject* parent = nullptr);

  // One received line; 1 when handled, 0 for a command the relay server refused.
  int processRequest(const QByteArray& line);
  // A line from the link: processRequest(), with any failure counted as a discarded line.
  void receiveLine(const QByteArray& line);

  // The part of the last line that was taken apart.
  const ReplyLine& lastReply() const { return reply_; }

  // Indexes of the last request of each kind ("SIN", "GIN", ...), set by whoever queues
  // them. A reply to a request that carries its index takes that index instead.
  void setLastRequest(const QString& code, qint32 index) { lastRequest_[code] = index; }
  qint32 lastRequest(const QString& code) const { return lastRequest_.value(code, -1); }

  // Chain variables for the transfer loops.
  struct Chain {
    int systemCount = 0;
    qint32 indexHead = -1;
    qint32 nextSystemIndex = -1;
    qint32 nextGroupIndex = -1;
    qint32 nextChannelIndex = -1;
    qint32 nextSiteFrequencyIndex = -1;
    qint32 createdSiteIndex = -1;
    qint32 createdTgidIndex = -1;
    int lastWriteResult = 0; // 1 failed, 2 written
  };
  Chain chain;

  // Flags set by the requesters.
  bool tailProbe = false;
  bool leaveAfterTail = false;
  bool autoGroupProbe = false;
  qint32 autoGroupIndex = -1;
  bool writingMode = false;
  bool transferActive = false;
  // Asked for every system a SIN reply brings: false keeps the record out of the store (the
  // download lists systems before it fetches the chosen ones). Unset: every system is stored.
  std::function<bool(const TVTSystem&)> systemFilter;
  // Show the remote-control window at every connect.
  bool autoRadioControl = false;

  int escapeCount() const { return escapeCount_; }

  // What the small tables hold: the last value of each level and setting reply, the slot
  // replies by the slot their request asked for.
  int volume() const { return volume_; }
  int squelch() const { return squelch_; }
  int battery() const { return battery_; }
  int memoryUsed() const { return memoryUsed_; }
  QStringList setting(const QString& code) const { return settings_.value(code); }
  QStringList slotEntry(const QString& code, int n) const { return slots_.value(code).value(n); }
  QMap<int, QStringList> slotTable(const QString& code) const { return slots_.value(code); }
  // Starts every slot read afresh (done at connect).
  void clearSlots() { slots_.clear(); }
  // The lockout list while its read is under way (emptied when the read ends).
  QStringList globalLockouts() const { return lockouts_; }
  void clearGlobalLockouts() { lockouts_.clear(); }
  // The general settings, the full settings read and the global lockout list.
  RadioSettings& radioSettings() { return *radioSettings_; }
  QString remoteCaption() const { return remoteCaption_; }

  // One tick of the battery timer: the battery and, where the model has them, the levels.
  // Nothing while a transfer owns the link.
  void pollBattery();

  // Timers started by the connect: polling, saving and the battery.
  QTimer tmrMonitoring;
  QTimer tmrAutoSave;
  QTimer tmrBatteryStatus;

  // The state of the small hand-helds' display conversion.
  bool groupLocked() const { return lockedGroup_ >= 0; }
  int lockMisses() const { return lockMisses_; }

Q_SIGNALS:
  // A reception, its nine (or ten) fields as received.
  void receptionReceived(const QStringList& fields);
  // The display: 21 fields, 0 the format, 1 to 16 lines and attributes, 17 squelch,
  // 18 mute, 19 and 20 further status.
  void statusReceived(const QStringList& fields);
  // Trunked reception details: site type, talkgroup, ID-search mode, three names.
  void trunkedReceptionReceived(const QStringList& fields);
  // P25 mode, threshold and error rate (-1 when the reply has none).
  void p25Received(const QString& mode, int threshold, int errorRate);
  void volumeReceived(int level);
  void squelchReceived(int level);
  void batteryReceived(int raw);
  // A setting reply for the feature windows (BSV, KBP, OMS, PRI, AGV, BLT, MEM, QSL, SCO,
  // CLC, WXS, WPR), its fields normalised.
  void settingReceived(const QString& code, const QStringList& fields);
  // A slot reply (CSP, SSP, BBS, SGP, TON) for the slot its request named.
  void slotReceived(const QString& code, int slot, const QStringList& fields);
  // The global lockout list, complete.
  void globalLockoutsReceived(const QStringList& frequencies);
  // The scanner answered MDL: the model's controls, the remote caption and the log
  // identities follow.
  void scannerConnected(const QString& model);
  void remoteCaptionChanged(const QString& caption);
  // The remote-control window should open (the option to open it at connect is set).
  void remoteControlRequested();
  // Records were added to the store.
  void programmingReceived();

private:
  struct Fields;

  int dispatch(const QByteArray& line, bool synthetic);
  void handle(const QString& code);
  void handleNg(const QString& code);
  void serialConnect(const QString& modelName);
  void convertProgramming(int previousSet);
  void systemTail();
  void systemReply();
  void groupReply();
  void channelReply();
  void talkgroupReply();
  void trunkFrequencyReply();
  void siteReply();
  void trunkReply();
  void bandplanReply();
  void quickGroupReply();
  void locationReply();
  void createdReply(const QString& code);
  void statusReply();
  void receptionReply();
  void slotReply(const QString& code);
  void settingReply(const QString& code);
  void lockoutReply(const QString& payload);
  void ppDisp();
  qint32 requestIndex(const QString& code) const;
  void log(const QString& message);
  void setStatus(int panel, const QString& text);

  VantorCore& core_;
  ScannerLink& link_;
  ReplyLine reply_;
  QHash<QString, qint32> lastRequest_;
  int escapeCount_ = 0;
  int volume_ = 0;
  int squelch_ = 0;
  int battery_ = 0;
  int memoryUsed_ = 0;
  QHash<QString, QStringList> settings_;
  QHash<QString, QMap<int, QStringList>> slots_;
  QStringList lockouts_;
  QString remoteCaption_;
  // The line being answered: taken from the queue before the handlers run.
  QString request_;
  qint32 lockedGroup_ = -1;
  int lockMisses_ = 0;
  RadioSettings* radioSettings_ = nullptr;
};
