#pragma once

// The duplicates (or search results) of the programming: a list with a box to tick per
// record, sorted by any column, with delete, go to, save as CSV and reload.

#include "model/duplicates.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

class TfrmDuplicates : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDuplicates(QWidget* parent = nullptr);

  // What the window's commands do; the controller that shows it fills them in.
  struct Commands {
    std::function<QList<duplicates::Row>()> reload;
    std::function<bool(const QList<duplicates::Row>&, bool warnFirst)> remove;
    std::function<bool(const QList<duplicates::Row>&)> save;
    std::function<void(const duplicates::Row&)> goTo;
  };

  // Fills the list and runs the window.
  void showRows(const QString& title, const QString& listTitle, const QList<duplicates::Row>& rows,
                Commands commands);
  void setRows(const QList<duplicates::Row>& rows);
  // The rows as listed now (sorted as shown), and those ticked.
  QList<duplicates::Row> rows() const;
  QList<duplicates::Row> tickedRows() const;

  void btnDeleteClick();
  void btnGoToClick();
  void btnSaveClick();
  void btnReloadClick();

  QLabel* lblTitle;
  QTreeView* lstDuplicates;
  QCheckBox* chkWarnBeforeDelete;
  QPushButton* btnDelete;
  QPushButton* btnGoTo;
  QPushButton* btnSave;
  QPushButton* btnReload;

private:
  duplicates::Row rowAt(int viewRow) const;

  QStandardItemModel* model_;
  QSortFilterProxyModel* sorted_;
  QList<duplicates::Row> rows_;
  Commands commands_;
};
