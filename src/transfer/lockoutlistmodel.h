#pragma once

// The lockouts window's check list: one row per system (or per group of the system shown),
// ticked while the record is locked out. Ticking a row changes the record's lockout at once.

#include "lockoutchanges.h"

#include <QAbstractTableModel>

class LockoutListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { Name, QuickKey, Type, Index, ColumnCount };

  explicit LockoutListModel(LockoutChanges& changes, QObject* parent = nullptr);

  // Shows the systems (LockoutChanges::kAllSystems) or the groups of one system.
  void show(qint32 systemIndex);
  qint32 shownSystem() const { return shown_; }
  const LockoutChanges::Entry& entry(int row) const { return entries_[row]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  LockoutChanges& changes_;
  qint32 shown_ = LockoutChanges::kAllSystems;
  QList<LockoutChanges::Entry> entries_;
};
