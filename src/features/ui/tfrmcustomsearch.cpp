/*
 * Edits the ten custom search ranges as a table with one row per range, each row a struct of
 * eleven controls laid out under the column heads. show fills each row from the scanner's ranges
 * and adapts the modulation list and the enabled fields to the model. values converts every row
 * back and fails as a whole at the first row whose start, end or step cannot be read.
 */
#include "tfrmcustomsearch.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

TfrmCustomSearch::TfrmCustomSearch(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmCustomSearch", tr("Custom Search"), parent) {
  QGridLayout* g = grid();
  const QStringList heads{tr("Name"),  tr("Start"), tr("End"),  tr("Step"), tr("Mod"), tr("Att"),
                          tr("Delay"), tr("Hold"),  tr("Skip"), tr("CC"),   tr("L/O")};
  tableHeads(heads);
  for (int entry = 0; entry < SearchSettings::kCustomSearches; ++entry) {
    const int n = rowOfEntry(entry);
    // Control names carry the row number, so entry 0 gets names such as txtName10.
    const auto name = [n](const char* stem) { return QLatin1String(stem) + QString::number(n); };
    Row& r = rows[size_t(entry)];
    r.txtName = line(name("txtName"), 140);
    r.txtName->setMaxLength(16);
    r.txtStart = line(name("txtStart"), 90);
    r.txtEnd = line(name("txtEnd"), 90);
    r.cmbStep = combo(name("cmbStep"), searchtext::stepItems());
    r.cmbMod = combo(name("cmbMod"), modulationCodes(false));
    r.chkAtt = check(name("chkAtt"));
    r.txtDelay = line(name("txtDelay"), 45);
    r.txtHold = line(name("txtHold"), 45);
    r.chkDS = check(name("chkDS"));
    r.chkCC = check(name("chkCC"));
    r.chkLO = check(name("chkLO"));
    // Column 0 holds the row number, so the controls start at column 1 in the same order as the
    // heads.
    int c = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{r.txtName, r.txtStart, r.txtEnd, r.cmbStep,
                                                      r.cmbMod, r.chkAtt, r.txtDelay, r.txtHold,
                                                      r.chkDS, r.chkCC, r.chkLO})
      g->addWidget(w, n, c++);
  }
}

void TfrmCustomSearch::show(const Searches& searches, const ModelCapabilities& model) {
  const bool small = model.isSmallHandheld();
  for (int entry = 0; entry < SearchSettings::kCustomSearches; ++entry) {
    const TVTCustomSearch& s = searches[size_t(entry)];
    Row& r = rows[size_t(entry)];
    r.txtName->setText(s.Name);
    r.txtStart->setText(displayFrequency(s.Lower));
    r.txtEnd->setText(displayFrequency(s.Upper));
    // A step or modulation not found in its list gives index -1, which qMax turns into the first
    // item.
    r.cmbStep->setCurrentIndex(qMax(0, r.cmbStep->findText(searchtext::stepItem(s.Step))));
    // The modulation list is rebuilt for the model on each show, replacing the one the constructor
    // filled with modulationCodes(false).
    r.cmbMod->clear();
    r.cmbMod->addItems(modulationCodes(small));
    r.cmbMod->setCurrentIndex(qMax(0, r.cmbMod->findText(s.Modulation)));
    r.chkAtt->setChecked(s.Attenuation != 0);
    r.txtDelay->setText(QString::number(s.Delay));
    r.txtHold->setText(QString::number(s.Hold));
    r.chkDS->setChecked(s.DataSkip != 0);
    r.chkCC->setChecked(s.CloseCall != 0);
    r.chkLO->setChecked(s.Lockout != 0);
    // The small hand-helds keep no hold, close call or lockout per range.
    for (QWidget* w : std::initializer_list<QWidget*>{r.txtHold, r.chkCC, r.chkLO})
      w->setEnabled(!small);
  }
}

std::optional<TfrmCustomSearch::Searches> TfrmCustomSearch::values(const ModelCapabilities& model,
                                                                   QString* why) const {
  Searches out{};
  for (int entry = 0; entry < SearchSettings::kCustomSearches; ++entry) {
    const Row& r = rows[size_t(entry)];
    TVTCustomSearch& s = out[size_t(entry)];
    s.Name = r.txtName->text();
    const std::optional<QString> lower = scannerFrequency(r.txtStart->text(), model, why);
    const std::optional<QString> upper = scannerFrequency(r.txtEnd->text(), model, why);
    const std::optional<int> step = searchtext::stepOf(r.cmbStep->currentText());
    if (!lower || !upper || !step) {
      // A bad step replaces any frequency reason; either way the reason gets the row number in
      // front, so range 0 reports as "Range 10".
      if (why && !step)
        *why = tr("The step %1 is not a step.").arg(r.cmbStep->currentText());
      if (why)
        *why = tr("Range %1: %2").arg(rowOfEntry(entry)).arg(*why);
      return std::nullopt;
    }
    s.Lower = *lower;
    s.Upper = *upper;
    s.Step = *step;
    s.Modulation = r.cmbMod->currentText();
    s.Attenuation = r.chkAtt->isChecked() ? 1 : 0;
    // Delay and hold fall back to 0 when the text is no integer; disabled fields are still read.
    s.Delay = integerOr(r.txtDelay->text(), 0);
    s.Hold = integerOr(r.txtHold->text(), 0);
    s.DataSkip = r.chkDS->isChecked() ? 1 : 0;
    s.CloseCall = r.chkCC->isChecked() ? 1 : 0;
    s.Lockout = r.chkLO->isChecked() ? 1 : 0;
  }
  return out;
}
