#pragma once

// The update check: a small version file fetched over https (or http from this computer,
// for tests) and compared with this version. It only informs: nothing it fetches is run or
// installed; a newer version comes with the download page's address for the browser.
//
// The version file is plain text: the newest version on its first line ("1.4.0"), the
// download page's https address on its second.

#include <QObject>
#include <QString>
#include <QUrl>

class DebugLog;
class QNetworkAccessManager;
class QNetworkReply;

struct UpdateFinding {
  bool ok = false;    // the file was fetched and read
  bool newer = false; // it names a version above this one
  QString version;    // the version it names
  QUrl downloadPage;  // https only; empty when the file gave none
  QString error;      // why the check failed
};

class UpdateCheck : public QObject {
  Q_OBJECT
public:
  static constexpr int kLongestFile = 4096;
  static constexpr int kTimeLimitMs = 15000;

  UpdateCheck(DebugLog& log, QString currentVersion, QObject* parent = nullptr);

  // Starts a check of the version file at address; false (with finished() not coming) when a
  // check already runs.
  bool check(const QUrl& address);
  bool isRunning() const { return reply_ != nullptr; }

  // Reads a version file's text against the running version.
  static UpdateFinding read(const QByteArray& text, const QString& currentVersion);

Q_SIGNALS:
  void finished(const UpdateFinding& finding);

private:
  void done();

  DebugLog& log_;
  QString current_;
  QNetworkAccessManager* network_;
  QNetworkReply* reply_ = nullptr;
};
