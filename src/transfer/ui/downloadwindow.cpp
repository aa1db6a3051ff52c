#include "downloadwindow.h"

#include "app/vantorcore.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "tfrmselectsystems.h"
#include "transfer/download.h"

#include <QProgressDialog>
#include <algorithm>

void runDownload(VantorCore& core, QWidget* parent) {
  Downloader d(core.transfers());
  QProgressDialog busy(parent);
  busy.setWindowTitle(QStringLiteral("Please wait"));
  busy.setObjectName(QStringLiteral("frmBusy"));
  busy.setAutoClose(false);
  busy.setAutoReset(false);
  busy.setMinimumDuration(0);
  busy.reset();
  QObject::connect(&busy, &QProgressDialog::canceled, &d, &Downloader::cancel);
  QObject::connect(&d, &Downloader::busyText, &busy, &QProgressDialog::setLabelText);
  QObject::connect(&d, &Downloader::busyShown, &busy, [&busy](bool shown) {
    if (shown)
      busy.show();
    else
      busy.hide();
  });
  QObject::connect(&core.status(), &StatusBoard::progressChanged, &busy,
                   [&busy](int value, int maximum) {
                     busy.setMaximum(std::max(maximum, 1));
                     busy.setValue(std::min(value, std::max(maximum, 1)));
                   });
  d.choose = [&](SystemSelection& selection) {
    busy.hide();
    TfrmSelectSystems window(parent);
    return window.choose(&selection);
  };
  if (d.dnldPrg() == Downloader::Result::NotConnected)
    core.prompter().information(d.message());
}
