/*
 * Checks the main window against the core it wraps. Each test builds its own TfrmMain with a
 * ScriptedPrompter, which supplies queued answers to questions and records what was asked. The
 * test then drives menu actions or the core's store, status board, edit history and dispatcher,
 * and reads back tabs, panels, menus and the window title. An answer must be queued with answer()
 * or answerText() before the action that asks. initTestCase puts standard paths into test mode
 * before any window exists.
 */
#include "app/ui/startscreen.h"
#include "app/ui/tfrmabout.h"
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "link/responsedispatcher.h"
#include "model/edithistory.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "model/ui/editingcontrols.h"
#include "model/ui/programmingpage.h"
#include "model/ui/tfrmerrors.h"
#include "scriptedprompter.h"
#include "vantorversion.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestMainWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void startsWithProgrammingPageAndHiddenPanels();
  void debugPageFollowsTheMenuAndShowsTheLog();
  void clearMenuAsksAndEmptiesTheStore();
  void aboutShowsTheVersion();
  void statusPanelsAndProgressFollowTheCore();
  void limitsProblemsOpenTheErrorWindow();
  void menusKeepTheirOrderWhateverAddsToThem();
  void titleShowsTheFileAndItsChanges();
  void emptyWindowOffersTheFirstSteps();
};

namespace {

// A menu as its user sees it: the texts of the visible entries, "-" for a separator, with
// separators collapsed as the menu shows them (none first, last or twice in a row).
QStringList entries(const QMenu* menu) {
  // For example, visible actions [separator, A, separator, separator, B, separator] give ["A",
  // "-", "B"].
  QStringList out;
  for (const QAction* a : menu->actions()) {
    // Hidden actions are dropped before the separator logic, so a separator around a hidden entry
    // collapses as it does on screen.
    if (!a->isVisible())
      continue;
    if (!a->isSeparator())
      out << a->text();
    else if (!out.isEmpty() && out.constLast() != QLatin1String("-"))
      out << QStringLiteral("-");
  }
  // A separator can still end the list when a place's entries are all hidden or absent, so it is
  // trimmed here.
  if (!out.isEmpty() && out.constLast() == QLatin1String("-"))
    out.removeLast();
  return out;
}

} // namespace

void TestMainWindow::startsWithProgrammingPageAndHiddenPanels() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.show();
  // The programming and its locations, then the summary and detail logs; the time line only
  // when asked for.
  QCOMPARE(w.pgcMain->count(), 4);
  QCOMPARE(w.pgcMain->tabText(1), "Locations");
  QCOMPARE(w.pgcMain->tabText(2), "Summary Log");
  QCOMPARE(w.pgcMain->tabText(3), "Detail Log");
  QCOMPARE(w.pgcMain->currentWidget(), w.tabPrg);
  // The debug page and the three programming panels stay hidden until something asks for them.
  QVERIFY(!w.isDebugPageVisible());
  for (QGroupBox* panel : {w.grpPrg, w.grpPrgSystem, w.grpPrgSite})
    QVERIFY(!panel->isVisible());
  QCOMPARE(w.windowTitle(), QStringLiteral("Vantor"));
}

void TestMainWindow::debugPageFollowsTheMenuAndShowsTheLog() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // The checkable Help entry both shows the debug page and checks itself; a second trigger below
  // hides the page again.
  w.mnuHelpDebug->trigger();
  QVERIFY(w.isDebugPageVisible());
  QVERIFY(w.mnuHelpDebug->isChecked());

  // With the debugging box unchecked, log lines are dropped; once it is checked they reach memLog
  // after a prefix that ends in " - ", which is why only the end is compared.
  w.core().log(QStringLiteral("ignored(): debugging is off"));
  QVERIFY(w.memLog->toPlainText().isEmpty());
  w.chkDebugging->setChecked(true);
  w.core().log(QStringLiteral("shown(): now on"));
  QVERIFY(w.memLog->toPlainText().endsWith(QStringLiteral(" - shown(): now on")));
  // The serial box turns on serial tracing in the core's debug log.
  w.chkDebugSerial->setChecked(true);
  QVERIFY(w.core().debugLog().tracesSerial());

  w.mnuHelpDebug->trigger();
  QVERIFY(!w.isDebugPageVisible());
}

void TestMainWindow::clearMenuAsksAndEmptiesTheStore() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().store().addSystem(QStringLiteral("CNV"), QStringLiteral("County"));
  w.grpPrgSystem->show();

  // Answering No leaves the single system in place; the same question is asked again before Yes
  // empties the store and hides the system panel.
  prompter.answer(Prompter::Button::No);
  w.mnuProgrammingClear->trigger();
  QCOMPARE(w.core().store().systems.size(), 1);

  prompter.answer(Prompter::Button::Yes);
  w.mnuProgrammingClear->trigger();
  QVERIFY(w.core().store().isEmpty());
  QVERIFY(w.grpPrgSystem->isHidden());
  QCOMPARE(prompter.texts(),
           (QStringList{"Really clear programming?", "Really clear programming?"}));
}

