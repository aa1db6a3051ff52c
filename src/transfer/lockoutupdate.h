#pragma once

// Writes the lockout changes made in the lockouts window to the scanner, and nothing else:
// inside programming mode, one short SIN or GIN line per change, in the order the changes
// were made, each waited for. Only records read from the scanner are written (the others
// keep their index only here: their lockout goes with the next upload). A line the scanner
// refuses or does not answer stops the update with a message naming what was written and
// what was not; programming mode is left in every case while the link is up.

#include "transfercontext.h"

#include <QObject>
#include <QStringList>
#include <chrono>
#include <optional>

class LockoutUpdate : public QObject {
  Q_OBJECT
public:
  enum class Result {
    Written,   // every change from the scanner was written
    Failed,    // stopped part way: refused, unanswered or the link was lost
    Cancelled, // stopped by the user between two writes
    NotConnected,
    Busy,          // another operation talks to the scanner
    NothingToSend, // no change was made
  };

  explicit LockoutUpdate(const TransferContext& context, QObject* parent = nullptr);

  // changes: the lockouts window's list ("S:" or "G:" and a store position).
  Result changeLockout(const QStringList& changes);
  // Stops before the next write.
  void cancel() { cancelled_ = true; }
  bool isRunning() const { return running_; }

  // What the user was told at the end (empty after a clean update).
  QString message() const { return message_; }
  // The changes, as the messages name them ("system 'Police' locked out").
  const QStringList& written() const { return written_; }
  const QStringList& notWritten() const { return notWritten_; }
  // Sent, but no readable answer came: the scanner may or may not have taken it.
  const QStringList& unconfirmed() const { return unconfirmed_; }
  // Records not read from the scanner, left for the next upload.
  const QStringList& skipped() const { return skipped_; }

  // How long a write may wait beyond the link's own retries.
  void setStepLimit(std::chrono::milliseconds limit) { stepLimit_ = limit; }

Q_SIGNALS:
  void busyText(const QString& text);
  void busyShown(bool shown);

private:
  struct Answer {
    bool arrived = false;
    bool unreadable = false;
    QString code;
    QString payload;
  };
  // A change of the list, resolved against the store.
  struct Change {
    bool group = false;
    int position = -1;
    QString text; // as listed, "G:12"
    QString what; // as the messages name it
    bool fromScanner = false;
  };

  Result run(const QStringList& changes);
  std::optional<Change> resolve(const QString& text) const;
  bool write(const Change& change);
  bool enterProgramming();
  void leaveProgramming(bool completed);
  // Queues a line and waits for its answer; nullopt, with the reason, when none came.
  std::optional<Answer> ask(const QString& line);
  void answered(const QString& request, const QString& code, const QString& payload);
  void unanswered(const QString& request);
  std::chrono::milliseconds answerLimit() const;
  void fail(const QString& reason);
  QString report() const;
  void log(const QString& text);

  TransferContext c_;
  bool running_ = false;
  bool cancelled_ = false;
  QString awaiting_;
  Answer answer_;
  QString failure_;
  QString message_;
  QStringList written_;
  QStringList notWritten_;
  QStringList unconfirmed_;
  QStringList skipped_;
  std::chrono::milliseconds stepLimit_{std::chrono::seconds(5)};
};
