#pragma once

// Records hits and quick recordings: one recording at a time, from a sample source through
// the recording writer into a private temporary file, then (for a hit) moved to the name its
// template gives, added to the playlists, and named in the logs. Too-short recordings are
// deleted. Everything here runs on the GUI thread; the audio never does.

#include "audioencoder.h"
#include "filenaming.h"
#include "files/settingsgroups.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class DebugLog;
class QTemporaryDir;
class RecordingWriter;
class SampleSource;

class Recorder : public QObject {
  Q_OBJECT
public:
  using SourceFactory = std::function<std::unique_ptr<SampleSource>(const RecordingSettings&)>;

  Recorder(DebugLog& log, QObject* parent = nullptr);
  ~Recorder() override;

  void applySettings(const RecordingSettings& settings);
  const RecordingSettings& settings() const { return settings_; }
  // Off when the program runs without audio: nothing is ever recorded.
  void setAudioAvailable(bool available);
  bool audioAvailable() const { return audioAvailable_; }
  // Where audio comes from (the sound card unless told otherwise).
  void setSourceFactory(SourceFactory factory) { makeSource_ = std::move(factory); }
  // The folder relative and default templates are under.
  void setRecordingsFolder(const QString& folder) { recordingsFolder_ = folder; }
  QString recordingsFolder() const { return recordingsFolder_; }

  // audioOpen(): starts recording into path; false with the reason when it cannot.
  bool audioOpen(const QString& path, QString* error = nullptr);
  // Stops the recording in progress; one shorter than the minimum is deleted.
  void stopRecording();

  // A hit starts: true with the file it records into; false with an empty error when hits
  // are not being recorded (switched off, or a quick recording runs), with the reason when
  // the recording could not start.
  bool startHitRecording(QString* file, QString* error);
  // The hit has been logged with file as its audio: stop, name, move, playlists.
  void finishHitRecording(const RecordingSubject& subject, const QString& file);
  // quickRecord(): starts a quick recording, or stops the one in progress. True while one runs.
  bool quickRecord(QString* error = nullptr);

  bool isRecording() const;
  bool isQuickRecording() const { return quick_; }
  // The file being written, then the last one kept.
  QString currentFile() const { return current_; }
  QString statusText() const;

  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

Q_SIGNALS:
  // A recording's path changed in the logs' eyes (moved, or "Deleted").
  void audioRenamed(const QString& oldText, const QString& newText);
  void statusChanged(const QString& text);
  // The last recording to play: its path, or "(Deleted)" with playable false.
  void lastRecordingChanged(const QString& path, bool playable);
  void recordingChanged(bool recording);
  // A recording failed part-way (the disk filled up, the input went away).
  void failed(const QString& message);

private:
  QString temporaryFile(QString* error);
  QString extension() const;
  void log(const QString& message);
  void setStatus();

  DebugLog& log_;
  RecordingSettings settings_;
  bool audioAvailable_ = true;
  SourceFactory makeSource_;
  QString recordingsFolder_;
  std::unique_ptr<QTemporaryDir> temporary_;
  std::unique_ptr<SampleSource> source_;
  RecordingWriter* writer_;
  QString current_;
  QString sourceName_;
  QDateTime started_;
  bool quick_ = false;
  QTimer quickLimit_;
};
