#pragma once

// The store's relations during an upload, resolved once by position: which groups, sites,
// channels, talkgroups, trunk frequencies, trunks and bandplans belong to which system,
// group or site. When the scanner hands out an index, take() gives it to the record being
// written and its children follow by position, never by matching old index values (two
// records may pass through the same value during a run). A record of the store that holds
// the handed-out index already moves to a fresh one first, its children with it.

#include <QList>
#include <QString>
#include <vector>

class DebugLog;
class ProgrammingStore;

class UploadIndexes {
public:
  enum class Kind { System, Site, Group, Channel, Talkgroup, TrunkFrequency };

  UploadIndexes(ProgrammingStore& store, DebugLog& log);

  // Resolves every relation from the indexes as they are now.
  void build();
  // The scanner gave index n to the record at pos.
  void take(Kind kind, int pos, qint32 n);

  // Where a record belongs (-1 when its parent is not in the store).
  int systemOf(Kind kind, int pos) const;
  // The group or site a leaf belongs to; for a trunk frequency also whether it is a site.
  int parentOf(Kind kind, int pos, bool* isSite = nullptr) const;
  const QList<int>& sitesOf(int systemPos) const { return systemSites_[size_t(systemPos)]; }
  const QList<int>& groupsOf(int systemPos) const { return systemGroups_[size_t(systemPos)]; }
  const QList<int>& trunksOf(int systemPos) const { return systemTrunks_[size_t(systemPos)]; }
  const QList<int>& systemBandplans(int systemPos) const {
    return systemBandplans_[size_t(systemPos)];
  }
  const QList<int>& siteBandplans(int sitePos) const { return siteBandplans_[size_t(sitePos)]; }

private:
  void setIndex(Kind kind, int pos, qint32 n);
  void moveAway(Kind kind, int pos, qint32 n);
  int holder(Kind kind, qint32 n) const;

  ProgrammingStore& store_;
  DebugLog& log_;
  // Children by parent position.
  std::vector<QList<int>> systemGroups_, systemSites_, systemChannels_, systemTalkgroups_,
      systemFrequencies_, systemTrunks_, systemBandplans_;
  std::vector<QList<int>> groupChannels_, groupTalkgroups_, groupFrequencies_;
  std::vector<QList<int>> siteFrequencies_, siteBandplans_;
  // Parents by child position.
  std::vector<int> groupSystem_, siteSystem_, channelSystem_, talkgroupSystem_, frequencySystem_;
  std::vector<int> channelGroup_, talkgroupGroup_, frequencyParent_;
  std::vector<bool> frequencyOnSite_;
};
