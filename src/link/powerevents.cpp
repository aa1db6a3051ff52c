/*
 * Picks one source of sleep and wake signals at compile time: a logind subscription on the system
 * D-Bus on Linux, a native event filter on Windows, and elsewhere a bare PowerEvents that never
 * emits. The Linux class declares Q_OBJECT inside this source file, so the moc output generated
 * for it is included at the end of the file.
 */
#include "powerevents.h"

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#elif defined(Q_OS_WIN)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>
#endif

namespace {

#if defined(Q_OS_LINUX)
// logind sends PrepareForSleep(true) before sleeping and PrepareForSleep(false) after waking.
class LogindPowerEvents : public PowerEvents {
  Q_OBJECT
public:
  explicit LogindPowerEvents(QObject* parent) : PowerEvents(parent) {
    // The subscription names the slot as a string, so prepareForSleep must stay a slot taking
    // exactly one bool.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
  }

private Q_SLOTS:
  void prepareForSleep(bool sleeping) {
    if (sleeping)
      Q_EMIT suspending();
    else
      Q_EMIT resumed();
  }
};
#elif defined(Q_OS_WIN)
// Every top-level window receives WM_POWERBROADCAST; one report per event is enough.
class WindowsPowerEvents : public PowerEvents, public QAbstractNativeEventFilter {
public:
  explicit WindowsPowerEvents(QObject* parent) : PowerEvents(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~WindowsPowerEvents() override {
    // The filter may outlive the application object at shutdown; in that case there is nothing to
    // remove it from.
    if (QCoreApplication::instance())
      QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG")
      return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_POWERBROADCAST || msg->time == lastTime_)
      return false;
    // Remembers the message time so that the same broadcast, delivered to another top-level
    // window, is ignored.
    lastTime_ = msg->time;
    if (msg->wParam == PBT_APMSUSPEND)
      Q_EMIT suspending();
    else if (msg->wParam == PBT_APMRESUMESUSPEND || msg->wParam == PBT_APMRESUMEAUTOMATIC)
      Q_EMIT resumed();
    // Returns false so that Qt and any other filters still see every message.
    return false;
  }

private:
  DWORD lastTime_ = 0;
};
#endif

} // namespace

std::unique_ptr<PowerEvents> PowerEvents::forSystem(QObject* parent) {
#if defined(Q_OS_LINUX)
  return std::make_unique<LogindPowerEvents>(parent);
#elif defined(Q_OS_WIN)
  return std::make_unique<WindowsPowerEvents>(parent);
#else
  return std::make_unique<PowerEvents>(parent);
#endif
}

#if defined(Q_OS_LINUX)
#include "powerevents.moc"
#endif
