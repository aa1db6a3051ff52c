/*
 * Edits a fleet map with one combo box per block, each listing size codes 0 to 14. edit() loads a
 * string of hexadecimal digits into the boxes and, on OK, writes each box's choice back as one
 * upper-case hexadecimal digit.
 */
#include "tfrmfleetmap.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {
// Size codes 0 to 14, written as one hexadecimal digit each.
constexpr int kSizeCodes = 15;
} // namespace

TfrmFleetmap::TfrmFleetmap(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmFleetmap"));
  setWindowTitle(tr("Custom Fleet Map"));
  auto* form = new QFormLayout(this);
  for (int block = 0; block < int(cmbBlock.size()); ++block) {
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("cmbBlock%1").arg(block));
    for (int code = 0; code < kSizeCodes; ++code)
      box->addItem(tr("Size code S-%1").arg(code));
    cmbBlock[size_t(block)] = box;
    form->addRow(tr("Block %1").arg(block), box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QString TfrmFleetmap::edit(const QString& map) {
  for (size_t block = 0; block < cmbBlock.size(); ++block) {
    bool ok = false;
    // With map "E0A", block 0 gets 14, block 1 gets 0 and block 2 gets 10. A digit F (15), a
    // character that is not hexadecimal, or a position past the end of the string each fall back
    // to 0.
    const int code = map.mid(qsizetype(block), 1).toInt(&ok, 16);
    cmbBlock[block]->setCurrentIndex(ok && code < kSizeCodes ? code : 0);
  }
  if (exec() != QDialog::Accepted)
    return {};
  QString out;
  for (QComboBox* box : cmbBlock)
    out += QString::number(box->currentIndex(), 16).toUpper();
  return out;
}
