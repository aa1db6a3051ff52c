/*
 * Drives the programming page of the main window through its tree, menus and combo boxes. Most
 * tests build a TfrmMain around a ScriptedPrompter that supplies queued answers to its dialogs,
 * select a command set by scanner model name, fill the store with sample programming, rebuild the
 * browser tree and show the window before acting. Selections go through the tree view's current
 * index. The checks read panel visibility, visible grid columns, the count label, combo contents,
 * or a file read back through a separate VantorCore.
 */
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "features/ui/tfrmradiosettings.h"
#include "files/nativefile.h"
#include "model/programmingbrowser.h"
#include "model/ui/programmingpage.h"
#include "model/ui/propertypanels.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using NodeKind = ProgrammingTreeModel::NodeKind;
// Declared before the first test row uses it, as a release build requires.
Q_DECLARE_METATYPE(NodeKind)

class TestProgrammingPage : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode points QStandardPaths at test locations, so settings the window reads or writes stay
  // apart from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void controlsFollowTheModel_data();
  void controlsFollowTheModel();
  void selectingNodesShowsTheirPanel_data();
  void selectingNodesShowsTheirPanel();
  void rebuildReexpandsTheLastExpandedCaption();
  void clearEmptiesTheViews();
  void popupSavesTheSelectedSystem();
};

// Selects the first child of the Metro system node, queues the file name the save prompt will
// return and triggers the popup save. The file is then read into a fresh core, which must hold
// exactly one system, Metro, with its one site.
void TestProgrammingPage::popupSavesTheSelectedSystem() {
  QTemporaryDir dir;
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
  fillSampleProgramming(w.core().store(), 2);
  w.core().browser().rebuildTree();
  w.show();
  const QModelIndex metro =
      w.core().browser().tree().find(NodeKind::TrunkedSystem, w.core().store().systems[1].Index);
  w.programmingPage->lstPrgSysGrp->setCurrentIndex(w.core().browser().tree().index(0, 0, metro));
  const QString file = dir.filePath(QStringLiteral("metro.vtr"));
  // Queued before the trigger, because the save asks for the file name while the action runs.
  prompter.answerText(file);
  w.programmingPage->mnuPopupSaveVTR->trigger();
  QCOMPARE(prompter.shown().last().text, QStringLiteral("Save system"));
  ScriptedPrompter readerPrompter;
  VantorCore reader(&readerPrompter);
  // The reader needs the same command set selected before readVtr parses the file.
  reader.model().selectCommandSet(QStringLiteral("BCD996T"));
  QVERIFY(reader.nativeFile().readVtr(file));
  QCOMPARE(reader.store().systems.size(), 1);
  QCOMPARE(reader.store().systems[0].Name, QStringLiteral("Metro"));
  QCOMPARE(reader.store().sites.size(), 1);
}

// Each row gives the node kind, the record's position in its store table, and the object name of
// the panel that must be the only one visible. It also gives how many grid columns must show; zero
// skips the column and grid checks, as for a system.
void TestProgrammingPage::selectingNodesShowsTheirPanel_data() {
  QTest::addColumn<NodeKind>("kind");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("panel");
  QTest::addColumn<int>("visibleColumns");
  QTest::newRow("system") << NodeKind::TrunkedSystem << 1 << "grpPrgSystem" << 0;
  QTest::newRow("site") << NodeKind::Site << 0 << "grpPrgSite" << 6;
  QTest::newRow("channel group") << NodeKind::Group << 0 << "grpPrg" << 13;
  // As the row names say, groups at positions 0 and 2 differ in kind, so the grid shows 13 columns
  // for one and 7 for the other.
  QTest::newRow("talkgroup group") << NodeKind::Group << 2 << "grpPrg" << 7;
}

