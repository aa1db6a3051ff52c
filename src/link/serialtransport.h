#pragma once

// The scanner on a serial port (also a USB serial adaptor): 8 data bits, no parity, one
// stop bit, no flow control; lines end with CR both ways.

#include "transport.h"

class QSerialPort;

class SerialTransport : public Transport {
  Q_OBJECT
public:
  explicit SerialTransport(DebugLog* log, QObject* parent = nullptr);
  ~SerialTransport() override;

  void setDevice(const QString& device) { device_ = device; }
  QString device() const { return device_; }
  void setBaudRate(int baud) { baud_ = baud; }
  int baudRate() const { return baud_; }

  bool open(QString* error) override;
  void close() override;
  bool isOpen() const override;
  bool writeLine(const QByteArray& line) override;
  void purge() override;
  QString where() const override { return device_; }

private:
  void readAvailable();

  DebugLog* log_;
  QSerialPort* port_;
  QString device_;
  int baud_ = 115200;
  LineFramer framer_{LineFramer::Mode::Cr};
};
