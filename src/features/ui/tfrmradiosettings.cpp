/*
 * Builds the modal radio settings dialog and moves values between its controls and the core's
 * radio settings. fill copies the last values read into the controls and enables or disables each
 * control from the model's capabilities. It runs once at construction, and again on every setting
 * or P25 reply that arrives while a refresh the user asked for is pending. accept stops that
 * listening, gathers the controls into one value set and asks the core to write it, closing only
 * when the write is accepted. centre only reformats the four opening-line boxes in place.
 */
#include "features/ui/tfrmradiosettings.h"

#include "app/vantorcore.h"
#include "base/prompter.h"
#include "features/radiosettings.h"
#include "link/responsedispatcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmRadioSettings::TfrmRadioSettings(VantorCore& core, QWidget* parent)
    : QDialog(parent), core_(core) {
  setWindowTitle(QStringLiteral("Radio Settings"));
  setModal(true);
  cmbRadioBeep = new QComboBox(this);
  // The item index is the value exchanged as beepItem: index 0 is Off, 1 to 15 are the levels and
  // Auto lands at index 16, so inserting an item here shifts every level read or written.
  for (int level = 0; level <= 15; ++level)
    cmbRadioBeep->addItem(level == 0 ? QStringLiteral("Off") : QString::number(level));
  cmbRadioBeep->addItem(QStringLiteral("Auto"));
  chkRadioPriorityMode = new QCheckBox(QStringLiteral("Priority mode"), this);
  chkRadioBatterySave = new QCheckBox(QStringLiteral("Battery save"), this);
  chkRadioAutoGainAnalogue = new QCheckBox(QStringLiteral("Automatic gain (analogue)"), this);
  chkRadioAutoGainDigital = new QCheckBox(QStringLiteral("Automatic gain (digital)"), this);
  // A comma would split a line into two fields of the command that writes them.
  auto* noComma =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), this);
  // Each opening-line box takes at most 16 characters and shares the one no-comma validator.
  auto line = [this, noComma] {
    auto* e = new QLineEdit(this);
    e->setMaxLength(16);
    e->setValidator(noComma);
    return e;
  };
  txtRadioOpening1 = line();
  txtRadioOpening2 = line();
  txtRadioOpening3 = line();
  txtRadioOpening4 = line();
  cmbRadioBacklight = new QComboBox(this);
  // fill and accept exchange backlightItem as the index into this list, so the order of these
  // items is the order of the values.
  cmbRadioBacklight->addItems({QStringLiteral("Infinite"), QStringLiteral("10 seconds"),
                               QStringLiteral("30 seconds"), QStringLiteral("Keypress"),
                               QStringLiteral("Squelch")});
  grpAPCO = new QGroupBox(QStringLiteral("APCO"), this);
  cmbAPCO = new QComboBox(grpAPCO);
  // fill selects the mode by matching the text of apcoMode and accept sends the chosen item's
  // text, so these strings must match the values' spelling exactly.
  cmbAPCO->addItems({QStringLiteral("AUTO"), QStringLiteral("MAN"), QStringLiteral("DEFAULT")});
  cmbAPCOThreshold = new QComboBox(grpAPCO);
  // The reply selects the threshold by index and the write sends the item's text: item n
  // reads n.
  for (int t = 0; t <= 13; ++t)
    cmbAPCOThreshold->addItem(QString::number(t));
  auto* apco = new QFormLayout(grpAPCO);
  apco->addRow(QStringLiteral("Mode"), cmbAPCO);
  apco->addRow(QStringLiteral("Threshold"), cmbAPCOThreshold);
  cmdCentre = new QPushButton(QStringLiteral("Centre"), this);
  connect(cmdCentre, &QPushButton::clicked, this, &TfrmRadioSettings::centre);
  cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  connect(cmdRefresh, &QPushButton::clicked, this, &TfrmRadioSettings::refresh);
  // Replies re-fill the controls only while refreshing_ is set by an accepted refresh; otherwise a
  // reply would overwrite edits the user has not yet saved. Each reply re-fills every control from
  // values(), so several replies in a row just repeat the fill.
  ResponseDispatcher& d = core_.dispatcher();
  connect(&d, &ResponseDispatcher::settingReceived, this, [this] {
    if (refreshing_)
      fill();
  });
  connect(&d, &ResponseDispatcher::p25Received, this, [this] {
    if (refreshing_)
      fill();
  });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Key beep"), cmbRadioBeep);
  form->addRow(chkRadioPriorityMode);
  form->addRow(chkRadioBatterySave);
  form->addRow(chkRadioAutoGainAnalogue);
  form->addRow(chkRadioAutoGainDigital);
  form->addRow(QStringLiteral("Opening message"), txtRadioOpening1);
  form->addRow(QString(), txtRadioOpening2);
  form->addRow(QString(), txtRadioOpening3);
  form->addRow(QString(), txtRadioOpening4);
  form->addRow(QString(), cmdCentre);
  form->addRow(QStringLiteral("Backlight"), cmbRadioBacklight);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->addButton(cmdRefresh, QDialogButtonBox::ResetRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmRadioSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmRadioSettings::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(grpAPCO);
  layout->addWidget(buttons);
  // Shows the values already held, without asking the scanner.
  fill();
}

