/*
 * Sends a group of setting lines wrapped in PRG and EPG, once the scanner is connected and the
 * link lease is claimed, and gives the lease back when the link goes idle. Write lines that carry
 * values are tracked in awaiting_. answered() takes off each matched request, collects the refused
 * ones and emits writeAnswered once none remain. Lines still unanswered when the next send starts
 * are reported as refused; a disconnect drops them without a signal.
 */
#include "settingsexchange.h"

#include "base/debuglog.h"
#include "link/linklease.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"

#include <utility>

SettingsExchange::SettingsExchange(ScannerLink& link, ResponseDispatcher& replies, DebugLog& log,
                                   const QString& logName, QObject* parent)
    : QObject(parent), link_(link), log_(log), logName_(logName) {
  connect(&replies, &ResponseDispatcher::requestAnswered, this, &SettingsExchange::answered);
  // Lines a lost link never answers are not waited for.
  connect(&link, &ScannerLink::disconnecting, this, [this] {
    awaiting_.clear();
    refused_.clear();
  });
}

bool SettingsExchange::refuse(const QString& why) {
  refusal_ = why;
  log_.log(logName_ + QStringLiteral(": Refused: ") + why);
  return false;
}

bool SettingsExchange::send(Kind kind, const QString& what, const QStringList& lines) {
  if (!link_.radioConnected())
    return refuse(QStringLiteral("The scanner is not connected."));
  // Refused without queueing anything, so the lines already awaited stay pending.
  if (!link_.lease().claim(what))
    return refuse(link_.lease().busyMessage());
  refusal_.clear();
  // The link was free, so the scanner has had its time: lines still unanswered never will be.
  if (!awaiting_.isEmpty()) {
    refused_ << awaiting_;
    awaiting_.clear();
    Q_EMIT writeAnswered(std::exchange(refused_, {}));
  }
  link_.queueCommand(QStringLiteral("PRG"));
  for (const QString& line : lines) {
    link_.queueCommand(line);
    // A write (a line with values) is checked against the scanner's answer.
    if (kind == Kind::Write && line.contains(QLatin1Char(',')))
      awaiting_ << line;
  }
  link_.queueCommand(QStringLiteral("EPG"));
  link_.releaseWhenIdle(what);
  return true;
}

void SettingsExchange::answered(const QString& request, const QString& code,
                                const QString& payload) {
  // Answers to lines this exchange did not queue as writes are ignored; with duplicate lines, each
  // answer removes one copy.
  const qsizetype at = awaiting_.indexOf(request);
  if (at < 0)
    return;
  awaiting_.removeAt(at);
  // Any answer other than a payload of exactly OK counts as refused, so an NG payload is caught as
  // well as an ERR code.
  if (code == QLatin1String("ERR") || payload != QLatin1String("OK")) {
    log_.log(logName_ + QStringLiteral(": The scanner refused ") + request);
    refused_ << request;
  }
  if (awaiting_.isEmpty())
    Q_EMIT writeAnswered(std::exchange(refused_, {}));
}
