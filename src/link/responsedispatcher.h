#pragma once

// Every line the scanner sends comes here. processRequest() takes it apart, ends the wait
// of the command queue and hands the fields to the handler its code is routed to:
//   - MDL makes the program connected (the model, the status texts, the caption);
//   - programming records are decoded (recorddecoders.h) and handed on as typed signals to
//     whoever asked for them (the download's transfer chain, the connect's tail probe);
//   - levels, settings, slots and the lockout list go to the reply cache and out as signals;
//   - receptions and the display go out as signals, the small hand-helds' display first
//     converted (smalldisplay.h);
//   - NG means a menu is open on the scanner: it is escaped, five times at most.

#include "model/records.h"
#include "replycache.h"
#include "replyline.h"
#include "smalldisplay.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class DebugLog;
class ProgrammingStore;
class Prompter;
class ScannerLink;
class StatusBoard;
struct ScannerModel;

class ResponseDispatcher : public QObject {
  Q_OBJECT
public:
  // The menu escapes tried before the user is asked to leave the menu.
  static constexpr int kEscapeLimit = 5;

  ResponseDispatcher(ScannerLink& link, const ProgrammingStore& store, ScannerModel& model,
                     DebugLog& log, Prompter& prompter, StatusBoard& status,
                     QObject* parent = nullptr);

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

  int escapeCount() const { return escapeCount_; }
  const ReplyCache& cache() const { return cache_; }
  // Starts every slot read afresh (done at connect).
  void clearSlots() { cache_.clearSlots(); }
  // The lockout list is read afresh: drops what an earlier, unfinished read left.
  void clearGlobalLockouts() { cache_.clearGlobalLockouts(); }
  QString remoteCaption() const { return remoteCaption_; }

  // The small hand-helds' display conversion holds a group.
  bool groupLocked() const { return displayLock_.locked(); }
  int lockMisses() const { return displayLock_.misses; }

Q_SIGNALS:
  // The scanner answered MDL: it is connected, and the connect's reads may start.
  void scannerConnected(const QString& model);
  // The connected model uses the other command set than the loaded programming: convert it
  // now (handled at once, before the connect carries on).
  void conversionRequested(int previousCommandSet);

  // Programming replies, each record with the index of the request it answers.
  void systemCountReceived(int count);          // SCT
  void indexHeadReceived(qint32 head);          // SIH, LIH
  void systemTailReceived(const QString& tail); // SIT
  void systemReceived(const TVTSystem& system);
  void groupReceived(const TVTGroup& group);
  void channelReceived(const TVTChannel& channel);
  void talkgroupReceived(const TVTTalkgroupID& talkgroup);
  void trunkFrequencyReceived(const TVTTrunkFrequency& frequency);
  void siteReceived(const TVTSite& site);
  void trunkReceived(const TVTTrunk& trunk);
  void bandplanReceived(const TVTBandplan& bandplan);
  void quickGroupsReceived(qint32 systemIndex, const QString& keys);
  void locationReceived(const TVTLocation& location);
  // "<CODE>,ERR" to a record request.
  void recordRefused(const QString& code);
  // The reply to a group or channel write while an upload writes.
  void writeAnswered(const QString& code, bool accepted);
  // The index a create command handed out (CSY, AST, AGC, AGT, ACT, ACC); refused: "ERR".
  void indexCreated(const QString& code, qint32 index, bool refused);
  // A reply answered the line written, after its handler ran: the request as queued, the
  // reply's code ("ERR" for a bare error) and payload. Writers match their lines with it.
  void requestAnswered(const QString& request, const QString& code, const QString& payload);

  // A reception, its nine (or ten) fields as received.
  void receptionReceived(const QStringList& fields);
  // The talkgroup of a trunked reception (GID): site type, TGID, ID-search flag, three names.
  void talkgroupReceptionReceived(const QStringList& fields);
  // The display: 21 fields, 0 the format, 1 to 16 lines and attributes, 17 squelch,
  // 18 mute, 19 and 20 further status.
  void statusReceived(const QStringList& fields);
  // P25 mode, threshold and error rate (-1 when the reply has none).
  void p25Received(const QString& mode, int threshold, int errorRate);
  void batteryReceived(int raw);
  // The levels the VOL and SQL replies report.
  void volumeReceived(int level);
  void squelchReceived(int level);
  // A setting reply for the feature windows (BSV, KBP, OMS, PRI, AGV, BLT, MEM, QSL, SCO,
  // CLC, WXS, WPR), its fields normalised.
  void settingReceived(const QString& code, const QStringList& fields);
  // A slot reply (CSP, SSP, BBS, SGP, TON) for the slot its request named.
  void slotReceived(const QString& code, int slot, const QStringList& fields);
  // The global lockout list, complete.
  void globalLockoutsReceived(const QStringList& frequencies);

private:
  using Handler = void (ResponseDispatcher::*)();

  void buildRoutes();
  int dispatch(const QByteArray& line, bool synthetic);
  void handleNg(const QString& code);
  bool isWholeReply(const QByteArray& line) const;
  // A set or delete line of the programming (a record write, QGL or QSL with values, DSY).
  static bool isWriteRequest(const QString& request);
  void serialConnect();
  void firmwareReply();
  void systemCountReply();
  void indexHeadReply();
  void systemTailReply();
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
  void createdReply();
  void deletedReply();
  void statusReply();
  void receptionReply();
  void talkgroupReceptionReply();
  void p25Reply();
  void batteryReply();
  void powerOffReply();
  void volumeReply();
  void squelchReply();
  void lockoutReply();
  void errorReply();
  void slotReply();
  void settingReply();
  void smallDisplay();
  bool refused(const QString& code);
  qint32 requestIndex(const QString& code) const;
  void log(const QString& message);

  ScannerLink& link_;
  const ProgrammingStore& store_;
  ScannerModel& model_;
  DebugLog& log_;
  Prompter& prompter_;
  StatusBoard& status_;
  QHash<QString, Handler> routes_;
  ReplyLine reply_;
  QHash<QString, qint32> lastRequest_;
  ReplyCache cache_;
  int escapeCount_ = 0;
  QString remoteCaption_;
  // The line being answered: taken from the queue before the handlers run.
  QString request_;
  SmallDisplayLock displayLock_;
};
