#pragma once

// What the user does with a log row: find it in the programming, add it there, lock its
// frequency out on the scanner, or take its frequency for tuning and the quick presets.

#include <QString>
#include <QVector>
#include <optional>

class DebugLog;
class HitLog;
class ProgrammingStore;
class ScannerLink;
struct ScannerModel;
struct SummaryRow;

struct LogTuneTarget {
  QString frequency; // scanner form
  QString modulation;
  QString name; // for a preset
};

struct LogAddTarget {
  qint32 systemIndex = 0;
  QString systemName;
  QVector<QPair<qint32, QString>> groups; // index, name
};

class LogCommands {
public:
  LogCommands(HitLog& logs, ProgrammingStore& store, ScannerLink& link, const ScannerModel& model,
              DebugLog& log)
      : logs_(logs), store_(store), link_(link), model_(model), log_(log) {}

  // The frequency of summary row n, for tuning (logClick()) or a preset (slogClick());
  // nothing for a talkgroup.
  std::optional<LogTuneTarget> summaryTune(int row, bool forPreset) const;
  // The same from a detail line (dlogClick()): an entry, or a group line for a preset.
  std::optional<LogTuneTarget> detailTune(int group, int entry, bool forPreset) const;

  // Where summary row n is programmed: the system and group indexes.
  std::optional<QPair<qint32, qint32>> findInProgramming(int row) const;
  // The systems and groups a row can be added to.
  QVector<LogAddTarget> addTargets(int row) const;
  // Adds row n to that group as a channel or a talkgroup; the new record's place.
  int addToProgramming(int row, qint32 systemIndex, qint32 groupIndex);

  // Locks the frequency out on the scanner (LOF inside programming mode). False, with the
  // reason, when it cannot; a talkgroup is ignored (and true).
  bool logLockout(const QString& frequency, QString* error = nullptr);
  // The frequency of a summary row or a detail line (display form).
  QString summaryFrequency(int row) const;
  QString detailFrequency(int group, int entry) const;

private:
  // A display frequency the model can receive, in the scanner's form.
  std::optional<QString> scannerForm(const QString& frequency) const;

  HitLog& logs_;
  ProgrammingStore& store_;
  ScannerLink& link_;
  const ScannerModel& model_;
  DebugLog& log_;
};
