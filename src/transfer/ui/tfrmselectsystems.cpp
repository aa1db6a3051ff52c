#include "tfrmselectsystems.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmSelectSystems::TfrmSelectSystems(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Systems"));
  lstSystems = new QTreeWidget(this);
  lstSystems->setHeaderLabels({QStringLiteral("System"), QStringLiteral("Quick Key"),
                               QStringLiteral("Type"), QStringLiteral("Index")});
  lstSystems->setRootIsDecorated(false);
  cmdAll = new QPushButton(QStringLiteral("All"), this);
  cmdNone = new QPushButton(QStringLiteral("None"), this);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdOK->setDefault(true);
  grpOptions = new QGroupBox(QStringLiteral("Options"), this);
  chkClearLocal = new QCheckBox(QStringLiteral("Clear local programming"), grpOptions);
  chkClearLocal->setChecked(true);
  auto* options = new QVBoxLayout(grpOptions);
  options->addWidget(chkClearLocal);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAll);
  buttons->addWidget(cmdNone);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstSystems);
  layout->addWidget(grpOptions);
  layout->addLayout(buttons);

  connect(cmdAll, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(cmdNone, &QPushButton::clicked, this, [this] { tickAll(false); });
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSelectSystems::tickAll(bool ticked) {
  for (int i = 0; i < lstSystems->topLevelItemCount(); ++i)
    lstSystems->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmSelectSystems::setSelection(const SystemSelection& selection) {
  lstSystems->clear();
  for (const SystemEntry& e : selection.entries) {
    auto* item = new QTreeWidgetItem(lstSystems, {e.name, SystemSelection::quickKeyText(e.quickKey),
                                                  e.type, QString::number(e.index)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, e.ticked ? Qt::Checked : Qt::Unchecked);
  }
  grpOptions->setVisible(selection.offerClearLocal);
  chkClearLocal->setChecked(selection.clearLocal);
}

void TfrmSelectSystems::readSelection(SystemSelection* selection) const {
  for (int i = 0; i < selection->entries.size() && i < lstSystems->topLevelItemCount(); ++i)
    selection->entries[i].ticked = lstSystems->topLevelItem(i)->checkState(0) == Qt::Checked;
  selection->clearLocal = chkClearLocal->isChecked();
}

bool TfrmSelectSystems::choose(SystemSelection* selection) {
  setSelection(*selection);
  if (exec() != QDialog::Accepted)
    return false;
  readSelection(selection);
  return true;
}
