/*
 * Picks an encoder and a file extension for a recording format, and holds the file helpers the
 * encoders share. Both mappings send Wav, and any value outside the three known formats, to WAV.
 * Each helper puts a message in *error when it returns false, so error must point to a string.
 */
#include "audioencoder.h"

#include "mp3encoder.h"
#include "oggencoder.h"
#include "wavwriter.h"

#include <QFile>

std::unique_ptr<AudioEncoder> makeAudioEncoder(const EncoderOptions& options) {
  switch (options.format) {
  case EncoderOptions::Format::Mp3:
    return std::make_unique<Mp3Encoder>(options);
  case EncoderOptions::Format::OggVorbis:
    return std::make_unique<OggEncoder>(options);
  case EncoderOptions::Format::Wav:
    break;
  }
  return std::make_unique<WavWriter>();
}

QString formatExtension(EncoderOptions::Format format) {
  switch (format) {
  case EncoderOptions::Format::Mp3:
    return QStringLiteral("mp3");
  case EncoderOptions::Format::OggVorbis:
    return QStringLiteral("ogg");
  case EncoderOptions::Format::Wav:
    break;
  }
  return QStringLiteral("wav");
}

bool openOutputFile(QFile& file, const QString& path, QString* error) {
  // A recording grows while it is made, so it is written in place rather than through a
  // QSaveFile: what was recorded before a crash stays on disk. NewOnly keeps an existing
  // file from being overwritten.
  file.setFileName(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
    return true;
  *error = QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
  return false;
}

bool writeOutputFile(QFile& file, const QByteArray& data, QString* error) {
  // Empty data counts as written without touching the file; a short write is a failure, e.g. 4096
  // bytes asked and 1000 written.
  if (data.isEmpty() || file.write(data) == data.size())
    return true;
  *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
  return false;
}

bool rewriteOutputStart(QFile& file, const QByteArray& data, QString* error) {
  // The end position is saved first so that later writes continue after the audio instead of over
  // it.
  const qint64 end = file.pos();
  if (file.seek(0) && file.write(data) == data.size() && file.seek(end))
    return true;
  *error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
  return false;
}

bool checkWholeFrames(qint64 bytes, const AudioFormat& format, QString* error) {
  // Negative counts fail too; e.g. 16-bit stereo has 4-byte frames, so 4096 bytes pass and 4098
  // fail.
  if (bytes >= 0 && bytes % format.bytesPerFrame() == 0)
    return true;
  *error = QStringLiteral("%1 bytes of audio are not whole frames of %2 bytes.")
               .arg(bytes)
               .arg(format.bytesPerFrame());
  return false;
}
