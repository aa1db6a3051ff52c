/*
 * Preview dialog for channels pasted as text. choose fills a read-only nine-column list from the
 * parsed lines and a combo of paste targets, runs the dialog modally and returns the chosen
 * target's position. The widgets are built once in the constructor, and each call to choose clears
 * and refills them, so the same dialog can be shown again.
 */
#include "tfrmimport.h"

#include "app/ui/screenfit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

TfrmImport::TfrmImport(QWidget* parent) : QDialog(parent), rows_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("TfrmImport"));
  setWindowTitle(tr("Paste Channels"));
  // Cell i of each row shows field i of its line, so these labels follow the field order of the
  // pasted text.
  rows_->setHorizontalHeaderLabels({tr("Name"), tr("Frequency"), tr("Modulation"), tr("Tone"),
                                    tr("Tone Lockout"), tr("Lockout"), tr("Priority"),
                                    tr("Attenuation"), tr("Alert Tone")});
  lstImport = new QTreeView(this);
  lstImport->setObjectName(QStringLiteral("lstImport"));
  lstImport->setModel(rows_);
  lstImport->setRootIsDecorated(false);
  lstImport->setUniformRowHeights(true);
  lstImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstImport->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  cmbSystem = new QComboBox(this);
  cmbSystem->setObjectName(QStringLiteral("cmbSystem"));
  lblCount = new QLabel(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* target = new QFormLayout;
  target->addRow(tr("Add to system / group:"), cmbSystem);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblCount);
  layout->addWidget(lstImport, 1);
  layout->addLayout(target);
  layout->addWidget(buttons);
  resizeToFit(this, QSize(760, 420));
}

std::optional<int> TfrmImport::choose(const QList<QStringList>& lines,
                                      const QList<PasteTarget>& targets) {
  // Drops the rows left from the previous call.
  rows_->removeRows(0, rows_->rowCount());
  for (const QStringList& fields : lines) {
    QList<QStandardItem*> row;
    // Every row gets nine cells; a line with fewer fields is padded with "0", so a three-field
    // line shows "0" from Tone to Alert Tone, and fields after the ninth are not shown.
    for (int i = 0; i < 9; ++i)
      row << new QStandardItem(i < fields.size() ? fields[i] : QStringLiteral("0"));
    rows_->appendRow(row);
  }
  lblCount->setText(tr("%n channel(s) on the clipboard:", nullptr, int(lines.size())));
  cmbSystem->clear();
  for (const PasteTarget& t : targets)
    cmbSystem->addItem(t.caption);
  // With no targets the combo stays empty and its index stays -1.
  cmbSystem->setCurrentIndex(0);
  // An accepted dialog with nothing selected in the combo is treated as a cancel.
  if (exec() != QDialog::Accepted || cmbSystem->currentIndex() < 0)
    return std::nullopt;
  return cmbSystem->currentIndex();
}
