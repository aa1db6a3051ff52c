/*
 * Builds the log options dialog and moves a LogSettings value into and out of its widgets. A
 * caller fills it with show(), runs it, and on acceptance reads the result with values(). values()
 * starts from the settings it is given and overwrites only the fields this dialog edits, so the
 * fields it does not show pass through unchanged. The interval combo keeps each choice's minutes
 * as item data, and the Browse button asks the Prompter for a folder.
 */
#include "tfrmlogoptions.h"

#include "app/ui/helplink.h"
#include "base/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogOptions::TfrmLogOptions(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName(QStringLiteral("TfrmLogOptions"));
  setWindowTitle(tr("Log Options"));
  auto* layout = new QVBoxLayout(this);

  auto* looks = new QGroupBox(tr("Display"), this);
  auto* looksLayout = new QVBoxLayout(looks);
  chkLogColour =
      new QCheckBox(tr("Colour summary rows by whether the channel is programmed"), looks);
  chkLogColour->setObjectName(QStringLiteral("chkLogColour"));
  chkLogColour->setToolTip(tr("Known, known with another tone and unknown channels take the "
                              "colours chosen in Options > Colours."));
  chkChrono = new QCheckBox(tr("Show the time line of hits"), looks);
  chkChrono->setObjectName(QStringLiteral("chkChrono"));
  looksLayout->addWidget(chkLogColour);
  looksLayout->addWidget(chkChrono);
  layout->addWidget(looks);

  auto* saving = new QGroupBox(tr("Auto-save"), this);
  auto* form = new QFormLayout(saving);
  chkAutoSave = new QCheckBox(tr("Save the logs automatically"), saving);
  chkAutoSave->setObjectName(QStringLiteral("chkAutoSave"));
  form->addRow(chkAutoSave);
  cmbAutoSaveDuration = new QComboBox(saving);
  cmbAutoSaveDuration->setObjectName(QStringLiteral("cmbAutoSaveDuration"));
  // Each item shows its minutes as text and keeps them as data, so values() reads the number back
  // with currentData() instead of parsing the text.
  for (int minutes : intervals())
    cmbAutoSaveDuration->addItem(QString::number(minutes), minutes);
  cmbAutoSaveDuration->setToolTip(
      tr("The logs are saved at the first minute after this many minutes have passed."));
  form->addRow(tr("Every (minutes):"), cmbAutoSaveDuration);
  auto* pathRow = new QHBoxLayout;
  txtAutoSavePath = new QLineEdit(saving);
  txtAutoSavePath->setObjectName(QStringLiteral("txtAutoSavePath"));
  txtAutoSavePath->setPlaceholderText(tr("The program's data folder"));
  cmdAutoSavePath = new QPushButton(tr("Browse..."), saving);
  cmdAutoSavePath->setObjectName(QStringLiteral("cmdAutoSavePath"));
  pathRow->addWidget(txtAutoSavePath, 1);
  pathRow->addWidget(cmdAutoSavePath);
  form->addRow(tr("Folder:"), pathRow);
  chkLogAutoSaveOverwrite =
      new QCheckBox(tr("Keep one pair of files per run (overwrite them each time)"), saving);
  chkLogAutoSaveOverwrite->setObjectName(QStringLiteral("chkLogAutoSaveOverwrite"));
  chkLogClearDaily = new QCheckBox(tr("Save and clear the logs every night at midnight"), saving);
  chkLogClearDaily->setObjectName(QStringLiteral("chkLogClearDaily"));
  form->addRow(chkLogAutoSaveOverwrite);
  form->addRow(chkLogClearDaily);
  layout->addWidget(saving);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  addHelpButton(buttons, QStringLiteral("monitor"), prompter_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The folder dialog opens at the folder already typed. A cancelled dialog (nullopt) or an empty
  // answer leaves the field as it was.
  connect(cmdAutoSavePath, &QPushButton::clicked, this, [this] {
    const std::optional<QString> folder =
        prompter_.chooseFile(Prompter::FileDialog::Directory, tr("Auto-save Folder"), QString(),
                             txtAutoSavePath->text());
    if (folder && !folder->isEmpty())
      txtAutoSavePath->setText(*folder);
  });
}

// A function-local static is built once on the first call and shared by every dialog, so the
// returned reference stays valid for the program's whole run.
const QList<int>& TfrmLogOptions::intervals() {
  static const QList<int> minutes{1, 2, 5, 10, 15, 30, 60, 120};
  return minutes;
}

void TfrmLogOptions::show(const LogSettings& s, bool colouringSuspended) {
  chkLogColour->setChecked(s.colourRows);
  // A file read or a transfer is running: the rows are not coloured until it ends.
  chkLogColour->setEnabled(!colouringSuspended);
  chkChrono->setChecked(s.chrono);
  chkAutoSave->setChecked(s.autoSave);
  // A saved interval that is not among intervals(), such as 45, is appended to the combo and
  // selected, so opening and accepting the dialog keeps it instead of falling back to the first
  // choice. A later show() with 45 finds the appended item and adds no second one.
  int at = cmbAutoSaveDuration->findData(s.autoSaveInterval);
  if (at < 0) {
    cmbAutoSaveDuration->addItem(QString::number(s.autoSaveInterval), s.autoSaveInterval);
    at = cmbAutoSaveDuration->count() - 1;
  }
  cmbAutoSaveDuration->setCurrentIndex(at);
  txtAutoSavePath->setText(s.autoSaveFolder);
  chkLogAutoSaveOverwrite->setChecked(s.autoSaveOverwrite);
  chkLogClearDaily->setChecked(s.clearDaily);
}

// s is taken by value, so the caller's other settings come back untouched. The folder is trimmed,
// so a path of only spaces is stored empty and the field then shows its placeholder.
LogSettings TfrmLogOptions::values(LogSettings s) const {
  s.colourRows = chkLogColour->isChecked();
  s.chrono = chkChrono->isChecked();
  s.autoSave = chkAutoSave->isChecked();
  s.autoSaveInterval = cmbAutoSaveDuration->currentData().toInt();
  s.autoSaveFolder = txtAutoSavePath->text().trimmed();
  s.autoSaveOverwrite = chkLogAutoSaveOverwrite->isChecked();
  s.clearDaily = chkLogClearDaily->isChecked();
  return s;
}
