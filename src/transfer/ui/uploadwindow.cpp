/*
 * Runs one upload with its windows. The Uploader and busy window live on this stack frame through
 * the whole blocking sendPrg() call, so every connection and the lent cancel function end when
 * this returns.
 */
#include "uploadwindow.h"

#include "app/vantorcore.h"
#include "base/prompter.h"
#include "busywindow.h"
#include "model/edithistory.h"
#include "tfrmselectsystems.h"
#include "transfer/upload.h"

void runUpload(VantorCore& core, QWidget* parent, std::function<void()>* cancel) {
  Uploader u(core.transfers());
  // The lambda holds the local Uploader by reference and is valid only until runUpload returns.
  if (cancel)
    *cancel = [&u] { u.cancel(); };
  TransferBusyWindow busy(core.status(), parent);
  QObject::connect(&busy, &QProgressDialog::canceled, &u, &Uploader::cancel);
  QObject::connect(&u, &Uploader::busyText, &busy, &QProgressDialog::setLabelText);
  QObject::connect(&u, &Uploader::busyShown, &busy, &TransferBusyWindow::setShown);
  QObject::connect(&u, &Uploader::limitProblems, &core, &VantorCore::showLimitProblems);
  u.choose = [&](SystemSelection& selection) {
    // The busy window is hidden so it does not cover the modal selection; busyShown shows it again
    // once sending starts.
    busy.hide();
    TfrmSelectSystems window(parent);
    return window.choose(&selection);
  };
  const Uploader::Result result = u.sendPrg();
  // sendPrg() returns NotConnected without telling the user, so it is shown here.
  if (result == Uploader::Result::NotConnected)
    core.prompter().information(u.message());
  // The upload gives records the scanner's indexes: an undo from before it would bring back
  // indexes the scanner no longer has.
  if (result != Uploader::Result::NotConnected && result != Uploader::Result::LimitErrors &&
      result != Uploader::Result::NothingToSend)
    core.editHistory().clear();
}
