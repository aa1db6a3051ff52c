#pragma once

// The busy window of a transfer: what it is doing, the status board's progress, and a
// Cancel that the transfer takes at its next step.

#include <QProgressDialog>

class StatusBoard;

class TransferBusyWindow : public QProgressDialog {
  Q_OBJECT
public:
  TransferBusyWindow(StatusBoard& status, QWidget* parent);

  void setShown(bool shown);
};
