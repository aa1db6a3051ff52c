/*
 * Drives the programming editor through the application core and checks how edits behave. Each
 * edit must become exactly one undo step that undo fully reverses and redo repeats. The file also
 * covers how typed cells are converted or refused, the delete questions, refused edits that change
 * nothing, quick-key auto-assignment per model, deletes that leave no dangling references in a
 * saved file, and tree sorting. Each test builds a Fixture, which is a VantorCore wired to a
 * ScriptedPrompter, set to one model's command set and usually filled with the sample programming.
 * Table-driven cases carry std::function steps for prepare, edit and check. StoreImage captures
 * every record table and the store dump, so any change shows up. Some tests save a .vtr and read
 * it back through the command line's "info --dump".
 */
#include "app/vantorcore.h"
#include "clirun.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>

using NodeKind = ProgrammingTreeModel::NodeKind;
using Button = Prompter::Button;
using C = ProgrammingGridModel::Column;

namespace {

// The sample programming's indexes (tests/fixtures/sampleprogramming.h).
constexpr qint32 kCounty = 1, kDispatch = 2, kTac = 3, kMain = 4, kCafe = 5;
// kFrequencyOwner is used both as a site to select and as the owner whose trunk frequencies are
// counted. typedCells and deleteQuestions pick a Site node when they see this value.
constexpr qint32 kMetro = 7, kFrequencyOwner = 8, kPolice = 12, kPdDispatch = 13;

// The prompter is declared before the core so that it exists when the core receives its pointer,
// and it is destroyed after the core. The constructor selects the command set first because the
// sample fill takes it. It then rebuilds the tree so that the new records can be selected. The
// record accessors index with the result of find*, so they expect the index to be present.
struct Fixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  explicit Fixture(const QString& model = QStringLiteral("BCD396T"), bool sample = true) {
    core.model().selectCommandSet(model);
    if (sample)
      fillSampleProgramming(store(), core.model().commandSet);
    core.browser().rebuildTree();
  }
  ProgrammingStore& store() { return core.store(); }
  ProgrammingEditor& editor() { return core.editor(); }
  EditHistory& history() { return core.editHistory(); }
  void select(NodeKind kind, qint32 index) { core.browser().select(kind, index); }
  // Gives the tree node of a record, which deleteNode takes in place of a record index.
  QModelIndex node(NodeKind kind, qint32 index) { return core.browser().tree().find(kind, index); }
  const TVTChannel& channel(qint32 index) { return store().channels[store().findChannel(index)]; }
  const TVTTalkgroupID& talkgroup(qint32 index) {
    return store().talkgroups[store().findTalkgroup(index)];
  }
  const TVTSystem& system(qint32 index) { return store().systems[store().findSystem(index)]; }
  const TVTGroup& group(qint32 index) { return store().groups[store().findGroup(index)]; }
};

// Everything a step must put back: every field of every record, deleted marks and order
// included, and the file's own listing.
struct StoreImage {
  ProgrammingStore::Snapshot records;
  QStringList dump;
  // Both parts are taken at construction, so an image is a fixed copy of the store at that moment.
  explicit StoreImage(const ProgrammingStore& s) : records(s.snapshot()), dump(dumpStore(s)) {}
  // The comparison covers the dump and every table, baseIndex included, so undo must also put back
  // table order and deleted marks. Only == is defined, so callers write !(a == b).
  bool operator==(const StoreImage& o) const {
    const auto& a = records;
    const auto& b = o.records;
    return dump == o.dump && a.systems == b.systems && a.trunks == b.trunks && a.sites == b.sites &&
           a.groups == b.groups && a.channels == b.channels &&
           a.trunkFrequencies == b.trunkFrequencies && a.talkgroups == b.talkgroups &&
           a.bandplans == b.bandplans && a.locations == b.locations && a.baseIndex == b.baseIndex;
  }
};

// Two conventional systems of three groups each, no quick keys.
void fillTwoSystems(ProgrammingStore& s, int groupsEach = 3) {
  // nextIndex is called in order: each system, then its groups. With three groups each, system 0
  // and its groups take the first four indexes and system 1 and its groups the next four. QuickKey
  // -1 means no key.
  for (int n = 0; n < 2; ++n) {
    const qint32 sys = s.nextIndex();
    s.systems.append({.Index = sys,
                      .Type = QStringLiteral("CNV"),
                      .Name = QStringLiteral("Sys %1").arg(n),
                      .QuickKey = -1});
    for (int g = 0; g < groupsEach; ++g)
      s.groups.append({.Index = s.nextIndex(),
                       .SystemIndex = sys,
                       .Type = QStringLiteral("C"),
                       .Name = QStringLiteral("G%1.%2").arg(n).arg(g),
                       .QuickKey = -1});
  }
}

// Keys are listed in table order so that a test can compare them to an expected list position by
// position.
QList<qint32> quickKeys(const ProgrammingStore& s, bool systems) {
  QList<qint32> out;
  if (systems)
    for (const TVTSystem& r : s.systems)
      out << r.QuickKey;
  else
    for (const TVTGroup& r : s.groups)
      out << r.QuickKey;
  return out;
}

// quickKeyEntry is offset by one so that 0 means no key. QuickKey -1 gives 0 and key 3 gives 4, as
// the "save a group" row shows in reverse. Every key is Unticked, and typeEntry is not set here.
SystemPanelValues valuesOf(const TVTSystem& s) {
  SystemPanelValues v;
  v.name = s.Name;
  v.quickKeyEntry = s.QuickKey < 0 ? 0 : s.QuickKey + 1;
  v.hold = QString::number(s.Hold);
  v.delay = QString::number(s.Delay);
  v.lockout = s.Lockout == 1;
  v.dataSkip = s.Skip == 1;
  v.recordEntry = s.Record;
  v.keys.fill(SystemPanelState::KeyState::Unticked);
  return v;
}

using Operation = std::function<void(Fixture&)>;

} // namespace

