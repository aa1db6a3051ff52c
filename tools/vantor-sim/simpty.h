#pragma once

// The simulator's serial side: a pseudo-terminal in raw mode whose slave end a program
// opens as it would a serial port.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vsim {

class LinkSession;

class PtyPort : public QObject {
  Q_OBJECT
public:
  explicit PtyPort(QObject* parent = nullptr);
  ~PtyPort() override;

  // Opens the master end; false with a message on failure.
  bool open(QString* error);
  QString devicePath() const { return path_; }
  // Makes a stable name point at the device; replaces an older link of that name.
  bool link(const QString& linkPath, QString* error);

  void attach(LinkSession* session);

private:
  void readable();
  void writeAll(const QByteArray& bytes);

  int master_ = -1;
  QString path_;
  QString link_;
  QSocketNotifier* notifier_ = nullptr;
  LinkSession* session_ = nullptr;
};

} // namespace vsim
