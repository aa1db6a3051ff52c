/*
 * A progress dialog that appears at once, stays up until hidden, and follows the status board's
 * progress.
 */
#include "busywindow.h"

#include "base/statusboard.h"

#include <algorithm>

TransferBusyWindow::TransferBusyWindow(StatusBoard& status, QWidget* parent)
    : QProgressDialog(parent) {
  setWindowTitle(tr("Please wait"));
  setObjectName(QStringLiteral("frmBusy"));
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(0);
  setMinimumWidth(360);
  reset();
  connect(&status, &StatusBoard::progressChanged, this, [this](int value, int maximum) {
    // A maximum of 0 or less becomes 1 and the value is capped to it, so 5 of 0 shows as 1 of 1.
    setMaximum(std::max(maximum, 1));
    setValue(std::min(value, std::max(maximum, 1)));
  });
}

void TransferBusyWindow::setShown(bool shown) {
  if (shown)
    show();
  else
    hide();
}
