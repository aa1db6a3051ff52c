#pragma once

// The preview of channels pasted as text, and the group they go into.

#include "interchange/textpaste.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QStandardItemModel;
class QTreeView;

class TfrmImport : public QDialog {
  Q_OBJECT
public:
  explicit TfrmImport(QWidget* parent = nullptr);

  // Shows the lines and the targets; the target position chosen, or nullopt when cancelled.
  std::optional<int> choose(const QList<QStringList>& lines, const QList<PasteTarget>& targets);

  QTreeView* lstImport;
  QComboBox* cmbSystem;
  QLabel* lblCount;

private:
  QStandardItemModel* rows_;
};
