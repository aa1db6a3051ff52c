/*
 * Implements the lockout edits on the programming store. systems() and entries() build the
 * window's tree and check list from records whose Delete flag is unset, and setLockedOut() writes
 * a lockout straight into the store while appending "S:" or "G:" plus the store position to list_
 * for the later write to the scanner. An entry carries its store position, so that position must
 * still name the same record when the entry is ticked. unlockAllGroupQuickKeys() is a free helper
 * that rewrites every system's group quick key string once the user confirms.
 */
#include "lockoutchanges.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "model/programmingstore.h"

namespace {

// Every group quick key of a system enabled.
const QString kAllGroupKeysOn = QStringLiteral("1111111111");

// A negative key means the record has none: -1 gives "None", 3 gives "3".
QString quickKeyText(qint32 key) {
  return key < 0 ? QStringLiteral("None") : QString::number(key);
}

// Only a Lockout of exactly 1 counts as locked out, so any other stored value shows as unticked.
template <typename Record>
LockoutChanges::Entry entryOf(LockoutChanges::Kind kind, int position, const Record& r) {
  return {kind, position, r.Name, quickKeyText(r.QuickKey), r.Type, r.Index, r.Lockout == 1};
}

} // namespace

LockoutChanges::LockoutChanges(ProgrammingStore& store, DebugLog& log) : store_(store), log_(log) {}

QList<LockoutChanges::SystemNode> LockoutChanges::systems() const {
  QList<SystemNode> out;
  for (const TVTSystem& s : store_.systems)
    if (!s.Delete)
      out.append({s.Name, s.Index});
  return out;
}

QList<LockoutChanges::Entry> LockoutChanges::entries(qint32 systemIndex) const {
  QList<Entry> out;
  if (systemIndex == kAllSystems) {
    // p is the position in the whole systems table, kept even though deleted records are skipped,
    // so the positions of the entries can have gaps.
    for (int p = 0; p < store_.systems.size(); ++p)
      if (!store_.systems[p].Delete)
        out.append(entryOf(Kind::System, p, store_.systems[p]));
    return out;
  }
  for (int p = 0; p < store_.groups.size(); ++p) {
    const TVTGroup& g = store_.groups[p];
    if (!g.Delete && g.SystemIndex == systemIndex)
      out.append(entryOf(Kind::Group, p, g));
  }
  return out;
}

QString LockoutChanges::statusText(qint32 systemIndex) const {
  if (systemIndex == kAllSystems)
    return QStringLiteral("Showing lockouts for all systems.");
  // An index with no matching system gives an empty name rather than a failure, so the text reads
  // "system ''".
  const int p = store_.findSystem(systemIndex);
  const QString name = p >= 0 ? store_.systems[p].Name : QString();
  return QStringLiteral("Showing lockouts for system '") + name + QStringLiteral("'.");
}

void LockoutChanges::setLockedOut(const Entry& entry, bool lockedOut) {
  const bool system = entry.kind == Kind::System;
  // An entry whose position lies outside its table is dropped without a log line and without being
  // noted.
  if (entry.position < 0 ||
      entry.position >= (system ? store_.systems.size() : store_.groups.size()))
    return;
  log_.log(QStringLiteral("lockoutM(): Lockout changing for index ") +
           QString::number(entry.index));
  changed_ = true;
  // A call is noted even when the record already had that lockout; LockoutListModel::setData() is
  // what filters out ticks that change nothing.
  list_.append((system ? QStringLiteral("S:") : QStringLiteral("G:")) +
               QString::number(entry.position));
  const qint32 value = lockedOut ? 1 : 0;
  if (system)
    store_.systems.modify(entry.position, [value](TVTSystem& s) { s.Lockout = value; });
  else
    store_.groups.modify(entry.position, [value](TVTGroup& g) { g.Lockout = value; });
}

bool unlockAllGroupQuickKeys(ProgrammingStore& store, Prompter& prompter) {
  const bool yes =
      prompter.confirm(QStringLiteral("Are you sure? All locked out group quick keys will be "
                                      "unlocked!"));
  if (yes)
    for (int p = 0; p < store.systems.size(); ++p)
      store.systems.modify(p, [](TVTSystem& s) { s.QK = kAllGroupKeysOn; });
  // The tree rebuild is requested even when the user declined.
  store.requestTreeRebuild();
  return yes;
}
