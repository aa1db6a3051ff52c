#pragma once

// The .m3u playlists of the recordings: one per system and one per group, in the folders the
// recording's template gives them. A recording is appended as one line; a list is never read
// and written back, so one that cannot be read loses nothing.

#include <QString>

class DebugLog;
struct RecordingSubject;

namespace playlists {

// updatePlaylist(): adds recording to the system's and the group's playlist. A folder the
// template does not give falls back to fallbackFolder (the template's fixed root).
void updatePlaylist(const RecordingSubject& subject, const QString& recording,
                    const QString& systemFolder, const QString& groupFolder,
                    const QString& fallbackFolder, DebugLog* log = nullptr);
// Appends one line to the playlist at path; false (logged) when it cannot.
bool appendLine(const QString& path, const QString& line, DebugLog* log = nullptr);

} // namespace playlists
