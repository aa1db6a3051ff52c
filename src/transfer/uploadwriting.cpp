// The writing phases of the upload: systems, sites, groups, then trunk frequencies,
// talkgroups and channels, each created on the scanner and written as soon as its index
// is known; then the quick-key lockouts and the tidy-up.

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/recorddecoders.h"
#include "link/replyline.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "programmingmode.h"
#include "upload.h"
#include "uploadindexes.h"
#include "uploadlines.h"
#include "uploadtext.h"

using Kind = UploadIndexes::Kind;
using uploadtext::n;
using uploadtext::quoted;

namespace {

// Type name that marks a system with no trunk record. It is compared after upper-casing, so "cnv"
// matches too. Every other type goes on to writeTrunk once the system is written.
const QString kConventional = QStringLiteral("CNV");

} // namespace

// Writes the ticked systems in selection order and starts each upload's bookkeeping. writeSites,
// writeGroups, writeLeaves and writeQuickKeys all read the vectors filled here, so this must run
// first. Returns false as soon as proceed() says stop or a create gets no index back. Otherwise it
// returns the final proceed().
bool Uploader::writeSystems(const SystemSelection& selection) {
  ProgrammingStore& store = c_.store;
  const WriteLayout layout = WriteLayout::of(c_.model);
  const bool force = selection.forcesAttenuation();
  // Kept so that the later phases build their site and channel lines with the same attenuation
  // choice as the systems.
  forceAttenuation_ = force;
  // Each vector is indexed by store position and sized to its table. A new upload therefore starts
  // clean. autoGroup_ uses -1 for "no list made by the scanner".
  createdSystem_.assign(size_t(store.systems.size()), false);
  autoGroup_.assign(size_t(store.systems.size()), -1);
  writtenSite_.assign(size_t(store.sites.size()), false);
  writtenGroup_.assign(size_t(store.groups.size()), false);
  reuseSite_.assign(size_t(store.sites.size()), false);
  reuseGroup_.assign(size_t(store.groups.size()), false);
  int running = 0;
  // i only numbers the log lines; e.position is the store position that every vector and indexes_
  // use.
  for (int i = 0; i < selection.entries.size(); ++i) {
    if (!proceed())
      return false;
    const SystemEntry& e = selection.entries[i];
    log(QStringLiteral("sendPrg(): Dealing with index ") + n(i) + QStringLiteral(" (") + e.name +
        QLatin1Char(')'));
    log(QStringLiteral("sendPrg(): Preparing to send data and changes to scanner."));
    const int p = e.position;
    const TVTSystem* found = store.systems.value(p);
    // A position that finds no system, a system marked for deletion and an unticked entry are all
    // passed over. None of them steps progress or the running count.
    if (!found || found->Delete || !e.ticked)
      continue;
    const TVTSystem s = *found;
    const QString what = QStringLiteral("system ") + quoted(s.Name);
    c_.status.progressStep();
    ++running;
    Q_EMIT busyText(QStringLiteral("Writing to scanner (System ") + n(running) +
                    QStringLiteral(")..."));
    log(QStringLiteral("sendPrg(): Will send a new system for ") + n(s.Index) +
        QStringLiteral(" / ") + s.Name + QStringLiteral(", base now ") + n(store.baseIndex));
    // Nothing is created for a record that could not be written.
    const CommandLine make = createSystemLine(s.Type, c_.model.commandSet);
    const CommandLine check = systemLine(s, s.Index, layout, force);
    if (!make.ok() || !check.ok()) {
      // When both lines fail, the create line's reason is the one reported.
      skip(what, make.ok() ? check : make);
      continue;
    }
    const std::optional<qint32> index = create(make, what);
    // A bad record is only skipped, but a create with no answer ends the whole upload.
    if (!index)
      return false;
    log(QStringLiteral("sendPrg(): Got a good system index for new system, ") + n(*index));
    // The scanner's index is recorded against store position p, so the sites, groups and leaves of
    // this system can find it later.
    indexes_->take(Kind::System, p, *index);
    createdSystem_[size_t(p)] = true;
    store.systems.modify(p, [](TVTSystem& r) { r.written = true; });
    written_ << s.Name;
    // Rebuilt from the store's current record, after the written flag was set, and sent with the
    // new index.
    post(systemLine(store.systems[p], *index, layout, force), what);
    log(QStringLiteral("setSystem(): Programmed system ") + s.Name + QLatin1Char(' ') + s.Type);
    ++recordsWritten_;
    if (s.Type.toUpper() != kConventional)
      writeTrunk(p, store.systems[p]);
  }
  // Checked once more, so a stop asked for after the last system is still reported.
  return proceed();
}

