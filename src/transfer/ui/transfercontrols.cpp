#include "transfercontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "downloadwindow.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"

#include <QAction>
#include <QToolBar>

TransferControls::TransferControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QWidget* window)
    : QObject(window), core_(core), window_(window) {
  readItem = MainMenu::action(this, tr("&Read from Scanner..."), "mnuProgrammingRead");
  downloadButton = MainMenu::action(this, tr("Download"), "btnBarDownload");
  for (QAction* a : {readItem, downloadButton})
    connect(a, &QAction::triggered, this, &TransferControls::download);
  menu.add(MainMenu::Place::ProgrammingScanner, readItem);
  bar.addAction(downloadButton);
  // Offered while a scanner is connected and nothing else talks to it or reads a file.
  ScannerLink& link = core.link();
  connect(&link, &ScannerLink::stateChanged, this, &TransferControls::update);
  connect(&link.lease(), &LinkLease::holderChanged, this, &TransferControls::update);
  connect(&core.store(), &ProgrammingStore::busyChanged, this, &TransferControls::update);
  update();
}

void TransferControls::update() {
  const bool free =
      core_.link().radioConnected() && !core_.link().lease().isHeld() && !core_.isProgrammingBusy();
  for (QAction* a : {readItem, downloadButton})
    a->setEnabled(free);
}

void TransferControls::download() {
  runDownload(core_, window_);
}
