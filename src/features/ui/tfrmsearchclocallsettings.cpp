/*
 * Lays out the search and close-call options as a grid of labelled boxes and check boxes, with a
 * group of 16 close-call band boxes beside it, and converts between that form and a
 * SearchCloseCallSettings. show loads a settings value, rebuilds the modulation list for the model
 * and hides controls the model lacks. values reads the form back and refuses only when the step
 * text does not parse.
 */
#include "tfrmsearchclocallsettings.h"

#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TfrmSearchCloCallSettings::TfrmSearchCloCallSettings(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmSearchCloCallSettings", tr("Search and Close Call Settings"),
                   parent) {
  cmbStep = combo(QStringLiteral("cmbStep"), searchtext::stepItems());
  // Built with one modulation list; show replaces it with the list for the model.
  cmbMod = combo(QStringLiteral("cmbMod"), modulationCodes(false));
  chkAttenuation = check(QStringLiteral("chkAttenuation"), tr("Attenuation"));
  txtDelay = line(QStringLiteral("txtDelay"));
  chkDataSkip = check(QStringLiteral("chkDataSkip"), tr("Data skip"));
  chkToneSearch = check(QStringLiteral("chkToneSearch"), tr("Tone search"));
  chkRepeaterFind = check(QStringLiteral("chkRepeaterFind"), tr("Repeater find"));
  chkRec = check(QStringLiteral("chkRec"), tr("Record"));
  txtMaxStore = line(QStringLiteral("txtMaxStore"));
  QGridLayout* g = grid();
  int row = 0;
  // row advances after each labelled pair and each check box, so after the check-box loop it
  // counts the rows used, which the band group then spans.
  const auto labelled = [&](const QString& text, QWidget* w) {
    g->addWidget(new QLabel(text, this), row, 0);
    g->addWidget(w, row++, 1);
  };
  labelled(tr("Step:"), cmbStep);
  labelled(tr("Modulation:"), cmbMod);
  labelled(tr("Delay (seconds):"), txtDelay);
  labelled(tr("Maximum store:"), txtMaxStore);
  for (QCheckBox* b : {chkAttenuation, chkDataSkip, chkToneSearch, chkRepeaterFind, chkRec})
    g->addWidget(b, row++, 0, 1, 2);
  auto* bands = new QGroupBox(tr("Close call bands"), this);
  auto* bandGrid = new QGridLayout(bands);
  // Four by four: box i sits at row i/4, column i%4, so index 6 (shown as Band 7) lands at row 1,
  // column 2.
  for (int i = 0; i < 16; ++i) {
    chkSc[size_t(i)] = check(QStringLiteral("chkSc%1").arg(i), tr("Band %1").arg(i + 1));
    bandGrid->addWidget(chkSc[size_t(i)], i / 4, i % 4);
  }
  g->addWidget(bands, 0, 2, row, 1);
}

void TfrmSearchCloCallSettings::show(const SearchCloseCallSettings& v,
                                     const ModelCapabilities& model) {
  // Rebuilding clears the selection; it is restored from v.modulation just below.
  cmbMod->clear();
  cmbMod->addItems(modulationCodes(model.isSmallHandheld()));
  // A value missing from the list gives -1 from findText, which qMax lifts to the first item.
  cmbStep->setCurrentIndex(qMax(0, cmbStep->findText(searchtext::stepItem(v.step))));
  cmbMod->setCurrentIndex(qMax(0, cmbMod->findText(v.modulation)));
  chkAttenuation->setChecked(v.attenuation);
  txtDelay->setText(v.delay);
  chkDataSkip->setChecked(v.dataSkip);
  chkToneSearch->setChecked(v.toneSearch);
  chkRepeaterFind->setChecked(v.repeaterFind);
  txtMaxStore->setText(v.maxStore);
  // Shown only on the advanced command set, but still checked from v.record and read back by
  // values when hidden.
  chkRec->setVisible(model.commandSet == AdvancedBase);
  chkRec->setChecked(v.record);
  for (int i = 0; i < 16; ++i) {
    // bands holds one character per band: a missing character or '0' unchecks the box and any
    // other character checks it, so "1010" checks bands 1 and 3 only.
    chkSc[size_t(i)]->setChecked((i < v.bands.size() && v.bands[i] != QLatin1Char('0')));
    // With fewSearchBands only the first five boxes show; hidden boxes keep their state and values
    // still reads all 16.
    chkSc[size_t(i)]->setVisible(i >= 5 || !model.fewSearchBands);
  }
}

std::optional<SearchCloseCallSettings> TfrmSearchCloCallSettings::values(QString* why) const {
  SearchCloseCallSettings v;
  const std::optional<int> step = searchtext::stepOf(cmbStep->currentText());
  if (!step) {
    if (why)
      *why = tr("The step %1 is not a step.").arg(cmbStep->currentText());
    return std::nullopt;
  }
  v.step = *step;
  v.modulation = cmbMod->currentText();
  v.attenuation = chkAttenuation->isChecked();
  v.delay = txtDelay->text().trimmed();
  v.dataSkip = chkDataSkip->isChecked();
  v.toneSearch = chkToneSearch->isChecked();
  v.repeaterFind = chkRepeaterFind->isChecked();
  v.maxStore = txtMaxStore->text().trimmed();
  v.record = chkRec->isChecked();
  // bands is rebuilt as exactly 16 characters of '1' or '0' in box order, hidden boxes included.
  v.bands.clear();
  for (QCheckBox* b : chkSc)
    v.bands += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
  return v;
}
