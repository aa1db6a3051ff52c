#pragma once

// The global lockout list: the frequencies the scanner skips everywhere, read with GLF,
// added with LOF and removed with ULF, each change followed by a new read.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class VantorCore;

class TfrmLockouts : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLockouts(VantorCore& core, QWidget* parent = nullptr);

  void fill(const QStringList& frequencies);
  void refresh();
  void add();
  void removeSelected();
  void clearAll();
  // Replaces the list with a text file's frequencies and locks each out on the scanner.
  void load();
  // Writes the list, one frequency a line in display form.
  void save();

  QListWidget* lstLockouts;
  QLabel* lblHeader;
  QPushButton* cmdRefresh;
  QPushButton* cmdAdd;
  QPushButton* cmdRemove;
  QPushButton* cmdClear;
  QPushButton* cmdLoad;
  QPushButton* cmdSave;

private:
  // Tells the user why an operation was refused (another operation holds the scanner).
  void said(bool accepted);
  VantorCore& core_;
};
