/*
 * Builds the override window with a note, two checkboxes and OK/Cancel, and keeps the attenuation
 * box usable only while the override box is ticked. The caller sets and reads the boxes itself.
 */
#include "tfrmoverride.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOverride::TfrmOverride(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Override Settings"));
  setObjectName(QStringLiteral("frmOverride"));
  auto* note = new QLabel(tr("Settings chosen here replace those of every system, site and "
                             "channel written to the scanner. Your programming is not changed."),
                          this);
  note->setWordWrap(true);
  chkEnable = new QCheckBox(tr("&Override settings while writing"), this);
  chkAttenuation = new QCheckBox(tr("&Attenuation on"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  cmdOK = buttons->button(QDialogButtonBox::Ok);
  cmdCancel = buttons->button(QDialogButtonBox::Cancel);
  cmdOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(chkEnable);
  layout->addWidget(chkAttenuation);
  layout->addWidget(buttons);
  connect(chkEnable, &QCheckBox::toggled, this, &TfrmOverride::follow);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Called once here. Later changes, including the caller's setChecked, reach follow through
  // toggled.
  follow();
}

// The choices apply only while the override is on.
void TfrmOverride::follow() {
  // Disabling keeps the attenuation tick, so it is back if the override is ticked again.
  chkAttenuation->setEnabled(chkEnable->isChecked());
}
