/*
 * Carries out the programming page's Save actions on the store: system, group, site, bandplan,
 * system type and custom fleet map. Each edit reads its target from the browser's current
 * selection and does nothing when that record is gone. The writes of one edit run inside an
 * EditHistory::Scope, so they form one history step. Afterwards the browser rebuilds the tree or
 * refreshes its captions and selects the edited node again, so the panels show the stored values.
 * writeSystem serves saving, type changes and fleet-map edits, and it also adds the records a
 * trunked system needs.
 */
#include "programmingeditor.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "codes.h"
#include "edithistory.h"
#include "modelcapabilities.h"
#include "programmingbrowser.h"
#include "programmingstore.h"
#include "scannermodel.h"

namespace {

using NodeKind = ProgrammingTreeModel::NodeKind;
using KeyState = SystemPanelState::KeyState;

// The type code of conventional systems. Every other code is handled as trunked.
const QString kConventional = QStringLiteral("CNV");

// The Motorola type II family always runs on fleet map 16.
bool hasFixedFleetMap(const QString& type) {
  return isOneOf(type, {"M82S", "M82P", "M92", "MV2", "MU2", "MOT2", "MP25"});
}

// The browser's mapping reversed: entry 0 ("None") gives -1 and entry k + 1 gives key k, so entry
// 4 gives 3.
qint32 quickKeyOf(int entry) {
  return entry <= 0 ? -1 : entry - 1;
}

// A custom fleet map has one character for each of its eight blocks.
constexpr int kFleetMapBlocks = 8;
// The fleet-map entry that setFleetmap stores when a custom map is saved.
constexpr int kCustomFleetMapEntry = 16;

} // namespace

ProgrammingEditor::ProgrammingEditor(ProgrammingStore& store, ProgrammingBrowser& browser,
                                     const ScannerModel& model, Prompter& prompter, DebugLog& log,
                                     EditHistory& history, QObject* parent)
    : QObject(parent), store_(store), browser_(browser), model_(model), prompter_(prompter),
      log_(log), history_(history) {}

void ProgrammingEditor::log(const QString& message) {
  log_.log(message);
}

bool ProgrammingEditor::confirmDelete(const QString& text) {
  // With warnBeforeDelete_ off, the deletion goes ahead without asking.
  return !warnBeforeDelete_ || prompter_.confirm(text);
}

