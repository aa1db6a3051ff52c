#include "relaygate.h"

#include "relayprotocol.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// Per-connection state kept on the socket until it has logged in.
constexpr const char* kLogInBuffer = "relayLogInBuffer";
constexpr const char* kLoggingIn = "relayLoggingIn";

QByteArray endOf(bool crlf) {
  return crlf ? QByteArrayLiteral("\r\n") : QByteArray();
}

} // namespace

RelayGate::RelayGate(RelayGateOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), server_(new QTcpServer(this)) {
  clock_.start();
  connect(server_, &QTcpServer::newConnection, this, &RelayGate::accept);
}

RelayGate::~RelayGate() = default;

bool RelayGate::listen(const QHostAddress& address, quint16 port, QString* error) {
  if (server_->listen(address, port))
    return true;
  if (error)
    *error = server_->errorString();
  return false;
}

quint16 RelayGate::port() const {
  return server_->serverPort();
}

QString RelayGate::addressOf(const QTcpSocket* socket) {
  QHostAddress a = socket->peerAddress();
  // An IPv4 peer on a dual-stack socket is one address, however it arrives.
  bool v4 = false;
  const quint32 ip4 = a.toIPv4Address(&v4);
  if (v4)
    a = QHostAddress(ip4);
  return a.toString();
}

bool RelayGate::lockedOut(const QString& address) {
  if (options_.failLimit <= 0)
    return false;
  const auto it = failures_.constFind(address);
  if (it == failures_.cend() || it->count < options_.failLimit)
    return false;
  if (clock_.elapsed() - it->lastMs < options_.lockoutMs)
    return true;
  failures_.remove(address);
  return false;
}

void RelayGate::accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const QString address = addressOf(socket);
    if (lockedOut(address)) {
      Q_EMIT report(
          QStringLiteral("connection from %1 refused: too many failed log-ins").arg(address));
      socket->write(QByteArray(relayprotocol::kRefused) + "\r\n");
      socket->disconnectFromHost();
      continue;
    }
    socket->setProperty(kLoggingIn, true);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (socket != client_)
        return;
      client_.clear();
      commands_.clear();
      Q_EMIT report(QStringLiteral("client %1 left").arg(addressOf(socket)));
      Q_EMIT clientGone();
    });
    // A connection that says nothing useful does not hold the port.
    QTimer::singleShot(options_.logInLimitMs, socket, [this, socket] {
      if (socket->property(kLoggingIn).toBool())
        drop(socket, QStringLiteral("did not log in in time"));
    });
    socket->write(relayprotocol::greeting(options_.serverName) + "\r\n");
  }
}

void RelayGate::drop(QTcpSocket* socket, const QString& why) {
  Q_EMIT report(QStringLiteral("%1 dropped: %2").arg(addressOf(socket), why));
  socket->setProperty(kLoggingIn, false);
  socket->disconnectFromHost();
}

void RelayGate::readFrom(QTcpSocket* socket) {
  if (socket == client_) {
    takeCommands(commands_.feed(socket->readAll()));
    return;
  }
  if (!socket->property(kLoggingIn).toBool()) {
    socket->readAll(); // after a refusal nothing more is heard
    return;
  }
  LineFramer framer(LineFramer::Mode::AnyEnd);
  QList<QByteArray> lines =
      framer.feed(socket->property(kLogInBuffer).toByteArray() + socket->readAll());
  if (lines.isEmpty()) {
    // A log-in line is short; a peer that sends more without a line end is not logging in.
    if (framer.pending().size() > 1024)
      drop(socket, QStringLiteral("no log-in line"));
    else
      socket->setProperty(kLogInBuffer, framer.pending());
    return;
  }
  socket->setProperty(kLogInBuffer, QVariant());
  logIn(socket, lines.takeFirst().trimmed());
  // Commands that came in the log-in's write, and the start of the next one.
  if (socket == client_)
    takeCommands(lines + commands_.feed(framer.takePending()));
}

void RelayGate::logIn(QTcpSocket* socket, const QByteArray& line) {
  socket->setProperty(kLoggingIn, false);
  const auto login = relayprotocol::parseLogIn(line);
  const bool ok = login && !options_.password.isEmpty() && login->user == options_.user &&
                  relayprotocol::sameSecret(login->password, options_.password);
  const QByteArray user = login ? login->user : QByteArray();
  if (!ok) {
    refuseLogIn(socket, user);
    return;
  }
  if (client_) {
    Q_EMIT report(QStringLiteral("log-in by %1 from %2 refused: another client is connected")
                      .arg(QString::fromLatin1(user), addressOf(socket)));
    socket->write(QByteArray(relayprotocol::kBusy) + "\r\n");
    socket->disconnectFromHost();
    return;
  }
  failures_.remove(addressOf(socket));
  client_ = socket;
  commands_.clear();
  Q_EMIT report(QStringLiteral("log-in by %1 accepted").arg(QString::fromLatin1(user)));
  socket->write(QByteArray(relayprotocol::kAccepted) + endOf(options_.crlf));
  socket->flush();
  if (options_.idleLimitMs > 0) {
    auto* idle = new QTimer(socket);
    idle->setObjectName(QStringLiteral("idle"));
    idle->setSingleShot(true);
    idle->setInterval(options_.idleLimitMs);
    connect(idle, &QTimer::timeout, this, [this, socket] {
      drop(socket, QStringLiteral("no command for %1 s").arg(options_.idleLimitMs / 1000));
    });
    idle->start();
  }
  Q_EMIT clientLoggedIn(addressOf(socket));
}

// The answer to a failed log-in comes later the more often the address has failed, so
// guessing a password takes ages; nothing the peer sends meanwhile is read.
void RelayGate::refuseLogIn(QTcpSocket* socket, const QByteArray& user) {
  const QString address = addressOf(socket);
  Failures& f = failures_[address];
  ++f.count;
  f.lastMs = clock_.elapsed();
  Q_EMIT report(QStringLiteral("log-in by %1 refused").arg(QString::fromLatin1(user)) +
                QStringLiteral(" (%1 from %2)").arg(f.count).arg(address));
  qint64 delay = options_.failDelayMs;
  for (int i = 1; i < f.count && delay < options_.failDelayMaxMs; ++i)
    delay *= 2;
  delay = std::min<qint64>(delay, options_.failDelayMaxMs);
  QTimer::singleShot(int(delay), socket, [socket] {
    socket->write(QByteArray(relayprotocol::kRefused) + "\r\n");
    socket->disconnectFromHost();
  });
}

void RelayGate::takeCommands(const QList<QByteArray>& lines) {
  if (auto* idle = client_ ? client_->findChild<QTimer*>(QStringLiteral("idle")) : nullptr)
    idle->start();
  for (QByteArray line : lines) {
    if (!client_)
      return;
    line = line.trimmed();
    if (line.isEmpty())
      continue;
    const qsizetype comma = line.indexOf(',');
    const QString word = QString::fromLatin1(comma < 0 ? line : line.left(comma));
    if (options_.refused.contains(word, Qt::CaseInsensitive)) {
      Q_EMIT report(QStringLiteral("%1 refused").arg(word));
      sendReply(relayprotocol::kNoPermission);
      continue;
    }
    Q_EMIT commandReceived(line);
  }
}

void RelayGate::sendReply(const QByteArray& line) {
  write(line + endOf(options_.crlf));
}

void RelayGate::write(const QByteArray& bytes) {
  if (!client_)
    return;
  client_->write(bytes);
  client_->flush();
}
