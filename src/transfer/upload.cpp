/*
 * Sends the program's store to a connected scanner. sendPrg() checks the link and the store,
 * claims the lease and calls run(), which checks the programming against the model's limits, lets
 * choose pick systems and options, then reads the scanner's own system list, deletes systems being
 * replaced, marks dependent records for deletion and writes systems, sites, groups, leaves and
 * quick keys. Lines go out either posted, where a bad answer is only counted, or asked, where the
 * caller waits for the answer; requestAnswered and requestUnanswered match answers to the head of
 * pending_. The first stop() reason ends the run and heads the final report.
 */
#include "upload.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/linklease.h"
#include "link/recorddecoders.h"
#include "link/replyline.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "link/systemtailprobe.h"
#include "model/integrity.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "transferstart.h"
#include "uploadindexes.h"
#include "uploadlines.h"
#include "uploadtext.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

using namespace std::chrono_literals;
using Kind = UploadIndexes::Kind;
using uploadtext::n;
using uploadtext::quoted;
using uploadtext::replyText;

namespace {

const QString kHolder = QStringLiteral("the upload");
const QString kEmptyStore = QStringLiteral(
    "You do not have any programming loaded - there is nothing to send to your scanner.");
const QString kNoneChosen = QStringLiteral("You must select at least one system to send.");
// At most this many refused lines and skipped records are named in the final message.
constexpr int kNamed = 10;

// Keeps at most kNamed items, each on its own indented line; with 13 items it shows the first 10
// and then "and 3 more".
QString named(const QStringList& items) {
  QStringList shown = items.mid(0, kNamed);
  if (items.size() > kNamed)
    shown << QStringLiteral("and %1 more").arg(items.size() - kNamed);
  return shown.join(QStringLiteral("\n  "));
}

} // namespace

Uploader::Uploader(const TransferContext& context, QObject* parent) : QObject(parent), c_(context) {
  // Every answer the dispatcher reports comes here; lines left unanswered come from the command
  // queue, connected in run().
  connect(&c_.replies, &ResponseDispatcher::requestAnswered, this, &Uploader::requestAnswered);
}

Uploader::~Uploader() = default;

void Uploader::log(const QString& text) {
  c_.log.log(text);
}

bool Uploader::alive() const {
  return c_.link.radioConnected() && !cancelled_;
}

// Only the first reason is kept and reported; once failure_ is set, ask() sends nothing more and
// run() reports Failed.
void Uploader::stop(const QString& reason) {
  if (!failure_.isEmpty())
    return;
  failure_ = reason;
  log(QStringLiteral("sendPrg(): Stopping: ") + reason);
}

// ---------------------------------------------------------------------------------------
// Lines and their answers

void Uploader::requestAnswered(const QString& request, const QString& code,
                               const QString& payload) {
  // Only the head of pending_ can match, so answers are expected in queue order; an answer to any
  // other line, or one after pending_ was cleared, is ignored.
  if (pending_.isEmpty() || pending_.constFirst().line != request)
    return;
  const Pending p = pending_.takeFirst();
  // An asked line hands its answer to ask(), which is waiting in waitFor; judging it is left to
  // ask()'s caller.
  if (p.awaited) {
    answer_ = {true, false, code, payload};
    return;
  }
  // A posted line is accepted when the answer's code is the line's command word and the payload is
  // OK, e.g. "DSY,12" answered with code DSY and payload OK.
  if (code == request.section(QLatin1Char(','), 0, 0) && payload == QLatin1String("OK"))
    return;
  // Any other answer is counted and kept for the report; it does not stop the run.
  ++refused_;
  refusedLines_ << p.what + QStringLiteral(": ") + request + QStringLiteral(" was answered ") +
                       replyText(code, payload);
  log(QStringLiteral("sendPrg(): The scanner refused ") + request + QStringLiteral(" (") +
      replyText(code, payload) + QLatin1Char(')'));
}

void Uploader::requestUnanswered(const QString& request) {
  if (pending_.isEmpty() || pending_.constFirst().line != request)
    return;
  const Pending p = pending_.takeFirst();
  // An asked line is marked arrived but unreadable, so ask() stops waiting and ends the run; a
  // posted one counts as refused.
  if (p.awaited) {
    answer_ = {true, true, {}, {}};
    return;
  }
  ++refused_;
  refusedLines_ << p.what + QStringLiteral(": the answer to ") + request +
                       QStringLiteral(" could not be read");
}

