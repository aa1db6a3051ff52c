#include "mp3encoder.h"

#include <QStringList>
#include <QtEndian>
#include <cstdarg>
#include <cstdio>
#include <lame/lame.h>
#include <vector>

namespace {

// Frames handed to LAME at a time, which bounds the output buffer.
constexpr int ChunkFrames = 8192;
// LAME's own worst case for the output of n frames.
int outputBufferFor(int frames) {
  return frames * 5 / 4 + 7200;
}

// LAME reports through printf-like callbacks without a user pointer; the last error of the
// calling thread is kept for the reason of a failed open.
thread_local QString lameMessage;

void keepLameError(const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  lameMessage = QString::fromLocal8Bit(text).trimmed();
}

void ignoreLameMessage(const char*, va_list) {}

// The MPEG version follows from the sample rate, and each version has its own bitrates.
QList<int> bitratesAt(int sampleRate) {
  if (sampleRate == 32000 || sampleRate == 44100 || sampleRate == 48000)
    return {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  return {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
}

bool isMp3Rate(int rate) {
  static const QList<int> rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
  return rates.contains(rate);
}

QString listed(const QList<int>& values) {
  QStringList texts;
  for (int v : values)
    texts << QString::number(v);
  return texts.join(QStringLiteral(", "));
}

MPEG_mode lameMode(EncoderOptions::ChannelMode mode, int channels) {
  // LAME's stereo modes need two input channels; a mono capture is coded as mono whatever
  // the mode says.
  if (channels == 1)
    return MONO;
  switch (mode) {
  case EncoderOptions::ChannelMode::Mono:
    return MONO;
  case EncoderOptions::ChannelMode::Stereo:
    return STEREO;
  case EncoderOptions::ChannelMode::JointStereo:
    return JOINT_STEREO;
  case EncoderOptions::ChannelMode::DualChannel:
    break;
  }
  return DUAL_CHANNEL;
}

} // namespace

QString lameVersion() {
  return QString::fromLatin1(get_lame_short_version());
}

Mp3Encoder::Mp3Encoder(const EncoderOptions& options) : options_(options) {}

Mp3Encoder::~Mp3Encoder() {
  release();
}

void Mp3Encoder::release() {
  if (lame_)
    lame_close(lame_);
  lame_ = nullptr;
}

bool Mp3Encoder::configure(const AudioFormat& format, QString* error) {
  if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2) {
    *error = QStringLiteral("MP3 takes 16-bit mono or stereo audio, not %1-bit with %2 channels.")
                 .arg(format.bitsPerSample)
                 .arg(format.channels);
    return false;
  }
  if (!isMp3Rate(format.sampleRate)) {
    *error = QStringLiteral("MP3 has no sample rate of %1 Hz.").arg(format.sampleRate);
    return false;
  }
  const EncoderOptions& o = options_;
  const QList<int> rates = bitratesAt(format.sampleRate);
  // LAME quietly moves a constant rate to the nearest one the MPEG version has; the user
  // should learn that the rate they chose does not exist.
  if (o.bitrateMode == EncoderOptions::BitrateMode::Constant && !rates.contains(o.bitrateKbps)) {
    *error = QStringLiteral("MP3 at %1 Hz has no constant bitrate of %2 kbit/s; it has %3.")
                 .arg(format.sampleRate)
                 .arg(o.bitrateKbps)
                 .arg(listed(rates));
    return false;
  }
  if (o.bitrateMode == EncoderOptions::BitrateMode::Average &&
      (o.bitrateKbps < 8 || o.bitrateKbps > 320)) {
    *error = QStringLiteral("An MP3 average bitrate of %1 kbit/s is outside 8 to 320 kbit/s.")
                 .arg(o.bitrateKbps);
    return false;
  }
  if (o.bitrateMode == EncoderOptions::BitrateMode::Variable &&
      (o.minBitrateKbps < 8 || o.maxBitrateKbps > 320 || o.minBitrateKbps > o.maxBitrateKbps ||
       o.vbrQuality < 0 || o.vbrQuality > 9)) {
    *error = QStringLiteral("MP3 variable bitrate from %1 to %2 kbit/s at quality %3 is not "
                            "possible (8 to 320 kbit/s, quality 0 to 9).")
                 .arg(o.minBitrateKbps)
                 .arg(o.maxBitrateKbps)
                 .arg(o.vbrQuality);
    return false;
  }

  lame_ = lame_init();
  if (!lame_) {
    *error = QStringLiteral("LAME could not start.");
    return false;
  }
  lame_set_errorf(lame_, keepLameError);
  lame_set_msgf(lame_, ignoreLameMessage);
  lame_set_debugf(lame_, ignoreLameMessage);
  lame_set_in_samplerate(lame_, format.sampleRate);
  lame_set_out_samplerate(lame_, format.sampleRate);
  lame_set_num_channels(lame_, format.channels);
  lame_set_mode(lame_, lameMode(o.channelMode, format.channels));
  switch (o.bitrateMode) {
  case EncoderOptions::BitrateMode::Constant:
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, o.bitrateKbps);
    break;
  case EncoderOptions::BitrateMode::Average:
    lame_set_VBR(lame_, vbr_abr);
    lame_set_VBR_mean_bitrate_kbps(lame_, o.bitrateKbps);
    break;
  case EncoderOptions::BitrateMode::Variable:
    lame_set_VBR(lame_, vbr_default);
    lame_set_VBR_q(lame_, o.vbrQuality);
    lame_set_VBR_min_bitrate_kbps(lame_, o.minBitrateKbps);
    lame_set_VBR_max_bitrate_kbps(lame_, o.maxBitrateKbps);
    break;
  }
  // A constant-rate file needs no tag frame: its length follows from its size.
  lame_set_bWriteVbrTag(lame_, o.bitrateMode == EncoderOptions::BitrateMode::Constant ? 0 : 1);
  lame_set_extension(lame_, o.flagPrivate ? 1 : 0);
  lame_set_error_protection(lame_, o.flagCrc ? 1 : 0);
  lame_set_copyright(lame_, o.flagCopyright ? 1 : 0);
  lame_set_original(lame_, o.flagOriginal ? 1 : 0);

