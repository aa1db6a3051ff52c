/*
 * Sends the lockout change list to the scanner. changeLockout() clears the previous results,
 * checks the list and the link, claims the link lease and calls run(). run() enters programming
 * mode with PRG, resolves each "S:" or "G:" entry against the store, writes each record read from
 * the scanner with one line through write() and ask(), and leaves programming mode however the
 * loop ended. ask() queues a line and waits until answered() or unanswered() fills answer_ for the
 * awaited line. fail() keeps only the first reason, and report() turns the result lists into the
 * user's message.
 */
#include "lockoutupdate.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/linklease.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "programmingmode.h"
#include "transferstart.h"
#include "uploadlines.h"
#include "uploadtext.h"

namespace {

// The same holder name claims the lease and releases it.
const QString kHolder = QStringLiteral("the lockout update");

// resolve() describes a record by its current lockout, so two changes to one record read alike and
// are listed once.
QString listed(QStringList items) {
  items.removeDuplicates();
  return items.join(QStringLiteral(", "));
}

} // namespace

using uploadtext::replyText;

LockoutUpdate::LockoutUpdate(const TransferContext& context, QObject* parent)
    : QObject(parent), c_(context) {
  connect(&c_.replies, &ResponseDispatcher::requestAnswered, this, &LockoutUpdate::answered);
}

void LockoutUpdate::log(const QString& text) {
  c_.log.log(text);
}

void LockoutUpdate::fail(const QString& reason) {
  if (!failure_.isEmpty())
    return;
  failure_ = reason;
  log(QStringLiteral("changeLockout(): Stopping: ") + reason);
}

LockoutUpdate::Result LockoutUpdate::changeLockout(const QStringList& changes) {
  // Every list is cleared first, so written() and the other lists describe only this update.
  message_.clear();
  failure_.clear();
  written_.clear();
  notWritten_.clear();
  unconfirmed_.clear();
  skipped_.clear();
  // An empty list returns before the link is looked at.
  if (changes.isEmpty())
    return Result::NothingToSend;
  if (!c_.link.radioConnected()) {
    message_ = QStringLiteral("No scanner is connected: the lockouts were changed in the "
                              "programming only.");
    return Result::NotConnected;
  }
  const TransferStart start = transferStart(c_.link, c_.store, running_, stepLimit_ * 4);
  if (start.verdict != TransferStart::Verdict::Go) {
    message_ =
        start.message + QStringLiteral(" The lockouts were changed in the programming only.");
    c_.prompter.information(message_);
    // Only Go goes on; Busy maps to Result::Busy and every other verdict to NotConnected.
    return start.verdict == TransferStart::Verdict::Busy ? Result::Busy : Result::NotConnected;
  }
  c_.link.lease().claim(kHolder);
  running_ = true;
  cancelled_ = false;
  const Result result = run(changes);
  c_.link.releaseWhenIdle(kHolder);
  running_ = false;
  return result;
}

