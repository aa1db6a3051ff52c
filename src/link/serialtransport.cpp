/*
 * Drives a QSerialPort for the scanner. open() applies the chosen device and rate with fixed 8N1
 * framing and no flow control, writeLine() appends CR, and each readyRead is passed through the CR
 * framer so only whole lines leave as lineReceived. A resource error on an open port closes it and
 * emits lost(). The framer is cleared on open, close and purge, so a partial line never carries
 * over into the next session.
 */
#include "serialtransport.h"

#include "base/debuglog.h"

#include <QSerialPort>

SerialTransport::SerialTransport(DebugLog* log, QObject* parent)
    : Transport(parent), log_(log), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, &SerialTransport::readAvailable);
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    // Reports that carry NoError have nothing to log or act on.
    if (error == QSerialPort::NoError)
      return;
    log_->log(QStringLiteral("serialError: (errors: ") + QString::number(int(error)) +
              QLatin1Char(')'));
    // A device that vanished (an adaptor pulled out) cannot come back on its own.
    if (error == QSerialPort::ResourceError && port_->isOpen()) {
      // Closing before lost() means anything reacting to lost() already sees isOpen() as false.
      close();
      Q_EMIT lost();
    }
  });
}

SerialTransport::~SerialTransport() = default;

bool SerialTransport::open(QString* error) {
  // Opening an already open port leaves it, and any data it holds, untouched.
  if (port_->isOpen())
    return true;
  // Without this, stale bytes from an earlier session would be glued to the front of the first
  // reply.
  framer_.clear();
  port_->setPortName(device_);
  port_->setBaudRate(baud_);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  if (!port_->open(QIODevice::ReadWrite)) {
    if (error)
      *error = port_->errorString();
    return false;
  }
  log_->log(QStringLiteral("serialOpen: Serial port now open"));
  return true;
}

void SerialTransport::close() {
  if (!port_->isOpen())
    return;
  port_->close();
  framer_.clear();
  log_->log(QStringLiteral("serialClose: Serial port now closed"));
}

bool SerialTransport::isOpen() const {
  return port_->isOpen();
}

bool SerialTransport::writeLine(const QByteArray& line) {
  if (!port_->isOpen())
    return false;
  // True only when the whole line and its CR were accepted; for "MDL" the write must return 4.
  return port_->write(line + '\r') == line.size() + 1;
}

void SerialTransport::purge() {
  if (port_->isOpen()) {
    // clear() drops both directions; readAll() then empties what was already read into the port,
    // and the result is discarded.
    port_->clear(QSerialPort::AllDirections);
    port_->readAll();
  }
  framer_.clear();
}

void SerialTransport::readAvailable() {
  // One read may hold half a line or several lines; unfinished bytes wait in the framer for the
  // next read.
  for (const QByteArray& line : framer_.feed(port_->readAll()))
    Q_EMIT lineReceived(line);
}
