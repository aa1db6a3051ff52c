#pragma once

// The log commands that deal with files and the user: save the summary or the detail log,
// open a saved summary, and clear both, with their questions and messages.

#include <QString>

class DebugLog;
class HitLog;
class ProgrammingStore;
class Prompter;

class LogFiles {
public:
  LogFiles(HitLog& logs, ProgrammingStore& store, Prompter& prompter, DebugLog& log)
      : logs_(logs), store_(store), prompter_(prompter), log_(log) {}

  // Asks for a file and writes the log there; false when cancelled or not written.
  bool saveSummary();
  bool saveDetail();
  // logLoad(): replaces both logs by a saved summary.
  bool logLoad();
  // clearLog() after asking.
  bool clearLog();

  // The part of each that works on a path, for the command line and tests.
  bool saveTo(const QString& path, const QString& text);
  bool loadFrom(const QString& path);

private:
  bool save(const QString& caption, const QString& text);
  // Reads a summary file into the logs; the caller holds the programming busy.
  bool load(const QString& path);

  HitLog& logs_;
  ProgrammingStore& store_;
  Prompter& prompter_;
  DebugLog& log_;
};
