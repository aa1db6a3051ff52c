/*
 * Answers whether a finished hit matches the programming held in the store. rebuild() reads the
 * store into three hash tables and skips deleted entries and channels of AutoStore systems. Store
 * signals only mark the tables stale, and arrayIsKnownHit() rebuilds them before its next look-up.
 * A frequency with a point is treated as conventional and compared by tone; anything else is a
 * talkgroup, searched under the hit's system name both as a system and as a site.
 */
#include "knownhits.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/programmingstore.h"

namespace {

// Hits stored automatically go to this system; they do not make a hit known.
const QString kAutoStore = QStringLiteral("AutoStore");

} // namespace

KnownHits::KnownHits(const ProgrammingStore& store, DebugLog& log, QObject* parent)
    : QObject(parent), store_(store), log_(log) {
  // Both signals only mark the tables stale, so several changes in a row cost a single rebuild at
  // the next look-up.
  connect(&store_, &ProgrammingStore::treeRebuildRequested, this, &KnownHits::invalidate);
  connect(&store_, &ProgrammingStore::busyChanged, this, &KnownHits::invalidate);
}

void KnownHits::log(const QString& message) {
  log_.log(message);
}

void KnownHits::rebuild() {
  tonesByFrequency_.clear();
  tgidsBySystemName_.clear();
  tgidsBySiteName_.clear();
  // Collected first because channels refer to systems by Index, not by name.
  QSet<qint32> autoStore;
  for (const TVTSystem& s : store_.systems)
    if (s.Name == kAutoStore)
      autoStore.insert(s.Index);
  for (const TVTChannel& c : store_.channels)
    if (!c.Delete && !autoStore.contains(c.SystemIndex))
      tonesByFrequency_[c.Frequency].append(toneName(c.CTCSSDCS));
  // Talkgroups are grouped by system Index and then merged under each system's and site's trimmed
  // name, so systems that share a name share one set.
  QHash<qint32, QSet<QString>> tgidsOfSystem;
  for (const TVTTalkgroupID& t : store_.talkgroups)
    if (!t.Delete)
      tgidsOfSystem[t.SystemIndex].insert(t.TGID);
  for (const TVTSystem& s : store_.systems)
    tgidsBySystemName_[s.Name.trimmed()].unite(tgidsOfSystem.value(s.Index));
  for (const TVTSite& site : store_.sites)
    tgidsBySiteName_[site.Name.trimmed()].unite(tgidsOfSystem.value(site.SystemIndex));
  dirty_ = false;
}

KnownHits::Result KnownHits::arrayIsKnownHit(const QString& system, const QString& group,
                                             const QString& toneName, const QString& frequency,
                                             const QString& channel) {
  // While the store is busy its contents may be half changed, so Unknown is returned and nothing
  // is rebuilt.
  if (store_.isBusy()) {
    log(QStringLiteral("arrayIsKnownHit(): Bailing out - we are loading a file or otherwise "
                       "modifying programming!"));
    return Unknown;
  }
  if (dirty_)
    rebuild();
  const QString hit = system + QStringLiteral(", ") + group + QStringLiteral(", ") + channel +
                      QStringLiteral(", ") + frequency;
  // A conventional frequency such as 155.4750 has a point; a talkgroup has none.
  if (frequency.contains(QLatin1Char('.'))) {
    Result result = Unknown;
    // Every channel on the frequency is looked at; the last one decides.
    for (const QString& tone : tonesByFrequency_.value(displayToScannerFreqUnchecked(frequency))) {
      // A "Srch" channel matches only a hit with no tone; against any real tone it counts as a
      // tone mismatch.
      if (tone == QLatin1String("Srch") && toneName == QLatin1String("None")) {
        result = Found;
        log(QStringLiteral("Hit ") + hit + QStringLiteral(" is found as VTLOG_FOUND (no tone)!"));
      } else if (tone != toneName) {
        result = FoundTone;
        log(QStringLiteral("Hit ") + hit +
            QStringLiteral(" is found as VTLOG_FOUNDTONE (different tone)!"));
      } else {
        result = Found;
        log(QStringLiteral("Hit ") + hit +
            QStringLiteral(" is found as VTLOG_FOUND (correct tone)!"));
      }
    }
    // A frequency with no live channel stays Unknown; with channels whose tones are A then B, a
    // hit with tone A gives FoundTone.
    return result;
  }
  const QString name = system.trimmed();
  if (tgidsBySystemName_.value(name).contains(frequency) ||
      tgidsBySiteName_.value(name).contains(frequency)) {
    log(QStringLiteral("TGID Hit ") + hit + QStringLiteral(" is found as VTLOG_FOUND!"));
    return Found;
  }
  return Unknown;
}
