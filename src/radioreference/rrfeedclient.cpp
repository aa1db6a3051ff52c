/*
 * Runs one authenticated GET against the configured feed address and turns the outcome into a
 * Reply that holds either a parsed RrDocument or a Failure with a message for the user. fetch
 * refuses a rejected address before sending anything, then waits in waitUntil while signal
 * handlers abort replies that grow too large. reply_ and cancelled_ are shared with cancel, which
 * acts only while fetch waits, and busyChanged brackets each request with true then false. The
 * failure checks run in a fixed order, so a timeout outranks a cancel, a cancel outranks an
 * oversized body, and all three outrank HTTP status and network errors.
 */
#include "rrfeedclient.h"

#include "base/waituntil.h"
#include "link/fetchaddress.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

RrFeedClient::RrFeedClient(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
  // Redirects come back as 3xx replies instead of being followed, and fetch reports them as Server
  // failures. The Authorization header therefore reaches only the configured address.
  network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

bool RrFeedClient::isAllowed(const QUrl& url) {
  return isAllowedFetchAddress(url);
}

QString RrFeedClient::loginRefusedMessage() {
  return QStringLiteral("Your RadioReference username and password are incorrect. Please ensure "
                        "you have entered the correct details and try again.");
}

void RrFeedClient::cancel() {
  // With no reply_, no fetch is waiting, so there is nothing to stop.
  if (!reply_)
    return;
  // This is set before abort so that fetch classifies the aborted reply as Cancelled rather than
  // Network.
  cancelled_ = true;
  reply_->abort();
}

RrFeedClient::Reply RrFeedClient::fetch(const QString& key, qint64 id) {
  Reply out;
  const QUrl base = settings_.feedUrl;
  // The check runs on every call because setSettings can replace the address at any time.
  if (!isAllowed(base)) {
    out.failure = Failure::Unsafe;
    out.message = QStringLiteral("The RadioReference feed address must start with https:// (plain "
                                 "http only to this computer): %1")
                      .arg(base.toString());
    return out;
  }
  QUrl url = base;
  QUrlQuery query;
  // Ids go into the query as numbers only.
  query.addQueryItem(key, QString::number(id));
  // setQuery replaces any query the base address had, so key and id form the whole query. For
  // example, "stid" with 12 gives "?stid=12".
  url.setQuery(query);
  QNetworkRequest request(url);
  // The user and password are joined by a colon, UTF-8 encoded and Base64 encoded. An empty
  // password still sends "user:".
  request.setRawHeader(
      "Authorization",
      "Basic " + (settings_.user + QLatin1Char(':') + settings_.password).toUtf8().toBase64());
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vantor"));
  // The proxy belongs to the manager, so it is set again from the current settings before each
  // request.
  network_->setProxy(settings_.proxy);
  cancelled_ = false;
  QNetworkReply* reply = network_->get(request);
  // cancel and isBusy both look at reply_. It stays set until the result below is built.
  reply_ = reply;
  Q_EMIT busyChanged(true);
  bool tooLarge = false;
  // The lambda captures tooLarge and settings_ by reference. This holds only because the reply is
  // disconnected before fetch returns. tooLarge makes abort run once. With the default 64 MiB
  // limit, an announced 70 MiB length aborts before any body arrives.
  const auto checkSize = [&, reply](qint64 received, qint64 total) {
    if (!tooLarge && (received > settings_.maxBytes || total > settings_.maxBytes)) {
      tooLarge = true;
      reply->abort();
    }
  };
  // The announced length is refused before the body comes; a body without one as it grows.
  connect(reply, &QNetworkReply::metaDataChanged, this, [&, reply] {
    // A missing Content-Length reads as 0 and passes this check, so downloadProgress has to stop
    // such a body.
    checkSize(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  });
  connect(reply, &QNetworkReply::downloadProgress, this, checkSize);
  // When the time limit passes first, the reply is aborted so that it finishes before its status
  // and error are read.
  const bool finished = waitUntil([reply] { return reply->isFinished(); },
                                  std::chrono::seconds(settings_.timeoutSeconds));
  if (!finished)
    reply->abort();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The body is read only on success. An aborted or failed reply yields an empty array.
  const QByteArray body =
      reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  if (!finished) {
    out.failure = Failure::TimedOut;
    out.message = QStringLiteral("RadioReference did not answer within %1 seconds.")
                      .arg(settings_.timeoutSeconds);
  } else if (cancelled_) {
    out.failure = Failure::Cancelled;
    out.message = QStringLiteral("Cancelled.");
  } else if (tooLarge) {
    out.failure = Failure::TooLarge;
    out.message = QStringLiteral("The reply from RadioReference was larger than %1 MB and was not "
                                 "read.")
                      .arg(settings_.maxBytes / (1024 * 1024));
  } else if (status == 401 || status == 403) {
    out.failure = Failure::LoginRefused;
    out.message = loginRefusedMessage();
  } else if (status >= 300) {
    out.failure = Failure::Server;
    out.message = QStringLiteral("RadioReference answered with an error: %1 %2.")
                      .arg(status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
  } else if (reply->error() != QNetworkReply::NoError) {
    out.failure = Failure::Network;
    out.message =
        QStringLiteral("RadioReference could not be reached: %1").arg(reply->errorString());
  } else {
    QString error;
    out.document = RrDocument::parse(body, &error);
    if (!out.document) {
      out.failure = Failure::Unreadable;
      out.message =
          QStringLiteral("The reply from RadioReference could not be read: %1").arg(error);
    }
  }
  // Clearing reply_ ends isBusy. Disconnecting stops the lambdas that captured this call's locals
  // from firing later. deleteLater leaves freeing the reply to the event loop.
  reply_ = nullptr;
  reply->disconnect(this);
  reply->deleteLater();
  Q_EMIT busyChanged(false);
  return out;
}