void TestMainWindow::aboutShowsTheVersion() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  QCOMPARE(w.frmAbout->lblVersion->text(),
           QStringLiteral("Version: ") + QLatin1String(kVantorVersion));
}

void TestMainWindow::statusPanelsAndProgressFollowTheCore() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // The message panel is statusPanels[3]; index 9 has no panel and must be tolerated, with nothing
  // after it affected.
  w.core().status().setText(StatusBoard::MessagePanel, QStringLiteral("Reading file..."));
  QCOMPARE(w.statusPanels[3]->text(), QStringLiteral("Reading file..."));
  w.core().status().setText(9, QStringLiteral("ignored"));
  // A maximum of 4 with one step leaves the bar at 1 of 4.
  w.core().status().progressMax(4);
  w.core().status().progressStep();
  QCOMPARE(w.prgStatus->maximum(), 4);
  QCOMPARE(w.prgStatus->value(), 1);
}

void TestMainWindow::limitsProblemsOpenTheErrorWindow() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // Under this command set the added system breaks the scanner's limits, so checkPrgLimits returns
  // true and opens the errors window with one row whose third column holds the reason.
  w.core().model().selectCommandSet(QStringLiteral("SC230"));
  w.core().store().addSystem(QStringLiteral("M82S"), QStringLiteral("Metro"));
  QVERIFY(w.core().checkPrgLimits());
  QVERIFY(w.frmErrors->isVisible());
  QAbstractItemModel* rows = w.frmErrors->lstErrors->model();
  QCOMPARE(rows->rowCount(), 1);
  QCOMPARE(rows->index(0, 2).data().toString(),
           QStringLiteral("This scanner only supports conventional programming"));
}

// Every feature adds its actions to a named place of the menu skeleton: the order is the
// skeleton's, and separators never pile up where a place is empty.
void TestMainWindow::menusKeepTheirOrderWhateverAddsToThem() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  QStringList titles;
  // Only visible top-level menus count, matching what the user sees.
  for (const QAction* a : w.menuBar()->actions())
    if (a->isVisible())
      titles << a->text();
  QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Programming", "&Radio", "&Tools", "&Logging",
                                "&Options", "&Help"}));
  // Menus are found by object name anywhere under the menu bar, including submenus.
  const auto menu = [&w](const char* name) { return w.menuBar()->findChild<QMenu*>(name); };
  QCOMPARE(entries(menu("mnuFile")),
           (QStringList{"&Connect", "&Disconnect", "-", "&Import", "&Export", "-", "E&xit"}));
  QCOMPARE(
      entries(menu("mnuFileImportMenu")),
      (QStringList{"&Vantor CSV...", "&Memory Files (.mem, .m96)...", "Memory File &List (.pfl)...",
                   "&USD File (.usd)...", "&Text File (choose the columns)..."}));
  QCOMPARE(entries(menu("mnuFileExportMenu")), QStringList{"&CSV..."});
  QCOMPARE(entries(menu("mnuProgramming")), (QStringList{"&Open...",
                                                         "&Save",
                                                         "Save &As...",
                                                         "-",
                                                         "Export Group as &HTML...",
                                                         "&Print Group...",
                                                         "Save Group as P&DF...",
                                                         "Quick-Key &Cheat Sheet...",
                                                         "-",
                                                         "New &System",
                                                         "New &Group",
                                                         "New Si&te",
                                                         "&Delete",
                                                         "-",
                                                         "&Clear",
                                                         "-",
                                                         "Find &Duplicates",
                                                         "Sea&rch...",
                                                         "-",
                                                         "&Read from Scanner...",
                                                         "&Write to Scanner..."}));
  // Only the first nine Tools entries are fixed; anything after them may vary.
  QCOMPARE(entries(menu("mnuTools")).mid(0, 9),
           (QStringList{"&Left Align Alpha Tags", "&Right Align Alpha Tags", "&Centre Alpha Tags",
                        "Generate &Block...", "&Duplex Frequency...", "-", "Manage &Lockouts...",
                        "Unlock All Group &Quick Keys", "-"}));
  QCOMPARE(entries(menu("mnuEdit")),
           (QStringList{"&Undo", "&Redo", "-", "&Copy Rows", "Cu&t Rows", "&Paste Rows", "-",
                        "Paste C&hannels...", "Paste &RadioReference Page..."}));
  QCOMPARE(entries(menu("mnuOptions")),
           (QStringList{"&Serial Port/Network...", "&Radio Settings...", "-", "&Defaults...",
                        "&Colours...", "Duplex &Splits File...", "&Recording Options...",
                        "Remote &Panel", "-", "&Playback Mixer...", "Re&cording Mixer...", "-",
                        "&Export Configuration..."}));
}