// Needed so that Operation can be a QTest data column.
Q_DECLARE_METATYPE(Operation)

namespace {

// The model, the scripted answers and the steps before the edit of a table-driven case.
QString fetchedModel() {
  // QFETCH reads the row that is currently running, so these helpers work only when called from a
  // data-driven slot whose table has these columns.
  QFETCH(QString, model);
  return model;
}

// Answers are queued before prepare runs, so the edit's prompts consume them in order. A
// default-constructed Operation is empty and skips prepare.
void prepareFetched(Fixture& f) {
  QFETCH(QList<int>, answers);
  QFETCH(Operation, prepare);
  for (int a : answers)
    f.prompter.answer(Button(a));
  // Showing a node settles its system's quick-key text, so the steps that show one come
  // before the store is taken as it was.
  if (prepare)
    prepare(f);
}

} // namespace

class TestEditing : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode sends QStandardPaths locations to test directories, so saved settings do not touch
  // the user's.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void everyEditIsOneUndoStep_data();
  void everyEditIsOneUndoStep();
  void typedCells_data();
  void typedCells();
  void aNewRowIsSavedAsTheScannerTakesIt();
  void deleteQuestions_data();
  void deleteQuestions();
  void refusedEditsChangeNothing_data();
  void refusedEditsChangeNothing();
  void refusedSiteDeleteLeavesTheFileUnchanged();
  void autoAssignStaysInsideTheModelsRange_data();
  void autoAssignStaysInsideTheModelsRange();
  void savingASystemKeepsItsTypeUnlessTheBoxChanged();
  void deletingLeavesNoOrphanInTheSavedFile_data();
  void deletingLeavesNoOrphanInTheSavedFile();
  void undoSurvivesASaveAndRecordsAddedElsewhere();
  void historyIsClearedWhenTheStoreIsReplaced();
  void treeSorts();
};

