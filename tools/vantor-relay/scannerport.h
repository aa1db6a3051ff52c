#pragma once

// The scanner on its serial port, kept open: when the scanner is unplugged (or its adaptor
// vanishes) the port is closed and tried again every few seconds until it is back.

#include <QObject>
#include <QString>
#include <QTimer>

class DebugLog;
class SerialTransport;

class ScannerPort : public QObject {
  Q_OBJECT
public:
  ScannerPort(const QString& device, int baud, DebugLog* log, QObject* parent = nullptr);

  // Opens the port, or starts trying again when it cannot be opened now.
  void start();
  bool isOpen() const;
  // Sends one command line; false (and nothing sent) while the port is away.
  bool send(const QByteArray& line);
  // Drops what is waiting in either direction (a new client starts clean).
  void purge();
  void setRetryInterval(int ms) { retry_.setInterval(ms); }

Q_SIGNALS:
  void lineReceived(const QByteArray& line);
  void report(const QString& text);

private:
  void tryOpen();
  void lost();

  SerialTransport* serial_;
  QString device_;
  QTimer retry_;
  bool away_ = false;
};
