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
  if (m_thread)
    m_thread->wait();
  delete m_thread;
}

bool RecordingWriter::joinWorker(int limitMs) {
  if (m_thread && !m_thread->wait(QDeadlineTimer(limitMs)))
    return false;
  delete m_thread;
  m_thread = nullptr;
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
  m_format = format;
  m_frames = 0;
  m_abandon = false;
  {
    QMutexLocker lock(&m_mutex);
    m_queue.clear();
    m_accepting = false;
    m_stopping = false;
    m_openDone = false;
    m_openOk = false;
    m_openError.clear();
    m_endError.clear();
  }
  m_thread = QThread::create([this, path, options] { run(path, options); });
  m_thread->setObjectName(QStringLiteral("recording writer"));
  m_thread->start();

  QMutexLocker lock(&m_mutex);
  QDeadlineTimer deadline(OpenLimitMs);
  while (!m_openDone)
    if (!m_opened.wait(&m_mutex, deadline))
      break;
  if (!m_openDone) {
    // The open may still succeed later; the worker then finishes the file at once.
    m_stopping = true;
    m_workReady.wakeAll();
    *error = QStringLiteral("%1 could not be created within %2 seconds.")
                 .arg(path)
                 .arg(OpenLimitMs / 1000);
    return false;
  }
  if (!m_openOk) {
    *error = m_openError;
    lock.unlock();
    joinWorker(StopLimitMs);
    return false;
  }
  m_accepting = true;
  m_recording = true;
  return true;
}

void RecordingWriter::push(const QByteArray& pcm) {
  if (pcm.isEmpty())
    return;
  QMutexLocker lock(&m_mutex);
  if (!m_accepting)
    return;
  m_queue.push_back(pcm);
  m_workReady.wakeOne();
}

bool RecordingWriter::stop(QString* error) {
  if (!isRecording()) {
    *error = QStringLiteral("No recording is being written.");
    return false;
  }
  m_recording = false;
  {
    QMutexLocker lock(&m_mutex);
    m_accepting = false;
    m_stopping = true;
    m_workReady.wakeAll();
  }
  if (!joinWorker(StopLimitMs)) {
    // Close what has been written rather than keep the caller waiting on a slow disk.
    m_abandon = true;
    *error = QStringLiteral("The recording could not be finished within %1 seconds; the rest "
                            "of its audio is lost.")
                 .arg(StopLimitMs / 1000);
    return false;
  }
  QMutexLocker lock(&m_mutex);
  *error = m_endError;
  return m_endError.isEmpty();
}

void RecordingWriter::run(const QString& path, const EncoderOptions& options) {
  const std::unique_ptr<AudioEncoder> encoder = makeAudioEncoder(options);
  QString why;
  const bool opened = encoder->open(path, m_format, &why);
  {
    QMutexLocker lock(&m_mutex);
    m_openDone = true;
    m_openOk = opened;
    m_openError = why;
    m_opened.wakeAll();
  }
  if (!opened)
    return;

  const int frameBytes = m_format.bytesPerFrame();
  QByteArray carry; // the start of a frame split between two blocks
  bool broken = false;
  for (bool last = false; !last;) {
    std::deque<QByteArray> blocks;
    {
      QMutexLocker lock(&m_mutex);
      while (m_queue.empty() && !m_stopping)
        m_workReady.wait(&m_mutex);
      blocks.swap(m_queue);
      last = m_stopping;
    }
    for (const QByteArray& block : blocks) {
      if (broken || m_abandon)
        break;
      QByteArray data = carry.isEmpty() ? block : carry + block;
      const qint64 whole = data.size() - data.size() % frameBytes;
      carry = data.mid(whole);
      if (encoder->write(data.constData(), whole, &why)) {
        m_frames += whole / frameBytes;
        continue;
      }
      broken = true;
      {
        QMutexLocker lock(&m_mutex);
        m_endError = why;
      }
      Q_EMIT failed(why);
    }
  }
  // Even after a failed write the file is finished, so what made it to disk can be played.
  const bool finished = encoder->finish(&why);
  QMutexLocker lock(&m_mutex);
  if (!finished && m_endError.isEmpty())
    m_endError = why;
}
