#pragma once

// Drives a modal window from a test: the action runs once, as soon as ready() holds, while
// the window runs its own event loop.

#include <QTimer>
#include <functional>

inline void whenReady(std::function<bool()> ready, std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, ready, action] {
    if (!ready())
      return;
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start();
}
