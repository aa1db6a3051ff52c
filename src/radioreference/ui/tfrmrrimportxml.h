#pragma once

// Browse the RadioReference database by country, state and county and import one trunked
// system, conventional category or agency category into the programming.

#include "radioreference/rrbrowser.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class TfrmRRImportXMLSites;
class VantorCore;

class TfrmRRImportXML : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRRImportXML(VantorCore& core, QWidget* parent = nullptr);
  // Opens the window on the list of countries.
  void run();

  QGroupBox* grpLocality;
  QComboBox* cmbCountry;
  QComboBox* cmbState;
  QComboBox* cmbCounty;
  QPushButton* cmdSetHome;
  QPushButton* cmdGoHome;
  QTreeView* lstSystems;
  QCheckBox* chkSkipInput;
  QCheckBox* chkLockoutEnc;
  QCheckBox* chkRecording;
  QCheckBox* chkUnsupported;
  QComboBox* cmbScanSearch;
  QComboBox* cmbAlphaTag;
  QLabel* lblStatus;
  QProgressBar* prgBusy;
  QPushButton* cmdImport;
  QPushButton* cmdCancel;
  TfrmRRImportXMLSites* frmSites;

private:
  void countryChosen(int entry);
  void stateChosen(int entry);
  void countyChosen(int entry);
  void importClick();
  void setHome();
  void goHome();
  void showRows(const std::vector<RrBrowser::SystemRow>& rows, bool append);
  void updateImportButton();
  // A fetch that failed: the reason, and the controls back.
  void failed();
  void setBusy(bool busy);
  void fill(QComboBox* box, const RrBrowser::Entries& entries, const QString& prompt);
  RrImportOptions options() const;
  void keepOptions();

  VantorCore& core_;
  RrFeedClient client_;
  RrBrowser browser_;
  QStandardItemModel* rows_;
  std::vector<RrBrowser::SystemRow> systemRows_;
  bool busy_ = false;
};