// Each row has a model, the queued button answers, an optional prepare step, the edit and a check.
// BCD396T runs command set 1 and BCD996T runs set 2 (see the auto-assign rows). The prepare steps
// that change the store clear the history afterwards, so that only the edit is counted as a step.
void TestEditing::everyEditIsOneUndoStep_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<Operation>("prepare");
  QTest::addColumn<Operation>("edit");
  QTest::addColumn<Operation>("check");

  const QString basic = QStringLiteral("BCD396T"), base = QStringLiteral("BCD996T");
  QTest::newRow("add channels") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kDispatch);
  }) << Operation([](Fixture& f) {
    // The return value is 2 while Dispatch grows from two channels to five, so it is not the
    // number of rows added.
    QCOMPARE(f.editor().addRows(3), 2);
  }) << Operation([](Fixture& f) { QCOMPARE(f.store().channelsOfGroup(kDispatch), 5); });
  QTest::newRow("add a talkgroup")
      << basic << QList<int>{} << Operation([](Fixture& f) { f.select(NodeKind::Group, kPolice); })
      << Operation([](Fixture& f) { f.editor().addRows(1); }) << Operation([](Fixture& f) {
           QCOMPARE(f.store().talkgroupsOfGroup(kPolice), 3);
           // The new talkgroup is appended after the sample's two, at position 2, and starts with
           // TGID "0".
           QCOMPARE(f.store().talkgroups[2].TGID, QStringLiteral("0"));
         });
  QTest::newRow("add trunk frequencies to a site")
      << base << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::Site, kFrequencyOwner); })
      << Operation([](Fixture& f) { f.editor().addRows(2); }) << Operation([](Fixture& f) {
           QCOMPARE(f.store().trunkFrequenciesOf(kFrequencyOwner), 5);
           // A new trunk frequency starts at "00250000", and the site goes from three frequencies
           // to five.
           QCOMPARE(f.store().trunkFrequencies[4].Frequency, QStringLiteral("00250000"));
         });
  QTest::newRow("add several, asked") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kTac);
  }) << Operation([](Fixture& f) {
    // The text answer must be queued before addSeveral asks for it. Tac holds one channel, so
    // adding 4 makes 5.
    f.prompter.answerText(QStringLiteral("4"));
    f.editor().addSeveral(255);
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Enter number of items to add")});
    QCOMPARE(f.store().channelsOfGroup(kTac), 5);
  });
  QTest::newRow("delete rows") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kDispatch);
  }) << Operation([](Fixture& f) {
    // Deleted rows are only marked Delete and not removed, yet the grid stops showing them.
    f.editor().deleteRows({0, 1}, 0);
  }) << Operation([](Fixture& f) {
    QVERIFY(f.channel(kMain).Delete && f.channel(kCafe).Delete);
    QCOMPARE(f.core.browser().grid().rowCount(), 0);
  });
  QTest::newRow("move a row down")
      << basic << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::Group, kDispatch); })
      << Operation([](Fixture& f) { f.editor().moveRow(0, false); }) << Operation([](Fixture& f) {
           QCOMPARE(f.store().channels[0].Index, kCafe);
           QCOMPARE(f.store().channels[1].Index, kMain);
         });
  QTest::newRow("move to a group")
      << basic << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::Group, kDispatch); })
      << Operation([](Fixture& f) { f.editor().moveRowsToGroup({0}, kTac); })
      << Operation([](Fixture& f) { QCOMPARE(f.channel(kMain).GroupIndex, kTac); });
  QTest::newRow("copy a talkgroup") << basic << QList<int>{} << Operation([](Fixture& f) {
    // The new "T" group is appended last. The edit step reads it back as the last group.
    f.store().addGroup(kMetro, QStringLiteral("T"), QStringLiteral("Fire"));
    f.history().clear();
    f.select(NodeKind::Group, kPolice);
  }) << Operation([](Fixture& f) {
    f.editor().copyRowsToGroup({0}, f.store().groups[f.store().groups.size() - 1].Index);
  }) << Operation([](Fixture& f) {
    const TVTTalkgroupID& copy = f.store().talkgroups[2];
    QCOMPARE(copy.TGID, QStringLiteral("1234"));
    QCOMPARE(copy.Notes, QStringLiteral("busy"));
    // The copy keeps the fields and gets a new index.
    QVERIFY(copy.Index != kPdDispatch);
  });
  QTest::newRow("set modulation") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kDispatch);
  }) << Operation([](Fixture& f) {
    f.editor().setColumn({0, 1}, C::ModulationColumn, QStringLiteral("AM"));
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.channel(kMain).Modulation, QStringLiteral("AM"));
    QCOMPARE(f.channel(kCafe).Modulation, QStringLiteral("AM"));
  });
  QTest::newRow("toggle lockout") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kDispatch);
  }) << Operation([](Fixture& f) {
    // Main ends locked and Cafe unlocked, so the rows do not all end with the same value.
    f.editor().toggleColumn({0, 1}, C::LockoutColumn);
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.channel(kMain).Lockout, 1);
    QCOMPARE(f.channel(kCafe).Lockout, 0);
  });
  QTest::newRow("type a name") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kDispatch);
  }) << Operation([](Fixture& f) {
    // The comma is dropped and the name is cut to 16 characters: "Fire Dept. North" is 4+1+5+1+5 =
    // 16.
    f.editor().commitCell(0, C::NameColumn, QStringLiteral("Fire, Dept. North Station"));
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.channel(kMain).Name, QStringLiteral("Fire Dept. North"));
  });
  QTest::newRow("new system") << basic << QList<int>{} << Operation()
                              << Operation([](Fixture& f) { f.editor().newSystem(); })
                              << Operation([](Fixture& f) {
                                   QCOMPARE(f.store().systems.size(), 3);
                                   // The sample has two systems, so the new one is appended at
                                   // position 2 with type "CNV".
                                   QCOMPARE(f.store().systems[2].Type, QStringLiteral("CNV"));
                                 });
  QTest::newRow("new group") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::TrunkedSystem, kMetro);
  }) << Operation([](Fixture& f) { f.editor().newGroup(); })
                             << Operation([](Fixture& f) {
                                  const TVTGroup& g = f.store().groups[f.store().groups.size() - 1];
                                  QCOMPARE(g.Type, QStringLiteral("T"));
                                  QCOMPARE(g.SystemIndex, kMetro);
                                });
  QTest::newRow("new site from the tree")
      << base << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::TrunkedSystem, kMetro); })
      << Operation([](Fixture& f) { f.editor().newSite(true); }) << Operation([](Fixture& f) {
           QCOMPARE(f.store().sites[1].Name, QStringLiteral("New Site 1"));
           QCOMPARE(f.store().sitesOfSystem(kMetro), 2);
         });
  QTest::newRow("delete a system")
      << base << QList<int>{} << Operation() << Operation([](Fixture& f) {
           f.editor().deleteNode(f.node(NodeKind::TrunkedSystem, kMetro));
         })
      << Operation([](Fixture& f) {
           QVERIFY(f.system(kMetro).Delete);
           QVERIFY(f.store().trunks[0].Delete && f.store().sites[0].Delete);
           QVERIFY(f.store().bandplans[0].Delete);
           QCOMPARE(f.store().trunkFrequenciesOf(kFrequencyOwner), 0);
           QCOMPARE(f.store().talkgroupsOfSystem(kMetro), 0);
           QCOMPARE(f.store().groupsOfSystem(kMetro), 0);
         });
  // The system shown afterwards has its quick-key text settled first (showing does that).
  QTest::newRow("delete a group") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::ConventionalSystem, kCounty);
  }) << Operation([](Fixture& f) { f.editor().deleteNode(f.node(NodeKind::Group, kDispatch)); })
                                  << Operation([](Fixture& f) {
                                       QVERIFY(f.group(kDispatch).Delete);
                                       QCOMPARE(f.store().channelsOfSystem(kCounty), 1);
                                       // After the group goes, the selection rests on its system.
                                       QCOMPARE(f.core.browser().selection().systemIndex, kCounty);
                                     });
  QTest::newRow("move a group") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.store().addSystem(QStringLiteral("CNV"), QStringLiteral("Other"));
    f.history().clear();
  }) << Operation([](Fixture& f) {
    f.editor().moveGroupToSystem(kDispatch, f.store().systems[2].Index);
  }) << Operation([](Fixture& f) {
    const qint32 other = f.store().systems[2].Index;
    QCOMPARE(f.group(kDispatch).SystemIndex, other);
    // The group's channels follow it to the new system, which leaves County with only Tac's
    // channel.
    QCOMPARE(f.channel(kMain).SystemIndex, other);
    QCOMPARE(f.store().channelsOfSystem(kCounty), 1);
  });
  QTest::newRow("auto-assign quick keys")
      << basic << QList<int>{int(Button::Yes)} << Operation()
      << Operation([](Fixture& f) { f.editor().autoAssignQuickKeys(); })
      << Operation([](Fixture& f) {
           QCOMPARE(quickKeys(f.store(), true), (QList<qint32>{0, 1}));
         });
  QTest::newRow("erase quick keys")
      << basic << QList<int>{int(Button::Yes)} << Operation()
      << Operation([](Fixture& f) { f.editor().eraseQuickKeys(); }) << Operation([](Fixture& f) {
           // The sample has four groups, and every one ends with -1, which means no key.
           QCOMPARE(quickKeys(f.store(), false), (QList<qint32>{-1, -1, -1, -1}));
         });
  QTest::newRow("save a system") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::ConventionalSystem, kCounty);
  }) << Operation([](Fixture& f) {
    SystemPanelValues v = valuesOf(f.system(kCounty));
    v.name = QStringLiteral("County, Fire");
    // A hold that is not a number is stored as 0, and the comma in the name is dropped.
    v.hold = QStringLiteral("x");
    f.editor().saveSystem(v);
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.system(kCounty).Name, QStringLiteral("County Fire"));
    QCOMPARE(f.system(kCounty).Hold, 0);
  });
  QTest::newRow("conventional to trunked, Yes")
      << basic << QList<int>{int(Button::Yes)}
      << Operation([](Fixture& f) { f.select(NodeKind::ConventionalSystem, kCounty); })
      << Operation([](Fixture& f) {
           SystemPanelValues v = valuesOf(f.system(kCounty));
           // typeEntry is a position in command set 1's list. Changing a conventional system to
           // trunked asks first, and the queued Yes lets it proceed.
           v.typeEntry = systemTypePosition(1, QStringLiteral("M81S"));
           QVERIFY(f.editor().changeSystemType(v));
         })
      << Operation([](Fixture& f) {
           QCOMPARE(f.system(kCounty).Type, QStringLiteral("M81S"));
           // The conventional channels go, and a trunk and a bandplan are created under the
           // system's index.
           QCOMPARE(f.store().channelsOfSystem(kCounty), 0);
           QVERIFY(f.store().findTrunk(kCounty) >= 0);
           QVERIFY(f.store().findBandplan(kCounty) >= 0);
           // The trunk-frequency group command set 1 keeps them in.
           QCOMPARE(f.store().groupsOfSystem(kCounty), 1);
         });
  QTest::newRow("save a group") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kTac);
  }) << Operation([](Fixture& f) {
    // The non-ASCII character and the comma are both dropped, leaving two spaces in "Tac  2".
    // Quick-key entry 4 is stored as key 3.
    f.editor().saveGroup({QStringLiteral("Tac \xe9, 2"), 4, true});
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.group(kTac).Name, QStringLiteral("Tac  2"));
    QCOMPARE(f.group(kTac).QuickKey, 3);
    QCOMPARE(f.group(kTac).Lockout, 1);
  });
  QTest::newRow("save a site with its bandplan")
      << base << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::Site, kFrequencyOwner); })
      << Operation([](Fixture& f) {
           SitePanelValues v;
           v.name = QStringLiteral("South");
           v.modulation = QStringLiteral("NFM");
           v.holdTime = QStringLiteral("7");
           // Entry 3 is stored as site type "MV2". The bandplan text is scaled by 10000: "136"
           // gives 1360000.0 and "0.0125" gives 125.0.
           v.siteTypeEntry = 3;
           v.bandplan =
               BandplanView{{QStringLiteral("136"), QStringLiteral("0"), QStringLiteral("0")},
                            {QStringLiteral("0.0125"), QStringLiteral("0"), QStringLiteral("0")},
                            {QStringLiteral("380"), QStringLiteral("0"), QStringLiteral("0")}};
           f.editor().saveSite(v);
         })
      << Operation([](Fixture& f) {
           const TVTSite& s = f.store().sites[0];
           QCOMPARE(s.Name, QStringLiteral("South"));
           QCOMPARE(s.Type, QStringLiteral("MV2"));
           QCOMPARE(s.HoldTime, 7);
           QCOMPARE(f.store().bandplans[0].Base1, 1360000.0);
           QCOMPARE(f.store().bandplans[0].Step1, 125.0);
         });
  QTest::newRow("custom fleet map") << basic << QList<int>{} << Operation([](Fixture& f) {
    // Position 1 of the systems table is Metro, and the type is changed directly in the table
    // before the history is cleared.
    f.store().systems.modify(1, [](TVTSystem& s) { s.Type = QStringLiteral("M81S"); });
    f.history().clear();
    f.select(NodeKind::TrunkedSystem, kMetro);
  }) << Operation([](Fixture& f) {
    // The hex text is stored in upper case, and the fleet map value changes to 16.
    f.editor().setFleetmap(QStringLiteral("0123abce"), valuesOf(f.system(kMetro)));
  }) << Operation([](Fixture& f) {
    QCOMPARE(f.store().trunks[0].CustomFleetMap, QStringLiteral("0123ABCE"));
    QCOMPARE(f.store().trunks[0].FleetMap, 16);
  });
}

