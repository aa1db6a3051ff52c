/*
 * Builds position lists that link each system, group and site to its children, and each child back
 * to its parents, from the store's indexes at that moment. It then uses those lists to hand the
 * indexes the scanner gives out to the store's records. build() must run before take(), because
 * setIndex() reads the lists with no range check. The lists hold positions, so they stay right
 * only while the store's tables keep their rows. take() first moves each record that already holds
 * the new index to store.nextIndex() through setIndex(), which rewrites that record's children,
 * and only then sets the index on the record being written.
 */
#include "uploadindexes.h"

#include "base/debuglog.h"
#include "model/programmingstore.h"

namespace {

// Gives one empty child list per row of the table and drops whatever an earlier build() left.
template <class Table> void sized(std::vector<QList<int>>& lists, const Table& table) {
  lists.assign(size_t(table.size()), {});
}

// A child whose parent was not found (-1) goes into no list, so no later index change reaches it.
void add(std::vector<QList<int>>& lists, int parent, int child) {
  if (parent >= 0)
    lists[size_t(parent)].append(child);
}

} // namespace

UploadIndexes::UploadIndexes(ProgrammingStore& store, DebugLog& log) : store_(store), log_(log) {}

void UploadIndexes::build() {
  const ProgrammingStore& s = store_;
  for (auto* lists : {&systemGroups_, &systemSites_, &systemChannels_, &systemTalkgroups_,
                      &systemFrequencies_, &systemTrunks_, &systemBandplans_})
    sized(*lists, s.systems);
  for (auto* lists : {&groupChannels_, &groupTalkgroups_, &groupFrequencies_})
    sized(*lists, s.groups);
  sized(siteFrequencies_, s.sites);
  sized(siteBandplans_, s.sites);

  // groupSystem_ is kept by position as well, because moveAway() uses it to name a group's owning
  // system in the log.
  groupSystem_.assign(size_t(s.groups.size()), -1);
  for (int i = 0; i < s.groups.size(); ++i) {
    groupSystem_[size_t(i)] = s.findSystem(s.groups[i].SystemIndex);
    add(systemGroups_, groupSystem_[size_t(i)], i);
  }
  siteSystem_.assign(size_t(s.sites.size()), -1);
  for (int i = 0; i < s.sites.size(); ++i) {
    siteSystem_[size_t(i)] = s.findSystem(s.sites[i].SystemIndex);
    add(systemSites_, siteSystem_[size_t(i)], i);
  }
  // A trunk record stores its system's index as its own Index, so it is looked up among systems
  // and follows the system's new index later.
  for (int i = 0; i < s.trunks.size(); ++i)
    add(systemTrunks_, s.findSystem(s.trunks[i].Index), i);
  // A bandplan names its site (command set 2) or its system (command set 1).
  for (int i = 0; i < s.bandplans.size(); ++i) {
    // Sites are tried first. A bandplan whose index no site holds is filed under the system with
    // that index, or nowhere when neither matches.
    const int site = s.findSite(s.bandplans[i].Index);
    if (site >= 0)
      add(siteBandplans_, site, i);
    else
      add(systemBandplans_, s.findSystem(s.bandplans[i].Index), i);
  }
  channelSystem_.assign(size_t(s.channels.size()), -1);
  channelGroup_.assign(size_t(s.channels.size()), -1);
  for (int i = 0; i < s.channels.size(); ++i) {
    channelSystem_[size_t(i)] = s.findSystem(s.channels[i].SystemIndex);
    channelGroup_[size_t(i)] = s.findGroup(s.channels[i].GroupIndex);
    add(systemChannels_, channelSystem_[size_t(i)], i);
    add(groupChannels_, channelGroup_[size_t(i)], i);
  }
  talkgroupSystem_.assign(size_t(s.talkgroups.size()), -1);
  talkgroupGroup_.assign(size_t(s.talkgroups.size()), -1);
  for (int i = 0; i < s.talkgroups.size(); ++i) {
    talkgroupSystem_[size_t(i)] = s.findSystem(s.talkgroups[i].SystemIndex);
    talkgroupGroup_[size_t(i)] = s.findGroup(s.talkgroups[i].GroupIndex);
    add(systemTalkgroups_, talkgroupSystem_[size_t(i)], i);
    add(groupTalkgroups_, talkgroupGroup_[size_t(i)], i);
  }
  // A trunk frequency sits under a site (command set 2) or a group (command set 1).
  frequencySystem_.assign(size_t(s.trunkFrequencies.size()), -1);
  frequencyParent_.assign(size_t(s.trunkFrequencies.size()), -1);
  frequencyOnSite_.assign(size_t(s.trunkFrequencies.size()), false);
  for (int i = 0; i < s.trunkFrequencies.size(); ++i) {
    const TVTTrunkFrequency& t = s.trunkFrequencies[i];
    frequencySystem_[size_t(i)] = s.findSystem(t.SystemIndex);
    add(systemFrequencies_, frequencySystem_[size_t(i)], i);
    // GroupIndex is tried as a site index first and only then as a group. The frequency is filed
    // in siteFrequencies_ or groupFrequencies_ to match, and a GroupIndex matching neither leaves
    // its parent at -1.
    const int site = s.findSite(t.GroupIndex);
    if (site >= 0) {
      frequencyParent_[size_t(i)] = site;
      frequencyOnSite_[size_t(i)] = true;
      add(siteFrequencies_, site, i);
    } else {
      frequencyParent_[size_t(i)] = s.findGroup(t.GroupIndex);
      add(groupFrequencies_, frequencyParent_[size_t(i)], i);
    }
  }
}

