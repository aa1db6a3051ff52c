#pragma once

// Which sites and talkgroup groups of a trunked system to import, within the scanner's
// limits (or all of them, after "Ignore limits").

#include "radioreference/rrimport.h"

#include <QDialog>

class Prompter;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

class TfrmRRImportXMLSites : public QDialog {
  Q_OBJECT
public:
  TfrmRRImportXMLSites(Prompter& prompter, QWidget* parent = nullptr);
  // Shows selection and takes back the ticks; false when cancelled.
  bool choose(RrSelection& selection);

  QListView* lstSites;
  QListView* lstGroups;
  QLabel* lblSites;
  QLabel* lblGroups;
  QLabel* lblTooMany;
  QPushButton* cmdOK;
  QPushButton* cmdIgnoreLimits;

private:
  void recount();
  void tickAll(QStandardItemModel* model, bool tick);
  RrSelection current() const;

  Prompter& prompter_;
  QStandardItemModel* sites_;
  QStandardItemModel* groups_;
  RrSelection shown_;
};
