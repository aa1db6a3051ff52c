// File > Import of other tools' files in the main window: the menu, and the mapping window
// of a delimited text file with its preview, its target choice and its templates.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "interchange/foreignimports.h"
#include "interchange/ui/foreignimportcontrols.h"
#include "interchange/ui/tfrmimporttext.h"
#include "model/codes.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/programmingtreemodel.h"
#include "model/scannermodel.h"
#include "model/ui/programmingpage.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"
#include "whenready.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// FOREIGN_FIXTURES is a path string given at build time; the fixture's file name is appended to
// it.
QString fixture(const char* name) {
  return QStringLiteral(FOREIGN_FIXTURES "/") + QLatin1String(name);
}

// A shown main window with the BCD996T and the sample programming, so the tests can wait on the
// import window's visibility and read the tree's selection.
struct Window {
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  Window() {
    w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
    fillSampleProgramming(w.core().store(), 2);
    w.core().browser().rebuildTree();
    w.show();
  }
  // The import text window is owned by the foreign import controls; both are reached through the
  // main window's pointer.
  ForeignImportControls& controls() { return *w.foreignImportControls; }
  TfrmImportText& window() { return *controls().frmImportText; }
  // Reads one preview row as text, every column, so a test can compare a slice of it.
  QStringList previewRow(int row) {
    QStringList out;
    const QAbstractItemModel* m = window().lstPreview->model();
    for (int c = 0; c < m->columnCount(); ++c)
      out << m->index(row, c).data().toString();
    return out;
  }
};

} // namespace

class TestImportTextWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void menuEntries();
  void mappedThroughTheWindow();
  void templatesSavedAndLoaded();
  void existingGroupFixesTheType();
  void cancelAndUnreadableFiles();
};

// Checks that each import action sits in a menu titled Import, with the accelerator ampersand
// removed before comparing. A memory file is then imported from the menu: the prompter supplies
// the file name and answers Ok to the summary, which must report six imported and the line it
// skipped.
void TestImportTextWindow::menuEntries() {
  Window f;
  // All four in File > Import, beside the program's own CSV.
  for (QAction* a : {f.controls().mnuProgrammingImportMem, f.controls().mnuProgrammingImportPfl,
                     f.controls().mnuProgrammingImportUsd, f.controls().csvotherTextFile1}) {
    // The first associated object is taken as the menu. If there is none, the cast yields null and
    // the check fails, naming the action.
    const auto* menu = qobject_cast<const QMenu*>(a->associatedObjects().value(0));
    QVERIFY2(menu && menu->title().remove(QLatin1Char('&')) == QLatin1String("Import"),
             qPrintable(a->objectName()));
  }

  // A memory file from the menu ends in the tree with its summary.
  f.prompter.answerText(fixture("conventional.mem"));
  f.prompter.answer(Prompter::Button::Ok);
  f.controls().mnuProgrammingImportMem->trigger();
  QCOMPARE(f.prompter.texts(),
           (QStringList{QStringLiteral("Import Memory Files"),
                        QStringLiteral("imported 6, skipped 1\nconventional.mem line 8: more "
                                       "channels than the groups hold")}));
  // Collects the tree's top-level rows, where the imported system must appear.
  const QAbstractItemModel* tree = f.w.programmingPage->lstPrgSysGrp->model();
  QStringList systems;
  for (int r = 0; r < tree->rowCount(); ++r)
    systems << tree->index(r, 0).data().toString();
  QVERIFY2(systems.join(QLatin1Char('|')).contains(QStringLiteral("Fire County")),
           qPrintable(systems.join(QLatin1Char('|'))));
}