// The order matters. The before-image is taken after prepare, the edit runs and its check passes.
// The store must then differ, with exactly one command on the stack. Undo must restore the
// before-image exactly and redo the after-image, and the check runs again to confirm redo's
// effects.
void TestEditing::everyEditIsOneUndoStep() {
  QFETCH(Operation, edit);
  QFETCH(Operation, check);
  Fixture f(fetchedModel());
  prepareFetched(f);
  const StoreImage before(f.store());
  edit(f);
  check(f);
  // A failed QCOMPARE inside a lambda returns only from the lambda, so the test stops here instead
  // of comparing stores after a broken edit.
  if (QTest::currentTestFailed())
    return;
  const StoreImage after(f.store());
  QVERIFY(!(after == before));
  QCOMPARE(f.history().stack().count(), 1);
  f.history().undo();
  QVERIFY2(StoreImage(f.store()) == before, "undo left the store changed");
  f.history().redo();
  QVERIFY2(StoreImage(f.store()) == after, "redo did not repeat the edit");
  check(f);
}

// The rows expect these results. A refused row leaves the old value, "01552350". Spaces around "
// 155 " are trimmed. "460.12345" is cut to "04601234". A TGID with a letter, or an empty TGID,
// becomes "0" without a refusal. An LCN keeps only digits, so "1a2" gives "12". A modulation that
// is not in the model's list becomes "AUTO".
void TestEditing::typedCells_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<qint32>("groupOrSite");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("refused");

  const QString basic = QStringLiteral("BCD396T");
  // Channel Main (155.2350 NFM) of Dispatch, talkgroup PD Dispatch (1234) of Police,
  // the first trunk frequency of the site.
  QTest::newRow("name filtered and cut")
      << basic << kDispatch << int(C::NameColumn) << "Fire, Dept. North Station"
      << "Fire Dept. North" << false;
  QTest::newRow("whole megahertz") << basic << kDispatch << int(C::FrequencyColumn) << " 155 "
                                   << "01550000" << false;
  QTest::newRow("display form") << basic << kDispatch << int(C::FrequencyColumn) << "460.12345"
                                << "04601234" << false;
  QTest::newRow("above the range") << basic << kDispatch << int(C::FrequencyColumn) << "1400.0"
                                   << "01552350" << true;
  QTest::newRow("below the range") << basic << kDispatch << int(C::FrequencyColumn) << "10.0"
                                   << "01552350" << true;
  QTest::newRow("below 25 on a BR330T")
      << "BR330T" << kDispatch << int(C::FrequencyColumn) << "10.0"
      << "00100000" << false;
  QTest::newRow("no number") << basic << kDispatch << int(C::FrequencyColumn) << "abc"
                             << "01552350" << true;
  QTest::newRow("modulation in lower case")
      << basic << kDispatch << int(C::ModulationColumn) << "fm"
      << "FM" << false;
  QTest::newRow("modulation not in the list")
      << basic << kDispatch << int(C::ModulationColumn) << "XYZ"
      << "AUTO" << false;
  QTest::newRow("broadcast modulation on a small hand-held")
      << "BC246T" << kDispatch << int(C::ModulationColumn) << "WFM"
      << "AUTO" << false;
  QTest::newRow("tone by name") << basic << kDispatch << int(C::ToneColumn) << "DCS 023"
                                << "128" << false;
  QTest::newRow("alert off") << basic << kDispatch << int(C::AlertColumn) << "Off"
                             << "0" << false;
  QTest::newRow("audio") << basic << kDispatch << int(C::AudioColumn) << "Digital"
                         << "2" << false;
  QTest::newRow("tgid with a letter") << basic << kPolice << int(C::FrequencyColumn) << "12a"
                                      << "0" << false;
  QTest::newRow("tgid i-form") << basic << kPolice << int(C::FrequencyColumn) << "i123"
                               << "i123" << false;
  QTest::newRow("tgid with a dash") << basic << kPolice << int(C::FrequencyColumn) << "12-34"
                                    << "12-34" << false;
  QTest::newRow("tgid empty") << basic << kPolice << int(C::FrequencyColumn) << ""
                              << "0" << false;
  QTest::newRow("tgid name filtered") << basic << kPolice << int(C::NameColumn) << "PD, North\t1"
                                      << "PD North1" << false;
  QTest::newRow("lcn digits only") << "BCD996T" << kFrequencyOwner << int(C::ToneColumn) << "1a2"
                                   << "12" << false;
  QTest::newRow("trunk frequency")
      << "BCD996T" << kFrequencyOwner << int(C::FrequencyColumn) << "851.5125"
      << "08515125" << false;
}