// Sends the trunk record of a non-conventional system. On some models it first reads the system
// back to find a list the scanner created by itself. If it finds one, it flags one group or site
// so that writeGroups or writeSites reuses that list rather than creating a second. If the
// read-back gets no answer, the method returns without sending any trunk.
void Uploader::writeTrunk(int p, const TVTSystem& s) {
  ProgrammingStore& store = c_.store;
  const WriteLayout layout = WriteLayout::of(c_.model);
  const QString what = QStringLiteral("system ") + quoted(s.Name);
  log(QStringLiteral("sendTrunk(): system is not conventional, sending trunk"));
  const bool ltr = s.Type.toUpper() == QLatin1String("LTR");
  // This path is taken on a non-advanced layout with trunking, and for any LTR system whatever the
  // layout.
  if ((!layout.advanced() && c_.model.capabilities().trunking) || ltr) {
    // The scanner made a list of its own with the system: the frequency group on the
    // hand-helds, the site of an LTR system on the base models. The first such record of
    // the store takes it over instead of making another.
    log(QStringLiteral("sendTrunk(): reading back system first"));
    const auto a = ask(QStringLiteral("SIN,") + n(s.Index), what);
    if (!a)
      return;
    const QStringList fields = splitFields(a->payload);
    // A head is taken only from a SIN reply that is not a refusal and has a payload. Any other
    // reply leaves autoGroup_ at -1.
    if (a->code == QLatin1String("SIN") && !isRefusal(fields) && !a->payload.isEmpty()) {
      const qint32 head = decodeSystem(fields, recordLayout(c_.model), &c_.log).GroupHead;
      log(QStringLiteral("sendTrunk(N): Found auto created group at ") + n(head));
      autoGroup_[size_t(p)] = head;
    }
    // A head of 0 or less counts as no list, so nothing is flagged for reuse.
    if (autoGroup_[size_t(p)] > 0) {
      if (!layout.advanced()) {
        // Only the first undeleted "C" group of the system is flagged; break stops after that one.
        for (int g : indexes_->groupsOf(p))
          if (!store.groups[g].Delete && store.groups[g].Type == QLatin1String("C")) {
            reuseGroup_[size_t(g)] = true;
            break;
          }
      } else if (ltr) {
        // On the advanced layout an LTR system reuses its first undeleted site instead.
        for (int x : indexes_->sitesOf(p))
          if (!store.sites[x].Delete) {
            reuseSite_[size_t(x)] = true;
            break;
          }
      }
    }
  }
  // Only the first trunk listed for the system is sent. A system with none sends nothing more.
  const QList<int>& trunks = indexes_->trunksOf(p);
  if (trunks.isEmpty())
    return;
  log(QStringLiteral("sendTrunk(): found trunk, sending now"));
  const TVTTrunk& trunk = store.trunks[trunks.constFirst()];
  const TVTBandplan* plan = nullptr;
  // On the non-advanced layout the loop keeps the last bandplan listed for the system. at stays -1
  // when none is listed. On the advanced layout plan stays null, and bandplans go out per site in
  // writeSites.
  if (!layout.advanced()) {
    int at = -1;
    for (int b : indexes_->systemBandplans(p)) {
      log(QStringLiteral("sendTrunkInfo(bplan): Found bandplan at ") + n(b));
      at = b;
    }
    log(QStringLiteral("sendTrunkInfo(bplan): bandplan index ") + n(at));
    plan = store.bandplans.value(at);
  }
  // Only the log differs between the two branches; the type itself is passed on to trunkLine.
  if (isMotorolaType2(s.Type))
    log(QStringLiteral("setTrunk(): Motorola Type 2 - overriding fleetmap to 16"));
  else
    log(QStringLiteral("setTrunk(): Not a motorola type 2 based system - fleetmap is ") +
        n(trunk.FleetMap) + QStringLiteral(", type ") + s.Type);
  post(trunkLine(trunk, s.Index, s.Type, plan, layout), what + QStringLiteral(" (trunk)"));
}

