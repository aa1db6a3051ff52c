#pragma once

// A prompter that answers from a script and remembers everything it was shown.
// Used by the tests to assert the exact texts, and by batch runs with fixed answers.

#include "base/prompter.h"

#include <QList>
#include <QVariant>
#include <deque>

class ScriptedPrompter : public Prompter {
public:
  struct Shown {
    enum class What { Ask, Input, File } what = What::Ask;
    Kind kind = Kind::Plain;
    QString text; // the message, the input prompt or the file dialog's caption
    Buttons buttons;
    bool secret = false;
  };

  // Answers are used in order; an empty std::optional<QString> cancels an input or file choice.
  void answer(Button button) { answers_.emplace_back(QVariant::fromValue(int(button))); }
  void answerText(const std::optional<QString>& text) {
    answers_.emplace_back(text ? QVariant(*text) : QVariant());
  }

  // What was shown, in order.
  const QList<Shown>& shown() const { return shown_; }
  QStringList texts() const;
  int unanswered() const { return unanswered_; }
  int pending() const { return int(answers_.size()); }
  void reset();

  Button ask(Kind kind, const QString& text, Buttons buttons) override;
  std::optional<QString> input(const QString& caption, const QString& prompt,
                               const QString& initial, bool secret) override;
  std::optional<QString> chooseFile(FileDialog which, const QString& caption, const QString& filter,
                                    const QString& initialPath,
                                    QString* selectedFilter = nullptr) override;
  // A file answer may name several files, one per line.
  std::optional<QStringList> chooseFiles(const QString& caption, const QString& filter,
                                         const QString& initialPath) override;

private:
  std::optional<QVariant> take();

  std::deque<QVariant> answers_;
  QList<Shown> shown_;
  int unanswered_ = 0;
};
