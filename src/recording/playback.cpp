/*
 * Turns a trimmed path to an existing .mp3, .ogg or .wav file into a local-file URL.
 */
#include "playback.h"

#include <QFileInfo>

std::optional<QUrl> playableRecording(const QString& path) {
  const QFileInfo info(path.trimmed());
  // Lowercasing lets ".MP3" match too.
  const QString suffix = info.suffix().toLower();
  if (path.trimmed().isEmpty() || !info.isFile() ||
      (suffix != QLatin1String("mp3") && suffix != QLatin1String("ogg") &&
       suffix != QLatin1String("wav")))
    return std::nullopt;
  return QUrl::fromLocalFile(info.absoluteFilePath());
}