void TestEditing::typedCells() {
  QFETCH(QString, model);
  QFETCH(qint32, groupOrSite);
  QFETCH(int, column);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(bool, refused);
  Fixture f(model);
  const bool site = groupOrSite == kFrequencyOwner;
  f.select(site ? NodeKind::Site : NodeKind::Group, groupOrSite);
  const RowCommit done = f.editor().commitCell(0, column, typed);
  // A non-empty refusal means the edit was refused. Its text must be the only prompt shown, and an
  // accepted edit shows none.
  QCOMPARE(!done.refusal.isEmpty(), refused);
  if (refused)
    QCOMPARE(f.prompter.texts(), QStringList{done.refusal});
  else
    QVERIFY(f.prompter.texts().isEmpty());
  QString value;
  // The grid mode decides which record the column lands in. In the trunk-frequency grid the tone
  // column holds the LCN. In the talkgroup grid the name column holds the name and any other
  // column the TGID. Otherwise it is channel Main's field.
  const GridMode mode = f.core.browser().grid().mode();
  if (mode == dtTrunkFreq) {
    const TVTTrunkFrequency& t = f.store().trunkFrequencies[0];
    value = column == C::ToneColumn ? t.LCN : t.Frequency;
  } else if (mode == dtTGID) {
    const TVTTalkgroupID& t = f.talkgroup(kPdDispatch);
    value = column == C::NameColumn ? t.Name : t.TGID;
  } else {
    const TVTChannel& c = f.channel(kMain);
    switch (column) {
    case C::NameColumn:
      value = c.Name;
      break;
    case C::FrequencyColumn:
      value = c.Frequency;
      break;
    case C::ModulationColumn:
      value = c.Modulation;
      break;
    case C::ToneColumn:
      value = QString::number(c.CTCSSDCS);
      break;
    case C::AlertColumn:
      value = QString::number(c.AlertTone);
      break;
    case C::AudioColumn:
      value = QString::number(c.AudioType);
      break;
    default:
      // QFAIL returns from the slot, so value is never compared when no field is mapped.
      QFAIL("no field for this column");
    }
  }
  QCOMPARE(value, stored);
}

void TestEditing::aNewRowIsSavedAsTheScannerTakesIt() {
  Fixture f;
  f.select(NodeKind::Group, kTac);
  GridRow row(C::ColumnCount);
  row[C::NameColumn] = QStringLiteral("Fire, Dept. North Station");
  row[C::FrequencyColumn] = QStringLiteral("1400.0");
  // The out-of-range frequency still creates the row but reports a refusal. Tac grows from one row
  // to two.
  const RowCommit done = f.editor().commitRow(row);
  QVERIFY(done.created);
  QVERIFY(!done.refusal.isEmpty());
  QCOMPARE(f.core.browser().grid().rowCount(), 2);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("edited.vtr"));
  // The store is saved for command set 1 and read back through the command line, so the check
  // covers what is written to the file and not just the store.
  QVERIFY(f.core.nativeFile().writeVtr(file, 1));
  const CliRun run = runCli({QStringLiteral("info"), file, QStringLiteral("--dump")},
                            QStringLiteral("VANTOR_UNUSED"));
  QCOMPARE(run.exitCode, 0);
  const QStringList lines = run.out.split(QLatin1Char('\n'));
  // The new channel appears in the dump as "channel[3]". Its stored frequency is "00250000", which
  // is what the checked conversion gives for 1400.0 on a BCD396T.
  const auto added = std::find_if(lines.cbegin(), lines.cend(), [](const QString& l) {
    return l.startsWith(QLatin1String("channel[3]"));
  });
  QVERIFY(added != lines.cend());
  QVERIFY2(added->contains(QLatin1String(" Name=\"Fire Dept. North\" ")), qPrintable(*added));
  QVERIFY2(added->contains(QLatin1String(" Frequency=\"00250000\" ")), qPrintable(*added));
}

