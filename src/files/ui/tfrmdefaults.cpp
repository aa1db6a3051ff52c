/*
 * Builds the Defaults dialog: one group box per record kind, plus one for program behaviour, with
 * each control kept in a public member pointer. showSettings copies values from the shared
 * Settings object into the controls. It runs at the end of construction and again on every show.
 * applySettings copies the values back and runs only when OK is pressed, just before accept.
 * Cancel only rejects, so edits are dropped and the next show refills the controls from Settings.
 * The helpers in the anonymous namespace create named, parented controls and select combo box
 * entries without failing on unknown values.
 */
#include "tfrmdefaults.h"

#include "files/settings.h"
#include "model/codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Maximum number of characters each of the five name edits accepts, applied through nameEdit.
constexpr int kNameLength = 16;

// The edit is parented, so the dialog deletes it with its other children. The object name lets
// code look the control up by name.
QLineEdit* nameEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(kNameLength);
  return edit;
}

// The validator is parented to the edit and is deleted with it. applySettings stores the text only
// when hasAcceptableInput holds, which needs a whole number inside low..high. For example, with
// 0..255 an empty field is not acceptable and leaves the stored hold time as it was.
QLineEdit* numberEdit(QWidget* parent, const char* name, int low, int high) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setValidator(new QIntValidator(low, high, edit));
  edit->setMaximumWidth(60);
  return edit;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// Items are added in list order, so index i of the box is entry i of the list. selectPosition and
// the currentIndex calls in applySettings rely on this when storing positions.
QComboBox* choice(QWidget* parent, const char* name, const QStringList& entries) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->addItems(entries);
  return box;
}

// Selects the entry whose text matches. A stored value that is not in the list is appended and
// selected, so it survives a round trip through OK. For example, a code missing from five entries
// becomes item 5. An empty stored text with no match gives index -1: nothing is selected, and OK
// then stores an empty currentText.
void selectText(QComboBox* box, const QString& text) {
  int at = box->findText(text);
  if (at < 0 && !text.isEmpty()) {
    box->addItem(text);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

// Positions outside 0..count-1 fall back to the first entry. For example, 7 in a five-entry box,
// or -1, selects entry 0, and OK then stores 0 in place of the old value.
void selectPosition(QComboBox* box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : 0);
}

} // namespace

