#pragma once

// The logs of the hits heard: the summary (one row per channel or talkgroup), the detail
// tree (one line per hit under its channel) and the time line. logHit() writes a finished
// hit to all three; the rest are the commands on them and their CSV form. Saving to files,
// the questions around it and the timers live elsewhere; this class only keeps the logs.

#include "detaillogmodel.h"
#include "files/settingsgroups.h"
#include "summarylogmodel.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class ChronoLog;
class DebugLog;
struct TVTLogHit;

class HitLog : public QObject {
  Q_OBJECT
public:
  explicit HitLog(DebugLog& log, QObject* parent = nullptr);
  ~HitLog() override;

  void applySettings(const LogSettings& settings) { settings_ = settings; }
  const LogSettings& settings() const { return settings_; }

  SummaryLogModel& summary() { return *summary_; }
  const SummaryLogModel& summary() const { return *summary_; }
  DetailLogModel& detail() { return *detail_; }
  const DetailLogModel& detail() const { return *detail_; }
  ChronoLog& chrono() { return *chrono_; }

  // Writes a finished hit to the summary, the detail log and, when it is on, the time line.
  // known: its classification, passed on to whoever keeps new hits.
  void logHit(const TVTLogHit& hit, int known = 0);
  // A recording was renamed or removed: its path is replaced in every line that names it.
  void logUpdateHit(const QString& oldText, const QString& newText);
  // Empties the summary and the detail log (the time line stays).
  void clearLog();
  // Removes summary row n, its detail group, and numbers the rest again.
  void logDelRenumber(int row);
  // Removes a detail line: a group line with its summary row, or a single entry. False, with
  // the reason, when the entry is the only one of its group.
  bool deleteDetail(int group, int entry, QString* error = nullptr);

  // The two logs as CSV text, header first.
  QString summaryCsv() const;
  QString detailCsv() const;
  // Replaces both logs by a summary CSV; returns how many lines had to be skipped.
  int loadSummary(const QString& text);

  // The detail group line a summary row belongs to.
  static QString groupLineOf(const SummaryRow& row);

  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

Q_SIGNALS:
  // A hit was written; isNew: its channel or talkgroup had no row yet.
  void hitWritten(const TVTLogHit& hit, bool isNew, int known);
  void cleared();

private:
  void log(const QString& message);
  QStringList entryFields(const TVTLogHit& hit, const QString& frequency) const;

  DebugLog& log_;
  LogSettings settings_;
  SummaryLogModel* summary_;
  DetailLogModel* detail_;
  ChronoLog* chrono_;
  int linkCounter_ = 0;
};
