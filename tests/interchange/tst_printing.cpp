// The programming's printed and exported forms: the group's grid as an escaped UTF-8 HTML
// page, saved atomically; the quick-key cheat sheet's layout of live systems three to a row,
// checked in the PDF's own text; the same through vantor-cli; and the Programming menu's
// commands with their messages.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "clirun.h"
#include "files/nativefile.h"
#include "filesizelimit.h"
#include "interchange/cheatsheet.h"
#include "interchange/gridhtml.h"
#include "interchange/ui/printingcontrols.h"
#include "interchange/ui/tfrmprintgrid.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/programmingtreemodel.h"
#include "model/scannermodel.h"
#include "scriptedprompter.h"
#include "whenready.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four systems, the third deleted: "Fire" on key 1 with "Disp" on group key 0 and a deleted
// group on key 2; "Roads" without a key; "Old" deleted; "Parks" on key 9 with no group keys.
struct Programming {
  // addSystem and addGroup return positions in the record tables, while a record's own Index is
  // what a child names as its parent, hence systems[fire].Index. A QuickKey of -1 leaves a system
  // or group without a key.
  explicit Programming(ProgrammingStore& s) : store(s) {
    fire = s.addSystem("CNV", "Fire");
    s.systems.modify(fire, [](TVTSystem& r) { r.QuickKey = 1; });
    disp = s.addGroup(s.systems[fire].Index, "C", "Disp");
    s.groups.modify(disp, [](TVTGroup& g) { g.QuickKey = 0; });
    const int gone = s.addGroup(s.systems[fire].Index, "C", "Gone");
    s.groups.modify(gone, [](TVTGroup& g) {
      g.QuickKey = 2;
      g.Delete = true;
    });
    // The channel name holds markup characters, so the HTML escaping can be checked. Its frequency
    // 01545000 is shown as 154.5000.
    const int ch = s.addChannel(s.systems[fire].Index, s.groups[disp].Index);
    s.channels.modify(ch, [](TVTChannel& c) {
      c.Name = "<b>A&B";
      c.Frequency = "01545000";
    });
    const int roads = s.addSystem("CNV", "Roads");
    s.systems.modify(roads, [](TVTSystem& r) { r.QuickKey = -1; });
    const int r1 = s.addGroup(s.systems[roads].Index, "C", "R&D");
    s.groups.modify(r1, [](TVTGroup& g) { g.QuickKey = 5; });
    const int old = s.addSystem("CNV", "Old");
    s.systems.modify(old, [](TVTSystem& r) {
      r.QuickKey = 3;
      r.Delete = true;
    });
    const int parks = s.addSystem("CNV", "Parks");
    s.systems.modify(parks, [](TVTSystem& r) { r.QuickKey = 9; });
    const int p1 = s.addGroup(s.systems[parks].Index, "C", "Rangers");
    s.groups.modify(p1, [](TVTGroup& g) { g.QuickKey = -1; });
  }
  // A reference: a Programming must not outlive the store it filled.
  ProgrammingStore& store;
  int fire = -1;
  int disp = -1;
};

// The PDF's text as pdftotext reads it, pages separated by form feeds.
QString pdfText(const QString& path) {
  // -layout keeps the columns apart and "-" sends the text to standard output. If the tool is
  // missing, times out after 30 seconds or fails, qFatal ends the whole run instead of failing one
  // test.
  QProcess p;
  p.start("pdftotext", {"-layout", path, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    qFatal("pdftotext could not read %s (the setup script installs poppler-utils)",
           qPrintable(path));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext ends each page with a form feed, so a one-page PDF counts 1.
int pages(const QString& text) {
  return int(text.count(QChar('\f')));
}

} // namespace

class TestPrinting : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void htmlIsEscapedUtf8();
  void failedWritesKeepTheOldFile();
  void cheatSheetLayout();
  void cheatSheetRows_data();
  void cheatSheetRows();
  void cheatSheetPdf();
  void commandLine();
  void menuCommands();
};

// The Disp group's table has one row, starting with the Channel column. The page declares UTF-8
// and escapes cell text, its title and group headings alike.
void TestPrinting::htmlIsEscapedUtf8() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  Programming p(core.store());
  const gridhtml::Table t = gridhtml::groupTable(core.store(), core.model().capabilities(), p.disp);
  QCOMPARE(t.titles.first(), "Channel");
  QCOMPARE(t.rows.size(), 1);
  const QString html = gridhtml::page("Vantor <test>", {t});
  QVERIFY(html.contains("<meta charset=\"utf-8\">"));
  QVERIFY(html.contains("<td>&lt;b&gt;A&amp;B</td>"));
  QVERIFY(!html.contains("<b>A&B"));
  QVERIFY(html.contains("<title>Vantor &lt;test&gt;</title>"));
  QVERIFY(html.contains("<h2>Group: Disp (System: Fire)</h2>"));
  QVERIFY(html.contains("<td>154.5000</td>"));
  // A heading from a name is escaped too.
  const int rd = core.store().findGroupByName(core.store().systems[1].Index, "R&D");
  QVERIFY(gridhtml::page("t", {gridhtml::groupTable(core.store(), core.model().capabilities(), rd)})
              .contains("Group: R&amp;D"));
}