// Returns true once done() holds, false when the link drops or stepLimit_ passes with no incoming
// line.
bool Uploader::waitFor(const std::function<bool()>& done) {
  // The limit counts from the last line the scanner sent: a long queue of writes ahead of
  // the awaited line is not a silent scanner.
  int seen = c_.link.counters().messagesIn;
  QElapsedTimer quiet;
  quiet.start();
  while (!done()) {
    if (!c_.link.radioConnected())
      return false;
    // Each wait gets only what is left of the quiet period: with a 5 s limit and 3 s already
    // quiet, waitUntil gets 2 s.
    const auto left = stepLimit_ - std::chrono::milliseconds(quiet.elapsed());
    if (left <= 0ms)
      return false;
    waitUntil(
        [&] {
          return done() || !c_.link.radioConnected() || c_.link.counters().messagesIn != seen;
        },
        left);
    // Any new incoming line restarts the quiet period; done() is checked again at the top of the
    // loop.
    if (c_.link.counters().messagesIn != seen) {
      seen = c_.link.counters().messagesIn;
      quiet.restart();
    }
  }
  return true;
}

// Queues a line without waiting for its answer and returns whether it went out. A line that cannot
// be built is only skipped and reported, while a failed queueing stops the run.
bool Uploader::post(const CommandLine& line, const QString& what) {
  const std::optional<QString> text = line.text();
  if (!text) {
    skip(what, line);
    return false;
  }
  // The entry is added before queueing so an answer arriving at once finds it, and removed again
  // if queueing fails.
  pending_.append({*text, false, what});
  if (!c_.link.queueCommand(*text)) {
    pending_.removeLast();
    stop(QStringLiteral("the link to the scanner was lost"));
    return false;
  }
  return true;
}

// Queues one line, waits for its answer and returns it; nullopt means the run is stopped, either
// before this call or now by a lost link, silence or an unreadable answer.
std::optional<Uploader::Answer> Uploader::ask(const QString& line, const QString& what) {
  if (!failure_.isEmpty())
    return std::nullopt;
  // The previous answer is cleared so waitFor sees only this line's arrival.
  answer_ = {};
  pending_.append({line, true, what});
  if (!c_.link.queueCommand(line)) {
    pending_.removeLast();
    stop(QStringLiteral("the link to the scanner was lost"));
    return std::nullopt;
  }
  // A create that has gone out is waited for even after Cancel: its record then exists on
  // the scanner, and the store must know its index.
  if (!waitFor([this] { return answer_.arrived; })) {
    if (!c_.link.radioConnected())
      stop(QStringLiteral("the link to the scanner was lost"));
    else
      stop(QStringLiteral("the scanner did not answer ") + line);
    return std::nullopt;
  }
  if (answer_.unreadable) {
    stop(QStringLiteral("the scanner's answer to ") + line + QStringLiteral(" could not be read"));
    return std::nullopt;
  }
  return answer_;
}

// Sends a create line and returns the index the scanner gives the new record. The answer must
// carry the line's command word and a positive number; -1 stops the run as a full memory, and any
// other answer stops it as a refusal.
std::optional<qint32> Uploader::create(const CommandLine& line, const QString& what) {
  const std::optional<QString> text = line.text();
  if (!text) {
    // Callers check their lines first; a create that still cannot be built stops the run.
    stop(QStringLiteral("the create line for ") + what + QStringLiteral(" cannot be built (") +
         line.error() + QLatin1Char(')'));
    return std::nullopt;
  }
  const std::optional<Answer> a = ask(*text, what);
  if (!a)
    return std::nullopt;
  if (a->code == text->section(QLatin1Char(','), 0, 0)) {
    bool ok = false;
    const qint32 index = a->payload.trimmed().toInt(&ok);
    if (ok && index > 0)
      return index;
    if (ok && index == -1) {
      stop(QStringLiteral("the scanner has no room for ") + what +
           QStringLiteral(" (its memory is full)"));
      return std::nullopt;
    }
  }
  stop(QStringLiteral("the scanner refused to create ") + what + QStringLiteral(" (") + *text +
       QStringLiteral(" was answered ") + replyText(a->code, a->payload) + QLatin1Char(')'));
  return std::nullopt;
}