// The question depends on the record kind and on whether one row or several are deleted.
void TestEditing::deleteQuestions_data() {
  QTest::addColumn<qint32>("groupOrSite");
  QTest::addColumn<QList<int>>("rows");
  QTest::addColumn<QString>("question");
  QTest::newRow("one channel") << kDispatch << QList<int>{1} << "Really delete this channel?";
  QTest::newRow("channels") << kDispatch << QList<int>{0, 1} << "Really delete these channels?";
  QTest::newRow("one talkgroup") << kPolice << QList<int>{0} << "Really delete this TGID?";
  QTest::newRow("talkgroups") << kPolice << QList<int>{0, 1} << "Really delete these TGIDs?";
  QTest::newRow("one trunk frequency")
      << kFrequencyOwner << QList<int>{2} << "Really delete this trunk frequency?";
  QTest::newRow("trunk frequencies")
      << kFrequencyOwner << QList<int>{0, 2} << "Really delete these trunk frequencies?";
}

void TestEditing::deleteQuestions() {
  QFETCH(qint32, groupOrSite);
  QFETCH(QList<int>, rows);
  QFETCH(QString, question);
  // BCD996T is used because the site's trunk frequencies exist in this command set.
  Fixture f(QStringLiteral("BCD996T"));
  f.select(groupOrSite == kFrequencyOwner ? NodeKind::Site : NodeKind::Group, groupOrSite);
  const StoreImage before(f.store());
  // Not asked while the option is off.
  f.editor().deleteRows(rows, rows.first());
  QVERIFY(f.prompter.texts().isEmpty());
  // Undo brings the rows back, so the next two phases start from the same store.
  f.history().undo();
  QVERIFY(StoreImage(f.store()) == before);

  f.editor().setWarnBeforeDelete(true);
  // After No, the question is shown and the store is untouched. After Yes, the rows go: Dispatch
  // and Police hold 2 rows each, and the site holds 3 trunk frequencies.
  f.prompter.answer(Button::No);
  f.editor().deleteRows(rows, rows.first());
  QCOMPARE(f.prompter.texts(), QStringList{question});
  QVERIFY(StoreImage(f.store()) == before);
  f.prompter.answer(Button::Yes);
  f.editor().deleteRows(rows, rows.first());
  QCOMPARE(f.core.browser().grid().rowCount() + rows.size(),
           groupOrSite == kFrequencyOwner ? 3 : 2);
}

// A refused edit must show exactly the message in the row, change nothing and add no undo step.
void TestEditing::refusedEditsChangeNothing_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<Operation>("prepare");
  QTest::addColumn<Operation>("edit");
  QTest::addColumn<QString>("message");
  const QString basic = QStringLiteral("BCD396T"), base = QStringLiteral("BCD996T");
  QTest::newRow("channel to a talkgroup group")
      << basic << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::Group, kDispatch); })
      << Operation([](Fixture& f) {
           f.editor().moveRowsToGroup({0, 1}, kPolice);
         })
      << "You cannot move items to a group of a different type.";
  QTest::newRow("copy a talkgroup to a channel group")
      << basic << QList<int>{} << Operation([](Fixture& f) { f.select(NodeKind::Group, kPolice); })
      << Operation([](Fixture& f) {
           f.editor().copyRowsToGroup({0, 1}, kTac);
         })
      << "You cannot copy items to a group of a different type.";
  QTest::newRow("group to a trunked system")
      << basic << QList<int>{} << Operation()
      << Operation([](Fixture& f) { f.editor().moveGroupToSystem(kDispatch, kMetro); })
      << "You cannot move a group to a system of a different type";
  QTest::newRow("site of a conventional system")
      << base << QList<int>{}
      << Operation([](Fixture& f) { f.select(NodeKind::ConventionalSystem, kCounty); })
      << Operation([](Fixture& f) { f.editor().newSite(true); })
      << "Sites can only be added to trunked systems.";
  QTest::newRow("the trunk frequencies node")
      << basic << QList<int>{} << Operation() << Operation([](Fixture& f) {
           f.editor().deleteNode(f.node(NodeKind::TrunkFrequencies, kFrequencyOwner));
         })
      << "This item cannot be deleted";
  QTest::newRow("type change answered No")
      << basic << QList<int>{int(Button::No)}
      << Operation([](Fixture& f) { f.select(NodeKind::TrunkedSystem, kMetro); })
      << Operation([](Fixture& f) {
           // Position 0 is "CNV", so this asks to make Metro conventional. With the answer No,
           // changeSystemType returns false.
           SystemPanelValues v = valuesOf(f.system(kMetro));
           v.typeEntry = 0;
           QVERIFY(!f.editor().changeSystemType(v));
         })
      << "If you change the system type to conventional, all of the current sites, groups and "
         "TGIDs in this system will be deleted immediately. Proceed?";
  QTest::newRow("auto-assign answered No")
      << basic << QList<int>{int(Button::No)} << Operation()
      << Operation([](Fixture& f) { f.editor().autoAssignQuickKeys(); })
      << "Are you sure you want to auto-assign all quick keys? This action cannot be undone, any "
         "existing quick keys will be replaced!";
  QTest::newRow("add several, cancelled") << basic << QList<int>{} << Operation([](Fixture& f) {
    f.select(NodeKind::Group, kTac);
  }) << Operation([](Fixture& f) {
    // nullopt stands for a cancelled text prompt. The question is still shown, but nothing is
    // added.
    f.prompter.answerText(std::nullopt);
    f.editor().addSeveral(255);
  }) << "Enter number of items to add";
}

