/*
 * Collects the settings for a block of channels and returns them as a channelblock::Request. ask()
 * fills the system/group list from the given targets, keeps the previous choice where its caption
 * still exists, and runs the window. On OK, request() copies the fields as they stand: start and
 * count go over as typed text and step as a list index, and parsing is left to the code that takes
 * the request.
 */
#include "tfrmgenerateblock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmGenerateBlock::TfrmGenerateBlock(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmGenerateBlock"));
  setWindowTitle(tr("Generate Block"));
  cmbSystem = new QComboBox(this);
  cmbSystem->setObjectName(QStringLiteral("cmbSystem"));
  txtStart = new QLineEdit(QStringLiteral("155.0000"), this);
  txtStart->setObjectName(QStringLiteral("txtStart"));
  cmbStep = new QComboBox(this);
  cmbStep->setObjectName(QStringLiteral("cmbStep"));
  cmbStep->addItems(channelblock::stepCaptions());
  cmbStep->setCurrentIndex(5);
  txtCount = new QLineEdit(QStringLiteral("10"), this);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  chkFreq = new QCheckBox(tr("Name each channel by its frequency"), this);
  chkFreq->setObjectName(QStringLiteral("chkFreq"));
  txtName = new QLineEdit(QStringLiteral("Block"), this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtName->setMaxLength(14);
  // Ticking the box only greys the name field; its text is still copied into the request as the
  // stem.
  connect(chkFreq, &QCheckBox::toggled, txtName, &QLineEdit::setDisabled);

  auto* form = new QFormLayout;
  form->addRow(tr("Add to system / group:"), cmbSystem);
  form->addRow(tr("First frequency (MHz):"), txtStart);
  form->addRow(tr("Step:"), cmbStep);
  form->addRow(tr("Number of channels:"), txtCount);
  form->addRow(QString(), chkFreq);
  form->addRow(tr("Name (a number is added):"), txtName);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

channelblock::Request TfrmGenerateBlock::request() const {
  channelblock::Request r;
  r.start = txtStart->text();
  r.count = txtCount->text();
  r.step = cmbStep->currentIndex();
  r.namesAreFrequencies = chkFreq->isChecked();
  r.stem = txtName->text();
  const int chosen = cmbSystem->currentIndex();
  // Entry 0, or -1 for an empty box, sets no indices, so the request keeps Request's own defaults
  // for them. Any later entry copies both indices from its target.
  if (chosen > 0 && chosen < targets_.size()) {
    r.systemIndex = targets_[chosen].systemIndex;
    r.groupIndex = targets_[chosen].groupIndex;
  }
  return r;
}

std::optional<channelblock::Request>
TfrmGenerateBlock::ask(const QList<channelblock::Target>& targets) {
  // The same choice stays selected when the window comes back after a refusal.
  const QString previous = cmbSystem->currentText();
  targets_ = targets;
  cmbSystem->clear();
  for (const channelblock::Target& t : targets)
    cmbSystem->addItem(t.caption);
  // findText returns -1 when the old caption is gone, and qMax turns that into the first entry.
  cmbSystem->setCurrentIndex(qMax(0, cmbSystem->findText(previous)));
  // The window object is kept, so typed values are still there the next time it is shown.
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  return request();
}