// Writes, in store order, every undeleted site whose system this upload created. A site flagged in
// writeTrunk takes the list the scanner made, instead of creating a new one. After each site, its
// undeleted bandplans are posted under the site's new index.
bool Uploader::writeSites() {
  ProgrammingStore& store = c_.store;
  const WriteLayout layout = WriteLayout::of(c_.model);
  const bool force = forceAttenuation_;
  int count = 0;
  for (int p = 0; p < store.sites.size(); ++p) {
    const TVTSite site = store.sites[p];
    const int sp = indexes_->systemOf(Kind::Site, p);
    // sp < 0 means indexes_ knows no system for the site.
    if (site.Delete || sp < 0 || !createdSystem_[size_t(sp)])
      continue;
    if (!proceed())
      return false;
    const TVTSystem& sys = store.systems[sp];
    log(QStringLiteral("sendSite(): considering site ") + n(site.Delete ? 1 : 0) +
        QLatin1Char('/') + site.Name + QStringLiteral(", sys ") + n(site.SystemIndex) +
        QStringLiteral(", my ") + n(sys.Index));
    stepProgress(++count, 5, QStringLiteral("Site"));
    const QString what =
        QStringLiteral("site ") + quoted(site.Name) + QStringLiteral(" of ") + quoted(sys.Name);
    const CommandLine make = createSiteLine(sys.Index, site.Type);
    const CommandLine check = siteLine(site, site.Index, layout, force);
    if (!make.ok() || !check.ok()) {
      skip(what, make.ok() ? check : make);
      continue;
    }
    // For example, if writeTrunk found head 3 and flagged this site, index stays 3 and no create
    // is sent. An unflagged site gets whatever create returns.
    qint32 index = autoGroup_[size_t(sp)];
    if (!reuseSite_[size_t(p)]) {
      const std::optional<qint32> made = create(make, what);
      if (!made)
        return false;
      index = *made;
    }
    log(QStringLiteral("sendPrg(): got good nextSiteIndex of ") + n(index));
    indexes_->take(Kind::Site, p, index);
    writtenSite_[size_t(p)] = true;
    post(siteLine(store.sites[p], index, layout, force), what);
    // These are posted after the site line so that they carry the site's scanner index.
    for (int b : indexes_->siteBandplans(p))
      if (!store.bandplans[b].Delete)
        post(bandplanLine(store.bandplans[b], index), what + QStringLiteral(" (bandplan)"));
    ++recordsWritten_;
  }
  return proceed();
}

