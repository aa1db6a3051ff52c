/*
 * Merges a loaded document into the programming store. read takes the header counts, lifts the
 * store's base index above every index in the file, and converts the document when the file's
 * command set differs from the model's. It then reads one table at a time. Each reader gives
 * records fresh indexes and keeps old-to-new moves in hashes that later readers use to rewrite
 * references. The store stays busy throughout, and the status panel is restored at the end.
 */
#include "vtrmerge.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "model/codes.h"
#include "model/integrity.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "vtrheader.h"
#include "vtrloader.h"
#include "vtrsections.h"

using namespace vtrheader;
using namespace vtrvalues;

namespace {

// Section numbers of one type by the value of an integer key.
QHash<qint32, QList<int>> sectionsBy(const VtrDocument& doc, const VtrMerge::Range& r,
                                     const char* key, qint32 fallback) {
  QHash<qint32, QList<int>> out;
  // Sections lacking the key, or with an unreadable value, gather under fallback; lists keep
  // section order, so tfreq0 and tfreq2 with SystemIndex 7 give {7: [0, 2]}.
  for (int n = 0; n <= r.count; ++n)
    out[integerAt(doc, r.name(n), key, fallback)].append(n);
  return out;
}

QString mapToAdvancedType(const QString& type) {
  static const QHash<QString, QString> map = {
      {QStringLiteral("M82S"), QStringLiteral("MOT2")},
      {QStringLiteral("M82P"), QStringLiteral("MOT2")},
      {QStringLiteral("M92"), QStringLiteral("MOT2")},
      {QStringLiteral("MV2"), QStringLiteral("MOT2")},
      {QStringLiteral("MU2"), QStringLiteral("MOT2")},
      {QStringLiteral("MP25"), QStringLiteral("MOT2")},
      {QStringLiteral("M81S"), QStringLiteral("MOT1")},
      {QStringLiteral("M81P"), QStringLiteral("MOT1")},
      {QStringLiteral("EDN"), QStringLiteral("EDC")},
      {QStringLiteral("EDW"), QStringLiteral("EDC")},
  };
  // Codes not in the table, including those already in the base form, come back unchanged.
  return map.value(type, type);
}

// Moves a reference to its parent's new index. A reference that names no record of the
// file becomes "none": kept as it was, it could name an unrelated record of the store, or
// one handed out later, and silently join it.
qint32 moved(const QHash<qint32, qint32>& map, qint32 value) {
  return map.value(value, -1);
}
qint32 moved(const QHash<qint32, qint32>& first, const QHash<qint32, qint32>& second,
             qint32 value) {
  const auto it = first.constFind(value);
  // The first map is searched first, so an old index present in both takes its move from the
  // first.
  return it != first.constEnd() ? *it : second.value(value, -1);
}

} // namespace

QByteArray VtrMerge::Range::name(int n) const {
  return sectionName(type, n);
}

VtrMerge::VtrMerge(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
                   Prompter& prompter, StatusBoard* status)
    : store_(store), model_(model), log_(log), prompter_(prompter), status_(status) {}

void VtrMerge::status(const QString& text, bool alsoLog) {
  if (status_)
    status_->setText(StatusBoard::MessagePanel, text);
  if (alsoLog)
    log_.log(text);
}

int VtrMerge::bandplanSet(int n) const {
  // A bandplan without a readable CommandSet key counts as command set 1.
  return integerAt(doc_, bandplans_.name(n), "CommandSet", 1);
}

