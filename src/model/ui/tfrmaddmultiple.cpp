/*
 * Builds a modal window with one spin box for a count and OK/Cancel buttons; ask() runs it and
 * turns the outcome into a number, so that 0 can only mean cancel, since the spin box never goes
 * below 1.
 */
#include "tfrmaddmultiple.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

TfrmAddMultiple::TfrmAddMultiple(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmAddMultiple"));
  setWindowTitle(tr("Add Items"));
  txtCount = new QSpinBox(this);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  // As many as a group of the largest scanners holds.
  txtCount->setRange(1, 1000);
  txtCount->setValue(10);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(tr("Number of items to add:"), txtCount);
  form->addRow(buttons);
}

int TfrmAddMultiple::ask() {
  // Selecting the text lets the user type straight over the count, which stays from the previous
  // showing.
  txtCount->selectAll();
  return exec() == QDialog::Accepted ? txtCount->value() : 0;
}