void TestProgrammingPage::selectingNodesShowsTheirPanel() {
  QFETCH(NodeKind, kind);
  QFETCH(int, position);
  QFETCH(QString, panel);
  QFETCH(int, visibleColumns);
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
  fillSampleProgramming(w.core().store(), 2);
  w.core().browser().rebuildTree();
  w.show();
  ProgrammingPage* page = w.programmingPage;
  // Filling the sample with 2 gives this exact count line, confirming the store before any
  // selection.
  QCOMPARE(page->pnlCount->text(), QStringLiteral("2 systems, 3 groups, 5 channels."));

  const ProgrammingStore& s = w.core().store();
  // Takes the Index of the record at the row's position in the table matching the kind; find turns
  // kind and Index into the tree's model index.
  const qint32 index = kind == NodeKind::Site    ? s.sites[position].Index
                       : kind == NodeKind::Group ? s.groups[position].Index
                                                 : s.systems[position].Index;
  const QModelIndex node = w.core().browser().tree().find(kind, index);
  page->lstPrgSysGrp->setCurrentIndex(node);

  // Exactly the panel whose object name equals the row's panel string is visible; the other two
  // are hidden.
  for (QWidget* p : {static_cast<QWidget*>(page->grpPrgSystem),
                     static_cast<QWidget*>(page->grpPrgSite), static_cast<QWidget*>(page->grpPrg)})
    QCOMPARE(p->isVisible(), p->objectName() == panel);
  // Counts the grid columns left unhidden, out of the model's full column count.
  int shown = 0;
  for (int c = 0; c < ProgrammingGridModel::ColumnCount; ++c)
    shown += !page->lstPrg->isColumnHidden(c);
  if (visibleColumns) {
    QCOMPARE(shown, visibleColumns);
    QVERIFY(page->lstPrg->isVisible());
  }
  if (kind == NodeKind::Site) {
    // When a site is selected, the grid sits inside the site panel, as it sits inside the group
    // panel below.
    QVERIFY(page->grpPrgSite->isAncestorOf(page->lstPrg));
    QCOMPARE(page->grpPrgSite->txtSiteName->text(), QStringLiteral("North Site"));
    QCOMPARE(page->grpPrgSite->cmbSiteType->currentText(),
             QStringLiteral("Motorola 800MHz Splinter"));
    QVERIFY(page->grpPrgSite->grpBandplan->isVisible());
  }
  if (kind == NodeKind::Group) {
    QVERIFY(page->grpPrg->isAncestorOf(page->lstPrg));
    QVERIFY(page->grpPrg->title().startsWith(QStringLiteral("Editing ")));
  }
  if (kind == NodeKind::TrunkedSystem) {
    QCOMPARE(page->grpPrgSystem->txtSystemName->text(), QStringLiteral("Metro"));
    QVERIFY(!page->grpPrgSystem->cmbSystemQuickKey->isVisible()); // command set 2, trunked
    QVERIFY(page->grpPrgSystem->cmbSystemRecord->isVisible());
    QCOMPARE(page->grpPrgSystem->cmbSystemType->currentText(), QStringLiteral("Motorola Type 2"));
    QVERIFY(page->grpPrgSystem->grpTrunk->isVisible());
  }
}

void TestProgrammingPage::rebuildReexpandsTheLastExpandedCaption() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
  fillSampleProgramming(w.core().store(), 2);
  ProgrammingBrowser& b = w.core().browser();
  b.rebuildTree();
  w.show();
  QTreeView* tree = w.programmingPage->lstPrgSysGrp;
  const QModelIndex metro =
      b.tree().find(NodeKind::TrunkedSystem, w.core().store().systems[1].Index);
  tree->expand(metro);

  b.rebuildTree(); // nothing changed: Metro opens again
  QVERIFY(
      tree->isExpanded(b.tree().find(NodeKind::TrunkedSystem, w.core().store().systems[1].Index)));
  // The first top-level node stays closed, so only the remembered node reopens.
  QVERIFY(!tree->isExpanded(b.tree().index(0, 0)));

  // A new group changes Metro's caption (its count): it stays closed.
  w.core().store().addGroup(w.core().store().systems[1].Index, QStringLiteral("T"),
                            QStringLiteral("Fire"));
  // There is no explicit rebuildTree here: the store's addGroup requests the rebuild itself.
  QVERIFY(
      !tree->isExpanded(b.tree().find(NodeKind::TrunkedSystem, w.core().store().systems[1].Index)));
  QVERIFY(!w.programmingPage->grpPrgSystem->isVisible());
}