// Waits until the command queue reports idle or no longer exists, then forgets the pending
// entries; a lost link or a silence past the limit stops the run instead.
bool Uploader::drain() {
  const CommandQueue* queue = c_.link.queue();
  const bool done = waitFor([queue] { return !queue || queue->isIdle(); });
  if (done)
    pending_.clear();
  else if (!c_.link.radioConnected())
    stop(QStringLiteral("the link to the scanner was lost"));
  else
    stop(QStringLiteral("the scanner stopped answering"));
  return done;
}

void Uploader::skip(const QString& what, const CommandLine& line) {
  // The builder's error goes into the report's skipped list and the log.
  skipped_ << what + QStringLiteral(": ") + line.error();
  log(QStringLiteral("sendPrg(): Skipped ") + what + QStringLiteral(": ") + line.error());
}

void Uploader::stepProgress(int count, int every, const QString& what) {
  // The bar moves on every call, but the busy text changes only on the first record and every
  // every-th one; with every set to 25 it changes at 1, 25, 50 and so on.
  c_.status.progressStep();
  // The first of each kind says that its stage has begun.
  if (count == 1 || count % every == 0)
    Q_EMIT busyText(QStringLiteral("Writing to scanner (") + what + QLatin1Char(' ') + n(count) +
                    QStringLiteral(")..."));
}

// ---------------------------------------------------------------------------------------
// The run

Uploader::Result Uploader::sendPrg() {
  // Every counter and list from an earlier run is cleared first, so the result and report() speak
  // only of this run.
  message_.clear();
  failure_.clear();
  refused_ = 0;
  refusedLines_.clear();
  skipped_.clear();
  written_.clear();
  deletedOnScanner_.clear();
  notWritten_ = 0;
  recordsWritten_ = 0;
  // Returns before any lease or window is touched; runUpload shows message() itself.
  if (!c_.link.radioConnected()) {
    message_ = QStringLiteral("The upload needs a connected scanner: connect first.");
    return Result::NotConnected;
  }
  const TransferStart start = transferStart(c_.link, c_.store, running_, stepLimit_ * 10);
  // Anything but Go ends here with no lease claimed: a lost link is shown as an error and reported
  // Failed, every other verdict as information and reported Busy.
  if (start.verdict != TransferStart::Verdict::Go) {
    message_ = start.message;
    if (start.verdict == TransferStart::Verdict::LinkLost) {
      c_.prompter.error(message_);
      return Result::Failed;
    }
    c_.prompter.information(message_);
    return Result::Busy;
  }
  LinkLease& lease = c_.link.lease();
  if (c_.store.isEmpty()) {
    message_ = kEmptyStore;
    c_.prompter.error(kEmptyStore);
    return Result::NothingToSend;
  }
  // From here the lease is held and running_ is true until this function ends, whatever run()
  // returns.
  lease.claim(kHolder);
  running_ = true;
  cancelled_ = false;
  SystemSelection selection;
  selection.purpose = SystemSelection::Purpose::Upload;
  const Result result = run(selection);
  // Nothing was sent when the upload ended before the scanner was touched.
  if (result == Result::Cancelled || result == Result::LimitErrors)
    lease.release(kHolder);
  else
    c_.link.releaseWhenIdle(kHolder);
  running_ = false;
  return result;
}