TfrmDefaults::TfrmDefaults(Settings* settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("TfrmDefaults"));
  setWindowTitle(tr("Defaults for New Items"));

  // Built once; the site and channel boxes both take the modulation list.
  const QStringList tones = toneChoices();
  const QStringList modulations = modulationCodes(false);

  auto* system = new QGroupBox(tr("System"), this);
  auto* systemForm = new QFormLayout(system);
  txtSystemName = nameEdit(system, "txtSystemName");
  txtSystemHoldTime = numberEdit(system, "txtSystemHoldTime", 0, 255);
  txtSystemDelayTime = numberEdit(system, "txtSystemDelayTime", -10, 30);
  chkSystemLockout = check(system, "chkSystemLockout", tr("Locked out"));
  chkSystemDataSkip = check(system, "chkSystemDataSkip", tr("Data skip"));
  systemForm->addRow(tr("Name:"), txtSystemName);
  systemForm->addRow(tr("Hold time (seconds):"), txtSystemHoldTime);
  systemForm->addRow(tr("Delay time (seconds):"), txtSystemDelayTime);
  // A row holding only a widget spans both form columns, so the check boxes carry their own text
  // and no label.
  systemForm->addRow(chkSystemLockout);
  systemForm->addRow(chkSystemDataSkip);

  auto* group = new QGroupBox(tr("Group"), this);
  auto* groupForm = new QFormLayout(group);
  txtGroupName = nameEdit(group, "txtGroupName");
  chkGroupLockout = check(group, "chkGroupLockout", tr("Locked out"));
  groupForm->addRow(tr("Name:"), txtGroupName);
  groupForm->addRow(chkGroupLockout);

  auto* site = new QGroupBox(tr("Site"), this);
  auto* siteForm = new QFormLayout(site);
  txtSiteName = nameEdit(site, "txtSiteName");
  cmbSiteModulation = choice(site, "cmbSiteModulation", modulations);
  chkSiteLockout = check(site, "chkSiteLockout", tr("Locked out"));
  chkSiteAttenuation = check(site, "chkSiteAttenuation", tr("Attenuation"));
  chkSiteControlCh = check(site, "chkSiteControlCh", tr("Control channel only"));
  siteForm->addRow(tr("Name:"), txtSiteName);
  siteForm->addRow(tr("Modulation:"), cmbSiteModulation);
  siteForm->addRow(chkSiteLockout);
  siteForm->addRow(chkSiteAttenuation);
  siteForm->addRow(chkSiteControlCh);

  auto* channel = new QGroupBox(tr("Channel"), this);
  auto* channelForm = new QFormLayout(channel);
  txtChannelName = nameEdit(channel, "txtChannelName");
  cmbChannelModulation = choice(channel, "cmbChannelModulation", modulations);
  cmbChannelTone = choice(channel, "cmbChannelTone", tones);
  cmbChannelAlert = choice(channel, "cmbChannelAlert", alertToneChoices());
  cmbChannelAlertLevel = choice(channel, "cmbChannelAlertLevel", alertLevelChoices());
  chkChannelToneOut = check(channel, "chkChannelToneOut", tr("Tone lockout"));
  chkChannelLockout = check(channel, "chkChannelLockout", tr("Locked out"));
  chkChannelPriority = check(channel, "chkChannelPriority", tr("Priority"));
  chkChannelAttenuation = check(channel, "chkChannelAttenuation", tr("Attenuation"));
  chkChannelRecord = check(channel, "chkChannelRecord", tr("Record"));
  channelForm->addRow(tr("Name:"), txtChannelName);
  channelForm->addRow(tr("Modulation:"), cmbChannelModulation);
  channelForm->addRow(tr("Tone:"), cmbChannelTone);
  channelForm->addRow(tr("Alert tone:"), cmbChannelAlert);
  channelForm->addRow(tr("Alert level:"), cmbChannelAlertLevel);
  // A grid inside the form places the five channel check boxes in two columns. It is added as one
  // row of the form.
  auto* channelChecks = new QGridLayout;
  channelChecks->addWidget(chkChannelToneOut, 0, 0);
  channelChecks->addWidget(chkChannelLockout, 0, 1);
  channelChecks->addWidget(chkChannelPriority, 1, 0);
  channelChecks->addWidget(chkChannelAttenuation, 1, 1);
  channelChecks->addWidget(chkChannelRecord, 2, 0);
  channelForm->addRow(channelChecks);

  auto* tgid = new QGroupBox(tr("Talkgroup ID"), this);
  auto* tgidForm = new QFormLayout(tgid);
  txtTGIDName = nameEdit(tgid, "txtTGIDName");
  cmbTGIDAlert = choice(tgid, "cmbTGIDAlert", alertToneChoices());
  cmbTGIDAlertLevel = choice(tgid, "cmbTGIDAlertLevel", alertLevelChoices());
  chkTGIDLockout = check(tgid, "chkTGIDLockout", tr("Locked out"));
  chkTGIDRecord = check(tgid, "chkTGIDRecord", tr("Record"));
  tgidForm->addRow(tr("Name:"), txtTGIDName);
  tgidForm->addRow(tr("Alert tone:"), cmbTGIDAlert);
  tgidForm->addRow(tr("Alert level:"), cmbTGIDAlertLevel);
  tgidForm->addRow(chkTGIDLockout);
  tgidForm->addRow(chkTGIDRecord);

  // The program's own behaviour, beside the defaults of new records.
  auto* program = new QGroupBox(tr("Program"), this);
  auto* programForm = new QFormLayout(program);
  // These three keys are not defaults for new records, but they are read and written through the
  // same Settings object as the rest.
  chkReloadProgramming =
      check(program, "chkReloadProgramming", tr("Reopen the last programming file at start"));
  chkDisableBatteryWarning =
      check(program, "chkDisableBatteryWarning", tr("No warning when the battery runs low"));
  chkWarnBeforeDelete =
      check(program, "chkWarnBeforeDelete", tr("Ask before deleting from the tree or the grid"));
  programForm->addRow(chkReloadProgramming);
  programForm->addRow(chkDisableBatteryWarning);
  programForm->addRow(chkWarnBeforeDelete);

  // Three columns, so the window fits a small screen in height.
  auto* grid = new QGridLayout;
  // System sits over group in column 0 and site over talkgroup in column 1. Channel spans both
  // rows in column 2, and program spans all three columns in row 2.
  grid->addWidget(system, 0, 0);
  grid->addWidget(group, 1, 0);
  grid->addWidget(site, 0, 1);
  grid->addWidget(tgid, 1, 1);
  grid->addWidget(channel, 0, 2, 2, 1);
  grid->addWidget(program, 2, 0, 1, 3);
  // Extra height goes to row 1, so the top row of boxes keeps its natural height.
  grid->setRowStretch(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // applySettings runs before accept, so Settings already holds the new values when exec returns
  // to the caller.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    applySettings();
    accept();
  });
  // Cancel writes nothing back.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Every control pointer is assigned by this point, so showSettings can fill them before the
  // dialog is first shown.
  showSettings();
}

