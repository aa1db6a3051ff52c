#pragma once

// The lockouts window: the systems as a tree on the left ("All Systems" and each system),
// the check list of what the chosen node holds on the right (every system, or the groups of
// one system), ticked while locked out. Ticks change the programming at once; with a
// scanner connected, "Update scanner" asks for the changes to be written when OK is pressed.

#include <QDialog>

class LockoutChanges;
class LockoutListModel;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QStandardItemModel;
class QTreeView;

class TfrmManageLockouts : public QDialog {
  Q_OBJECT
public:
  TfrmManageLockouts(LockoutChanges& changes, bool connected, QWidget* parent = nullptr);

  // Shows the node holding that system index (-1: all systems) and its list.
  void showSystem(qint32 systemIndex);
  // OK is to write the changes: a scanner was connected and "Update scanner" is ticked.
  bool updateScanner() const;

  QTreeView* lstSysGrp;
  QTreeView* lstLockouts;
  QLabel* lblStatus;
  QCheckBox* chkUpdate;
  QDialogButtonBox* buttons;

private:
  void nodeSelected();

  LockoutChanges& changes_;
  bool connected_;
  QStandardItemModel* tree_;
  LockoutListModel* list_;
};
