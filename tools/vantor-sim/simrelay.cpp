#include "simrelay.h"

#include "simscanner.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace vsim {

namespace {
// Per-connection state, kept on the socket.
constexpr const char* kAuthed = "vsimAuthed";
constexpr const char* kBuffer = "vsimBuffer";
} // namespace

RelayServer::RelayServer(Scanner* scanner, const RelayOptions& options, QObject* parent)
    : QObject(parent), scanner_(scanner), options_(options), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &RelayServer::accept);
}

bool RelayServer::listen(const QHostAddress& address, quint16 port, QString* error) {
  if (!server_->listen(address, port)) {
    *error = server_->errorString();
    return false;
  }
  return true;
}

quint16 RelayServer::port() const {
  return server_->serverPort();
}

void RelayServer::accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
    socket->write("VTR,HELLO,vantor-sim relay\r\n");
  }
}

void RelayServer::readClient(QTcpSocket* socket) {
  if (socket->property(kAuthed).toBool()) {
    if (auto* session = socket->findChild<LinkSession*>())
      session->feed(socket->readAll());
    return;
  }
  QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
  const qsizetype end = buffer.indexOf('\n');
  if (end < 0) {
    socket->setProperty(kBuffer, buffer);
    return;
  }
  const QByteArray line = buffer.left(end).trimmed();
  const QByteArray rest = buffer.mid(end + 1);
  const QList<QByteArray> f = line.split(',');
  const bool ok = f.size() == 4 && f[0] == "VTR" && f[1] == "AUTH" &&
                  QString::fromLatin1(f[2]) == options_.user && !options_.password.isEmpty() &&
                  QString::fromLatin1(f[3]) == options_.password;
  if (tracer_)
    tracer_(QByteArrayLiteral("##"),
            QByteArrayLiteral("log-in by ") + f.value(2) +
                (ok ? QByteArrayLiteral(" accepted") : QByteArrayLiteral(" refused")));
  if (!ok) {
    socket->write("VTR,AUTHSTATE,FAIL\r\n");
    socket->disconnectFromHost();
    return;
  }
  socket->setProperty(kAuthed, true);
  socket->write(options_.crlf ? "VTR,AUTHSTATE,OK\r\n" : "VTR,AUTHSTATE,OK");
  socket->flush();
  auto* session = new LinkSession(scanner_, options_.crlf ? Framing::RelayCrLf : Framing::Relay,
                                  options_.faults, socket);
  session->setPacing(options_.baud, options_.latencyMs);
  session->setRefused(options_.refused);
  if (tracer_)
    session->setTracer(tracer_);
  connect(session, &LinkSession::write, socket, [socket](const QByteArray& bytes) {
    socket->write(bytes);
    socket->flush();
  });
  if (!rest.isEmpty())
    session->feed(rest);
}

} // namespace vsim
