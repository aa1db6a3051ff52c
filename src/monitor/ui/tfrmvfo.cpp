/*
 * Edits one quick VFO preset in a dialog. openVFO() copies a stored preset into the fields and
 * remembers its number for the title and the default name. saveVFO() builds a new preset from the
 * fields and converts the typed megahertz to the scanner's form for the given model.
 */
#include "tfrmvfo.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVFO::TfrmVFO(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmVFO"));
  txtFrequency = new QLineEdit(this);
  txtFrequency->setPlaceholderText(QStringLiteral("154.5000"));
  txtName = new QLineEdit(this);
  cmbModulation = new QComboBox(this);
  chkAttenuation = new QCheckBox(tr("&Attenuation"), this);
  cmbStep = new QComboBox(this);
  cmbStep->addItems(VfoPresets::stepItems());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  cmdOK = buttons->button(QDialogButtonBox::Ok);
  cmdCancel = buttons->button(QDialogButtonBox::Cancel);
  cmdOK->setDefault(true);
  auto* form = new QFormLayout;
  form->addRow(tr("&Frequency (MHz):"), txtFrequency);
  form->addRow(tr("&Name:"), txtName);
  form->addRow(tr("&Modulation:"), cmbModulation);
  form->addRow(tr("&Step:"), cmbStep);
  form->addRow(QString(), chkAttenuation);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmVFO::openVFO(int n, const TVTVFO& preset, const QStringList& modulations) {
  number_ = n;
  setWindowTitle(tr("Quick VFO %1").arg(n));
  txtFrequency->setText(scannerToDisplayFreq(preset.Frequency));
  txtName->setText(preset.Name);
  cmbModulation->clear();
  cmbModulation->addItems(modulations);
  // indexOf gives -1 for a modulation this model does not list, and std::max turns that into the
  // first entry.
  cmbModulation->setCurrentIndex(std::max(0, int(modulations.indexOf(preset.Modulation))));
  chkAttenuation->setChecked(preset.Attenuation != 0);
  // A step with no matching item selects the first item, AUTO.
  cmbStep->setCurrentIndex(VfoPresets::stepItemOf(preset.Step));
}

std::optional<TVTVFO> TfrmVFO::saveVFO(const ModelCapabilities& model, QString* why) const {
  TVTVFO p;
  const QString typed = txtFrequency->text().trimmed();
  // An empty field saves as 25 MHz, so only typed text can fail. why is written only for text that
  // is not a number, and it must then point to a string.
  QString display = typed.isEmpty() ? QStringLiteral("25.0000") : typed;
  // Whole megahertz typed without a point are megahertz too.
  if (!display.contains(QLatin1Char('.')))
    display += QStringLiteral(".0");
  if (!isNumber(display)) {
    *why = tr("\"%1\" is not a frequency in MHz.").arg(typed);
    return std::nullopt;
  }
  p.Frequency = displayToScannerFreq(display, model);
  // A blank or all-space name for preset 3 becomes "VFO 3". Any other name is kept as typed,
  // untrimmed.
  p.Name = txtName->text().trimmed().isEmpty() ? tr("VFO %1").arg(number_) : txtName->text();
  p.Modulation = cmbModulation->currentText();
  p.Attenuation = chkAttenuation->isChecked() ? 1 : 0;
  p.Step = VfoPresets::stepOf(cmbStep->currentText());
  return p;
}