bool VtrMerge::read(VtrDocument doc) {
  // The merge works on its own copy, which the conversion steps edit by adding and changing
  // sections.
  doc_ = std::move(doc);
  currentSet_ = model_.commandSet;
  ProgrammingStore& s = store_;

  // Everything else keeps away from the store while it is being filled.
  s.setBusy(true);
  s.requestTreeRebuild();
  const QString oldStatus = status_ ? status_->text(StatusBoard::MessagePanel) : QString();
  // Runs on both exits: restores the message text saved before, clears the progress bar and
  // releases the store.
  const auto finish = [&] {
    if (status_) {
      status_->setText(StatusBoard::MessagePanel, oldStatus);
      status_->progressSet(0);
    }
    s.setBusy(false);
  };

  // Each count is the highest section number of its type, or -1 when the key is missing.
  const auto count = [&](const char* key) { return integerAt(doc_, kHeader, key, -1); };
  systems_.count = count("SystemCount");
  groups_.count = count("GroupCount");
  channels_.count = count("ChannelCount");
  trunks_.count = count("TrunkCount");
  sites_.count = count("SiteCount");
  tfreqs_.count = count("TFreqCount");
  tgids_.count = count("TGIDCount");
  bandplans_.count = count("BandplanCount");
  if (status_)
    status_->progressMax(systems_.count + groups_.count + channels_.count + trunks_.count +
                         sites_.count + tfreqs_.count + tgids_.count + bandplans_.count +
                         count("LocationCount"));

  // Kept so a declined conversion can put the base index back, since reserveIndexes and the
  // conversion both raise it.
  const qint32 baseIndexBefore = s.baseIndex;
  // Reserving before the conversion means the groups and sites it creates also get indexes above
  // the file's.
  reserveIndexes();

  // A file that names no command set is taken to match the model, so nothing is converted.
  const int fileSet = VtrLoader::commandSet(doc_, currentSet_);
  if (fileSet == currentSet_) {
    log_.log(QStringLiteral("readVtr(): No conversion required."));
  } else if (currentSet_ == BasicHandheld) {
    if (!flattenSites()) {
      s.baseIndex = baseIndexBefore;
      finish();
      return false;
    }
  } else {
    // Any other mismatch, where the model is not a BasicHandheld, lifts groups into sites.
    liftToSites();
  }

  s.nextIndex();
  log_.log(QStringLiteral("readVtr(): radioBase: now=%1").arg(s.baseIndex));

  // Order matters: each reader looks up moves filled by the ones before it, and a reference to a
  // parent not yet read would become -1.
  readSystems();
  readGroups();
  readChannels();
  readTrunks();
  readSites();
  readTrunkFrequencies();
  readTalkgroups();
  readBandplans();

  if (status_)
    status_->setText(StatusBoard::MessagePanel, oldStatus);
  s.purgePrg();
  s.requestTreeRebuild();
  if (status_)
    status_->progressSet(0);
  IndexIntegrity(s, &log_).checkGroupIntegrity();
  finish();
  return true;
}

// Every index handed out from here on lies above every index in the file.
void VtrMerge::reserveIndexes() {
  // Each section's Index that exceeds the current base raises the base to it; sections without an
  // Index read -1 and never do. Locations are not scanned.
  for (const Range* r :
       {&systems_, &groups_, &channels_, &trunks_, &sites_, &tfreqs_, &tgids_, &bandplans_}) {
    for (int n = 0; n <= r->count; ++n) {
      const qint32 index = integerAt(doc_, r->name(n), "Index", -1);
      if (index > store_.baseIndex) {
        store_.baseIndex = index;
        store_.nextIndex();
      }
    }
  }
}

// A base scanner's file for a hand-held: each trunked system takes its sites' type and
// one group that holds all its trunk frequencies. Asks first; false when declined.
bool VtrMerge::flattenSites() {
  log_.log(QStringLiteral("readVtr(): This is an advanced file reading in to a standard scanner."));
  // With no sites there is nothing to flatten, and the user is not asked.
  if (sites_.count < 0)
    return true;
  if (!prompter_.confirm(QStringLiteral(
          "This programming file was created for a base station scanner (such as the BCT15 "
          "or the BCD996T). Opening it will flatten any sites, moving all trunk frequencies "
          "to one group. This cannot be undone. See the help file for more information. "
          "Proceed?")))
    return false;
  // Both maps are built once, keyed by SystemIndex, before the loop changes any trunk frequency's
  // GroupIndex.
  const auto sitesOf = sectionsBy(doc_, sites_, "SystemIndex", -1);
  const auto tfreqsOf = sectionsBy(doc_, tfreqs_, "SystemIndex", -1);
  for (int n = 0; n <= systems_.count; ++n) {
    const QByteArray sys = systems_.name(n);
    const auto type = doc_.value(sys, "Type");
    // Systems with no Type key and conventional systems are left alone.
    if (!type || *type == "CNV")
      continue;
    const qint32 owner = integerAt(doc_, sys, "Index", -1);
    // Each site of the system overwrites the system's Type in turn, so the last site's type stays;
    // a site without a Type gives C.
    for (int site : sitesOf.value(owner))
      doc_.set(sys, "Type", doc_.value(sites_.name(site), "Type").value_or("C"));
    // The new group is numbered one past the last, and groups_.count grows with it, so readGroups
    // reads it like any other group.
    const QByteArray group = groups_.name(++groups_.count);
    const qint32 index = store_.nextIndex();
    doc_.set(group, "SystemIndex", integer(owner));
    doc_.set(group, "Index", integer(index));
    doc_.set(group, "Name", name(QStringLiteral("Trunk Frequencies")));
    doc_.set(group, "Type", "C");
    // Every trunk frequency of the system now names the new group; readGroups later maps that
    // index to a fresh one, like the file's own.
    for (int t : tfreqsOf.value(owner))
      doc_.set(tfreqs_.name(t), "GroupIndex", integer(index));
  }
  // The site sections stay in the document, but readSites reads none of them.
  sites_.count = -1;
  return true;
}

