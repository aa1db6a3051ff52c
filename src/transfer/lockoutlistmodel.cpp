/*
 * Table model over a snapshot of LockoutChanges::entries(). show() replaces the snapshot inside a
 * model reset and data() serves it. setData() on the Name column's check box forwards the tick to
 * LockoutChanges, then updates the snapshot's own flag so the row redraws without re-reading the
 * store. Only show() refreshes the snapshot, so store edits made elsewhere appear after the next
 * show().
 */
#include "lockoutlistmodel.h"

LockoutListModel::LockoutListModel(LockoutChanges& changes, QObject* parent)
    : QAbstractTableModel(parent), changes_(changes) {
  // A new model starts on the system list.
  show(LockoutChanges::kAllSystems);
}

void LockoutListModel::show(qint32 systemIndex) {
  beginResetModel();
  shown_ = systemIndex;
  entries_ = changes_.entries(systemIndex);
  endResetModel();
}

int LockoutListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent has no rows or columns.
  return parent.isValid() ? 0 : int(entries_.size());
}

int LockoutListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant LockoutListModel::data(const QModelIndex& index, int role) const {
  // Rows past the snapshot get no data.
  if (!index.isValid() || index.row() >= entries_.size())
    return {};
  const LockoutChanges::Entry& e = entries_[index.row()];
  if (role == Qt::CheckStateRole && index.column() == Name)
    return e.lockedOut ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
  case Name:
    return e.name;
  case QuickKey:
    return e.quickKey;
  case Type:
    return e.type;
  case Index:
    return e.index;
  default:
    return {};
  }
}

bool LockoutListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != Name ||
      index.row() >= entries_.size())
    return false;
  // Only Qt::Checked counts as locked out, so a partial check state unlocks.
  const bool lockedOut = value.toInt() == Qt::Checked;
  LockoutChanges::Entry& e = entries_[index.row()];
  // A tick to the state already shown is accepted but not passed on, so the change list gets no
  // entry for it.
  if (e.lockedOut == lockedOut)
    return true;
  changes_.setLockedOut(e, lockedOut);
  // The snapshot follows the store only after the store was changed.
  e.lockedOut = lockedOut;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags LockoutListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == Name)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant LockoutListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Name)
    return tr("Ticked: locked out");
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
  case Name:
    return tr("Name");
  case QuickKey:
    return tr("Quick Key");
  case Type:
    return tr("Type");
  case Index:
    return tr("Index");
  default:
    return {};
  }
}
