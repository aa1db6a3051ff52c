#include "transfercontrols.h"

#include "app/ui/mainmenu.h"
#include "downloadwindow.h"

#include <QAction>
#include <QToolBar>

TransferControls::TransferControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QWidget* window)
    : QObject(window), core_(core), window_(window) {
  readItem = new QAction(tr("&Read from Scanner..."), this);
  readItem->setObjectName(QStringLiteral("mnuProgrammingRead"));
  downloadButton = new QAction(tr("Download"), this);
  downloadButton->setObjectName(QStringLiteral("btnBarDownload"));
  for (QAction* a : {readItem, downloadButton})
    connect(a, &QAction::triggered, this, &TransferControls::download);
  menu.add(MainMenu::Place::ProgrammingScanner, readItem);
  bar.addAction(downloadButton);
}

void TransferControls::download() {
  runDownload(core_, window_);
}