// Opens the window from the menu and maps columns by hand. The checks are registered with
// whenReady before the action is triggered, so they run while the window the action opens is
// showing. Accepting imports three lines and skips one.
void TestImportTextWindow::mappedThroughTheWindow() {
  Window f;
  f.prompter.answerText(fixture("channels.txt"));
  f.prompter.answer(Prompter::Button::Ok);
  QStringList sources;
  whenReady([&] { return f.window().isVisible(); },
            [&] {
              TfrmImportText& t = f.window();
              // A failed check must not leave the window waiting for an answer.
              const auto closed = qScopeGuard([&] {
                if (t.isVisible())
                  t.reject();
              });
              // Of the first line's space, ";" and ",", the comma is taken: the header's
              // "Freq, MHz" misleads the guess, and the user puts it right.
              QCOMPARE(t.cmbDelimiter->currentText(), QStringLiteral("Comma"));
              QVERIFY(!t.chkSkipFirst->isChecked());
              // The user's correction: semicolons, with the first line taken as the header.
              t.cmbDelimiter->setCurrentText(QStringLiteral("Semicolon"));
              t.chkSkipFirst->setChecked(true);
              QCOMPARE(t.cmbSystemGroup->itemText(0), QStringLiteral("<New System> / <New Group>"));
              QCOMPARE(t.cmbType->currentIndex(), 0);
              // Thirteen target rows for the conventional layout of type 0; a talkgroup target
              // gives seven.
              QCOMPARE(t.lstMapping->model()->rowCount(), 13);
              // A source reads as the header name, then the one-based column in brackets.
              t.setSource(0, QStringLiteral("Description (2)"));
              t.setSource(1, QStringLiteral("Freq, MHz (1)"));
              t.setSource(2, QStringLiteral("Mode (3)"));
              t.setSource(3, QStringLiteral("PL (4)"));
              // Four lines with the header skipped, five without it.
              QCOMPARE(t.lblPreview->text(), QStringLiteral("File contains 4 lines."));
              QCOMPARE(f.previewRow(0).mid(0, 4),
                       (QStringList{QStringLiteral("Fire Disp"), QStringLiteral("154.4300"),
                                    QStringLiteral("FM"), QStringLiteral("100.0 Hz")}));
              // Without the header line, the columns are numbered and the header is a line.
              t.chkSkipFirst->setChecked(false);
              // The mapping keeps the column number and only the label changes, so re-checking the
              // box brings the header names back.
              QCOMPARE(t.sourceOf(0), QStringLiteral("Field 2 (2)"));
              QCOMPARE(t.lblPreview->text(), QStringLiteral("File contains 5 lines."));
              t.chkSkipFirst->setChecked(true);
              QCOMPARE(t.sourceOf(1), QStringLiteral("Freq, MHz (1)"));
              t.accept();
            });
  f.controls().csvotherTextFile1->trigger();
  // The second text is the import's summary, naming the line that failed and the model that
  // rejects it.
  QCOMPARE(f.prompter.texts().value(1),
           QStringLiteral("imported 3, skipped 1\nline 4: \"bad\" is no frequency the BCD996T "
                          "receives"));
  const ProgrammingStore& s = f.w.core().store();
  // The import adds its system last.
  const TVTSystem& sys = s.systems[s.systems.size() - 1];
  QCOMPARE(sys.Name, QStringLiteral("Imported"));
  QCOMPARE(s.channelsOfSystem(sys.Index), 3);
  // The new group is what the tree shows.
  const QModelIndex current = f.w.programmingPage->lstPrgSysGrp->currentIndex();
  QVERIFY2(current.data().toString().startsWith(QStringLiteral("Import Group")),
           qPrintable(current.data().toString()));
}

// Loads the window straight from readTextFile without the menu. The mapping is saved as a
// template, then loaded back into a reset window. The saved ini uses CRLF line ends and one-based
// RowN keys, so target 0 is Row1 and target 11 is Row12. An unmapped target is written as <SKIP
// FIELD>.
void TestImportTextWindow::templatesSavedAndLoaded() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("layout.ini"));
  Window f;
  TfrmImportText& t = f.window();
  const auto lines = f.w.core().foreignImports().readTextFile(fixture("channels.txt"));
  QVERIFY(lines);
  t.load(*lines, mappedtext::importTargets(f.w.core().store()), 2);
  t.cmbDelimiter->setCurrentText(QStringLiteral("Semicolon"));
  t.chkSkipFirst->setChecked(true);
  t.setSource(0, QStringLiteral("Description (2)"));
  t.setSource(1, QStringLiteral("Freq, MHz (1)"));
  t.setSource(11, QStringLiteral("Comment (5)"));
  f.prompter.answerText(path);
  t.btnSaveTemplateClick();
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  for (const char* line : {"[header]\r\ncount=13\r\n", "delimiter=semicolon", "skipfirst=1",
                           "type=CNV", "Row1=Description (2)\r\n", "Row2=Freq, MHz (1)\r\n",
                           "Row3=<SKIP FIELD>\r\n", "Row12=Comment (5)\r\n"})
    QVERIFY2(text.contains(QLatin1String(line)), line);

  // Into a window set up otherwise: the template's way of reading and its columns return.
  t.load(*lines, mappedtext::importTargets(f.w.core().store()), 2);
  // Delimiter index 0 and an empty mapping, so the load's effect is visible.
  t.cmbDelimiter->setCurrentIndex(0);
  QCOMPARE(t.sourceOf(0), QStringLiteral("<SKIP FIELD>"));
  f.prompter.answerText(path);
  t.btnLoadTemplateClick();
  QCOMPARE(t.cmbDelimiter->currentText(), QStringLiteral("Semicolon"));
  QCOMPARE(t.sourceOf(0), QStringLiteral("Description (2)"));
  QCOMPARE(t.sourceOf(1), QStringLiteral("Freq, MHz (1)"));
  QCOMPARE(t.sourceOf(11), QStringLiteral("Comment (5)"));
  const TfrmImportText::Choice now = t.current();
  // Columns are zero-based source positions with -1 for a skipped field: "Freq, MHz (1)" gives 0,
  // "Description (2)" gives 1, and the unmapped third target gives -1.
  QCOMPARE(now.mapping.columns.mid(0, 3), (QList<int>{1, 0, -1}));

  // A file that is no template changes nothing and says why.
  QFile junk(dir.filePath(QStringLiteral("junk.ini")));
  QVERIFY(junk.open(QIODevice::WriteOnly));
  junk.write("hello");
  junk.close();
  // Clears recorded texts and answers so the file name and Ok are used by this load alone; the
  // message is the second text.
  f.prompter.reset();
  f.prompter.answerText(junk.fileName());
  f.prompter.answer(Prompter::Button::Ok);
  t.btnLoadTemplateClick();
  QCOMPARE(f.prompter.texts().value(1),
           QStringLiteral("This is not an import template: it needs a [header] count of 1 to 13."));
  // The failed load leaves the earlier mapping as it was.
  QCOMPARE(t.sourceOf(0), QStringLiteral("Description (2)"));
}

