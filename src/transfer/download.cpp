#include "download.h"

#include "app/debuglog.h"
#include "app/prompter.h"
#include "app/vantorcore.h"
#include "app/waituntil.h"
#include "files/nativefile.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/programmingbrowser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <algorithm>

namespace {

const QString kEmpty = QStringLiteral("Your scanner contains no programming information!");

} // namespace

Downloader::Downloader(VantorCore& core, QObject* parent) : QObject(parent), core_(core) {}

Downloader::~Downloader() {
  core_.dispatcher().systemFilter = nullptr;
}

QString Downloader::tempFile() {
  return QDir::temp().filePath(QStringLiteral("vantortmp.vtr"));
}

void Downloader::log(const QString& text) {
  core_.log(text);
}

std::chrono::milliseconds Downloader::limit() const {
  // The queue re-sends a silent request four times before it drops the link; a wait never
  // outlasts that by more than the step limit.
  const CommandQueue* queue = core_.link().queue();
  const int timeout = queue ? queue->replyTimeout() : 1000;
  return std::chrono::milliseconds(timeout * (CommandQueue::kRetries + 1)) + stepLimit_;
}

bool Downloader::alive() const {
  return core_.link().radioConnected() && !cancelled_;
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
  core_.link().queueCommand(QStringLiteral("PRG"));
  log(QStringLiteral("PROGRAMMING: Started."));
}

void Downloader::leaveProgramming() {
  if (!core_.link().radioConnected())
    return;
  core_.link().queueCommand(QStringLiteral("EPG"));
  log(QStringLiteral("PROGRAMMING: Complete."));
  if (core_.settings().integer(QStringLiteral("PostProgramming")) == 0)
    core_.link().queueCommand(QStringLiteral("KEY,H,P"));
}

