/*
 * Shows the given error list model in a table under a fixed message, with a Close button as the
 * only way out.
 */
#include "tfrmerrors.h"

#include "model/errorlistmodel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TfrmErrors::TfrmErrors(ErrorListModel* errors, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Programming problems"));
  resize(640, 320);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(tr("The programming does not fit this scanner. Please correct:"), this));
  lstErrors = new QTableView(this);
  lstErrors->setObjectName(QStringLiteral("lstErrors"));
  // A view does not take ownership of its model, so the caller keeps the model alive while the
  // window exists.
  lstErrors->setModel(errors);
  lstErrors->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstErrors->verticalHeader()->hide();
  lstErrors->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(lstErrors);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so the window always ends with a Rejected result.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}
