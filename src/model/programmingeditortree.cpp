// The tree's commands: new systems, groups and sites, deleting with everything that
// belongs to a node, moving a group, and giving out or clearing quick keys.

#include "base/prompter.h"
#include "edithistory.h"
#include "modelcapabilities.h"
#include "programmingbrowser.h"
#include "programmingeditor.h"
#include "programmingstore.h"
#include "scannermodel.h"

namespace {

using NodeKind = ProgrammingTreeModel::NodeKind;

// A system whose Type is this text counts as conventional. Every other Type is treated as trunked
// by newGroup, newSite and deleteNode.
const QString kConventional = QStringLiteral("CNV");

// Gives records quick keys one after another: first, first + 1, ... up to last, then wrap
// (a key after last) and then none.
class KeyDealer {
public:
  // Example: KeyDealer(1, 9, 0) deals 1, 2, ..., 9, then 0 once, then -1 on every later call.
  KeyDealer(int first, int last, std::optional<int> wrap = std::nullopt)
      : next_(first), last_(last), wrap_(wrap) {}
  qint32 deal() {
    if (next_ <= last_)
      return next_++;
    if (wrap_)
      return *std::exchange(wrap_, std::nullopt);
    return -1;
  }
  // The next record gets the key this one got.
  void repeat() { --next_; }

private:
  // Next key to hand out from the range.
  int next_;
  // Last key of the range, inclusive.
  int last_;
  // One extra key dealt after the range; it is cleared once used.
  std::optional<int> wrap_;
};

} // namespace

// The system's group and site indices are collected first. This lets channels, talkgroups,
// frequencies and bandplans tied to the system only through a group or site be marked as well. The
// trunk record is matched by the system's own index, and a trunk frequency's GroupIndex may hold
// either a site or a group.
void ProgrammingEditor::markSystem(qint32 sys) {
  ProgrammingStore& s = store_;
  QSet<qint32> groups, sites;
  for (const TVTGroup& g : s.groups)
    if (g.SystemIndex == sys)
      groups.insert(g.Index);
  for (const TVTSite& site : s.sites)
    if (site.SystemIndex == sys)
      sites.insert(site.Index);
  s.systems.markDeletedWhere([&](const TVTSystem& r) { return r.Index == sys; });
  s.trunks.markDeletedWhere([&](const TVTTrunk& r) { return r.Index == sys; });
  s.groups.markDeletedWhere([&](const TVTGroup& r) { return r.SystemIndex == sys; });
  s.channels.markDeletedWhere(
      [&](const TVTChannel& r) { return r.SystemIndex == sys || groups.contains(r.GroupIndex); });
  s.talkgroups.markDeletedWhere([&](const TVTTalkgroupID& r) {
    return r.SystemIndex == sys || groups.contains(r.GroupIndex);
  });
  s.sites.markDeletedWhere([&](const TVTSite& r) { return r.SystemIndex == sys; });
  s.trunkFrequencies.markDeletedWhere([&](const TVTTrunkFrequency& r) {
    return r.SystemIndex == sys || sites.contains(r.GroupIndex) || groups.contains(r.GroupIndex);
  });
  // A bandplan belongs to its system (command set 1) or to one of its sites (command set 2).
  s.bandplans.markDeletedWhere(
      [&](const TVTBandplan& r) { return r.Index == sys || sites.contains(r.Index); });
}

// This marks the site, the trunk frequencies whose GroupIndex is the site, and the bandplan keyed
// by the site's index. The system itself is untouched.
void ProgrammingEditor::markSite(qint32 site) {
  store_.sites.markDeletedWhere([&](const TVTSite& r) { return r.Index == site; });
  store_.trunkFrequencies.markDeletedWhere(
      [&](const TVTTrunkFrequency& r) { return r.GroupIndex == site; });
  store_.bandplans.markDeletedWhere([&](const TVTBandplan& r) { return r.Index == site; });
}

// This marks the group and every channel, talkgroup and trunk frequency whose GroupIndex is the
// group.
void ProgrammingEditor::markGroup(qint32 group) {
  store_.groups.markDeletedWhere([&](const TVTGroup& r) { return r.Index == group; });
  store_.channels.markDeletedWhere([&](const TVTChannel& r) { return r.GroupIndex == group; });
  store_.talkgroups.markDeletedWhere(
      [&](const TVTTalkgroupID& r) { return r.GroupIndex == group; });
  store_.trunkFrequencies.markDeletedWhere(
      [&](const TVTTrunkFrequency& r) { return r.GroupIndex == group; });
}

