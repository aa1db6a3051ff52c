/*
 * Turns a tree selection into panel states, grid contents and menu states for the programming
 * page. It keeps a ProgrammingSelection that names the current system, group and site by table
 * position and by record index. display picks one show method by node kind. Each show method finds
 * the node's records in the store, fills the selection, points the grid at the node's rows, sets
 * the menus and emits one panel-state signal. rebuildTree and sortTree replace or re-order the
 * tree between the signals that let views keep their expanded nodes, and then show the last shown
 * node again by its kind and record index. sortGrid runs on the grid's sort request and makes a
 * sorted order last by moving records in the store.
 */
#include "programmingbrowser.h"

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "codes.h"
#include "scannermodel.h"

namespace {

using NodeKind = ProgrammingTreeModel::NodeKind;
using KeyState = SystemPanelState::KeyState;

// A negative stored quick key means "None" at entry 0, and key k sits at entry k + 1: key 3 gives
// entry 4, and -1 gives 0.
int quickKeyEntry(qint32 quickKey) {
  return quickKey < 0 ? 0 : quickKey + 1;
}

// The scanner form is the whole-number part zero-padded to eight digits, so 1234.9 becomes
// "00001234", before scannerToDisplayFreq turns it into display text.
QString frequencyText(double value) {
  return scannerToDisplayFreq(QStringLiteral("%1").arg(qint64(value), 8, 10, QLatin1Char('0')));
}

// The way back from frequencyText for text typed into the panels. Spaces around the text are
// dropped, and text that does not convert to a number reads as 0.
double frequencyValue(const QString& text) {
  return displayToScannerFreqUnchecked(text.trimmed()).toDouble();
}

} // namespace

ProgrammingBrowser::ProgrammingBrowser(ProgrammingStore& store, const ScannerModel& model,
                                       DebugLog& log, StatusBoard& status, QObject* parent)
    : QObject(parent), store_(store), model_(model), log_(log), status_(status), tree_(store, this),
      grid_(store, this) {
  // Grid sort requests go straight to sortGrid, which makes the sorted order last in the store.
  connect(&grid_, &ProgrammingGridModel::sortRequested, this, &ProgrammingBrowser::sortGrid);
}

void ProgrammingBrowser::log(const QString& message) {
  log_.log(message);
}

BandplanView ProgrammingBrowser::bandplanView(double b1, double b2, double b3, double s1, double s2,
                                              double s3, double o1, double o2, double o3) {
  // Offsets are shown as plain numbers with up to 15 significant digits, not as frequencies.
  const auto number = [](double v) { return QString::number(v, 'g', 15); };
  return {{frequencyText(b1), frequencyText(b2), frequencyText(b3)},
          {frequencyText(s1), frequencyText(s2), frequencyText(s3)},
          {number(o1), number(o2), number(o3)}};
}

void ProgrammingBrowser::rebuildTree(ProgrammingStore::TreeRebuild how) {
  Q_EMIT aboutToRebuildTree(how);
  // The record indexes are kept before the selection is cleared, because table positions may shift
  // and the tree's nodes are replaced.
  const qint32 system = selection_.systemIndex;
  const qint32 group = selection_.groupIndex;
  selection_ = ProgrammingSelection{};
  tree_.rebuild();
  // The last sortTree call has already turned nextDescending_ round, so its negation is the
  // direction that sort used, and the rebuilt tree keeps the order the user sees.
  if (sort_ != ProgrammingTreeModel::Sort::Unsorted)
    tree_.sortNodes(sort_, !nextDescending_, [this](const QString& line) { log(line); });
  grid_.clear();
  ProgrammingStore& s = store_;
  // The system is restored only when its record still exists. The group fields are restored only
  // when the group is found, and otherwise stay at -1.
  if (s.findSystem(system) >= 0) {
    setSystem(system);
    const int g = s.findGroup(group);
    if (g >= 0) {
      selection_.groupPosition = g;
      selection_.groupIndex = group;
    }
  }
  // The menus and panels start as if nothing were selected. The display call below turns them on
  // again when the shown node is found.
  setNodeMenus(false);
  Q_EMIT nothingShown();
  Q_EMIT countsChanged(tree_.countsLine());
  // The grid held table positions of the old tables: it shows the same node again, read
  // afresh, when that node is still there.
  const std::optional<ShownNode> shown = std::exchange(shown_, std::nullopt);
  // display sets shown_ again. When the node is gone, shown_ stays empty and shownNode returns an
  // invalid index.
  if (shown) {
    const QModelIndex node = tree_.find(shown->kind, shown->index);
    if (node.isValid())
      display(node);
  }
  Q_EMIT treeRebuilt(how);
}

