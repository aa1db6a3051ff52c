#pragma once

// The relay side: the scanner behind the relay server's log-in, with the link's pacing and
// the faults chosen for the run.

#include "simlink.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <functional>

class RelayGate;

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
  ~RelayServer() override;

  bool listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const;
  void setTracer(std::function<void(const QByteArray&, const QByteArray&)> tracer) {
    tracer_ = std::move(tracer);
  }

private:
  void startSession();

  Scanner* scanner_;
  RelayOptions options_;
  RelayGate* gate_;
  LinkSession* session_ = nullptr;
  std::function<void(const QByteArray&, const QByteArray&)> tracer_;
};

} // namespace vsim