LockoutUpdate::Result LockoutUpdate::run(const QStringList& changes) {
  c_.link.setTransferActive(true);
  // UniqueConnection keeps repeated updates from connecting the same slot twice.
  if (CommandQueue* q = c_.link.queue())
    connect(q, &CommandQueue::requestUnanswered, this, &LockoutUpdate::unanswered,
            Qt::UniqueConnection);
  Q_EMIT busyText(QStringLiteral("Updating scanner..."));
  Q_EMIT busyShown(true);
  c_.status.progressMax(int(changes.size()));
  c_.status.progressSet(0);

  bool userCancelled = false;
  qsizetype i = 0;
  // When PRG fails the loop is skipped with i at 0, so every change is sorted into notWritten_ or
  // skipped_ below.
  if (enterProgramming()) {
    for (; i < changes.size(); ++i) {
      // Cancel is checked only between changes, so a line already sent is still waited for.
      if (cancelled_) {
        userCancelled = true;
        fail(QStringLiteral("it was cancelled"));
        break;
      }
      c_.status.progressSet(int(i));
      // The store is read at write time, so the value written is the record's current lockout, not
      // its value when ticked.
      const std::optional<Change> change = resolve(changes[i]);
      log(QStringLiteral("changeLockout(?): ") + changes[i].mid(2));
      // An entry with an unknown prefix or an out-of-range position is logged and left out of
      // every list.
      if (!change) {
        log(QStringLiteral("changeLockout(): No record at ") + changes[i]);
        continue;
      }
      const QString kind = change->group ? QStringLiteral("G") : QStringLiteral("S");
      if (!change->fromScanner) {
        log(QStringLiteral("changeLockout(") + kind + QStringLiteral("): Skipping change for ") +
            change->text);
        skipped_ << change->what;
        continue;
      }
      log(QStringLiteral("changeLockout(") + kind + QStringLiteral("): Writing lockout for ") +
          change->text);
      if (!write(*change)) {
        // Stepping past the failed change keeps the loop below from listing it a second time.
        ++i; // the failed change is listed already
        break;
      }
      written_ << change->what;
    }
  }
  // What the stop left unsent.
  for (; i < changes.size(); ++i)
    if (const std::optional<Change> change = resolve(changes[i]))
      (change->fromScanner ? notWritten_ : skipped_) << change->what;
  c_.status.progressSet(int(changes.size()));
  // Only a failed update clears the queue before programming mode is left.
  leaveProgramming(failure_.isEmpty());
  c_.status.progressSet(0);
  c_.link.setTransferActive(false);
  Q_EMIT busyShown(false);

  if (!failure_.isEmpty()) {
    message_ = report();
    c_.prompter.error(message_);
    // fail() is also called on cancel, so userCancelled tells the two results apart.
    return userCancelled ? Result::Cancelled : Result::Failed;
  }
  // A clean update with nothing skipped leaves message_ empty.
  if (!skipped_.isEmpty()) {
    message_ = report();
    c_.prompter.information(message_);
  }
  log(QStringLiteral("changeLockout(): Done: ") + QString::number(written_.size()) +
      QStringLiteral(" written, ") + QString::number(skipped_.size()) +
      QStringLiteral(" left for the next upload."));
  return Result::Written;
}

std::optional<LockoutUpdate::Change> LockoutUpdate::resolve(const QString& text) const {
  const bool group = text.startsWith(QLatin1String("G:"));
  if (!group && !text.startsWith(QLatin1String("S:")))
    return std::nullopt;
  bool ok = false;
  // A non-numeric position such as "S:x" sets ok to false and resolves to nothing.
  const int p = text.mid(2).toInt(&ok);
  const ProgrammingStore& s = c_.store;
  if (!ok || p < 0 || p >= (group ? s.groups.size() : s.systems.size()))
    return std::nullopt;
  const qint32 lockout = group ? s.groups[p].Lockout : s.systems[p].Lockout;
  const QString name = group ? s.groups[p].Name : s.systems[p].Name;
  const QString what =
      (group ? QStringLiteral("group '") : QStringLiteral("system '")) + name +
      (lockout == 1 ? QStringLiteral("' locked out") : QStringLiteral("' unlocked"));
  return Change{group, p, text, what,
                group ? s.groups[p].readFromScanner : s.systems[p].readFromScanner};
}

bool LockoutUpdate::write(const Change& change) {
  const ProgrammingStore& s = c_.store;
  // The system line also takes the write layout of the scanner model; the group line needs only
  // index and lockout.
  const CommandLine line =
      change.group
          ? groupLockoutLine(s.groups[change.position].Index, s.groups[change.position].Lockout)
          : systemLockoutLine(s.systems[change.position].Index, s.systems[change.position].Lockout,
                              WriteLayout::of(c_.model));
  const std::optional<QString> text = line.text();
  // Nothing was sent, so the change counts as not written rather than unconfirmed.
  if (!text) {
    fail(QStringLiteral("the line for ") + change.what + QStringLiteral(" cannot be built (") +
         line.error() + QLatin1Char(')'));
    notWritten_ << change.what;
    return false;
  }
  const std::optional<Answer> a = ask(*text);
  if (!a) {
    // The line may have reached the scanner: whether it took it is not known.
    unconfirmed_ << change.what;
    return false;
  }
  // Success needs the reply code to equal the line's first comma-separated field and the payload
  // "OK".
  if (a->code == text->section(QLatin1Char(','), 0, 0) && a->payload == QLatin1String("OK"))
    return true;
  fail(QStringLiteral("the scanner refused ") + *text + QStringLiteral(" (") +
       replyText(a->code, a->payload) + QLatin1Char(')'));
  notWritten_ << change.what;
  return false;
}

