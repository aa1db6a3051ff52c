#pragma once

// Edits the kept macros: a macro's name and its commands (add, delete, move), saved back to
// its key; or a whole macro deleted, the later ones moving down a number.

#include "remote/macros.h"

#include <QDialog>
#include <functional>
#include <memory>

class DebugLog;
class Prompter;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QStringListModel;
class SettingsBackend;

class TfrmMacroEditor : public QDialog {
  Q_OBJECT
public:
  using BackendOpener = std::function<std::unique_ptr<SettingsBackend>()>;
  TfrmMacroEditor(Prompter& prompter, DebugLog& log, BackendOpener settings,
                  QWidget* parent = nullptr);

  // Reads the macros and selects the first.
  void reload();

  QComboBox* cmbMacros;
  QGroupBox* grpMacro;
  QListView* lstMacro;
  QLineEdit* txtName;

  void addCommand();
  void deleteCommand();
  void moveCommand(int by);
  void save();
  void deleteMacro();

private:
  void show(int position);
  int currentKey() const;

  Prompter& prompter_;
  DebugLog& log_;
  BackendOpener settings_;
  QList<StoredMacro> macros_;
  QStringListModel* commands_;
};
