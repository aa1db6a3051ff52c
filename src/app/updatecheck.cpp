/*
 * Fetches a short version file with a single GET at a time and turns it into an UpdateFinding
 * delivered through finished(). check() refuses to start while reply_ is set. It emits an error
 * finding at once for an address isAllowedFetchAddress() rejects. Otherwise it wires the reply so
 * done() clears reply_, turns network or HTTP failures into an error, and passes the body to
 * read(). read() is static and touches no network, so it can be run on text directly.
 */
#include "updatecheck.h"

#include "base/debuglog.h"
#include "link/fetchaddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVersionNumber>

UpdateCheck::UpdateCheck(DebugLog& log, QString currentVersion, QObject* parent)
    : QObject(parent), log_(log), current_(std::move(currentVersion)),
      network_(new QNetworkAccessManager(this)) {}

// Only the first line must parse as a version: "1.4.0\n" checked against "1.3.9" gives ok, version
// "1.4.0" and newer true, while a first line "beta" or one over 32 characters yields just the
// error.
UpdateFinding UpdateCheck::read(const QByteArray& text, const QString& currentVersion) {
  UpdateFinding f;
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  const QString version = lines.value(0).trimmed();
  const QVersionNumber offered = QVersionNumber::fromString(version);
  if (offered.isNull() || version.size() > 32) {
    f.error = QStringLiteral("The version file names no version.");
    return f;
  }
  f.ok = true;
  f.version = version;
  // Equal versions compare as 0 and so are not newer.
  f.newer = QVersionNumber::compare(offered, QVersionNumber::fromString(currentVersion)) > 0;
  // The page is only ever handed to the browser, and only when it is an https address.
  const QUrl page(lines.value(1).trimmed(), QUrl::StrictMode);
  // A missing, invalid, non-https or hostless second line leaves downloadPage empty without
  // failing the finding.
  if (page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty())
    f.downloadPage = page;
  return f;
}

bool UpdateCheck::check(const QUrl& address) {
  if (reply_)
    return false;
  if (!isAllowedFetchAddress(address)) {
    UpdateFinding f;
    f.error = QStringLiteral("The update address %1 is not an https address.")
                  .arg(address.toDisplayString());
    Q_EMIT finished(f);
    return true;
  }
  QNetworkRequest request(address);
  // Redirects are not followed: a 3xx answer reaches done() with a status other than 200 and is
  // reported as an error.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(kTimeLimitMs);
  reply_ = network_->get(request);
  // A version file is a line or two; anything large is not one.
  connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
    // Aborting finishes the reply with an error, which done() reports through the reply's error
    // string.
    if (received > kLongestFile && reply_)
      reply_->abort();
  });
  connect(reply_, &QNetworkReply::finished, this, &UpdateCheck::done);
  return true;
}

void UpdateCheck::done() {
  // reply_ is cleared before finished() is emitted, so a handler can start a new check at once;
  // deleteLater() keeps the reply readable until control returns to the event loop.
  QNetworkReply* reply = std::exchange(reply_, nullptr);
  reply->deleteLater();
  UpdateFinding f;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status != 200) {
    f.error = reply->error() != QNetworkReply::NoError
                  ? reply->errorString()
                  : QStringLiteral("The server answered %1.").arg(status);
  } else {
    // At most kLongestFile bytes are read, the same limit at which check() aborts the download.
    f = read(reply->read(kLongestFile), current_);
  }
  log_.log(
      QStringLiteral("update(): check version: new: %1, local: %2, is new? %3")
          .arg(f.version, current_, f.newer ? QStringLiteral("True") : QStringLiteral("False")));
  Q_EMIT finished(f);
}