// Writes the groups of created systems. A group whose type is not "C" is always created with AGT.
// A "C" group is created with AGC, unless writeTrunk flagged it; in that case it takes the
// system's auto-made list from autoGroup_.
bool Uploader::writeGroups() {
  ProgrammingStore& store = c_.store;
  const bool advanced = c_.model.commandSet == AdvancedBase;
  int count = 0;
  for (int p = 0; p < store.groups.size(); ++p) {
    const TVTGroup group = store.groups[p];
    const int sp = indexes_->systemOf(Kind::Group, p);
    if (group.Delete || sp < 0 || !createdSystem_[size_t(sp)])
      continue;
    if (!proceed())
      return false;
    const TVTSystem& sys = store.systems[sp];
    stepProgress(++count, 10, QStringLiteral("Group"));
    const QString what =
        QStringLiteral("group ") + quoted(group.Name) + QStringLiteral(" of ") + quoted(sys.Name);
    // The store's old index serves only to test the fields; the posted line uses the new one.
    const CommandLine check = groupLine(group, group.Index);
    if (!check.ok()) {
      skip(what, check);
      continue;
    }
    qint32 index = autoGroup_[size_t(sp)];
    if (group.Type != QLatin1String("C")) {
      log(QStringLiteral("sendPrg(): sending trunk group ") + group.Name +
          QStringLiteral(", type ") + group.Type);
      const auto made = create(createUnderLine(QStringLiteral("AGT"), sys.Index), what);
      if (!made)
        return false;
      index = *made;
    } else if (!reuseGroup_[size_t(p)]) {
      const auto made = create(createUnderLine(QStringLiteral("AGC"), sys.Index), what);
      if (!made)
        return false;
      index = *made;
    }
    log(QStringLiteral("sendPrg(): Got good nextGroupIndex of ") + n(index));
    indexes_->take(Kind::Group, p, index);
    writtenGroup_[size_t(p)] = true;
    store.groups.modify(p, [](TVTGroup& r) { r.written = true; });
    post(groupLine(store.groups[p], index), what);
    log(QStringLiteral("setGroup(): Programmed group ") + group.Name + QLatin1Char(' ') +
        group.Type);
    // This only logs; no reordering is done on either branch.
    if (advanced && sys.Type.toUpper() != QLatin1String("LTR"))
      log(QStringLiteral("sendPrg: Skipping reorder for trunk frequencies as this is a scanner "
                         "that supports sites, not groups."));
    ++recordsWritten_;
  }
  return proceed();
}

