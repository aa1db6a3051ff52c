/*
 * Keeps macros in a SettingsBackend and records and runs them on a ScannerLink. read(), write()
 * and erase() each work on one key's group. append(), replace() and remove() build on them and end
 * with sync(). MacroCount, held between 0 and 100, sets which keys load() visits. MacroRecorder
 * collects the queued KEY lines between startRecording() and stopRecording(), and run() queues a
 * macro's valid commands.
 */
#include "macros.h"

#include "base/debuglog.h"
#include "files/settingsbackend.h"
#include "link/scannerlink.h"

#include <optional>
#include <utility>

namespace {

const QString kCount = QStringLiteral("Macro/MacroCount");

QString group(int key) {
  return QStringLiteral("Macro/Macro%1/").arg(key);
}

bool isPrintableAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() > 126)
      return false;
  return true;
}

int count(const SettingsBackend& backend) {
  bool ok = false;
  const int n = backend.value(kCount).toInt(&ok);
  // A missing or non-numeric count reads as 0, and 250 reads as 100.
  return ok ? qBound(0, n, macros::kMostMacros) : 0;
}

void erase(SettingsBackend& backend, int key) {
  const QString prefix = group(key);
  backend.remove(prefix + QStringLiteral("MacroName"));
  backend.remove(prefix + QStringLiteral("CommandCount"));
  // Command lines beyond the count of a damaged entry go too.
  for (int i = 0; i < macros::kMostCommands; ++i)
    if (backend.contains(prefix + QStringLiteral("Command%1").arg(i)))
      backend.remove(prefix + QStringLiteral("Command%1").arg(i));
}

void write(SettingsBackend& backend, int key, const Macro& macro) {
  const QString prefix = group(key);
  backend.setValue(prefix + QStringLiteral("MacroName"), macro.name);
  // Only the first 500 commands are stored.
  const QStringList commands = macro.commands.mid(0, macros::kMostCommands);
  backend.setValue(prefix + QStringLiteral("CommandCount"), int(commands.size()));
  for (int i = 0; i < commands.size(); ++i)
    backend.setValue(prefix + QStringLiteral("Command%1").arg(i), commands[i]);
}

std::optional<Macro> read(const SettingsBackend& backend, int key) {
  const QString prefix = group(key);
  if (!backend.contains(prefix + QStringLiteral("MacroName")))
    return std::nullopt;
  Macro m;
  m.name = backend.value(prefix + QStringLiteral("MacroName")).toString();
  bool ok = false;
  const int n = backend.value(prefix + QStringLiteral("CommandCount")).toInt(&ok);
  // A missing or out-of-range CommandCount rejects the whole macro. A missing Command line reads
  // as an empty string, which load() then drops as invalid.
  if (!ok || n < 0 || n > macros::kMostCommands)
    return std::nullopt;
  for (int i = 0; i < n; ++i)
    m.commands << backend.value(prefix + QStringLiteral("Command%1").arg(i)).toString();
  return m;
}

} // namespace

namespace macros {

bool isValidCommand(const QString& command) {
  return !command.isEmpty() && command.size() <= kLongestCommand && isPrintableAscii(command);
}

bool isValidName(const QString& name) {
  // An empty name passes, because only the length and the characters are checked.
  return name.size() <= kLongestName && isPrintableAscii(name);
}

QList<StoredMacro> load(const SettingsBackend& backend, DebugLog& log) {
  QList<StoredMacro> out;
  const int n = count(backend);
  // Unreadable keys are skipped but not renumbered, so StoredMacro::key still names the settings
  // group.
  for (int key = 0; key < n; ++key) {
    std::optional<Macro> m = read(backend, key);
    if (!m) {
      log.log(QStringLiteral("macros: Macro%1 is missing or damaged, skipped").arg(key));
      continue;
    }
    if (!isValidName(m->name)) {
      log.log(QStringLiteral("macros: Macro%1 has a name that is not text, skipped").arg(key));
      continue;
    }
    QStringList valid;
    for (const QString& c : m->commands) {
      if (isValidCommand(c))
        valid << c;
      else
        log.log(QStringLiteral("macros: Macro%1 command skipped, not one line of text").arg(key));
    }
    // The macro is kept even when every one of its commands was dropped.
    m->commands = valid;
    out << StoredMacro{key, *m};
  }
  return out;
}

int append(SettingsBackend& backend, const Macro& macro) {
  const int key = count(backend);
  // Returns -1 once 100 macros are stored.
  if (key >= kMostMacros)
    return -1;
  // Erasing first clears any Command lines left at this key, so none past the new count survive.
  erase(backend, key);
  write(backend, key, macro);
  backend.setValue(kCount, key + 1);
  backend.sync();
  return key;
}

void replace(SettingsBackend& backend, int key, const Macro& macro) {
  if (key < 0 || key >= count(backend))
    return;
  // Erasing before writing means a shorter macro leaves no old commands behind.
  erase(backend, key);
  write(backend, key, macro);
  backend.sync();
}

void remove(SettingsBackend& backend, int key) {
  const int n = count(backend);
  if (key < 0 || key >= n)
    return;
  erase(backend, key);
  // For example, with 3 macros, remove(0) moves 1 to 0 and 2 to 1, then sets the count to 2. A
  // later macro that cannot be read is erased and not rewritten, which leaves its new slot empty
  // for load() to skip.
  for (int later = key + 1; later < n; ++later) {
    const std::optional<Macro> m = read(backend, later);
    erase(backend, later);
    if (m)
      write(backend, later - 1, *m);
  }
  backend.setValue(kCount, n - 1);
  backend.sync();
}

} // namespace macros

MacroRecorder::MacroRecorder(ScannerLink& link, DebugLog& log, QObject* parent)
    : QObject(parent), link_(link), log_(log) {
  connect(&link, &ScannerLink::commandQueued, this, &MacroRecorder::commandQueued);
}

void MacroRecorder::startRecording() {
  recorded_.clear();
  recording_ = true;
  Q_EMIT recordingChanged(true);
}

QStringList MacroRecorder::stopRecording() {
  recording_ = false;
  Q_EMIT recordingChanged(false);
  // Hands over the list and leaves recorded_ empty in one step.
  return std::exchange(recorded_, {});
}

void MacroRecorder::commandQueued(const QString& line) {
  // Only lines that start with KEY are kept, up to 500, the most write() would store.
  if (recording_ && line.startsWith(QLatin1String("KEY")) &&
      recorded_.size() < macros::kMostCommands)
    recorded_ << line;
}

int MacroRecorder::run(const Macro& macro) {
  // Returns 0 and queues nothing when no scanner is connected.
  if (!link_.radioConnected())
    return 0;
  // running_ is kept apart from recorded_, so lines that commandQueued adds during the loop below
  // never change the list being iterated.
  running_.clear();
  for (const QString& c : macro.commands)
    if (macros::isValidCommand(c))
      running_ << c;
  int queued = 0;
  for (const QString& c : std::as_const(running_))
    queued += link_.queueCommand(c) ? 1 : 0;
  log_.log(QStringLiteral("runMacro(): %1, %2 commands").arg(macro.name).arg(queued));
  return queued;
}
