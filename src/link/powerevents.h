#pragma once

// The operating system's sleep and wake notifications: logind's PrepareForSleep on Linux,
// the power broadcast on Windows. The link disconnects before the computer sleeps and
// reconnects after it wakes; tests emit the signals themselves.

#include <QObject>
#include <memory>

class PowerEvents : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // Listens to this system's notifications; on other systems it never reports.
  static std::unique_ptr<PowerEvents> forSystem(QObject* parent = nullptr);

Q_SIGNALS:
  void suspending();
  void resumed();
};
