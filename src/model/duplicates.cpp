/*
 * Implements the duplicate finder, the text search over the programming store, and the titles and
 * CSV export of their results. Each call builds a ScopeFilter. It decides whether a record's group
 * and system are both live and inside the scope, and turns the record and those positions into a
 * result Row. findDups counts IDs and frequencies in one pass and emits the repeated ones in a
 * second. search tests each live record against the text directly.
 */
#include "duplicates.h"

#include "base/csv.h"
#include "base/debuglog.h"
#include "codes.h"
#include "programmingstore.h"

#include <QHash>

namespace duplicates {

namespace {

// Where a record lives, and whether the scope takes it.
class ScopeFilter {
public:
  // Keeps a reference to the store, which must outlive the filter. system and group only matter
  // for the CurrentSystem and CurrentGroup scopes.
  ScopeFilter(const ProgrammingStore& s, int scope, qint32 system, qint32 group)
      : s_(s), scope_(scope), system_(system), group_(group) {}

  // The positions of the record's live group and system; nullopt when either is gone or
  // outside the scope.
  std::optional<std::pair<int, int>> place(qint32 systemIndex, qint32 groupIndex) const {
    // A negative position counts as missing. A record whose group or system is missing or marked
    // deleted is never placed, whatever the scope.
    const int g = s_.findGroup(groupIndex);
    const int sys = s_.findSystem(systemIndex);
    if (g < 0 || sys < 0 || s_.groups[g].Delete || s_.systems[sys].Delete)
      return std::nullopt;
    // Only the exact type code "CNV" counts as conventional; any other code counts as trunked.
    const bool conventional = s_.systems[sys].Type == QLatin1String("CNV");
    switch (scope_) {
    case CurrentSystem:
      if (systemIndex != system_)
        return std::nullopt;
      break;
    case CurrentGroup:
      if (groupIndex != group_)
        return std::nullopt;
      break;
    case ConventionalSystems:
      if (!conventional)
        return std::nullopt;
      break;
    case TrunkedSystems:
      if (conventional)
        return std::nullopt;
      break;
    // AllSystems, Search and any other value take every live record.
    default:
      break;
    }
    return std::make_pair(g, sys);
  }

  // A talkgroup row puts the TGID where a channel's frequency goes and "n/a" as its tone, which is
  // what Row::isTalkgroup tests.
  Row talkgroupRow(const TVTTalkgroupID& t, std::pair<int, int> at) const {
    return {s_.systems[at.second].Name,
            s_.groups[at.first].Name,
            t.Name,
            t.TGID,
            QStringLiteral("n/a"),
            t.Index};
  }
  Row channelRow(const TVTChannel& c, std::pair<int, int> at) const {
    return {s_.systems[at.second].Name,        s_.groups[at.first].Name, c.Name,
            scannerToDisplayFreq(c.Frequency), toneName(c.CTCSSDCS),     c.Index};
  }

private:
  const ProgrammingStore& s_;
  int scope_;
  qint32 system_;
  qint32 group_;
};

} // namespace

QString windowTitle(int scope, const QString& systemName, const QString& groupName) {
  switch (scope) {
  case AllSystems:
    return QStringLiteral("Duplicate Channels in All Systems...");
  case CurrentSystem:
    return QStringLiteral("Duplicate Channels in System \"%1\"...").arg(systemName);
  case CurrentGroup:
    return QStringLiteral("Duplicate Channels in Group \"%1\"...").arg(groupName);
  case ConventionalSystems:
    return QStringLiteral("Duplicate Channels in all Conventional Systems...");
  case TrunkedSystems:
    return QStringLiteral("Duplicate Channels in all Trunked Systems...");
  default:
    return QStringLiteral("Search Results");
  }
}

QString listTitle(int scope) {
  if (scope == TrunkedSystems)
    return QStringLiteral("Duplicate TGIDs");
  if (scope == Search)
    return QStringLiteral("Search Results");
  return QStringLiteral("Duplicate Channels");
}

QList<Row> findDups(const ProgrammingStore& s, int scope, qint32 systemIndex, qint32 groupIndex,
                    DebugLog& log) {
  const ScopeFilter filter(s, scope, systemIndex, groupIndex);
  QList<Row> out;
  // How often each value occurs in scope, then the records whose value occurs twice or more.
  QHash<QString, int> ids;
  // Only records the scope takes are counted, so a TGID shared only with an out-of-scope or
  // deleted record is not a duplicate.
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    const TVTTalkgroupID& t = s.talkgroups[i];
    if (!t.Delete && filter.place(t.SystemIndex, t.GroupIndex))
      ++ids[t.TGID];
  }
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    const TVTTalkgroupID& t = s.talkgroups[i];
    // The cheap count check runs before place, so records with a unique value skip the store
    // lookups.
    if (t.Delete || ids.value(t.TGID) < 2)
      continue;
    if (const auto at = filter.place(t.SystemIndex, t.GroupIndex))
      out << filter.talkgroupRow(t, *at);
  }
  QHash<QString, int> frequencies;
  // Frequencies are counted by their stored text, so texts that differ count as different values.
  for (int i = 0; i < s.channels.size(); ++i) {
    const TVTChannel& c = s.channels[i];
    if (!c.Delete && filter.place(c.SystemIndex, c.GroupIndex))
      ++frequencies[c.Frequency];
  }
  for (int i = 0; i < s.channels.size(); ++i) {
    const TVTChannel& c = s.channels[i];
    if (c.Delete || frequencies.value(c.Frequency) < 2)
      continue;
    if (const auto at = filter.place(c.SystemIndex, c.GroupIndex)) {
      log.log(QStringLiteral("findDups(chn): %1 / %2 / %3")
                  .arg(c.GroupIndex)
                  .arg(at->first)
                  .arg(at->second));
      out << filter.channelRow(c, *at);
    }
  }
  return out;
}

QList<Row> search(const ProgrammingStore& s, const QString& text) {
  const ScopeFilter filter(s, AllSystems, -1, -1);
  // Matching is by substring after upper-casing. An empty text is contained in every string, so it
  // matches every live placed record.
  const QString wanted = text.toUpper();
  QList<Row> out;
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    const TVTTalkgroupID& t = s.talkgroups[i];
    if (t.Delete || !(t.Name.toUpper().contains(wanted) || t.TGID.toUpper().contains(wanted)))
      continue;
    if (const auto at = filter.place(t.SystemIndex, t.GroupIndex))
      out << filter.talkgroupRow(t, *at);
  }
  for (int i = 0; i < s.channels.size(); ++i) {
    const TVTChannel& c = s.channels[i];
    if (c.Delete ||
        !(c.Name.toUpper().contains(wanted) || scannerToDisplayFreq(c.Frequency).contains(wanted)))
      continue;
    if (const auto at = filter.place(c.SystemIndex, c.GroupIndex))
      out << filter.channelRow(c, *at);
  }
  return out;
}

QByteArray csvOf(const QList<Row>& rows) {
  // Each line ends in CR LF, the text is encoded as UTF-8, and the row index is not written.
  QString text = QStringLiteral("system,group,channel,frequency,tone\r\n");
  for (const Row& r : rows)
    text += csv::line({r.system, r.group, r.name, r.frequency, r.tone}) + QStringLiteral("\r\n");
  return text.toUtf8();
}

} // namespace duplicates
