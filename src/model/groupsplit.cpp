/*
 * Decides how many records a group may hold and splits a group that holds more. limitFor takes the
 * per-group limit from the scanner model, or an assumed default before any model is known.
 * groupSplit collects the group's live channels or talkgroup IDs in table order and appends enough
 * new groups of the same system and type. It then hands the records past the first limit to those
 * groups in runs of limit. Record positions never change; only GroupIndex is rewritten.
 */
#include "groupsplit.h"

#include "base/debuglog.h"
#include "programmingstore.h"
#include "scannermodel.h"

namespace groupsplit {

namespace {

constexpr int kAssumedTalkgroups = 200;
constexpr int kAssumedChannels = 1000;

bool isChannelGroup(const QString& type) {
  return type == QLatin1String("C");
}

// Positions of the group's live records, in table order.
template <class T> QList<int> recordsOf(const RecordTable<T>& table, qint32 group) {
  // Records marked Delete are left out, so they neither count toward the limit nor move.
  QList<int> out;
  for (int i = 0; i < table.size(); ++i)
    if (table[i].GroupIndex == group && !table[i].Delete)
      out << i;
  return out;
}

template <class T>
void dealOut(RecordTable<T>& table, const QList<int>& records, int limit,
             const QList<qint32>& groups, DebugLog& log) {
  // For example, with limit 200 and 450 records, k 200..399 go to groups[0] and 400..449 to
  // groups[1]; the first 200 stay where they are.
  for (int k = limit; k < records.size(); ++k) {
    if (k % limit == 0)
      log.log(QStringLiteral("groupSplitNext(): Moving to populate next group, now %1").arg(k));
    const qint32 target = groups[k / limit - 1];
    table.modify(records[k], [target](T& r) { r.GroupIndex = target; });
  }
}

} // namespace

int limitFor(const ScannerModel& model, const QString& groupType, DebugLog& log) {
  log.log(QStringLiteral("splitGroupInit(): Initialising group splitter"));
  // The limits stay 0 until a scanner has answered with its model.
  const bool known = model.groupsPerSystem > 0 || model.channelsPerGroup > 0;
  if (!known) {
    if (isChannelGroup(groupType)) {
      log.log(QStringLiteral("splitGroupInit(): Assuming 1000 per C as no scanner connected."));
      return kAssumedChannels;
    }
    log.log(QStringLiteral("splitGroupInit(): Assuming 200 per T as no scanner connected."));
    return kAssumedTalkgroups;
  }
  // Once the model is known its limit is returned as is, even 0, and groupSplit refuses a limit of
  // 0 or less.
  return isChannelGroup(groupType) ? model.channelsPerGroup : model.tgidsPerGroup;
}

Result groupSplit(ProgrammingStore& s, qint32 groupIndex, int limit, DebugLog& log) {
  Result out;
  const int pos = s.findGroup(groupIndex);
  if (pos < 0) {
    out.refusal = QStringLiteral("Select a group to split first.");
    return out;
  }
  // Copied, because the loop below appends to s.groups.
  const TVTGroup group = s.groups[pos];
  const bool channels = isChannelGroup(group.Type);
  if (limit <= 0) {
    out.refusal = channels ? QStringLiteral("This scanner holds no channels in a group, so the "
                                            "group cannot be split.")
                           : QStringLiteral("This scanner holds no talkgroup IDs in a group, so "
                                            "the group cannot be split.");
    return out;
  }
  const QList<int> records =
      channels ? recordsOf(s.channels, groupIndex) : recordsOf(s.talkgroups, groupIndex);
  const int n = int(records.size());
  log.log(QStringLiteral("groupSplit(): group contains %1").arg(n));
  log.log(QStringLiteral("groupSplit(): groups needed %1").arg(n / limit));
  log.log(QStringLiteral("groupSplit(): to move %1").arg(qMax(0, n - limit)));
  log.log(QStringLiteral("groupSplit(): max per group %1").arg(limit));
  // Nothing to split: the result has no refusal and no new groups.
  if (n <= limit)
    return out;
  // This is the ceiling of n/limit, less the group that already exists: 450 records at 200 need 2
  // new groups, 400 need 1.
  const int needed = (n + limit - 1) / limit - 1;
  // Fourteen characters leave room for a one-digit suffix within gridName's 16.
  const QString stem = group.Name.left(14);
  for (int g = 1; g <= needed; ++g) {
    TVTGroup added;
    added.Index = s.nextIndex();
    added.SystemIndex = group.SystemIndex;
    added.Type = group.Type;
    added.Name = stem + QString::number(g);
    added.QuickKey = -1;
    added.Lockout = s.defaults.groupLockout ? 1 : 0;
    log.log(QStringLiteral("groupSplit(): Split group created, index %1").arg(added.Index));
    out.newGroups << added.Index;
    s.groups.append(std::move(added));
  }
  if (channels)
    dealOut(s.channels, records, limit, out.newGroups, log);
  else
    dealOut(s.talkgroups, records, limit, out.newGroups, log);
  // Every record past the first limit moved; with 450 records at 200, that is 250.
  out.moved = n - limit;
  return out;
}

} // namespace groupsplit
