/*
 * Keeps the relay's serial link to the scanner open. start opens it, and a failed open or a lost
 * connection starts a 2-second timer that calls tryOpen until it succeeds. away_ makes a failure
 * reported once, and the next success reported as "back". Received lines pass straight out as
 * lineReceived, while send and purge act only while the port is open.
 */
#include "scannerport.h"

#include "link/serialtransport.h"

ScannerPort::ScannerPort(const QString& device, int baud, DebugLog* log, QObject* parent)
    : QObject(parent), serial_(new SerialTransport(log, this)), device_(device) {
  serial_->setDevice(device);
  serial_->setBaudRate(baud);
  retry_.setInterval(2000);
  connect(&retry_, &QTimer::timeout, this, &ScannerPort::tryOpen);
  connect(serial_, &Transport::lineReceived, this, &ScannerPort::lineReceived);
  connect(serial_, &Transport::lost, this, &ScannerPort::lost);
}

void ScannerPort::start() {
  tryOpen();
}

bool ScannerPort::isOpen() const {
  return serial_->isOpen();
}

void ScannerPort::tryOpen() {
  QString error;
  if (serial_->open(&error)) {
    retry_.stop();
    Q_EMIT report(away_ ? QStringLiteral("scanner back on %1").arg(device_)
                        : QStringLiteral("scanner port %1 open").arg(device_));
    away_ = false;
    return;
  }
  // Told once; then tried quietly until it works.
  if (!away_)
    Q_EMIT report(QStringLiteral("%1 cannot be opened (%2); trying again").arg(device_, error));
  away_ = true;
  retry_.start();
}

void ScannerPort::lost() {
  serial_->close();
  Q_EMIT report(QStringLiteral("scanner gone from %1; waiting for it").arg(device_));
  away_ = true;
  retry_.start();
}

bool ScannerPort::send(const QByteArray& line) {
  // Nothing is written while the port is closed; the caller sees false.
  return serial_->isOpen() && serial_->writeLine(line);
}

void ScannerPort::purge() {
  if (serial_->isOpen())
    serial_->purge();
}
