/*
 * Builds the four transfer actions, puts the two items in the Programming menu and the two buttons
 * on the toolbar, and keeps all four enabled only while the scanner is connected, no one holds the
 * link's lease and the programming is not busy. Triggering one runs the download or upload, which
 * blocks in its own wait. For that long, cancel_ holds the stop function the run put there, and
 * isRunning() and cancel() read it.
 */
#include "transfercontrols.h"

#include "app/ui/actionicon.h"
#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "downloadwindow.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "uploadwindow.h"

#include <QAction>
#include <QToolBar>

// The QObject parent is the main window, so Qt deletes these controls with it.
TransferControls::TransferControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QWidget* window)
    : QObject(window), core_(core), window_(window) {
  readItem = MainMenu::action(this, tr("&Read from Scanner..."), "mnuProgrammingRead");
  downloadButton = MainMenu::action(this, tr("Read from Scanner"), "btnBarDownload");
  writeItem = MainMenu::action(this, tr("&Write to Scanner..."), "mnuProgrammingWrite");
  uploadButton = MainMenu::action(this, tr("Write to Scanner"), "btnBarUpload");
  for (QAction* a : {readItem, downloadButton})
    a->setIcon(actionIcon(ActionIcon::ReadFromScanner));
  for (QAction* a : {writeItem, uploadButton})
    a->setIcon(actionIcon(ActionIcon::WriteToScanner));
  for (QAction* a : {readItem, downloadButton})
    connect(a, &QAction::triggered, this, &TransferControls::download);
  for (QAction* a : {writeItem, uploadButton})
    connect(a, &QAction::triggered, this, &TransferControls::upload);
  readItem->setToolTip(tr("Read the scanner's programming into the program"));
  writeItem->setToolTip(tr("Write the chosen systems to the scanner"));
  downloadButton->setToolTip(readItem->toolTip());
  uploadButton->setToolTip(writeItem->toolTip());
  menu.add(MainMenu::Place::ProgrammingScanner, readItem);
  menu.add(MainMenu::Place::ProgrammingScanner, writeItem);
  bar.addAction(downloadButton);
  bar.addAction(uploadButton);
  // Offered while a scanner is connected and nothing else talks to it or reads a file.
  ScannerLink& link = core.link();
  // Each of the three sources behind the enabled rule re-runs update(); the call after them sets
  // the starting state before any signal arrives.
  connect(&link, &ScannerLink::stateChanged, this, &TransferControls::update);
  connect(&link.lease(), &LinkLease::holderChanged, this, &TransferControls::update);
  connect(&core.store(), &ProgrammingStore::busyChanged, this, &TransferControls::update);
  update();
}

void TransferControls::update() {
  const bool free =
      core_.link().radioConnected() && !core_.link().lease().isHeld() && !core_.isProgrammingBusy();
  for (QAction* a : {readItem, downloadButton, writeItem, uploadButton})
    a->setEnabled(free);
}

void TransferControls::download() {
  // runDownload keeps its stop function in cancel_ only while the run lasts; clearing it
  // afterwards makes isRunning() false and keeps cancel() from calling into a run that has ended.
  runDownload(core_, window_, &cancel_);
  cancel_ = nullptr;
}

void TransferControls::upload() {
  runUpload(core_, window_, &cancel_);
  cancel_ = nullptr;
}

void TransferControls::cancel() {
  // With no transfer running, cancel_ is empty and nothing happens.
  if (cancel_)
    cancel_();
}
