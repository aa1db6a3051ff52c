#pragma once

// Every question, message, input box and file choice the program puts to the user
// goes through this interface: the desktop answers with dialogs, the command line
// with flags and the terminal, and tests with scripted answers.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

class Prompter {
public:
  enum class Kind { Error, Information, Confirmation, Plain };
  enum class Button {
    None = 0,
    Ok = 1 << 0,
    Cancel = 1 << 1,
    Yes = 1 << 2,
    No = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
  };
  Q_DECLARE_FLAGS(Buttons, Button)
  enum class FileDialog { Open, Save, Directory };

  virtual ~Prompter() = default;

  // Shows text and returns the button chosen (one of buttons).
  virtual Button ask(Kind kind, const QString& text, Buttons buttons) = 0;
  // Asks for a line of text; nullopt when cancelled. secret masks what is typed.
  virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                       const QString& initial, bool secret) = 0;
  // Asks for a file or folder; nullopt when cancelled. filter uses Qt's "Name (*.ext)" form,
  // several joined with ";;"; selectedFilter, when given, holds the filter shown first and
  // receives the one the user chose.
  virtual std::optional<QString> chooseFile(FileDialog which, const QString& caption,
                                            const QString& filter, const QString& initialPath,
                                            QString* selectedFilter = nullptr) = 0;
  // Asks for one or more files to open; nullopt when cancelled. Prompters without a choice
  // of several files offer one.
  virtual std::optional<QStringList> chooseFiles(const QString& caption, const QString& filter,
                                                 const QString& initialPath) {
    const std::optional<QString> one = chooseFile(FileDialog::Open, caption, filter, initialPath);
    return one ? std::optional<QStringList>(QStringList{*one}) : std::nullopt;
  }

  // Shorthands for the common message kinds.
  void error(const QString& text) { ask(Kind::Error, text, Button::Ok); }
  void information(const QString& text) { ask(Kind::Information, text, Button::Ok); }
  void message(const QString& text) { ask(Kind::Plain, text, Button::Ok); }
  bool confirm(const QString& text) {
    return ask(Kind::Confirmation, text, Buttons(Button::Yes) | Button::No) == Button::Yes;
  }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompter::Buttons)
