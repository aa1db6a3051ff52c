#pragma once

// Macros: named runs of key commands, recorded from what the program queues and replayed
// through the queue. They are kept in the settings' "Macro" group as "MacroCount" and one
// group "Macro<n>" per macro with "MacroName", "CommandCount" and "Command0", "Command1", ...
// What is read back is checked: a macro or command that is not what this program writes is
// skipped and logged, never sent.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class DebugLog;
class ScannerLink;
class SettingsBackend;

struct Macro {
  QString name;
  QStringList commands;
};

// A macro as kept: its number (the n of "Macro<n>") and contents.
struct StoredMacro {
  int key = 0;
  Macro macro;
};

namespace macros {

constexpr int kMostMacros = 100;
constexpr int kMostCommands = 500;
constexpr int kLongestCommand = 64;
constexpr int kLongestName = 64;

// One line of printable ASCII, not empty and not too long.
bool isValidCommand(const QString& command);
bool isValidName(const QString& name);

// The macros kept, in key order; missing or broken ones are skipped.
QList<StoredMacro> load(const SettingsBackend& backend, DebugLog& log);
// Adds a macro after the last; its key.
int append(SettingsBackend& backend, const Macro& macro);
// Writes a macro's key afresh.
void replace(SettingsBackend& backend, int key, const Macro& macro);
// Removes a macro; the later ones move down a number.
void remove(SettingsBackend& backend, int key);

} // namespace macros

// Records the key commands the program queues, and runs macros. A macro run keeps its own
// list, so running one while recording adds its keys to the recording and loses nothing.
class MacroRecorder : public QObject {
  Q_OBJECT
public:
  MacroRecorder(ScannerLink& link, DebugLog& log, QObject* parent = nullptr);

  bool isRecording() const { return recording_; }
  void startRecording();
  // Stops and hands over what was recorded.
  QStringList stopRecording();
  const QStringList& recorded() const { return recorded_; }

  // Queues a macro's valid commands in order while a scanner is connected; how many.
  int run(const Macro& macro);

Q_SIGNALS:
  void recordingChanged(bool recording);

private:
  void commandQueued(const QString& line);

  ScannerLink& link_;
  DebugLog& log_;
  bool recording_ = false;
  QStringList recorded_;
  QStringList running_;
};
