/*
 * Appends a recording's path to a per-system and a per-group .m3u playlist. updatePlaylist cleans
 * the system and group names, picks each list's folder or the fallback, and passes each line to
 * appendLine. appendLine creates the folder and appends the line to the list.
 */
#include "playlists.h"

#include "base/debuglog.h"
#include "filenaming.h"

#include <QDir>
#include <QFile>

namespace playlists {

namespace {

void log(DebugLog* log, const QString& message) {
  if (log)
    log->log(message);
}

} // namespace

bool appendLine(const QString& path, const QString& line, DebugLog* debug) {
  QFile file(path);
  // The folder is made first so a list in a new folder can be created; Append mode adds to the end
  // without reading the existing lines.
  if (!filenaming::makeRawDir(QFileInfo(path).absolutePath(), debug) ||
      !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    log(debug, QStringLiteral("updatePlaylist(%1): could not save!").arg(path));
    return false;
  }
  // Each entry is UTF-8 ending in a newline, so each recording takes one line.
  const QByteArray bytes = line.toUtf8() + '\n';
  if (file.write(bytes) != bytes.size()) {
    log(debug, QStringLiteral("updatePlaylist(%1): could not save!").arg(path));
    return false;
  }
  return true;
}

void updatePlaylist(const RecordingSubject& subject, const QString& recording,
                    const QString& systemFolder, const QString& groupFolder,
                    const QString& fallbackFolder, DebugLog* debug) {
  // Empty names become "No System" or "No Group" before cleaning, so a hit without them still gets
  // a named list.
  const QString system = filenaming::cleanName(
      subject.system.isEmpty() ? QStringLiteral("No System") : subject.system);
  const QString group =
      filenaming::cleanName(subject.group.isEmpty() ? QStringLiteral("No Group") : subject.group);
  log(debug,
      QStringLiteral("updatePlaylist(r): grp: ") + group + QStringLiteral(", sys: ") + system);
  const auto folder = [&](const QString& given) {
    return given.isEmpty() ? fallbackFolder : given;
  };
  const QString systemList = QDir(folder(systemFolder)).filePath(system + QStringLiteral(".m3u"));
  log(debug, QStringLiteral("updatePlaylist(r): SystemPlaylist: ") + systemList);
  // The result is ignored: a failed system list does not stop the group list, and appendLine has
  // already logged the failure.
  appendLine(systemList, QDir::toNativeSeparators(recording), debug);
  const QString groupList = QDir(folder(groupFolder)).filePath(group + QStringLiteral(".m3u"));
  log(debug, QStringLiteral("updatePlaylist(r): GroupPlaylist: ") + groupList);
  appendLine(groupList, QDir::toNativeSeparators(recording), debug);
}

} // namespace playlists