// Writes the leaves in three passes: trunk frequencies, talkgroups, then channels. Each one is
// created under its record's GroupIndex and then written with the new index. Each pass resets
// count, so progress for each kind starts again from 1.
bool Uploader::writeLeaves() {
  ProgrammingStore& store = c_.store;
  const WriteLayout layout = WriteLayout::of(c_.model);
  const bool force = forceAttenuation_;
  log(QStringLiteral("setting trunk freq NOW."));
  // A leaf is written only under a parent this upload wrote: its parent index is then the
  // scanner's.
  const auto placed = [&](Kind kind, int p, QString* what) {
    bool onSite = false;
    const int parent = indexes_->parentOf(kind, p, &onSite);
    const int sp = indexes_->systemOf(kind, p);
    if (sp < 0 || !createdSystem_[size_t(sp)])
      return false;
    const bool written =
        parent >= 0 && (onSite ? writtenSite_[size_t(parent)] : writtenGroup_[size_t(parent)]);
    *what += QStringLiteral(" of ") + quoted(store.systems[sp].Name);
    if (!written)
      skipped_ << *what + QStringLiteral(": the list it belongs to was not written");
    return written;
  };

  int count = 0;
  for (int p = 0; p < store.trunkFrequencies.size(); ++p) {
    const TVTTrunkFrequency t = store.trunkFrequencies[p];
    QString what = QStringLiteral("trunk frequency ") + t.Frequency;
    // A trunk frequency with a negative GroupIndex is passed over without any skip message.
    if (t.Delete || t.GroupIndex < 0 || !placed(Kind::TrunkFrequency, p, &what))
      continue;
    if (!proceed())
      return false;
    log(QStringLiteral("considering trunk freq ") + n(p) + QStringLiteral(", freq") + t.Frequency +
        QStringLiteral(", gid ") + n(t.GroupIndex));
    stepProgress(++count, 20, QStringLiteral("Trunk Frequency"));
    const CommandLine check = trunkFrequencyLine(t, t.Index, layout);
    if (!check.ok()) {
      skip(what, check);
      continue;
    }
    log(QStringLiteral("requesting channel create for trunk frequency"));
    // Trunk frequencies are created with the same ACC command as channels.
    const auto index = create(createUnderLine(QStringLiteral("ACC"), t.GroupIndex), what);
    if (!index)
      return false;
    log(QStringLiteral("sendPrg(): got good nextTFreqIndex of ") + n(*index));
    indexes_->take(Kind::TrunkFrequency, p, *index);
    log(QStringLiteral("requesting send for trunk"));
    post(trunkFrequencyLine(store.trunkFrequencies[p], *index, layout), what);
    ++recordsWritten_;
  }

  count = 0;
  for (int p = 0; p < store.talkgroups.size(); ++p) {
    const TVTTalkgroupID t = store.talkgroups[p];
    QString what = QStringLiteral("TGID ") + quoted(t.Name);
    if (t.Delete || !placed(Kind::Talkgroup, p, &what))
      continue;
    if (!proceed())
      return false;
    stepProgress(++count, 20, QStringLiteral("TGID"));
    const CommandLine check = talkgroupLine(t, t.Index, layout);
    if (!check.ok()) {
      skip(what, check);
      continue;
    }
    const auto index = create(createUnderLine(QStringLiteral("ACT"), t.GroupIndex), what);
    if (!index)
      return false;
    indexes_->take(Kind::Talkgroup, p, *index);
    post(talkgroupLine(store.talkgroups[p], *index, layout), what);
    ++recordsWritten_;
  }

  count = 0;
  for (int p = 0; p < store.channels.size(); ++p) {
    const TVTChannel ch = store.channels[p];
    QString what = QStringLiteral("channel ") + quoted(ch.Name);
    if (ch.Delete || !placed(Kind::Channel, p, &what))
      continue;
    if (!proceed())
      return false;
    stepProgress(++count, 20, QStringLiteral("Channel"));
    const CommandLine check = channelLine(ch, ch.Index, layout, force);
    if (!check.ok()) {
      skip(what, check);
      continue;
    }
    const auto index = create(createUnderLine(QStringLiteral("ACC"), ch.GroupIndex), what);
    // Only the channel pass logs a cause before it aborts.
    if (!index) {
      log(QStringLiteral("sendPrg(): serial timeout or resource error writing channel."));
      return false;
    }
    indexes_->take(Kind::Channel, p, *index);
    store.channels.modify(p, [](TVTChannel& r) { r.written = true; });
    post(channelLine(store.channels[p], *index, layout, force), what);
    log(QStringLiteral("setChannel(): Programmed channel ") + ch.Name + QLatin1Char(' ') +
        ch.Frequency);
    ++recordsWritten_;
  }
  return proceed();
}

// Sends the quick-key lockouts after the records. The system lockouts go only when the selection
// keeps them and some were saved. Group lockouts go for each system created this upload that has a
// QK value. Both lines are given the same key set "012". drain() comes last, after every post.
void Uploader::writeQuickKeys(const SystemSelection& selection) {
  ProgrammingStore& store = c_.store;
  log(QStringLiteral("sendPrg(): Requested deletions complete!"));
  Q_EMIT busyText(QStringLiteral("Setting quick key lockouts..."));
  const QString keys = QStringLiteral("012");
  if (selection.retainLockout && !quickSystemLockouts_.isEmpty()) {
    log(QStringLiteral("sendPrg(): Re-writing system quick key lockouts"));
    post(CommandLine(QStringLiteral("QSL"))
             .token(QStringLiteral("system quick-key lockouts"), quickSystemLockouts_, keys, 100,
                    false),
         QStringLiteral("the system quick-key lockouts"));
  }
  for (int p = 0; p < store.systems.size(); ++p) {
    if (!createdSystem_[size_t(p)])
      continue;
    const TVTSystem& s = store.systems[p];
    log(QStringLiteral("sendPrg(): Re-writing group quick key lockouts for system ") + s.Name);
    // A system read from a file without quick-group lockouts has none to write.
    if (s.QK.isEmpty())
      continue;
    // The line carries the store's s.Index as the system index.
    post(CommandLine(QStringLiteral("QGL"))
             .number(QStringLiteral("system index"), s.Index)
             .token(QStringLiteral("group quick-key lockouts"), s.QK, keys, 10, false),
         QStringLiteral("the group quick-key lockouts of ") + quoted(s.Name));
  }
  drain();
}

