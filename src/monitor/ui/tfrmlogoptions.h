#pragma once

// The log options: row colours, the time line, and where and how often the logs are saved.

#include "files/settingsgroups.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmLogOptions : public QDialog {
  Q_OBJECT
public:
  TfrmLogOptions(Prompter& prompter, QWidget* parent = nullptr);

  // The minutes offered between auto-saves.
  static const QList<int>& intervals();

  void show(const LogSettings& settings, bool colouringSuspended);
  LogSettings values(LogSettings base) const;

  QCheckBox* chkLogColour = nullptr;
  QCheckBox* chkChrono = nullptr;
  QCheckBox* chkAutoSave = nullptr;
  QComboBox* cmbAutoSaveDuration = nullptr;
  QLineEdit* txtAutoSavePath = nullptr;
  QPushButton* cmdAutoSavePath = nullptr;
  QCheckBox* chkLogAutoSaveOverwrite = nullptr;
  QCheckBox* chkLogClearDaily = nullptr;

private:
  Prompter& prompter_;
};
