/*
 * Runs a download held on the stack, wiring its busy text, visibility and Cancel to a busy window
 * and its system choice to the selection window.
 */
#include "downloadwindow.h"

#include "app/vantorcore.h"
#include "base/prompter.h"
#include "busywindow.h"
#include "tfrmselectsystems.h"
#include "transfer/download.h"

void runDownload(VantorCore& core, QWidget* parent, std::function<void()>* cancel) {
  Downloader d(core.transfers());
  if (cancel)
    *cancel = [&d] { d.cancel(); };
  TransferBusyWindow busy(core.status(), parent);
  QObject::connect(&busy, &QProgressDialog::canceled, &d, &Downloader::cancel);
  QObject::connect(&d, &Downloader::busyText, &busy, &QProgressDialog::setLabelText);
  QObject::connect(&d, &Downloader::busyShown, &busy, &TransferBusyWindow::setShown);
  d.choose = [&](SystemSelection& selection) {
    busy.hide();
    TfrmSelectSystems window(parent);
    return window.choose(&selection);
  };
  if (d.dnldPrg() == Downloader::Result::NotConnected)
    core.prompter().information(d.message());
}
