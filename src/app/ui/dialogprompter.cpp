/*
 * Carries out the Prompter questions with Qt's standard dialogs, each parented to the widget given
 * to DialogPrompter. ask turns Prompter buttons into message box buttons and back through one
 * table; input, chooseFile and chooseFiles turn a cancelled or empty result into an empty
 * optional.
 */
#include "dialogprompter.h"

#include "base/filesuffix.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Read in both directions: flags go out to the box, and the clicked button comes back as a
// Prompter answer. A button missing here can't be offered or returned.
constexpr std::pair<Prompter::Button, QMessageBox::StandardButton> kButtons[] = {
    {Prompter::Button::Ok, QMessageBox::Ok},
    {Prompter::Button::Cancel, QMessageBox::Cancel},
    {Prompter::Button::Yes, QMessageBox::Yes},
    {Prompter::Button::No, QMessageBox::No},
    {Prompter::Button::Abort, QMessageBox::Abort},
    {Prompter::Button::Retry, QMessageBox::Retry},
    {Prompter::Button::Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon iconFor(Prompter::Kind kind) {
  switch (kind) {
  case Prompter::Kind::Error:
    return QMessageBox::Critical;
  case Prompter::Kind::Information:
    return QMessageBox::Information;
  case Prompter::Kind::Confirmation:
    return QMessageBox::Question;
  // Plain gets no picture, like any value not listed.
  case Prompter::Kind::Plain:
    break;
  }
  return QMessageBox::NoIcon;
}

} // namespace

Prompter::Button DialogPrompter::ask(Kind kind, const QString& text, Buttons buttons) {
  QMessageBox::StandardButtons standard;
  for (const auto& [ours, theirs] : kButtons)
    if (buttons.testFlag(ours))
      standard |= theirs;
  // With no buttons asked for, the box still offers Ok so it can be closed.
  if (!standard)
    standard = QMessageBox::Ok;
  QMessageBox box(iconFor(kind), QApplication::applicationDisplayName(), text, standard, parent_);
  const int chosen = box.exec();
  // exec returns the chosen standard button's value, matched back through the table. For Yes|No
  // and a result matching no entry, the fallback below skips Cancel and returns No.
  for (const auto& [ours, theirs] : kButtons)
    if (chosen == theirs)
      return ours;
  // Closing the box with Escape or the title bar counts as the cautious answer.
  for (Button b : {Button::Cancel, Button::No, Button::Ok})
    if (buttons.testFlag(b))
      return b;
  return Button::None;
}

std::optional<QString> DialogPrompter::input(const QString& caption, const QString& prompt,
                                             const QString& initial, bool secret) {
  bool ok = false;
  const QString text = QInputDialog::getText(
      parent_, caption, prompt, secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
  // Cancel leaves ok false; an accepted empty text still comes back as an empty string, not
  // nullopt.
  if (!ok)
    return std::nullopt;
  return text;
}

std::optional<QString> DialogPrompter::chooseFile(FileDialog which, const QString& caption,
                                                  const QString& filter, const QString& initialPath,
                                                  QString* selectedFilter) {
  QString path;
  switch (which) {
  case FileDialog::Open:
    path = QFileDialog::getOpenFileName(parent_, caption, initialPath, filter, selectedFilter);
    break;
  case FileDialog::Save:
    // The program asks its own "File already exists. Overwrite?".
    path = QFileDialog::getSaveFileName(parent_, caption, initialPath, filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
    // The suffix comes from the filter the user picked, or from the whole filter string when no
    // selected filter is reported.
    path = withFilterSuffix(path, selectedFilter && !selectedFilter->isEmpty() ? *selectedFilter
                                                                               : filter);
    break;
  case FileDialog::Directory:
    path = QFileDialog::getExistingDirectory(parent_, caption, initialPath);
    break;
  }
  // An empty path, as from a cancelled dialog, becomes nullopt for all three kinds.
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

std::optional<QStringList> DialogPrompter::chooseFiles(const QString& caption,
                                                       const QString& filter,
                                                       const QString& initialPath) {
  const QStringList paths = QFileDialog::getOpenFileNames(parent_, caption, initialPath, filter);
  if (paths.isEmpty())
    return std::nullopt;
  return paths;
}