// A new system is always conventional. Its name is the default name plus the number of systems
// before the add, counting marked ones. For example, with 3 systems in the table it gets the
// default name followed by 3.
void ProgrammingEditor::newSystem() {
  qint32 index = -1;
  {
    EditHistory::Scope scope(history_, QStringLiteral("New system"));
    const int count = store_.systems.size();
    const int pos =
        store_.addSystem(kConventional, store_.defaults.systemName + QString::number(count));
    index = store_.systems[pos].Index;
    // Showing a system settles its group quick-key text: part of the same step.
    browser_.select(NodeKind::ConventionalSystem, index);
  }
}

// With no system selected this does nothing. The group's type letter follows the system: C for
// conventional, T for any other type. Its name is the default plus the table's group count.
void ProgrammingEditor::newGroup() {
  const TVTSystem* sys = store_.systems.value(browser_.selection().systemPosition);
  if (!sys)
    return;
  const qint32 system = sys->Index;
  const QString type = sys->Type == kConventional ? QStringLiteral("C") : QStringLiteral("T");
  qint32 index = -1;
  {
    EditHistory::Scope scope(history_, QStringLiteral("New group"));
    const int count = store_.groups.size();
    const int pos =
        store_.addGroup(system, type, store_.defaults.groupName + QString::number(count));
    index = store_.groups[pos].Index;
    browser_.select(NodeKind::Group, index);
  }
}

// From the tree, a conventional system is refused with an error. From the menu, anything but a
// trunked system under AdvancedBase returns silently. The number in a tree-made site's name is the
// site count across all systems, not only this one.
void ProgrammingEditor::newSite(bool fromTree) {
  const TVTSystem* sys = store_.systems.value(browser_.selection().systemPosition);
  if (!sys)
    return;
  const bool trunked = sys->Type != kConventional;
  if (fromTree && !trunked) {
    prompter_.error(QStringLiteral("Sites can only be added to trunked systems."));
    return;
  }
  if (!trunked || (!fromTree && model_.commandSet != AdvancedBase))
    return;
  const qint32 system = sys->Index;
  qint32 index = -1;
  {
    EditHistory::Scope scope(history_, QStringLiteral("New site"));
    const int pos =
        fromTree ? store_.addSite(system, QStringLiteral("New Site %1").arg(store_.sites.size()))
                 : store_.addDefaultSite(system);
    index = store_.sites[pos].Index;
    browser_.select(NodeKind::Site, index);
  }
}

// The trunk-frequency node is refused. Under AdvancedBase, a site of a MOT2 system is refused when
// the system has one site or fewer. parentSystem is the record index of the node's parent, used
// both for that check and to reselect the system after a site or group is deleted.
void ProgrammingEditor::deleteNode(const QModelIndex& node) {
  ProgrammingTreeModel& tree = browser_.tree();
  if (!node.isValid())
    return;
  const NodeKind kind = tree.kind(node);
  const qint32 index = tree.recordIndex(node);
  if (kind == NodeKind::TrunkFrequencies) {
    prompter_.information(QStringLiteral("This item cannot be deleted"));
    return;
  }
  const qint32 parentSystem = tree.recordIndex(node.parent());
  if (kind == NodeKind::Site) {
    const TVTSystem* sys = store_.systems.value(store_.findSystem(parentSystem));
    if (model_.commandSet == AdvancedBase && sys && sys->Type == QLatin1String("MOT2") &&
        store_.sitesOfSystem(sys->Index) <= 1) {
      prompter_.error(QStringLiteral(
          "This item cannot be deleted - You must have at least one site in this system."));
      return;
    }
  }
  if (!confirmDelete(QStringLiteral("Really delete?")))
    return;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Delete"));
    switch (kind) {
    case NodeKind::ConventionalSystem:
    case NodeKind::TrunkedSystem:
      log(QStringLiteral("reqDelSys: %1").arg(store_.findSystem(index)));
      markSystem(index);
      break;
    case NodeKind::Site:
      markSite(index);
      break;
    case NodeKind::Group:
      log(QStringLiteral("reqDelGrp: %1").arg(store_.findGroup(index)));
      markGroup(index);
      break;
    case NodeKind::TrunkFrequencies:
      break;
    }
    browser_.rebuildTree();
    if (kind == NodeKind::Site || kind == NodeKind::Group) {
      const TVTSystem* sys = store_.systems.value(store_.findSystem(parentSystem));
      if (sys)
        browser_.select(sys->Type == kConventional ? NodeKind::ConventionalSystem
                                                   : NodeKind::TrunkedSystem,
                        sys->Index, true);
    }
  }
}

