/*
 * Qt Test suite that drives the main editing window through its grid, tree, menus and dialogs,
 * then checks the programming store, the grid model and what the prompter was asked to show. The
 * Window fixture builds a fresh TfrmMain per test, so no state carries between tests. Each test
 * first selects a tree node through the browser, then acts the way a user would, and often undoes
 * and redoes through the Edit menu. The data-driven tests pair each _data function with the
 * same-named test, which reads its row through QFETCH.
 */
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/ui/editingcontrols.h"
#include "model/ui/programmingpage.h"
#include "model/ui/propertypanels.h"
#include "model/ui/tfrmaddmultiple.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using NodeKind = ProgrammingTreeModel::NodeKind;
using C = ProgrammingGridModel::Column;
// Registering NodeKind lets it be a QTest column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(NodeKind)

namespace {

// Record ids in the sample programming, passed both to browser selection and to the store's find
// and count helpers.
constexpr qint32 kCounty = 1, kDispatch = 2, kMain = 4, kSite = 8, kPolice = 12;

struct Window {
  ScriptedPrompter prompter;
  // Members are built in declaration order, so the prompter exists before the window takes its
  // address and is destroyed after it.
  TfrmMain w{&prompter};
  Window() {
    // The order matters: command set first, then the sample records, then a tree rebuild so the
    // browser shows them, then show and activate so key events can reach the widgets.
    w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
    fillSampleProgramming(w.core().store(), 2);
    w.core().browser().rebuildTree();
    w.show();
    QApplication::setActiveWindow(&w);
  }
  ProgrammingStore& store() { return w.core().store(); }
  QTableView* grid() { return w.programmingPage->lstPrg; }
  QTreeView* tree() { return w.programmingPage->lstPrgSysGrp; }
  EditingControls& controls() { return *w.editingControls; }
  void select(NodeKind kind, qint32 index) {
    w.core().browser().select(kind, index);
    // Lets the updates triggered by selection reach the grid and menus before a test reads them.
    QApplication::processEvents();
  }
  // Opens the editor of a cell and hands it back.
  QWidget* edit(int row, int column) {
    const QModelIndex cell = grid()->model()->index(row, column);
    grid()->setCurrentIndex(cell);
    grid()->edit(cell);
    // A delegate's editor is usually a child of the viewport rather than an index widget, so that
    // is the fallback; the result can be null, which callers check.
    return grid()->indexWidget(cell)
               ? grid()->indexWidget(cell)
               : grid()->viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  }
};

} // namespace

class TestEditingWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Keeps anything written through QStandardPaths out of the user's real locations.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void gridMenusFollowTheMode_data();
  void gridMenusFollowTheMode();
  void anEditInEachGrid_data();
  void anEditInEachGrid();
  void aTickCommitsItsRow();
  void aRefusedFrequencyIsTold();
  void declinedTypeChangePutsTheBoxBack();
  void deleteKeyInTheTree();
  void addSeveralWindow();
};

void TestEditingWindow::gridMenusFollowTheMode_data() {
  QTest::addColumn<NodeKind>("kind");
  QTest::addColumn<qint32>("index");
  QTest::addColumn<bool>("toneAndModulation");
  QTest::addColumn<bool>("copyAndMove");
  // A channel group enables tone, modulation, copy and move; a talkgroup group enables only copy
  // and move; a trunk site enables neither.
  QTest::newRow("channels") << NodeKind::Group << kDispatch << true << true;
  QTest::newRow("talkgroups") << NodeKind::Group << kPolice << false << true;
  QTest::newRow("trunk frequencies") << NodeKind::Site << kSite << false << false;
}