void ProgrammingBrowser::refreshCaptions() {
  tree_.refreshCaptions();
  Q_EMIT countsChanged(tree_.countsLine());
}

void ProgrammingBrowser::setSystem(qint32 index) {
  // When the record is missing the position is -1, and the index is set to -1 with it, so the pair
  // never names a record the table lacks.
  selection_.systemPosition = store_.findSystem(index);
  selection_.systemIndex = selection_.systemPosition >= 0 ? index : -1;
}

// Only records the mode and updates menus_. The signal goes out with the setNodeMenus call that
// each caller makes afterwards.
void ProgrammingBrowser::setGridMenus(GridMode mode) {
  selection_.mode = mode;
  // Tone, modulation and duplex apply to channel rows only. Tuning applies to every mode but
  // talkgroups, and copy and move to every mode but trunk frequencies.
  menus_.setToneAndModulation = mode == dtChannel;
  menus_.duplex = mode == dtChannel;
  menus_.tune = mode != dtTGID;
  menus_.copyAndMove = mode != dtTrunkFreq;
}

void ProgrammingBrowser::setNodeMenus(bool selected) {
  menus_.newSystem = true;
  menus_.newGroup = selected;
  menus_.deleteNode = selected;
  // New Site is offered only on the AdvancedBase command set, the same set on which the editor
  // gives a newly trunked system a site.
  menus_.newSite = selected && model_.commandSet == AdvancedBase;
  Q_EMIT menuStatesChanged(menus_);
}

void ProgrammingBrowser::display(const QModelIndex& node) {
  // An invalid index turns the node menus off and forgets the shown node. The panels and the grid
  // keep what they show.
  if (!node.isValid()) {
    setNodeMenus(false);
    shown_.reset();
    return;
  }
  // Kind and record index are kept rather than the QModelIndex, because they still name the node
  // after rebuildTree or a sort replaces the tree's nodes.
  shown_ = ShownNode{tree_.kind(node), tree_.recordIndex(node)};
  switch (tree_.kind(node)) {
  case NodeKind::ConventionalSystem:
  case NodeKind::TrunkedSystem:
    showSystem(node);
    break;
  case NodeKind::Group:
    showGroup(node);
    break;
  case NodeKind::Site:
    showSite(node);
    break;
  case NodeKind::TrunkFrequencies:
    showSystemFrequencies(node);
    break;
  }
}

