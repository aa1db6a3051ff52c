/*
 * Answers the program's prompts on a terminal. Error messages are only stored in lastError_, and
 * notices are printed to standard error. Questions are answered by assumeYes_, or by a typed y/n
 * on a terminal, or else by the cautious button. Secret inputs come from a preset answer first,
 * then from the named environment variable, and only then from the terminal. File choices take the
 * proposed path unchanged.
 */
#include "terminalprompter.h"

#include "consoleinput.h"

#include <QTextStream>
#include <utility>

Prompter::Button TerminalPrompter::ask(Kind kind, const QString& text, Buttons buttons) {
  QTextStream err(stderr);
  if (kind == Kind::Error) {
    lastError_ = text;
    return buttons.testFlag(Button::Ok) ? Button::Ok : Button::None;
  }
  // Only a prompt offering Yes counts as a question; any other prompt is a notice that is printed
  // and acknowledged.
  const bool question = buttons.testFlag(Button::Yes);
  if (!question) {
    err << text << Qt::endl;
    return buttons.testFlag(Button::Ok) ? Button::Ok : Button::None;
  }
  if (assumeYes_) {
    err << text << " [yes]" << Qt::endl;
    return Button::Yes;
  }
  // Cancel is preferred to No as the cautious answer: Yes|No|Cancel gives Cancel, and Yes|No gives
  // No.
  const Button cautious = buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::No;
  if (!onTerminal()) {
    err << text << " [" << (cautious == Button::Cancel ? "cancel" : "no")
        << ": no terminal to ask, use --yes]" << Qt::endl;
    return cautious;
  }
  err << text << " [y/n] " << Qt::flush;
  const QString answer = readConsoleLine(true).trimmed().toLower();
  if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
    return Button::Yes;
  if (answer == QLatin1String("n") || answer == QLatin1String("no"))
    return buttons.testFlag(Button::No) ? Button::No : cautious;
  return cautious;
}

std::optional<QString> TerminalPrompter::input(const QString& caption, const QString& prompt,
                                               const QString& initial, bool secret) {
  Q_UNUSED(caption)
  if (secret && preset_)
    return std::exchange(preset_, std::nullopt);
  if (secret && !secretVariable_.isEmpty() &&
      qEnvironmentVariableIsSet(qPrintable(secretVariable_)))
    return qEnvironmentVariable(qPrintable(secretVariable_));
  if (!onTerminal())
    return secret ? std::nullopt : std::optional<QString>(initial);
  QTextStream err(stderr);
  err << prompt << ": " << Qt::flush;
  return readConsoleLine(!secret);
}

std::optional<QString> TerminalPrompter::chooseFile(FileDialog which, const QString& caption,
                                                    const QString& filter,
                                                    const QString& initialPath,
                                                    QString* selectedFilter) {
  Q_UNUSED(which)
  Q_UNUSED(caption)
  Q_UNUSED(filter)
  Q_UNUSED(selectedFilter)
  // The command line names its files; a proposal is taken as it stands.
  if (initialPath.isEmpty())
    return std::nullopt;
  return initialPath;
}
