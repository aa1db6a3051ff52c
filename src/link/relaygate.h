#pragma once

// The server's end of the relay: a TCP port where one client at a time logs in and then
// exchanges the scanner's lines. It greets every connection, checks the one-line log-in,
// answers chosen commands itself with "VTR,NOPERM", and keeps unwelcome peers out: a failed
// log-in is answered later each time from the same address, an address that keeps failing
// is refused for a while, a client that does not log in or goes quiet is dropped, and a
// second client is refused while one is served. The password is never reported.

#include "transport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

struct RelayGateOptions {
  QByteArray serverName = "vantor-relay";
  QByteArray user;
  QByteArray password;
  // Command words answered "VTR,NOPERM" instead of being passed on.
  QStringList refused;
  // Replies end with CR LF; otherwise each goes out in a write of its own.
  bool crlf = true;
  int logInLimitMs = 15000; // a connection that has not logged in by then is dropped
  int idleLimitMs = 300000; // a client that sends nothing this long is dropped; 0: never
  int failDelayMs = 1000;   // the first failed log-in's answer waits this long, doubling
  int failDelayMaxMs = 30000;
  int failLimit = 10; // failed log-ins from one address before it is refused; 0: no limit
  int lockoutMs = 600000;
};

class RelayGate : public QObject {
  Q_OBJECT
public:
  explicit RelayGate(RelayGateOptions options, QObject* parent = nullptr);
  ~RelayGate() override;

  bool listen(const QHostAddress& address, quint16 port, QString* error);
  quint16 port() const;
  bool hasClient() const { return !client_.isNull(); }

  // A reply line for the client, framed as the options say.
  void sendReply(const QByteArray& line);
  // Bytes for the client exactly as given (a caller that frames its own replies).
  void write(const QByteArray& bytes);

Q_SIGNALS:
  // A command line from the logged-in client, without its terminator.
  void commandReceived(const QByteArray& line);
  void clientLoggedIn(const QString& peer);
  void clientGone();
  // What happened, for the operator: log-ins, refusals, drops. Never holds a password.
  void report(const QString& text);

private:
  struct Failures {
    int count = 0;
    qint64 lastMs = 0;
  };

  void accept();
  void readFrom(QTcpSocket* socket);
  void logIn(QTcpSocket* socket, const QByteArray& line);
  void refuseLogIn(QTcpSocket* socket, const QByteArray& user);
  void takeCommands(const QList<QByteArray>& lines);
  bool lockedOut(const QString& address);
  void drop(QTcpSocket* socket, const QString& why);
  static QString addressOf(const QTcpSocket* socket);

  RelayGateOptions options_;
  QTcpServer* server_;
  QPointer<QTcpSocket> client_;
  LineFramer commands_{LineFramer::Mode::AnyEnd}; // the client's lines
  QHash<QString, Failures> failures_;
  QElapsedTimer clock_;
};