void ProgrammingBrowser::showSystem(const QModelIndex& node) {
  ProgrammingStore& s = store_;
  // The node's record index is the system's Index. The method returns with nothing changed when
  // that system is no longer in the table.
  const int pos = s.findSystem(tree_.recordIndex(node));
  if (pos < 0)
    return;
  const TVTSystem& sys = s.systems[pos];
  const ScannerModel& model = model_;
  setSystem(sys.Index);
  // A selected system has no selected group. The site fields keep their earlier values.
  selection_.groupPosition = -1;
  selection_.groupIndex = -1;
  log(QStringLiteral("selected system: %1").arg(pos));
  log(QStringLiteral("sysClick(): sysIdx: %1/%2 grpIdx: %3/%4")
          .arg(pos)
          .arg(sys.Index)
          .arg(selection_.groupPosition)
          .arg(selection_.groupIndex));

  SystemPanelState st;
  const QStringList typeNames = systemTypeNames(model.commandSet);
  const bool trunkingModel = model.capabilities().trunking;
  // On models without trunking the type is always entry 0. The caption takes the name at that
  // entry, or an empty name when the list is shorter.
  st.typeEntry = trunkingModel ? systemTypePosition(model.commandSet, sys.Type) : 0;
  st.caption = QStringLiteral("System Properties - ") + sys.Name + QStringLiteral(" (") +
               typeNames.value(st.typeEntry) + QLatin1Char(')');
  st.name = sys.Name;
  st.quickKeyEntry = quickKeyEntry(sys.QuickKey);
  st.hold = sys.Hold;
  st.delay = sys.Delay;
  st.lockout = sys.Lockout == 1;
  st.dataSkip = sys.Skip == 1;
  st.recordEntry = sys.Record;
  // The trunk box appears for any type past entry 0. The controls inside it are set below only
  // when a trunk record exists.
  st.showTrunkBox = st.typeEntry >= 1;
  // The quick-key box always shows on the BasicHandheld command set; otherwise it shows only for
  // conventional systems.
  st.showQuickKey = model.commandSet == BasicHandheld || sys.Type == QLatin1String("CNV");
  st.showRecord = model.commandSet == AdvancedBase;

  // Only when a trunk record is found are the box values and the optional visibilities filled.
  // Without one they stay nullopt, so those controls keep their previous state.
  if (const TVTTrunk* trunk = s.trunks.value(s.findTrunk(sys.Index))) {
    st.hasTrunk = true;
    st.trunk.trunkModeEntry = trunk->IDSearchScan;
    st.trunk.statusBit = trunk->MotorolaStatus == 1;
    st.trunk.endCode = trunk->MotorolaEnd == 1;
    st.trunk.afs = trunk->EDACS == 1;
    st.trunk.iCall = trunk->ICall == 1;
    st.trunk.controlChannel = trunk->CCh == 1;
    st.trunk.alertEntry = trunk->AlertTone;
    st.trunk.alertLevelEntry = trunk->AlertToneLevel;
    st.trunk.fleetMapEntry = trunk->FleetMap;
    st.apco = sys.APCO;
    st.apcoThresholdEntry = sys.Threshold;
    st.showApco = model.capabilities().apco &&
                  isOneOf(sys.Type, {"MOT2", "M82S", "M82P", "M92", "MV2", "MU2", "MP25"});
    st.showAfs = isOneOf(sys.Type, {"EDN", "EDW", "EDS", "EDC"});
    // A hidden AFS box is also unticked, so a Save for a type that does not show it writes 0 to
    // the EDACS flag.
    if (!*st.showAfs)
      st.trunk.afs = false;
    st.showFleetMap = isOneOf(sys.Type, {"MOT1", "M81S", "M81P"});
    // LTR is the only type that hides the Motorola options.
    st.showMotorolaOptions = sys.Type != QLatin1String("LTR");
  }

  // Group quick keys 1 to 9, then 0 at the tenth place.
  QString qk;
  // Boxes 0 to 8 are keys 1 to 9, and box 9 is key 0. Positions past the end of QK read as a null
  // character, which keeps the box's last state.
  for (int i = 0; i < 10; ++i) {
    const qint32 key = i < 9 ? i + 1 : 0;
    const QChar c = i < sys.QK.size() ? sys.QK.at(i) : QChar();
    QString holder;
    bool held = false;
    // The loop does not stop at the first match. When several groups of the system hold one key,
    // the last one in table order names the hint.
    for (const TVTGroup& g : s.groups) {
      if (g.SystemIndex == sys.Index && g.QuickKey == key) {
        holder = g.Name;
        held = true;
      }
    }
    st.keyHints[size_t(i)] = held ? holder : QStringLiteral("Not Assigned");
    // The state starts from the state this box had for the previously shown system. It survives
    // only when the character is not '0', '1' or '2'.
    KeyState state = lastKeys_[size_t(i)];
    if (held && (c == QLatin1Char('0') || c == QLatin1Char('1')))
      state = KeyState::Unticked;
    else if (held && c == QLatin1Char('2'))
      state = KeyState::Ticked;
    else if (!held && (c == QLatin1Char('0') || c == QLatin1Char('1') || c == QLatin1Char('2')))
      state = KeyState::Greyed;
    st.keys[size_t(i)] = state;
    lastKeys_[size_t(i)] = state;
    // Example: QK "2100000000" with groups on keys 1 and 3 gives Ticked, Greyed, Unticked and
    // Greyed for the rest, which encodes as "2010000000".
    qk += state == KeyState::Unticked ? QLatin1Char('1')
          : state == KeyState::Ticked ? QLatin1Char('2')
                                      : QLatin1Char('0');
  }
  // Showing a system writes the rebuilt string back when it differs, so the stored QK matches the
  // boxes just shown.
  if (qk != sys.QK)
    s.systems.modify(pos, [&](TVTSystem& r) { r.QK = qk; });

  // A system node has no grid rows.
  grid_.clear();
  setNodeMenus(true);
  Q_EMIT systemShown(st);
}

