/*
 * Builds the three property panels of the Programming page (system, group and site) as group boxes
 * whose Save, Cancel and location buttons only emit signals. Each panel's display fills its
 * controls from a state struct and shows the panel, and values reads the controls back into a
 * values struct for the caller. applyModel refills the quick-key lists, and the site's
 * modulations, from the connected model's capabilities while keeping the current entry where it
 * still exists. The helpers in the unnamed namespace set choice lists, ticks and visibility with
 * signals blocked, so filling a panel does not emit the change signals a user edit would.
 */
#include "propertypanels.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Returns the same widget so creation, naming and assignment fit on one line.
template <class W> W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A named choice list, owned by the parent and filled with the given entries.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& entries) {
  auto* box = named(new QComboBox(parent), name);
  box->addItems(entries);
  return box;
}

void setEntry(QComboBox* box, int entry) {
  const QSignalBlocker block(box);
  // An entry outside the list leaves the box blank: entry 5 in a 3-entry box, or -1, gives index
  // -1.
  box->setCurrentIndex(entry >= 0 && entry < box->count() ? entry : -1);
}

void selectText(QComboBox* box, const QString& text) {
  const QSignalBlocker block(box);
  // Text that is not in the list gives findText -1, so the box goes blank rather than keeping the
  // old entry.
  box->setCurrentIndex(box->findText(text));
}

void tick(QCheckBox* box, bool on) {
  const QSignalBlocker block(box);
  box->setChecked(on);
}

void setShown(std::initializer_list<QWidget*> widgets, bool shown) {
  for (QWidget* w : widgets)
    w->setVisible(shown);
}

// The site's modulation choices until applyModel replaces them with the model's own list.
const QStringList kModulations = {QStringLiteral("AUTO"), QStringLiteral("AM"),
                                  QStringLiteral("FM"),   QStringLiteral("NFM"),
                                  QStringLiteral("WFM"),  QStringLiteral("FMB")};
// The scanner's own words, as the radio settings use them.
const QStringList kApcoModes = {QStringLiteral("AUTO"), QStringLiteral("MAN"),
                                QStringLiteral("DEFAULT")};

