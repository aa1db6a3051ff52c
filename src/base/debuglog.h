#pragma once

// The program's debug log: the lines behind the Debug page's memo.
// log() writes only while debugging is switched on; write() always does. Only the newest
// kMaxLines lines are kept: hours of serial tracing must not grow memory without limit.

#include <QObject>
#include <QStringList>

class DebugLog : public QObject {
  Q_OBJECT
public:
  static constexpr int kMaxLines = 50000;

  explicit DebugLog(QObject* parent = nullptr);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // Tracing of every line sent to and received from the scanner.
  bool tracesSerial() const { return traceSerial_; }
  void setTraceSerial(bool on) { traceSerial_ = on; }

  // Appends "<hh:mm:ss> - <message>" while debugging is on.
  void log(const QString& message);
  // Appends a line whatever the switch says.
  void write(const QString& line);

  // The kept lines, oldest first.
  const QStringList& lines() const { return lines_; }
  void clear();
  // Writes every line to path atomically; false when the file could not be written.
  bool saveTo(const QString& path) const;

Q_SIGNALS:
  void lineAdded(const QString& line);
  void cleared();

private:
  QStringList lines_;
  bool enabled_ = false;
  bool traceSerial_ = false;
};