// A hand-held's file for a base scanner: each frequency group of a trunked system becomes
// a site, and the system takes the base scanners' type code.
void VtrMerge::liftToSites() {
  log_.log(QStringLiteral("readVtr(): This is a standard file reading in to a advanced scanner."));
  const auto groupsOf = sectionsBy(doc_, groups_, "SystemIndex", -1);
  const auto tfreqsOf = sectionsBy(doc_, tfreqs_, "SystemIndex", -1);
  for (int n = 0; n <= systems_.count; ++n) {
    const QByteArray sys = systems_.name(n);
    // A system without a Type key counts as conventional and is skipped.
    const QString type = QString::fromLatin1(doc_.value(sys, "Type").value_or("CNV"));
    if (type == QLatin1String("CNV"))
      continue;
    log_.log(QStringLiteral("readVtr(): convert from: ") + type);
    const QString advanced = mapToAdvancedType(type);
    log_.log(QStringLiteral("readVtr(): convert to: ") + advanced);
    const qint32 owner = integerAt(doc_, sys, "Index", -1);
    for (int g : groupsOf.value(owner)) {
      // Only groups typed C are lifted; a group without a Type counts as T.
      if (doc_.value(groups_.name(g), "Type").value_or("T") != "C")
        continue;
      doc_.set(groups_.name(g), "Delete", flag(true));
      const QByteArray site = sites_.name(++sites_.count);
      const qint32 index = store_.nextIndex();
      doc_.set(site, "Index", integer(index));
      doc_.set(site, "Name", name(QStringLiteral("Trunk Site")));
      doc_.set(site, "SystemIndex", integer(owner));
      doc_.set(site, "Type", type.toLatin1());
      // All trunk frequencies of the system, not only those of this group, point at the new site,
      // so with two C groups they end in the second new site.
      for (int t : tfreqsOf.value(owner))
        doc_.set(tfreqs_.name(t), "GroupIndex", integer(index));
      // One flag for the whole document: once it is set, readTrunkFrequencies moves every
      // GroupIndex through the site moves only.
      skipTrunkFrequencyMoves_ = true;
    }
    // The system takes the mapped code only after its groups are lifted, while each new site keeps
    // the original code.
    doc_.set(sys, "Type", advanced.toLatin1());
  }
}

void VtrMerge::readSystems() {
  Breather breathe;
  const auto tfreqsBySystem = sectionsBy(doc_, tfreqs_, "SystemIndex", -1);
  for (int n = 0; n <= systems_.count; ++n) {
    status(QStringLiteral("Loading system %1 of %2").arg(n).arg(systems_.count));
    breathe();
    if (status_)
      status_->progressStep();
    // A fresh index is taken for every system, even one whose old index repeats.
    const qint32 fresh = store_.nextIndex();
    const qint32 old = integerAt(doc_, systems_.name(n), "Index", -1);
    // A later system with the same old index leaves the first mapping in place, so references to
    // that index follow the first system.
    if (!systemMoves_.contains(old)) {
      systemMoves_.insert(old, fresh);
      if (log_.isEnabled())
        for (qsizetype i = 0; i < tfreqsBySystem.value(old).size(); ++i)
          log_.log(QStringLiteral("moved tfreq in sys"));
    }
    if (log_.isEnabled()) {
      for (int b = 0; b <= bandplans_.count; ++b) {
        const int set = bandplanSet(b);
        log_.log(set == 1 ? QStringLiteral("readVtr(): Relocating bandplan")
                          : QStringLiteral("readVtr(): No bandplan reloc required, %1").arg(set));
      }
    }
    TVTSystem rec = readSection(doc_, systems_.name(n), n, vtrfields::system());
    rec.Index = fresh;
    store_.systems.append(std::move(rec));
  }
}