// Checks, lets the user choose, then writes. Every path that gets past the limit check ends at the
// finish below, which clears the transfer and busy flags, rebuilds the tree and hides the busy
// window; LimitErrors returns before those flags are set.
Uploader::Result Uploader::run(SystemSelection& selection) {
  ProgrammingStore& store = c_.store;
  // Checking and choosing change nothing that stays: a cancel puts the store back.
  const ProgrammingStore::Snapshot before = store.snapshot();
  const auto channelCount = [&store] { return n(store.channels.size() - 1); };

  // checkIdx runs before the limit check, so its index shift is among the changes restore(before)
  // undoes when the limits fail or the choice is cancelled.
  checkIdx();
  log(QStringLiteral("channel count before group integrity check: ") + channelCount());
  IndexIntegrity(store, &c_.log).checkGroupIntegrity();
  log(QStringLiteral("channel count after group integrity check: ") + channelCount());
  log(QStringLiteral("checkPrg(): Verifying resource limits for this scanner...") + channelCount());
  const QList<LimitProblem> problems = checkLimits(store, c_.model);
  // On any limit problem the store goes back to its state before the checks, the error list gets
  // the problems, and nothing reaches the scanner.
  if (!problems.isEmpty()) {
    log(QStringLiteral("checkPrg(): Programming is not correct in one or more areas."));
    store.restore(before);
    Q_EMIT limitProblems(problems);
    log(QStringLiteral("checkPrg(): Bailing out..."));
    store.requestTreeRebuild();
    message_ = QStringLiteral("The programming does not fit the ") + c_.model.name +
               QStringLiteral(": the error list shows what to change. Nothing was sent.");
    return Result::LimitErrors;
  }
  log(QStringLiteral("channel count after resource limit check: ") + channelCount());

  // The link's transfer flag and the store's busy flag stay set until the finish below clears
  // both.
  c_.link.setTransferActive(true);
  store.setBusy(true);
  // Each store system becomes one selection entry; position is its row in store.systems, which
  // prepare() uses to find it again.
  for (int p = 0; p < store.systems.size(); ++p) {
    const TVTSystem& s = store.systems[p];
    SystemEntry e;
    e.name = s.Name;
    e.quickKey = s.QuickKey;
    e.type = s.Type;
    e.index = s.Index;
    e.willDelete = s.Delete;
    e.position = p;
    selection.entries.append(e);
  }
  log(QStringLiteral("channel count before display: ") + channelCount());
  // Without a choose function the selection goes on as it was built.
  const bool chosen = choose ? choose(selection) : true;
  Result result = Result::Written;
  // A cancel and a choice with nothing ticked both restore the store and return Cancelled; only
  // the empty choice shows an error.
  if (!chosen || selection.tickedCount() == 0) {
    if (!chosen) {
      log(QStringLiteral("after programming cancel ") + channelCount());
      message_ = QStringLiteral("The upload was cancelled; nothing was sent.");
    } else {
      message_ = kNoneChosen;
      c_.prompter.error(kNoneChosen);
    }
    store.restore(before);
    result = Result::Cancelled;
  } else {
    Q_EMIT busyShown(true);
    // UniqueConnection keeps a repeated sendPrg() on the same queue from connecting the handler
    // twice.
    if (CommandQueue* q = c_.link.queue())
      connect(q, &CommandQueue::requestUnanswered, this, &Uploader::requestUnanswered,
              Qt::UniqueConnection);
    // The && chain runs each step only after every earlier one succeeded; the first false skips
    // the rest.
    bool ok = prepare(selection) && listScannerSystems() && deleteOnScanner(selection);
    if (ok) {
      // Deletion marks are spread through the store before UploadIndexes is built from it.
      prgVfg();
      indexes_ = std::make_unique<UploadIndexes>(store, c_.log);
      indexes_->build();
      ok = writeSystems(selection) && writeSites() && writeGroups() && writeLeaves();
    }
    // Quick keys are written only when nothing has stopped the run.
    if (ok && failure_.isEmpty())
      writeQuickKeys(selection);
    tidyUp(failure_.isEmpty());
    indexes_.reset();
    // A stop outranks refusals and skips: Failed is chosen first, and a run with none of them
    // keeps Written and shows no message.
    if (!failure_.isEmpty()) {
      result = Result::Failed;
      message_ = report(QStringLiteral("The upload stopped: ") + failure_ + QLatin1Char('.'));
    } else if (refused_ > 0 || !skipped_.isEmpty()) {
      result = Result::WrittenWithProblems;
      message_ = report(QStringLiteral("The programming was written to the scanner, but not all "
                                       "of it."));
    }
  }

  // Finish.
  c_.link.setTransferActive(false);
  store.setBusy(false);
  store.requestTreeRebuild();
  log(QStringLiteral("serialSendProgramming(): Closing tidy up window now (h: ") + channelCount());
  Q_EMIT busyShown(false);
  if (result == Result::Failed || result == Result::WrittenWithProblems)
    c_.prompter.error(message_);
  return result;
}

// Builds the final message: the headline, the systems written, scanner systems deleted and not
// written back, the count left unwritten after a stop, then the refused and skipped lines, each
// cut short by named().
QString Uploader::report(const QString& headline) const {
  QStringList lines{headline};
  lines << (written_.isEmpty() ? QStringLiteral("No system was written to the scanner.")
                               : QStringLiteral("Systems written to the scanner: ") +
                                     written_.join(QStringLiteral(", ")) + QLatin1Char('.'));
  QStringList lost;
  // A deleted name counts as written back when a written name equals it ignoring case and outer
  // blanks, so deleting "Fire" and writing "fire " leaves it off the lost list; each lost name
  // appears once.
  for (const QString& name : deletedOnScanner_) {
    bool rewritten = false;
    for (const QString& w : written_)
      rewritten = rewritten || w.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    if (!rewritten && !lost.contains(name))
      lost << name;
  }
  if (!lost.isEmpty())
    lines << QStringLiteral("Deleted on the scanner and not written again: ") +
                 lost.join(QStringLiteral(", ")) + QLatin1Char('.');
  if (!failure_.isEmpty() && notWritten_ > 0)
    lines << QStringLiteral("Not written because the upload stopped: %1 records.").arg(notWritten_);
  if (refused_ > 0)
    lines << QStringLiteral("The scanner refused %1 lines:\n  ").arg(refused_) +
                 named(refusedLines_);
  if (!skipped_.isEmpty())
    lines << QStringLiteral("Skipped, as this scanner cannot take them:\n  ") + named(skipped_);
  return lines.join(QLatin1Char('\n'));
}

