/*
 * Exercises the main window's clipboard features from the menus: copying, cutting and pasting grid
 * rows, pasting channel lines through the import preview, and pasting a copied RadioReference page
 * through its confirmation form. Each test builds a window around a ScriptedPrompter, which
 * records messages instead of showing them, fills the store with sample programming, rebuilds the
 * tree and shows the window. Modal forms are answered by whenReady callbacks registered before the
 * menu action is triggered, so they run while the form is open and record what it showed. Failure
 * cases compare a store dump taken before with one taken after, and check that the edit history
 * has nothing to undo.
 */
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "files/storedump.h"
#include "interchange/ui/interchangecontrols.h"
#include "interchange/ui/tfrmimport.h"
#include "interchange/ui/tfrmrrimport.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/ui/programmingpage.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"
#include "whenready.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

using NodeKind = ProgrammingTreeModel::NodeKind;

namespace {

// The prompter is declared before the window, so it already exists when the window takes its
// address and is destroyed only after the window.
struct Window {
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  Window() {
    w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
    fillSampleProgramming(w.core().store(), 2);
    // The store was filled directly, so the tree is rebuilt for the browser and grid to see the
    // sample groups.
    w.core().browser().rebuildTree();
    w.show();
  }
  InterchangeControls& controls() { return *w.interchangeControls; }
  // Used as a before and after snapshot: equal dumps mean the store did not change.
  QStringList dump() { return dumpStore(w.core().store()); }
};

// The message the page import shows when the clipboard holds no usable page.
// radioReferencePageThatCannotBeRead also uses it to tell whether the confirmation form will open.
const QString kHowToCopy = QStringLiteral(
    "There is nothing on the clipboard. Copy the contents of a RadioReference page in 'List all "
    "in one table' view from 'System Name: ' to the end of the TGID table and try again.");

} // namespace

class TestClipboardWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt's test mode points the standard locations at test folders, so settings the window writes
  // stay apart from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void copyCutAndPasteFromThePopUp();
  void channelsPastedThroughThePreview();
  void textThatCannotBePastedChangesNothing_data();
  void textThatCannotBePastedChangesNothing();
  void radioReferencePageThroughTheConfirmation();
  void radioReferencePageThatCannotBeRead_data();
  void radioReferencePageThatCannotBeRead();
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
  // The paste action is attached to the grid itself, so it appears in the grid's pop-up menu.
  QVERIFY(grid->actions().contains(c.PastefromClipboard1));
  w.core().browser().select(NodeKind::Group, 2);
  grid->selectAll();
  c.Copy1->trigger();
  // The copied text ends each row with a newline, so group 2's two rows give exactly two.
  QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 2);
  w.core().browser().select(NodeKind::Group, 3);
  grid->setCurrentIndex(grid->model()->index(0, 0));
  // Rows on the clipboard are inserted at the current row: group 3's one channel plus the two
  // pasted gives three.
  c.PastefromClipboard1->trigger();
  QCOMPARE(grid->model()->rowCount(), 3);
  // Text that is no rows goes into the current cell, as if typed there.
  QGuiApplication::clipboard()->setText(QStringLiteral("Engine 7"));
  grid->setCurrentIndex(grid->model()->index(0, 0));
  c.PastefromClipboard1->trigger();
  // The cell edit may land after the trigger returns, so QTRY_COMPARE retries until the value
  // appears or the timeout passes.
  QTRY_COMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Engine 7"));
  // Cut takes the rows away; Undo brings them back.
  grid->selectRow(1);
  c.CuttoClipboard1->trigger();
  // Cutting row 1 leaves two of the three rows.
  QCOMPARE(grid->model()->rowCount(), 2);
  w.core().editHistory().undo();
  // Checked through the store, not the grid, so the undo is proven on the data itself.
  QCOMPARE(w.core().store().channelsOfGroup(3), 3);
}

