#pragma once

// The relay side: a TCP server that greets, takes the one-line log-in
// "VTR,AUTH,<user>,<password>" and then carries the scanner's lines.

#include "simlink.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace vsim {

class Scanner;

struct RelayOptions {
  QString user;
  QString password; // from the environment only
  bool crlf = false;
  QStringList refused; // command codes answered with VTR,NOPERM
  Faults faults;
  int baud = 0;
  int latencyMs = 0;
};

class RelayServer : public QObject {
  Q_OBJECT
public:
  RelayServer(Scanner* scanner, const RelayOptions& options, QObject* parent = nullptr);

  bool listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const;
  void setTracer(std::function<void(const QByteArray&, const QByteArray&)> tracer) {
    tracer_ = std::move(tracer);
  }

private:
  void accept();
  void readClient(QTcpSocket* socket);

  Scanner* scanner_;
  RelayOptions options_;
  QTcpServer* server_;
  std::function<void(const QByteArray&, const QByteArray&)> tracer_;
};

} // namespace vsim
