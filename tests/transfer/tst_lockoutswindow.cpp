// Tools > Manage Lockouts and Tools > Unlock All Group Quick Keys from the main window: the
// window's tree and list follow the keyboard, ticks reach the virtual scanner when "Update
// scanner" is ticked, storing hits as channels pauses while the window is open, and each
// visit is one undo step.

#include "app/ui/tfrmmain.h"
#include "linkfixture.h"
#include "lockoutfixture.h"
#include "model/edithistory.h"
#include "monitor/logautostore.h"
#include "transfer/download.h"
#include "transfer/ui/lockoutcontrols.h"
#include "transfer/ui/tfrmmanagelockouts.h"
#include "transferrig.h"
#include "whenready.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QtTest>

using namespace transfertest;
using namespace lockouttest;

namespace {

// Returns null both when no modal window is open and when the active modal is some other window,
// so polling on it waits for this window alone.
TfrmManageLockouts* openWindow() {
  return qobject_cast<TfrmManageLockouts*>(QApplication::activeModalWidget());
}

// The rows of the window's list as shown: name, and whether it is ticked.
QStringList listed(const TfrmManageLockouts& w) {
  QStringList out;
  const QAbstractItemModel* m = w.lstLockouts->model();
  // Only column 0 is read, and ticked rows get " [x]" added, so one list compare checks names and
  // ticks together.
  for (int r = 0; r < m->rowCount(); ++r)
    out << m->index(r, 0).data().toString() +
               (m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? " [x]" : "");
  return out;
}

// Sets the check state on every row whose name matches; a name with no row changes nothing and
// does not fail the test.
void tick(TfrmManageLockouts& w, const QString& name, bool on) {
  QAbstractItemModel* m = w.lstLockouts->model();
  // A failed setData records the failure and returns from this helper, not from the calling test.
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, 0).data().toString() == name)
      QVERIFY(m->setData(m->index(r, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

} // namespace

class TestLockoutsWindow : public QObject {
  Q_OBJECT
private slots:
  void ticksReachTheScanner();
  void withoutAScannerOnlyTheProgrammingChanges();
  void unlockAllGroupQuickKeysFromTheMenu();
};

void TestLockoutsWindow::ticksReachTheScanner() {
  Rig rig("BC246T");
  const Scanned at = build(rig.sim());
  // The window is built before connecting so that the scanner's link is the one its Lockouts menu
  // uses.
  TfrmMain w(&rig.c.prompter);
  LockoutControls& controls = *w.lockoutControls;
  VantorCore& core = w.core();
  QVERIFY(connectWindow(w, rig, [&] { return w.mnuProgrammingWrite->isEnabled(); }));
  {
    Downloader d(core.transfers());
    QCOMPARE(d.dnldPrg(), Downloader::Result::Fetched);
    QVERIFY(linktest::settled(core));
  }
  // Taken after the download and before the window opens, so only the two ticks should change the
  // scanner's memory.
  QMap<int, QString> expected = memoryState(rig.memory());
  // Switched on here so the test can see it switched off while the window is open and back on
  // after.
  core.logAutoStore().setEnabled(true);
  // Cleared so that the canUndo check at the end proves the whole visit was exactly one step.
  core.editHistory().clear();

  // Starts true so the check after the window fails if the callback never ran.
  bool storingWhileOpen = true;
  // Armed before the menu action is triggered, so it runs while the modal window is showing.
  whenReady([] { return openWindow() != nullptr; },
            [&] {
              TfrmManageLockouts& lw = *openWindow();
              // Rejects the window if a QVERIFY returns early, so the modal window still closes
              // and the test goes on.
              const auto closed = qScopeGuard([&] {
                if (lw.isVisible())
                  lw.reject();
              });
              storingWhileOpen = core.logAutoStore().isEnabled();
              QVERIFY(lw.chkUpdate->isVisible());
              QVERIFY(lw.chkUpdate->isChecked());
              QCOMPARE(lw.lblStatus->text(), "Showing lockouts for all systems.");
              // With nothing chosen in the tree, every system is listed; Charlie starts locked out
              // in the built scanner.
              QCOMPARE(listed(lw), QStringList({"Alpha", "Bravo", "Charlie [x]"}));
              tick(lw, "Charlie", false);
              // The arrow keys move through the tree as the mouse does.
              lw.lstSysGrp->setFocus();
              // From the top entry, Down moves to system 'Alpha', and the list switches to that
              // system's groups.
              QTest::keyClick(lw.lstSysGrp, Qt::Key_Down);
              QCOMPARE(lw.lblStatus->text(), "Showing lockouts for system 'Alpha'.");
              QCOMPARE(listed(lw), QStringList({"Alpha 1", "Alpha 2"}));
              tick(lw, "Alpha 2", true);
              lw.buttons->button(QDialogButtonBox::Ok)->click();
            });
  controls.mnuToolsLockouts->trigger();
  QVERIFY(linktest::settled(core));

  // Sampled inside the window; false means storing was paused only for the visit.
  QVERIFY(!storingWhileOpen);
  QVERIFY(core.logAutoStore().isEnabled());
  QCOMPARE(rig.c.prompter.texts(), QStringList());
  // Unticking Charlie sends "0" and ticking Alpha 2 sends "1" to those records.
  setLockout(expected, at.charlie, "0");
  setLockout(expected, at.alpha2, "1");
  QCOMPARE(memoryState(rig.memory()), expected);
  // Both ticks are one step to undo (the scanner keeps what it was sent).
  ProgrammingStore& store = core.store();
  const int charlie = store.findSystemByName("Charlie");
  QCOMPARE(store.systems[charlie].Lockout, 0);
  // One undo reverts both changes: Charlie goes back to 1 and Alpha 2 to 0.
  core.editHistory().undo();
  QCOMPARE(store.systems[charlie].Lockout, 1);
  QCOMPARE(store.groups[store.findGroup(at.alpha2)].Lockout, 0);
  QVERIFY(!core.editHistory().canUndo());
}

// No scanner is connected, so "Update scanner" must be hidden and only the store changes.
void TestLockoutsWindow::withoutAScannerOnlyTheProgrammingChanges() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  ProgrammingStore& store = w.core().store();
  const int a = store.addSystem("CNV", "Alpha");
  // Starts true so the check fails if the callback never ran.
  bool updateOffered = true;
  whenReady([] { return openWindow() != nullptr; },
            [&] {
              TfrmManageLockouts& lw = *openWindow();
              const auto closed = qScopeGuard([&] {
                if (lw.isVisible())
                  lw.reject();
              });
              updateOffered = !lw.chkUpdate->isHidden();
              tick(lw, "Alpha", true);
              lw.accept();
            });
  w.lockoutControls->mnuToolsLockouts->trigger();
  QVERIFY(!updateOffered);
  // The tick becomes Lockout 1, and no prompt is shown without a scanner.
  QCOMPARE(store.systems[a].Lockout, 1);
  QCOMPARE(prompter.texts(), QStringList());
}

void TestLockoutsWindow::unlockAllGroupQuickKeysFromTheMenu() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  ProgrammingStore& store = w.core().store();
  const int a = store.addSystem("CNV", "Alpha");
  // A ten-character quick key string with one character differing; after the action all ten are
  // '1'.
  store.systems.modify(a, [](TVTSystem& s) { s.QK = "0100000000"; });
  // Cleared so the undo below reverts only the unlock.
  w.core().editHistory().clear();
  // Queued before the trigger so the confirmation question is answered Yes.
  prompter.answer(Prompter::Button::Yes);
  w.lockoutControls->UnlockallGroupQuickKeys1->trigger();
  QCOMPARE(store.systems[a].QK, "1111111111");
  QCOMPARE(prompter.texts(),
           QStringList{"Are you sure? All locked out group quick keys will be unlocked!"});
  w.core().editHistory().undo();
  QCOMPARE(store.systems[a].QK, "0100000000");
}

QTEST_MAIN(TestLockoutsWindow)
#include "tst_lockoutswindow.moc"
