/*
 * Declares the table model behind the error window; it holds its own copy of the problems it
 * shows.
 */
#pragma once

// The rows of the error window: system, group or site, and what is wrong.

#include "limitscheck.h"

#include <QAbstractTableModel>

class ErrorListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // Columns appear in this order. ColumnCount stays last, so it equals the number of real columns.
  enum Column { SystemColumn, GroupOrSiteColumn, MessageColumn, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  void setRows(const QList<LimitProblem>& rows);
  void clear() { setRows({}); }
  const QList<LimitProblem>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

private:
  QList<LimitProblem> rows_;
};
