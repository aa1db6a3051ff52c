#pragma once

// The RadioReference XML feed over HTTP: one GET per query with the subscriber's basic
// log-in, waited for while the event loop runs, with a time limit, a size limit and Cancel.
// Only https:// is used, or plain http to this computer (a test server); redirects are not
// followed, so the log-in never goes to another host.

#include "rrdocument.h"

#include <QNetworkProxy>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

struct RrFeedSettings {
  QUrl feedUrl; // the feed's address, ending in "/apps/xml1.1/"
  QString user;
  QString password;
  QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::DefaultProxy);
  int timeoutSeconds = 60;
  qint64 maxBytes = 64 * 1024 * 1024;
};

class RrFeedClient : public QObject {
  Q_OBJECT
public:
  enum class Failure {
    None,
    LoginRefused,
    Server,
    Network,
    TooLarge,
    TimedOut,
    Cancelled,
    Unsafe,
    Unreadable
  };
  struct Reply {
    std::optional<RrDocument> document;
    Failure failure = Failure::None;
    QString message; // for the user, when it failed
    bool ok() const { return failure == Failure::None; }
  };

  explicit RrFeedClient(QObject* parent = nullptr);
  void setSettings(const RrFeedSettings& settings) { settings_ = settings; }
  const RrFeedSettings& settings() const { return settings_; }

  // Fetches one query ("ol", "sl", "cl", "stid", "ctid", "aid", "sid" or "scid" with its
  // id) and reads the reply.
  Reply fetch(const QString& key, qint64 id);
  // Ends the fetch under way as cancelled.
  void cancel();
  bool isBusy() const { return reply_ != nullptr; }

  // https, or http to a loopback address.
  static bool isAllowed(const QUrl& url);
  static QString loginRefusedMessage();

Q_SIGNALS:
  void busyChanged(bool busy);

private:
  QNetworkAccessManager* network_;
  RrFeedSettings settings_;
  QNetworkReply* reply_ = nullptr;
  bool cancelled_ = false;
};