void ProgrammingBrowser::showGroup(const QModelIndex& node) {
  ProgrammingStore& s = store_;
  const QModelIndex parent = node.parent();
  // The parent node is the system. setSystem runs before the checks, so a missing group still
  // leaves the parent system selected.
  setSystem(tree_.recordIndex(parent));
  const int pos = s.findGroup(tree_.recordIndex(node));
  const TVTGroup* grp = s.groups.value(pos);
  const TVTSystem* sys = s.systems.value(selection_.systemPosition);
  if (!grp || !sys)
    return;
  selection_.groupPosition = pos;
  selection_.groupIndex = grp->Index;

  GroupPanelState st;
  st.caption = QStringLiteral("Group Properties - ") + tree_.caption(node) +
               QStringLiteral(" (System: ") + tree_.caption(parent) + QLatin1Char(')');
  st.name = grp->Name;
  st.quickKeyEntry = quickKeyEntry(grp->QuickKey);
  st.lockout = grp->Lockout == 1;
  const bool conventional = sys->Type == QLatin1String("CNV");
  st.gridCaption = (conventional ? QStringLiteral("Editing Channels in ")
                                 : QStringLiteral("Editing TGIDs in ")) +
                   grp->Name + QStringLiteral(" (System: ") + sys->Name + QLatin1Char(')');
  // Conventional systems list channels and every other type lists talkgroups. The menus then
  // follow the mode the grid takes.
  if (conventional)
    grid_.showChannels(grp->Index);
  else
    grid_.showTalkgroups(grp->Index);
  setGridMenus(grid_.mode());
  setNodeMenus(true);
  Q_EMIT groupShown(st);
}

void ProgrammingBrowser::showSystemFrequencies(const QModelIndex& node) {
  ProgrammingStore& s = store_;
  const QModelIndex parent = node.parent();
  setSystem(tree_.recordIndex(parent));
  const TVTSystem* sys = s.systems.value(selection_.systemPosition);
  if (!sys)
    return;
  // The frequency node's record index is put into the group fields and looked up among the groups.
  // The site fields are left from the last site shown, and the log line prints them.
  selection_.groupIndex = tree_.recordIndex(node);
  selection_.groupPosition = s.findGroup(selection_.groupIndex);
  // saveSystemBandplan writes only under this owner, and saveSite does nothing under it.
  selection_.frequencyOwner = ProgrammingSelection::FrequencyOwner::System;
  log(QStringLiteral("grpClick(): sysIdx: %1/%2 siteIdx: %3/%4")
          .arg(selection_.systemPosition)
          .arg(selection_.systemIndex)
          .arg(selection_.sitePosition)
          .arg(selection_.siteIndex));

  SitePanelState st;
  st.caption = QStringLiteral("Trunk frequencies for ") + tree_.caption(parent);
  st.showSiteControls = false;
  // The bandplan box is set to show for the listed types only. For any other type it is false, not
  // nullopt, so the box hides.
  st.showBandplan = isOneOf(sys->Type, {"MOT2", "M82S", "M82P", "M92", "MV2", "MU2"});
  // Bandplans are matched here by the system's Index. The first match fills the panel and enables
  // its own Save and Cancel, later matches are skipped, and each non-match is logged.
  for (int i = 0; i < s.bandplans.size(); ++i) {
    const TVTBandplan& b = s.bandplans[i];
    if (b.Index == sys->Index && !st.bandplan) {
      st.bandplan = bandplanView(b.Base1, b.Base2, b.Base3, b.Step1, b.Step2, b.Step3, b.Offset1,
                                 b.Offset2, b.Offset3);
      st.showBandplanButtons = true;
    } else if (b.Index != sys->Index) {
      log(QStringLiteral("checked bandplan, no match (%1, index %2)").arg(i).arg(b.Index));
    }
  }
  grid_.showSystemFrequencies(sys->Index);
  setGridMenus(dtTrunkFreq);
  setNodeMenus(true);
  Q_EMIT siteShown(st);
}