// Clears all programming after a scripted Yes to the confirmation. It then checks that the tree
// and grid models are both empty, that no system panel shows, and that the count line reads zero
// everywhere.
void TestProgrammingPage::clearEmptiesTheViews() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  fillSampleProgramming(w.core().store(), 2);
  w.core().browser().rebuildTree();
  w.show();
  // A current node is set first, so the clear has a selection to drop.
  w.programmingPage->lstPrgSysGrp->setCurrentIndex(w.core().browser().tree().index(0, 0));
  prompter.answer(Prompter::Button::Yes);
  w.mnuProgrammingClear->trigger();
  QCOMPARE(w.core().browser().tree().rowCount(), 0);
  QCOMPARE(w.core().browser().grid().rowCount(), 0);
  QVERIFY(!w.programmingPage->grpPrgSystem->isVisible());
  QCOMPARE(w.programmingPage->pnlCount->text(), QStringLiteral("0 systems, 0 groups, 0 channels."));
}

// The quick keys, the modulations and the automatic gain follow the scanner's model.
void TestProgrammingPage::controlsFollowTheModel_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("modulations");
  QTest::addColumn<QList<int>>("quickKeys"); // system, group, site choices with "None"
  QTest::addColumn<bool>("autoGain");
  const QStringList all{"AUTO", "AM", "FM", "NFM", "WFM", "FMB"};
  QTest::newRow("BCD996T") << "BCD996T" << all << QList<int>{101, 11, 101} << true;
  QTest::newRow("BCD396T") << "BCD396T" << all << QList<int>{101, 11, 101} << true;
  QTest::newRow("BC246T") << "BC246T" << QStringList{"AUTO", "AM", "FM", "NFM"}
                          << QList<int>{10, 10, 10} << false;
}

// Emits settingsLoaded by hand after choosing the model, so the page's choices are filled for it
// without showing the window. It then reads the site modulations, the sizes of the three quick-key
// combos, the first site quick-key text and the P25 mode texts.
void TestProgrammingPage::controlsFollowTheModel() {
  QFETCH(QString, model);
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().model().selectCommandSet(model);
  Q_EMIT w.core().settingsLoaded();
  ProgrammingPage& page = *w.programmingPage;
  QStringList modulations;
  for (int i = 0; i < page.grpPrgSite->cmbSiteModulation->count(); ++i)
    modulations << page.grpPrgSite->cmbSiteModulation->itemText(i);
  QTEST(modulations, "modulations");
  const QList<int> quickKeys{page.grpPrgSystem->cmbSystemQuickKey->count(),
                             page.grpGroup->cmbGroupQuickKey->count(),
                             page.grpPrgSite->cmbSiteQuickKey->count()};
  QTEST(quickKeys, "quickKeys");
  QCOMPARE(page.grpPrgSite->cmbSiteQuickKey->itemText(0), QString("None"));
  // The P25 modes in the scanner's own words, as the radio settings show them.
  for (QComboBox* apco : {page.grpPrgSystem->cmbSystemAPCO, page.grpPrgSite->cmbSiteAPCO})
    QCOMPARE(apco->itemText(1), QString("MAN"));
  // fill() loads the radio settings form; afterwards both automatic gain check boxes must be
  // enabled exactly when the row says true.
  w.frmRadioSettings->fill();
  QTEST(w.frmRadioSettings->chkRadioAutoGainAnalogue->isEnabled(), "autoGain");
  QTEST(w.frmRadioSettings->chkRadioAutoGainDigital->isEnabled(), "autoGain");
}

QTEST_MAIN(TestProgrammingPage)
#include "tst_programmingpage.moc"