// The title names the file once there is one, marks unsaved changes, and names the program
// once.
void TestMainWindow::titleShowsTheFileAndItsChanges() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  ProgrammingStore& store = w.core().store();
  // Qt replaces "[*]" with a mark only while the window is modified, so the lambda shows "*" for
  // an unsaved change and nothing otherwise.
  const auto title = [&w] {
    return w.windowTitle().replace(QStringLiteral("[*]"), w.isWindowModified() ? "*" : "");
  };
  QCOMPARE(title(), "Vantor");
  store.addSystem(QStringLiteral("CNV"), QStringLiteral("County"));
  // A store with content but no file is named "Untitled".
  QCOMPARE(title(), "Untitled* - Vantor");

  // Save asks for a file the first time, then saves over it without asking.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("County.vtr"));
  // The path is queued as the answer to the save dialog the first save opens.
  prompter.answerText(path);
  w.mnuProgrammingSaveOver->trigger();
  QCOMPARE(title(), "County.vtr - Vantor");
  {
    // The inner block bounds the Scope, so the rename is recorded as one edit before the title is
    // checked.
    EditHistory::Scope edit(w.core().editHistory(), QStringLiteral("Rename"));
    store.systems.modify(0, [](TVTSystem& s) { s.Name = QStringLiteral("Town"); });
  }
  QCOMPARE(title(), "County.vtr* - Vantor");
  // Counting the prompts shown proves the second save asks nothing.
  const qsizetype asked = prompter.shown().size();
  w.mnuProgrammingSaveOver->trigger();
  QCOMPARE(prompter.shown().size(), asked);
  QCOMPARE(title(), "County.vtr - Vantor");
  // An undo is a change against the file too.
  w.core().editHistory().undo();
  QCOMPARE(title(), "County.vtr* - Vantor");

  // A cleared programming is a new one; an opened file is unchanged.
  prompter.answer(Prompter::Button::Yes);
  // Clearing drops the file name, so the title goes back to the bare program name.
  w.mnuProgrammingClear->trigger();
  QCOMPARE(title(), "Vantor");
  prompter.answerText(path);
  w.mnuProgrammingOpen->trigger();
  // The reopened file has "Town", because it was saved before the undo.
  QCOMPARE(store.systems.value(0)->Name, "Town");
  QCOMPARE(title(), "County.vtr - Vantor");

  // A scanner of another command set has the programming converted through a temporary
  // file: the title and the file dialogs keep the user's file, now changed.
  w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
  // A model reply from a scanner of another command set makes processRequest return 1 and converts
  // the programming; the title gets a bracketed suffix but keeps the user's file name, marked
  // changed.
  QCOMPARE(w.core().dispatcher().processRequest("MDL,BCD396T\r"), 1);
  QVERIFY2(title().startsWith("County.vtr* - Vantor ["), qPrintable(title()));
  QCOMPARE(w.core().nativeFile().reloadProgrammingName(), path);
  // Every queued answer must have been used.
  QCOMPARE(prompter.unanswered(), 0);
}

void TestMainWindow::emptyWindowOffersTheFirstSteps() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // The programming tab is a stacked widget that shows the start screen while the store is empty.
  auto* pages = qobject_cast<QStackedWidget*>(w.tabPrg);
  QVERIFY(pages);
  QCOMPARE(pages->currentWidget(), w.startScreen);
  // The buttons are the menu's own entries: offered when the menu offers them.
  QList<QAction*> steps;
  // The start screen's buttons reuse the menu's own actions, in this order, so they are enabled
  // and disabled with the menu.
  for (const QToolButton* b : w.startScreen->findChildren<QToolButton*>())
    steps << b->defaultAction();
  QCOMPARE(steps, (QList<QAction*>{w.mnuProgrammingOpen, w.mnuFileConnect, w.mnuProgrammingRead,
                                   w.editingControls->mnuProgrammingNewSystem}));
  QVERIFY(!w.mnuProgrammingRead->isEnabled());

  // Adding a system switches to the programming page, and clearing switches back to the start
  // screen.
  w.core().store().addSystem(QStringLiteral("CNV"), QStringLiteral("County"));
  QCOMPARE(pages->currentWidget(), w.programmingPage);
  prompter.answer(Prompter::Button::Yes);
  w.mnuProgrammingClear->trigger();
  QCOMPARE(pages->currentWidget(), w.startScreen);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