bool LockoutUpdate::enterProgramming() {
  const std::optional<Answer> a = ask(QStringLiteral("PRG"));
  // ask() has already recorded the reason.
  if (!a)
    return false;
  if (a->code != QLatin1String("PRG") || a->payload != QLatin1String("OK")) {
    fail(QStringLiteral("the scanner did not enter programming mode (PRG was answered ") +
         replyText(a->code, a->payload) + QLatin1Char(')'));
    return false;
  }
  log(QStringLiteral("PROGRAMMING: Started."));
  return true;
}

void LockoutUpdate::leaveProgramming(bool completed) {
  CommandQueue* queue = c_.link.queue();
  if (!completed && queue) {
    // A line that went unanswered is given up on, so that programming mode can be left.
    queue->clear();
    queue->abandonInFlight();
  }
  // With the link down there is no scanner to take the leave command.
  if (!c_.link.radioConnected())
    return;
  leaveProgrammingMode(c_);
  // Programming mode is left before anything else talks to the scanner.
  if (queue)
    waitUntil([&] { return !c_.link.radioConnected() || !c_.link.queue() || queue->isIdle(); },
              answerLimit());
}

std::chrono::milliseconds LockoutUpdate::answerLimit() const {
  const CommandQueue* queue = c_.link.queue();
  // A 1000 ms reply timeout with two retries gives 3000 ms plus stepLimit_, 8 s with the default 5
  // s.
  const int timeout = queue ? queue->replyTimeout() : 1000;
  return std::chrono::milliseconds(timeout * (CommandQueue::kRetries + 1)) + stepLimit_;
}

std::optional<LockoutUpdate::Answer> LockoutUpdate::ask(const QString& line) {
  // answer_ and awaiting_ are set before the line is queued, so an answer that arrives from then
  // on can be matched to it.
  answer_ = {};
  awaiting_ = line;
  if (!c_.link.queueCommand(line)) {
    awaiting_.clear();
    fail(QStringLiteral("the link to the scanner was lost"));
    return std::nullopt;
  }
  // A line that has gone out is waited for even after Cancel: what it did must be known.
  waitUntil([this] { return answer_.arrived || !c_.link.radioConnected(); }, answerLimit());
  // Clearing awaiting_ makes a late answer to this line be ignored.
  awaiting_.clear();
  if (!answer_.arrived) {
    fail(c_.link.radioConnected() ? QStringLiteral("the scanner did not answer ") + line
                                  : QStringLiteral("the link to the scanner was lost"));
    return std::nullopt;
  }
  if (answer_.unreadable) {
    fail(QStringLiteral("the scanner's answer to ") + line + QStringLiteral(" could not be read"));
    return std::nullopt;
  }
  return answer_;
}

void LockoutUpdate::answered(const QString& request, const QString& code, const QString& payload) {
  // Only the first answer to the awaited line counts.
  if (!awaiting_.isEmpty() && request == awaiting_ && !answer_.arrived)
    answer_ = {true, false, code, payload};
}

void LockoutUpdate::unanswered(const QString& request) {
  // The queue gave up on the line: ask() stops waiting at once and fails with the "could not be
  // read" reason.
  if (!awaiting_.isEmpty() && request == awaiting_ && !answer_.arrived)
    answer_ = {true, true, {}, {}};
}

QString LockoutUpdate::report() const {
  QStringList lines;
  if (!failure_.isEmpty())
    lines << QStringLiteral("The lockout update stopped: ") + failure_ + QLatin1Char('.')
          << (written_.isEmpty() ? QStringLiteral("No lockout was written to the scanner.")
                                 : QStringLiteral("Written to the scanner: ") + listed(written_) +
                                       QLatin1Char('.'));
  else
    lines << QStringLiteral("The lockouts were written to the scanner.");
  if (!unconfirmed_.isEmpty())
    lines << QStringLiteral("Sent, but not confirmed by the scanner: ") + listed(unconfirmed_) +
                 QLatin1Char('.');
  if (!notWritten_.isEmpty())
    lines << QStringLiteral("Not written: ") + listed(notWritten_) + QLatin1Char('.');
  if (!skipped_.isEmpty())
    lines << QStringLiteral("Not read from the scanner, so left for the next upload: ") +
                 listed(skipped_) + QLatin1Char('.');
  // The store kept every tick whatever reached the scanner, so every report ends with this line.
  lines << QStringLiteral("The programming keeps every change.");
  return lines.join(QLatin1Char('\n'));
}
