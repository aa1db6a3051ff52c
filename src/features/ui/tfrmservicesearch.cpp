/*
 * Shows the service searches as a table, one row of delay, hold, attenuation, lockout, record and
 * two key choices per service. Twelve numbered rows, plus a row for service 13 and a row for
 * service 15, are built once. show picks which of those last two is visible from the command set
 * and loads each entry into the row rowOf maps it to. values reads the same rows back onto a copy
 * of the shown searches, so show must run before values for advanced_ to match the rows that were
 * filled.
 */
#include "tfrmservicesearch.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfrmServiceSearch::TfrmServiceSearch(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmServiceSearch", tr("Service Search"), parent) {
  QGridLayout* g = grid();
  // The headings take grid columns 1 to 7; column 0 holds the row labels.
  const QStringList heads{tr("Delay"), tr("Hold"),      tr("Att"),      tr("L/O"),
                          tr("Rec"),   tr("Quick key"), tr("Start key")};
  for (int c = 0; c < heads.size(); ++c)
    g->addWidget(new QLabel(heads[c], this), 0, c + 1);
  const auto build = [this, g](int n, int gridRow) {
    const auto name = [n](const char* stem) { return QLatin1String(stem) + QString::number(n); };
    Row r;
    r.label = new QLabel(tr("Service %1").arg(n), this);
    r.txtDelay = line(name("txtDelay"), 45);
    r.txtHold = line(name("txtHold"), 45);
    r.chkAtt = check(name("chkAtt"));
    r.chkLO = check(name("chkLO"));
    r.chkRec = check(name("chkRec"));
    // show and values use the key value and the item index as the same number.
    r.cmbQK = combo(name("cmbQK"), numberedChoices(tr("None"), 0, 99));
    r.cmbSK = combo(name("cmbSK"), numberedChoices(tr("None"), 0, 9));
    g->addWidget(r.label, gridRow, 0);
    int c = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{r.txtDelay, r.txtHold, r.chkAtt, r.chkLO,
                                                      r.chkRec, r.cmbQK, r.cmbSK})
      g->addWidget(w, gridRow, c++);
    return r;
  };
  for (int n = 1; n <= 12; ++n)
    rows[size_t(n - 1)] = build(n, n);
  // Service 13 goes on grid row 13 and service 15 on grid row 14; show hides one of the two.
  row13 = build(13, 13);
  row15 = build(15, 14);
}

const TfrmServiceSearch::Row& TfrmServiceSearch::rowOf(int entry) const {
  // Any entry of 12 or more gets row 15 on the advanced command set and row 13 otherwise.
  if (entry < 12)
    return rows[size_t(entry)];
  return advanced_ ? row15 : row13;
}

void TfrmServiceSearch::show(const Searches& searches, const ModelCapabilities& model) {
  advanced_ = model.commandSet == AdvancedBase;
  for (QWidget* w :
       std::initializer_list<QWidget*>{row15.label, row15.txtDelay, row15.txtHold, row15.chkAtt,
                                       row15.chkLO, row15.chkRec, row15.cmbQK, row15.cmbSK})
    w->setVisible(advanced_);
  for (QWidget* w :
       std::initializer_list<QWidget*>{row13.label, row13.txtDelay, row13.txtHold, row13.chkAtt,
                                       row13.chkLO, row13.chkRec, row13.cmbQK, row13.cmbSK})
    w->setVisible(!advanced_);
  for (int entry = 0; entry < SearchSettings::kServiceSearches; ++entry) {
    const TVTServiceSearch& s = searches[size_t(entry)];
    const Row& r = rowOf(entry);
    r.txtDelay->setText(QString::number(s.Delay));
    r.txtHold->setText(QString::number(s.Hold));
    r.chkAtt->setChecked(s.Attenuation != 0);
    r.chkLO->setChecked(s.Lockout != 0);
    r.chkRec->setChecked(s.Record != 0);
    // Out-of-range keys are clamped to the first or last item instead of leaving the box as it
    // was, so a quick key of 150 shows the last item.
    r.cmbQK->setCurrentIndex(qBound(0, s.QuickKey, r.cmbQK->count() - 1));
    r.cmbSK->setCurrentIndex(qBound(0, s.StartKey, r.cmbSK->count() - 1));
    // The hand-helds keep no keys and no record flag per service.
    for (QWidget* w : std::initializer_list<QWidget*>{r.cmbQK, r.cmbSK, r.chkRec})
      w->setVisible(advanced_ && r.label->isVisibleTo(this));
  }
}

TfrmServiceSearch::Searches TfrmServiceSearch::values(const Searches& shown) const {
  // Starting from a copy keeps every field of each entry that the form does not set.
  Searches out = shown;
  for (int entry = 0; entry < SearchSettings::kServiceSearches; ++entry) {
    const Row& r = rowOf(entry);
    TVTServiceSearch& s = out[size_t(entry)];
    s.Delay = integerOr(r.txtDelay->text(), 0);
    s.Hold = integerOr(r.txtHold->text(), 0);
    s.Attenuation = r.chkAtt->isChecked() ? 1 : 0;
    s.Lockout = r.chkLO->isChecked() ? 1 : 0;
    // Without the advanced command set, the record flag and both keys are written as 0, whatever
    // the hidden controls hold.
    s.Record = advanced_ && r.chkRec->isChecked() ? 1 : 0;
    s.QuickKey = advanced_ ? r.cmbQK->currentIndex() : 0;
    s.StartKey = advanced_ ? r.cmbSK->currentIndex() : 0;
  }
  return out;
}