void TestClipboardWindow::channelsPastedThroughThePreview() {
  Window t;
  InterchangeControls& c = t.controls();
  QGuiApplication::clipboard()->setText(
      QStringLiteral("155.2350,Dispatch,0,FM\r\n154.1900,Tac 2,0,NFM\r\n"));
  QStringList preview;
  QString firstTarget;
  // Runs once the preview is visible: it records columns 0 to 2 of every preview row and the
  // chosen target, then accepts.
  whenReady([&] { return c.frmImport->isVisible(); },
            [&] {
              const QAbstractItemModel* rows = c.frmImport->lstImport->model();
              for (int r = 0; r < rows->rowCount(); ++r)
                preview << rows->index(r, 0).data().toString() + QLatin1Char('|') +
                               rows->index(r, 1).data().toString() + QLatin1Char('|') +
                               rows->index(r, 2).data().toString();
              firstTarget = c.frmImport->cmbSystem->currentText();
              c.frmImport->accept();
            });
  c.mnuToolsPaste->trigger();
  // The preview lists the name before the frequency, whatever the field order in the pasted text.
  QCOMPARE(preview, QStringList({"Dispatch|155.2350|FM", "Tac 2|154.1900|NFM"}));
  // With no target chosen, the default is a new system holding a new group.
  QCOMPARE(firstTarget, QStringLiteral("<New System> / <New Group>"));
  // A paste that succeeds shows no message.
  QVERIFY(t.prompter.shown().isEmpty());
  // The new group is shown with its two channels.
  QTableView* grid = t.w.programmingPage->lstPrg;
  QCOMPARE(grid->model()->rowCount(), 2);
  QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("154.1900"));
  // The edit menu's row paste is enabled once the new group is on show.
  QVERIFY(t.w.interchangeControls->mnuEditPasteRows->isEnabled());
}

void TestClipboardWindow::textThatCannotBePastedChangesNothing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message"); // empty: the preview is cancelled
  // A line with no delimiter cannot be split into fields, so the importer gives up with a message.
  QTest::newRow("no delimiter")
      << "abc"
      << "Cannot parse data. Please submit a sample to support@vantor.orvane.org.";
  QTest::newRow("empty") << ""
                         << "Nothing on the clipboard to paste!";
  // This line parses, so the preview opens; the test cancels it, and no message follows.
  QTest::newRow("cancelled") << "155.2350,Dispatch"
                             << "";
}

