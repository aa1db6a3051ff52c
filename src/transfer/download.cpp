#include "download.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "files/nativefile.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/linklease.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "programmingmode.h"
#include "transferchain.h"
#include "transferstart.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTime>
#include <algorithm>

namespace {

const QString kEmpty = QStringLiteral("Your scanner contains no programming information!");
const QString kHolder = QStringLiteral("the download");

} // namespace

Downloader::Downloader(const TransferContext& context, QObject* parent)
    : QObject(parent), c_(context) {}

Downloader::~Downloader() = default;

QString Downloader::tempFile() {
  return QDir::temp().filePath(QStringLiteral("vantortmp.vtr"));
}

void Downloader::log(const QString& text) {
  c_.log.log(text);
}

std::chrono::milliseconds Downloader::limit() const {
  // The queue re-sends a silent request four times before it drops the link; a wait never
  // outlasts that by more than the step limit.
  const CommandQueue* queue = c_.link.queue();
  const int timeout = queue ? queue->replyTimeout() : 1000;
  return std::chrono::milliseconds(timeout * (CommandQueue::kRetries + 1)) + stepLimit_;
}

bool Downloader::alive() const {
  return c_.link.radioConnected() && !cancelled_;
}

bool Downloader::waitFor(const std::function<bool()>& done) {
  return waitUntil([&] { return !alive() || done(); }, limit()) && alive();
}

void Downloader::fail(const QString& text) {
  if (failed_)
    return;
  failed_ = true;
  message_ = text;
  log(QStringLiteral("dnldPrg(): ") + text);
}

void Downloader::enterProgramming() {
  c_.link.queueCommand(QStringLiteral("PRG"));
  log(QStringLiteral("PROGRAMMING: Started."));
}

void Downloader::leaveProgramming() {
  leaveProgrammingMode(c_);
}

bool Downloader::request(const QString& code, qint32 index, qint32& var) {
  if (failed_)
    return false;
  var = 0;
  c_.replies.setLastRequest(code, index);
  if (!c_.link.queueCommand(code + QLatin1Char(',') + QString::number(index))) {
    fail(QStringLiteral("The link to the scanner was lost."));
    return false;
  }
  // A reply that brings no record (an error, a garbled line) leaves the variable at 0 once
  // the queue has nothing more to wait for.
  const CommandQueue* queue = c_.link.queue();
  const bool done = waitFor([&] { return var != 0 || (queue && queue->isIdle()); });
  if (cancelled_) {
    fail(QStringLiteral("The download was cancelled."));
    return false;
  }
  if (!c_.link.radioConnected()) {
    fail(QStringLiteral("The link to the scanner was lost."));
    return false;
  }
  if (!done || var == 0) {
    fail(QStringLiteral("The scanner did not answer ") + code + QLatin1Char(',') +
         QString::number(index) + QStringLiteral(" properly."));
    return false;
  }
  return true;
}

bool Downloader::walk(const QString& code, qint32 head, qint32& var,
                      const std::function<void(qint32)>& before,
                      const std::function<void()>& after) {
  QSet<qint32> seen;
  qint32 next = head;
  while (next >= 0) {
    if (seen.contains(next)) {
      fail(QStringLiteral("The scanner's chain at ") + QString::number(next) +
           QStringLiteral(" loops."));
      return false;
    }
    seen.insert(next);
    if (before)
      before(next);
    if (!request(code, next, var))
      return false;
    next = var;
    if (after)
      after();
  }
  return true;
}

