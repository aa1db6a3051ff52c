#pragma once

// The two ways to a scanner behind one interface: a serial port, or a relay server that
// carries a scanner's serial line over TCP. A transport writes command lines with its own
// terminator and hands on whole received lines only, without their terminator.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class DebugLog;

// Cuts received bytes into lines. A read from a port is not a line: one reply may come in
// two reads and two replies in one.
class LineFramer {
public:
  enum class Mode {
    Cr,     // serial: every line ends with CR
    AnyEnd, // relay: CR LF, CR or LF; empty lines between them are dropped
  };
  explicit LineFramer(Mode mode) : mode_(mode) {}

  // Adds bytes and returns the lines they complete, in order.
  QList<QByteArray> feed(const QByteArray& bytes);
  // Bytes waiting for their terminator.
  const QByteArray& pending() const { return buffer_; }
  // Takes the waiting bytes as a line of their own (a relay line without terminator).
  QByteArray takePending();
  void clear() { buffer_.clear(); }

private:
  Mode mode_;
  QByteArray buffer_;
};

class Transport : public QObject {
  Q_OBJECT
public:
  explicit Transport(QObject* parent = nullptr) : QObject(parent) {}

  // Opens the link. A serial port is open on return; a relay connection is under way and
  // reports connected() later. False with a reason when it cannot even start.
  virtual bool open(QString* error) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Writes one line and its terminator as Latin-1; false when the write failed.
  virtual bool writeLine(const QByteArray& line) = 0;
  // Drops what is waiting to be sent and what was received but not handed on.
  virtual void purge() = 0;
  // Where the link goes, for the window caption: a device, or host:port.
  virtual QString where() const = 0;

Q_SIGNALS:
  void lineReceived(const QByteArray& line);
  // A relay connection is established.
  void connected();
  // The link went away by itself (the peer closed it or the device vanished).
  void lost();
};
