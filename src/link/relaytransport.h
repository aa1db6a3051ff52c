#pragma once

// The scanner behind a relay server: a TCP connection that carries the scanner's lines
// after a one-line log-in. Lines go out ending CR LF. Lines come in ending CR LF, CR or LF,
// or, as some servers send them, one per write without a terminator: bytes that are not
// followed by more within a short pause count as a whole line.

#include "transport.h"

class QTcpSocket;

class RelayTransport : public Transport {
  Q_OBJECT
public:
  explicit RelayTransport(DebugLog* log, QObject* parent = nullptr);

  void setServer(const QString& host, quint16 port) {
    host_ = host;
    port_ = port;
  }
  QString host() const { return host_; }
  quint16 port() const { return port_; }
  // How long unterminated bytes wait for more before they count as a line.
  void setLinePause(int ms) { pause_.setInterval(ms); }
  int linePause() const { return pause_.interval(); }

  // Starts connecting; connected() follows, or lost() when the server cannot be reached.
  bool open(QString* error) override;
  void close() override;
  bool isOpen() const override;
  bool isConnected() const;
  bool writeLine(const QByteArray& line) override;
  void purge() override;
  QString where() const override { return host_ + QLatin1Char(':') + QString::number(port_); }

private:
  void readAvailable();
  void flushPending();

  DebugLog* log_;
  QTcpSocket* socket_;
  QString host_;
  quint16 port_ = 0;
  QTimer pause_;
  LineFramer framer_{LineFramer::Mode::AnyEnd};
};
