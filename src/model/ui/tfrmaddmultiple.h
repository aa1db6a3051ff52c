#pragma once

// Asks how many records the grid's "Add several" appends.

#include <QDialog>

class QSpinBox;

class TfrmAddMultiple : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAddMultiple(QWidget* parent = nullptr);
  // The count chosen, or 0 when the window was cancelled.
  int ask();

  QSpinBox* txtCount;
};