void ProgrammingEditor::writeSystem(int pos, const SystemPanelValues& v) {
  ProgrammingStore& s = store_;
  const int cs = model_.commandSet;
  // The method works on a copy and replaces the row once, so the table sees a single change. Hold
  // and delay fall back to 0 through integerOr.
  TVTSystem sys = s.systems[pos];
  sys.Name = gridName(v.name);
  sys.QuickKey = quickKeyOf(v.quickKeyEntry);
  sys.Hold = integerOr(v.hold, 0);
  sys.Delay = integerOr(v.delay, 0);
  sys.Lockout = v.lockout ? 1 : 0;
  sys.Skip = v.dataSkip ? 1 : 0;
  // The APCO fields change only when the panel shows an entry for them. Otherwise the stored
  // values stay.
  if (v.apco)
    sys.APCO = *v.apco;
  if (v.apcoThresholdEntry)
    sys.Threshold = *v.apcoThresholdEntry;
  sys.Record = v.recordEntry;
  if (v.typeEntry)
    sys.Type = systemTypeCode(cs, *v.typeEntry);
  QString qk;
  // The quick-key string uses the same encoding showSystem reads: '1' for unticked, '2' for ticked
  // and '0' for greyed.
  for (KeyState k : v.keys)
    qk += k == KeyState::Unticked ? QLatin1Char('1')
          : k == KeyState::Ticked ? QLatin1Char('2')
                                  : QLatin1Char('0');
  sys.QK = qk;
  // The index and type are read before the move below empties sys.
  const qint32 index = sys.Index;
  const QString type = sys.Type;
  s.systems.replace(pos, std::move(sys));
  // Conventional systems get no trunk, bandplan or site records.
  if (type == kConventional)
    return;

  // On BasicHandheld, a trunked system needs a bandplan keyed by its own Index and an undeleted
  // group of type "C" for its trunk frequencies. Each is added only when missing, so repeated
  // saves add nothing.
  if (cs == BasicHandheld) {
    if (s.findBandplan(index) < 0)
      s.bandplans.append({.Index = index, .CommandSet = 1});
    const bool hasFrequencyGroup = s.groups.findFirst([&](const TVTGroup& g) {
      return g.SystemIndex == index && g.Type == QLatin1String("C") && !g.Delete;
    }) >= 0;
    if (!hasFrequencyGroup)
      s.addGroup(index, QStringLiteral("C"), QStringLiteral("Trunk Frequencies"));
  }
  const int t = s.findTrunk(index);
  // An existing trunk record takes the trunk box values. Fixed-fleet-map types store 16 whatever
  // the box says.
  if (t >= 0) {
    s.trunks.modify(t, [&](TVTTrunk& r) {
      r.IDSearchScan = v.trunk.trunkModeEntry;
      r.MotorolaStatus = v.trunk.statusBit ? 1 : 0;
      r.MotorolaEnd = v.trunk.endCode ? 1 : 0;
      r.EDACS = v.trunk.afs ? 1 : 0;
      r.ICall = v.trunk.iCall ? 1 : 0;
      r.CCh = v.trunk.controlChannel ? 1 : 0;
      r.AlertTone = v.trunk.alertEntry;
      r.AlertToneLevel = v.trunk.alertLevelEntry;
      r.FleetMap = hasFixedFleetMap(type) ? 16 : v.trunk.fleetMapEntry;
    });
    return;
  }
  // A system that has just become trunked: a fresh trunk record, not the values the trunk
  // box still shows from whatever was shown before.
  s.trunks.append({.Index = index, .FleetMap = hasFixedFleetMap(type) ? 16 : 0});
  // On AdvancedBase, a newly trunked system gets one site named "New Site", typed LTR for an LTR
  // system, and a bandplan keyed by that site's Index.
  if (cs == AdvancedBase) {
    const int site = s.addSite(index, QStringLiteral("New Site"));
    if (type == QLatin1String("LTR"))
      s.sites.modify(site, [](TVTSite& r) { r.Type = QStringLiteral("LTR"); });
    s.bandplans.append({.Index = s.sites[site].Index, .CommandSet = 2});
  }
}

void ProgrammingEditor::showAgain() {
  const ProgrammingSelection& sel = browser_.selection();
  const TVTSystem* sys = store_.systems.value(sel.systemPosition);
  if (!sys)
    return;
  // The rebuild keeps the system current. select then shows it under the node kind its type now
  // gives.
  browser_.rebuildTree();
  browser_.select(sys->Type == kConventional ? NodeKind::ConventionalSystem
                                             : NodeKind::TrunkedSystem,
                  sys->Index);
}

void ProgrammingEditor::saveSystem(const SystemPanelValues& values) {
  const int pos = browser_.selection().systemPosition;
  if (!store_.systems.value(pos))
    return;
  {
    // Everything up to showAgain forms one history step, "Save system", which ends at the closing
    // brace.
    EditHistory::Scope scope(history_, QStringLiteral("Save system"));
    writeSystem(pos, values);
    showAgain();
  }
}

void ProgrammingEditor::purgeSystemContent(qint32 sys) {
  ProgrammingStore& s = store_;
  // The site indexes are gathered first, because the bandplans of the system's sites are keyed by
  // site Index and must be found once the sites are marked.
  QSet<qint32> sites;
  for (const TVTSite& site : s.sites)
    if (site.SystemIndex == sys)
      sites.insert(site.Index);
  // Records are only marked deleted here. changeSystemType removes them afterwards with purgePrg.
  s.groups.markDeletedWhere([&](const TVTGroup& r) { return r.SystemIndex == sys; });
  s.sites.markDeletedWhere([&](const TVTSite& r) { return r.SystemIndex == sys; });
  s.trunkFrequencies.markDeletedWhere(
      [&](const TVTTrunkFrequency& r) { return r.SystemIndex == sys; });
  s.talkgroups.markDeletedWhere([&](const TVTTalkgroupID& r) { return r.SystemIndex == sys; });
  s.channels.markDeletedWhere([&](const TVTChannel& r) { return r.SystemIndex == sys; });
  // The trunk record and the system's own bandplan are keyed by the system's Index.
  s.trunks.markDeletedWhere([&](const TVTTrunk& r) { return r.Index == sys; });
  s.bandplans.markDeletedWhere(
      [&](const TVTBandplan& r) { return r.Index == sys || sites.contains(r.Index); });
}

