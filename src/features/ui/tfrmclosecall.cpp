/*
 * Edits the close call settings through a form of combo boxes, seven band check boxes and a group
 * for what a hit does. show sets each control from the stored values, clamping every index into
 * its list, and chooses by command set which parts are visible. values reads every control back,
 * hidden ones included, so the settings record comes back with every field set.
 */
#include "tfrmclosecall.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TfrmCloseCall::TfrmCloseCall(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmCloseCall", tr("Close Call Settings"), parent) {
  cmbMode = combo(QStringLiteral("cmbMode"), {tr("Off"), tr("Priority"), tr("Do not disturb"),
                                              tr("Close call only"), tr("Priority, no alert")});
  chkOverride = check(QStringLiteral("chkOverride"), tr("Override"));
  cmbAlertMode = combo(QStringLiteral("cmbAlertMode"),
                       {tr("None"), tr("Beep"), tr("Light"), tr("Beep and light")});
  lblAlertMode = new QLabel(tr("Alert mode:"), this);
  cmbAlertTone = combo(QStringLiteral("cmbAlertTone"), numberedChoices(tr("Off"), 1, 9));
  cmbAlertLevel = combo(QStringLiteral("cmbAlertLevel"), alertLevelChoices());
  cmbPause = combo(QStringLiteral("cmbPause"), searchtext::pauseItems());
  auto* form = new QFormLayout;
  form->addRow(tr("Mode:"), cmbMode);
  form->addRow(QString(), chkOverride);
  form->addRow(lblAlertMode, cmbAlertMode);
  form->addRow(tr("Alert tone:"), cmbAlertTone);
  form->addRow(tr("Alert level:"), cmbAlertLevel);
  form->addRow(tr("Pause:"), cmbPause);
  grid()->addLayout(form, 0, 0);
  auto* bands = new QGroupBox(tr("Bands"), this);
  auto* bandGrid = new QGridLayout(bands);
  // Two check boxes per row: band index i sits at row i / 2, column i % 2, so the seven bands fill
  // four rows and the last row holds only one.
  for (int i = 0; i < 7; ++i) {
    chkSc[size_t(i)] = check(QStringLiteral("chkSc%1").arg(i), tr("Band %1").arg(i + 1));
    bandGrid->addWidget(chkSc[size_t(i)], i / 2, i % 2);
  }
  grid()->addWidget(bands, 0, 1);
  grpCCHits = new QGroupBox(tr("Close call hits"), this);
  grpCCHits->setObjectName(QStringLiteral("grpCCHits"));
  chkLockout = check(QStringLiteral("chkLockout"), tr("Lock out"));
  txtHoldTime = line(QStringLiteral("txtHoldTime"));
  cmbQuickKey = combo(QStringLiteral("cmbQuickKey"), numberedChoices(tr("None"), 0, 100));
  auto* hits = new QFormLayout(grpCCHits);
  hits->addRow(QString(), chkLockout);
  hits->addRow(tr("Hold time (seconds):"), txtHoldTime);
  hits->addRow(tr("Quick key:"), cmbQuickKey);
  grid()->addWidget(grpCCHits, 1, 0, 1, 2);
}

void TfrmCloseCall::show(const CloseCallSettings& v, const ModelCapabilities& model) {
  const bool advanced = model.commandSet == AdvancedBase;
  // Indexes outside a list are clamped, so a mode of 9 shows the last entry and a negative one the
  // first.
  cmbMode->setCurrentIndex(qBound(0, v.mode, cmbMode->count() - 1));
  chkOverride->setChecked(v.override);
  cmbAlertMode->setCurrentIndex(qBound(0, v.alertMode, 3));
  // The advanced base command set hides the alert mode and shows the close call hits group
  // instead; other command sets the reverse.
  cmbAlertMode->setVisible(!advanced);
  lblAlertMode->setVisible(!advanced);
  cmbAlertTone->setCurrentIndex(qBound(0, v.alertTone, cmbAlertTone->count() - 1));
  cmbAlertLevel->setCurrentIndex(qBound(0, v.alertLevel, cmbAlertLevel->count() - 1));
  cmbPause->setCurrentIndex(qBound(0, v.pause, cmbPause->count() - 1));
  for (int i = 0; i < 7; ++i)
    chkSc[size_t(i)]->setChecked((i < v.bands.size() && v.bands[i] != QLatin1Char('0')));
  grpCCHits->setVisible(advanced);
  chkLockout->setChecked(v.lockout);
  txtHoldTime->setText(v.holdTime);
  cmbQuickKey->setCurrentIndex(qBound(0, v.quickKey, cmbQuickKey->count() - 1));
}

CloseCallSettings TfrmCloseCall::values() const {
  CloseCallSettings v;
  v.mode = cmbMode->currentIndex();
  v.override = chkOverride->isChecked();
  v.alertMode = cmbAlertMode->currentIndex();
  v.alertTone = cmbAlertTone->currentIndex();
  v.alertLevel = cmbAlertLevel->currentIndex();
  v.pause = cmbPause->currentIndex();
  // The band string is rebuilt as exactly seven '0' or '1' characters, whatever length show was
  // given.
  v.bands.clear();
  for (QCheckBox* b : chkSc)
    v.bands += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
  v.lockout = chkLockout->isChecked();
  // The hold time is stored as trimmed text and is not checked as a number.
  v.holdTime = txtHoldTime->text().trimmed();
  v.quickKey = cmbQuickKey->currentIndex();
  return v;
}
