#include "waituntil.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done())
    return true;
  QDeadlineTimer deadline(limit, Qt::PreciseTimer);
  QEventLoop loop;
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, &loop, [] {});
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    // The timer guarantees an event at the limit, so the blocking call below always returns.
    if (!wake.isActive())
      wake.start(std::max<qint64>(1, deadline.remainingTime()));
    loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  return true;
}
