#include "recordingwriter.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// The worker only opens or closes a file, or writes what is left in the queue; these are
// short blocking waits, so no event loop runs that could re-enter start() or stop().
constexpr int OpenLimitMs = 5000;
constexpr int StopLimitMs = 5000;

} // namespace

RecordingWriter::RecordingWriter(QObject* parent) : QObject(parent) {}

RecordingWriter::~RecordingWriter() {
  QString ignored;
  if (isRecording())
    stop(&ignored);
  // A worker that outlived its time limit still holds the encoder; it has been told to
  // drop its queue, so it ends once the file is closed.
  if (thread_)
    thread_->wait();
  delete thread_;
}

bool RecordingWriter::joinWorker(int limitMs) {
  if (thread_ && !thread_->wait(QDeadlineTimer(limitMs)))
    return false;
  delete thread_;
  thread_ = nullptr;
  return true;
}

bool RecordingWriter::start(const QString& path, const AudioFormat& format,
                            const EncoderOptions& options, QString* error) {
  if (isRecording()) {
    *error = QStringLiteral("A recording is already being written.");
    return false;
  }
  if (!joinWorker(0)) {
    *error = QStringLiteral("The previous recording is still being finished.");
    return false;
  }
  if (format.bytesPerFrame() <= 0) {
    *error = QStringLiteral("The recording has no audio format.");
    return false;
  }
  format_ = format;
  frames_ = 0;
  abandon_ = false;
  {
    QMutexLocker lock(&mutex_);
    queue_.clear();
    accepting_ = false;
    stopping_ = false;
    openDone_ = false;
    openOk_ = false;
    openError_.clear();
    endError_.clear();
  }
  thread_ = QThread::create([this, path, options] { run(path, options); });
  thread_->setObjectName(QStringLiteral("recording writer"));
  thread_->start();

  QMutexLocker lock(&mutex_);
  QDeadlineTimer deadline(OpenLimitMs);
  while (!openDone_)
    if (!opened_.wait(&mutex_, deadline))
      break;
  if (!openDone_) {
    // The open may still succeed later; the worker then finishes the file at once.
    stopping_ = true;
    workReady_.wakeAll();
    *error = QStringLiteral("%1 could not be created within %2 seconds.")
                 .arg(path)
                 .arg(OpenLimitMs / 1000);
    return false;
  }
  if (!openOk_) {
    *error = openError_;
    lock.unlock();
    joinWorker(StopLimitMs);
    return false;
  }
  accepting_ = true;
  recording_ = true;
  return true;
}

void RecordingWriter::push(const QByteArray& pcm) {
  if (pcm.isEmpty())
    return;
  QMutexLocker lock(&mutex_);
  if (!accepting_)
    return;
  queue_.push_back(pcm);
  workReady_.wakeOne();
}

bool RecordingWriter::stop(QString* error) {
  if (!isRecording()) {
    *error = QStringLiteral("No recording is being written.");
    return false;
  }
  recording_ = false;
  {
    QMutexLocker lock(&mutex_);
    accepting_ = false;
    stopping_ = true;
    workReady_.wakeAll();
  }
  if (!joinWorker(StopLimitMs)) {
    // Close what has been written rather than keep the caller waiting on a slow disk.
    abandon_ = true;
    *error = QStringLiteral("The recording could not be finished within %1 seconds; the rest "
                            "of its audio is lost.")
                 .arg(StopLimitMs / 1000);
    return false;
  }
  QMutexLocker lock(&mutex_);
  *error = endError_;
  return endError_.isEmpty();
}

void RecordingWriter::run(const QString& path, const EncoderOptions& options) {
  const std::unique_ptr<AudioEncoder> encoder = makeAudioEncoder(options);
  QString why;
  const bool opened = encoder->open(path, format_, &why);
  {
    QMutexLocker lock(&mutex_);
    openDone_ = true;
    openOk_ = opened;
    openError_ = why;
    opened_.wakeAll();
  }
  if (!opened)
    return;

  const int frameBytes = format_.bytesPerFrame();
  QByteArray carry; // the start of a frame split between two blocks
  bool broken = false;
  for (bool last = false; !last;) {
    std::deque<QByteArray> blocks;
    {
      QMutexLocker lock(&mutex_);
      while (queue_.empty() && !stopping_)
        workReady_.wait(&mutex_);
      blocks.swap(queue_);
      last = stopping_;
    }
    for (const QByteArray& block : blocks) {
      if (broken || abandon_)
        break;
      QByteArray data = carry.isEmpty() ? block : carry + block;
      const qint64 whole = data.size() - data.size() % frameBytes;
      carry = data.mid(whole);
      if (encoder->write(data.constData(), whole, &why)) {
        frames_ += whole / frameBytes;
        continue;
      }
      broken = true;
      {
        QMutexLocker lock(&mutex_);
        endError_ = why;
      }
      Q_EMIT failed(why);
    }
  }
  // Even after a failed write the file is finished, so what made it to disk can be played.
  const bool finished = encoder->finish(&why);
  QMutexLocker lock(&mutex_);
  if (!finished && endError_.isEmpty())
    endError_ = why;
}
