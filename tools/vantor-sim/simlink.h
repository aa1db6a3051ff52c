#pragma once

// One line-oriented conversation with the simulated scanner: collects command bytes into
// lines, asks the scanner, and writes the replies out with the link's framing, its pacing
// (line time at a baud rate, the scanner's thinking time) and the faults chosen for the run.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace vsim {

class Scanner;

struct Faults {
  int dropEvery = 0;   // every n-th reply is never sent
  int garbleEvery = 0; // every n-th reply has bytes replaced
  int splitEvery = 0;  // every n-th reply goes out in several writes
  int mergeEvery = 0;  // every n-th reply waits and goes out with the next in one write
  int delayEvery = 0;  // every n-th reply comes delayMs late
  int delayMs = 0;
  int silentAfter = 0;   // no replies at all after this many commands
  int powerOffAfter = 0; // after this many commands the scanner reports POF and goes quiet
  QStringList errorOn;   // these commands, exactly as sent, are answered "ERR"
  // These commands, exactly as sent, get this reply instead of the scanner's (a firmware
  // that answers otherwise); the scanner does not see them.
  QHash<QString, QString> answerOn;
};

enum class Framing {
  Serial,    // replies end with CR
  Relay,     // one reply per write, no terminator
  RelayCrLf, // one reply per write, ending CR LF
};

class LinkSession : public QObject {
  Q_OBJECT
public:
  LinkSession(Scanner* scanner, Framing framing, const Faults& faults, QObject* parent = nullptr);

  void setPacing(int baud, int latencyMs);
  // Faults from now on; the counts of commands and replies they go by carry on.
  void setFaults(const Faults& faults) { faults_ = faults; }
  // Called with every command line and every reply for --trace.
  void setTracer(std::function<void(const QByteArray& direction, const QByteArray&)> tracer) {
    tracer_ = std::move(tracer);
  }

  // Bytes from the controller.
  void feed(const QByteArray& bytes);
  int commandCount() const { return commands_; }

signals:
  // Bytes for the controller, one write each.
  void write(const QByteArray& bytes);

private:
  void handleLine(const QByteArray& line);
  void schedule(const QByteArray& bytes, qint64 extraMs);
  void armTimer(qint64 nowUs);
  void flush();
  // The time bytes take on the line at the pacing's baud rate, in microseconds.
  qint64 lineUs(qsizetype bytes) const;
  QByteArray frame(const QByteArray& reply) const;

  Scanner* scanner_;
  Framing framing_;
  Faults faults_;
  int baud_ = 0;
  int latencyMs_ = 0;
  std::function<void(const QByteArray&, const QByteArray&)> tracer_;
  QByteArray buffer_;
  int commands_ = 0;
  int replies_ = 0;
  QByteArray held_; // a reply waiting to share the next write
  struct Pending {
    qint64 dueUs; // on clock_
    QByteArray bytes;
  };
  QList<Pending> pending_;
  qint64 lastDueUs_ = 0;
  qint64 commandUs_ = 0; // line time of the command being answered
  QElapsedTimer clock_;
  QTimer timer_;
};

} // namespace vsim