bool ProgrammingEditor::changeSystemType(const SystemPanelValues& values) {
  const int pos = browser_.selection().systemPosition;
  const TVTSystem* sys = store_.systems.value(pos);
  // Without a chosen type there is nothing to change, so it returns false.
  if (!sys || !values.typeEntry)
    return false;
  const qint32 index = sys->Index;
  const bool hasContent = store_.channelsOfSystem(index) + store_.talkgroupsOfSystem(index) +
                              store_.sitesOfSystem(index) + store_.groupsOfSystem(index) >
                          0;
  log(hasContent ? QStringLiteral("system has content which needs to be cleaned out.")
                 : QStringLiteral("system does not have any content - can be changed safely."));
  const bool fromConventional = sys->Type == kConventional;
  const bool toConventional = systemTypeCode(model_.commandSet, *values.typeEntry) == kConventional;
  // The count leaves out the trunk record and bandplans. An otherwise empty system is still
  // purged, so it loses them, and writeSystem below makes fresh ones for a trunked type.
  bool purge = !hasContent;
  // A system with content asks first when its type crosses between conventional and any other
  // type. Declining returns false with the store untouched. Between two trunked types nothing is
  // purged.
  if (hasContent && fromConventional && !toConventional) {
    if (!prompter_.confirm(QStringLiteral(
            "If you change the system type to non-conventional, all of the current groups and "
            "channels in this system will be deleted immediately. Proceed?")))
      return false;
    purge = true;
  } else if (hasContent && !fromConventional && toConventional) {
    if (!prompter_.confirm(QStringLiteral(
            "If you change the system type to conventional, all of the current sites, groups and "
            "TGIDs in this system will be deleted immediately. Proceed?")))
      return false;
    purge = true;
  }
  {
    EditHistory::Scope scope(history_, QStringLiteral("Change system type"));
    if (purge) {
      purgeSystemContent(index);
      log(QStringLiteral("changeSys(): Purging deleted items from memory"));
      store_.purgePrg();
    }
    // The purge may have moved the system up its table.
    const int now = store_.findSystem(index);
    if (now >= 0)
      writeSystem(now, values);
    log(QStringLiteral("changeSys(): Done"));
    browser_.rebuildTree();
    // The system is looked up again after the rebuild and selected under the kind its written type
    // gives.
    const TVTSystem* changed = store_.systems.value(store_.findSystem(index));
    if (changed)
      browser_.select(changed->Type == kConventional ? NodeKind::ConventionalSystem
                                                     : NodeKind::TrunkedSystem,
                      index);
  }
  return true;
}

void ProgrammingEditor::saveGroup(const GroupPanelValues& v) {
  const int pos = browser_.selection().groupPosition;
  if (!store_.groups.value(pos))
    return;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Save group"));
    store_.groups.modify(pos, [&](TVTGroup& g) {
      g.Name = gridName(v.name);
      g.QuickKey = quickKeyOf(v.quickKeyEntry);
      g.Lockout = v.lockout ? 1 : 0;
    });
    // Only captions change, since the tree's structure stays the same.
    browser_.refreshCaptions();
    browser_.select(NodeKind::Group, store_.groups[pos].Index);
  }
}

