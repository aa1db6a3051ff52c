/*
 * Records from a sound-card input by running a QAudioSource on a thread of its own. CaptureSource
 * picks the device, creates a CaptureWorker, moves it to that thread and blocks until the worker
 * has opened the input there. stop() likewise closes and deletes the worker on that thread before
 * ending the thread. The input writes into a SinkDevice, which turns each block into the signed
 * PCM of AudioFormat and passes it to the sink on the capture thread.
 */
#include "capturesource.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>

namespace {

// 0 or below means the default input; n picks entry n - 1 of the input list, e.g. 3 with only two
// inputs gives a null device, which start() reports.
QAudioDevice inputDevice(int device) {
  if (device <= 0)
    return QMediaDevices::defaultAudioInput();
  const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
  return device - 1 < inputs.size() ? inputs[device - 1] : QAudioDevice();
}

// Takes what the input writes and hands it on as our PCM: 8-bit samples signed, 24-bit
// samples (captured as 32-bit) cut to three bytes.
class SinkDevice : public QIODevice {
public:
  SinkDevice(SampleSource::Sink sink, int bits) : sink_(std::move(sink)), bits_(bits) {
    open(QIODevice::WriteOnly);
  }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    QByteArray block;
    if (bits_ == 8) {
      block = QByteArray(data, size);
      // Flipping the top bit turns unsigned 8-bit samples into signed ones, e.g. 128 (silence)
      // becomes 0.
      for (char& c : block)
        c = char(quint8(c) ^ 0x80);
    } else if (bits_ == 24) {
      // Each 32-bit little-endian sample keeps its upper three bytes and drops the lowest one; a
      // trailing group shorter than four bytes is dropped.
      block.reserve(size / 4 * 3);
      for (qint64 i = 0; i + 3 < size; i += 4)
        block.append(data + i + 1, 3);
    } else {
      block = QByteArray(data, size);
    }
    sink_(block);
    // The whole block is reported as taken, so the input never holds data back for this device.
    return size;
  }

private:
  SampleSource::Sink sink_;
  int bits_;
};

} // namespace

// Lives on the capture thread: the input and its sink are made, run and destroyed there.
class CaptureWorker : public QObject {
public:
  bool open(const QAudioDevice& device, const AudioFormat& format, SampleSource::Sink sink,
            QString* error) {
    QAudioFormat wanted;
    wanted.setSampleRate(format.sampleRate);
    wanted.setChannelCount(format.channels);
    // 24 and 32 bits are both captured as Int32; SinkDevice cuts 24-bit samples back to three
    // bytes.
    switch (format.bitsPerSample) {
    case 8:
      wanted.setSampleFormat(QAudioFormat::UInt8);
      break;
    case 16:
      wanted.setSampleFormat(QAudioFormat::Int16);
      break;
    default:
      wanted.setSampleFormat(QAudioFormat::Int32);
    }
    if (!device.isFormatSupported(wanted)) {
      *error = QStringLiteral("The input \"%1\" cannot record %2 Hz, %3 channel(s), %4 bits.")
                   .arg(device.description())
                   .arg(format.sampleRate)
                   .arg(format.channels)
                   .arg(format.bitsPerSample);
      return false;
    }
    // The sink is made before the input starts writing into it.
    sink_ = std::make_unique<SinkDevice>(std::move(sink), format.bitsPerSample);
    input_ = std::make_unique<QAudioSource>(device, wanted);
    input_->start(sink_.get());
    if (input_->error() != QAudio::NoError) {
      *error = QStringLiteral("The input \"%1\" could not be started.").arg(device.description());
      close();
      return false;
    }
    return true;
  }
  void close() {
    // The input is stopped before the sink goes, so it never writes into a destroyed device.
    if (input_)
      input_->stop();
    input_.reset();
    sink_.reset();
  }

private:
  std::unique_ptr<SinkDevice> sink_;
  std::unique_ptr<QAudioSource> input_;
};

CaptureSource::CaptureSource(int device) : device_(device) {}

CaptureSource::~CaptureSource() {
  stop();
}

QStringList CaptureSource::deviceNames() {
  QStringList names;
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    names << d.description();
  return names;
}

int CaptureSource::deviceNumber(const QString& name) {
  const qsizetype at = deviceNames().indexOf(name);
  // Positions count from 1 because 0 stands for the default input; e.g. the third name gives 3.
  return at < 0 ? -1 : int(at) + 1;
}

QString CaptureSource::name() const {
  const QAudioDevice device = inputDevice(device_);
  return device.isNull() ? QStringLiteral("no input") : device.description();
}

bool CaptureSource::start(const AudioFormat& format, Sink sink, QString* error) {
  // A running capture is stopped first, so start() can also switch the format or the sink.
  stop();
  const QAudioDevice device = inputDevice(device_);
  if (device.isNull()) {
    if (error)
      *error = QMediaDevices::audioInputs().isEmpty()
                   ? QStringLiteral("No sound input was found on this computer.")
                   : QStringLiteral("The chosen sound input is no longer there.");
    return false;
  }
  // The worker has no parent, so it can be moved to thread_; stop() deletes it.
  worker_ = new CaptureWorker;
  worker_->moveToThread(&thread_);
  thread_.start();
  bool ok = false;
  QString why;
  // Blocks until open() has run on the capture thread, so the reference captures of ok and why
  // stay valid and the result is known here.
  QMetaObject::invokeMethod(
      worker_, [&] { ok = worker_->open(device, format, std::move(sink), &why); },
      Qt::BlockingQueuedConnection);
  if (!ok) {
    stop();
    if (error)
      *error = why;
  }
  return ok;
}

void CaptureSource::stop() {
  if (!worker_)
    return;
  CaptureWorker* worker = worker_;
  // worker_ is cleared first, so a second stop() returns at once.
  worker_ = nullptr;
  QMetaObject::invokeMethod(
      worker,
      [worker] {
        worker->close();
        delete worker;
      },
      Qt::BlockingQueuedConnection);
  // The thread ends only after the worker has been closed and deleted on it.
  thread_.quit();
  thread_.wait();
}