void TestClipboardWindow::textThatCannotBePastedChangesNothing() {
  QFETCH(QString, text);
  QFETCH(QString, message);
  Window t;
  InterchangeControls& c = t.controls();
  const QStringList before = t.dump();
  QGuiApplication::clipboard()->setText(text);
  // The preview is answered only in the row that expects it to open.
  if (message.isEmpty())
    whenReady([&] { return c.frmImport->isVisible(); }, [&] { c.frmImport->reject(); });
  c.mnuToolsPaste->trigger();
  // An empty expected message means the prompter must have recorded no texts at all.
  QCOMPARE(t.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
  QCOMPARE(t.dump(), before);
  QVERIFY(!t.w.core().editHistory().canUndo());
}

void TestClipboardWindow::radioReferencePageThroughTheConfirmation() {
  Window t;
  InterchangeControls& c = t.controls();
  // Tab-separated page: a system name line, a site table whose single row carries two frequencies,
  // a blank line, then a talkgroup table with one row.
  QGuiApplication::clipboard()->setText(
      QStringLiteral("System Name:\tCOMMS\nSite\tName\tCounty\tFreqs\n"
                     "001\tColumbus\tFranklin\t851.0125c\t852.0250\n\nAll Talkgroups\n"
                     "DEC\tHEX\tMode\tAlpha Tag\tDescription\tTag\tCategory\n"
                     "1001\t3e9\tD\tFD Disp\tFire Dispatch\tFire-Dispatch\tFire\n"));
  TfrmRRImport* form = c.frmRRImport;
  QString name;
  int frequencies = 0, talkgroups = 0;
  QStringList siteTypes;
  bool siteTypesEnabled = false;
  whenReady([&] { return form->isVisible(); },
            [&] {
              name = form->txtSystemName->text();
              frequencies = form->lstFrequencies->model()->rowCount();
              talkgroups = form->lstTalkgroups->model()->rowCount();
              siteTypesEnabled = form->cmbSiteType->isEnabled();
              // The site types follow the system type chosen.
              form->cmbSystemType->setCurrentIndex(2);
              for (int i = 0; i < form->cmbSiteType->count(); ++i)
                siteTypes << form->cmbSiteType->itemText(i);
              // Index 1 is the second listed type; the store check below shows it is saved as
              // "M82P".
              form->cmbSiteType->setCurrentIndex(1);
              form->accept();
            });
  c.mnuToolsPasteRR->trigger();
  QCOMPARE(name, QStringLiteral("COMMS"));
  // Both frequencies of the one site row are listed, including the one with the trailing "c".
  QCOMPARE(frequencies, 2);
  QCOMPARE(talkgroups, 1);
  QVERIFY(siteTypesEnabled);
  QCOMPARE(siteTypes.mid(0, 2),
           QStringList({"Motorola 800MHz Standard", "Motorola 800MHz Splinter"}));
  QVERIFY(t.prompter.shown().isEmpty());
  const ProgrammingStore& s = t.w.core().store();
  // The new system and site are appended, so the last entries are the ones just imported.
  const TVTSystem& sys = s.systems[s.systems.size() - 1];
  QCOMPARE(sys.Name, QStringLiteral("COMMS"));
  QCOMPARE(sys.Type, QStringLiteral("MOT2"));
  QCOMPARE(s.sites[s.sites.size() - 1].Type, QStringLiteral("M82P"));
  // One step of Edit > Undo takes the whole system away.
  QCOMPARE(t.w.core().editHistory().stack().count(), 1);
}

void TestClipboardWindow::radioReferencePageThatCannotBeRead_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("messages");
  // The warning shown when the pasted text has spaces where the page's tables have tabs.
  const QString explorer = QStringLiteral(
      "It looks like the page you are using has been copied from Internet Explorer, which has a "
      "flaw which prevents Vantor from correctly importing some data. Whilst the data will "
      "normally be OK, it is recommended that you use this feature with Mozilla Firefox.");
  // Empty text skips the warning and only explains how to copy the page.
  QTest::newRow("empty") << "" << QStringList{kHowToCopy};
  // Spaced text that is no page draws the warning first, then the copy instructions.
  QTest::newRow("no page, copied with spaces")
      << "hello world" << QStringList{explorer, kHowToCopy};
  // The warning comes first, then the confirmation (cancelled here).
  QTest::newRow("a page copied with spaces")
      << "System Name: Metro\nSite Name County\n\n001 Downtown Wayne 851.0125c\n"
      << QStringList{explorer};
}

void TestClipboardWindow::radioReferencePageThatCannotBeRead() {
  QFETCH(QString, text);
  QFETCH(QStringList, messages);
  Window t;
  InterchangeControls& c = t.controls();
  const QStringList before = t.dump();
  QGuiApplication::clipboard()->setText(text);
  int shownBeforeWindow = -1;
  // Only the spaced page row expects a single message other than the copy instructions, and only
  // there does the confirmation form open.
  const bool windowShown = messages.size() == 1 && messages[0] != kHowToCopy;
  if (windowShown)
    whenReady([&] { return c.frmRRImport->isVisible(); },
              [&] {
                // Counts the messages shown before the form opened; one proves the warning came
                // before the form.
                shownBeforeWindow = int(t.prompter.shown().size());
                c.frmRRImport->reject();
              });
  c.mnuToolsPasteRR->trigger();
  QCOMPARE(t.prompter.texts(), messages);
  if (windowShown)
    QCOMPARE(shownBeforeWindow, 1);
  QCOMPARE(t.dump(), before);
  QVERIFY(!t.w.core().editHistory().canUndo());
}

// QTEST_MAIN builds the application object the widgets and clipboard need.
QTEST_MAIN(TestClipboardWindow)
#include "tst_clipboardwindow.moc"
