#pragma once

// Saves the logs on a timer and clears them once a day. With overwrite on, a run of the
// program keeps one pair of files named after its start and rewrites them; otherwise each
// save makes a new pair. Every file is written whole or not at all, and a daily clear waits
// for a save that worked: a failure keeps the logs and says so.

#include "files/settingsgroups.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class DebugLog;
class HitLog;

class LogAutoSave : public QObject {
  Q_OBJECT
public:
  static constexpr int kTickMs = 60 * 1000; // one auto-save tick: the interval's unit
  static constexpr int kDailyTickMs = 20 * 1000;

  LogAutoSave(HitLog& logs, DebugLog& log, QObject* parent = nullptr);

  void applySettings(const LogSettings& settings) { settings_ = settings; }
  const LogSettings& settings() const { return settings_; }
  // The folder saves go to: the setting, or the program's own when it names none.
  QString folder() const;
  // logs/ in the program's data folder, made when first saved into.
  static QString programFolder();

  // The pair this run rewrites.
  QString summaryPath() const;
  QString detailPath() const;

  // Logs the names of the pair this run rewrites.
  void logPaths();
  // One tick of tmrAutoSave: saves when the interval has passed and auto-save is on.
  void autoSave();
  // Writes both logs now as auto-save would; false when either could not be written.
  bool saveNow();
  // One tick of the daily timer (appMaintenance()).
  void appMaintenance();

  QTimer tmrAutoSave;
  QTimer tmrDaily;
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // When this run started: names the overwritten pair.
  QDateTime started;

Q_SIGNALS:
  // A save or the daily clear failed; what the user should know.
  void problem(const QString& message);
  void saved(const QString& summaryPath, const QString& detailPath);

private:
  QString pathFor(const QString& log, const QString& stamp) const;
  // The folder is there (the program's own is made); logged either way.
  bool folderReady();
  bool saveStamped(const QString& stamp);
  bool savePair(const QString& summary, const QString& detail);
  void log(const QString& message);

  HitLog& logs_;
  DebugLog& log_;
  LogSettings settings_;
  int ticks_ = 0;
  bool doneToday_ = false;
};

// Writes text to path as UTF-8, whole or not at all; false with the reason otherwise.
bool writeLogFile(const QString& path, const QString& text, QString* error = nullptr);