// The store's indexes move above the range the scanner is likely to hand out, so that the
// indexes it hands out seldom meet one the store already uses.
void Uploader::checkIdx() {
  ProgrammingStore& s = c_.store;
  // Sums every table's size less one, with talkgroups counted twice; systems 3, groups 4, channels
  // 10 and every other table 1 give 2+3+9 = 14.
  qint64 mB = qint64(s.systems.size() - 1) + (s.groups.size() - 1) + (s.channels.size() - 1) +
              (s.trunkFrequencies.size() - 1) + (s.trunks.size() - 1) + (s.bandplans.size() - 1) +
              (s.sites.size() - 1) + 2 * qint64(s.talkgroups.size() - 1);
  // When the base index is already above that sum, the shift is twice the base: base 100 with a
  // sum of 14 shifts by 200.
  if (mB < s.baseIndex)
    mB = 2 * qint64(s.baseIndex);
  log(QStringLiteral("checkIdx(): mB: ") + n(mB) + QStringLiteral(", rMB: ") + n(s.baseIndex));
  // A shift of zero or less leaves the indexes alone.
  if (mB < s.baseIndex || mB <= 0) {
    log(QStringLiteral("checkIdx(): Already OK"));
    return;
  }
  // Indexes that would overflow stay where they are; a none (-1) stays none.
  qint32 highest = 0;
  for (const TVTSystem& r : s.systems)
    highest = std::max(highest, r.Index);
  for (const TVTGroup& r : s.groups)
    highest = std::max(highest, r.Index);
  for (const TVTChannel& r : s.channels)
    highest = std::max(highest, r.Index);
  for (const TVTSite& r : s.sites)
    highest = std::max(highest, r.Index);
  for (const TVTTalkgroupID& r : s.talkgroups)
    highest = std::max(highest, r.Index);
  for (const TVTTrunkFrequency& r : s.trunkFrequencies)
    highest = std::max(highest, r.Index);
  // E.g. a highest index of 2,147,483,000 with a shift of 1,000 would pass qint32's maximum, so
  // nothing is shifted.
  if (qint64(highest) + mB + 1 > std::numeric_limits<qint32>::max()) {
    log(QStringLiteral("checkIdx(): Indexes too high to shuffle, left as they are"));
    return;
  }
  log(QStringLiteral("checkIdx(): Shuffling up by ") + n(mB) + QStringLiteral("..."));
  const qint32 by = qint32(mB);
  const auto up = [by](qint32& v) {
    if (v >= 0)
      v += by;
  };
  // Each table's own index and every reference to a system or group move by the same amount, so
  // the links between records stay matched.
  for (int i = 0; i < s.systems.size(); ++i)
    s.systems.modify(i, [&](TVTSystem& r) { up(r.Index); });
  for (int i = 0; i < s.groups.size(); ++i)
    s.groups.modify(i, [&](TVTGroup& r) {
      up(r.Index);
      up(r.SystemIndex);
    });
  for (int i = 0; i < s.channels.size(); ++i)
    s.channels.modify(i, [&](TVTChannel& r) {
      up(r.Index);
      up(r.SystemIndex);
      up(r.GroupIndex);
    });
  for (int i = 0; i < s.talkgroups.size(); ++i)
    s.talkgroups.modify(i, [&](TVTTalkgroupID& r) {
      up(r.Index);
      up(r.SystemIndex);
      up(r.GroupIndex);
    });
  for (int i = 0; i < s.trunkFrequencies.size(); ++i)
    s.trunkFrequencies.modify(i, [&](TVTTrunkFrequency& r) {
      up(r.Index);
      up(r.SystemIndex);
      up(r.GroupIndex);
    });
  for (int i = 0; i < s.sites.size(); ++i)
    s.sites.modify(i, [&](TVTSite& r) {
      up(r.Index);
      up(r.SystemIndex);
    });
  for (int i = 0; i < s.trunks.size(); ++i)
    s.trunks.modify(i, [&](TVTTrunk& r) { up(r.Index); });
  for (int i = 0; i < s.bandplans.size(); ++i)
    s.bandplans.modify(i, [&](TVTBandplan& r) { up(r.Index); });
  // The base moves just above the shift: a shift of 14 sets baseIndex to 15.
  s.baseIndex = by + 1;
  log(QStringLiteral("checkIdx(): OK"));
}