void TestEditingWindow::gridMenusFollowTheMode() {
  QFETCH(NodeKind, kind);
  QFETCH(qint32, index);
  QFETCH(bool, toneAndModulation);
  QFETCH(bool, copyAndMove);
  Window t;
  t.select(kind, index);
  EditingControls& c = t.controls();
  QCOMPARE(c.mnuPrgSetMod->menuAction()->isEnabled(), toneAndModulation);
  QCOMPARE(c.mnuPrgSetTone->menuAction()->isEnabled(), toneAndModulation);
  QCOMPARE(c.mnuPrgMove->menuAction()->isEnabled(), copyAndMove);
  QCOMPARE(c.mnuPrgCopy->menuAction()->isEnabled(), copyAndMove);
  // The pop-up holds the editing commands and, after them, the monitor's Tune.
  const QList<QAction*> popup = t.grid()->actions();
  QVERIFY(popup.indexOf(c.mnuPrgAdd) >= 0);
  // Tune must come after all the editing commands in the grid's pop-up.
  QCOMPARE(popup.last()->objectName(), QStringLiteral("mnuPrgTune"));
  QVERIFY(popup.contains(c.mnuPrgDelete));
  // The tree offers the programming commands for a selected node.
  QVERIFY(c.mnuTreeDelete->isEnabled());
  QVERIFY(c.mnuProgrammingNewGroup->isEnabled());
  QVERIFY(c.mnuProgrammingNewSite->isEnabled());
}

void TestEditingWindow::anEditInEachGrid_data() {
  QTest::addColumn<NodeKind>("kind");
  QTest::addColumn<qint32>("index");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("typed"); // typed into a text editor, or the entry to pick
  QTest::addColumn<QString>("shown");
  // Typed and shown differ here: the comma is dropped, so "Engine 4, North" is kept as "Engine 4
  // North".
  QTest::newRow("channel name") << NodeKind::Group << kDispatch << int(C::NameColumn)
                                << "Engine 4, North"
                                << "Engine 4 North";
  QTest::newRow("channel tone") << NodeKind::Group << kDispatch << int(C::ToneColumn) << "DCS 025"
                                << "DCS 025";
  QTest::newRow("talkgroup id") << NodeKind::Group << kPolice << int(C::FrequencyColumn) << "4321"
                                << "4321";
  QTest::newRow("trunk frequency")
      << NodeKind::Site << kSite << int(C::FrequencyColumn) << "852.0125"
      << "852.0125";
}

void TestEditingWindow::anEditInEachGrid() {
  QFETCH(NodeKind, kind);
  QFETCH(qint32, index);
  QFETCH(int, column);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  Window t;
  t.select(kind, index);
  const QModelIndex cell = t.grid()->model()->index(0, column);
  const QString before = cell.data().toString();
  QWidget* editor = t.edit(0, column);
  QVERIFY(editor);
  // A combo editor is driven by picking the entry and emitting activated, because setCurrentIndex
  // alone does not emit activated.
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    const int entry = box->findText(typed);
    QVERIFY(entry >= 0);
    box->setCurrentIndex(entry);
    Q_EMIT box->activated(entry);
  } else {
    auto* line = qobject_cast<QLineEdit*>(editor);
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, typed);
    // Return commits the line editor's text to the model.
    QTest::keyClick(line, Qt::Key_Return);
  }
  // Polls because the committed value may only appear after queued events run.
  QTRY_COMPARE(t.grid()->model()->index(0, column).data().toString(), shown);
  // One step, named in the Edit menu, takes it back.
  QVERIFY(t.controls().mnuEditUndo->isEnabled());
  QVERIFY(t.controls().mnuEditUndo->text().startsWith(QLatin1String("&Undo Edit")));
  t.controls().mnuEditUndo->trigger();
  // Undo must restore the value read before editing, and redo must restore the edited one.
  QCOMPARE(t.grid()->model()->index(0, column).data().toString(), before);
  t.controls().mnuEditRedo->trigger();
  QCOMPARE(t.grid()->model()->index(0, column).data().toString(), shown);
}

void TestEditingWindow::aTickCommitsItsRow() {
  Window t;
  t.select(NodeKind::Group, kDispatch);
  const QModelIndex box = t.grid()->model()->index(0, C::LockoutColumn);
  QVERIFY(box.flags() & Qt::ItemIsUserCheckable);
  // Writes the check state straight to the model, bypassing the view's mouse handling.
  QVERIFY(t.grid()->model()->setData(box, Qt::Checked, Qt::CheckStateRole));
  // Row 0 of this group is expected to be the kMain channel; the store's Lockout must become 1.
  QTRY_COMPARE(t.store().channels[t.store().findChannel(kMain)].Lockout, 1);
  QCOMPARE(t.grid()->model()->index(0, C::LockoutColumn).data(Qt::CheckStateRole).toInt(),
           int(Qt::Checked));
}

