#pragma once

// Answers the program's questions on a terminal, for vantor-cli. Messages go to standard
// error. Without a terminal, questions take the cautious answer unless assumeYes is set,
// and secret inputs come from an environment variable.

#include "base/prompter.h"

class TerminalPrompter : public Prompter {
public:
  // secretVariable: the environment variable that answers secret inputs (never the command line).
  explicit TerminalPrompter(QString secretVariable, bool assumeYes = false)
      : secretVariable_(std::move(secretVariable)), assumeYes_(assumeYes) {}

  Button ask(Kind kind, const QString& text, Buttons buttons) override;
  std::optional<QString> input(const QString& caption, const QString& prompt,
                               const QString& initial, bool secret) override;
  std::optional<QString> chooseFile(FileDialog which, const QString& caption, const QString& filter,
                                    const QString& initialPath,
                                    QString* selectedFilter = nullptr) override;

  // Error messages are not printed but kept, for the command's one-line failure report.
  QString lastError() const { return lastError_; }
  // The answer to the next secret input, asked for ahead of time.
  void presetSecret(const QString& secret) { preset_ = secret; }

private:
  QString secretVariable_;
  bool assumeYes_;
  QString lastError_;
  std::optional<QString> preset_;
};