void ProgrammingBrowser::showSite(const QModelIndex& node) {
  ProgrammingStore& s = store_;
  const QModelIndex parent = node.parent();
  setSystem(tree_.recordIndex(parent));
  const int pos = s.findSite(tree_.recordIndex(node));
  const TVTSite* site = s.sites.value(pos);
  const TVTSystem* sys = s.systems.value(selection_.systemPosition);
  if (!site || !sys)
    return;
  selection_.sitePosition = pos;
  selection_.siteIndex = site->Index;
  // Makes the site the owner of the frequency list, which saveSite requires.
  selection_.frequencyOwner = ProgrammingSelection::FrequencyOwner::Site;
  log(QStringLiteral("grpClick(): sysIdx: %1/%2 siteIdx: %3/%4")
          .arg(selection_.systemPosition)
          .arg(selection_.systemIndex)
          .arg(pos)
          .arg(site->Index));

  SitePanelState st;
  st.caption = QStringLiteral("Site Properties - ") + tree_.caption(node) +
               QStringLiteral(" (System: ") + tree_.caption(parent) + QLatin1Char(')');
  st.name = site->Name;
  st.quickKeyEntry = quickKeyEntry(site->QuickKey);
  st.lockout = site->Lockout == 1;
  st.attenuation = site->Attenuation == 1;
  st.controlChannel = site->CCh == 1;
  st.holdTime = site->HoldTime;
  st.modulation = site->Modulation;
  st.apco = site->APCO;
  st.apcoThresholdEntry = site->Threshold;
  st.showApco = site->Type == QLatin1String("MP25");
  // A system type without site types empties the list: none is left from another system.
  st.siteTypes = siteTypeNames(sys->Type, model_.capabilities().p25Sites);
  // An empty list is disabled.
  st.siteTypesEnabled = !st.siteTypes.isEmpty();
  // The entry is looked up with the AdvancedBase command set, whatever the model's set is.
  st.siteTypeEntry = siteTypePosition(AdvancedBase, sys->Type, site->Type);
  // Site bandplans are keyed by the site's Index. Without one, showBandplan stays nullopt and the
  // box keeps its previous visibility.
  if (const TVTBandplan* b = s.bandplans.value(s.findBandplan(site->Index))) {
    st.bandplan = bandplanView(b->Base1, b->Base2, b->Base3, b->Step1, b->Step2, b->Step3,
                               b->Offset1, b->Offset2, b->Offset3);
    st.showBandplan = true;
  }
  grid_.showSiteFrequencies(site->Index);
  setGridMenus(dtTrunkFreq);
  setNodeMenus(true);
  Q_EMIT siteShown(st);
}

