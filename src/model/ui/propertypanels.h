#pragma once

// The property panels of the programming page. Each shows a panel state computed by the
// core; filling happens under signal blockers, so showing a record never edits it.

#include "model/panelstates.h"

#include <QGroupBox>
#include <array>

class QCheckBox;
struct ModelCapabilities;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class SystemPanel : public QGroupBox {
  Q_OBJECT
public:
  explicit SystemPanel(QWidget* parent = nullptr);
  void display(const SystemPanelState& state);

  QLineEdit* txtSystemName;
  QComboBox* cmbSystemQuickKey;
  QLabel* lblSystemQuickKey;
  QLineEdit* txtSystemHoldTime;
  QLineEdit* txtSystemDelayTime;
  QCheckBox* chkSystemLockout;
  QCheckBox* chkSystemDataSkip;
  QComboBox* cmbSystemRecord;
  QLabel* lblSystemRecord;
  QComboBox* cmbSystemType;
  QGroupBox* grpTrunk;
  QComboBox* cmbTrunkMode;
  QCheckBox* chkTrunkStatusBit;
  QCheckBox* chkTrunkEndCode;
  QCheckBox* chkTrunkAFS;
  QCheckBox* chkTrunkICALL;
  QCheckBox* chkTrunkCCh;
  QComboBox* cmbTrunkAlert;
  QComboBox* cmbTrunkAlertLevel;
  QComboBox* cmbTrunkFleetmap;
  QLabel* lblTrunkFleetmap;
  QPushButton* cmdFleetmapEditor;
  QComboBox* cmbSystemAPCO;
  QComboBox* cmbSystemAPCOThreshold;
  QLabel* lblSystemAPCO;
  std::array<QCheckBox*, 10> chkGrpQ{}; // keys 1 to 9, then 0

  QPushButton* cmdSystemSaveChange;
  QPushButton* cmdSystemCancelChange;
  QPushButton* cmdSystemGPS;

  // The entries of the type list for a command set.
  void setTypeNames(const QStringList& names);
  // The quick keys the model has.
  void applyModel(const ModelCapabilities& model);
  // What the panel holds now; the type only when the user chose one since it was shown.
  SystemPanelValues values() const;
  // Puts the type box back on the stored type (a type change the user declined).
  void resetType();

Q_SIGNALS:
  void saveClicked();
  void cancelClicked();
  // The user chose a type in the type box.
  void typeChosen();
  void fleetmapEditorClicked();
  void gpsClicked();

private:
  int shownTypeEntry_ = 0;
  bool typeChosen_ = false;
};

class GroupPanel : public QGroupBox {
  Q_OBJECT
public:
  explicit GroupPanel(QWidget* parent = nullptr);
  void display(const GroupPanelState& state);
  void applyModel(const ModelCapabilities& model);

  QLineEdit* txtGroupName;
  QComboBox* cmbGroupQuickKey;
  QCheckBox* chkGroupLockout;
  QPushButton* cmdGroupSaveChange;
  QPushButton* cmdGroupCancelChange;

  GroupPanelValues values() const;

Q_SIGNALS:
  void saveClicked();
  void cancelClicked();
};

class SitePanel : public QGroupBox {
  Q_OBJECT
public:
  explicit SitePanel(QWidget* parent = nullptr);
  void display(const SitePanelState& state);
  // The quick keys and modulations the model has.
  void applyModel(const ModelCapabilities& model);
  BandplanView bandplan() const;
  // Where the grid sits while the panel shows trunk frequencies.
  QWidget* gridHost() const { return gridHost_; }

  QWidget* siteControls;
  QLineEdit* txtSiteName;
  QComboBox* cmbSiteQuickKey;
  QCheckBox* chkSiteLockout;
  QCheckBox* chkSiteAttenuation;
  QCheckBox* chkSiteControlChannel;
  QLineEdit* txtSiteHoldTime;
  QComboBox* cmbSiteModulation;
  QComboBox* cmbSiteType;
  QComboBox* cmbSiteAPCO;
  QComboBox* cmbSiteAPCOThreshold;
  QLabel* lblSiteAPCO;
  QGroupBox* grpBandplan;
  std::array<QLineEdit*, 3> txtBase{};
  std::array<QLineEdit*, 3> txtStep{};
  std::array<QLineEdit*, 3> txtOffset{};
  QPushButton* cmdFakeSiteSaveBandplan;
  QPushButton* cmdFakeSiteCancelBandplan;
  QPushButton* cmdSiteSaveChange;
  QPushButton* cmdSiteCancelChange;
  QPushButton* cmdSiteGPS;

  // What the site's controls hold now; the bandplan only while its box is shown.
  SitePanelValues values() const;

Q_SIGNALS:
  void saveBandplanClicked();
  void cancelBandplanClicked();
  void saveClicked();
  void cancelClicked();
  void gpsClicked();

private:
  void cmbSiteTypeChange(int entry);
  QWidget* gridHost_;
};
