/*
 * Implements Prompter for the interactive program; every dialog it opens is parented to parent_,
 * which setParent can change after construction.
 */
#pragma once

// Asks the user with the desktop's message boxes, input boxes and file dialogs.

#include "base/prompter.h"

class QWidget;

class DialogPrompter : public Prompter {
public:
  explicit DialogPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  Button ask(Kind kind, const QString& text, Buttons buttons) override;
  std::optional<QString> input(const QString& caption, const QString& prompt,
                               const QString& initial, bool secret) override;
  std::optional<QString> chooseFile(FileDialog which, const QString& caption, const QString& filter,
                                    const QString& initialPath,
                                    QString* selectedFilter = nullptr) override;
  std::optional<QStringList> chooseFiles(const QString& caption, const QString& filter,
                                         const QString& initialPath) override;

private:
  // A null value leaves the dialogs without a parent window.
  QWidget* parent_;
};
