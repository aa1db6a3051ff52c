#pragma once

// The confirmation of a pasted RadioReference page: what was found on it, the system and
// site type to give the new system, and which cells name a talkgroup and give its ID.

#include "interchange/rrpagepaste.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QListView;
class QStandardItemModel;
class QStringListModel;
class QTreeView;

class TfrmRRImport : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRRImport(QWidget* parent = nullptr);

  // Shows the page; what was settled, or nullopt when cancelled.
  std::optional<RrPageChoice> confirm(const RrPage& page, int commandSet, bool p25Sites);

  QLineEdit* txtSystemName;
  QComboBox* cmbSystemType;
  QComboBox* cmbSiteType;
  QListView* lstFrequencies;
  QTreeView* lstTalkgroups;
  QComboBox* cmbName;
  QComboBox* cmbTGID;

private:
  void fillSiteTypes();

  int commandSet_ = 2;
  bool p25Sites_ = false;
  QStringListModel* frequencies_;
  QStandardItemModel* talkgroups_;
};