  lameMessage.clear();
  if (lame_init_params(lame_) < 0) {
    *error = QStringLiteral("LAME refused the MP3 settings (%1 Hz, %2 channels)")
                 .arg(format.sampleRate)
                 .arg(format.channels);
    *error += lameMessage.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + lameMessage;
    release();
    return false;
  }
  return true;
}

bool Mp3Encoder::open(const QString& path, const AudioFormat& format, QString* error) {
  release();
  format_ = format;
  if (!configure(format, error))
    return false;
  if (openOutputFile(file_, path, error))
    return true;
  release();
  return false;
}

bool Mp3Encoder::write(const char* pcm, qint64 bytes, QString* error) {
  if (!lame_) {
    *error = QStringLiteral("The MP3 encoder is not open.");
    return false;
  }
  if (!checkWholeFrames(bytes, format_, error))
    return false;
  const int channels = format_.channels;
  const qint64 frames = bytes / format_.bytesPerFrame();
  std::vector<short> samples(size_t(std::min<qint64>(frames, ChunkFrames) * channels));
  QByteArray out;
  for (qint64 done = 0; done < frames;) {
    const int n = int(std::min<qint64>(frames - done, ChunkFrames));
    const char* from = pcm + done * format_.bytesPerFrame();
    // The input may be unaligned and is little-endian whatever the machine.
    for (int i = 0; i < n * channels; ++i)
      samples[size_t(i)] = qFromLittleEndian<qint16>(from + 2 * i);
    const qsizetype at = out.size();
    out.resize(at + outputBufferFor(n));
    auto* to = reinterpret_cast<unsigned char*>(out.data() + at);
    const int made =
        channels == 1
            ? lame_encode_buffer(lame_, samples.data(), samples.data(), n, to, outputBufferFor(n))
            : lame_encode_buffer_interleaved(lame_, samples.data(), n, to, outputBufferFor(n));
    if (made < 0) {
      *error = QStringLiteral("LAME failed to encode (error %1).").arg(made);
      return false;
    }
    out.resize(at + made);
    done += n;
  }
  return writeOutputFile(file_, out, error);
}

bool Mp3Encoder::finish(QString* error) {
  if (!lame_) {
    *error = QStringLiteral("The MP3 encoder is not open.");
    return false;
  }
  QByteArray out(7200, Qt::Uninitialized);
  const int made =
      lame_encode_flush(lame_, reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
  bool ok = made >= 0;
  if (!ok)
    *error = QStringLiteral("LAME failed to finish the MP3 (error %1).").arg(made);
  out.resize(std::max(made, 0));
  ok = ok && writeOutputFile(file_, out, error);
  if (ok && lame_get_bWriteVbrTag(lame_)) {
    // LAME began the stream with an empty frame; now that the totals are known, it becomes
    // the tag that gives players the length and the encoder delay.
    QByteArray tag(2880, Qt::Uninitialized);
    const size_t size =
        lame_get_lametag_frame(lame_, reinterpret_cast<unsigned char*>(tag.data()), tag.size());
    if (size > 0 && size <= size_t(tag.size())) {
      tag.resize(qsizetype(size));
      ok = rewriteOutputStart(file_, tag, error);
    }
  }
  file_.close();
  release();
  return ok;
}