void TestEditing::refusedEditsChangeNothing() {
  QFETCH(Operation, edit);
  QFETCH(QString, message);
  Fixture f(fetchedModel());
  prepareFetched(f);
  const StoreImage before(f.store());
  edit(f);
  QCOMPARE(f.prompter.texts(), QStringList{message});
  QVERIFY(StoreImage(f.store()) == before);
  QVERIFY(!f.history().canUndo());
}

// The file is saved before and after the refused delete, and both dumps must match, so the refusal
// leaves nothing that a save would write.
void TestEditing::refusedSiteDeleteLeavesTheFileUnchanged() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("metro.vtr"));
  Fixture f(QStringLiteral("BCD996T"));
  QVERIFY(f.core.nativeFile().writeVtr(file, 2));
  // The lambda captures the file path by reference and runs a fresh dump each time it is called.
  const auto dumpOf = [&] {
    return runCli({QStringLiteral("info"), file, QStringLiteral("--dump")},
                  QStringLiteral("VANTOR_UNUSED"))
        .out;
  };
  const QString saved = dumpOf();
  QVERIFY(!saved.isEmpty());
  f.editor().deleteNode(f.node(NodeKind::Site, kFrequencyOwner));
  QCOMPARE(f.prompter.texts(),
           QStringList{QStringLiteral(
               "This item cannot be deleted - You must have at least one site in this system.")});
  QVERIFY(f.core.nativeFile().writeVtr(file, 2));
  QCOMPARE(dumpOf(), saved);

  // With a second site, or on the basic command set, a site can go.
  f.select(NodeKind::TrunkedSystem, kMetro);
  f.editor().newSite(true);
  f.editor().deleteNode(f.node(NodeKind::Site, kFrequencyOwner));
  // The second site makes the delete allowed. The first site and its bandplan are marked, and its
  // trunk frequencies are no longer counted.
  QVERIFY(f.store().sites[0].Delete);
  QVERIFY(f.store().bandplans[0].Delete);
  QCOMPARE(f.store().trunkFrequenciesOf(kFrequencyOwner), 0);
}

// Each system gets keys 0 and 1. The group keys follow a pattern per model. On BCD996T they run 1
// to 9 then 0, so in a system of twelve groups the last two get -1. On BCD396T the first two
// groups both get 1, so eleven of twelve get keys. On SC230 the keys run 1, 1, 2 to 8, then 0.
void TestEditing::autoAssignStaysInsideTheModelsRange_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<int>("groupsEach");
  QTest::addColumn<QList<qint32>>("systemKeys");
  QTest::addColumn<QList<qint32>>("groupKeys");
  QTest::newRow("command set 1") << "BCD396T" << 3 << QList<qint32>{0, 1}
                                 << QList<qint32>{1, 1, 2, 1, 1, 2};
  QTest::newRow("command set 2") << "BCD996T" << 3 << QList<qint32>{0, 1}
                                 << QList<qint32>{1, 2, 3, 1, 2, 3};
  QTest::newRow("twelve groups") << "BCD996T" << 12 << QList<qint32>{0, 1}
                                 << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1, -1,
                                                  1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1, -1};
  QTest::newRow("twelve groups, command set 1")
      << "BCD396T" << 12 << QList<qint32>{0, 1}
      << QList<qint32>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1};
  QTest::newRow("few keys") << "SC230" << 10 << QList<qint32>{0, 1}
                            << QList<qint32>{1, 1, 2, 3, 4, 5, 6, 7, 8, 0,
                                             1, 1, 2, 3, 4, 5, 6, 7, 8, 0};
}

void TestEditing::autoAssignStaysInsideTheModelsRange() {
  QFETCH(QString, model);
  QFETCH(int, groupsEach);
  QFETCH(QList<qint32>, systemKeys);
  QFETCH(QList<qint32>, groupKeys);
  // The sample is left out so that only the two systems and their groups are present.
  Fixture f(model, false);
  fillTwoSystems(f.store(), groupsEach);
  f.prompter.answer(Button::Yes);
  f.editor().autoAssignQuickKeys();
  QCOMPARE(quickKeys(f.store(), true), systemKeys);
  QCOMPARE(quickKeys(f.store(), false), groupKeys);
}

void TestEditing::savingASystemKeepsItsTypeUnlessTheBoxChanged() {
  Fixture f;
  f.select(NodeKind::TrunkedSystem, kMetro);
  // A type the list of this command set does not hold: the box cannot show it.
  f.store().systems.modify(1, [](TVTSystem& s) { s.Type = QStringLiteral("MOT2"); });
  SystemPanelValues v = valuesOf(f.system(kMetro));
  v.name = QStringLiteral("Metro 2");
  f.editor().saveSystem(v);
  // The type is kept although the panel's box cannot show it. Picking "EDN" by its position then
  // changes it.
  QCOMPARE(f.system(kMetro).Type, QStringLiteral("MOT2"));
  QCOMPARE(f.system(kMetro).Name, QStringLiteral("Metro 2"));
  v.typeEntry = systemTypePosition(1, QStringLiteral("EDN"));
  f.editor().saveSystem(v);
  QCOMPARE(f.system(kMetro).Type, QStringLiteral("EDN"));
  // The fleet map follows the type; the trunk box's value counts for the others.
  QCOMPARE(f.store().trunks[0].FleetMap, 0);
}

// Each row removes a trunked system's dependent records: by deleting the system in either command
// set, or by changing its type to conventional after a queued Yes.
void TestEditing::deletingLeavesNoOrphanInTheSavedFile_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<Operation>("edit");
  QTest::newRow("system, command set 1") << "BCD396T" << Operation([](Fixture& f) {
    f.editor().deleteNode(f.node(NodeKind::TrunkedSystem, kMetro));
  });
  QTest::newRow("system, command set 2") << "BCD996T" << Operation([](Fixture& f) {
    f.editor().deleteNode(f.node(NodeKind::TrunkedSystem, kMetro));
  });
  QTest::newRow("type change") << "BCD996T" << Operation([](Fixture& f) {
    f.prompter.answer(Button::Yes);
    f.select(NodeKind::TrunkedSystem, kMetro);
    SystemPanelValues v = valuesOf(f.system(kMetro));
    v.typeEntry = 0;
    QVERIFY(f.editor().changeSystemType(v));
  });
}

