#include "oggencoder.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

namespace {

// Frames handed to the analysis at a time, which bounds its buffer.
constexpr int ChunkFrames = 4096;
// Used when the managed bitrate mode has no setup for the rate and channels asked for.
constexpr float FallbackQuality = 0.4f;

void appendPage(QByteArray& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

} // namespace

// The libvorbis and libogg state; each part is cleared only if it was set up.
struct OggEncoder::Codec {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool analysing = false;
  bool streaming = false;

  Codec() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Codec() {
    if (streaming)
      ogg_stream_clear(&stream);
    if (analysing) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
};

QString vorbisVersion() {
  // "Xiph.Org libVorbis 1.3.7": only the number is shown.
  const QString text = QString::fromLatin1(vorbis_version_string());
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("\\d+(\\.\\d+)+")).match(text);
  return m.hasMatch() ? m.captured() : text;
}

OggEncoder::OggEncoder(const EncoderOptions& options) : options_(options) {}

OggEncoder::~OggEncoder() = default;

bool OggEncoder::setUp(const AudioFormat& format, QString* error) {
  if (format.bitsPerSample != 16 || format.channels < 1 || format.sampleRate < 1) {
    *error = QStringLiteral("Ogg Vorbis takes 16-bit audio, not %1-bit with %2 channels.")
                 .arg(format.bitsPerSample)
                 .arg(format.channels);
    return false;
  }
  codec_ = std::make_unique<Codec>();
  Codec& c = *codec_;
  const long nominal = long(options_.bitrateKbps) * 1000;
  if (vorbis_encode_init(&c.info, format.channels, format.sampleRate, -1, nominal, -1) != 0) {
    // The managed bitrate mode only covers the bitrates its tuning tables have for this rate
    // and channel count (a low sample rate cannot take a high rate, for one); rather than
    // refuse to record, fall back to a quality setting, which every rate supports.
    vorbis_info_clear(&c.info);
    vorbis_info_init(&c.info);
    if (vorbis_encode_init_vbr(&c.info, format.channels, format.sampleRate, FallbackQuality) != 0) {
      *error = QStringLiteral("Ogg Vorbis cannot encode %1 channels at %2 Hz.")
                   .arg(format.channels)
                   .arg(format.sampleRate);
      codec_.reset();
      return false;
    }
  }
  vorbis_comment_add_tag(&c.comment, "ENCODER", "Vantor");
  vorbis_analysis_init(&c.dsp, &c.info);
  vorbis_block_init(&c.dsp, &c.block);
  c.analysing = true;
  ogg_stream_init(&c.stream, int(QRandomGenerator::global()->generate() & 0x7fffffff));
  c.streaming = true;
  return true;
}

bool OggEncoder::open(const QString& path, const AudioFormat& format, QString* error) {
  format_ = format;
  if (!setUp(format, error))
    return false;
  Codec& c = *codec_;
  ogg_packet id;
  ogg_packet comments;
  ogg_packet books;
  vorbis_analysis_headerout(&c.dsp, &c.comment, &id, &comments, &books);
  ogg_stream_packetin(&c.stream, &id);
  ogg_stream_packetin(&c.stream, &comments);
  ogg_stream_packetin(&c.stream, &books);
  // The headers end on a page of their own, so the audio starts on a fresh page.
  QByteArray out;
  ogg_page page;
  while (ogg_stream_flush(&c.stream, &page) != 0)
    appendPage(out, page);
  if (openOutputFile(file_, path, error) && writeOutputFile(file_, out, error))
    return true;
  file_.close();
  codec_.reset();
  return false;
}

void OggEncoder::drain(QByteArray& out) {
  Codec& c = *codec_;
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&c.dsp, &c.block) == 1) {
    vorbis_analysis(&c.block, nullptr);
    vorbis_bitrate_addblock(&c.block);
    while (vorbis_bitrate_flushpacket(&c.dsp, &packet) == 1) {
      ogg_stream_packetin(&c.stream, &packet);
      while (ogg_stream_pageout(&c.stream, &page) != 0)
        appendPage(out, page);
    }
  }
}

bool OggEncoder::write(const char* pcm, qint64 bytes, QString* error) {
  if (!codec_) {
    *error = QStringLiteral("The Ogg Vorbis encoder is not open.");
    return false;
  }
  if (!checkWholeFrames(bytes, format_, error))
    return false;
  const int channels = format_.channels;
  const qint64 frames = bytes / format_.bytesPerFrame();
  QByteArray out;
  for (qint64 done = 0; done < frames;) {
    const int n = int(std::min<qint64>(frames - done, ChunkFrames));
    const char* from = pcm + done * format_.bytesPerFrame();
    float** buffer = vorbis_analysis_buffer(&codec_->dsp, n);
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < channels; ++ch)
        buffer[ch][i] = qFromLittleEndian<qint16>(from + 2 * (i * channels + ch)) / 32768.0f;
    vorbis_analysis_wrote(&codec_->dsp, n);
    drain(out);
    done += n;
  }
  return writeOutputFile(file_, out, error);
}

bool OggEncoder::finish(QString* error) {
  if (!codec_) {
    *error = QStringLiteral("The Ogg Vorbis encoder is not open.");
    return false;
  }
  // No more input: the last packet carries the end of stream and its granule position,
  // which tells players the exact length.
  vorbis_analysis_wrote(&codec_->dsp, 0);
  QByteArray out;
  drain(out);
  ogg_page page;
  while (ogg_stream_flush(&codec_->stream, &page) != 0)
    appendPage(out, page);
  const bool ok = writeOutputFile(file_, out, error);
  file_.close();
  codec_.reset();
  return ok;
}
