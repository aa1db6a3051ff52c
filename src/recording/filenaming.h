#pragma once

// Names recordings from a template ("<root>/%system%/%group%/%date%_%time%.%fmt%"). Every
// value that came from the scanner is cleaned of what could change the path (separators,
// "..", control characters, reserved device names), placeholders are replaced in one pass
// (a name that spells a placeholder stays text), and a name that would still leave the
// template's fixed root is refused.

#include <QDateTime>
#include <QString>

class DebugLog;

// What a recording is named after: the hit, or a made-up one for a quick recording.
struct RecordingSubject {
  QString system;
  QString group;
  QString channel;
  QString frequency; // as the hit holds it
  QString tgid;      // empty for a conventional hit
  QString modulation;
  int toneCode = 0;
  bool trunked = false;
  int signal = 0;
  int p25ErrorRate = 0;
  int p25Threshold = 0;
};

namespace filenaming {

// The cleaner for names in paths.
QString cleanName(const QString& text);
// The cleaner for other scanner values: like cleanName, but a decimal point stays.
QString cleanValue(const QString& text);

struct Name {
  QString path; // empty when refused
  QString groupPlaylistFolder;
  QString systemPlaylistFolder;
  QString error;
};

// audioCreateProperFilename: the recording's path for subject by templ ("/" or "\"
// separators; a relative template is taken under base), with extension for "%fmt%" and
// now for the dates.
Name audioCreateProperFilename(const RecordingSubject& subject, const QString& templ,
                               const QString& base, const QString& extension, const QDateTime& now,
                               DebugLog* log = nullptr);
// The part of a template before its first placeholder, up to its last separator.
QString fixedRoot(const QString& templ);
// path, or with "_1", "_2", ... before the extension when it is taken.
QString freePath(const QString& path);
// makeRawDir(): creates folder with its parents; false (logged) when it cannot.
bool makeRawDir(const QString& folder, DebugLog* log = nullptr);

} // namespace filenaming