// A save that fails, whether over the size limit or into a missing directory, reports "Could not
// write" with the path and leaves the earlier file's content in place.
void TestPrinting::failedWritesKeepTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("group.html");
  QVERIFY(gridhtml::save(path, "old", nullptr));
  QString error;
  {
    // The limit holds only inside this block, so the later saves are not capped.
    const FileSizeLimit limit(1000);
    QVERIFY(!gridhtml::save(path, QString(100000, 'x'), &error));
  }
  QVERIFY(error.startsWith("Could not write " + path + ": "));
  QFile kept(path);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("old"));
  QVERIFY(!gridhtml::save(dir.filePath("missing/group.html"), "x", &error));
  QVERIFY(error.startsWith("Could not write "));
}

// A block of rows is 13 tall: row 0 holds the system's key and name, rows 1 to 10 the group keys 0
// to 9, and rows 11 and 12 stay empty. Each column is one live system, so group key k sits on row
// k+1: key 2 is row 3, and key 5 is row 6.
void TestPrinting::cheatSheetLayout() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  Programming p(core.store());
  const CheatSheet sheet(core.store());
  // Three live systems: one row of blocks.
  QCOMPARE(sheet.rowCount(), 13);
  QCOMPARE(sheet.pageCount(), 1);
  QCOMPARE(sheet.cell(0, 0).text, "[1] Fire");
  QVERIFY(sheet.cell(0, 0).bold);
  QCOMPARE(sheet.cell(1, 0).text, "[0] Disp");
  QVERIFY(!sheet.cell(1, 0).notAssigned);
  // The deleted group's key is free.
  QCOMPARE(sheet.cell(3, 0).text, "[2] Not Assigned");
  QVERIFY(sheet.cell(3, 0).notAssigned);
  // A system without a key: an empty title, its group keys all the same.
  QCOMPARE(sheet.cell(0, 1).text, "");
  QCOMPARE(sheet.cell(6, 1).text, "[5] R&D");
  // The deleted system takes no place: "Parks" is third.
  QCOMPARE(sheet.cell(0, 2).text, "[9] Parks");
  // Parks has no group keys, so all ten rows show Not Assigned with key row-1.
  for (int row = 1; row <= 10; ++row)
    QCOMPARE(sheet.cell(row, 2).text, QString("[%1] Not Assigned").arg(row - 1));
  QCOMPARE(sheet.cell(11, 0).text, "");
  QCOMPARE(sheet.cell(12, 2).text, "");
}

// Thirteen rows for each row of three systems: four systems need two rows of blocks, 26 rows. Ten
// systems need four, 52 rows, which starts a second page. With no system there are no rows, yet
// still one page.
void TestPrinting::cheatSheetRows_data() {
  QTest::addColumn<int>("systems");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("pages");
  QTest::newRow("none") << 0 << 0 << 1;
  QTest::newRow("one") << 1 << 13 << 1;
  QTest::newRow("three") << 3 << 13 << 1;
  QTest::newRow("four") << 4 << 26 << 1;
  QTest::newRow("nine") << 9 << 39 << 1;
  QTest::newRow("ten") << 10 << 52 << 2;
}

void TestPrinting::cheatSheetRows() {
  QFETCH(int, systems);
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  for (int i = 0; i < systems; ++i)
    core.store().addSystem("CNV", QString("S%1").arg(i));
  const CheatSheet sheet(core.store());
  QTEST(sheet.rowCount(), "rows");
  QTEST(sheet.pageCount(), "pages");
  // The fourth system opens the second row of blocks.
  if (systems > 3)
    QCOMPARE(sheet.cell(14, 0).text, "[0] Not Assigned");
}

// The written PDF, read back through pdftotext, shows the live keys and leaves out the deleted
// system and group on its single page.
void TestPrinting::cheatSheetPdf() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  Programming p(core.store());
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  QString error;
  QVERIFY2(CheatSheet(core.store()).writePdf(path, &error), qPrintable(error));
  const QString text = pdfText(path);
  QVERIFY2(text.contains("[1] Fire"), qPrintable(text));
  QVERIFY(text.contains("[0] Disp"));
  QVERIFY(text.contains("[9] Parks"));
  QVERIFY(!text.contains("Old"));
  QVERIFY(!text.contains("Gone"));
  QCOMPARE(pages(text), 1);
}