int UploadIndexes::systemOf(Kind kind, int pos) const {
  const auto at = [pos](const std::vector<int>& v) {
    return pos >= 0 && size_t(pos) < v.size() ? v[size_t(pos)] : -1;
  };
  switch (kind) {
  case Kind::System:
    // A system is its own system, and pos is returned without a range check.
    return pos;
  case Kind::Site:
    return at(siteSystem_);
  case Kind::Group:
    return at(groupSystem_);
  case Kind::Channel:
    return at(channelSystem_);
  case Kind::Talkgroup:
    return at(talkgroupSystem_);
  case Kind::TrunkFrequency:
    return at(frequencySystem_);
  }
  return -1;
}

int UploadIndexes::parentOf(Kind kind, int pos, bool* isSite) const {
  // The flag is cleared first, so it reads false for every kind except a trunk frequency filed
  // under a site.
  if (isSite)
    *isSite = false;
  const auto at = [pos](const std::vector<int>& v) {
    return pos >= 0 && size_t(pos) < v.size() ? v[size_t(pos)] : -1;
  };
  switch (kind) {
  case Kind::Channel:
    return at(channelGroup_);
  case Kind::Talkgroup:
    return at(talkgroupGroup_);
  case Kind::TrunkFrequency:
    if (isSite && pos >= 0 && size_t(pos) < frequencyOnSite_.size())
      *isSite = frequencyOnSite_[size_t(pos)];
    return at(frequencyParent_);
  default:
    // Systems, sites and groups have no group parent, so their system stands in. For example,
    // parentOf(Kind::Site, 2) returns the system position of site 2.
    return systemOf(kind, pos);
  }
}

// Maps index n to the position of the record of that kind that holds it, through the store's find
// functions. A result below zero means none.
int UploadIndexes::holder(Kind kind, qint32 n) const {
  const ProgrammingStore& s = store_;
  switch (kind) {
  case Kind::System:
    return s.findSystem(n);
  case Kind::Site:
    return s.findSite(n);
  case Kind::Group:
    return s.findGroup(n);
  case Kind::Channel:
    return s.findChannel(n);
  case Kind::Talkgroup:
    return s.findTalkgroup(n);
  case Kind::TrunkFrequency:
    return s.findTrunkFrequency(n);
  }
  return -1;
}

void UploadIndexes::take(Kind kind, int pos, qint32 n) {
  // Indexes are unique across the tables: whatever else holds n moves out of the way.
  for (Kind other : {Kind::Channel, Kind::Talkgroup, Kind::TrunkFrequency, Kind::Group,
                     Kind::System, Kind::Site}) {
    // The holder is looked up again after each move, and the loop ends when none is left or the
    // holder found is the record being written. Example: the scanner gives 42 to channel 3 while
    // group 1 holds 42. Group 1 moves to nextIndex(), say 900, and its channels, talkgroups and
    // trunk frequencies take GroupIndex 900. Then channel 3 gets 42.
    for (int p = holder(other, n); p >= 0 && !(other == kind && p == pos); p = holder(other, n))
      moveAway(other, p, n);
  }
  setIndex(kind, pos, n);
}

