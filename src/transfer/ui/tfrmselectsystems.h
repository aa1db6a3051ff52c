#pragma once

// The choice of systems before a transfer: every listed system with its quick key, type
// and memory index, ticked to start with; All and None tick and untick them all. Before a
// download the option to clear the local programming shows only when there is local
// programming; before an upload the options are deleting every system on the scanner
// first, keeping its system quick-key lockouts, and the override window. choose() edits
// the SystemSelection it was given and returns true for OK.

#include "transfer/systemselection.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;

class TfrmSelectSystems : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSelectSystems(QWidget* parent = nullptr);

  // Fills the list from the selection.
  void setSelection(const SystemSelection& selection);
  // The ticks and the option as the user left them.
  void readSelection(SystemSelection* selection) const;
  // Shows the window modally; true when the user pressed OK.
  bool choose(SystemSelection* selection);

  QTreeWidget* lstSystems;
  QPushButton* cmdAll;
  QPushButton* cmdNone;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QGroupBox* grpOptions;
  QCheckBox* chkClearLocal;
  QCheckBox* chkResetScanner;
  QCheckBox* chkRetainLockout;
  QPushButton* cmdOverride;

  // Opens the override window on the selection's override choices; set to answer it in
  // tests.
  std::function<bool(SystemSelection&)> overrideWindow;

private:
  void tickAll(bool ticked);
  void openOverride();

  SystemSelection shown_;
};
