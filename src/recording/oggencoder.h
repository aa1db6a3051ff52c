#pragma once

// Ogg Vorbis through libvorbis, aiming at the nominal bitrate of the options.

#include "audioencoder.h"

#include <QFile>

class OggEncoder : public AudioEncoder {
public:
  explicit OggEncoder(const EncoderOptions& options);
  ~OggEncoder() override;

  bool open(const QString& path, const AudioFormat& format, QString* error) override;
  bool write(const char* pcm, qint64 bytes, QString* error) override;
  bool finish(QString* error) override;

private:
  struct Codec;

  bool setUp(const AudioFormat& format, QString* error);
  // Moves every block the analysis has ready into pages and appends them to out.
  void drain(QByteArray& out);

  EncoderOptions options_;
  AudioFormat format_;
  std::unique_ptr<Codec> codec_;
  QFile file_;
};
