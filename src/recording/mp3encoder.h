/*
 * Encodes 16-bit PCM to MP3 with LAME. open configures LAME and opens the file, write encodes, and
 * finish flushes, closes and releases.
 */
#pragma once

// MP3 through LAME, at the capture's own sample rate (no resampling).

#include "audioencoder.h"

#include <QFile>

struct lame_global_struct;

class Mp3Encoder : public AudioEncoder {
public:
  explicit Mp3Encoder(const EncoderOptions& options);
  ~Mp3Encoder() override;

  bool open(const QString& path, const AudioFormat& format, QString* error) override;
  bool write(const char* pcm, qint64 bytes, QString* error) override;
  bool finish(QString* error) override;

private:
  bool configure(const AudioFormat& format, QString* error);
  void release();

  EncoderOptions options_;
  AudioFormat format_;
  // Null until configure succeeds; write and finish refuse while it is null.
  lame_global_struct* lame_ = nullptr;
  QFile file_;
};
