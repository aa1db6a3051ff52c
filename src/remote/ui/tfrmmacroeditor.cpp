/*
 * A dialog for editing the macros kept in settings. reload reads them through a fresh backend from
 * the opener, fills the combo box and shows the first one. Picking an entry in the combo box calls
 * show, which copies that macro's name and commands into the edit fields. Add, delete and move
 * work only on the list model. save writes the name and commands back under the selected macro's
 * key. After save or deleteMacro, the dialog reloads so the combo box and macros_ match what is
 * stored again.
 */
#include "tfrmmacroeditor.h"

#include "base/prompter.h"
#include "files/settingsbackend.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

TfrmMacroEditor::TfrmMacroEditor(Prompter& prompter, DebugLog& log, BackendOpener settings,
                                 QWidget* parent)
    : QDialog(parent), prompter_(prompter), log_(log), settings_(std::move(settings)),
      commands_(new QStringListModel(this)) {
  setObjectName(QStringLiteral("TfrmMacroEditor"));
  setWindowTitle(tr("Macros"));
  cmbMacros = new QComboBox(this);
  cmbMacros->setObjectName(QStringLiteral("cmbMacros"));
  grpMacro = new QGroupBox(this);
  grpMacro->setObjectName(QStringLiteral("grpMacro"));
  lstMacro = new QListView(this);
  lstMacro->setObjectName(QStringLiteral("lstMacro"));
  // commands_ is the only model the list shows; changes stay in it, not in macros_, until save
  // writes them.
  lstMacro->setModel(commands_);
  // Commands change only through Add, Delete, Up and Down, so every command in the list has passed
  // isValidCommand in addCommand.
  lstMacro->setEditTriggers(QAbstractItemView::NoEditTriggers);
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtName->setMaxLength(macros::kLongestName);
  // Creates, names and connects one side button; slot may be a member pointer or a lambda.
  const auto button = [this](const QString& text, const char* name, auto slot) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  auto* side = new QVBoxLayout;
  side->addWidget(button(tr("&Add..."), "cmdAdd", &TfrmMacroEditor::addCommand));
  side->addWidget(button(tr("&Delete"), "cmdDelete", &TfrmMacroEditor::deleteCommand));
  side->addWidget(button(tr("&Up"), "cmdUp", [this] { moveCommand(-1); }));
  side->addWidget(button(tr("Do&wn"), "cmdDown", [this] { moveCommand(1); }));
  side->addStretch();
  side->addWidget(button(tr("&Save"), "cmdSave", &TfrmMacroEditor::save));
  side->addWidget(button(tr("Delete &Macro"), "cmdDeleteMacro", &TfrmMacroEditor::deleteMacro));
  auto* group = new QGridLayout(grpMacro);
  group->addWidget(txtName, 0, 0);
  group->addWidget(lstMacro, 1, 0);
  group->addLayout(side, 1, 1);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cmbMacros);
  layout->addWidget(grpMacro, 1);
  layout->addWidget(close);
  // Choosing another macro refills the name and list from macros_, which drops any unsaved edits
  // to the one shown before.
  connect(cmbMacros, &QComboBox::currentIndexChanged, this, &TfrmMacroEditor::show);
  resize(420, 380);
}

void TfrmMacroEditor::reload() {
  macros_ = macros::load(*settings_(), log_);
  // Stops clear and addItem from calling show on a half-built list; show is called once,
  // explicitly, at the end.
  const QSignalBlocker quiet(cmbMacros);
  cmbMacros->clear();
  for (const StoredMacro& m : std::as_const(macros_))
    cmbMacros->addItem(m.macro.name);
  // With no macros the index is -1, so show(-1) disables the group and empties the fields.
  cmbMacros->setCurrentIndex(macros_.isEmpty() ? -1 : 0);
  show(cmbMacros->currentIndex());
}

void TfrmMacroEditor::show(int position) {
  // Any out-of-range position, including -1, falls back to an empty Macro, which clears the list
  // and the name.
  const bool any = position >= 0 && position < macros_.size();
  grpMacro->setEnabled(any);
  const Macro m = any ? macros_[position].macro : Macro{};
  grpMacro->setTitle(any ? tr("Edit Macro: %1").arg(m.name) : tr("No macros recorded"));
  commands_->setStringList(m.commands);
  txtName->setText(m.name);
}

int TfrmMacroEditor::currentKey() const {
  const int position = cmbMacros->currentIndex();
  // Returns the stored key, not the position; reload fills the combo box and macros_ in the same
  // order, so the two line up.
  return position >= 0 && position < macros_.size() ? macros_[position].key : -1;
}

void TfrmMacroEditor::addCommand() {
  const std::optional<QString> command =
      prompter_.input(QStringLiteral("Add macro command..."),
                      QStringLiteral("Enter the command to send"), QStringLiteral("KEY,"), false);
  // A cancelled prompt returns nothing and adds nothing.
  if (!command)
    return;
  if (!macros::isValidCommand(*command)) {
    prompter_.error(tr("A command is one line of plain text, up to %1 characters.")
                        .arg(macros::kLongestCommand));
    return;
  }
  QStringList list = commands_->stringList();
  list << *command;
  commands_->setStringList(list);
  // Selects the new command so Up and Down act on it at once.
  lstMacro->setCurrentIndex(commands_->index(int(list.size()) - 1));
}

void TfrmMacroEditor::deleteCommand() {
  const QModelIndex at = lstMacro->currentIndex();
  if (at.isValid())
    commands_->removeRows(at.row(), 1);
}

void TfrmMacroEditor::moveCommand(int by) {
  const int row = lstMacro->currentIndex().row();
  QStringList list = commands_->stringList();
  const int to = row + by;
  // With no selection the row is -1; moving row 0 by -1 gives -1 and moving the last row by 1 goes
  // past the end, and both are ignored.
  if (row < 0 || to < 0 || to >= list.size())
    return;
  list.move(row, to);
  commands_->setStringList(list);
  lstMacro->setCurrentIndex(commands_->index(to));
}

void TfrmMacroEditor::save() {
  const int key = currentKey();
  if (key < 0)
    return;
  const QString name = txtName->text();
  if (!macros::isValidName(name)) {
    prompter_.error(tr("A macro's name is plain text."));
    return;
  }
  const int position = cmbMacros->currentIndex();
  // Each call to settings_ opens a new backend.
  macros::replace(*settings_(), key, {name, commands_->stringList()});
  reload();
  // reload has just selected the first macro; restoring the old position fires
  // currentIndexChanged, because the blocker is gone, so show displays the saved macro.
  cmbMacros->setCurrentIndex(position);
}

void TfrmMacroEditor::deleteMacro() {
  const int key = currentKey();
  if (key < 0 || !prompter_.confirm(QStringLiteral("Really delete this macro?")))
    return;
  macros::remove(*settings_(), key);
  // The deleted macro's entry is gone, and reload selects the first macro that remains.
  reload();
}
