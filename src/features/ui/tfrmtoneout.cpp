/*
 * Lays out the tone-out entries as a table, one row per entry, and converts between those rows and
 * ToneOutSettings::Entries. The constructor places entry i on grid row rowOfEntry(i), naming each
 * control after that row. show loads each entry into its row, clamping choices into range and
 * enabling the record box only where the model keeps it. values reads every row back and stops at
 * the first row whose frequency, delay or tones cannot be read, naming that row in why.
 */
#include "tfrmtoneout.h"

#include "model/codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

TfrmToneOut::TfrmToneOut(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmToneOut", tr("Tone-Out"), parent) {
  QGridLayout* g = grid();
  const QStringList heads{tr("Name"),  tr("Frequency"), tr("Mod"),         tr("Delay"),
                          tr("Alert"), tr("Level"),     tr("Tone A (Hz)"), tr("Tone B (Hz)"),
                          tr("Att"),   tr("Rec")};
  tableHeads(heads);
  for (int entry = 0; entry < ToneOutSettings::kEntries; ++entry) {
    // n is the row the user sees; it is also the grid row and the suffix of each control's object
    // name, so entry 0 gets row 10 and the names ending in 10.
    const int n = rowOfEntry(entry);
    const auto name = [n](const char* stem) { return QLatin1String(stem) + QString::number(n); };
    Row& r = rows[size_t(entry)];
    r.txtName = line(name("txtName"), 140);
    // A longer name set by show is cut to 16 characters by the box itself.
    r.txtName->setMaxLength(16);
    r.txtStart = line(name("txtStart"), 90);
    r.cmbMod = combo(name("cmbMod"), toneout::modulations());
    r.txtDelay = line(name("txtDelay"), 45);
    r.cmbAlert = combo(name("cmbAlert"), toneout::alertItems());
    r.cmbVol = combo(name("cmbVol"), toneout::levelItems());
    r.txtToneA = line(name("txtToneA"), 80);
    r.txtToneB = line(name("txtToneB"), 80);
    r.chkAtt = check(name("chkAtt"));
    r.chkRec = check(name("chkRec"));
    int c = 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{r.txtName, r.txtStart, r.cmbMod, r.txtDelay, r.cmbAlert,
                                         r.cmbVol, r.txtToneA, r.txtToneB, r.chkAtt, r.chkRec})
      g->addWidget(w, n, c++);
  }
}

void TfrmToneOut::show(const ToneOutSettings::Entries& entries, bool hasRecord) {
  for (int entry = 0; entry < ToneOutSettings::kEntries; ++entry) {
    const TVTToneOut& t = entries[size_t(entry)];
    Row& r = rows[size_t(entry)];
    r.txtName->setText(t.Name);
    r.txtStart->setText(displayFrequency(t.Frequency));
    // A modulation missing from the list gives -1 from findText, which qMax lifts to the first
    // item.
    r.cmbMod->setCurrentIndex(qMax(0, r.cmbMod->findText(t.Modulation)));
    r.txtDelay->setText(QString::number(t.Delay));
    // Out-of-range alert and level values are clamped to the first or last item, so an alert of 20
    // shows the last alert item.
    r.cmbAlert->setCurrentIndex(qBound(0, t.Alert, r.cmbAlert->count() - 1));
    r.cmbVol->setCurrentIndex(qBound(0, t.AlertLevel, r.cmbVol->count() - 1));
    r.txtToneA->setText(t.ToneA);
    r.txtToneB->setText(t.ToneB);
    r.chkAtt->setChecked(t.Attenuation != 0);
    r.chkRec->setChecked(t.Record != 0);
    // Disabled only; values still reads and returns the box's state.
    r.chkRec->setEnabled(hasRecord);
  }
}

std::optional<ToneOutSettings::Entries> TfrmToneOut::values(const ModelCapabilities& model,
                                                            QString* why) const {
  // out starts value-initialised, not from the shown entries, so any field values does not set
  // keeps its default.
  ToneOutSettings::Entries out{};
  for (int entry = 0; entry < ToneOutSettings::kEntries; ++entry) {
    const Row& r = rows[size_t(entry)];
    TVTToneOut& t = out[size_t(entry)];
    // why names the row the user sees, not the entry index, so a fault in entry 0 reports
    // "Tone-out 10".
    const auto refuse = [&](const QString& reason) {
      if (why)
        *why = tr("Tone-out %1: %2").arg(rowOfEntry(entry)).arg(reason);
      return std::nullopt;
    };
    QString frequencyWhy;
    const std::optional<QString> frequency =
        scannerFrequency(r.txtStart->text(), model, &frequencyWhy);
    if (!frequency)
      return refuse(frequencyWhy);
    const QString delay = r.txtDelay->text().trimmed();
    bool delayOk = false;
    // An empty delay means 0; any other text must parse as a whole number, so "5" gives 5 while
    // "5.5" refuses the row.
    t.Delay = delay.isEmpty() ? 0 : delay.toInt(&delayOk);
    if (!delay.isEmpty() && !delayOk)
      return refuse(tr("the delay \"%1\" is not a whole number of seconds.").arg(delay));
    // A tone that toneout::tenthsOf cannot turn into a value refuses the row.
    for (const QLineEdit* tone : {r.txtToneA, r.txtToneB})
      if (!toneout::tenthsOf(tone->text()))
        return refuse(tr("the tone \"%1\" is below zero.").arg(tone->text().trimmed()));
    // Fields are set only after every check of the row has passed, and a refusal returns no
    // partial result at all.
    t.Name = r.txtName->text();
    t.Frequency = *frequency;
    t.Modulation = r.cmbMod->currentText();
    t.Alert = r.cmbAlert->currentIndex();
    t.AlertLevel = r.cmbVol->currentIndex();
    t.ToneA = r.txtToneA->text().trimmed();
    t.ToneB = r.txtToneB->text().trimmed();
    t.Attenuation = r.chkAtt->isChecked() ? 1 : 0;
    t.Record = r.chkRec->isChecked() ? 1 : 0;
  }
  return out;
}
