/*
 * Drives one recording at a time from a sample source into the RecordingWriter. audioOpen starts
 * the writer on a path, then builds a source from the factory and passes its PCM blocks to the
 * writer; stopRecording undoes this in reverse order and deletes a recording shorter than
 * minSeconds. A hit records into a private temporary file, and finishHitRecording then moves it to
 * the name its template gives and updates the playlists. A quick recording is named by the quick
 * template from the start, and it ends on a second quickRecord call or when the one-second timer
 * finds maxSeconds reached. current_, started_ and quick_ carry state between these calls.
 */
#include "recorder.h"

#include "base/debuglog.h"
#include "capturesource.h"
#include "playlists.h"
#include "recordingoptions.h"
#include "recordingwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

Recorder::Recorder(DebugLog& log, QObject* parent)
    : QObject(parent), log_(log), writer_(new RecordingWriter(this)) {
  // The default factory opens a CaptureSource on the settings' device; setSourceFactory can
  // replace it, and a factory may return null.
  makeSource_ = [](const RecordingSettings& s) {
    return std::make_unique<CaptureSource>(s.device);
  };
  // A write failure is logged and passed on with current_ in native separators; the writer still
  // counts as recording until stopRecording runs.
  connect(writer_, &RecordingWriter::failed, this, [this](const QString& why) {
    this->log(QStringLiteral("REC: Recording failed: ") + why);
    Q_EMIT failed(
        QStringLiteral("The recording %1 failed: %2").arg(QDir::toNativeSeparators(current_), why));
  });
  // A quick recording stops itself at the maximum duration; a hit's recording ends with
  // the hit, which monitoring cuts at the same maximum.
  quickLimit_.setInterval(1000);
  // The timer checks once a second, so a quick recording can run up to a second past its limit.
  // For example, with maxSeconds 60 and a start at 10:00:00, the tick at 10:01:00 gives 60 ≥ 60,
  // and quickRecord takes its stop branch.
  connect(&quickLimit_, &QTimer::timeout, this, [this] {
    if (quick_ && settings_.maxSeconds > 0 && started_.secsTo(now()) >= settings_.maxSeconds)
      quickRecord();
  });
}

Recorder::~Recorder() {
  // The source is stopped before the writer so that no block reaches the writer after it stops;
  // the writer's error is dropped.
  if (isRecording()) {
    QString error;
    if (source_)
      source_->stop();
    writer_->stop(&error);
  }
}

void Recorder::log(const QString& message) {
  log_.log(message);
}

void Recorder::applySettings(const RecordingSettings& settings) {
  settings_ = settings;
  setStatus();
}

void Recorder::setAudioAvailable(bool available) {
  audioAvailable_ = available;
  setStatus();
}

bool Recorder::isRecording() const {
  return writer_->isRecording();
}

QString Recorder::extension() const {
  return formatExtension(recordingoptions::format(settings_));
}

QString Recorder::statusText() const {
  if (!audioAvailable_)
    return QStringLiteral("Record Status: Audio functionality disabled");
  if (!isRecording())
    return QStringLiteral("Record Status: Idle");
  return QStringLiteral("Record Status: Recording (%1 / %2)").arg(sourceName_, extension());
}

void Recorder::setStatus() {
  Q_EMIT statusChanged(statusText());
}

// The folder is made on first use and made again if it became invalid. On failure this returns an
// empty string and sets *error, so error must not be null.
QString Recorder::temporaryFile(QString* error) {
  // A folder of the program's own (only this user may enter it) for the recordings in
  // progress, with a fresh file for each.
  if (!temporary_ || !temporary_->isValid())
    temporary_ = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("vantor-recording-XXXXXX")));
  if (!temporary_->isValid()) {
    *error = QStringLiteral("No temporary folder could be made for recordings: ") +
             temporary_->errorString();
    return {};
  }
  QTemporaryFile file(
      QDir(temporary_->path()).filePath(QStringLiteral("vantor_audio_XXXXXX.") + extension()));
  file.setAutoRemove(false);
  if (!file.open()) {
    *error =
        QStringLiteral("No temporary file could be made for the recording: ") + file.errorString();
    return {};
  }
  // The encoder makes the file itself and never replaces one: the name is kept, the empty
  // file goes. Nobody else can take the name meanwhile, the folder being ours alone.
  const QString name = file.fileName();
  // Only the empty placeholder is removed; the returned name stays inside the private folder.
  file.remove();
  return name;
}

