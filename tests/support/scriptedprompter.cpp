/*
 * Answers prompts from a first-in, first-out queue of scripted values and logs every prompt in
 * shown_ before answering it. take() removes the next answer from the queue, or counts the prompt
 * as unanswered when the queue is empty. ask() takes int answers as buttons and otherwise picks
 * the most cautious button on offer. input() and chooseFile() return the answer as text, or
 * nothing when the answer is invalid or missing. chooseFiles() goes through chooseFile() and
 * splits its answer into lines.
 */
#include "scriptedprompter.h"

QStringList ScriptedPrompter::texts() const {
  QStringList out;
  for (const Shown& s : shown_)
    out.append(s.text);
  return out;
}

void ScriptedPrompter::reset() {
  // The script is cleared too, so leftover answers cannot reach the next step of a test.
  answers_.clear();
  shown_.clear();
  unanswered_ = 0;
}

std::optional<QVariant> ScriptedPrompter::take() {
  if (answers_.empty()) {
    ++unanswered_;
    return std::nullopt;
  }
  QVariant v = answers_.front();
  answers_.pop_front();
  return v;
}

Prompter::Button ScriptedPrompter::ask(Kind kind, const QString& text, Buttons buttons) {
  shown_.append({Shown::What::Ask, kind, text, buttons, false});
  const auto scripted = take();
  // Only answer() stores ints. A text answer that reaches ask() is used up but ignored, and the
  // cautious choice below is made instead.
  if (scripted && scripted->typeId() == QMetaType::Int)
    return Button(scripted->toInt());
  // Unscripted: the most cautious button on offer.
  for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok, Button::Yes})
    if (buttons.testFlag(b))
      return b;
  return Button::None;
}

std::optional<QString> ScriptedPrompter::input(const QString& caption, const QString& prompt,
                                               const QString& initial, bool secret) {
  Q_UNUSED(caption)
  Q_UNUSED(initial)
  shown_.append({Shown::What::Input, Kind::Plain, prompt, {}, secret});
  const auto scripted = take();
  // answerText(std::nullopt) stores an invalid QVariant, which cancels the prompt here.
  if (!scripted || !scripted->isValid())
    return std::nullopt;
  return scripted->toString();
}

std::optional<QString> ScriptedPrompter::chooseFile(FileDialog which, const QString& caption,
                                                    const QString& filter,
                                                    const QString& initialPath,
                                                    QString* selectedFilter) {
  Q_UNUSED(which)
  Q_UNUSED(filter)
  Q_UNUSED(initialPath)
  Q_UNUSED(selectedFilter) // stays as the caller set it
  shown_.append({Shown::What::File, Kind::Plain, caption, {}, false});
  const auto scripted = take();
  if (!scripted || !scripted->isValid())
    return std::nullopt;
  return scripted->toString();
}

std::optional<QStringList> ScriptedPrompter::chooseFiles(const QString& caption,
                                                         const QString& filter,
                                                         const QString& initialPath) {
  const std::optional<QString> chosen = chooseFile(FileDialog::Open, caption, filter, initialPath);
  if (!chosen)
    return std::nullopt;
  // For example, "a\n\nb" gives {"a", "b"}. An empty answer gives an empty list rather than a
  // cancel.
  return chosen->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