// The group and its records must come from a system with the same Type text as the target. The
// group's SystemIndex and the SystemIndex of every channel and talkgroup in it are rewritten.
// GroupIndex values stay as they are.
void ProgrammingEditor::moveGroupToSystem(qint32 groupIndex, qint32 systemIndex) {
  const int g = store_.findGroup(groupIndex);
  const TVTSystem* target = store_.systems.value(store_.findSystem(systemIndex));
  if (g < 0 || !target)
    return;
  const TVTSystem* present = store_.systems.value(store_.findSystem(store_.groups[g].SystemIndex));
  if (!present || present->Type != target->Type) {
    prompter_.error(QStringLiteral("You cannot move a group to a system of a different type"));
    return;
  }
  {
    EditHistory::Scope scope(history_, QStringLiteral("Move group"));
    store_.groups.modify(g, [&](TVTGroup& r) { r.SystemIndex = systemIndex; });
    for (int i = 0; i < store_.channels.size(); ++i)
      if (store_.channels[i].GroupIndex == groupIndex)
        store_.channels.modify(i, [&](TVTChannel& r) { r.SystemIndex = systemIndex; });
    for (int i = 0; i < store_.talkgroups.size(); ++i)
      if (store_.talkgroups[i].GroupIndex == groupIndex)
        store_.talkgroups.modify(i, [&](TVTTalkgroupID& r) { r.SystemIndex = systemIndex; });
    browser_.rebuildTree();
  }
}

// Systems get keys from 0 up to systemQuickKeys across the whole table. Group and site keys start
// again for each system.
void ProgrammingEditor::autoAssignQuickKeys() {
  if (!prompter_.confirm(QStringLiteral("Are you sure you want to auto-assign all quick keys? This "
                                        "action cannot be undone, any existing quick keys will be "
                                        "replaced!")))
    return;
  const ModelCapabilities caps = model_.capabilities();
  {
    EditHistory::Scope scope(history_, QStringLiteral("Auto-assign quick keys"));
    // Records with the deleted mark are gone for the user: they take no key and leave none
    // unused.
    KeyDealer systemKeys(0, caps.systemQuickKeys());
    for (int i = 0; i < store_.systems.size(); ++i) {
      if (store_.systems[i].Delete)
        continue;
      const qint32 sys = store_.systems[i].Index;
      store_.systems.modify(i, [&](TVTSystem& r) { r.QuickKey = systemKeys.deal(); });
      // Groups 1 to 9, then 0: the tenth key of a row of ten.
      KeyDealer groupKeys(1, caps.groupQuickKeys(), 0);
      bool first = true;
      for (int g = 0; g < store_.groups.size(); ++g) {
        if (store_.groups[g].Delete || store_.groups[g].SystemIndex != sys)
          continue;
        store_.groups.modify(g, [&](TVTGroup& r) { r.QuickKey = groupKeys.deal(); });
        // With command set 1 the count starts again after the first group.
        if (first && model_.commandSet == BasicHandheld)
          groupKeys.repeat();
        first = false;
      }
      KeyDealer siteKeys(1, caps.siteQuickKeys());
      for (int s = 0; s < store_.sites.size(); ++s)
        if (!store_.sites[s].Delete && store_.sites[s].SystemIndex == sys)
          store_.sites.modify(s, [&](TVTSite& r) { r.QuickKey = siteKeys.deal(); });
    }
    browser_.rebuildTree();
  }
}

// Every record is set to -1, including those with the deleted mark. This is the same value
// KeyDealer hands out once its keys run out.
void ProgrammingEditor::eraseQuickKeys() {
  if (!prompter_.confirm(
          QStringLiteral("Are you sure you want to clear all quick keys? This action cannot be "
                         "undone!")))
    return;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Erase quick keys"));
    for (int i = 0; i < store_.systems.size(); ++i)
      store_.systems.modify(i, [](TVTSystem& r) { r.QuickKey = -1; });
    for (int i = 0; i < store_.groups.size(); ++i)
      store_.groups.modify(i, [](TVTGroup& r) { r.QuickKey = -1; });
    for (int i = 0; i < store_.sites.size(); ++i)
      store_.sites.modify(i, [](TVTSite& r) { r.QuickKey = -1; });
    browser_.rebuildTree();
  }
}