void ProgrammingEditor::saveSite(const SitePanelValues& v) {
  const ProgrammingSelection& sel = browser_.selection();
  const int pos = sel.sitePosition;
  const TVTSystem* sys = store_.systems.value(sel.systemPosition);
  // The site is saved only when it owns the frequency list. Showing a system's own trunk
  // frequencies leaves sitePosition pointing at an earlier site.
  if (!store_.sites.value(pos) || !sys ||
      sel.frequencyOwner != ProgrammingSelection::FrequencyOwner::Site)
    return;
  const QString systemType = sys->Type;
  const qint32 siteIndex = store_.sites[pos].Index;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Save site"));
    store_.sites.modify(pos, [&](TVTSite& r) {
      r.Name = gridName(v.name);
      r.QuickKey = quickKeyOf(v.quickKeyEntry);
      r.Lockout = v.lockout ? 1 : 0;
      // Example: " wfm" becomes "WFM" and is stored only if the model's modulationChoices contains
      // it; otherwise the stored modulation stays.
      const QString modulation = v.modulation.trimmed().toUpper();
      if (model_.capabilities().modulationChoices().contains(modulation))
        r.Modulation = modulation;
      r.CCh = v.controlChannel ? 1 : 0;
      r.Attenuation = v.attenuation ? 1 : 0;
      r.HoldTime = integerOr(v.holdTime, 0);
      // A system type without site types (LTR among them) keeps the site's own type.
      if (!siteTypeCodes(systemType).isEmpty())
        r.Type = siteTypeCode(model_.commandSet, systemType, v.siteTypeEntry);
      if (v.apco)
        r.APCO = *v.apco;
      if (v.apcoThresholdEntry)
        r.Threshold = *v.apcoThresholdEntry;
    });
    // When the bandplan boxes are shown, the site gets a bandplan keyed by its Index if it has
    // none, and then the box values are read into it.
    if (v.bandplan) {
      int b = store_.findBandplan(siteIndex);
      if (b < 0)
        b = store_.bandplans.append({.Index = siteIndex, .CommandSet = 2});
      store_.bandplans.modify(
          b, [&](TVTBandplan& r) { ProgrammingBrowser::readBandplan(r, *v.bandplan); });
    }
    browser_.refreshCaptions();
    browser_.select(NodeKind::Site, siteIndex);
  }
}

void ProgrammingEditor::saveSystemBandplan(const BandplanView& values) {
  // The history step is opened even when the browser ends up writing nothing.
  EditHistory::Scope scope(history_, QStringLiteral("Save bandplan"));
  browser_.saveSystemBandplan(values);
}

QString ProgrammingEditor::customFleetMap() const {
  // The custom map of the selected system's trunk record, or an empty map when there is no record.
  const TVTTrunk* trunk = store_.trunks.value(store_.findTrunk(browser_.selection().systemIndex));
  QString map = trunk ? trunk->CustomFleetMap.toUpper() : QString();
  // The map is padded with '0' and cut to eight characters: "12a" gives "12A00000", a missing
  // record gives "00000000", and ten characters keep the first eight.
  return map.leftJustified(kFleetMapBlocks, QLatin1Char('0'), true);
}

// values is taken by copy so that its fleet-map entry can be set before it is written.
void ProgrammingEditor::setFleetmap(const QString& digits, SystemPanelValues values) {
  const int pos = browser_.selection().systemPosition;
  const TVTSystem* sys = store_.systems.value(pos);
  if (!sys)
    return;
  const int t = store_.findTrunk(sys->Index);
  if (t < 0)
    return;
  // One size code per block, 0 to E.
  QString map = digits.toUpper();
  // The map must have exactly eight characters, each 0 to 9 or A to E after upper-casing.
  // "1234567f" is refused for its F and "1234567" for its length, with nothing written.
  if (map.size() != kFleetMapBlocks)
    return;
  for (QChar c : map)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          (c >= QLatin1Char('A') && c <= QLatin1Char('E'))))
      return;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Edit fleet map"));
    store_.trunks.modify(t, [&](TVTTrunk& r) { r.CustomFleetMap = map; });
    log(QStringLiteral("setFleetmap(): New custom MOT1 fleetmap is ") + map);
    // Points the trunk record at the custom entry, and the rest of the panel values are saved
    // along with it. writeSystem still stores 16 for a fixed-fleet-map type.
    values.trunk.fleetMapEntry = kCustomFleetMapEntry;
    writeSystem(pos, values);
    showAgain();
  }
}