// Refills a choice list, keeping the current entry where it still exists.
void refill(QComboBox* box, const QStringList& entries) {
  const QSignalBlocker block(box);
  // The text is saved before clear, since clearing loses the current entry; for example a current
  // "FM" stays selected if the new list has it, else the first entry is taken.
  const QString current = box->currentText();
  box->clear();
  box->addItems(entries);
  const int at = box->findText(current);
  box->setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace

// ---------------------------------------------------------------------------------------

SystemPanel::SystemPanel(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("grpPrgSystem"));
  auto* outer = new QHBoxLayout(this);
  auto* form = new QFormLayout;
  txtSystemName = named(new QLineEdit(this), "txtSystemName");
  // Names are limited to 16 characters, as for groups and sites.
  txtSystemName->setMaxLength(16);
  cmbSystemType = named(new QComboBox(this), "cmbSystemType");
  // The choices start at 0 to 99 and are cut down to the model's count by applyModel.
  cmbSystemQuickKey = combo(this, "cmbSystemQuickKey", numberedChoices(tr("None"), 0, 99));
  lblSystemQuickKey = new QLabel(tr("Quick key"), this);
  txtSystemHoldTime = named(new QLineEdit(this), "txtSystemHoldTime");
  txtSystemDelayTime = named(new QLineEdit(this), "txtSystemDelayTime");
  cmbSystemRecord = combo(this, "cmbSystemRecord", {tr("Off"), tr("On"), tr("Scanner default")});
  lblSystemRecord = new QLabel(tr("Record"), this);
  chkSystemLockout = named(new QCheckBox(tr("Locked out"), this), "chkSystemLockout");
  chkSystemDataSkip = named(new QCheckBox(tr("Data skip"), this), "chkSystemDataSkip");
  form->addRow(tr("Name"), txtSystemName);
  form->addRow(tr("Type"), cmbSystemType);
  form->addRow(lblSystemQuickKey, cmbSystemQuickKey);
  form->addRow(lblSystemRecord, cmbSystemRecord);
  form->addRow(tr("Hold time (s)"), txtSystemHoldTime);
  form->addRow(tr("Delay time (s)"), txtSystemDelayTime);
  auto* flags = new QHBoxLayout;
  flags->addWidget(chkSystemLockout);
  flags->addWidget(chkSystemDataSkip);
  form->addRow(flags);

  auto* keys = new QGroupBox(tr("Group quick keys"), this);
  auto* keyGrid = new QGridLayout(keys);
  for (int i = 0; i < 10; ++i) {
    // The ten boxes run 1 to 9 and then 0, laid out in two rows of five: i = 9 is key 0 at row 1,
    // column 4.
    const int key = i < 9 ? i + 1 : 0;
    auto* box = new QCheckBox(QString::number(key), keys);
    box->setObjectName(QStringLiteral("chkGrpQ%1").arg(key));
    // Tristate lets a key show a third, greyed state as well as ticked and unticked.
    box->setTristate(true);
    chkGrpQ[size_t(i)] = box;
    keyGrid->addWidget(box, i / 5, i % 5);
  }
  form->addRow(keys);

  grpTrunk = named(new QGroupBox(tr("Trunking"), this), "grpTrunk");
  auto* trunk = new QFormLayout(grpTrunk);
  cmbTrunkMode = combo(grpTrunk, "cmbTrunkMode", {tr("ID Search"), tr("ID Scan")});
  chkTrunkStatusBit = named(new QCheckBox(tr("Ignore status bit"), grpTrunk), "chkTrunkStatusBit");
  chkTrunkEndCode = named(new QCheckBox(tr("End code"), grpTrunk), "chkTrunkEndCode");
  chkTrunkAFS = named(new QCheckBox(tr("AFS format"), grpTrunk), "chkTrunkAFS");
  chkTrunkICALL = named(new QCheckBox(tr("I-Call"), grpTrunk), "chkTrunkICALL");
  chkTrunkCCh = named(new QCheckBox(tr("Control channel only"), grpTrunk), "chkTrunkCCh");
  cmbTrunkAlert = combo(grpTrunk, "cmbTrunkAlert", numberedChoices(tr("Off"), 1, 9));
  cmbTrunkAlertLevel = combo(grpTrunk, "cmbTrunkAlertLevel", alertLevelChoices());
  // The scanner's fleet map codes: 0 to 15 the presets, 16 a custom map.
  QStringList fleetMaps;
  for (int i = 1; i <= 16; ++i)
    fleetMaps << tr("Preset E1P%1").arg(i);
  fleetMaps << tr("Custom");
  cmbTrunkFleetmap = combo(grpTrunk, "cmbTrunkFleetmap", fleetMaps);
  lblTrunkFleetmap = new QLabel(tr("Fleet map"), grpTrunk);
  cmdFleetmapEditor = named(new QPushButton(tr("Edit..."), grpTrunk), "cmdFleetmapEditor");
  cmbSystemAPCO = combo(grpTrunk, "cmbSystemAPCO", kApcoModes);
  cmbSystemAPCOThreshold = combo(grpTrunk, "cmbSystemAPCOThreshold", numberedChoices({}, 0, 20));
  lblSystemAPCO = new QLabel(tr("P25 mode / threshold"), grpTrunk);
  trunk->addRow(tr("Mode"), cmbTrunkMode);
  trunk->addRow(tr("Emergency alert"), cmbTrunkAlert);
  trunk->addRow(tr("Alert level"), cmbTrunkAlertLevel);
  auto* fleet = new QHBoxLayout;
  fleet->addWidget(cmbTrunkFleetmap, 1);
  fleet->addWidget(cmdFleetmapEditor);
  trunk->addRow(lblTrunkFleetmap, fleet);
  auto* apco = new QHBoxLayout;
  apco->addWidget(cmbSystemAPCO, 1);
  apco->addWidget(cmbSystemAPCOThreshold);
  trunk->addRow(lblSystemAPCO, apco);
  trunk->addRow(chkTrunkStatusBit);
  trunk->addRow(chkTrunkEndCode);
  trunk->addRow(chkTrunkAFS);
  trunk->addRow(chkTrunkICALL);
  trunk->addRow(chkTrunkCCh);

  cmdSystemSaveChange = named(new QPushButton(tr("Save"), this), "cmdSystemSaveChange");
  cmdSystemCancelChange = named(new QPushButton(tr("Cancel"), this), "cmdSystemCancelChange");
  cmdSystemGPS = named(new QPushButton(tr("Location..."), this), "cmdSystemGPS");
  cmdSystemGPS->setToolTip(tr("Set the system's position and range on a map"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdSystemGPS);
  buttons->addStretch(1);
  buttons->addWidget(cmdSystemSaveChange);
  buttons->addWidget(cmdSystemCancelChange);
  form->addRow(buttons);
  connect(cmdSystemSaveChange, &QPushButton::clicked, this, &SystemPanel::saveClicked);
  connect(cmdSystemCancelChange, &QPushButton::clicked, this, &SystemPanel::cancelClicked);
  connect(cmdFleetmapEditor, &QPushButton::clicked, this, &SystemPanel::fleetmapEditorClicked);
  connect(cmdSystemGPS, &QPushButton::clicked, this, &SystemPanel::gpsClicked);
  // Only the user's own choice counts as a change of type, never the panel being filled.
  connect(cmbSystemType, &QComboBox::activated, this, [this](int entry) {
    // activated comes only from the user. Picking the entry already shown, before any other
    // choice, is not a change; once typeChosen_ is set, every pick emits, including going back.
    // For example with entry 2 shown: picking 2 does nothing, then 3 emits, then 2 emits again.
    if (entry == shownTypeEntry_ && !typeChosen_)
      return;
    typeChosen_ = true;
    Q_EMIT typeChosen();
  });

  outer->addLayout(form, 1);
  outer->addWidget(grpTrunk, 1);
}

SystemPanelValues SystemPanel::values() const {
  using K = SystemPanelState::KeyState;
  SystemPanelValues v;
  v.name = txtSystemName->text();
  v.quickKeyEntry = cmbSystemQuickKey->currentIndex();
  v.hold = txtSystemHoldTime->text();
  v.delay = txtSystemDelayTime->text();
  v.lockout = chkSystemLockout->isChecked();
  v.dataSkip = chkSystemDataSkip->isChecked();
  // A blank record list reads as entry 0; the quick key is not clamped, so a blank one passes on
  // as -1.
  v.recordEntry = std::max(0, cmbSystemRecord->currentIndex());
  // The type entry is only filled in when the user chose a type; otherwise it keeps the struct's
  // default.
  if (typeChosen_)
    v.typeEntry = cmbSystemType->currentIndex();
  for (size_t i = 0; i < chkGrpQ.size(); ++i) {
    const Qt::CheckState state = chkGrpQ[i]->checkState();
    // Each key's tick state maps to its KeyState: ticked, greyed for partial, unticked otherwise.
    v.keys[i] = state == Qt::Checked            ? K::Ticked
                : state == Qt::PartiallyChecked ? K::Greyed
                                                : K::Unticked;
  }
  v.trunk.trunkModeEntry = std::max(0, cmbTrunkMode->currentIndex());
  v.trunk.statusBit = chkTrunkStatusBit->isChecked();
  v.trunk.endCode = chkTrunkEndCode->isChecked();
  v.trunk.afs = chkTrunkAFS->isChecked();
  v.trunk.iCall = chkTrunkICALL->isChecked();
  v.trunk.controlChannel = chkTrunkCCh->isChecked();
  v.trunk.alertEntry = std::max(0, cmbTrunkAlert->currentIndex());
  v.trunk.alertLevelEntry = std::max(0, cmbTrunkAlertLevel->currentIndex());
  v.trunk.fleetMapEntry = std::max(0, cmbTrunkFleetmap->currentIndex());
  // The P25 fields are only filled in when their lists have a selection, so a blank one leaves
  // them at the struct's default.
  if (cmbSystemAPCO->currentIndex() >= 0)
    v.apco = cmbSystemAPCO->currentText();
  if (cmbSystemAPCOThreshold->currentIndex() >= 0)
    v.apcoThresholdEntry = cmbSystemAPCOThreshold->currentIndex();
  return v;
}

void SystemPanel::resetType() {
  // The type list goes back to the entry last displayed and the flag is cleared, with no signal
  // sent.
  setEntry(cmbSystemType, shownTypeEntry_);
  typeChosen_ = false;
}

void SystemPanel::setTypeNames(const QStringList& names) {
  // Signals are blocked so replacing the names does not emit a type choice.
  const QSignalBlocker block(cmbSystemType);
  cmbSystemType->clear();
  cmbSystemType->addItems(names);
}

void SystemPanel::applyModel(const ModelCapabilities& model) {
  // The list keeps its current entry if the new count still has it, else it falls back to the
  // first entry.
  refill(cmbSystemQuickKey, numberedChoices(tr("None"), 0, model.systemQuickKeys()));
}

void SystemPanel::display(const SystemPanelState& st) {
  setTitle(st.caption);
  {
    const QSignalBlocker block(txtSystemName);
    txtSystemName->setText(st.name);
  }
  setEntry(cmbSystemQuickKey, st.quickKeyEntry);
  txtSystemHoldTime->setText(QString::number(st.hold));
  txtSystemDelayTime->setText(QString::number(st.delay));
  tick(chkSystemLockout, st.lockout);
  tick(chkSystemDataSkip, st.dataSkip);
  setEntry(cmbSystemRecord, st.recordEntry);
  setEntry(cmbSystemType, st.typeEntry);
  // The shown entry is saved and the choice flag cleared, so the next pick is judged against this
  // node's type.
  shownTypeEntry_ = st.typeEntry;
  typeChosen_ = false;
  setShown({cmbSystemQuickKey, lblSystemQuickKey}, st.showQuickKey);
  setShown({cmbSystemRecord, lblSystemRecord}, st.showRecord);
  grpTrunk->setVisible(st.showTrunkBox);
  // Without trunk data the trunk controls keep the values they last showed.
  if (st.hasTrunk) {
    setEntry(cmbTrunkMode, st.trunk.trunkModeEntry);
    tick(chkTrunkStatusBit, st.trunk.statusBit);
    tick(chkTrunkEndCode, st.trunk.endCode);
    tick(chkTrunkAFS, st.trunk.afs);
    tick(chkTrunkICALL, st.trunk.iCall);
    tick(chkTrunkCCh, st.trunk.controlChannel);
    setEntry(cmbTrunkAlert, st.trunk.alertEntry);
    setEntry(cmbTrunkAlertLevel, st.trunk.alertLevelEntry);
    setEntry(cmbTrunkFleetmap, st.trunk.fleetMapEntry);
    selectText(cmbSystemAPCO, st.apco);
    setEntry(cmbSystemAPCOThreshold, st.apcoThresholdEntry);
  }
  // Each optional show flag is applied only when present; an unset flag leaves that control's
  // visibility as it was.
  if (st.showApco)
    setShown({cmbSystemAPCO, cmbSystemAPCOThreshold, lblSystemAPCO}, *st.showApco);
  if (st.showAfs)
    chkTrunkAFS->setVisible(*st.showAfs);
  if (st.showFleetMap)
    setShown({cmbTrunkFleetmap, lblTrunkFleetmap, cmdFleetmapEditor}, *st.showFleetMap);
  if (st.showMotorolaOptions)
    setShown({chkTrunkStatusBit, chkTrunkEndCode, chkTrunkICALL, chkTrunkCCh},
             *st.showMotorolaOptions);
  for (size_t i = 0; i < chkGrpQ.size(); ++i) {
    // Each key box is blocked in turn so setting its state does not emit.
    const QSignalBlocker block(chkGrpQ[i]);
    using K = SystemPanelState::KeyState;
    chkGrpQ[i]->setCheckState(st.keys[i] == K::Ticked   ? Qt::Checked
                              : st.keys[i] == K::Greyed ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    chkGrpQ[i]->setToolTip(st.keyHints[i]);
  }
  QGroupBox::show();
}

// ---------------------------------------------------------------------------------------

GroupPanel::GroupPanel(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("grpGroup"));
  auto* row = new QHBoxLayout(this);
  txtGroupName = named(new QLineEdit(this), "txtGroupName");
  txtGroupName->setMaxLength(16);
  cmbGroupQuickKey = combo(this, "cmbGroupQuickKey", numberedChoices(tr("None"), 0, 9));
  chkGroupLockout = named(new QCheckBox(tr("Locked out"), this), "chkGroupLockout");
  row->addWidget(new QLabel(tr("Name"), this));
  row->addWidget(txtGroupName, 2);
  row->addWidget(new QLabel(tr("Quick key"), this));
  row->addWidget(cmbGroupQuickKey);
  row->addWidget(chkGroupLockout);
  row->addStretch(1);
  cmdGroupSaveChange = named(new QPushButton(tr("Save"), this), "cmdGroupSaveChange");
  cmdGroupCancelChange = named(new QPushButton(tr("Cancel"), this), "cmdGroupCancelChange");
  row->addWidget(cmdGroupSaveChange);
  row->addWidget(cmdGroupCancelChange);
  connect(cmdGroupSaveChange, &QPushButton::clicked, this, &GroupPanel::saveClicked);
  connect(cmdGroupCancelChange, &QPushButton::clicked, this, &GroupPanel::cancelClicked);
}

GroupPanelValues GroupPanel::values() const {
  // A blank quick-key list gives -1.
  return {txtGroupName->text(), cmbGroupQuickKey->currentIndex(), chkGroupLockout->isChecked()};
}

void GroupPanel::applyModel(const ModelCapabilities& model) {
  // Same as the system panel: the current entry stays if the model's new count still holds it.
  refill(cmbGroupQuickKey, numberedChoices(tr("None"), 0, model.groupQuickKeys()));
}

void GroupPanel::display(const GroupPanelState& st) {
  setTitle(st.caption);
  {
    const QSignalBlocker block(txtGroupName);
    txtGroupName->setText(st.name);
  }
  setEntry(cmbGroupQuickKey, st.quickKeyEntry);
  tick(chkGroupLockout, st.lockout);
  QGroupBox::show();
}

// ---------------------------------------------------------------------------------------

SitePanel::SitePanel(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("grpPrgSite"));
  // The site controls and the bandplan sit side by side on top, and the grid host below takes the
  // rest of the height.
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  siteControls = new QWidget(this);
  auto* form = new QFormLayout(siteControls);
  form->setContentsMargins(0, 0, 0, 0);
  txtSiteName = named(new QLineEdit(siteControls), "txtSiteName");
  txtSiteName->setMaxLength(16);
  cmbSiteType = named(new QComboBox(siteControls), "cmbSiteType");
  cmbSiteQuickKey = combo(siteControls, "cmbSiteQuickKey", numberedChoices(tr("None"), 0, 99));
  txtSiteHoldTime = named(new QLineEdit(siteControls), "txtSiteHoldTime");
  cmbSiteModulation = combo(siteControls, "cmbSiteModulation", kModulations);
  cmbSiteAPCO = combo(siteControls, "cmbSiteAPCO", kApcoModes);
  cmbSiteAPCOThreshold = combo(siteControls, "cmbSiteAPCOThreshold", numberedChoices({}, 0, 20));
  lblSiteAPCO = new QLabel(tr("P25 mode / threshold"), siteControls);
  chkSiteLockout = named(new QCheckBox(tr("Locked out"), siteControls), "chkSiteLockout");
  chkSiteAttenuation = named(new QCheckBox(tr("Attenuation"), siteControls), "chkSiteAttenuation");
  chkSiteControlChannel =
      named(new QCheckBox(tr("Control channel only"), siteControls), "chkSiteControlChannel");
  form->addRow(tr("Name"), txtSiteName);
  form->addRow(tr("Type"), cmbSiteType);
  form->addRow(tr("Quick key"), cmbSiteQuickKey);
  form->addRow(tr("Hold time (s)"), txtSiteHoldTime);
  form->addRow(tr("Modulation"), cmbSiteModulation);
  auto* apco = new QHBoxLayout;
  apco->addWidget(cmbSiteAPCO, 1);
  apco->addWidget(cmbSiteAPCOThreshold);
  form->addRow(lblSiteAPCO, apco);
  auto* flags = new QHBoxLayout;
  flags->addWidget(chkSiteLockout);
  flags->addWidget(chkSiteAttenuation);
  flags->addWidget(chkSiteControlChannel);
  form->addRow(flags);
  cmdSiteSaveChange = named(new QPushButton(tr("Save"), siteControls), "cmdSiteSaveChange");
  cmdSiteCancelChange = named(new QPushButton(tr("Cancel"), siteControls), "cmdSiteCancelChange");
  cmdSiteGPS = named(new QPushButton(tr("Location..."), siteControls), "cmdSiteGPS");
  cmdSiteGPS->setToolTip(tr("Set the site's position and range on a map"));
  auto* siteButtons = new QHBoxLayout;
  siteButtons->addWidget(cmdSiteGPS);
  siteButtons->addStretch(1);
  siteButtons->addWidget(cmdSiteSaveChange);
  siteButtons->addWidget(cmdSiteCancelChange);
  form->addRow(siteButtons);
  connect(cmdSiteSaveChange, &QPushButton::clicked, this, &SitePanel::saveClicked);
  connect(cmdSiteCancelChange, &QPushButton::clicked, this, &SitePanel::cancelClicked);
  connect(cmdSiteGPS, &QPushButton::clicked, this, &SitePanel::gpsClicked);

  grpBandplan = named(new QGroupBox(tr("Bandplan"), this), "grpBandplan");
  auto* plan = new QGridLayout(grpBandplan);
  plan->addWidget(new QLabel(tr("Base"), grpBandplan), 0, 1);
  plan->addWidget(new QLabel(tr("Step"), grpBandplan), 0, 2);
  plan->addWidget(new QLabel(tr("Offset"), grpBandplan), 0, 3);
  // Three bands fill rows 1 to 3 under the header row 0, and the buttons span all four columns of
  // row 4.
  for (int i = 0; i < 3; ++i) {
    plan->addWidget(new QLabel(tr("Band %1").arg(i + 1), grpBandplan), i + 1, 0);
    txtBase[size_t(i)] = new QLineEdit(grpBandplan);
    txtBase[size_t(i)]->setObjectName(QStringLiteral("txtBase%1").arg(i + 1));
    txtStep[size_t(i)] = new QLineEdit(grpBandplan);
    txtStep[size_t(i)]->setObjectName(QStringLiteral("txtStep%1").arg(i + 1));
    txtOffset[size_t(i)] = new QLineEdit(grpBandplan);
    txtOffset[size_t(i)]->setObjectName(QStringLiteral("txtOffset%1").arg(i + 1));
    plan->addWidget(txtBase[size_t(i)], i + 1, 1);
    plan->addWidget(txtStep[size_t(i)], i + 1, 2);
    plan->addWidget(txtOffset[size_t(i)], i + 1, 3);
  }
  cmdFakeSiteSaveBandplan =
      named(new QPushButton(tr("Save"), grpBandplan), "cmdFakeSiteSaveBandplan");
  cmdFakeSiteCancelBandplan =
      named(new QPushButton(tr("Cancel"), grpBandplan), "cmdFakeSiteCancelBandplan");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdFakeSiteSaveBandplan);
  buttons->addWidget(cmdFakeSiteCancelBandplan);
  plan->addLayout(buttons, 4, 0, 1, 4);
  connect(cmdFakeSiteSaveBandplan, &QPushButton::clicked, this, &SitePanel::saveBandplanClicked);
  connect(cmdFakeSiteCancelBandplan, &QPushButton::clicked, this,
          &SitePanel::cancelBandplanClicked);
  // activated comes only from user picks, so display filling the list does not switch the boxes
  // here.
  connect(cmbSiteType, &QComboBox::activated, this, &SitePanel::cmbSiteTypeChange);

  top->addWidget(siteControls, 1);
  top->addWidget(grpBandplan, 1);
  outer->addLayout(top);
  gridHost_ = new QWidget(this);
  auto* host = new QVBoxLayout(gridHost_);
  host->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(gridHost_, 1);
}