// Refilling on each show makes a dialog that is kept between uses drop cancelled edits and pick up
// values changed elsewhere. The base handler runs afterwards.
void TfrmDefaults::showEvent(QShowEvent* event) {
  showSettings();
  QDialog::showEvent(event);
}

// Each control reads exactly one key. The modulation boxes are matched by text, while the tone and
// alert boxes are matched by position.
void TfrmDefaults::showSettings() {
  const Settings& s = *settings_;
  const auto text = [&](const char* key) { return s.text(QLatin1String(key)); };
  const auto flag = [&](const char* key) { return s.flag(QLatin1String(key)); };
  const auto integer = [&](const char* key) { return s.integer(QLatin1String(key)); };
  // Nothing listens to these controls' change signals: the values are taken on OK.

  chkReloadProgramming->setChecked(flag("ReloadProgramming"));
  chkDisableBatteryWarning->setChecked(flag("DisableBatteryWarning"));
  chkWarnBeforeDelete->setChecked(flag("WarnBeforeDelete"));
  txtSystemName->setText(text("DefSysName"));
  // setText does not run the validator, so a stored number outside the range is still shown.
  // hasAcceptableInput then fails on OK, and the stored value stays.
  txtSystemHoldTime->setText(QString::number(integer("DefSysHoldTime")));
  txtSystemDelayTime->setText(QString::number(integer("DefSysDelayTime")));
  chkSystemLockout->setChecked(flag("DefSysLockout"));
  chkSystemDataSkip->setChecked(flag("DefSysDataSkip"));
  txtGroupName->setText(text("DefGrpName"));
  chkGroupLockout->setChecked(flag("DefGrpLockout"));
  txtChannelName->setText(text("DefChnName"));
  selectText(cmbChannelModulation, text("DefChnModulation"));
  selectPosition(cmbChannelTone, integer("DefChnTone"));
  selectPosition(cmbChannelAlert, integer("DefChnAlert"));
  selectPosition(cmbChannelAlertLevel, integer("DefChnAlertLevel"));
  chkChannelToneOut->setChecked(flag("DefChnToneLockout"));
  chkChannelLockout->setChecked(flag("DefChnLockout"));
  chkChannelPriority->setChecked(flag("DefChnPriority"));
  chkChannelAttenuation->setChecked(flag("DefChnAttenuation"));
  chkChannelRecord->setChecked(flag("DefChnRec"));
  txtSiteName->setText(text("DefSiteName"));
  selectText(cmbSiteModulation, text("DefSiteModulation"));
  chkSiteLockout->setChecked(flag("DefSiteLockout"));
  chkSiteAttenuation->setChecked(flag("DefSiteAttenuation"));
  chkSiteControlCh->setChecked(flag("DefSiteControlCh"));
  txtTGIDName->setText(text("DefTGIDName"));
  chkTGIDLockout->setChecked(flag("DefTGIDLockout"));
  chkTGIDRecord->setChecked(flag("DefTGIDRecord"));
  selectPosition(cmbTGIDAlert, integer("DefTGIDAlert"));
  selectPosition(cmbTGIDAlertLevel, integer("DefTGIDAlertLevel"));
}

