#pragma once

// The editors of the programming grid's cells: a list for the columns that take one of a
// few values (modulation, tone, alert, level, audio), digits and a point for frequencies,
// digits for the LCN, plain text elsewhere.

#include <QStyledItemDelegate>
#include <functional>

class ProgrammingGridModel;
struct ModelCapabilities;

class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  GridCellDelegate(const ProgrammingGridModel& grid, std::function<ModelCapabilities()> model,
                   QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

private:
  const ProgrammingGridModel& grid_;
  std::function<ModelCapabilities()> model_;
};
