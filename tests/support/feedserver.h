#pragma once

// A stand-in for the RadioReference feed on 127.0.0.1, for the tests and the benchmark: it
// answers GET /apps/xml1.1/?<key>=<id> with the XML put in for that query, refuses a wrong
// log-in with 401, and can be told to fail with a 500, drop the connection or send a reply
// larger than any the client takes.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

class FeedServer : public QObject {
  Q_OBJECT
public:
  enum class Mode { Serve, Error500, Drop, Oversize };

  FeedServer(QString user, QString password, QObject* parent = nullptr);
  // The address to give the client, ending in "/apps/xml1.1/".
  QUrl url() const;
  // The reply to "key=id" (for example "sid=1234").
  void put(const QString& query, const QByteArray& xml) { replies_.insert(query, xml); }
  void setMode(Mode mode) { mode_ = mode; }
  // The queries asked, in order.
  const QStringList& asked() const { return asked_; }

private:
  void answer(QTcpSocket* socket);

  QTcpServer* server_;
  QString user_, password_;
  QHash<QString, QByteArray> replies_;
  Mode mode_ = Mode::Serve;
  QStringList asked_;
};