bool Downloader::listSystems(SystemSelection* selection) {
  TransferChain::Chain& chain = chain_->chain;
  chain_->systemFilter = [selection](const TVTSystem& s) {
    SystemEntry e;
    e.name = s.Name;
    e.quickKey = s.QuickKey;
    e.type = s.Type;
    e.index = s.Index;
    selection->entries.append(e);
    return false;
  };
  Q_EMIT busyText(QStringLiteral("Fetching list of systems..."));
  Q_EMIT busyShown(true);
  c_.status.progressSet(0);
  c_.link.queueCommand(QStringLiteral("VOL"));
  c_.link.queueCommand(QStringLiteral("SQL"));
  log(QStringLiteral("dnldPrg(): Resetting index head"));
  // Nothing heard yet; -1 only when the scanner says its memory is empty.
  constexpr qint32 kUnheard = -2;
  chain.indexHead = kUnheard;
  chain.nextSystemIndex = 0;
  log(QStringLiteral("dnldPrg(): Stating program mode, asking for system count and index head"));
  enterProgramming();
  c_.link.queueCommand(QStringLiteral("SCT"));
  c_.link.queueCommand(QStringLiteral("SIH"));
  // Rather than a fixed two seconds, the wait lasts until the SIH reply has been handled, so
  // a slow link does not pass for an empty scanner.
  const CommandQueue* queue = c_.link.queue();
  waitFor([&] { return chain.indexHead != kUnheard || (queue && queue->isIdle()); });
  c_.status.progressMax(chain.systemCount);
  bool ok = true;
  if (!alive()) {
    fail(cancelled_ ? QStringLiteral("The download was cancelled.")
                    : QStringLiteral("The link to the scanner was lost."));
    ok = false;
  } else if (chain.indexHead == kUnheard || chain.indexHead < -1) {
    fail(QStringLiteral("The scanner did not say where its systems begin."));
    ok = false;
  } else if (chain.indexHead < 0) {
    Q_EMIT busyShown(false);
    leaveProgramming();
    chain_->systemFilter = nullptr;
    return false;
  } else {
    log(QStringLiteral("dnldPrg(): Got everything required, index head now ") +
        QString::number(chain.indexHead));
    ok = walk(QStringLiteral("SIN"), chain.indexHead, chain.nextSystemIndex, {},
              [this] { c_.status.progressStep(); });
  }
  Q_EMIT busyShown(false);
  c_.status.progressSet(0);
  chain.nextSystemIndex = 0;
  chain.indexHead = 0;
  leaveProgramming();
  chain_->systemFilter = nullptr;
  return ok;
}

