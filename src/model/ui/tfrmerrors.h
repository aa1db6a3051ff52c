#pragma once

// Lists the problems found by the limits check.

#include <QDialog>

class ErrorListModel;
class QTableView;

class TfrmErrors : public QDialog {
  Q_OBJECT
public:
  explicit TfrmErrors(ErrorListModel* errors, QWidget* parent = nullptr);
  QTableView* lstErrors = nullptr;
};