void TestEditingWindow::aRefusedFrequencyIsTold() {
  Window t;
  t.select(NodeKind::Group, kDispatch);
  // 1400.0 lies above the 25 to 1300 range, so the edit is refused; the result of setData is not
  // checked, only the message and the cell.
  t.grid()->model()->setData(t.grid()->model()->index(0, C::FrequencyColumn), "1400.0");
  QTRY_COMPARE(t.prompter.texts().size(), 1);
  QCOMPARE(t.prompter.texts().first(),
           QStringLiteral("\"1400.0\" is not a frequency the BCD996T can receive. Enter megahertz "
                          "from 25 to 1300, such as 155.2350."));
  QCOMPARE(t.grid()->model()->index(0, C::FrequencyColumn).data().toString(),
           QStringLiteral("155.2350"));
}

void TestEditingWindow::declinedTypeChangePutsTheBoxBack() {
  Window t;
  t.select(NodeKind::ConventionalSystem, kCounty);
  QComboBox* type = t.w.programmingPage->grpPrgSystem->cmbSystemType;
  QCOMPARE(type->currentIndex(), 0);
  // The answer is queued before the change, so the confirmation prompt gets No.
  t.prompter.answer(Prompter::Button::No);
  type->setCurrentIndex(2);
  // Emitting activated imitates a user choice, which is what triggers the prompt.
  Q_EMIT type->activated(2);
  QCOMPARE(t.prompter.texts(),
           QStringList{QStringLiteral(
               "If you change the system type to non-conventional, all of the current groups and "
               "channels in this system will be deleted immediately. Proceed?")});
  QCOMPARE(type->currentIndex(), 0);
  QCOMPARE(t.store().systems[0].Type, QStringLiteral("CNV"));
  // A declined change must leave all 3 channels of the system in place.
  QCOMPARE(t.store().channelsOfSystem(kCounty), 3);
  // Saving afterwards keeps the type: the box only counts when the user changed it.
  t.w.programmingPage->grpPrgSystem->cmdSystemSaveChange->click();
  QCOMPARE(t.store().systems[0].Type, QStringLiteral("CNV"));
}

void TestEditingWindow::deleteKeyInTheTree() {
  Window t;
  t.select(NodeKind::Group, kDispatch);
  t.tree()->setFocus();
  // Waiting for activation ensures the Delete key goes to the focused tree.
  QVERIFY(QTest::qWaitForWindowActive(&t.w));
  QTest::keyClick(t.tree(), Qt::Key_Delete);
  QVERIFY(t.store().groups[t.store().findGroup(kDispatch)].Delete);
  // The parent system is shown afterwards, and the step can be undone.
  QCOMPARE(t.w.core().browser().tree().kind(t.tree()->currentIndex()),
           NodeKind::ConventionalSystem);
  t.controls().mnuEditUndo->trigger();
  QVERIFY(!t.store().groups[t.store().findGroup(kDispatch)].Delete);
}

void TestEditingWindow::addSeveralWindow() {
  Window t;
  t.select(NodeKind::Group, kPolice);
  // A zero timer runs from the event loop once the click is under way, so the count is set and the
  // window accepted before the click returns.
  QTimer::singleShot(0, [&] {
    TfrmAddMultiple* window = t.controls().frmAddMultiple;
    window->txtCount->setValue(7);
    window->accept();
  });
  t.controls().btnPrgAddMultiChannel->click();
  // The 2 talkgroups already there plus the 7 requested give 9.
  QCOMPARE(t.store().talkgroupsOfGroup(kPolice), 9);
  // The cursor lands on row 2, the first of the added rows after rows 0 and 1.
  QCOMPARE(t.grid()->currentIndex().row(), 2);
  t.controls().mnuEditUndo->trigger();
  // One undo removes all 7 additions together, leaving both the store and the grid at 2.
  QCOMPARE(t.store().talkgroupsOfGroup(kPolice), 2);
  QCOMPARE(t.w.core().browser().grid().rowCount(), 2);
}

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestEditingWindow)
#include "tst_editingwindow.moc"