bool Downloader::getPrg(const QStringList& wanted) {
  TransferChain::Chain& chain = chain_->chain;
  ProgrammingStore& store = c_.store;
  const bool advanced = c_.model.commandSet == AdvancedBase;
  QElapsedTimer started;
  started.start();
  const QString oldStatus = c_.status.text(StatusBoard::MessagePanel);
  c_.status.setText(StatusBoard::MessagePanel,
                    QStringLiteral("Fetching programming from scanner, please wait..."));
  Q_EMIT busyText(QStringLiteral("Fetching programming from scanner..."));

  chain_->systemFilter = [this, &wanted](const TVTSystem& s) {
    if (!wanted.contains(s.Name))
      return false;
    c_.replies.setLastRequest(QStringLiteral("QGL"), s.Index);
    c_.link.queueCommand(QStringLiteral("QGL,") + QString::number(s.Index));
    if (s.Type.toUpper() != QLatin1String("CNV")) {
      log(QStringLiteral("fetchPrg(): System is not conventional, fetching trunk info..."));
      c_.replies.setLastRequest(QStringLiteral("TRN"), s.Index);
      c_.link.queueCommand(QStringLiteral("TRN,") + QString::number(s.Index));
    }
    return true;
  };

  chain.systemCount = -1;
  enterProgramming();
  c_.link.queueCommand(QStringLiteral("SCT"));
  waitFor([&] { return chain.systemCount != -1; });
  c_.status.progressMax(std::max(0, chain.systemCount));
  c_.status.progressSet(0);
  chain.indexHead = -1;
  c_.link.queueCommand(QStringLiteral("SIH"));
  c_.link.setTransferActive(true);
  const CommandQueue* queue = c_.link.queue();
  waitFor([&] { return chain.indexHead > 0 || (queue && queue->isIdle()); });
  if (alive() && chain.indexHead <= 0)
    fail(QStringLiteral("The scanner did not tell where its systems begin."));

  // Systems.
  if (!failed_) {
    walk(
        QStringLiteral("SIN"), chain.indexHead, chain.nextSystemIndex,
        [&](qint32 index) {
          log(QStringLiteral("Req sys: ") + QString::number(index));
          log(QStringLiteral("Sys cnt now: ") + QString::number(store.systems.size() - 1));
        },
        [&] {
          if (chain.nextSystemIndex < 0)
            log(QStringLiteral("Last system hit"));
        });
  }
  chain_->systemFilter = nullptr;
  for (const TVTSystem& s : store.systems)
    log(QStringLiteral("DBG: System - ") + s.Name);
  // The bars count the systems fetched, each once, as its records are walked.
  c_.status.progressMax(int(store.systems.size()));
  QSet<qint32> systemsStepped;
  const auto stepFor = [&](qint32 systemIndex) {
    if (!systemsStepped.contains(systemIndex)) {
      systemsStepped.insert(systemIndex);
      c_.status.progressStep();
    }
  };

  // First level: groups, or sites of a trunked system on the base models.
  for (int p = 0; p < store.systems.size() && !failed_; ++p) {
    const TVTSystem sys = store.systems[p];
    if (sys.GroupHead < 0)
      continue;
    const bool sites = advanced && sys.Type.toUpper() != QLatin1String("CNV");
    const QString eachNext = QStringLiteral("fetching groups for system of type ") + sys.Type;
    walk(sites ? QStringLiteral("SIF") : QStringLiteral("GIN"), sys.GroupHead, chain.nextGroupIndex,
         [&](qint32 index) {
           if (index != sys.GroupHead)
             log(eachNext);
         });
  }
  log(QStringLiteral("PT group index now: ") + QString::number(chain.nextGroupIndex));
  // The bandplan of the last site may still be on its way.
  if (!failed_ && !(queue && queue->isIdle())) {
    log(QStringLiteral("rCQ Waiting for ready"));
    if (!waitFor([&] { return queue && queue->isIdle(); }))
      fail(QStringLiteral("The scanner stopped answering."));
  }

  // The talkgroup groups of trunked systems hang off the trunk records, on both command
  // sets (the base models keep all of a trunked system's groups there).
  log(QStringLiteral("PT proceeding with trunks"));
  for (int p = 0; p < store.trunks.size() && !failed_; ++p) {
    const qint32 head = store.trunks[p].GroupHead;
    if (head < 0)
      continue;
    if (walk(QStringLiteral("GIN"), head, chain.nextGroupIndex))
      log(QStringLiteral("got last group, index -1"));
  }
  log(QStringLiteral("group index now: ") + QString::number(chain.nextGroupIndex));
  if (!failed_ && !(queue && queue->isIdle())) {
    log(QStringLiteral("waiting for last trunk group..."));
    if (!waitFor([&] { return queue && queue->isIdle(); }))
      fail(QStringLiteral("The scanner stopped answering."));
  }
  log(QStringLiteral("proceeding with groups"));

  // Site frequencies.
  for (int p = 0; p < store.sites.size() && !failed_; ++p) {
    const TVTSite site = store.sites[p];
    log(QStringLiteral("checking site ") + QString::number(p) + QStringLiteral(", ") + site.Name);
    stepFor(site.SystemIndex);
    if (site.ChannelHead < 0)
      continue;
    log(QStringLiteral("working on group ") + QString::number(p) + QStringLiteral(", type: ") +
        site.Type);
    walk(QStringLiteral("TFQ"), site.ChannelHead, chain.nextSiteFrequencyIndex);
  }

  // Group contents.
  for (int p = 0; p < store.groups.size() && !failed_; ++p) {
    const TVTGroup group = store.groups[p];
    stepFor(group.SystemIndex);
    if (group.ChannelHead < 0)
      continue;
    log(QStringLiteral("working on group ") + QString::number(p) + QStringLiteral(", type: ") +
        group.Type);
    // A group whose system is not in the store is taken as conventional.
    const int sp = store.findSystem(group.SystemIndex);
    const bool trunked = sp >= 0 && store.systems[sp].Type.toUpper() != QLatin1String("CNV");
    QString code = QStringLiteral("CIN");
    if (group.Type != QLatin1String("C"))
      code = QStringLiteral("TIN");
    else if (trunked)
      code = QStringLiteral("TFQ");
    walk(code, group.ChannelHead, chain.nextChannelIndex);
  }

  // The last replies may still be on their way (a bandplan after its site).
  if (!failed_ && !waitFor([&] { return queue && queue->isIdle(); }))
    fail(QStringLiteral("The scanner stopped answering."));
  c_.link.setTransferActive(false);
  leaveProgramming();

  log(QStringLiteral("getPrg(): radioBase: was=") + QString::number(store.baseIndex));
  // Records made here afterwards take indexes above the scanner's, not from a gap in its
  // memory: nextIndex() alone would stop at the first free index above the old base.
  for (const TVTSystem& s : store.systems)
    store.baseIndex = std::max(store.baseIndex, s.Index);
  for (const TVTGroup& g : store.groups)
    store.baseIndex = std::max(store.baseIndex, g.Index);
  for (const TVTChannel& ch : store.channels)
    store.baseIndex = std::max(store.baseIndex, ch.Index);
  store.nextIndex();
  log(QStringLiteral("getPrg(): radioBase: now=") + QString::number(store.baseIndex));
  c_.status.setText(StatusBoard::MessagePanel, oldStatus);
  log(QStringLiteral("getProgramming(): Time taken: ") +
      QTime(0, 0).addMSecs(int(started.elapsed())).toString(QStringLiteral("hh:mm:ss")));
  c_.status.progressSet(0);
  return !failed_;
}

// Plain text whatever type the user saves in: nothing to ask on the way out or back.
bool Downloader::keepInTempFile(const QByteArray& programming) {
  QSaveFile f(tempFile());
  if (!f.open(QIODevice::WriteOnly) || f.write(programming) != programming.size() || !f.commit()) {
    log(QStringLiteral("dnldPrg(): The local programming could not be kept in ") + tempFile());
    return false;
  }
  return true;
}

