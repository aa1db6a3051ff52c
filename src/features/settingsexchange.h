#pragma once

// Reading and writing a group of the scanner's settings: the lines go out between PRG and
// EPG while the operation holds the link, and the lines of a write are matched with the
// scanner's answers, so that the user hears which ones it did not take.

#include <QObject>
#include <QString>
#include <QStringList>

class DebugLog;
class ResponseDispatcher;
class ScannerLink;

class SettingsExchange : public QObject {
  Q_OBJECT
public:
  // logName starts the log lines ("searchSettings()").
  SettingsExchange(ScannerLink& link, ResponseDispatcher& replies, DebugLog& log,
                   const QString& logName, QObject* parent = nullptr);

  enum class Kind { Read, Write };
  // Queues the lines in programming mode; what names the operation holding the link. False
  // with refusal() when no scanner is connected or another operation holds the link.
  bool send(Kind kind, const QString& what, const QStringList& lines);
  // Records why an operation did not start; always false.
  bool refuse(const QString& why);
  QString refusal() const { return refusal_; }

Q_SIGNALS:
  // The scanner has answered every line of a write; refused holds the lines it did not take
  // (answered "ERR" or "NG"), empty when it took them all.
  void writeAnswered(const QStringList& refused);

private:
  void answered(const QString& request, const QString& code, const QString& payload);

  ScannerLink& link_;
  DebugLog& log_;
  QString logName_;
  QString refusal_;
  QStringList awaiting_; // the write lines not yet answered
  QStringList refused_;
};
