#include "waituntil.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done())
    return true;
  QDeadlineTimer deadline(limit);
  QEventLoop loop;
  QTimer wake;
  wake.setSingleShot(true);
  QObject::connect(&wake, &QTimer::timeout, &loop, [] {});
  wake.start(limit);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    // Blocks until at least one event arrives; the timer above guarantees one at the limit.
    loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  return true;
}
