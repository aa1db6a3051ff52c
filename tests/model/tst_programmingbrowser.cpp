/*
 * Drives ProgrammingBrowser through a VantorCore built for one scanner model. It checks the tree
 * of systems, groups and sites built from the ProgrammingStore, the panel state and grid shown for
 * a selected node, and the menu states that follow. Tests fill the store by hand or with
 * fillSampleProgramming, then rebuild the tree or request a rebuild. They call display on a node
 * and catch systemShown, groupShown or siteShown to read the emitted panel state. Some go on to
 * sort the grid, purge marked records, write and read a file or save a bandplan, then check the
 * store itself.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "model/modelcapabilities.h"
#include "model/programmingbrowser.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using NodeKind = ProgrammingTreeModel::NodeKind;
// Declared before the first test row uses it, as a release build requires.
Q_DECLARE_METATYPE(NodeKind)
using KeyState = SystemPanelState::KeyState;

namespace {

struct Fixture {
  ScriptedPrompter prompter;
  // The core takes the prompter, so any question raised during a test is answered by script. The
  // constructor selects the command set for the given model name, BCD996T unless told otherwise.
  VantorCore core{&prompter};
  explicit Fixture(const QString& model = QStringLiteral("BCD996T")) {
    core.model().selectCommandSet(model);
  }
  ProgrammingStore& store() { return core.store(); }
  ProgrammingBrowser& browser() { return core.browser(); }
  ProgrammingTreeModel& tree() { return core.browser().tree(); }
  // Captions of every tree node in allNodes order, with two leading spaces for a node that has a
  // parent, so one list shows both order and nesting.
  QStringList captions() {
    QStringList out;
    for (const QModelIndex& n : tree().allNodes())
      out << (n.parent().isValid() ? QStringLiteral("  ") : QString()) + tree().caption(n);
    return out;
  }
  // Looks a node up by kind and record index rather than by row, so lookups do not depend on tree
  // order.
  QModelIndex node(NodeKind kind, qint32 index) { return tree().find(kind, index); }
};

} // namespace

class TestProgrammingBrowser : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode points QStandardPaths at test locations, so nothing the core stores lands in the
  // user's own directories.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void modelsPassTheTester_data();
  void modelsPassTheTester();
  void treeCaptionsAndOrder();
  void trunkedSystemWithoutSitesShowsItsTrunkFrequencies();
  void countsLineLeavesOutMarkedRecords();
  void selectionShowsTheRightPanelAndGrid_data();
  void selectionShowsTheRightPanelAndGrid();
  void systemPanelVisibility_data();
  void systemPanelVisibility();
  void showingASystemRewritesItsQuickKeyText();
  void hiddenColumns_data();
  void hiddenColumns();
  void rebuildKeepsTheCurrentSystemAndGroup();
  void siteTypeListFollowsTheSystemType_data();
  void siteTypeListFollowsTheSystemType();
  void purgeLeavesTheGridShowingTheRightRecords_data();
  void purgeLeavesTheGridShowingTheRightRecords();
  void sortingTheGridReordersTheStoreForGood();
  void trunkFrequencyNodeShowsAndSavesTheSystemBandplan();
};

void TestProgrammingBrowser::modelsPassTheTester_data() {
  QTest::addColumn<int>("commandSet");
  QTest::newRow("handheld") << 1;
  QTest::newRow("base") << 2;
}

// Both command sets run: 1 with the BCD396T handheld and 2 with the BCD996T base. The testers are
// attached before any data goes in, so they watch every change made to the two models by the
// rebuild, the displays, the sort and Free. After Free the tree has no rows.
void TestProgrammingBrowser::modelsPassTheTester() {
  QFETCH(int, commandSet);
  Fixture f(commandSet == 2 ? QStringLiteral("BCD996T") : QStringLiteral("BCD396T"));
  QAbstractItemModelTester treeTester(&f.tree(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
  QAbstractItemModelTester gridTester(&f.browser().grid(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
  // Every node is displayed in turn, so each panel and grid mode is fed sample data while the
  // testers watch.
  fillSampleProgramming(f.store(), commandSet);
  f.browser().rebuildTree();
  for (const QModelIndex& n : f.tree().allNodes())
    f.browser().display(n);
  f.browser().grid().sort(ProgrammingGridModel::NameColumn, Qt::DescendingOrder);
  f.store().Free();
  QCOMPARE(f.tree().rowCount(), 0);
}

// Captions show the quick key in brackets unless it is -1 (0 still shows), then counts in braces.
// County has two groups and five channels, Metro two groups and one talkgroup, and a group or site
// counts its own records. The T group in the conventional system and the C group in the trunked
// one are counted but get no node, and the deleted site gets none either. Site captions put no
// space after the bracket, and trunk frequencies attach to the site through GroupIndex.
void TestProgrammingBrowser::treeCaptionsAndOrder() {
  Fixture f;
  ProgrammingStore& s = f.store();
  s.systems.append(
      {.Index = 1, .Type = QStringLiteral("CNV"), .Name = QStringLiteral("County"), .QuickKey = 5});
  s.groups.append({.Index = 10,
                   .SystemIndex = 1,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("Fire"),
                   .QuickKey = -1});
  s.groups.append({.Index = 11,
                   .SystemIndex = 1,
                   .Type = QStringLiteral("T"),
                   .Name = QStringLiteral("Not shown")});
  for (int i = 0; i < 5; ++i)
    s.channels.append({.Index = 100 + i, .GroupIndex = 10, .SystemIndex = 1});
  s.systems.append({.Index = 2,
                    .Type = QStringLiteral("MOT2"),
                    .Name = QStringLiteral("Metro"),
                    .QuickKey = -1});
  s.sites.append({.Index = 20, .Name = QStringLiteral("North"), .QuickKey = 3, .SystemIndex = 2});
  s.sites.append({.Index = 21, .Name = QStringLiteral("Gone"), .SystemIndex = 2, .Delete = true});
  s.trunkFrequencies.append({.Index = 200, .SystemIndex = 2, .GroupIndex = 20});
  s.trunkFrequencies.append({.Index = 201, .SystemIndex = 2, .GroupIndex = 20});
  s.groups.append({.Index = 12,
                   .SystemIndex = 2,
                   .Type = QStringLiteral("T"),
                   .Name = QStringLiteral("Police"),
                   .QuickKey = 0});
  s.talkgroups.append({.Index = 300, .SystemIndex = 2, .GroupIndex = 12});
  s.groups.append({.Index = 13,
                   .SystemIndex = 2,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("Hidden C")});
  f.browser().rebuildTree();
  QCOMPARE(f.captions(), (QStringList{"[5] County {2/5}", "  Fire {5}", "Metro {2/1}",
                                      "  [3]North {2}", "  [0] Police {1}"}));
}

// In the handheld sample Metro has no sites, so its first child is a Trunk Frequencies node whose
// record index is the sample's C group at position 2. Showing it emits siteShown once without site
// controls, puts the grid in trunk-frequency mode and makes the system the owner of the
// frequencies.
void TestProgrammingBrowser::trunkedSystemWithoutSitesShowsItsTrunkFrequencies() {
  Fixture f(QStringLiteral("BCD396T"));
  fillSampleProgramming(f.store(), 1);
  f.browser().rebuildTree();
  const QModelIndex metro = f.node(NodeKind::TrunkedSystem, f.store().systems[1].Index);
  QCOMPARE(f.tree().rowCount(metro), 2);
  const QModelIndex first = f.tree().index(0, 0, metro);
  QCOMPARE(f.tree().kind(first), NodeKind::TrunkFrequencies);
  QCOMPARE(f.tree().caption(first), QStringLiteral("Trunk Frequencies"));
  QCOMPARE(f.tree().recordIndex(first), f.store().groups[2].Index); // the "C" group

  QSignalSpy shown(&f.browser(), &ProgrammingBrowser::siteShown);
  f.browser().display(first);
  QCOMPARE(shown.count(), 1);
  const auto st = shown[0][0].value<SitePanelState>();
  QCOMPARE(st.caption, QStringLiteral("Trunk frequencies for Metro {2/2}"));
  QVERIFY(!st.showSiteControls);
  QCOMPARE(f.browser().grid().mode(), dtTrunkFreq);
  QCOMPARE(f.browser().grid().rowCount(), 3);
  QCOMPARE(f.browser().grid().index(1, 0).data().toString(), QStringLiteral("Trunk Freq 2"));
  QCOMPARE(f.browser().grid().index(0, 1).data().toString(), QStringLiteral("851.0125"));
  QVERIFY(f.browser().selection().frequencyOwner == ProgrammingSelection::FrequencyOwner::System);
}

// Marked records drop out of every count: 4 systems less one is 3, and 13 groups less one is 12.
// The channel figure adds talkgroups to channels: 800 + 41 − 1 = 840.
void TestProgrammingBrowser::countsLineLeavesOutMarkedRecords() {
  Fixture f;
  ProgrammingStore& s = f.store();
  for (int i = 1; i <= 4; ++i)
    s.systems.append({.Index = i, .Type = QStringLiteral("CNV"), .Delete = i == 4});
  for (int i = 0; i < 13; ++i)
    s.groups.append({.Index = 10 + i, .SystemIndex = 1, .Delete = i == 12});
  for (int i = 0; i < 800; ++i)
    s.channels.append({.Index = 1000 + i, .GroupIndex = 10});
  for (int i = 0; i < 41; ++i)
    s.talkgroups.append({.Index = 5000 + i, .GroupIndex = 11, .Delete = i == 40});
  QSignalSpy counts(&f.browser(), &ProgrammingBrowser::countsChanged);
  f.browser().rebuildTree();
  QCOMPARE(counts.last()[0].toString(), QStringLiteral("3 systems, 12 groups, 840 channels."));
}

void TestProgrammingBrowser::selectionShowsTheRightPanelAndGrid_data() {
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<NodeKind>("kind");
  QTest::addColumn<int>("position"); // of the record in its table
  QTest::addColumn<QString>("panel");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("rows");
  QTest::addColumn<QString>("caption");
  // A mode of -1 skips the grid-mode check, and rows is the grid's row count after the node is
  // shown, 0 for systems. Captions are compared exactly, inner spaces and quotes included. The
  // handheld set names the same system type with a longer text.
  QTest::newRow("conventional system")
      << 2 << NodeKind::ConventionalSystem << 0 << "system" << -1 << 0
      << "System Properties -   County \"Fire\"   (Conventional)";
  QTest::newRow("trunked system, base") << 2 << NodeKind::TrunkedSystem << 1 << "system" << -1 << 0
                                        << "System Properties - Metro (Motorola Type 2)";
  QTest::newRow("trunked system, handheld")
      << 1 << NodeKind::TrunkedSystem << 1 << "system" << -1 << 0
      << "System Properties - Metro (Motorola 800MHz Type 2 Standard)";
  QTest::newRow("site") << 2 << NodeKind::Site << 0 << "site" << int(dtTrunkFreq) << 3
                        << "Site Properties - [4]North Site {3} (System: Metro {1/2})";
  QTest::newRow("C group") << 2 << NodeKind::Group << 0 << "group" << int(dtChannel) << 2
                           << "Editing Channels in Dispatch (System:   County \"Fire\"  )";
  QTest::newRow("T group") << 2 << NodeKind::Group << 2 << "group" << int(dtTGID) << 2
                           << "Editing TGIDs in Police (System: Metro)";
}

void TestProgrammingBrowser::selectionShowsTheRightPanelAndGrid() {
  QFETCH(int, commandSet);
  QFETCH(NodeKind, kind);
  QFETCH(int, position);
  QFETCH(QString, panel);
  QFETCH(int, mode);
  QFETCH(int, rows);
  QFETCH(QString, caption);
  Fixture f(commandSet == 2 ? QStringLiteral("BCD996T") : QStringLiteral("BCD396T"));
  fillSampleProgramming(f.store(), commandSet);
  f.browser().rebuildTree();
  const ProgrammingStore& s = f.store();
  // The record index comes from the table the node kind lives in, read at the row's position.
  const qint32 index = kind == NodeKind::Site    ? s.sites[position].Index
                       : kind == NodeKind::Group ? s.groups[position].Index
                                                 : s.systems[position].Index;
  QSignalSpy system(&f.browser(), &ProgrammingBrowser::systemShown);
  QSignalSpy group(&f.browser(), &ProgrammingBrowser::groupShown);
  QSignalSpy site(&f.browser(), &ProgrammingBrowser::siteShown);
  f.browser().display(f.node(kind, index));
  QCOMPARE(system.count(), panel == QLatin1String("system") ? 1 : 0);
  QCOMPARE(group.count(), panel == QLatin1String("group") ? 1 : 0);
  QCOMPARE(site.count(), panel == QLatin1String("site") ? 1 : 0);
  QString shown;
  if (panel == QLatin1String("system"))
    shown = system[0][0].value<SystemPanelState>().caption;
  else if (panel == QLatin1String("group"))
    shown = group[0][0].value<GroupPanelState>().gridCaption;
  else
    shown = site[0][0].value<SitePanelState>().caption;
  QCOMPARE(shown, caption);
  QCOMPARE(f.browser().grid().rowCount(), rows);
  if (mode >= 0)
    QCOMPARE(int(f.browser().grid().mode()), mode);
  const MenuStates& m = f.browser().menuStates();
  // New system, new group and delete stay on for every node, and new site only on the base set.
  // The other menus follow the grid mode: channels allow all four, talkgroups only copy and move,
  // and trunk frequencies only tune.
  QVERIFY(m.newSystem && m.newGroup && m.deleteNode);
  QCOMPARE(m.newSite, commandSet == 2);
  if (mode == dtChannel)
    QVERIFY(m.setToneAndModulation && m.duplex && m.tune && m.copyAndMove);
  if (mode == dtTGID)
    QVERIFY(!m.setToneAndModulation && !m.duplex && !m.tune && m.copyAndMove);
  if (mode == dtTrunkFreq)
    QVERIFY(!m.setToneAndModulation && !m.duplex && m.tune && !m.copyAndMove);
}

// Each row gives the scanner model, the system type and what the system panel should show: the
// quick-key and record boxes, the chosen entry of the type list, the trunk box, and the optional
// APCO, AFS, fleet-map and Motorola parts.
void TestProgrammingBrowser::systemPanelVisibility_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("quickKey");
  QTest::addColumn<bool>("record");
  QTest::addColumn<int>("typeEntry");
  QTest::addColumn<bool>("trunkBox");
  QTest::addColumn<bool>("apco");
  QTest::addColumn<bool>("afs");
  QTest::addColumn<bool>("fleetMap");
  QTest::addColumn<bool>("motorola");
  QTest::newRow("base, trunked") << "BCD996T"
                                 << "MOT2" << false << true << 2 << true << true << false << false
                                 << true;
  QTest::newRow("base, conventional")
      << "BCD996T"
      << "CNV" << true << true << 0 << false << false << false << false << false;
  QTest::newRow("base, LTR") << "BCT15"
                             << "LTR" << false << true << 5 << true << false << false << false
                             << false;
  QTest::newRow("base, EDACS") << "BCT15"
                               << "EDC" << false << true << 3 << true << false << true << false
                               << true;
  QTest::newRow("base, Type 1") << "BCD996T"
                                << "MOT1" << false << true << 1 << true << false << false << true
                                << true;
  QTest::newRow("handheld, trunked")
      << "BCD396T"
      << "M82S" << true << false << 1 << true << true << false << false << true;
  QTest::newRow("handheld without 96")
      << "BR330T"
      << "M82S" << true << false << 1 << true << false << false << false << true;
  QTest::newRow("no trunking model")
      << "SC230"
      << "M82S" << true << false << 0 << false << false << false << false << true;
}

void TestProgrammingBrowser::systemPanelVisibility() {
  QFETCH(QString, model);
  QFETCH(QString, type);
  QFETCH(bool, quickKey);
  QFETCH(bool, record);
  QFETCH(int, typeEntry);
  QFETCH(bool, trunkBox);
  QFETCH(bool, apco);
  QFETCH(bool, afs);
  QFETCH(bool, fleetMap);
  QFETCH(bool, motorola);
  Fixture f(model);
  f.store().systems.append(
      {.Index = 1, .Type = type, .Name = QStringLiteral("S"), .QK = QStringLiteral("1111111111")});
  // Trunked types get a trunk record for the system with EDACS set to 1; even so, AFS is ticked
  // only in the rows where it is shown.
  if (type != QLatin1String("CNV"))
    f.store().trunks.append({.Index = 1, .EDACS = 1});
  f.browser().rebuildTree();
  QSignalSpy shown(&f.browser(), &ProgrammingBrowser::systemShown);
  f.browser().display(f.tree().index(0, 0));
  const auto st = shown[0][0].value<SystemPanelState>();
  QCOMPARE(st.showQuickKey, quickKey);
  QCOMPARE(st.showRecord, record);
  QCOMPARE(st.typeEntry, typeEntry);
  QCOMPARE(st.showTrunkBox, trunkBox);
  // An unset optional counts as hidden, so value_or(false) treats "not shown" and "not decided"
  // alike.
  QCOMPARE(st.showApco.value_or(false), apco);
  QCOMPARE(st.showAfs.value_or(false), afs);
  QCOMPARE(st.trunk.afs, afs); // hidden means unticked
  QCOMPARE(st.showFleetMap.value_or(false), fleetMap);
  QCOMPARE(st.showMotorolaOptions.value_or(false), motorola);
}

// Showing a system rewrites its ten-character quick-key text from the groups that hold each key.
// Groups hold keys 1 and 2, so "2222222222" keeps 2 in those places and the other eight become 0.
// The hint for key 2 names the later of its two groups.
void TestProgrammingBrowser::showingASystemRewritesItsQuickKeyText() {
  Fixture f;
  ProgrammingStore& s = f.store();
  s.systems.append({.Index = 1,
                    .Type = QStringLiteral("CNV"),
                    .Name = QStringLiteral("S"),
                    .QK = QStringLiteral("2222222222")});
  s.groups.append({.Index = 10,
                   .SystemIndex = 1,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("One"),
                   .QuickKey = 1});
  s.groups.append({.Index = 11,
                   .SystemIndex = 1,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("Two"),
                   .QuickKey = 2});
  s.groups.append({.Index = 12,
                   .SystemIndex = 1,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("Two again"),
                   .QuickKey = 2});
  s.systems.append({.Index = 2,
                    .Type = QStringLiteral("CNV"),
                    .Name = QStringLiteral("T"),
                    .QK = QStringLiteral("0x1")});
  s.groups.append({.Index = 20, .SystemIndex = 2, .Type = QStringLiteral("C"), .QuickKey = 1});
  f.browser().rebuildTree();
  QSignalSpy shown(&f.browser(), &ProgrammingBrowser::systemShown);
  f.browser().display(f.tree().index(0, 0));
  QCOMPARE(s.systems[0].QK, QStringLiteral("2200000000"));
  const auto st = shown[0][0].value<SystemPanelState>();
  QCOMPARE(st.keys[0], KeyState::Ticked);
  QCOMPARE(st.keys[2], KeyState::Greyed);
  QCOMPARE(st.keyHints[1], QStringLiteral("Two again"));
  QCOMPARE(st.keyHints[9], QStringLiteral("Not Assigned"));

  // "0" on a held key reads "1"; a character it does not know keeps the box as it was.
  f.browser().display(f.tree().index(1, 0));
  QCOMPARE(s.systems[1].QK, QStringLiteral("1200000000"));
}

void TestProgrammingBrowser::hiddenColumns_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("model");
  QTest::addColumn<QList<int>>("hidden");
  QTest::newRow("channels, 996") << int(dtChannel) << "BCD996T" << QList<int>{10};
  QTest::newRow("channels, 396") << int(dtChannel) << "BCD396T" << QList<int>{10, 13};
  QTest::newRow("channels, small handheld") << int(dtChannel) << "SC230" << QList<int>{9, 10, 13};
  QTest::newRow("talkgroups") << int(dtTGID) << "BCD996T" << QList<int>{2, 3, 4, 6, 7, 10, 13};
  QTest::newRow("talkgroups, small handheld")
      << int(dtTGID) << "BC246T" << QList<int>{2, 3, 4, 6, 7, 9, 10, 13};
  QTest::newRow("trunk frequencies")
      << int(dtTrunkFreq) << "BCD996T" << QList<int>{2, 4, 6, 7, 8, 9, 10, 13};
}

// Hidden grid columns depend only on the mode and the model's capabilities, so no fixture is
// needed. Smaller models hide more: the SC230 channel grid also hides columns 9 and 13.
void TestProgrammingBrowser::hiddenColumns() {
  QFETCH(int, mode);
  QFETCH(QString, model);
  QFETCH(QList<int>, hidden);
  QCOMPARE(ProgrammingGridModel::hiddenColumns(GridMode(mode), capabilitiesOf(model)), hidden);
}

// The selection is kept by record index, so adding a group leaves it on the same group and system.
// Once that group is purged, a rebuild finds no group to select (-1), while the system stays at
// position 0.
void TestProgrammingBrowser::rebuildKeepsTheCurrentSystemAndGroup() {
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  f.browser().rebuildTree();
  f.browser().display(f.node(NodeKind::Group, f.store().groups[1].Index));
  QCOMPARE(f.browser().selection().groupPosition, 1);
  f.store().addGroup(f.store().systems[0].Index, QStringLiteral("C"), QStringLiteral("New"));
  QCOMPARE(f.browser().selection().systemPosition, 0);
  QCOMPARE(f.browser().selection().groupIndex, f.store().groups[1].Index);
  f.store().groups.modify(1, [](TVTGroup& g) { g.Delete = true; });
  f.store().purgePrg();
  f.browser().rebuildTree();
  QCOMPARE(f.browser().selection().groupPosition, -1);
  QCOMPARE(f.browser().selection().systemPosition, 0);
}

// Sorting the talkgroup grid by FrequencyColumn orders the TGIDs numerically, 7, 25, 300, 1000,
// rather than by text order, 1000, 25, 300, 7. The sort rewrites the order in the store itself,
// and the talkgroup with TGID 1, in the other group, stays first.
void TestProgrammingBrowser::sortingTheGridReordersTheStoreForGood() {
  QTemporaryDir dir;
  Fixture f;
  ProgrammingStore& s = f.store();
  s.systems.append({.Index = 1, .Type = QStringLiteral("MOT2"), .Name = QStringLiteral("Metro")});
  s.groups.append(
      {.Index = 2, .SystemIndex = 1, .Type = QStringLiteral("T"), .Name = QStringLiteral("A")});
  s.groups.append(
      {.Index = 3, .SystemIndex = 1, .Type = QStringLiteral("T"), .Name = QStringLiteral("B")});
  s.talkgroups.append({.Index = 9,
                       .Name = QStringLiteral("Other"),
                       .TGID = QStringLiteral("1"),
                       .SystemIndex = 1,
                       .GroupIndex = 3});
  const char* tgids[] = {"300", "25", "1000", "7"};
  for (int i = 0; i < 4; ++i)
    s.talkgroups.append({.Index = 10 + i,
                         .Name = QStringLiteral("T%1").arg(i),
                         .TGID = QLatin1String(tgids[i]),
                         .SystemIndex = 1,
                         .GroupIndex = 2});
  s.baseIndex = 20;
  f.browser().rebuildTree();
  f.browser().display(f.node(NodeKind::Group, 2));
  f.browser().grid().sort(ProgrammingGridModel::FrequencyColumn, Qt::AscendingOrder);

  const auto order = [](const ProgrammingStore& st) {
    QStringList out;
    for (const TVTTalkgroupID& t : st.talkgroups)
      out << t.TGID;
    return out;
  };
  QCOMPARE(order(s), (QStringList{"1", "7", "25", "300", "1000"}));
  QCOMPARE(f.browser().grid().index(0, 1).data().toString(), QStringLiteral("7"));
  // The sort leaves the status message at Ready.
  QCOMPARE(f.core.status().text(StatusBoard::MessagePanel), QStringLiteral("Ready"));

  // The new order survives a write and a read into a second core.
  const QString file = dir.filePath(QStringLiteral("sorted.vtr"));
  QVERIFY(f.core.nativeFile().writeVtr(file, 2));
  Fixture reader;
  QVERIFY(reader.core.nativeFile().readVtr(file));
  QCOMPARE(order(reader.store()), (QStringList{"1", "7", "25", "300", "1000"}));

  // A second sort, by name descending, reorders the store again starting from the current order.
  f.browser().grid().sort(ProgrammingGridModel::NameColumn, Qt::DescendingOrder);
  QCOMPARE(order(s), (QStringList{"1", "7", "1000", "25", "300"})); // T3, T2, T1, T0
}

// An extra bandplan for command set 1 matches nothing, which the log's last line reports. The
// panel shows the system's bandplan, the sample's first, with its base and offset texts.
void TestProgrammingBrowser::trunkFrequencyNodeShowsAndSavesTheSystemBandplan() {
  Fixture f(QStringLiteral("BCD396T"));
  fillSampleProgramming(f.store(), 1);
  f.core.debugLog().setEnabled(true);
  f.store().bandplans.append({.Index = 999, .CommandSet = 1});
  f.browser().rebuildTree();
  const QModelIndex metro = f.node(NodeKind::TrunkedSystem, f.store().systems[1].Index);
  QSignalSpy shown(&f.browser(), &ProgrammingBrowser::siteShown);
  f.browser().display(f.tree().index(0, 0, metro));
  const auto st = shown[0][0].value<SitePanelState>();
  QCOMPARE(st.showBandplan, std::optional<bool>(true));
  QVERIFY(st.showBandplanButtons);
  QCOMPARE(st.bandplan->base[0], QStringLiteral("851.0125"));
  QCOMPARE(st.bandplan->offset[0], QStringLiteral("380"));
  QVERIFY(f.core.debugLog().lines().last().endsWith(
      QStringLiteral("checked bandplan, no match (1, index 999)")));

  // Saving parses the texts back: base "935.0125" is stored as 9350125, ten thousand times its
  // value, and offset "12" is stored as 12.
  BandplanView edited = *st.bandplan;
  edited.base[1] = QStringLiteral("935.0125");
  edited.offset[1] = QStringLiteral("12");
  f.browser().saveSystemBandplan(edited);
  QCOMPARE(f.store().bandplans[0].Base2, 9350125.0);
  QCOMPARE(f.store().bandplans[0].Offset2, 12.0);
}

// Saving and connecting purge marked records while the grid shows table positions: the grid
// then shows the same group's records, read afresh, never others or past the end.
void TestProgrammingBrowser::purgeLeavesTheGridShowingTheRightRecords_data() {
  QTest::addColumn<QString>("through");
  QTest::newRow("save") << "save";
  QTest::newRow("purge at connect") << "purge";
}

// The second group's channels sit at table positions 3 to 5. Marking A1 and A2 and purging moves
// them to 1 to 3, and writing the file purges as well. Either path must leave the grid on B1 to
// B3.
void TestProgrammingBrowser::purgeLeavesTheGridShowingTheRightRecords() {
  QFETCH(QString, through);
  Fixture f;
  ProgrammingStore& s = f.store();
  const qint32 sys = s.systems[s.addSystem("CNV", "Metro")].Index;
  const qint32 first = s.groups[s.addGroup(sys, "C", "First")].Index;
  const qint32 second = s.groups[s.addGroup(sys, "C", "Second")].Index;
  // Three channels go into each group, each named through modify at the position addChannel
  // returns.
  for (const auto& [group, names] : {std::pair{first, QStringList{"A1", "A2", "A3"}},
                                     std::pair{second, QStringList{"B1", "B2", "B3"}}})
    for (const QString& name : names) {
      const int pos = s.addChannel(sys, group);
      s.channels.modify(pos, [&](TVTChannel& c) { c.Name = name; });
    }
  s.requestTreeRebuild();
  f.browser().display(f.node(NodeKind::Group, second));
  QCOMPARE(f.browser().grid().rowCount(), 3);
  // Two records before the shown ones go.
  s.channels.modify(0, [](TVTChannel& c) { c.Delete = true; });
  s.channels.modify(1, [](TVTChannel& c) { c.Delete = true; });
  if (through == "save") {
    QTemporaryDir dir;
    QVERIFY(f.core.nativeFile().writeVtr(dir.filePath("saved.vtr"), 2));
  } else {
    QVERIFY(s.purgePrg());
  }
  QCOMPARE(s.channels.size(), 4);
  QStringList shown;
  for (int row = 0; row < f.browser().grid().rowCount(); ++row)
    shown << f.browser().grid().index(row, 0).data().toString();
  QCOMPARE(shown, (QStringList{"B1", "B2", "B3"}));
}

// Every system type without site types empties the list, so none is left over from the
// site shown before.
void TestProgrammingBrowser::siteTypeListFollowsTheSystemType_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("entries");
  // Motorola offers six site types, EDACS two, and the other two types none.
  QTest::newRow("Motorola") << "MOT2" << 6;
  QTest::newRow("EDACS") << "EDC" << 2;
  QTest::newRow("LTR") << "LTR" << 0;
  QTest::newRow("Motorola type II smartnet") << "M82S" << 0;
}

void TestProgrammingBrowser::siteTypeListFollowsTheSystemType() {
  QFETCH(QString, type);
  QFETCH(int, entries);
  Fixture f;
  ProgrammingStore& s = f.store();
  const qint32 sys = s.systems[s.addSystem(type, "Trunk")].Index;
  const qint32 site = s.sites[s.addSite(sys, "North")].Index;
  s.requestTreeRebuild();
  std::optional<SitePanelState> shown;
  // The lambda keeps the last emitted state, and the QVERIFY below fails if the signal never came.
  connect(&f.browser(), &ProgrammingBrowser::siteShown,
          [&shown](const SitePanelState& state) { shown = state; });
  f.browser().display(f.node(NodeKind::Site, site));
  QVERIFY(shown);
  const SitePanelState st = *shown;
  QCOMPARE(st.siteTypes.size(), entries);
  // The enabled flag is set for every site shown here, and is on exactly when there are types to
  // choose.
  QVERIFY(st.siteTypesEnabled.has_value());
  QCOMPARE(*st.siteTypesEnabled, entries > 0);
}

QTEST_MAIN(TestProgrammingBrowser)
#include "tst_programmingbrowser.moc"
