/*
 * Presents a list of LimitProblem values as a flat, read-only table of three columns. setRows
 * replaces the whole list inside a model reset, so attached views fetch everything again.
 */
#include "errorlistmodel.h"

void ErrorListModel::setRows(const QList<LimitProblem>& rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int ErrorListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int ErrorListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant ErrorListModel::data(const QModelIndex& index, int role) const {
  // Only display text is served. An index that fails checkIndex, such as one kept from before a
  // reset, gives an empty value.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
    return {};
  const LimitProblem& row = rows_[index.row()];
  switch (index.column()) {
  case SystemColumn:
    return row.system;
  case GroupOrSiteColumn:
    return row.groupOrSite;
  case MessageColumn:
    return row.message;
  default:
    return {};
  }
}

QVariant ErrorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  switch (section) {
  case SystemColumn:
    return tr("System");
  case GroupOrSiteColumn:
    return tr("Group / Site");
  case MessageColumn:
    return tr("Problem");
  default:
    return {};
  }
}