// Clears leftovers of an earlier run, counts the records to write for the progress bar, enters
// programming mode with PRG, then reads the system tail, the quick-key lockouts and the system
// count before switching the link to writing mode.
bool Uploader::prepare(const SystemSelection& selection) {
  ProgrammingStore& store = c_.store;
  Q_EMIT busyText(QStringLiteral("Preparing scanner..."));
  quickSystemLockouts_.clear();
  pending_.clear();
  // Clearing the queue and pending_ first keeps lines from before this run from being matched to
  // its answers.
  if (CommandQueue* q = c_.link.queue())
    q->clear();
  oldStatus_ = c_.status.text(StatusBoard::MessagePanel);
  c_.status.setText(StatusBoard::MessagePanel,
                    QStringLiteral("Sending programming to scanner, please wait..."));
  // The bars count the records this upload writes.
  QSet<qint32> chosen;
  // Only ticked systems not marked for deletion count, plus their records not marked for deletion:
  // 2 such systems with 3 sites and 40 channels give 45.
  for (const SystemEntry& e : selection.entries) {
    const TVTSystem* s = store.systems.value(e.position);
    if (e.ticked && s && !s->Delete)
      chosen.insert(s->Index);
  }
  int total = int(chosen.size());
  const auto countIn = [&](const auto& table) {
    for (const auto& r : table)
      total += !r.Delete && chosen.contains(r.SystemIndex) ? 1 : 0;
  };
  countIn(store.sites);
  countIn(store.groups);
  countIn(store.channels);
  countIn(store.trunkFrequencies);
  countIn(store.talkgroups);
  totalRecords_ = total;
  c_.status.progressSet(0);
  // At least 1, so an empty count never gives the bar a zero maximum.
  c_.status.progressMax(std::max(total, 1));

  // PRG gets no pending entry, so its answer is neither awaited nor counted.
  c_.link.queueCommand(QStringLiteral("PRG"));
  log(QStringLiteral("PROGRAMMING: Started."));
  SystemTailProbe probe(c_.link, c_.replies, store, c_.model, c_.log);
  probe.start();
  // The probe runs on its own; this waits for it to finish, under the same silence limit.
  if (!waitFor([&probe] { return !probe.isActive(); })) {
    stop(c_.link.radioConnected() ? QStringLiteral("the scanner did not answer SIT")
                                  : QStringLiteral("the link to the scanner was lost"));
    return false;
  }
  // The lockouts are kept only when the answer is QSL without ERR or NG; otherwise they stay empty
  // and the run goes on.
  if (const auto a = ask(QStringLiteral("QSL"), QStringLiteral("the system quick-key lockouts"))) {
    if (a->code == QLatin1String("QSL") && a->payload != QLatin1String("ERR") &&
        a->payload != QLatin1String("NG"))
      quickSystemLockouts_ = a->payload;
  } else {
    return false;
  }
  log(QStringLiteral("Sending request for system count... wait"));
  const auto count = ask(QStringLiteral("SCT"), QStringLiteral("the system count"));
  if (!count)
    return false;
  bool ok = false;
  // A missing or non-numeric count stops the run, as listScannerSystems decides from it whether to
  // walk the list.
  systemCount_ = count->payload.toInt(&ok);
  if (count->code != QLatin1String("SCT") || !ok) {
    stop(QStringLiteral("the scanner did not say how many systems it holds"));
    return false;
  }
  log(QStringLiteral("sendPrg(): System contains ") + n(systemCount_) + QStringLiteral(" systems"));
  // remote_ is emptied here for listScannerSystems to fill.
  c_.link.setWritingMode(true);
  remote_.clear();
  return proceed();
}