// Runs vantor-cli against a saved .vtr. "--group disp" finds the group named Disp and exports only
// it. An unknown group name exits with 1 and an error naming it. cheat-sheet writes the same PDF
// as the window.
void TestPrinting::commandLine() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  Programming p(core.store());
  QTemporaryDir dir;
  const QString vtr = dir.filePath("a.vtr");
  QVERIFY(core.nativeFile().writeVtr(vtr, 1));
  const QString unused = "VANTOR_FILE_PASSWORD";

  CliRun run = runCli({"export-html", vtr, dir.filePath("disp.html"), "--group", "disp"}, unused);
  QCOMPARE(run.exitCode, 0);
  QFile html(dir.filePath("disp.html"));
  QVERIFY(html.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(html.readAll());
  QVERIFY(page.contains("&lt;b&gt;A&amp;B"));
  QVERIFY(!page.contains("Rangers"));
  run = runCli({"export-html", vtr, dir.filePath("all.html")}, unused);
  QCOMPARE(run.exitCode, 0);
  run = runCli({"export-html", vtr, dir.filePath("x.html"), "--group", "Nowhere"}, unused);
  QCOMPARE(run.exitCode, 1);
  QVERIFY2(run.err.contains("no group is named \"Nowhere\""), qPrintable(run.err));

  run = runCli({"cheat-sheet", vtr, dir.filePath("sheet.pdf")}, unused);
  QVERIFY2(run.exitCode == 0, qPrintable(run.err));
  const QString text = pdfText(dir.filePath("sheet.pdf"));
  QVERIFY(text.contains("[1] Fire") && text.contains("[0] Disp") && !text.contains("Old"));
}

// With no group selected, both group commands only show their message. Once Disp is selected,
// export writes the escaped page, and an existing file survives a No to the overwrite question.
void TestPrinting::menuCommands() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  Programming p(core.store());
  PrintingControls& c = *w.printingControls;
  QTemporaryDir dir;
  const QString path = dir.filePath("disp.html");

  c.mnuProgrammingExportGroupHTML->trigger();
  c.mnuProgrammingPrintingGroup->trigger();
  QCOMPARE(prompter.texts(), QStringList({"You must select a group first.",
                                          "Please select a group to print first."}));
  prompter.reset();
  core.browser().select(ProgrammingTreeModel::NodeKind::Group, core.store().groups[p.disp].Index);
  prompter.answerText(path);
  c.mnuProgrammingExportGroupHTML->trigger();
  QFile html(path);
  QVERIFY(html.open(QIODevice::ReadOnly));
  QVERIFY(QString::fromUtf8(html.readAll()).contains("&lt;b&gt;A&amp;B"));
  html.close();
  // An existing file is kept when the user says No.
  QVERIFY(gridhtml::save(path, "mine", nullptr));
  prompter.answerText(path);
  prompter.answer(Prompter::Button::No);
  c.mnuProgrammingExportGroupHTML->trigger();
  QVERIFY(html.open(QIODevice::ReadOnly));
  QCOMPARE(html.readAll(), QByteArray("mine"));
  QCOMPARE(prompter.texts().last(), "File already exists. Overwrite?");

  // The group as a PDF, and the cheat sheet's preview with its own PDF.
  prompter.answerText(dir.filePath("disp.pdf"));
  c.mnuProgrammingPrintingGroupPdf->trigger();
  // The PDF prints the name as it is, markup characters included.
  QVERIFY(pdfText(dir.filePath("disp.pdf")).contains("<b>A&B"));
  int previewPages = 0;
  // The cheat sheet's preview dialog is modal, so the checks wait for it to be the active modal
  // widget. The guard rejects it even when a check fails, so the trigger returns. updatePreview
  // renders first, so pageCount counts real pages.
  whenReady([] { return qobject_cast<TfrmPrintGrid*>(QApplication::activeModalWidget()); },
            [&] {
              auto* sheet = qobject_cast<TfrmPrintGrid*>(QApplication::activeModalWidget());
              const auto closed = qScopeGuard([sheet] { sheet->reject(); });
              sheet->preview->updatePreview();
              previewPages = sheet->preview->pageCount();
              prompter.answerText(dir.filePath("sheet.pdf"));
              sheet->cmdSavePdf->click();
              sheet->grab().save(QDir::temp().filePath("vantor-cheatsheet.png"));
            });
  c.mnuProgrammingPrintingCheatSheet->trigger();
  QCOMPARE(previewPages, 1);
  QVERIFY(pdfText(dir.filePath("sheet.pdf")).contains("[1] Fire"));

  // A site shown after a group is not the group.
  prompter.reset();
  ProgrammingStore& store = core.store();
  const int metro = store.addSystem("MOT", "Metro");
  const int talk = store.addGroup(store.systems[metro].Index, "T", "Talk");
  const int site = store.addSite(store.systems[metro].Index, "North");
  store.requestTreeRebuild();
  core.browser().select(ProgrammingTreeModel::NodeKind::Group, store.groups[talk].Index);
  core.browser().select(ProgrammingTreeModel::NodeKind::Site, store.sites[site].Index);
  c.mnuProgrammingExportGroupHTML->trigger();
  QCOMPARE(prompter.texts(), QStringList{"You must select a group first."});
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
