/*
 * Serves canned XML over HTTP on a local port so the client can be tested without the real feed.
 * The constructor listens on localhost and routes every accepted socket's data to answer().
 * answer() collects bytes until the request's headers end, records the query and checks the Basic
 * log-in. It then replies according to mode_, or with the XML stored under that exact query
 * through put(). setMode() can be changed between requests.
 */
#include "feedserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

FeedServer::FeedServer(QString user, QString password, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), user_(std::move(user)),
      password_(std::move(password)) {
  // Port 0 lets the system choose a free port, which url() reads back through serverPort().
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    // One newConnection signal can stand for several waiting sockets, so the loop takes them all.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QUrl FeedServer::url() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/apps/xml1.1/").arg(server_->serverPort()));
}

void FeedServer::answer(QTcpSocket* socket) {
  // The request so far is kept on the socket until its headers are complete.
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  socket->setProperty("request", request);
  // Only the header block is read, and any request body is ignored.
  const qsizetype end = request.indexOf("\r\n\r\n");
  if (end < 0)
    return;
  const QList<QByteArray> lines = request.left(end).split('\n');
  // For example, "GET /apps/xml1.1/?sid=1234 HTTP/1.1" splits into method, target and version, and
  // the target is item 1.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  const QUrl url(QString::fromLatin1(first.value(1)));
  QString authorization;
  for (const QByteArray& line : lines)
    if (line.toLower().startsWith("authorization:"))
      authorization = QString::fromLatin1(line.mid(14).trimmed());
  const QString query = url.query();
  // The query is recorded before the log-in check, so refused requests still appear in asked().
  asked_.append(query);
  const auto send = [socket](const QByteArray& status, const QByteArray& body) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  };
  // For example, user "u" and password "p" expect "Basic dTpw", the Base64 of "u:p".
  const QString expected =
      QStringLiteral("Basic ") +
      QString::fromLatin1((user_ + QLatin1Char(':') + password_).toUtf8().toBase64());
  if (authorization != expected) {
    send("401 Unauthorized", "<error>login</error>");
    return;
  }
  switch (mode_) {
  case Mode::Error500:
    send("500 Internal Server Error", "<error/>");
    return;
  case Mode::Drop:
    socket->abort();
    return;
  case Mode::Oversize: {
    // Says it is larger than the client takes and starts sending it.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000000\r\n\r\n");
    socket->write(QByteArray(1 << 20, ' '));
    return;
  }
  case Mode::Serve:
    break;
  }
  // The query must equal a key given to put() exactly, including the order of its parameters.
  if (!url.path().endsWith(QLatin1String("/apps/xml1.1/")) || !replies_.contains(query)) {
    send("404 Not Found", "<error/>");
    return;
  }
  send("200 OK", replies_.value(query));
}