bool Downloader::request(const QString& code, qint32 index, qint32& var) {
  if (failed_)
    return false;
  var = 0;
  core_.dispatcher().setLastRequest(code, index);
  if (!core_.link().queueCommand(code + QLatin1Char(',') + QString::number(index))) {
    fail(QStringLiteral("The link to the scanner was lost."));
    return false;
  }
  // A reply that brings no record (an error, a garbled line) leaves the variable at 0 once
  // the queue has nothing more to wait for.
  const CommandQueue* queue = core_.link().queue();
  const bool done = waitFor([&] { return var != 0 || (queue && queue->isIdle()); });
  if (cancelled_) {
    fail(QStringLiteral("The download was cancelled."));
    return false;
  }
  if (!core_.link().radioConnected()) {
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

bool Downloader::walk(const QString& code, qint32 head, qint32& var, const QString& eachNext) {
  // A chain that comes back on itself would never end: every index is asked for once.
  QList<qint32> seen;
  qint32 next = head;
  while (next >= 0) {
    if (seen.contains(next)) {
      fail(QStringLiteral("The scanner's chain at ") + QString::number(next) +
           QStringLiteral(" loops."));
      return false;
    }
    if (!eachNext.isEmpty() && next != head)
      log(eachNext);
    seen.append(next);
    if (!request(code, next, var))
      return false;
    next = var;
  }
  return true;
}

bool Downloader::listSystems(SystemSelection* selection) {
  ResponseDispatcher& d = core_.dispatcher();
  d.systemFilter = [selection](const TVTSystem& s) {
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
  core_.progressSet(0);
  core_.link().queueCommand(QStringLiteral("VOL"));
  core_.link().queueCommand(QStringLiteral("SQL"));
  log(QStringLiteral("dnldPrg(): Resetting index head"));
  d.chain.indexHead = -1;
  d.chain.nextSystemIndex = 0;
  log(QStringLiteral("dnldPrg(): Stating program mode, asking for system count and index head"));
  enterProgramming();
  core_.link().queueCommand(QStringLiteral("SCT"));
  core_.link().queueCommand(QStringLiteral("SIH"));
  // Rather than a fixed two seconds, the wait lasts until the SIH reply has been handled, so
  // a slow link does not pass for an empty scanner.
  const CommandQueue* queue = core_.link().queue();
  waitFor([&] { return d.chain.indexHead >= 0 || (queue && queue->isIdle()); });
  core_.progressMax(d.chain.systemCount);
  bool ok = true;
  if (!alive()) {
    fail(cancelled_ ? QStringLiteral("The download was cancelled.")
                    : QStringLiteral("The link to the scanner was lost."));
    ok = false;
  } else if (d.chain.indexHead < 0) {
    Q_EMIT busyShown(false);
    leaveProgramming();
    d.systemFilter = nullptr;
    return false;
  } else {
    log(QStringLiteral("dnldPrg(): Got everything required, index head now ") +
        QString::number(d.chain.indexHead));
    qint32 next = d.chain.indexHead;
    QList<qint32> seen;
    while (next >= 0 && ok) {
      if (seen.contains(next)) {
        fail(QStringLiteral("The scanner's chain at ") + QString::number(next) +
             QStringLiteral(" loops."));
        ok = false;
        break;
      }
      seen.append(next);
      ok = request(QStringLiteral("SIN"), next, d.chain.nextSystemIndex);
      next = d.chain.nextSystemIndex;
      core_.progressStep();
    }
  }
  Q_EMIT busyShown(false);
  core_.progressSet(0);
  d.chain.nextSystemIndex = 0;
  d.chain.indexHead = 0;
  leaveProgramming();
  d.systemFilter = nullptr;
  return ok;
}

bool Downloader::getPrg(const QStringList& wanted) {
  ResponseDispatcher& d = core_.dispatcher();
  ProgrammingStore& store = core_.store();
  const bool advanced = core_.model().commandSet == AdvancedBase;
  QElapsedTimer started;
  started.start();
  const QString oldStatus = core_.statusText(VantorCore::MessagePanel);
  core_.setStatusText(VantorCore::MessagePanel,
                      QStringLiteral("Fetching programming from scanner, please wait..."));
  Q_EMIT busyText(QStringLiteral("Fetching programming from scanner..."));

  d.systemFilter = [this, &wanted](const TVTSystem& s) {
    if (!wanted.contains(s.Name))
      return false;
    core_.dispatcher().setLastRequest(QStringLiteral("QGL"), s.Index);
    core_.link().queueCommand(QStringLiteral("QGL,") + QString::number(s.Index));
    if (s.Type.toUpper() != QLatin1String("CNV")) {
      log(QStringLiteral("fetchPrg(): System is not conventional, fetching trunk info..."));
      core_.dispatcher().setLastRequest(QStringLiteral("TRN"), s.Index);
      core_.link().queueCommand(QStringLiteral("TRN,") + QString::number(s.Index));
    }
    return true;
  };

  d.chain.systemCount = -1;
  enterProgramming();
  core_.link().queueCommand(QStringLiteral("SCT"));
  waitFor([&] { return d.chain.systemCount != -1; });
  core_.progressMax(std::max(0, d.chain.systemCount));
  core_.progressSet(0);
  d.chain.indexHead = -1;
  core_.link().queueCommand(QStringLiteral("SIH"));
  d.transferActive = true;
  const CommandQueue* queue = core_.link().queue();
  waitFor([&] { return d.chain.indexHead > 0 || (queue && queue->isIdle()); });
  if (alive() && d.chain.indexHead <= 0)
    fail(QStringLiteral("The scanner did not tell where its systems begin."));

  // Systems.
  qint32 next = failed_ ? -1 : d.chain.indexHead;
  QList<qint32> seen;
  while (next >= 0 && !failed_) {
    if (seen.contains(next)) {
      fail(QStringLiteral("The scanner's chain at ") + QString::number(next) +
           QStringLiteral(" loops."));
      break;
    }
    seen.append(next);
    log(QStringLiteral("Req sys: ") + QString::number(next));
    log(QStringLiteral("Sys cnt now: ") + QString::number(store.systems.size() - 1));
    if (!request(QStringLiteral("SIN"), next, d.chain.nextSystemIndex))
      break;
    next = d.chain.nextSystemIndex;
    if (next < 0)
      log(QStringLiteral("Last system hit"));
  }
  d.systemFilter = nullptr;
  for (const TVTSystem& s : store.systems)
    log(QStringLiteral("DBG: System - ") + s.Name);

  // First level: groups, or sites of a trunked system on the base models.
  for (int p = 0; p < store.systems.size() && !failed_; ++p) {
    const TVTSystem sys = store.systems[p];
    if (sys.GroupHead < 0)
      continue;
    const bool sites = advanced && sys.Type.toUpper() != QLatin1String("CNV");
    walk(sites ? QStringLiteral("SIF") : QStringLiteral("GIN"), sys.GroupHead,
         d.chain.nextGroupIndex, QStringLiteral("fetching groups for system of type ") + sys.Type);
  }
  log(QStringLiteral("PT group index now: ") + QString::number(d.chain.nextGroupIndex));
  // The bandplan of the last site may still be on its way.
  if (!failed_ && !(queue && queue->isIdle())) {
    log(QStringLiteral("rCQ Waiting for ready"));
    if (!waitFor([&] { return queue && queue->isIdle(); }))
      fail(QStringLiteral("The scanner stopped answering."));
  }

  // The groups of trunked systems on the base models hang off the trunk records.
  log(QStringLiteral("PT proceeding with trunks"));
  if (advanced) {
    for (int p = 0; p < store.trunks.size() && !failed_; ++p) {
      const qint32 head = store.trunks[p].GroupHead;
      if (head < 0)
        continue;
      if (walk(QStringLiteral("GIN"), head, d.chain.nextGroupIndex))
        log(QStringLiteral("got last group, index -1"));
    }
  }
  log(QStringLiteral("group index now: ") + QString::number(d.chain.nextGroupIndex));
  if (!failed_ && !(queue && queue->isIdle())) {
    log(QStringLiteral("waiting for last trunk group..."));
    if (!waitFor([&] { return queue && queue->isIdle(); }))
      fail(QStringLiteral("The scanner stopped answering."));
  }
  log(QStringLiteral("proceeding with groups"));

  // Site frequencies.
  qint32 currentSystem = 0;
  for (int p = 0; p < store.sites.size() && !failed_; ++p) {
    const TVTSite site = store.sites[p];
    log(QStringLiteral("checking site ") + QString::number(p) + QStringLiteral(", ") + site.Name);
    if (site.SystemIndex != currentSystem) {
      currentSystem = site.SystemIndex;
      core_.progressStep();
    }
    if (site.ChannelHead < 0)
      continue;
    log(QStringLiteral("working on group ") + QString::number(p) + QStringLiteral(", type: ") +
        site.Type);
    walk(QStringLiteral("TFQ"), site.ChannelHead, d.chain.nextSiteFrequencyIndex);
  }

  // Group contents.
  for (int p = 0; p < store.groups.size() && !failed_; ++p) {
    const TVTGroup group = store.groups[p];
    if (group.SystemIndex != currentSystem) {
      currentSystem = group.SystemIndex;
      core_.progressStep();
    }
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
    walk(code, group.ChannelHead, d.chain.nextChannelIndex);
  }

  // The last replies may still be on their way (a bandplan after its site).
  if (!failed_ && !waitFor([&] { return queue && queue->isIdle(); }))
    fail(QStringLiteral("The scanner stopped answering."));
  d.transferActive = false;
  leaveProgramming();

  log(QStringLiteral("getPrg(): radioBase: was=") + QString::number(store.baseIndex));
  // Records made here afterwards take indexes above the scanner's, not from a gap in its
  // memory: nextIndex() alone would stop at the first free index above the old base.
  for (const TVTSystem& s : store.systems)
    store.baseIndex = std::max(store.baseIndex, s.Index);
  for (const TVTGroup& g : store.groups)
    store.baseIndex = std::max(store.baseIndex, g.Index);
  for (const TVTChannel& c : store.channels)
    store.baseIndex = std::max(store.baseIndex, c.Index);
  store.nextIndex();
  log(QStringLiteral("getPrg(): radioBase: now=") + QString::number(store.baseIndex));
  core_.setStatusText(VantorCore::MessagePanel, oldStatus);
  log(QStringLiteral("getProgramming(): Time taken: ") +
      QTime(0, 0).addMSecs(int(started.elapsed())).toString(QStringLiteral("hh:mm:ss")));
  core_.progressSet(0);
  return !failed_;
}

Downloader::Result Downloader::dnldPrg() {
  if (running_)
    return Result::Failed;
  message_.clear();
  if (!core_.link().radioConnected()) {
    message_ = QStringLiteral("The scanner is not connected.");
    return Result::NotConnected;
  }
  running_ = true;
  cancelled_ = false;
  failed_ = false;
  core_.setProgrammingBusy(true);

  SystemSelection selection;
  const bool listed = listSystems(&selection);
  Result result = Result::Fetched;
  bool reload = false;
  if (!listed && !failed_) {
    result = Result::Empty;
    message_ = kEmpty;
    core_.prompter().information(kEmpty);
  } else if (!listed) {
    result = cancelled_ ? Result::Cancelled : Result::Failed;
  } else {
    selection.offerClearLocal = !core_.store().systems.isEmpty();
    selection.clearLocal = true;
    const bool ok = choose ? choose(selection) : true;
    if (!ok) {
      result = Result::Cancelled;
    } else {
      Q_EMIT busyShown(true);
      log(QStringLiteral("Proceeding"));
      ProgrammingStore& store = core_.store();
      if (!store.systems.isEmpty()) {
        if (selection.clearLocal || !selection.offerClearLocal) {
          log(QStringLiteral("Existing programming will be cleared."));
        } else {
          log(QStringLiteral("Existing programming is now being saved..."));
          QFile::remove(tempFile());
          reload = core_.nativeFile().writeVtr(tempFile(), core_.model().commandSet);
          if (!reload) {
            // Clearing programming that could not be kept would lose it.
            message_ = QStringLiteral("The local programming could not be kept; nothing was "
                                      "downloaded.");
            result = Result::Failed;
          }
        }
      }
      if (result == Result::Fetched) {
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
  core_.dispatcher().systemFilter = nullptr;
  core_.dispatcher().transferActive = false;
  core_.store().ensureSites(core_.model().commandSet);
  if (reload) {
    std::optional<VtrDocument> doc = core_.nativeFile().loadDocument(tempFile());
    if (!doc || !core_.nativeFile().readDocument(std::move(*doc)))
      log(QStringLiteral("dnldPrg(): The kept programming could not be read back from ") +
          tempFile());
    QFile::remove(tempFile());
  }
  core_.setProgrammingBusy(false);
  core_.browser().rebuildTree();
  Q_EMIT busyShown(false);
  if (result == Result::Failed || (result == Result::Cancelled && failed_)) {
    const QString text = message_ + QStringLiteral(" The records read so far are kept.");
    message_ = text;
    core_.prompter().error(text);
  }
  running_ = false;
  return result;
}
