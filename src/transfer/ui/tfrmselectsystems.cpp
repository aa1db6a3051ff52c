/*
 * Shows a SystemSelection as a checkable list of systems with download or upload options, and
 * writes the user's choices back. choose copies the selection into shown_, fills the widgets and
 * runs the window modally. Only on OK does it read the ticks and option boxes back into the
 * caller's selection. The override window edits the shown_ copy, and readSelection takes the
 * override values from it, so Cancel leaves the caller's selection unchanged.
 */
#include "tfrmselectsystems.h"

#include "tfrmoverride.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSelectSystems::TfrmSelectSystems(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Systems"));
  lstSystems = new QTreeWidget(this);
  // The scanner's own index numbers mean nothing to the user: name, quick key and type only.
  lstSystems->setHeaderLabels(
      {QStringLiteral("System"), QStringLiteral("Quick Key"), QStringLiteral("Type")});
  lstSystems->headerItem()->setToolTip(1, tr("The system's quick key; blank for none"));
  lstSystems->headerItem()->setToolTip(
      2, tr("CNV: conventional; the others are the trunking systems' kinds"));
  lstSystems->setRootIsDecorated(false);
  lstSystems->setMinimumWidth(460);
  // The name takes the room; the short columns keep what they need.
  lstSystems->header()->setStretchLastSection(false);
  lstSystems->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lstSystems->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  lstSystems->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  cmdOK = buttonBox->button(QDialogButtonBox::Ok);
  cmdCancel = buttonBox->button(QDialogButtonBox::Cancel);
  // Ticking helpers stay with the list, apart from the dialog's own buttons.
  cmdAll = new QPushButton(tr("All"), this);
  cmdNone = new QPushButton(tr("None"), this);
  cmdOK->setDefault(true);
  grpOptions = new QGroupBox(QStringLiteral("Options"), this);
  chkClearLocal = new QCheckBox(QStringLiteral("Clear local programming"), grpOptions);
  // Only a default; setSelection overwrites it with the selection's clearLocal.
  chkClearLocal->setChecked(true);
  chkResetScanner = new QCheckBox(tr("&Delete every system on the scanner first"), grpOptions);
  chkResetScanner->setToolTip(tr("Without it, only the scanner's systems with the same name as "
                                 "a system sent are replaced."));
  chkRetainLockout = new QCheckBox(tr("&Keep the scanner's system quick-key lockouts"), grpOptions);
  cmdOverride = new QPushButton(tr("&Override..."), grpOptions);
  cmdOverride->setToolTip(tr("Settings forced on everything written"));
  auto* options = new QVBoxLayout(grpOptions);
  options->addWidget(chkClearLocal);
  options->addWidget(chkResetScanner);
  options->addWidget(chkRetainLockout);
  options->addWidget(cmdOverride, 0, Qt::AlignLeft);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstSystems);
  layout->addWidget(grpOptions);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmdAll);
  bottom->addWidget(cmdNone);
  bottom->addStretch();
  bottom->addWidget(buttonBox);
  layout->addLayout(bottom);

  connect(cmdAll, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(cmdNone, &QPushButton::clicked, this, [this] { tickAll(false); });
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdOverride, &QPushButton::clicked, this, &TfrmSelectSystems::openOverride);
  // The default override window edits the given selection only on OK and returns whether OK was
  // pressed.
  overrideWindow = [this](SystemSelection& s) {
    TfrmOverride window(this);
    window.chkEnable->setChecked(s.overrideEnabled);
    window.chkAttenuation->setChecked(s.overrideAttenuation);
    if (window.exec() != QDialog::Accepted)
      return false;
    s.overrideEnabled = window.chkEnable->isChecked();
    s.overrideAttenuation = window.chkAttenuation->isChecked();
    return true;
  };
}

void TfrmSelectSystems::openOverride() {
  // Edits shown_, not the caller's selection.
  overrideWindow(shown_);
}

void TfrmSelectSystems::tickAll(bool ticked) {
  // Changes only the list items; the entries follow when readSelection runs.
  for (int i = 0; i < lstSystems->topLevelItemCount(); ++i)
    lstSystems->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmSelectSystems::setSelection(const SystemSelection& selection) {
  shown_ = selection;
  const bool upload = selection.purpose == SystemSelection::Purpose::Upload;
  setWindowTitle(upload ? tr("Select Systems to Send") : tr("Select Systems"));
  // Clearing first drops the rows of any earlier fill.
  lstSystems->clear();
  for (const SystemEntry& e : selection.entries) {
    auto* item =
        new QTreeWidgetItem(lstSystems, {e.name, SystemSelection::quickKeyText(e), e.type});
    // Rows keep the entries' order, so readSelection can match them by position.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, e.ticked ? Qt::Checked : Qt::Unchecked);
    // Trunked systems and conventional ones look different, as in the programming tree.
    item->setIcon(0, style()->standardIcon(e.type.toUpper() == QLatin1String("CNV")
                                               ? QStyle::SP_FileIcon
                                               : QStyle::SP_DriveNetIcon));
  }
  chkClearLocal->setVisible(!upload);
  chkResetScanner->setVisible(upload);
  chkRetainLockout->setVisible(upload);
  cmdOverride->setVisible(upload);
  // The options group is hidden for a download that does not offer clearing; an upload always
  // shows it.
  grpOptions->setVisible(upload || selection.offerClearLocal);
  // Hidden boxes are set too, so readSelection returns the given values for options that were not
  // shown.
  chkClearLocal->setChecked(selection.clearLocal);
  chkResetScanner->setChecked(selection.resetScanner);
  chkRetainLockout->setChecked(selection.retainLockout);
}

void TfrmSelectSystems::readSelection(SystemSelection* selection) const {
  // Walks only as far as the shorter of the entries and the rows; after setSelection the counts
  // match, so 3 entries and 3 rows update all three.
  for (int i = 0; i < selection->entries.size() && i < lstSystems->topLevelItemCount(); ++i)
    selection->entries[i].ticked = lstSystems->topLevelItem(i)->checkState(0) == Qt::Checked;
  selection->clearLocal = chkClearLocal->isChecked();
  selection->resetScanner = chkResetScanner->isChecked();
  selection->retainLockout = chkRetainLockout->isChecked();
  // The override values come from shown_, where the override window left them.
  selection->overrideEnabled = shown_.overrideEnabled;
  selection->overrideAttenuation = shown_.overrideAttenuation;
}

bool TfrmSelectSystems::choose(SystemSelection* selection) {
  setSelection(*selection);
  if (exec() != QDialog::Accepted)
    return false;
  readSelection(selection);
  return true;
}
