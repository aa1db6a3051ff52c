#pragma once

// A stand-in for a map tile service and its address search on 127.0.0.1: "/tiles/z/x/y.png"
// answers a plain tile (each the same), "/search?q=..." the JSON put in for that query. It
// keeps the paths asked for and the User-Agent each request carried.

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

class TileServer : public QObject {
public:
  TileServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(170, 211, 223));
    QBuffer out(&png_);
    out.open(QIODevice::WriteOnly);
    tile.save(&out, "PNG");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  QString tileUrl() const { return base() + "/tiles/{z}/{x}/{y}.png"; }
  QString geocoderUrl() const { return base() + "/search?format=json&q={query}"; }
  void put(const QString& query, const QByteArray& json) { answers_.insert(query, json); }

  QStringList paths;      // as asked, query included
  QStringList userAgents; // of each request

private:
  void answer(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QByteArray target = lines.value(0).trimmed().split(' ').value(1);
    paths << QString::fromLatin1(target);
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("user-agent:"))
        userAgents << QString::fromLatin1(line.mid(11).trimmed());
    const QUrl url(QString::fromLatin1(target));
    QByteArray body = "not found";
    QByteArray status = "404 Not Found";
    QByteArray type = "text/plain";
    if (url.path().startsWith(QLatin1String("/tiles/"))) {
      body = png_;
      status = "200 OK";
      type = "image/png";
    } else if (url.path() == QLatin1String("/search")) {
      const QString q = QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded);
      body = answers_.value(q, "[]");
      status = "200 OK";
      type = "application/json";
    }
    // Tiles may be kept a day, as a tile service says.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                  "\r\nCache-Control: max-age=86400\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QByteArray png_;
  QHash<QString, QByteArray> answers_;
};