void TfrmRadioSettings::fill() {
  const RadioSettingsValues v = core_.radioSettings().values();
  const ScannerModel& model = core_.model();
  // The blockers hold back the combos' change signals until fill returns, so anything listening to
  // these combos does not take fill's own changes for edits; the check boxes and line edits are
  // not blocked.
  const QSignalBlocker b1(cmbRadioBeep), b2(cmbRadioBacklight), b3(cmbAPCO), b4(cmbAPCOThreshold);
  cmbRadioBeep->setCurrentIndex(v.beepItem);
  chkRadioPriorityMode->setChecked(v.priorityMode);
  chkRadioBatterySave->setChecked(v.batterySave);
  chkRadioAutoGainAnalogue->setChecked(v.autoGainAnalogue);
  chkRadioAutoGainDigital->setChecked(v.autoGainDigital);
  QLineEdit* lines[] = {txtRadioOpening1, txtRadioOpening2, txtRadioOpening3, txtRadioOpening4};
  const ModelCapabilities caps = model.capabilities();
  for (QCheckBox* box : {chkRadioAutoGainAnalogue, chkRadioAutoGainDigital})
    box->setEnabled(caps.hasAutoGain());
  // openingLines.value(i) gives an empty string when fewer than four lines were read. Boxes at or
  // past the model's count are greyed but still filled and still sent by accept; with two opening
  // lines, boxes 3 and 4 are disabled.
  for (int i = 0; i < 4; ++i) {
    lines[i]->setText(v.openingLines.value(i));
    lines[i]->setEnabled(i < caps.openingLines());
  }
  // The advanced command set has neither battery save nor a backlight choice.
  const bool advanced = model.commandSet == AdvancedBase;
  chkRadioBatterySave->setEnabled(!advanced);
  cmbRadioBacklight->setEnabled(!advanced);
  cmbRadioBacklight->setCurrentIndex(v.backlightItem);
  grpAPCO->setEnabled(caps.apco);
  // An unknown mode text gives -1 from findText and leaves the current selection unchanged.
  const int mode = cmbAPCO->findText(v.apcoMode);
  if (mode >= 0)
    cmbAPCO->setCurrentIndex(mode);
  // An out-of-range threshold, such as -1 or 14 against items 0 to 13, likewise leaves the
  // selection as it was.
  if (v.apcoThreshold >= 0 && v.apcoThreshold < cmbAPCOThreshold->count())
    cmbAPCOThreshold->setCurrentIndex(v.apcoThreshold);
}

void TfrmRadioSettings::centre() {
  // Every box is rewritten, disabled ones included.
  for (QLineEdit* e : {txtRadioOpening1, txtRadioOpening2, txtRadioOpening3, txtRadioOpening4})
    e->setText(RadioSettings::centred(e->text()));
}

void TfrmRadioSettings::refresh() {
  // refreshing_ is true only when the request was accepted; on a refusal the reason is shown and
  // no reply will re-fill the controls.
  refreshing_ = core_.radioSettings().refresh();
  if (!refreshing_)
    core_.prompter().information(core_.radioSettings().refusal());
}

void TfrmRadioSettings::accept() {
  // Cleared first so that no later reply can re-fill the controls, even when the write is refused
  // and the dialog stays open; the user must press Refresh to listen again.
  refreshing_ = false;
  RadioSettingsValues v;
  v.beepItem = cmbRadioBeep->currentIndex();
  v.priorityMode = chkRadioPriorityMode->isChecked();
  v.batterySave = chkRadioBatterySave->isChecked();
  v.autoGainAnalogue = chkRadioAutoGainAnalogue->isChecked();
  v.autoGainDigital = chkRadioAutoGainDigital->isChecked();
  v.openingLines = QStringList{txtRadioOpening1->text(), txtRadioOpening2->text(),
                               txtRadioOpening3->text(), txtRadioOpening4->text()};
  v.backlightItem = cmbRadioBacklight->currentIndex();
  v.apcoMode = cmbAPCO->currentText();
  // Item n's text is n, so toInt gives the selected threshold, 0 to 13.
  v.apcoThreshold = cmbAPCOThreshold->currentText().toInt();
  // A refused write keeps the window open with the user's changes.
  if (!core_.radioSettings().write(v)) {
    core_.prompter().error(core_.radioSettings().refusal());
    return;
  }
  QDialog::accept();
}