void UploadIndexes::moveAway(Kind kind, int pos, qint32 n) {
  ProgrammingStore& s = store_;
  const qint32 b = s.nextIndex();
  const QString tail = QStringLiteral("Collision, using %1 already, moving to %2").arg(n).arg(b);
  switch (kind) {
  case Kind::Channel:
    log_.log(QStringLiteral("checkChannelIndex(cnv): ") + tail);
    break;
  case Kind::Talkgroup:
    log_.log(QStringLiteral("checkTGIDIndex(tgid): ") + tail);
    break;
  case Kind::TrunkFrequency:
    log_.log(QStringLiteral("checkTFreqIndex(tfreq): ") + tail);
    break;
  case Kind::Group: {
    // The owner comes from the position lists, not from the group's SystemIndex. Its name is left
    // empty when the group's system was not found.
    const TVTSystem* owner = s.systems.value(groupSystem_[size_t(pos)]);
    log_.log(QStringLiteral("checkGroupIndex(): Collision, using %1 already for group ").arg(n) +
             s.groups[pos].Name + QStringLiteral(" which belongs to system ") +
             (owner ? owner->Name : QString()) + QStringLiteral(", moving to %1").arg(b));
    break;
  }
  case Kind::System:
    log_.log(QStringLiteral("checkSystemIndex(): ") + tail);
    break;
  case Kind::Site:
    log_.log(QStringLiteral("checkSiteIndex(): ") + tail);
    break;
  }
  // Goes through setIndex(), so the moved record's children follow it to b.
  setIndex(kind, pos, b);
}

void UploadIndexes::setIndex(Kind kind, int pos, qint32 n) {
  ProgrammingStore& s = store_;
  const size_t p = size_t(pos);
  switch (kind) {
  case Kind::System:
    // The old index is kept in previousIndex before it is replaced. Every child list of the system
    // is then rewritten by position.
    s.systems.modify(pos, [n](TVTSystem& r) {
      r.previousIndex = r.Index;
      r.Index = n;
    });
    for (int g : systemGroups_[p])
      s.groups.modify(g, [n](TVTGroup& r) { r.SystemIndex = n; });
    for (int x : systemSites_[p])
      s.sites.modify(x, [n](TVTSite& r) { r.SystemIndex = n; });
    for (int c : systemChannels_[p])
      s.channels.modify(c, [n](TVTChannel& r) { r.SystemIndex = n; });
    for (int t : systemTalkgroups_[p])
      s.talkgroups.modify(t, [n](TVTTalkgroupID& r) { r.SystemIndex = n; });
    for (int f : systemFrequencies_[p])
      s.trunkFrequencies.modify(f, [n](TVTTrunkFrequency& r) { r.SystemIndex = n; });
    // Trunks and the system's own bandplans use the system's index as their Index, so that field
    // changes rather than a SystemIndex.
    for (int t : systemTrunks_[p])
      s.trunks.modify(t, [n](TVTTrunk& r) { r.Index = n; });
    for (int b : systemBandplans_[p])
      s.bandplans.modify(b, [n](TVTBandplan& r) { r.Index = n; });
    break;
  case Kind::Site:
    s.sites.modify(pos, [n](TVTSite& r) {
      r.previousIndex = r.Index;
      r.Index = n;
    });
    // A site's trunk frequencies hold the site's index in GroupIndex, and its bandplans use it as
    // their Index.
    for (int f : siteFrequencies_[p])
      s.trunkFrequencies.modify(f, [n](TVTTrunkFrequency& r) { r.GroupIndex = n; });
    for (int b : siteBandplans_[p])
      s.bandplans.modify(b, [n](TVTBandplan& r) { r.Index = n; });
    break;
  case Kind::Group:
    s.groups.modify(pos, [n](TVTGroup& r) {
      r.previousIndex = r.Index;
      r.Index = n;
    });
    for (int c : groupChannels_[p])
      s.channels.modify(c, [n](TVTChannel& r) { r.GroupIndex = n; });
    for (int t : groupTalkgroups_[p])
      s.talkgroups.modify(t, [n](TVTTalkgroupID& r) { r.GroupIndex = n; });
    for (int f : groupFrequencies_[p])
      s.trunkFrequencies.modify(f, [n](TVTTrunkFrequency& r) { r.GroupIndex = n; });
    break;
  case Kind::Channel:
    s.channels.modify(pos, [n](TVTChannel& r) {
      r.previousIndex = r.Index;
      r.Index = n;
    });
    break;
  case Kind::Talkgroup:
    s.talkgroups.modify(pos, [n](TVTTalkgroupID& r) {
      r.previousIndex = r.Index;
      r.Index = n;
    });
    break;
  case Kind::TrunkFrequency:
    // Unlike the other kinds, a trunk frequency keeps no previousIndex.
    s.trunkFrequencies.modify(pos, [n](TVTTrunkFrequency& r) { r.Index = n; });
    break;
  }
}