void SitePanel::cmbSiteTypeChange(int entry) {
  // Entries 3 and 4 show the bandplan and only entry 5 shows the P25 controls; for entry 4 the
  // bandplan shows and P25 hides.
  grpBandplan->setVisible(entry == 3 || entry == 4);
  setShown({cmbSiteAPCO, cmbSiteAPCOThreshold, lblSiteAPCO}, entry == 5);
}

void SitePanel::applyModel(const ModelCapabilities& model) {
  refill(cmbSiteQuickKey, numberedChoices(tr("None"), 0, model.siteQuickKeys()));
  // The modulation list keeps its current text if the model offers it, else takes the first entry.
  refill(cmbSiteModulation, model.modulationChoices());
}

void SitePanel::display(const SitePanelState& st) {
  setTitle(st.caption);
  // With the controls hidden their contents are left as they were and only the bandplan part below
  // is updated.
  siteControls->setVisible(st.showSiteControls);
  if (st.showSiteControls) {
    {
      const QSignalBlocker block(txtSiteName);
      txtSiteName->setText(st.name);
    }
    setEntry(cmbSiteQuickKey, st.quickKeyEntry);
    tick(chkSiteLockout, st.lockout);
    tick(chkSiteAttenuation, st.attenuation);
    tick(chkSiteControlChannel, st.controlChannel);
    txtSiteHoldTime->setText(QString::number(st.holdTime));
    selectText(cmbSiteModulation, st.modulation);
    selectText(cmbSiteAPCO, st.apco);
    setEntry(cmbSiteAPCOThreshold, st.apcoThresholdEntry);
    setShown({cmbSiteAPCO, cmbSiteAPCOThreshold, lblSiteAPCO}, st.showApco);
    {
      const QSignalBlocker block(cmbSiteType);
      // The list is replaced when the state brings names, or brings an enabled flag; an empty list
      // with the flag set clears it.
      if (!st.siteTypes.isEmpty() || st.siteTypesEnabled) {
        cmbSiteType->clear();
        cmbSiteType->addItems(st.siteTypes);
      }
      if (st.siteTypesEnabled)
        cmbSiteType->setEnabled(*st.siteTypesEnabled);
      // An empty list gets -1 so no stale entry stays current.
      cmbSiteType->setCurrentIndex(cmbSiteType->count() ? st.siteTypeEntry : -1);
    }
  }
  // Without bandplan data the boxes keep their last text.
  if (st.bandplan) {
    for (size_t i = 0; i < 3; ++i) {
      txtBase[i]->setText(st.bandplan->base[i]);
      txtStep[i]->setText(st.bandplan->step[i]);
      txtOffset[i]->setText(st.bandplan->offset[i]);
    }
  }
  // An unset flag leaves the bandplan's visibility as it was, such as after the user's own pick of
  // a site type.
  if (st.showBandplan)
    grpBandplan->setVisible(*st.showBandplan);
  setShown({cmdFakeSiteSaveBandplan, cmdFakeSiteCancelBandplan}, st.showBandplanButtons);
  QGroupBox::show();
}

