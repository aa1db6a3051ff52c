#pragma once

// Plain RIFF/WAVE PCM. The header goes out first with empty sizes and is patched at finish,
// so the file is a valid (if empty-looking) WAV from the first byte on.

#include "audioencoder.h"

#include <QFile>

class WavWriter : public AudioEncoder {
public:
  bool open(const QString& path, const AudioFormat& format, QString* error) override;
  bool write(const char* pcm, qint64 bytes, QString* error) override;
  bool finish(QString* error) override;

private:
  QFile file_;
  AudioFormat format_;
  quint32 dataBytes_ = 0;
};
