#pragma once

// The one way commands reach the scanner. The pump (tmrProcessQueue) writes one line per
// tick and only when the previous line has been answered (a line queued with nothing
// outstanding goes at once when a poll interval has passed since the last one); the
// reply timer (tmrSerialTimeout) re-sends an unanswered line four times and then gives
// up. Each line written takes exactly one reply: a line that does not answer it (another
// command's code, or nothing written) is logged, counted and dropped, and the wait goes
// on. After a re-send both the first and the second answer may come: once one is taken,
// the next line waits a reply time-out for the other, and a copy of the taken answer is
// dropped wherever it arrives. The reply's reader may reject a reply that does not parse
// for its request; the request then goes out again at once, within the re-send limit.
// Every accepted line is handed on through lineReceived(), where the reply dispatcher
// takes it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class DebugLog;
class Transport;

// Traffic counted over the whole run, whatever connects and disconnects in between.
struct LinkCounters {
  int messagesIn = 0;   // lines received
  int messagesOut = 0;  // lines written (or attempted) by the pump
  int timeoutCount = 0; // re-sends caused by time-outs
  int discardCount = 0; // received lines whose handling failed
};

class CommandQueue : public QObject {
  Q_OBJECT
public:
  // The number of re-sends before the link is given up.
  static constexpr int kRetries = 4;

  CommandQueue(Transport* transport, LinkCounters* counters, DebugLog* log,
               QObject* parent = nullptr);

  // Queues one command line (without terminator). False, and nothing queued, when the
  // link is closed or the line holds CR, LF or NUL, which would end the line early and
  // send the rest as another command.
  bool queueCommand(const QString& line);
  // Puts a line before everything waiting (escaping a menu must happen first).
  void insertAtHead(const QString& line) { commandQueue_.prepend(line); }
  void clear() { commandQueue_.clear(); }
  int count() const { return int(commandQueue_.size()); }
  const QStringList& commands() const { return commandQueue_; }
  // Nothing waiting and nothing unanswered: the scanner has answered everything.
  bool isIdle() const { return commandQueue_.isEmpty() && !awaitingReply_; }

  bool awaitingReply() const { return awaitingReply_; }
  void setAwaitingReply(bool awaiting) { awaitingReply_ = awaiting; }
  QString lastCommand() const { return lastCommand_; }
  // The line written and not answered yet: the request the next reply answers.
  QString inFlight() const { return inFlight_; }
  int retryCount() const { return retryCount_; }
  // While set no reply timer is armed for a create or delete and a running one only logs:
  // an upload sets it while the scanner may rightly take its time to hand out an index.
  // Other lines are still asked again after a time-out.
  bool holdOffTimeout() const { return holdOffTimeout_; }
  void setHoldOffTimeout(bool hold) { holdOffTimeout_ = hold; }

  // Lines starting "KEY" are copied here too while the macro editor records.
  void setMacroCapture(QStringList* capture) { macroCapture_ = capture; }

  // The pump and its pace (the poll rate, in milliseconds).
  void startPump() { tmrProcessQueue.start(); }
  void stopPump() { tmrProcessQueue.stop(); }
  bool isPumping() const { return tmrProcessQueue.isActive(); }
  void setPollRate(int ms) { tmrProcessQueue.setInterval(ms); }
  void setReplyTimeout(int ms) { tmrSerialTimeout.setInterval(ms); }
  int replyTimeout() const { return tmrSerialTimeout.interval(); }
  void stopReplyTimer() { tmrSerialTimeout.stop(); }
  bool isReplyTimerActive() const { return tmrSerialTimeout.isActive(); }

  // Lets go of the transport and stops both timers: the link has closed.
  void detach();

  // The reply to the line written has been handled: the next line may go.
  void replyHandled();
  // A received line could not be handled: it still ends the wait, and is counted.
  void discardReply(const QByteArray& line);
  // The reply being handed on does not parse for its request: it is counted and the
  // request goes out again at once (a re-send like a time-out's).
  void rejectReply(const QByteArray& line);
  // Whether reply answers the command line request: the same code, or a bare error line.
  static bool answers(const QByteArray& reply, const QString& request);
  // Lines the scanner must not get twice: a create or delete done once and sent again
  // would make a second record or remove another. Their unanswered or unreadable replies
  // are never answered by a re-send.
  static bool isOnceOnly(const QString& line);
  // Stops waiting for the line written (its answer is given up on); a late answer is
  // dropped as answering nothing.
  void abandonInFlight();

  // One pump tick and one reply time-out; the timers call them.
  void tmrProcessQueueTimer();
  void serialTimeout();

  // A received line: hands on the answer to the line written, then ends the wait for a
  // reply; drops what answers nothing. The relay's refusal of a single command
  // ("VTR,NOPERM") and the scanner's power-off notice are handed on but end no wait.
  void handleLine(const QByteArray& line);

Q_SIGNALS:
  void lineReceived(const QByteArray& line);
  // The fifth time-out: the scanner does not answer.
  void gaveUp();
  // A line could not be written.
  void writeFailed();
  // A once-only line's reply could not be read; the line is not sent again.
  void requestUnanswered(const QString& line);

private:
  void resend(const QString& why);
  // Drops line with a log entry; true when it was dropped.
  bool dropUnanswering(const QByteArray& line);

  QTimer tmrProcessQueue;
  QTimer tmrSerialTimeout;
  // One tick right away for a line queued while nothing is outstanding.
  QTimer tmrKick;
  QElapsedTimer lastWrite_;
  QPointer<Transport> transport_;
  LinkCounters* counters_;
  DebugLog* log_;
  QStringList commandQueue_;
  QString inFlight_; // the line written and not answered yet
  QString lastCommand_;
  QStringList* macroCapture_ = nullptr;
  bool awaitingReply_ = false;
  bool holdOffTimeout_ = false;
  int retryCount_ = 0;
  // Set by rejectReply() while the line is being handed on.
  bool rejected_ = false;
  // The answer taken for a line that went out more than once: its copy may still come.
  QByteArray lateCopy_;
  // Running while the next line waits for that copy.
  QElapsedTimer settling_;
};
