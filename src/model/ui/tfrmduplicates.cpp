/*
 * Shows a list of records in a sortable tree with a tick box per row, and hands each command to
 * the callbacks the caller passes to showRows. setRows copies the records into rows_ and builds
 * one model row per record, its first cell tagged with the record's index in rows_. The proxy
 * sorts on a separate sort role, and rowAt maps a shown row back through the proxy and that tag to
 * its record. Delete and Go To close the window when they succeed; Save and Reload leave it open,
 * and Reload rebuilds the list.
 */
#include "tfrmduplicates.h"

#include "app/ui/screenfit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Sort keys are kept apart from the shown text, so sorting can ignore case and compare frequencies
// as numbers.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kRowRole = Qt::UserRole + 2; // the row's place in the list as found

} // namespace

TfrmDuplicates::TfrmDuplicates(QWidget* parent)
    : QDialog(parent), model_(new QStandardItemModel(this)),
      sorted_(new QSortFilterProxyModel(this)) {
  setObjectName(QStringLiteral("TfrmDuplicates"));
  model_->setHorizontalHeaderLabels(
      {tr("System"), tr("Group"), tr("Name"), tr("Frequency / ID"), tr("Tone")});
  sorted_->setSourceModel(model_);
  // Sorting happens only in the proxy, so the source model keeps the order the rows were added in.
  sorted_->setSortRole(kSortRole);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lstDuplicates = new QTreeView(this);
  lstDuplicates->setObjectName(QStringLiteral("lstDuplicates"));
  lstDuplicates->setModel(sorted_);
  lstDuplicates->setRootIsDecorated(false);
  lstDuplicates->setUniformRowHeights(true);
  lstDuplicates->setSortingEnabled(true);
  lstDuplicates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstDuplicates->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  chkWarnBeforeDelete = new QCheckBox(tr("Ask before deleting"), this);
  chkWarnBeforeDelete->setObjectName(QStringLiteral("chkWarnBeforeDelete"));
  // Ticked by default; its state reaches the remove callback as warnFirst.
  chkWarnBeforeDelete->setChecked(true);
  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, these buttons do not become the one that Enter presses while they
    // have focus.
    b->setAutoDefault(false);
    return b;
  };
  btnDelete = button(tr("&Delete Ticked"), "btnDelete");
  btnGoTo = button(tr("&Go To"), "btnGoTo");
  btnSave = button(tr("&Save as CSV..."), "btnSave");
  btnReload = button(tr("&Reload"), "btnReload");
  connect(btnDelete, &QPushButton::clicked, this, &TfrmDuplicates::btnDeleteClick);
  connect(btnGoTo, &QPushButton::clicked, this, &TfrmDuplicates::btnGoToClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmDuplicates::btnSaveClick);
  connect(btnReload, &QPushButton::clicked, this, &TfrmDuplicates::btnReloadClick);
  // A double-click sets the current index, so it goes through the same path as Go To.
  connect(lstDuplicates, &QTreeView::doubleClicked, this, &TfrmDuplicates::btnGoToClick);
  auto* closeBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(closeBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* commands = new QHBoxLayout;
  commands->addWidget(btnDelete);
  commands->addWidget(chkWarnBeforeDelete);
  commands->addStretch();
  commands->addWidget(btnGoTo);
  commands->addWidget(btnSave);
  commands->addWidget(btnReload);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle);
  layout->addWidget(lstDuplicates, 1);
  layout->addLayout(commands);
  layout->addWidget(closeBox);
  resizeToFit(this, QSize(760, 480));
}

void TfrmDuplicates::setRows(const QList<duplicates::Row>& rows) {
  rows_ = rows;
  model_->removeRows(0, model_->rowCount());
  // Sorting is off while rows are appended, so the view does not re-sort after each one.
  lstDuplicates->setSortingEnabled(false);
  for (int i = 0; i < rows.size(); ++i) {
    const duplicates::Row& r = rows[i];
    QList<QStandardItem*> items;
    for (const QString& text : {r.system, r.group, r.name, r.frequency, r.tone}) {
      auto* item = new QStandardItem(text);
      item->setData(text.toUpper(), kSortRole);
      items << item;
    }
    // Frequencies sort by value; an ID sorts as a number too where it is one.
    bool ok = false;
    const double value = QLocale::c().toDouble(r.frequency, &ok);
    // For example, "155.0000" becomes 155.0 and sorts before "1200.0000", which would come first
    // as text. An entry that does not parse keeps its text unchanged, not upper-cased like the
    // other columns.
    items[3]->setData(ok ? QVariant(value) : QVariant(r.frequency), kSortRole);
    // Only the first column carries the tick box and the index tag that rowAt and tickedRows read.
    items[0]->setCheckable(true);
    items[0]->setData(i, kRowRole);
    model_->appendRow(items);
  }
  lstDuplicates->setSortingEnabled(true);
  // Column -1 clears the sort indicator and puts the proxy back in source order, so a fresh or
  // reloaded list starts in the order found.
  lstDuplicates->sortByColumn(-1, Qt::AscendingOrder);
  sorted_->sort(-1);
}

duplicates::Row TfrmDuplicates::rowAt(int viewRow) const {
  const QModelIndex source = sorted_->mapToSource(sorted_->index(viewRow, 0));
  // QList::value gives a default Row when the tag is out of range.
  return rows_.value(model_->item(source.row(), 0)->data(kRowRole).toInt());
}

QList<duplicates::Row> TfrmDuplicates::rows() const {
  QList<duplicates::Row> out;
  for (int r = 0; r < sorted_->rowCount(); ++r)
    out << rowAt(r);
  return out;
}

QList<duplicates::Row> TfrmDuplicates::tickedRows() const {
  QList<duplicates::Row> out;
  for (int r = 0; r < sorted_->rowCount(); ++r)
    if (sorted_->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
      out << rowAt(r);
  return out;
}

void TfrmDuplicates::showRows(const QString& title, const QString& listTitle,
                              const QList<duplicates::Row>& rows, Commands commands) {
  // Stored before exec because the button handlers read the commands while the window runs.
  commands_ = std::move(commands);
  setWindowTitle(title);
  lblTitle->setText(listTitle);
  setRows(rows);
  exec();
}

void TfrmDuplicates::btnDeleteClick() {
  // An unset remove callback, or one that returns false, leaves the window open.
  if (commands_.remove && commands_.remove(tickedRows(), chkWarnBeforeDelete->isChecked()))
    accept();
}

void TfrmDuplicates::btnGoToClick() {
  const QModelIndex current = lstDuplicates->currentIndex();
  // With no current row or no goTo callback, nothing happens.
  if (!current.isValid() || !commands_.goTo)
    return;
  commands_.goTo(rowAt(current.row()));
  accept();
}

void TfrmDuplicates::btnSaveClick() {
  if (commands_.save)
    commands_.save(rows());
}

void TfrmDuplicates::btnReloadClick() {
  if (commands_.reload)
    setRows(commands_.reload());
}