// Choosing an existing non-conventional target locks the type combo to that system's type. It
// switches the mapping to the seven-row talkgroup layout, with TGID second, and keeps the source
// chosen for the first row. Going back to entry 0 unlocks the type again.
void TestImportTextWindow::existingGroupFixesTheType() {
  Window f;
  TfrmImportText& t = f.window();
  const QList<mappedtext::TargetChoice> targets = mappedtext::importTargets(f.w.core().store());
  t.load({QStringLiteral("1234,Fire"), QStringLiteral("5678,Police")}, targets, 2);
  int trunked = -1;
  // Entry 0 is the new system and group, so the search starts at 1 and keeps the last target whose
  // type is not CNV.
  for (int i = 1; i < targets.size(); ++i)
    if (targets[i].target.systemType != QLatin1String("CNV"))
      trunked = i;
  QVERIFY(trunked > 0);
  t.setSource(0, QStringLiteral("Field 1 (1)"));
  t.cmbSystemGroup->setCurrentIndex(trunked);
  QVERIFY(!t.cmbType->isEnabled());
  QCOMPARE(t.cmbType->currentIndex(), systemTypePosition(2, targets[trunked].target.systemType));
  // The talkgroup layout, keeping what the name was mapped to.
  QCOMPARE(t.lstMapping->model()->rowCount(), 7);
  QCOMPARE(t.lstMapping->model()->index(1, 0).data().toString(), QStringLiteral("TGID"));
  QCOMPARE(t.sourceOf(0), QStringLiteral("Field 1 (1)"));
  t.cmbSystemGroup->setCurrentIndex(0);
  QVERIFY(t.cmbType->isEnabled());
}

// Cancelling the mapping window imports nothing. A file that is not text is rejected with a
// message naming it, before the window opens.
void TestImportTextWindow::cancelAndUnreadableFiles() {
  Window f;
  const int systems = f.w.core().store().systems.size();
  f.prompter.answerText(fixture("channels.txt"));
  whenReady([&] { return f.window().isVisible(); }, [&] { f.window().reject(); });
  f.controls().csvotherTextFile1->trigger();
  QCOMPARE(f.w.core().store().systems.size(), systems);

  QTemporaryDir dir;
  QFile binary(dir.filePath(QStringLiteral("photo.csv")));
  QVERIFY(binary.open(QIODevice::WriteOnly));
  // The explicit length keeps the bytes after the embedded zero, which a plain C string would end
  // at.
  binary.write(QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11));
  binary.close();
  f.prompter.reset();
  f.prompter.answerText(binary.fileName());
  f.prompter.answer(Prompter::Button::Ok);
  f.controls().csvotherTextFile1->trigger();
  QCOMPARE(
      f.prompter.texts(),
      (QStringList{
          QStringLiteral("Import Text File"),
          QStringLiteral("Could not read %1: it is not a text file.").arg(binary.fileName())}));
  // The window was never opened, and the store keeps its system count.
  QVERIFY(!f.window().isVisible());
  QCOMPARE(f.w.core().store().systems.size(), systems);
}

QTEST_MAIN(TestImportTextWindow)
#include "tst_importtextwindow.moc"
