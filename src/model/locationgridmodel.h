#pragma once

// The locations tab's grid: the live locations of one type, one row each, in store order.
// An edited cell is stored at once (LocationEditor::storeRow) and its row shown again as
// stored; the lock-out column is a check box. Range, speed and heading take digits and one
// "."; the alert takes "Off" or a tone number, the volume "Auto" or a level.

#include "locationeditor.h"

#include <QAbstractTableModel>

class LocationGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit LocationGridModel(LocationEditor& editor, QObject* parent = nullptr);

  // Shows the locations of a type ("POI", "DROAD", "DXING").
  void show(const QString& type);
  // Shows the shown type again (after an undo, a load, a move).
  void refill() { show(type_); }
  const QString& type() const { return type_; }
  const LocationEditor::Row& row(int r) const { return rows_[r]; }
  // The row of a location, or -1.
  int rowOfIndex(qint32 index) const;
  // Appends a new location of the shown type; its row.
  int addRow();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Whether a text may go into a column.
  static bool acceptable(int column, const QString& text);

private:
  LocationEditor& editor_;
  QString type_ = QStringLiteral("POI");
  QList<LocationEditor::Row> rows_;
};
