// The programming tools in the main window: the menus and pop-ups, Generate Block's window,
// the duplicates window's commands, the centre buttons and the splits file option.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "files/settings.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/programmingtools.h"
#include "model/scannermodel.h"
#include "model/ui/programmingpage.h"
#include "model/ui/programmingtoolscontrols.h"
#include "model/ui/propertypanels.h"
#include "model/ui/tfrmduplicates.h"
#include "model/ui/tfrmgenerateblock.h"
#include "scriptedprompter.h"
#include "whenready.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using NodeKind = ProgrammingTreeModel::NodeKind;

namespace {

// Builds a shown main window whose store holds one conventional system, County, with two groups,
// Fire and Police, of two channels each. Disp in Fire and Car in Police share the frequency
// 08512125, the only pair with equal frequencies, and the duplicates checks rely on that. The
// prompter is declared before the window, so it is already built when the window takes its
// address.
struct Window {
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  // Indexes of the records made in the constructor, each taken from the store's nextIndex, so the
  // tests can select and count by them; -1 only until the constructor assigns them.
  qint32 system = -1, fire = -1, police = -1;
  Window() {
    ProgrammingStore& s = w.core().store();
    system = s.nextIndex();
    s.systems.append({.Index = system,
                      .Type = QStringLiteral("CNV"),
                      .Name = QStringLiteral("County"),
                      .QuickKey = -1});
    fire = s.nextIndex();
    s.groups.append({.Index = fire,
                     .SystemIndex = system,
                     .Type = QStringLiteral("C"),
                     .Name = QStringLiteral("Fire"),
                     .QuickKey = -1});
    police = s.nextIndex();
    s.groups.append({.Index = police,
                     .SystemIndex = system,
                     .Type = QStringLiteral("C"),
                     .Name = QStringLiteral("Police"),
                     .QuickKey = -1});
    // Each channel takes a fresh index from the store and points at both its group and the one
    // system.
    const auto channel = [&](qint32 group, const char* name, const char* frequency) {
      s.channels.append({.Index = s.nextIndex(),
                         .GroupIndex = group,
                         .SystemIndex = system,
                         .Name = QLatin1String(name),
                         .Frequency = QLatin1String(frequency),
                         .Modulation = QStringLiteral("FM")});
    };
    channel(fire, "Disp", "08512125");
    channel(fire, "Tac", "01551000");
    channel(police, "Car", "08512125");
    channel(police, "Low", "00460000");
    // The browser's tree is rebuilt only after every record has been appended directly to the
    // store, so the selections the tests make can find them.
    w.core().browser().rebuildTree();
    w.show();
  }
  ProgrammingToolsControls& controls() { return *w.programmingToolsControls; }
  ProgrammingStore& store() { return w.core().store(); }
};

} // namespace

class TestProgrammingToolsWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode makes QStandardPaths return test locations, so the splits file written by
  // menusAndPopUps lands outside the user's real application data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void menusAndPopUps();
  void generateBlockAsksAgainAfterARefusal();
  void duplicatesWindow();
  void centreButtonsAndRows();
  void splitsFileOption();
};

void TestProgrammingToolsWindow::menusAndPopUps() {
  // A split table where installed data is looked for is read at start.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // The test data location may not exist yet, so it is created before the file is opened.
  QDir().mkpath(data);
  QFile installed(data + QStringLiteral("/splits.csv"));
  QVERIFY(installed.open(QIODevice::WriteOnly));
  // Only the last line has the numeric form; the six lines before it give no rows, so the table
  // read at start holds exactly one entry.
  installed.write("1\n2\n3\n4\n5\n6\n851.0,869.0,-45.0\n");
  installed.close();
  // The guard deletes the file on every exit, including the early return of a failed check, so
  // windows built by later tests do not read it at start.
  const auto removed = qScopeGuard([&] { installed.remove(); });
  // The window is built only after the file exists, since the table is read at start.
  Window f;
  ProgrammingToolsControls& c = f.controls();
  QVERIFY(f.w.programmingPage->lstPrgSysGrp->actions().contains(c.mnuPopupSplitGroup));
  for (QAction* a : {c.mnuPrgCentreAlpha, c.mnuPrgDuplex, c.mnuPrgDuplexShow})
    QVERIFY(f.w.programmingPage->lstPrg->actions().contains(a));
  QStringList scopes;
  for (QAction* a : c.mnuProgrammingFindDuplicates->actions())
    scopes << a->objectName();
  // The Find Duplicates submenu must hold exactly these scopes in this order, with 3 and 4 absent.
  QCOMPARE(scopes, (QStringList{"mnuProgrammingFindDuplicates0", "mnuProgrammingFindDuplicates1",
                                "mnuProgrammingFindDuplicates2", "mnuProgrammingFindDuplicates5",
                                "mnuProgrammingFindDuplicates6"}));
  QCOMPARE(f.w.core().programmingTools().splits().table().size(), 1);
  // Duplex commands are for channels; a talkgroup grid has none.
  f.w.core().browser().select(NodeKind::Group, f.fire);
  QVERIFY(c.mnuPrgDuplex->isEnabled());
}

