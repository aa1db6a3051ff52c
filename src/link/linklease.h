#pragma once

// One operation talks to the scanner at a time. The download, the settings read at connect,
// the settings write, the lockout operations and later the upload and monitoring's pauses
// each claim the link and give it back; a claim while another holds it is refused, so no
// operation's commands (an "EPG" above all) land in the middle of another's.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The holder while a connect reads the scanner's settings: operations started at that time
// wait for it to finish rather than being refused.
inline const QString kConnectReadHolder = QStringLiteral("reading the scanner's settings");

class LinkLease : public QObject {
  Q_OBJECT
public:
  explicit LinkLease(QObject* parent = nullptr);

  // True when operation now holds the link (or already did).
  bool claim(const QString& operation);
  void release(const QString& operation);
  // Gives the link back once isIdle() says the scanner has answered everything queued.
  void releaseWhenIdle(const QString& operation, std::function<bool()> isIdle);
  // The link is gone: nobody holds it any more.
  void clear();

  bool isHeld() const { return !holder_.isEmpty(); }
  // What holds the link, as the user reads it ("the download").
  QString holder() const { return holder_; }
  // Why a claim was refused.
  QString busyMessage() const;

Q_SIGNALS:
  void holderChanged(const QString& holder);

private:
  void setHolder(const QString& holder);

  QString holder_;
  QTimer idleCheck_;
  std::function<bool()> isIdle_;
};