// Writes each control back under the same key showSettings read it from, in the same form.
// Modulation goes back as text and tone and alerts as indexes, so reopening the dialog gives the
// same selection.
void TfrmDefaults::applySettings() {
  Settings& s = *settings_;
  const auto set = [&](const char* key, const QVariant& value) {
    s.setValue(QLatin1String(key), value);
  };
  // Names keep the characters the scanner shows; a number that is not one keeps the
  // value the setting had.
  set("ReloadProgramming", chkReloadProgramming->isChecked());
  set("DisableBatteryWarning", chkDisableBatteryWarning->isChecked());
  set("WarnBeforeDelete", chkWarnBeforeDelete->isChecked());
  // Names are stored after filterName. Numbers are stored only when the validator accepts the
  // text; for example, "-5" in the delay field (-10..30) is stored as -5.
  const auto name = [](const QLineEdit* edit) { return filterName(edit->text()); };
  const auto number = [&](const QLineEdit* edit, const char* key) {
    if (edit->hasAcceptableInput())
      set(key, edit->text().trimmed().toInt());
  };

  set("DefSysName", name(txtSystemName));
  number(txtSystemHoldTime, "DefSysHoldTime");
  number(txtSystemDelayTime, "DefSysDelayTime");
  set("DefSysLockout", chkSystemLockout->isChecked());
  set("DefSysDataSkip", chkSystemDataSkip->isChecked());
  set("DefGrpName", name(txtGroupName));
  set("DefGrpLockout", chkGroupLockout->isChecked());
  set("DefChnName", name(txtChannelName));
  set("DefChnModulation", cmbChannelModulation->currentText());
  set("DefChnTone", cmbChannelTone->currentIndex());
  set("DefChnAlert", cmbChannelAlert->currentIndex());
  set("DefChnAlertLevel", cmbChannelAlertLevel->currentIndex());
  set("DefChnToneLockout", chkChannelToneOut->isChecked());
  set("DefChnLockout", chkChannelLockout->isChecked());
  set("DefChnPriority", chkChannelPriority->isChecked());
  set("DefChnAttenuation", chkChannelAttenuation->isChecked());
  set("DefChnRec", chkChannelRecord->isChecked());
  set("DefSiteName", name(txtSiteName));
  set("DefSiteModulation", cmbSiteModulation->currentText());
  set("DefSiteLockout", chkSiteLockout->isChecked());
  set("DefSiteAttenuation", chkSiteAttenuation->isChecked());
  set("DefSiteControlCh", chkSiteControlCh->isChecked());
  set("DefTGIDName", name(txtTGIDName));
  set("DefTGIDLockout", chkTGIDLockout->isChecked());
  set("DefTGIDRecord", chkTGIDRecord->isChecked());
  set("DefTGIDAlert", cmbTGIDAlert->currentIndex());
  set("DefTGIDAlertLevel", cmbTGIDAlertLevel->currentIndex());
}
