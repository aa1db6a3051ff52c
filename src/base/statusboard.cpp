/*
 * Keeps four panel texts and a progress value and maximum, and emits a signal for each change the
 * windows should follow.
 */
#include "statusboard.h"

#include "debuglog.h"

StatusBoard::StatusBoard(DebugLog* log, QObject* parent) : QObject(parent), log_(log) {}

void StatusBoard::setText(int panel, const QString& text) {
  // A panel number outside 0 to 3 is ignored without a signal.
  if (panel < 0 || panel >= kPanels)
    return;
  texts_[size_t(panel)] = text;
  Q_EMIT textChanged(panel, text);
}

QString StatusBoard::text(int panel) const {
  return panel >= 0 && panel < kPanels ? texts_[size_t(panel)] : QString();
}

void StatusBoard::progressMax(int maximum) {
  // A maximum below 1 is rejected, and logged when there is a log. The previous value and maximum
  // stay as they were.
  if (maximum < 1) {
    if (log_)
      log_->log(QStringLiteral("cannot set ") + QString::number(maximum) +
                QStringLiteral(" as max size for progress bars."));
    return;
  }
  progressMax_ = maximum;
  progressValue_ = 0;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}

void StatusBoard::progressStep() {
  // At the maximum the value stays put, but the signal is still emitted.
  if (progressValue_ < progressMax_)
    ++progressValue_;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}

void StatusBoard::progressSet(int value) {
  // Values above the maximum are dropped without a signal.
  if (value > progressMax_)
    return;
  progressValue_ = value;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}
