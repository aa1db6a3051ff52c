/*
 * Adds the two lockout actions to the main menu and runs them. Managing lockouts pauses log
 * auto-storing. The lockouts window then edits the store through a LockoutChanges inside one undo
 * step, and the tree is rebuilt if anything changed. If asked, the change list is then sent to the
 * scanner through a LockoutUpdate with a busy window. Both actions are disabled while the store
 * reports busy.
 */
#include "lockoutcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "busywindow.h"
#include "link/scannerlink.h"
#include "model/edithistory.h"
#include "model/programmingstore.h"
#include "monitor/logautostore.h"
#include "tfrmmanagelockouts.h"
#include "transfer/lockoutchanges.h"
#include "transfer/lockoutupdate.h"

#include <QAction>
#include <QScopeGuard>

LockoutControls::LockoutControls(VantorCore& core, MainMenu& menu, QWidget* window)
    : QObject(window), core_(core), window_(window) {
  mnuToolsLockouts =
      menu.add(MainMenu::Place::ToolsLockouts,
               MainMenu::action(this, tr("Manage &Lockouts..."), "mnuToolsLockouts"));
  mnuToolsLockouts->setToolTip(
      tr("Lock systems and groups out or in, and update the scanner with only those changes"));
  UnlockallGroupQuickKeys1 = menu.add(
      MainMenu::Place::ToolsLockouts,
      MainMenu::action(this, tr("Unlock All Group &Quick Keys"), "UnlockallGroupQuickKeys1"));
  UnlockallGroupQuickKeys1->setToolTip(
      tr("Enable every group quick key of every system (sent with the next upload)"));
  connect(mnuToolsLockouts, &QAction::triggered, this, &LockoutControls::mnuToolsLockoutsClick);
  connect(UnlockallGroupQuickKeys1, &QAction::triggered, this,
          &LockoutControls::UnlockallGroupQuickKeys1Click);
  // Both change the programming: not while a transfer or a file has it.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    mnuToolsLockouts->setEnabled(!busy);
    UnlockallGroupQuickKeys1->setEnabled(!busy);
  });
}

void LockoutControls::mnuToolsLockoutsClick() {
  // Hits stored as channels meanwhile would add systems the window does not show.
  LogAutoStore& autoStore = core_.logAutoStore();
  const bool autoStoring = autoStore.isEnabled();
  autoStore.setEnabled(false);
  // The guard puts auto-storing back to its earlier state on every return from this method.
  const auto restore = qScopeGuard([&] { autoStore.setEnabled(autoStoring); });

  LockoutChanges changes(core_.store(), core_.debugLog());
  bool write = false;
  {
    // Every tick of one visit to the window is undone together.
    EditHistory::Scope step(core_.editHistory(), tr("Change Lockouts"));
    // The block ends the undo step before the tree rebuild and the scanner write.
    TfrmManageLockouts window(changes, core_.link().radioConnected(), window_);
    // write is true only when OK was pressed and updateScanner agrees.
    write = window.exec() == QDialog::Accepted && window.updateScanner();
  }
  if (changes.changed())
    core_.store().requestTreeRebuild(ProgrammingStore::TreeRebuild::ReexpandSelected);
  // Nothing is sent when nothing changed, even with Update scanner ticked.
  if (write && changes.changed())
    writeChanges(changes.list());
}

void LockoutControls::writeChanges(const QStringList& changes) {
  // The update, the busy window and their connections live only for this call.
  LockoutUpdate update(core_.transfers());
  TransferBusyWindow busy(core_.status(), window_);
  connect(&busy, &QProgressDialog::canceled, &update, &LockoutUpdate::cancel);
  connect(&update, &LockoutUpdate::busyText, &busy, &QProgressDialog::setLabelText);
  connect(&update, &LockoutUpdate::busyShown, &busy, &TransferBusyWindow::setShown);
  // Only a lost connection is reported to the user here.
  if (update.changeLockout(changes) == LockoutUpdate::Result::NotConnected)
    core_.prompter().information(update.message());
}

void LockoutControls::UnlockallGroupQuickKeys1Click() {
  // The whole unlock is one undo step.
  EditHistory::Scope step(core_.editHistory(), tr("Unlock All Group Quick Keys"));
  unlockAllGroupQuickKeys(core_.store(), core_.prompter());
}