SitePanelValues SitePanel::values() const {
  SitePanelValues v;
  v.name = txtSiteName->text();
  v.quickKeyEntry = cmbSiteQuickKey->currentIndex();
  v.lockout = chkSiteLockout->isChecked();
  v.attenuation = chkSiteAttenuation->isChecked();
  v.controlChannel = chkSiteControlChannel->isChecked();
  v.holdTime = txtSiteHoldTime->text();
  v.modulation = cmbSiteModulation->currentText();
  v.siteTypeEntry = std::max(0, cmbSiteType->currentIndex());
  if (cmbSiteAPCO->currentIndex() >= 0)
    v.apco = cmbSiteAPCO->currentText();
  if (cmbSiteAPCOThreshold->currentIndex() >= 0)
    v.apcoThresholdEntry = cmbSiteAPCOThreshold->currentIndex();
  // isVisibleTo checks against this panel, so the bandplan counts as shown even while the panel
  // itself is hidden.
  if (grpBandplan->isVisibleTo(this))
    v.bandplan = bandplan();
  return v;
}

BandplanView SitePanel::bandplan() const {
  BandplanView v;
  // The texts are returned as typed, one base, step and offset for each of the three bands,
  // without any checking.
  for (size_t i = 0; i < 3; ++i) {
    v.base[i] = txtBase[i]->text();
    v.step[i] = txtStep[i]->text();
    v.offset[i] = txtOffset[i]->text();
  }
  return v;
}
