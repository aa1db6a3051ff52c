#pragma once

// The sound card's input through QtMultimedia. The input runs on a thread of its own and
// hands each block straight to the sink, so the window's work never delays it.

#include "samplesource.h"

#include <QStringList>
#include <QThread>

class CaptureWorker;

class CaptureSource : public SampleSource {
public:
  // device: 0 the system's default input, n the input numbered n - 1 in deviceNames().
  explicit CaptureSource(int device);
  ~CaptureSource() override;

  bool start(const AudioFormat& format, Sink sink, QString* error) override;
  void stop() override;
  QString name() const override;

  // The inputs this computer has, by name.
  static QStringList deviceNames();
  // The position (for the constructor) of the input with that name; -1 when none has it.
  static int deviceNumber(const QString& name);

private:
  int device_;
  QThread thread_;
  CaptureWorker* worker_ = nullptr;
};
