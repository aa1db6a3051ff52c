// The Locations tab of the main window: the tree chooses the type and the grid shows its
// live locations; keys and buttons add, delete (asking first when the warning is on), move
// and select all; a cell edit is stored at once and only acceptable texts are taken; an undo
// shows the grid as it was.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "features/ui/locationspage.h"
#include "model/edithistory.h"
#include "model/locationgridmodel.h"
#include "model/programmingstore.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Enabling the debug log here lets a test search the log for the page's own trace lines.
struct Window {
  Window() {
    QStandardPaths::setTestModeEnabled(true);
    w.core().debugLog().setEnabled(true);
  }
  LocationsPage& page() { return *w.tabLocations; }
  ProgrammingStore& store() { return w.core().store(); }
  // The index is one past the current count. The returned value is the store's position of the new
  // row, which the tests use to read it back.
  int add(const QString& type, const QString& name) {
    TVTLocation l;
    l.Index = store().locations.size() + 1;
    l.Type = type;
    l.Name = name;
    l.Latitude = "33515436S";
    l.Longitude = "151123564E";
    l.Range = "5";
    return store().locations.append(l);
  }
  // Reads the names from column 0 of the grid's model, one per row shown, so it reflects filtering
  // by type and any deleted rows.
  QStringList shownNames() {
    QStringList out;
    QAbstractItemModel* m = page().lstAlertData->model();
    for (int r = 0; r < m->rowCount(); ++r)
      out << m->index(r, 0).data().toString();
    return out;
  }
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
};

} // namespace

class TestLocationsPage : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void treeChoosesTheType();
  void keysAddSelectAndDelete();
  void cellEditsAreStoredAndChecked();
  void movesAndUndo();
};

void TestLocationsPage::treeChoosesTheType() {
  Window f;
  f.add("POI", "Opera House");
  f.add("DROAD", "Pass");
  f.add("DROAD", "Bends");
  LocationsPage& p = f.page();
  // Top-level item 1 is the dangerous-roads type, so only the two DROAD rows are shown, in the
  // order they were added.
  p.lstAlerts->setCurrentItem(p.lstAlerts->topLevelItem(1));
  QCOMPARE(p.grpAlerts->title(), "Editing Dangerous Roads");
  QCOMPARE(f.shownNames(), QStringList({"Pass", "Bends"}));
  // The last row is selected.
  QCOMPARE(p.lstAlertData->currentIndex().row(), 1);
  p.lstAlerts->setCurrentItem(p.lstAlerts->topLevelItem(0));
  QCOMPARE(p.grpAlerts->title(), "Editing Points of Interest");
  QAbstractItemModel* m = p.lstAlertData->model();
  QCOMPARE(m->headerData(9, Qt::Horizontal).toString(), "LocN");
  // Positions show as decimal degrees to three places, and the stored range "5" shows as "0.5".
  QCOMPARE(m->index(0, 1).data().toString(), "-33.865");
  QCOMPARE(m->index(0, 2).data().toString(), "151.210");
  QCOMPARE(m->index(0, 3).data().toString(), "0.5");
  QCOMPARE(m->index(0, 7).data().toString(), "Off");
  QCOMPARE(m->index(0, 8).data().toString(), "Auto");
  QVERIFY(f.w.core().debugLog().lines().join('\n').contains(
      "guiDisplayLocation(): Considering item Opera House, type POI"));
}

void TestLocationsPage::keysAddSelectAndDelete() {
  Window f;
  f.add("DXING", "Level crossing");
  LocationsPage& p = f.page();
  // Shortcuts work in a shown window.
  f.w.pgcMain->setCurrentWidget(&p);
  f.w.show();
  f.w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f.w));
  p.showType(2);
  p.lstAlertData->setFocus();
  QTest::keyClick(p.lstAlertData, Qt::Key_Insert);
  QCOMPARE(f.shownNames(), QStringList({"Level crossing", "NewLocation"}));
  // A new location starts with range "0.1".
  QCOMPARE(p.lstAlertData->model()->index(1, 3).data().toString(), "0.1");
  QTest::keyClick(p.lstAlertData, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(p.lstAlertData->selectionModel()->selectedRows().size(), 2);

  p.chkWarnBeforeDelete->setChecked(true);
  f.prompter.answer(Prompter::Button::Yes);
  // With the warning on, Delete asks first. The scripted Yes lets it go ahead.
  QTest::keyClick(p.lstAlertData, Qt::Key_Delete);
  QCOMPARE(f.prompter.texts(), QStringList{"Really delete these dangerous crossings?"});
  QCOMPARE(f.shownNames(), QStringList());
  // Deleting only sets each row's Delete flag. Both rows stay in the store but leave the grid.
  QCOMPARE(f.store().locations.size(), 2);
  QVERIFY(f.store().locations[0].Delete && f.store().locations[1].Delete);
}

void TestLocationsPage::cellEditsAreStoredAndChecked() {
  Window f;
  const int at = f.add("POI", "Opera House");
  LocationsPage& p = f.page();
  p.showType(0);
  QAbstractItemModel* m = p.lstAlertData->model();
  QVERIFY(m->setData(m->index(0, 0), "Opera"));
  QCOMPARE(f.store().locations[at].Name, "Opera");
  QCOMPARE(f.store().locations[at].Latitude, "33515436S");
  for (int column : {3, 4, 5})
    QVERIFY(!m->setData(m->index(0, column), "1.2.3"));
  QVERIFY(!m->setData(m->index(0, 7), "Loud"));
  QVERIFY(m->setData(m->index(0, 4), "55"));
  QCOMPARE(f.store().locations[at].Speed, "55");
  QVERIFY(m->setData(m->index(0, 6), Qt::Checked, Qt::CheckStateRole));
  QCOMPARE(f.store().locations[at].Lockout, 1);
  // A decimal latitude is stored in the scanner's text form and shown again rounded to three
  // places, "-33.857".
  QVERIFY(m->setData(m->index(0, 1), "-33.8568"));
  QCOMPARE(f.store().locations[at].Latitude, "33512448S");
  QCOMPARE(m->index(0, 1).data().toString(), "-33.857");
}

void TestLocationsPage::movesAndUndo() {
  Window f;
  f.add("POI", "A");
  f.add("POI", "B");
  LocationsPage& p = f.page();
  p.showType(0);
  QCOMPARE(p.lstAlertData->currentIndex().row(), 1);
  p.btnAlertUp->click();
  QCOMPARE(f.shownNames(), QStringList({"B", "A"}));
  // The moved row stays selected, so the current row follows it to the top.
  QCOMPARE(p.lstAlertData->currentIndex().row(), 0);
  // A second Up on the top row changes nothing.
  p.btnAlertUp->click();
  QCOMPARE(f.shownNames(), QStringList({"B", "A"}));
  // A single undo restores the order from before the first move, and the grid shows it without
  // being refreshed by hand.
  f.w.core().editHistory().undo();
  QCOMPARE(f.shownNames(), QStringList({"A", "B"}));
}

QTEST_MAIN(TestLocationsPage)
#include "tst_locationspage.moc"