void TestEditing::deletingLeavesNoOrphanInTheSavedFile() {
  QFETCH(QString, model);
  QFETCH(Operation, edit);
  Fixture f(model);
  edit(f);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("left.vtr"));
  // The file is saved with the model's own command set and dumped in relational form.
  QVERIFY(f.core.nativeFile().writeVtr(file, f.core.model().commandSet));
  const CliRun run = runCli(
      {QStringLiteral("info"), file, QStringLiteral("--dump"), QStringLiteral("--relational")},
      QStringLiteral("VANTOR_UNUSED"));
  QCOMPARE(run.exitCode, 0);
  // Every reference names a record that is in the file.
  QVERIFY2(!run.out.contains(QLatin1String("=?")), qPrintable(run.out));
  // The sample's trunk frequencies, bandplan and talkgroups are expected to be gone from the dump.
  QVERIFY(!run.out.contains(QLatin1String("tfreq[")));
  QVERIFY(!run.out.contains(QLatin1String("bandplan[")));
  QVERIFY(!run.out.contains(QLatin1String("tgid[")));
}

void TestEditing::undoSurvivesASaveAndRecordsAddedElsewhere() {
  Fixture f;
  const StoreImage original(f.store());
  f.select(NodeKind::Group, kDispatch);
  // Row 0 is Main. Once it is marked deleted, row 0 of the grid is Cafe, so the rename is a
  // second, separate step.
  f.editor().deleteRows({0}, 0);
  f.editor().commitCell(0, C::NameColumn, QStringLiteral("Renamed"));
  // A save purges the marked channel; the auto-store adds a channel of its own.
  QTemporaryDir dir;
  QVERIFY(f.core.nativeFile().writeVtr(dir.filePath(QStringLiteral("a.vtr")), 1));
  // The save drops the marked channel, leaving 2 of the sample's 3 channels. addChannel then
  // appends a third and returns its position.
  QCOMPARE(f.store().channels.size(), 2);
  const qint32 stored = f.store().channels[f.store().addChannel(kCounty, kTac)].Index;
  f.history().undo();
  f.history().undo();
  QVERIFY(!f.history().canUndo());
  // Both edits are undone; the channel stored meanwhile stays where it was put.
  QCOMPARE(f.store().channels.size(), 4);
  QCOMPARE(f.store().channels[0], original.records.channels[0]);
  QCOMPARE(f.store().channels[1], original.records.channels[1]);
  QCOMPARE(f.store().channels[3].Index, stored);
  f.history().redo();
  QVERIFY(f.channel(kMain).Delete);
}

void TestEditing::historyIsClearedWhenTheStoreIsReplaced() {
  Fixture f;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.vtr"));
  QVERIFY(f.core.nativeFile().writeVtr(file, 1));
  // Opening a file, merged into the programming or in its place, and Clear.
  f.editor().newSystem();
  QVERIFY(f.history().canUndo());
  // Reading a file and clearing the programming both drop the undo history. clearProgramming asks
  // first, and the queued Yes answers it.
  QVERIFY(f.core.nativeFile().readVtr(file));
  QVERIFY(!f.history().canUndo());
  f.editor().newSystem();
  f.prompter.answer(Button::Yes);
  QVERIFY(f.core.clearProgramming());
  QVERIFY(!f.history().canUndo());
}

void TestEditing::treeSorts() {
  Fixture f(QStringLiteral("BCD396T"), false);
  fillTwoSystems(f.store());
  // Groups are stored in the order G0.0, G0.1, G0.2, G1.0 and so on. So G0.1 gets key 0 and G0.2
  // key 9, which the captions show as "[0]" and "[9]".
  f.store().groups.modify(1, [](TVTGroup& g) { g.QuickKey = 0; });
  f.store().groups.modify(2, [](TVTGroup& g) { g.QuickKey = 9; });
  f.core.browser().rebuildTree();
  ProgrammingTreeModel& tree = f.core.browser().tree();
  const auto captions = [&] {
    QStringList out;
    for (const QModelIndex& n : tree.allNodes())
      out << tree.caption(n);
    return out;
  };
  const StoreImage before(f.store());
  using Sort = ProgrammingTreeModel::Sort;
  // The first sort runs from high to low, the next from low to high.
  f.core.browser().sortTree(Sort::Alphabetical);
  QCOMPARE(captions(), (QStringList{"Sys 1 {3/0}", "G1.2 {0}", "G1.1 {0}", "G1.0 {0}",
                                    "Sys 0 {3/0}", "[9] G0.2 {0}", "[0] G0.1 {0}", "G0.0 {0}"}));
  // In quick-key order the group without a key comes first, then "[9]", then "[0]", while systems
  // stay in store order.
  f.core.browser().sortTree(Sort::QuickKey);
  QCOMPARE(captions(), (QStringList{"Sys 0 {3/0}", "G0.0 {0}", "[9] G0.2 {0}", "[0] G0.1 {0}",
                                    "Sys 1 {3/0}", "G1.0 {0}", "G1.1 {0}", "G1.2 {0}"}));
  // A rebuild keeps the order last used.
  f.core.browser().rebuildTree();
  QCOMPARE(captions().at(3), QStringLiteral("[0] G0.1 {0}"));
  f.core.browser().sortTree(Sort::Unsorted);
  // Unsorted brings back store order. The final check shows that sorting changes only the tree and
  // never the store.
  QCOMPARE(captions().at(1), QStringLiteral("G0.0 {0}"));
  QCOMPARE(captions().at(2), QStringLiteral("[0] G0.1 {0}"));
  QVERIFY(StoreImage(f.store()) == before);
}

// Runs the suite with the application object that the linked Qt modules provide. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