void TestProgrammingToolsWindow::generateBlockAsksAgainAfterARefusal() {
  Window f;
  // Queued before the window opens: this one OK answers the refusal message raised when the first
  // accept finds the start frequency invalid.
  f.prompter.answer(Prompter::Button::Ok); // the refusal
  int shown = 0;
  // Runs when Generate Block's window first becomes visible. The first showing fills in a block
  // with a bad start and accepts; the nested callback handles the showing that follows the
  // refusal.
  std::function<void()> fill = [&] {
    TfrmGenerateBlock& b = *f.controls().frmGenerateBlock;
    // Rejects the window if it is still open when the lambda exits, so a failed comparison that
    // returns early cannot leave the window open and the test waiting on it.
    const auto closed = qScopeGuard([&] {
      if (b.isVisible())
        b.reject();
    });
    ++shown;
    if (shown == 1) {
      QCOMPARE(b.cmbSystem->currentText(), QStringLiteral("<New System> / <New Group>"));
      // Three entries: the new system and group choice, then County / Fire and County / Police, so
      // index 2 picks Police.
      QCOMPARE(b.cmbSystem->count(), 3);
      b.cmbSystem->setCurrentIndex(2); // County / Police
      b.txtStart->setText(QStringLiteral("nonsense"));
      b.txtCount->setText(QStringLiteral("4"));
      b.cmbStep->setCurrentIndex(5);
      b.txtName->setText(QStringLiteral("Blk"));
      // Takes over the window when it comes back after the refusal; setting shown to 2 first makes
      // its condition false, so its work runs once.
      whenReady([&] { return f.controls().frmGenerateBlock->isVisible() && shown == 1; },
                [&] {
                  // Back after the message, as it was left, to be put right.
                  shown = 2;
                  TfrmGenerateBlock& again = *f.controls().frmGenerateBlock;
                  QCOMPARE(again.cmbSystem->currentText(), QStringLiteral("County / Police"));
                  QCOMPARE(again.txtName->text(), QStringLiteral("Blk"));
                  // 155.0 lies inside the 25 to 1300 MHz range that the refusal names, so this
                  // accept goes through.
                  again.txtStart->setText(QStringLiteral("155.0"));
                  again.accept();
                });
    }
    // On the first showing this accept raises the refusal, which the queued OK dismisses.
    b.accept();
  };
  // Registered before the trigger, since the checks after the trigger expect both showings to be
  // over when it returns.
  whenReady([&] { return f.controls().frmGenerateBlock->isVisible(); }, fill);
  f.controls().mnuToolsGenerateBlock->trigger();
  QCOMPARE(shown, 2);
  QCOMPARE(f.prompter.texts().value(0),
           QStringLiteral("\"nonsense\" is not a frequency the BCD396T can receive. Enter "
                          "megahertz from 25 to 1300, such as 155.2350."));
  // Police had two channels, and the four generated ones make six.
  QCOMPARE(f.store().channelsOfGroup(f.police), 6);
  // The newest channel is the fourth of the block: three steps from 155.0 reach 155.0375, kept in
  // the scanner's eight-digit form, so the step at combo index 5 adds 0.0125 MHz.
  QCOMPARE(f.store().channels[f.store().channels.size() - 1].Frequency, QStringLiteral("01550375"));
}

