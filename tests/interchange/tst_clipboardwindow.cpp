#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "interchange/ui/interchangecontrols.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/ui/programmingpage.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using NodeKind = ProgrammingTreeModel::NodeKind;

class TestClipboardWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void copyCutAndPasteFromThePopUp();
};

void TestClipboardWindow::copyCutAndPasteFromThePopUp() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
  fillSampleProgramming(w.core().store(), 2);
  w.core().browser().rebuildTree();
  w.show();
  InterchangeControls& c = *w.interchangeControls;
  QTableView* grid = w.programmingPage->lstPrg;
  QVERIFY(grid->actions().contains(c.PastefromClipboard1));
  w.core().browser().select(NodeKind::Group, 2);
  grid->selectAll();
  c.Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 2);
  w.core().browser().select(NodeKind::Group, 3);
  grid->setCurrentIndex(grid->model()->index(0, 0));
  c.PastefromClipboard1->trigger();
  QCOMPARE(grid->model()->rowCount(), 3);
  // Text that is no rows goes into the current cell, as if typed there.
  QGuiApplication::clipboard()->setText(QStringLiteral("Engine 7"));
  grid->setCurrentIndex(grid->model()->index(0, 0));
  c.PastefromClipboard1->trigger();
  QTRY_COMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Engine 7"));
  // Cut takes the rows away; Undo brings them back.
  grid->selectRow(1);
  c.CuttoClipboard1->trigger();
  QCOMPARE(grid->model()->rowCount(), 2);
  w.core().editHistory().undo();
  QCOMPARE(w.core().store().channelsOfGroup(3), 3);
}

QTEST_MAIN(TestClipboardWindow)
#include "tst_clipboardwindow.moc"
