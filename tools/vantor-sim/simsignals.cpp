#include "simsignals.h"

#include <QCoreApplication>
#include <QMetaObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace vsim {

#ifdef Q_OS_UNIX

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

bool quitOnTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
    return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    char c;
    [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
    QCoreApplication::quit();
  });
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  return true;
}

#elif defined(Q_OS_WIN)

namespace {

// Called on a thread of the console's own: the quit is queued to the event loop.
BOOL WINAPI onConsoleEvent(DWORD) {
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  return TRUE;
}

} // namespace

bool quitOnTerminationSignals() {
  return SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

#else

bool quitOnTerminationSignals() {
  return true;
}

#endif

} // namespace vsim