void VtrMerge::readGroups() {
  Breather breathe;
  const auto tfreqsByGroup = sectionsBy(doc_, tfreqs_, "GroupIndex", -1);
  for (int n = 0; n <= groups_.count; ++n) {
    if (status_)
      status_->progressStep();
    // The panel text and breather run on every tenth group here, and again below with a log line
    // for every group.
    if (n % 10 == 0) {
      status(QStringLiteral("Loading group %1 of %2").arg(n).arg(groups_.count));
      breathe();
    }
    const qint32 fresh = store_.nextIndex();
    const qint32 old = integerAt(doc_, groups_.name(n), "Index", -1);
    const bool first = !groupMoves_.contains(old);
    if (first)
      groupMoves_.insert(old, fresh);
    // After lifting, trunk frequencies no longer follow groups, so no group moves are logged for
    // them.
    if (skipTrunkFrequencyMoves_) {
      log_.log(QStringLiteral("readVtr(): skptorg"));
    } else if (first && log_.isEnabled()) {
      for (qsizetype i = 0; i < tfreqsByGroup.value(old).size(); ++i)
        log_.log(QStringLiteral("moved tfreq in group from %1 to %2").arg(old).arg(fresh));
    }
    status(QStringLiteral("Loading group %1 of %2").arg(n).arg(groups_.count), true);
    breathe();
    TVTGroup rec = readSection(doc_, groups_.name(n), n, vtrfields::group());
    rec.Index = fresh;
    // A group whose system is not in the file gets SystemIndex -1.
    rec.SystemIndex = moved(systemMoves_, rec.SystemIndex);
    store_.groups.append(std::move(rec));
  }
}

void VtrMerge::readChannels() {
  Breather breathe;
  const ModelCapabilities caps = model_.capabilities();
  for (int n = 0; n <= channels_.count; ++n) {
    if (status_)
      status_->progressStep();
    if (n % 10 == 0) {
      status(QStringLiteral("Loading channel %1 of %2").arg(n).arg(channels_.count));
      breathe();
    }
    TVTChannel rec = readSection(doc_, channels_.name(n), n, vtrfields::channel());
    rec.Index = store_.nextIndex();
    rec.SystemIndex = moved(systemMoves_, rec.SystemIndex);
    rec.GroupIndex = moved(groupMoves_, rec.GroupIndex);
    // Only a frequency with a decimal point is converted using the model's capabilities; one
    // without is kept as read.
    if (rec.Frequency.contains(QLatin1Char('.')))
      rec.Frequency = displayToScannerFreq(rec.Frequency, caps);
    // Any tone code above 255 is replaced by kToneNone, and the replacement is logged.
    if (rec.CTCSSDCS > 255) {
      log_.log(QStringLiteral("loadVtr(): Found bad CTCSS/DCS tone, setting to None"));
      rec.CTCSSDCS = kToneNone;
    }
    store_.channels.append(std::move(rec));
  }
}

// Trunks keep their system's (moved) index.
void VtrMerge::readTrunks() {
  Breather breathe;
  for (int n = 0; n <= trunks_.count; ++n) {
    if (n % 10 == 0) {
      status(QStringLiteral("Loading trunk %1 of %2").arg(n).arg(trunks_.count), true);
      breathe();
    }
    TVTTrunk rec = readSection(doc_, trunks_.name(n), n, vtrfields::trunk());
    // No index is taken from the store for trunks.
    rec.Index = moved(systemMoves_, rec.Index);
    store_.trunks.append(std::move(rec));
  }
}