// Ends an upload, whether it finished or stopped. A stopped upload first counts what it did not
// write and throws away its queued work. Every upload then moves the store's base index on, leaves
// programming mode and restores the status panel. It waits for the queue to empty and clears the
// link's writing and transfer flags. Records marked for deletion are purged only after a completed
// upload.
void Uploader::tidyUp(bool completed) {
  ProgrammingStore& store = c_.store;
  Q_EMIT busyText(QStringLiteral("Tidying up..."));
  CommandQueue* queue = c_.link.queue();
  if (!completed) {
    // For example, 40 records with 12 written gives 28. If more were written than counted, the
    // result is 0, never a negative number.
    notWritten_ = std::max(0, totalRecords_ - recordsWritten_);
    // What is still queued belongs to the stopped upload; a line out that gets no answer
    // is given up on so that programming mode can be left.
    if (queue) {
      queue->clear();
      queue->abandonInFlight();
    }
    pending_.clear();
  }
  log(QStringLiteral("sendPrg(): Leaving programming mode and returning control."));
  log(QStringLiteral("sendPrg(): radioBase: was=") + n(store.baseIndex));
  // baseIndex is logged on both sides because this call changes it.
  store.nextIndex();
  log(QStringLiteral("sendPrg(): radioBase: now=") + n(store.baseIndex));
  if (queue)
    queue->setHoldOffTimeout(false);
  leaveProgrammingMode(c_);
  c_.status.setText(StatusBoard::MessagePanel, oldStatus_);
  c_.status.progressSet(0);
  // Programming mode is left before anything else talks to the scanner.
  if (queue && c_.link.radioConnected())
    waitUntil([&] { return !c_.link.radioConnected() || !c_.link.queue() || queue->isIdle(); },
              stepLimit_);
  c_.link.setWritingMode(false);
  c_.link.setTransferActive(false);
  // A stopped upload keeps its deleted-marked records, so they can still be sent next time.
  if (completed) {
    log(QStringLiteral("sendPrg(): Programming completed, updating local copy."));
    purgeDeleted();
  }
}

// Logs how many records each table has marked Delete, then has the store purge them.
void Uploader::purgeDeleted() {
  ProgrammingStore& s = c_.store;
  // Generic lambda, so it serves any table whose rows have a Delete field.
  const auto marked = [](const auto& table) {
    int count = 0;
    for (const auto& r : table)
      count += r.Delete ? 1 : 0;
    return QString::number(count);
  };
  log(QStringLiteral("sendPrg(): delSys: ") + marked(s.systems));
  log(QStringLiteral("sendPrg(): delGrp: ") + marked(s.groups));
  log(QStringLiteral("sendPrg(): delChn: ") + marked(s.channels));
  log(QStringLiteral("sendPrg(): delSite: ") + marked(s.sites));
  log(QStringLiteral("sendPrg(): delTFreq: ") + marked(s.trunkFrequencies));
  log(QStringLiteral("sendPrg(): delTGID: ") + marked(s.talkgroups));
  log(QStringLiteral("sendPrg(): delBandplan: ") + marked(s.bandplans));
  log(QStringLiteral("sendPrg(): delTrunk: ") + marked(s.trunks));
  s.purgePrg();
}