// Turns a Cancel or a dropped link into a stop reason; returns whether the run may go on.
bool Uploader::proceed() {
  if (cancelled_)
    stop(QStringLiteral("the upload was cancelled"));
  else if (!c_.link.radioConnected())
    stop(QStringLiteral("the link to the scanner was lost"));
  return failure_.isEmpty();
}

bool Uploader::listScannerSystems() {
  // A count of zero or less skips the walk, so nothing on the scanner is matched or deleted.
  if (systemCount_ <= 0) {
    log(QStringLiteral("vfyPrgStart: Scanner empty, skipped unique checks. Writing."));
    return true;
  }
  const auto head = ask(QStringLiteral("SIH"), QStringLiteral("the first system"));
  if (!head)
    return false;
  bool ok = false;
  // SIH gives the first index and each SIN answer's forward index the next; a negative index ends
  // the walk, and seen stops a chain that returns to an earlier index, e.g. 5, 9, 5.
  qint32 next = head->payload.toInt(&ok);
  if (head->code != QLatin1String("SIH") || !ok) {
    stop(QStringLiteral("the scanner did not say where its systems begin"));
    return false;
  }
  log(QStringLiteral("vfyPrgStart: Index head: ") + n(next));
  QSet<qint32> seen;
  const RecordLayout layout = recordLayout(c_.model);
  while (next >= 0) {
    // Cancel is honoured between systems, before the next SIN is asked.
    if (!proceed())
      return false;
    if (seen.contains(next)) {
      stop(QStringLiteral("the scanner's list of systems loops at ") + n(next));
      return false;
    }
    seen.insert(next);
    log(QStringLiteral("vfyPrgStart: Req sys: ") + n(next));
    const QString line = QStringLiteral("SIN,") + n(next);
    const auto a = ask(line, QStringLiteral("system ") + n(next));
    if (!a)
      return false;
    const QStringList fields = splitFields(a->payload);
    // A different code, a refusal or an empty payload stops the run, since the chain cannot be
    // followed past it.
    if (a->code != QLatin1String("SIN") || isRefusal(fields) || a->payload.isEmpty()) {
      stop(QStringLiteral("the scanner did not answer ") + line + QStringLiteral(" properly"));
      return false;
    }
    const TVTSystem s = decodeSystem(fields, layout, &c_.log);
    // Only the name and scanner index are kept; deleteOnScanner matches on the name.
    remote_.append({s.Name, next});
    log(QStringLiteral("serialWritingMode: Got new system, ") + s.Name);
    next = s.FwdIndex;
  }
  log(QStringLiteral("vfyPrgStart: Last system hit"));
  for (const RemoteSystem& r : remote_)
    log(QStringLiteral("remoteSystemList: ") + r.name + QLatin1Char(',') + n(r.index));
  return true;
}

// Deletes scanner systems before writing: every listed one when resetScanner is set, otherwise
// those named like a ticked system. Deletes are posted, so refusals are only counted, and drain()
// then waits until the queue is idle.
bool Uploader::deleteOnScanner(const SystemSelection& selection) {
  if (CommandQueue* q = c_.link.queue())
    q->setHoldOffTimeout(true);
  const auto remove = [&](const RemoteSystem& r) {
    post(CommandLine(QStringLiteral("DSY")).number(QStringLiteral("index"), r.index),
         QStringLiteral("system ") + quoted(r.name));
    // The name is recorded whether or not the scanner accepts the delete; report() compares it
    // with the written names.
    deletedOnScanner_ << r.name;
  };
  if (selection.resetScanner) {
    for (const RemoteSystem& r : remote_) {
      remove(r);
      log(QStringLiteral("vfyPrgStart: Scanner has deleted a selected system."));
    }
  } else {
    log(QStringLiteral("vfyPrgStartSel: Starting individual delete."));
    // Only a system of exactly the same name is replaced (ignoring case and outer blanks):
    // "Fire" never takes "County Fire" with it.
    QHash<QString, QList<int>> byName;
    // Several scanner systems may share one name; each of them is deleted.
    for (int i = 0; i < remote_.size(); ++i)
      byName[remote_[i].name.trimmed().toUpper()].append(i);
    QSet<int> deleted;
    for (const SystemEntry& e : selection.entries) {
      if (!e.ticked)
        continue;
      const QString name = e.name.trimmed().toUpper();
      for (int i : byName.value(name)) {
        const RemoteSystem& r = remote_[i];
        log(QStringLiteral("compSys: Comparing ") + r.name + QLatin1Char(',') + n(r.index) +
            QStringLiteral(" with ") + e.name);
        // Two ticked entries of one name do not delete the same scanner system twice.
        if (deleted.contains(i))
          continue;
        deleted.insert(i);
        log(QStringLiteral("vfyPrgStartSel: Scanner contains a selected system (") + e.name +
            QStringLiteral("), going to delete before upload"));
        remove(r);
        log(QStringLiteral("vfyPrgStartSel: Scanner has deleted a selected system."));
      }
    }
  }
  return drain() && proceed();
}

