#pragma once

// Which recordings may be opened with the desktop's player: an existing .mp3, .ogg or .wav
// file, as a local-file address. Anything else (a log row from elsewhere, "Deleted") is not.

#include <QString>
#include <QUrl>
#include <optional>

std::optional<QUrl> playableRecording(const QString& path);