// The kept programming goes back beside what was downloaded; its file is removed only once
// it has been read back whole.
void Downloader::reloadKept() {
  QFile f(tempFile());
  std::optional<VtrDocument> doc;
  if (f.open(QIODevice::ReadOnly))
    doc = c_.file.documentFromBytes(f.readAll(), tempFile());
  f.close();
  if (doc && c_.file.readDocument(std::move(*doc))) {
    QFile::remove(tempFile());
    return;
  }
  log(QStringLiteral("dnldPrg(): The kept programming could not be read back from ") + tempFile());
  c_.prompter.error(QStringLiteral("The programming you kept could not be read back. It is "
                                   "still in ") +
                    QDir::toNativeSeparators(tempFile()) +
                    QStringLiteral(": open it with Programming > Open."));
}

Downloader::Result Downloader::dnldPrg() {
  message_.clear();
  if (!c_.link.radioConnected()) {
    message_ = QStringLiteral("The download needs a connected scanner: connect first.");
    return Result::NotConnected;
  }
  // Right after a connect the scanner's settings are still being read (and programming
  // mode left at the end): the download waits for that rather than cutting into it.
  const TransferStart start = transferStart(c_.link, c_.store, running_, limit() * 10);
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
  lease.claim(kHolder);
  running_ = true;
  cancelled_ = false;
  failed_ = false;
  TransferChain chain(c_.link, c_.replies, c_.store, c_.log);
  chain_ = &chain;
  connect(&chain, &TransferChain::programmingReceived, this, &Downloader::programmingReceived);
  c_.store.setBusy(true);

  // The programming as it was, kept in memory while the download runs: a cancel puts it
  // back exactly.
  const ProgrammingStore::Snapshot before = c_.store.snapshot();
  bool storeTouched = false;

  SystemSelection selection;
  const bool listed = listSystems(&selection);
  Result result = Result::Fetched;
  bool reload = false;
  if (!listed && !failed_) {
    result = Result::Empty;
    message_ = kEmpty;
    c_.prompter.information(kEmpty);
  } else if (!listed) {
    result = cancelled_ ? Result::Cancelled : Result::Failed;
  } else {
    selection.offerClearLocal = !c_.store.systems.isEmpty();
    selection.clearLocal = true;
    const bool ok = choose ? choose(selection) : true;
    if (!ok) {
      result = Result::Cancelled;
    } else {
      Q_EMIT busyShown(true);
      log(QStringLiteral("Proceeding"));
      ProgrammingStore& store = c_.store;
      if (!store.systems.isEmpty()) {
        if (selection.clearLocal || !selection.offerClearLocal) {
          log(QStringLiteral("Existing programming will be cleared."));
        } else {
          log(QStringLiteral("Existing programming is now being saved..."));
          reload = keepInTempFile(
              c_.file.buildDocument(c_.model.commandSet, QDateTime::currentDateTime()).serialize());
          if (!reload) {
            // Clearing programming that could not be kept would lose it.
            message_ = QStringLiteral("The local programming could not be kept; nothing was "
                                      "downloaded.");
            result = Result::Failed;
          }
        }
      }
      if (result == Result::Fetched) {
        storeTouched = true;
        store.Free();
        QStringList wanted;
        for (int i = 0; i < selection.entries.size(); ++i) {
          const SystemEntry& e = selection.entries[i];
          if (!e.ticked)
            continue;
          log(QStringLiteral("Want system: ") + QString::number(i) + QStringLiteral(" (") + e.name +
              QLatin1Char(')'));
          wanted << e.name;
        }
        if (!getPrg(wanted))
          result = cancelled_ ? Result::Cancelled : Result::Failed;
      }
    }
  }

  // Finish.
  chain_ = nullptr;
  c_.link.setTransferActive(false);
  if (result == Result::Cancelled && storeTouched) {
    c_.store.restore(before);
    if (reload)
      QFile::remove(tempFile());
    message_ += QStringLiteral(" Your programming is as it was before the download.");
    c_.prompter.information(message_);
  } else if (storeTouched) {
    c_.store.ensureSites(c_.model.commandSet);
    if (reload)
      reloadKept();
  } else if (result == Result::Cancelled && failed_) {
    // Cancelled while the systems were being listed: the store was never touched.
    c_.prompter.information(message_);
  }
  c_.store.setBusy(false);
  c_.store.requestTreeRebuild();
  Q_EMIT busyShown(false);
  if (result == Result::Failed) {
    const QString text = message_ + QStringLiteral(" The records read so far are kept.");
    message_ = text;
    c_.prompter.error(text);
  }
  // Programming mode is left before anything else may talk to the scanner.
  c_.link.releaseWhenIdle(kHolder);
  running_ = false;
  return result;
}
