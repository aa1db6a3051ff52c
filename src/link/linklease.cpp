/*
 * Keeps one holder name for the scanner link, where an empty name means the link is free, and
 * signals only real changes of holder. A release that waits for idle tests the given check every
 * 20 ms and frees the link the first time it answers true.
 */
#include "linklease.h"

LinkLease::LinkLease(QObject* parent) : QObject(parent) {
  idleCheck_.setInterval(20);
  connect(&idleCheck_, &QTimer::timeout, this, [this] {
    // An empty check frees the link at the first tick instead of waiting on nothing.
    if (!isIdle_ || isIdle_()) {
      idleCheck_.stop();
      isIdle_ = nullptr;
      setHolder(QString());
    }
  });
}

bool LinkLease::claim(const QString& operation) {
  if (holder_ == operation) {
    // Taken again before it was given back: it stays with the operation.
    idleCheck_.stop();
    isIdle_ = nullptr;
    return true;
  }
  if (isHeld())
    return false;
  setHolder(operation);
  return true;
}

void LinkLease::release(const QString& operation) {
  if (holder_ != operation)
    return;
  idleCheck_.stop();
  isIdle_ = nullptr;
  setHolder(QString());
}

void LinkLease::releaseWhenIdle(const QString& operation, std::function<bool()> isIdle) {
  if (holder_ != operation)
    return;
  isIdle_ = std::move(isIdle);
  idleCheck_.start();
}

void LinkLease::clear() {
  idleCheck_.stop();
  isIdle_ = nullptr;
  setHolder(QString());
}

QString LinkLease::busyMessage() const {
  return QStringLiteral("The scanner is busy with ") + holder_ +
         QStringLiteral(". Try again when it has finished.");
}

void LinkLease::setHolder(const QString& holder) {
  if (holder_ == holder)
    return;
  holder_ = holder;
  Q_EMIT holderChanged(holder_);
}
