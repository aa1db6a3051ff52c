/*
 * Writes integer PCM as a RIFF/WAVE file. open() checks the format and writes a 44-byte header
 * whose sizes are zero. write() appends whole frames and counts them in dataBytes_. finish() pads
 * odd data to an even length and passes a header with the final sizes to rewriteOutputStart. Calls
 * go open, then any number of writes, then finish.
 */
#include "wavwriter.h"

#include <QtEndian>

namespace {

constexpr qint64 HeaderBytes = 44;
// The RIFF size field is 32 bits and counts everything after itself, pad byte included.
constexpr qint64 MaxDataBytes = 0xFFFFFFFFLL - (HeaderBytes - 8) - 1;

void putU16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

void putU32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

QByteArray header(const AudioFormat& format, quint32 dataBytes) {
  QByteArray h;
  h.reserve(HeaderBytes);
  h.append("RIFF", 4);
  // For example, 1001 data bytes give 36 + 1001 + 1 pad byte = 1038 in the RIFF size.
  putU32(h, quint32(HeaderBytes - 8 + dataBytes + (dataBytes & 1)));
  h.append("WAVEfmt ", 8);
  putU32(h, 16);
  putU16(h, 1); // integer PCM
  putU16(h, quint16(format.channels));
  putU32(h, quint32(format.sampleRate));
  // The byte rate for 8000 Hz with 2-byte frames is 16000.
  putU32(h, quint32(format.sampleRate * format.bytesPerFrame()));
  putU16(h, quint16(format.bytesPerFrame()));
  putU16(h, quint16(format.bitsPerSample));
  h.append("data", 4);
  putU32(h, dataBytes);
  return h;
}

} // namespace

bool WavWriter::open(const QString& path, const AudioFormat& format, QString* error) {
  const int bits = format.bitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    *error = QStringLiteral("WAV takes 8, 16, 24 or 32 bits per sample, not %1.").arg(bits);
    return false;
  }
  if (format.channels < 1 || format.channels > 16 || format.sampleRate < 1) {
    *error = QStringLiteral("WAV cannot hold %1 channels at %2 Hz.")
                 .arg(format.channels)
                 .arg(format.sampleRate);
    return false;
  }
  format_ = format;
  // Resets the count so a writer that is opened again starts from an empty data chunk.
  dataBytes_ = 0;
  return openOutputFile(file_, path, error) && writeOutputFile(file_, header(format, 0), error);
}

bool WavWriter::write(const char* pcm, qint64 bytes, QString* error) {
  if (!checkWholeFrames(bytes, format_, error))
    return false;
  // Keeps the data and its pad byte inside the 32-bit RIFF size; MaxDataBytes works out to
  // 4294967258.
  if (dataBytes_ + bytes > MaxDataBytes) {
    *error =
        QStringLiteral("The WAV file %1 has reached its size limit of 4 GB.").arg(file_.fileName());
    return false;
  }
  bool ok;
  if (format_.bitsPerSample == 8) {
    // WAV keeps 8-bit samples unsigned, centred on 128.
    QByteArray data(pcm, bytes);
    for (char& c : data)
      c = char(quint8(c) ^ 0x80);
    ok = writeOutputFile(file_, data, error);
  } else {
    ok = writeOutputFile(file_, QByteArray::fromRawData(pcm, bytes), error);
  }
  // The bytes are counted only when the write succeeded.
  if (ok)
    dataBytes_ += quint32(bytes);
  return ok;
}

bool WavWriter::finish(QString* error) {
  bool ok = true;
  if (dataBytes_ & 1)
    ok = writeOutputFile(file_, QByteArray(1, '\0'), error);
  // The header is rewritten only if the pad byte went out, and the file is closed either way.
  ok = ok && rewriteOutputStart(file_, header(format_, dataBytes_), error);
  file_.close();
  return ok;
}