void TestProgrammingToolsWindow::duplicatesWindow() {
  Window f;
  TfrmDuplicates& d = *f.controls().frmDuplicates;
  // The CSV goes into a temporary directory that is removed with it.
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("dups.csv"));
  // Runs while the duplicates window is open, which findDups below opens; every command is driven
  // from inside it.
  whenReady([&] { return d.isVisible(); },
            [&] {
              const auto closed = qScopeGuard([&] {
                if (d.isVisible())
                  d.reject();
              });
              QCOMPARE(d.windowTitle(), QStringLiteral("Duplicate Channels in All Systems..."));
              QCOMPARE(d.lblTitle->text(), QStringLiteral("Duplicate Channels"));
              // Disp and Car share 08512125, which gives two rows.
              QCOMPARE(d.rows().size(), 2);
              // Sorting by the name column puts "Car" first.
              d.lstDuplicates->sortByColumn(2, Qt::AscendingOrder);
              QCOMPARE(d.rows().value(0).name, QStringLiteral("Car"));
              // Saving asks for a file name, and the queued text answers with the temporary path.
              f.prompter.answerText(csv);
              d.btnSaveClick();
              // Nothing ticked: the message, and the window stays.
              f.prompter.answer(Prompter::Button::Ok);
              d.btnDeleteClick();
              QVERIFY(d.isVisible());
              // Ticks the first row, which is Car after the sort, through the model's check state.
              d.lstDuplicates->model()->setData(d.lstDuplicates->model()->index(0, 0), Qt::Checked,
                                                Qt::CheckStateRole);
              QCOMPARE(d.tickedRows().size(), 1);
              // With the warning on, deleting asks for confirmation. The queued Yes lets it
              // proceed, and the window then closes, as checked once findDups returns.
              d.chkWarnBeforeDelete->setChecked(true);
              f.prompter.answer(Prompter::Button::Yes);
              d.btnDeleteClick();
            });
  f.controls().findDups(duplicates::AllSystems);
  QVERIFY(!d.isVisible());
  // The first recorded prompt is left out; the next two are the nothing-ticked message and the
  // confirmation, in that order.
  QCOMPARE(f.prompter.texts().mid(1),
           (QStringList{"You must select some items to delete first by checking the box to to "
                        "the left of the system name",
                        "Really delete the selected items(s)?"}));
  QCOMPARE(f.store().channelsOfGroup(f.police), 1); // "Car" is gone
  QFile file(csv);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // Rows are written in the sorted order, Car before Disp, with frequencies in megahertz, so
  // 08512125 becomes 851.2125, and each line ends in CR LF.
  QCOMPARE(file.readAll(),
           QByteArray("system,group,channel,frequency,tone\r\nCounty,Police,Car,851.2125,None\r\n"
                      "County,Fire,Disp,851.2125,None\r\n"));

  // Go To shows the record's group with the cursor on its row.
  f.prompter.reset();
  // The search scope asks for text, and lowercase "tac" still reaches the Fire channel Tac.
  f.prompter.answerText(QStringLiteral("tac"));
  whenReady([&] { return d.isVisible(); },
            [&] {
              // Go To acts on the current row, so row 0 is made current first.
              d.lstDuplicates->setCurrentIndex(d.lstDuplicates->model()->index(0, 0));
              d.btnGoToClick();
            });
  f.controls().findDups(duplicates::Search);
  // Fire holds Disp and then Tac, so Tac sits on grid row 1.
  QCOMPARE(f.w.core().browser().selection().groupIndex, f.fire);
  QCOMPARE(f.w.programmingPage->lstPrg->currentIndex().row(), 1);
}

void TestProgrammingToolsWindow::centreButtonsAndRows() {
  Window f;
  f.w.core().browser().select(NodeKind::Group, f.fire);
  QLineEdit* name = f.w.programmingPage->grpGroup->txtGroupName;
  name->setText(QStringLiteral("Fire"));
  f.controls().cmdGroupCentre->trigger();
  // Four letters gain six spaces on each side, sixteen characters in all.
  QCOMPARE(name->text(), QStringLiteral("      Fire      "));
  QTableView* grid = f.w.programmingPage->lstPrg;
  // The grid shows only Fire's channels, so selecting all covers Disp and Tac and leaves Car in
  // Police untouched.
  grid->selectAll();
  f.controls().mnuPrgCentreAlpha->trigger();
  QCOMPARE(f.store().channels[0].Name, QStringLiteral("      Disp      "));
  // Three letters also gain six spaces a side, fifteen characters in all.
  QCOMPARE(f.store().channels[1].Name, QStringLiteral("      Tac      ")); // odd: one short
  QCOMPARE(f.store().channels[2].Name, QStringLiteral("Car"));             // another group
}

void TestProgrammingToolsWindow::splitsFileOption() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mine.csv"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Same layout as the installed table: six lines that give no rows, then one numeric row.
  file.write("1\n2\n3\n4\n5\n6\n150.0,160.0,1.5\n");
  file.close();
  Window f;
  // The option asks for a path, and the queued answer picks the file written above.
  f.prompter.answerText(path);
  f.controls().mnuOptionsSplits->trigger();
  // The chosen path is stored in the settings, loaded into a one-row table and shown by the
  // controls.
  QCOMPARE(f.w.core().settings().programmingTools().splitsFile, path);
  QCOMPARE(f.w.core().programmingTools().splits().table().size(), 1);
  QCOMPARE(f.controls().splitsPath(), path);
}

QTEST_MAIN(TestProgrammingToolsWindow)
#include "tst_programmingtoolswindow.moc"
