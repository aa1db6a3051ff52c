#pragma once

// The layout editor's property form: the editable properties of the control selected on the
// panel, and only those. An edit is applied at once; a value out of range is not taken.

#include <QHash>
#include <QWidget>

class QFormLayout;
class QLabel;
class TfrmRemote;

class TfrmRuntimeProperties : public QWidget {
  Q_OBJECT
public:
  explicit TfrmRuntimeProperties(TfrmRemote& panel, QWidget* parent = nullptr);

  // Shows the properties of the named control; empty shows none.
  void inspect(const QString& control);
  QString inspected() const { return control_; }
  // The editor of a property, for tests; null when the control does not offer it.
  QWidget* editor(const QString& property) const { return editors_.value(property); }

private:
  void commit(const QString& property, const QVariant& value);

  TfrmRemote& panel_;
  QString control_;
  QLabel* caption_;
  QFormLayout* form_;
  QHash<QString, QWidget*> editors_;
};