// Calls nextIndex() on the store, then spreads deletion marks down. A deleted system takes its
// groups, sites, trunk frequencies, talkgroups and the trunk with its index; a deleted system or
// site takes the bandplan of its index; a deleted group takes its channels and talkgroups, and a
// deleted group or site the trunk frequencies under it.
void Uploader::prgVfg() {
  ProgrammingStore& s = c_.store;
  log(QStringLiteral("prgVfg(): radioBase: was=") + n(s.baseIndex));
  s.nextIndex();
  log(QStringLiteral("prgVfg: Reindexing all memory, wait, base now ") + n(s.baseIndex));
  // What hangs under a record marked for deletion goes with it.
  QSet<qint32> systems;
  for (const TVTSystem& r : s.systems)
    if (r.Delete)
      systems.insert(r.Index);
  for (int i = 0; i < s.groups.size(); ++i)
    if (systems.contains(s.groups[i].SystemIndex))
      s.groups.modify(i, [](TVTGroup& r) { r.Delete = true; });
  for (int i = 0; i < s.sites.size(); ++i)
    if (systems.contains(s.sites[i].SystemIndex))
      s.sites.modify(i, [](TVTSite& r) { r.Delete = true; });
  // A trunk is matched by its own Index against the deleted systems' indexes.
  for (int i = 0; i < s.trunks.size(); ++i)
    if (systems.contains(s.trunks[i].Index))
      s.trunks.modify(i, [](TVTTrunk& r) { r.Delete = true; });
  for (int i = 0; i < s.trunkFrequencies.size(); ++i)
    if (systems.contains(s.trunkFrequencies[i].SystemIndex))
      s.trunkFrequencies.modify(i, [](TVTTrunkFrequency& r) { r.Delete = true; });
  for (int i = 0; i < s.talkgroups.size(); ++i)
    if (systems.contains(s.talkgroups[i].SystemIndex))
      s.talkgroups.modify(i, [](TVTTalkgroupID& r) { r.Delete = true; });
  // Bandplans are matched by their own Index against deleted systems and sites, including sites
  // marked just above.
  QSet<qint32> owners = systems;
  for (const TVTSite& r : s.sites)
    if (r.Delete)
      owners.insert(r.Index);
  for (int i = 0; i < s.bandplans.size(); ++i)
    if (owners.contains(s.bandplans[i].Index))
      s.bandplans.modify(i, [](TVTBandplan& r) { r.Delete = true; });
  // A list marked for deletion takes its contents with it.
  QSet<qint32> lists;
  for (const TVTGroup& r : s.groups)
    if (r.Delete)
      lists.insert(r.Index);
  for (int i = 0; i < s.channels.size(); ++i)
    if (lists.contains(s.channels[i].GroupIndex))
      s.channels.modify(i, [](TVTChannel& r) { r.Delete = true; });
  for (int i = 0; i < s.talkgroups.size(); ++i)
    if (lists.contains(s.talkgroups[i].GroupIndex))
      s.talkgroups.modify(i, [](TVTTalkgroupID& r) { r.Delete = true; });
  // Sites join lists only after channels and talkgroups are marked, so a deleted site takes trunk
  // frequencies but no channels or talkgroups by GroupIndex.
  for (const TVTSite& r : s.sites)
    if (r.Delete)
      lists.insert(r.Index);
  for (int i = 0; i < s.trunkFrequencies.size(); ++i)
    if (lists.contains(s.trunkFrequencies[i].GroupIndex))
      s.trunkFrequencies.modify(i, [](TVTTrunkFrequency& r) { r.Delete = true; });
  log(QStringLiteral("prgVfy: Reindex complete, base now ") + n(s.baseIndex));
  // The bar starts again from 0, with the total counted in prepare(), for the writes that follow.
  c_.status.progressSet(0);
  c_.status.progressMax(std::max(totalRecords_, 1));
  Q_EMIT busyText(QStringLiteral("Writing to scanner (preparing)..."));
}