// Bases and steps go back from display text to scanner numbers, and offsets are read as plain
// numbers. Text that does not convert reads as 0.
void ProgrammingBrowser::readBandplan(TVTBandplan& b, const BandplanView& v) {
  b.Base1 = frequencyValue(v.base[0]);
  b.Base2 = frequencyValue(v.base[1]);
  b.Base3 = frequencyValue(v.base[2]);
  b.Step1 = frequencyValue(v.step[0]);
  b.Step2 = frequencyValue(v.step[1]);
  b.Step3 = frequencyValue(v.step[2]);
  b.Offset1 = v.offset[0].trimmed().toDouble();
  b.Offset2 = v.offset[1].trimmed().toDouble();
  b.Offset3 = v.offset[2].trimmed().toDouble();
}

void ProgrammingBrowser::saveSystemBandplan(const BandplanView& v) {
  ProgrammingStore& s = store_;
  // The bandplan is looked up by the selected system's Index, and none is created when it is
  // missing. Nothing is written unless the last shown frequency node belonged to a system rather
  // than a site.
  const int pos = s.findBandplan(selection_.systemIndex);
  if (pos < 0 || selection_.frequencyOwner != ProgrammingSelection::FrequencyOwner::System)
    return;
  s.bandplans.modify(pos, [&](TVTBandplan& b) { readBandplan(b, v); });
}

void ProgrammingBrowser::select(NodeKind kind, qint32 recordIndex, bool expand) {
  const QModelIndex node = tree_.find(kind, recordIndex);
  // When the record has no node in the tree, nothing is shown and no signal goes out.
  if (!node.isValid())
    return;
  // The panels are filled before the views are asked to move their current node.
  display(node);
  Q_EMIT selectionRequested(node, expand);
}

QModelIndex ProgrammingBrowser::shownNode() const {
  // The node is searched for again on each call, so it follows the record across rebuilds and
  // sorts. The result is invalid when nothing is shown or the node is gone.
  return shown_ ? tree_.find(shown_->kind, shown_->index) : QModelIndex();
}

void ProgrammingBrowser::sortTree(ProgrammingTreeModel::Sort mode) {
  sort_ = mode;
  // Unsorted brings back the store's order by rebuilding the tree, and the direction is not turned
  // round.
  if (mode == ProgrammingTreeModel::Sort::Unsorted) {
    rebuildTree();
    return;
  }
  Q_EMIT aboutToRebuildTree(ProgrammingStore::TreeRebuild::Plain);
  // Example: the first name sort runs descending, the second ascending, and the third descending
  // again.
  tree_.sortNodes(mode, nextDescending_, [this](const QString& line) { log(line); });
  nextDescending_ = !nextDescending_;
  Q_EMIT treeRebuilt(ProgrammingStore::TreeRebuild::Plain);
}

void ProgrammingBrowser::sortGrid(const QList<qint32>& indexesInOrder) {
  ProgrammingStore& s = store_;
  status_.setText(StatusBoard::MessagePanel, QStringLiteral("Sorting..."));
  status_.progressMax(int(indexesInOrder.size()));
  status_.progressSet(0);
  const GridMode mode = grid_.mode();
  // Every position is found before anything moves, so each one refers to the table as it was. Rows
  // whose records are gone are logged and skipped but still step the progress bar.
  std::vector<int> positions;
  positions.reserve(size_t(indexesInOrder.size()));
  for (qint32 index : indexesInOrder) {
    const int pos = mode == dtChannel     ? s.findChannel(index)
                    : mode == dtTrunkFreq ? s.findTrunkFrequency(index)
                                          : s.findTalkgroup(index);
    if (pos < 0)
      log(mode == dtChannel ? QStringLiteral("guiSort(): unable to sort row")
                            : QStringLiteral("guiSort(): Unable to sort row."));
    else
      positions.push_back(pos);
    status_.progressStep();
  }
  switch (mode) {
  case dtChannel:
    // moveToEnd takes the whole list at once and puts the records at the end of the table in the
    // order given.
    s.channels.moveToEnd(positions);
    break;
  case dtTrunkFreq:
    s.trunkFrequencies.moveToEnd(positions);
    break;
  case dtTGID:
    s.talkgroups.moveToEnd(positions);
    break;
  }
  status_.progressSet(0);
  status_.setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  // The grid reads its rows again in the new table order.
  grid_.refresh();
}
