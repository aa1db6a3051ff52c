#include "relaytransport.h"

#include "base/debuglog.h"

#include <QTcpSocket>

RelayTransport::RelayTransport(DebugLog* log, QObject* parent)
    : Transport(parent), log_(log), socket_(new QTcpSocket(this)) {
  pause_.setSingleShot(true);
  pause_.setInterval(50);
  connect(&pause_, &QTimer::timeout, this, &RelayTransport::flushPending);
  connect(socket_, &QTcpSocket::readyRead, this, &RelayTransport::readAvailable);
  connect(socket_, &QTcpSocket::connected, this, [this] {
    // Commands are short and each waits for its reply: send them at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    log_->log(QStringLiteral("session connected"));
    Q_EMIT connected();
  });
  // Whatever the server sent before it went away is still a line.
  connect(socket_, &QTcpSocket::disconnected, this, [this] {
    flushPending();
    Q_EMIT lost();
  });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    // A connect that fails never reaches the connected state: say so at once rather than
    // leave the caller waiting.
    if (socket_->state() != QAbstractSocket::ConnectedState)
      Q_EMIT lost();
  });
}

bool RelayTransport::open(QString* error) {
  if (host_.isEmpty() || port_ == 0) {
    if (error)
      *error = QStringLiteral("no relay server host and port");
    return false;
  }
  framer_.clear();
  socket_->abort();
  socket_->connectToHost(host_, port_);
  return true;
}

void RelayTransport::close() {
  pause_.stop();
  framer_.clear();
  QSignalBlocker quiet(socket_);
  socket_->abort();
}

bool RelayTransport::isOpen() const {
  return socket_->state() != QAbstractSocket::UnconnectedState;
}

bool RelayTransport::isConnected() const {
  return socket_->state() == QAbstractSocket::ConnectedState;
}

bool RelayTransport::writeLine(const QByteArray& line) {
  if (!isConnected())
    return false;
  return socket_->write(line + "\r\n") == line.size() + 2;
}

void RelayTransport::purge() {
  pause_.stop();
  framer_.clear();
  socket_->readAll();
}

void RelayTransport::readAvailable() {
  const QByteArray bytes = socket_->readAll();
  log_->log(QStringLiteral("N>> '") + QString::fromLatin1(bytes) + QLatin1Char('\''));
  for (const QByteArray& line : framer_.feed(bytes))
    Q_EMIT lineReceived(line);
  if (framer_.pending().isEmpty())
    pause_.stop();
  else
    pause_.start();
}

void RelayTransport::flushPending() {
  pause_.stop();
  const QByteArray line = framer_.takePending();
  if (!line.isEmpty())
    Q_EMIT lineReceived(line);
}