bool Recorder::audioOpen(const QString& path, QString* error) {
  QString why;
  // Every failure after the checks below goes through here. It stops and drops the source, stops
  // the writer if it started, and removes the partial file. It sets *error only when error is not
  // null, and always returns false.
  const auto fail = [&](const QString& reason) {
    log(QStringLiteral("REC: Could not start recording! (") + reason + QLatin1Char(')'));
    if (source_)
      source_->stop();
    source_.reset();
    if (writer_->isRecording())
      writer_->stop(&why);
    QFile::remove(path);
    if (error)
      *error = reason;
    setStatus();
    return false;
  };
  // When audio is off or a recording is already running, this refuses without touching *error, so
  // callers see false with the error unchanged.
  if (!audioAvailable_ || isRecording()) {
    setStatus();
    return false;
  }
  // current_ is set before the writer starts so that a failure signal names this path.
  current_ = path;
  log(QStringLiteral("REC: Recording started (") + path + QLatin1Char(')'));
  const AudioFormat format = recordingoptions::captureFormat(settings_);
  const EncoderOptions options = recordingoptions::encoderOptions(settings_);
  if (options.format == EncoderOptions::Format::Wav)
    log(QStringLiteral("audioOpen(): This is a PCM encoded file, ") + path);
  // The writer opens first so that the source's first block already has a file to go to.
  if (!writer_->start(path, format, options, &why)) {
    log(QStringLiteral("audioTCP(): Failed"));
    return fail(why);
  }
  source_ = makeSource_(settings_);
  if (!source_)
    return fail(QStringLiteral("No sound input is set up."));
  sourceName_ = source_->name();
  // The sink captures the writer pointer, not this, and runs on the source's own thread; push()
  // only queues the block.
  RecordingWriter* writer = writer_;
  if (!source_->start(
          format, [writer](const QByteArray& pcm) { writer->push(pcm); }, &why))
    return fail(why);
  // started_ is set only once both halves are running; the minimum and maximum duration checks
  // measure from it.
  started_ = now();
  if (quick_)
    quickLimit_.start();
  setStatus();
  Q_EMIT recordingChanged(true);
  return true;
}

void Recorder::stopRecording() {
  // The limit timer is stopped even when nothing is recording, so no stale tick can follow.
  quickLimit_.stop();
  if (!isRecording())
    return;
  if (source_)
    source_->stop();
  source_.reset();
  QString error;
  // A failed stop is only logged; the file is still announced as the last recording, because the
  // writer finishes whatever it managed to write.
  if (!writer_->stop(&error))
    log(QStringLiteral("REC: Could not stop recording, driver problem? (") + error +
        QLatin1Char(')'));
  log(QStringLiteral("REC: Recording stopped (") + current_ + QLatin1Char(')'));
  Q_EMIT lastRecordingChanged(current_, true);
  setStatus();
  Q_EMIT recordingChanged(false);
  // For example, with minSeconds 3, a start at 10:00:00 and a stop at 10:00:02 give 2 < 3, so the
  // file is deleted. Listeners are then sent "(Deleted)" as not playable, and the file's logged
  // name becomes "Deleted".
  if (settings_.minSeconds > 0 && started_.secsTo(now()) < settings_.minSeconds) {
    log(QStringLiteral("REC: Recording just completed is less than the minimum duration, "
                       "deleting..."));
    if (QFile::remove(current_)) {
      Q_EMIT lastRecordingChanged(QStringLiteral("(Deleted)"), false);
      Q_EMIT audioRenamed(current_, QStringLiteral("Deleted"));
      log(QStringLiteral("REC: Deleted short recording (") + current_ + QLatin1Char(')'));
    } else {
      log(QStringLiteral("REC: Could not delete short recording (") + current_ + QLatin1Char(')'));
    }
  }
}

bool Recorder::startHitRecording(QString* file, QString* error) {
  // The error is cleared first so that false with an empty error means hits are not being
  // recorded, as opposed to a failed start.
  error->clear();
  if (!settings_.recordHits || !audioAvailable_ || quick_ || isRecording())
    return false;
  const QString path = temporaryFile(error);
  if (path.isEmpty())
    return false;
  if (!audioOpen(path, error))
    return false;
  *file = path;
  return true;
}

