#pragma once

// Writes one recording at a time on a worker thread of its own. The capture thread hands
// PCM blocks to push(), which only queues them; the worker encodes and writes, so neither
// the capture nor the GUI thread ever waits for the encoder or the disk.

#include "audioencoder.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <memory>

class QThread;

class RecordingWriter : public QObject {
  Q_OBJECT
public:
  explicit RecordingWriter(QObject* parent = nullptr);
  ~RecordingWriter() override;

  // Opens the file on the worker thread and waits for that; false with the reason when
  // the encoder refuses the settings or the file cannot be made.
  bool start(const QString& path, const AudioFormat& format, const EncoderOptions& options,
             QString* error);
  // Queues a block of PCM in the started format; callable from any thread. Blocks need not
  // hold whole frames. Ignored when not recording.
  void push(const QByteArray& pcm);
  // Writes what is queued, finishes the file and waits for that (a few seconds at most).
  // False with the reason when a write failed during the recording or the file could not
  // be finished.
  bool stop(QString* error);

  // From a successful start() to stop(), a failed write included.
  bool isRecording() const { return recording_.load(); }
  // Frames encoded and written so far; callable from any thread.
  qint64 framesWritten() const { return frames_.load(); }

Q_SIGNALS:
  // A write failed during the recording; sent once, from the worker thread. Later blocks
  // are dropped until stop().
  void failed(const QString& why);

private:
  void run(const QString& path, const EncoderOptions& options);
  // Waits for the worker to end, or forgets it once it has.
  bool joinWorker(int limitMs);

  QThread* thread_ = nullptr;
  AudioFormat format_;
  std::atomic<bool> recording_{false};
  std::atomic<qint64> frames_{0};
  // Set when stop() gave up waiting: the worker drops what is left and closes the file.
  std::atomic<bool> abandon_{false};

  // Guarded by mutex_.
  QMutex mutex_;
  QWaitCondition workReady_;
  QWaitCondition opened_;
  std::deque<QByteArray> queue_;
  bool accepting_ = false;
  bool stopping_ = false;
  bool openDone_ = false;
  bool openOk_ = false;
  QString openError_;
  QString endError_;
};