// Sites, and the bandplans they own.
void VtrMerge::readSites() {
  Breather breathe;
  QHash<qint32, QList<int>> siteBandplans; // old owner -> bandplan sections not yet moved
  // Only command set 2 bandplans belong to sites; their Index holds the old index of the owning
  // site, and each list keeps section order.
  for (int b = 0; b <= bandplans_.count; ++b)
    if (bandplanSet(b) == 2)
      siteBandplans[integerAt(doc_, bandplans_.name(b), "Index", -1)].append(b);
  for (int n = 0; n <= sites_.count; ++n) {
    if (n % 10 == 0) {
      status(QStringLiteral("Loading site %1 of %2").arg(n).arg(sites_.count));
      breathe();
    }
    const qint32 fresh = store_.nextIndex();
    const qint32 old = integerAt(doc_, sites_.name(n), "Index", -1);
    TVTSite rec = readSection(doc_, sites_.name(n), n, vtrfields::site());
    rec.Index = fresh;
    rec.SystemIndex = moved(systemMoves_, rec.SystemIndex);
    store_.sites.append(std::move(rec));

    // Waiting bandplans are handed out one per site in section order: two sites sharing old index
    // 4, with bandplan2 and bandplan5 waiting, take 2 and 5 in turn.
    QList<int>& waiting = siteBandplans[old];
    const int moves = waiting.isEmpty() ? -1 : waiting.takeFirst();
    if (moves >= 0)
      siteBandplanMoves_.insert(moves, fresh);
    if (log_.isEnabled()) {
      for (int b = 0; b <= bandplans_.count; ++b) {
        const int set = bandplanSet(b);
        if (set != 2) {
          log_.log(QStringLiteral("readVtr(): No bandplan reloc required, %1").arg(set));
          continue;
        }
        log_.log(QStringLiteral("readVtr(ADV): Relocating bandplan %1").arg(b));
        if (b == moves)
          log_.log(QStringLiteral("readVtr(): Bandplan reloc required, %1").arg(set));
      }
    }
    if (!siteMoves_.contains(old))
      siteMoves_.insert(old, fresh);
  }
}

void VtrMerge::readTrunkFrequencies() {
  Breather breathe;
  for (int n = 0; n <= tfreqs_.count; ++n) {
    if (n % 10 == 0) {
      status(QStringLiteral("Loading trunk frequency %1 of %2").arg(n).arg(tfreqs_.count), true);
      breathe();
    }
    TVTTrunkFrequency rec = readSection(doc_, tfreqs_.name(n), n, vtrfields::trunkFrequency());
    rec.Index = store_.nextIndex();
    // For GroupIndex without lifting: 12 found in groupMoves_ as 12 to 405 gives 405; if it is
    // absent there but in siteMoves_ as 12 to 410, it gives 410; in neither, it gives -1.
    rec.SystemIndex = moved(systemMoves_, rec.SystemIndex);
    // Command set 1 keeps trunk frequencies in a group, command set 2 in a site.
    rec.GroupIndex = skipTrunkFrequencyMoves_ ? moved(siteMoves_, rec.GroupIndex)
                                              : moved(groupMoves_, siteMoves_, rec.GroupIndex);
    log_.log(QStringLiteral("loaded tfreq s: %1, %2").arg(rec.SystemIndex).arg(rec.GroupIndex));
    store_.trunkFrequencies.append(std::move(rec));
  }
}

void VtrMerge::readTalkgroups() {
  Breather breathe;
  for (int n = 0; n <= tgids_.count; ++n) {
    if (n % 10 == 0) {
      status(QStringLiteral("Loading TGID %1 of %2").arg(n).arg(tgids_.count));
      breathe();
    }
    TVTTalkgroupID rec = readSection(doc_, tgids_.name(n), n, vtrfields::talkgroup());
    rec.Index = store_.nextIndex();
    rec.SystemIndex = moved(systemMoves_, rec.SystemIndex);
    rec.GroupIndex = moved(groupMoves_, rec.GroupIndex);
    store_.talkgroups.append(std::move(rec));
  }
}

// Bandplans follow their system (command set 1) or site (command set 2).
void VtrMerge::readBandplans() {
  Breather breathe;
  for (int n = 0; n <= bandplans_.count; ++n) {
    if (n % 10 == 0) {
      status(QStringLiteral("Loading bandplan %1 of %2").arg(n).arg(bandplans_.count), true);
      breathe();
    }
    const int ownerSet = bandplanSet(n);
    TVTBandplan rec = readSection(doc_, bandplans_.name(n), n, vtrfields::bandplan());
    // Set 1 bandplans name their system in Index. Set 2 ones take the site chosen in readSites, or
    // -1 when no site took them, as after flattening. Any other set keeps Index as read.
    if (ownerSet == 1)
      rec.Index = moved(systemMoves_, rec.Index);
    else if (ownerSet == 2)
      rec.Index = siteBandplanMoves_.value(n, -1);
    // A CommandSet of 255 is replaced by the command set of the model being merged into.
    if (rec.CommandSet == 255)
      rec.CommandSet = currentSet_;
    store_.bandplans.append(std::move(rec));
  }
}