void Recorder::finishHitRecording(const RecordingSubject& subject, const QString& file) {
  // Only the file this recorder is writing right now is handled; a quick recording, or a hit whose
  // recording has already ended, is left alone.
  if (!isRecording() || quick_ || file != current_) {
    log(QStringLiteral("updatePlaylist(): skipped, disabled"));
    return;
  }
  stopRecording();
  if (!QFileInfo::exists(file))
    log(QStringLiteral("logHit(): File (") + file + QStringLiteral(") has been deleted!"));
  log(QStringLiteral("logHit(): continuining processing with filename: ") + file);
  // stopRecording may just have deleted the file as too short, in which case nothing is moved.
  if (!QFileInfo::exists(file)) {
    log(QStringLiteral("logHit(): File does not seem to exist..."));
    return;
  }
  const QString templ = subject.trunked
                            ? recordingoptions::trunkedTemplate(settings_, recordingsFolder_)
                            : recordingoptions::conventionalTemplate(settings_, recordingsFolder_);
  filenaming::Name name = filenaming::audioCreateProperFilename(subject, templ, recordingsFolder_,
                                                                extension(), now(), &log_);
  // Default settings give the conventional template's default under recordingsFolder_, so the
  // second naming call uses the default hit template.
  if (name.path.isEmpty()) {
    // The template itself leads out of its folder: the recording goes where the default
    // template puts it, and the user is told why.
    Q_EMIT failed(name.error);
    name = filenaming::audioCreateProperFilename(
        subject, recordingoptions::conventionalTemplate({}, recordingsFolder_), recordingsFolder_,
        extension(), now(), &log_);
  }
  const QString target = filenaming::freePath(name.path);
  log(QStringLiteral("logHit(): Moving recorded file to add tone code (f: ") + file +
      QStringLiteral(", t: ") + target + QLatin1Char(')'));
  // The target folder is made first. If the rename fails, the file is copied and then the
  // temporary file is removed; the && chain stops at the first step that fails.
  const bool moved =
      filenaming::makeRawDir(QFileInfo(target).absolutePath(), &log_) &&
      (QFile::rename(file, target) || (QFile::copy(file, target) && QFile::remove(file)));
  if (!moved) {
    log(QStringLiteral("logHit(): Unable to rename file (already deleted?)!"));
    return;
  }
  // From here on, currentFile() names the kept file rather than the temporary one.
  current_ = target;
  Q_EMIT lastRecordingChanged(target, true);
  Q_EMIT audioRenamed(file, target);
  if (settings_.playlists)
    playlists::updatePlaylist(subject, target, name.systemPlaylistFolder, name.groupPlaylistFolder,
                              filenaming::fixedRoot(templ), &log_);
}

bool Recorder::quickRecord(QString* error) {
  if (!isRecording() && audioAvailable_) {
    // quick_ is set before audioOpen so that audioOpen starts the limit timer, and cleared again
    // on every failure.
    quick_ = true;
    log(QStringLiteral("quickRecord(): About to start recording"));
    RecordingSubject scratch;
    scratch.system = scratch.group = scratch.channel = QStringLiteral("QuickRecord");
    scratch.modulation = QStringLiteral("FM");
    const QString templ = recordingoptions::quickTemplate(settings_, recordingsFolder_);
    const filenaming::Name name = filenaming::audioCreateProperFilename(
        scratch, templ, recordingsFolder_, extension(), now(), &log_);
    // why starts as the template's own error, and audioOpen overwrites it if that step fails. A
    // failure with no reason at all can only come from makeRawDir, hence the generic folder
    // message.
    QString why = name.error;
    if (name.path.isEmpty() ||
        !filenaming::makeRawDir(QFileInfo(name.path).absolutePath(), &log_) ||
        !audioOpen(filenaming::freePath(name.path), &why)) {
      quick_ = false;
      if (error)
        *error =
            why.isEmpty() ? QStringLiteral("The quick recording's folder could not be made.") : why;
      return false;
    }
    return true;
  }
  // This branch is also taken when audio is off and nothing is recording; stopRecording then
  // returns at once, and false comes back with *error untouched.
  quick_ = false;
  stopRecording();
  log(QStringLiteral("quickRecord(): Recording stopped!"));
  return false;
}
