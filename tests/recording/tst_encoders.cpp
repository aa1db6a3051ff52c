// The recording files are read back the way a player would: WAV by its RIFF header, Ogg
// Vorbis through libvorbisfile, MP3 by walking its frame headers and decoding it with LAME's
// own decoder. Every file must hold exactly the audio that was fed, in the format asked for.

#include "filesizelimit.h"
#include "recording/audioencoder.h"
#include "recording/recordingwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <lame/lame.h>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <vorbis/vorbisfile.h>

using Format = EncoderOptions::Format;
using ChannelMode = EncoderOptions::ChannelMode;
using BitrateMode = EncoderOptions::BitrateMode;

namespace {

// The value of channel ch at frame i, in -1..1: a different tone on each channel, so a swap
// or a mix-up of the interleaving shows.
double tone(qint64 i, int ch, int rate) {
  return 0.5 * std::sin(2 * M_PI * (440.0 + 220.0 * ch) * double(i) / rate);
}

QByteArray sine(const AudioFormat& f, qint64 frames) {
  const int bytes = f.bitsPerSample / 8;
  const double full = std::ldexp(1.0, f.bitsPerSample - 1) - 1;
  QByteArray pcm(frames * f.bytesPerFrame(), Qt::Uninitialized);
  char* to = pcm.data();
  for (qint64 i = 0; i < frames; ++i)
    for (int ch = 0; ch < f.channels; ++ch) {
      const qint32 v = qint32(std::lround(tone(i, ch, f.sampleRate) * full));
      for (int b = 0; b < bytes; ++b)
        *to++ = char(v >> (8 * b));
    }
  return pcm;
}

qint64 secondsToFrames(double seconds, int rate) {
  return qint64(seconds * rate);
}

// Writes pcm through the encoder in blocks of an odd number of frames, so the encoders'
// own chunking is crossed at every position.
bool encode(const EncoderOptions& options, const AudioFormat& f, const QByteArray& pcm,
            const QString& path, QString* error) {
  const std::unique_ptr<AudioEncoder> encoder = makeAudioEncoder(options);
  if (!encoder->open(path, f, error))
    return false;
  const qint64 block = 3001LL * f.bytesPerFrame();
  for (qint64 at = 0; at < pcm.size(); at += block)
    if (!encoder->write(pcm.constData() + at, std::min(block, pcm.size() - at), error))
      return false;
  return encoder->finish(error);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 u32(const QByteArray& b, int at) {
  return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, int at) {
  return qFromLittleEndian<quint16>(b.constData() + at);
}

// The decoded audio of an Ogg Vorbis file.
struct OggAudio {
  int rate = 0;
  int channels = 0;
  long nominalBitrate = 0;
  qint64 totalFrames = -1; // from the stream's granule positions
  QList<QList<float>> samples;
};

std::optional<OggAudio> decodeOgg(const QString& path) {
  FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file)
    return std::nullopt;
  OggVorbis_File vf;
  if (ov_open(file, &vf, nullptr, 0) != 0) {
    std::fclose(file);
    return std::nullopt;
  }
  OggAudio audio;
  const vorbis_info* info = ov_info(&vf, -1);
  audio.rate = int(info->rate);
  audio.channels = info->channels;
  audio.nominalBitrate = info->bitrate_nominal;
  audio.totalFrames = ov_pcm_total(&vf, -1);
  audio.samples.resize(audio.channels);
  bool ok = true;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0)
      break;
    if (n < 0) {
      ok = false; // a hole or a damaged packet
      break;
    }
    for (int ch = 0; ch < audio.channels; ++ch)
      audio.samples[ch].append(QList<float>(pcm[ch], pcm[ch] + n));
  }
  ov_clear(&vf); // closes the file
  return ok ? std::optional(audio) : std::nullopt;
}

// One MP3 frame header.
struct Mp3Header {
  bool mpeg1 = false;
  int bitrateKbps = 0;
  int sampleRate = 0;
  int mode = 0; // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  bool crc = false;
  bool privateBit = false;
  bool copyright = false;
  bool original = false;
  int length = 0;
};

std::optional<Mp3Header> parseMp3Header(const uchar* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
    return std::nullopt;
  const int version = (p[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
  const int layer = (p[1] >> 1) & 3;   // 1 is Layer III
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const int emphasis = p[3] & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
      emphasis == 2)
    return std::nullopt;
  static const int mpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                   112, 128, 160, 192, 224, 256, 320};
  static const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int sampleRates[][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  Mp3Header h;
  h.mpeg1 = version == 3;
  h.bitrateKbps = h.mpeg1 ? mpeg1Rates[bitrateIndex] : mpeg2Rates[bitrateIndex];
  h.sampleRate = sampleRates[version][rateIndex];
  h.crc = (p[1] & 1) == 0;
  h.privateBit = p[2] & 1;
  h.mode = p[3] >> 6;
  h.copyright = (p[3] >> 3) & 1;
  h.original = (p[3] >> 2) & 1;
  const int padding = (p[2] >> 1) & 1;
  h.length = (h.mpeg1 ? 144 : 72) * h.bitrateKbps * 1000 / h.sampleRate + padding;
  return h;
}

// The frames of an MP3 file from its first byte to its last; empty when anything in
// between is not a valid Layer III frame.
QList<Mp3Header> walkMp3(const QByteArray& data, QString* problem) {
  QList<Mp3Header> frames;
  const auto* p = reinterpret_cast<const uchar*>(data.constData());
  qsizetype at = 0;
  while (at < data.size()) {
    const std::optional<Mp3Header> h =
        data.size() - at >= 4 ? parseMp3Header(p + at) : std::nullopt;
    if (!h || at + h->length > data.size()) {
      *problem = QStringLiteral("no whole frame at byte %1 of %2").arg(at).arg(data.size());
      return {};
    }
    frames << *h;
    at += h->length;
  }
  return frames;
}

// The decoded audio of an MP3 file, and the encoder delay and padding its tag frame gives
// (-1 when it has none).
struct Mp3Audio {
  int channels = 0;
  int frameSize = 0;
  qint64 frames = 0;
  int delay = -1;
  int padding = -1;
  QList<QList<short>> samples;
};

std::optional<Mp3Audio> decodeMp3(const QByteArray& data) {
  hip_t hip = hip_decode_init();
  Mp3Audio audio;
  audio.samples.resize(2);
  QByteArray bytes = data;
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  bool ok = true;
  for (qsizetype at = 0; ok && at < bytes.size(); at += 1024) {
    const size_t len = size_t(std::min<qsizetype>(1024, bytes.size() - at));
    // hip_decode1 gives at most one frame a call, and a call that takes new input may give
    // none while whole frames wait; only a call without input that gives nothing means the
    // decoder needs more.
    for (bool fed = false;; fed = true) {
      short left[1152];
      short right[1152];
      mp3data_struct info{};
      int delay = -1;
      int padding = -1;
      const int n =
          hip_decode1_headersB(hip, p + at, fed ? 0 : len, left, right, &info, &delay, &padding);
      if (n < 0 || n > 1152) {
        ok = false;
        break;
      }
      if (info.header_parsed) {
        audio.channels = info.stereo;
        audio.frameSize = info.framesize;
      }
      if (delay >= 0) {
        audio.delay = delay;
        audio.padding = padding;
      }
      audio.frames += n;
      audio.samples[0].append(QList<short>(left, left + n));
      audio.samples[1].append(QList<short>(right, right + n));
      if (n == 0 && fed)
        break;
    }
  }
  hip_decode_exit(hip);
  return ok ? std::optional(audio) : std::nullopt;
}

// Why the decoded MP3 does not hold exactly the frames fed; empty when it does.
QString mp3LengthProblem(const Mp3Audio& audio, qint64 fed) {
  const QString found = QStringLiteral("%1 samples decoded for %2 fed, delay %3, padding %4")
                            .arg(audio.frames)
                            .arg(fed)
                            .arg(audio.delay)
                            .arg(audio.padding);
  if (audio.delay >= 0) {
    // The tag frame rewritten at the end gives the delay and padding, which account for
    // every sample decoded beyond the audio fed.
    return audio.frames - audio.delay - audio.padding == fed ? QString() : found;
  }
  // No tag frame: the decoder gives every frame whole. LAME puts 576 samples of delay
  // before the audio and pads the end by at least 576 more, so the last granule (whose
  // transform overlaps the next by half) decodes completely, and then to the end of that
  // frame. So the decoded length is the fed one plus 1152, plus under one frame.
  const qint64 extra = audio.frames - fed - 1152;
  return extra >= 0 && extra < audio.frameSize ? QString() : found;
}

// The error of decoded samples against the tone fed, relative to the tone's own level;
// offset is the number of samples the decoder puts before the audio.
template <typename Sample>
double relativeError(const QList<Sample>& decoded, qint64 offset, qint64 frames, int ch, int rate,
                     double scale) {
  double error = 0;
  double signal = 0;
  for (qint64 i = 0; i < frames; ++i) {
    const double want = tone(i, ch, rate);
    const double got = double(decoded.at(offset + i)) / scale;
    error += (got - want) * (got - want);
    signal += want * want;
  }
  return std::sqrt(error / signal);
}

EncoderOptions optionsFor(Format format) {
  EncoderOptions o;
  o.format = format;
  o.channelMode = ChannelMode::JointStereo;
  return o;
}

// Why a finished recording, read back as a player would, does not hold the frames fed;
// empty when it does.
QString lengthProblem(Format format, const AudioFormat& f, const QString& path, qint64 fed) {
  qint64 found = -1;
  switch (format) {
  case Format::Wav: {
    const QByteArray b = readAll(path);
    found = b.size() >= 44 ? qint64(u32(b, 40)) / f.bytesPerFrame() : -1;
    break;
  }
  case Format::OggVorbis: {
    const std::optional<OggAudio> a = decodeOgg(path);
    found = a ? a->totalFrames : -1;
    break;
  }
  case Format::Mp3: {
    const std::optional<Mp3Audio> a = decodeMp3(readAll(path));
    return a ? mp3LengthProblem(*a, fed) : QStringLiteral("undecodable");
  }
  }
  return found == fed ? QString() : QStringLiteral("%1 frames for %2 fed").arg(found).arg(fed);
}

} // namespace

class TestEncoders : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void wavHeaderDescribesTheData_data();
  void wavHeaderDescribesTheData();
  void oggDecodesToTheFedAudio_data();
  void oggDecodesToTheFedAudio();
  void mp3FramesAndLength_data();
  void mp3FramesAndLength();
  void refusedSettingsFailTheOpen_data();
  void refusedSettingsFailTheOpen();
  void versionsAreNumbers();

  void writerKeepsEveryFramePushedFromAnotherThread_data();
  void writerKeepsEveryFramePushedFromAnotherThread();
  void writerReportsAFailedWriteOnce_data();
  void writerReportsAFailedWriteOnce();
  void writerRefusesAFailedOpenAndASecondStart();
  void writerFinishesTheFileWhenDestroyed();

private:
  QTemporaryDir m_dir;
  int m_files = 0;
  QString freshPath(const QString& extension) {
    return m_dir.filePath(QStringLiteral("rec%1.%2").arg(++m_files).arg(extension));
  }
};

void TestEncoders::wavHeaderDescribesTheData_data() {
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("bits");
  QTest::addColumn<qint64>("frames");
  QTest::newRow("8-bit mono, odd data") << 8000 << 1 << 8 << qint64(28001);
  QTest::newRow("8-bit stereo") << 11025 << 2 << 8 << qint64(38587);
  QTest::newRow("16-bit mono") << 22050 << 1 << 16 << qint64(77175);
  QTest::newRow("16-bit stereo") << 44100 << 2 << 16 << qint64(154350);
  QTest::newRow("24-bit mono, odd data") << 48000 << 1 << 24 << qint64(4801);
  QTest::newRow("32-bit stereo") << 96000 << 2 << 32 << qint64(9600);
  QTest::newRow("no audio") << 22050 << 1 << 16 << qint64(0);
}

void TestEncoders::wavHeaderDescribesTheData() {
  QFETCH(int, rate);
  QFETCH(int, channels);
  QFETCH(int, bits);
  QFETCH(qint64, frames);
  const AudioFormat f{rate, channels, bits};
  const QByteArray pcm = sine(f, frames);
  const QString path = freshPath("wav");
  QString error;
  QVERIFY2(encode(optionsFor(Format::Wav), f, pcm, path, &error), qPrintable(error));

  const QByteArray b = readAll(path);
  const qint64 dataBytes = pcm.size();
  const qint64 pad = dataBytes & 1;
  QCOMPARE(b.size(), 44 + dataBytes + pad);
  QCOMPARE(b.left(4), "RIFF");
  QCOMPARE(qint64(u32(b, 4)), b.size() - 8);
  QCOMPARE(b.mid(8, 8), "WAVEfmt ");
  QCOMPARE(u32(b, 16), 16u);
  QCOMPARE(u16(b, 20), 1);
  QCOMPARE(u16(b, 22), channels);
  QCOMPARE(u32(b, 24), quint32(rate));
  QCOMPARE(u32(b, 28), quint32(rate * channels * bits / 8));
  QCOMPARE(u16(b, 32), channels * bits / 8);
  QCOMPARE(u16(b, 34), bits);
  QCOMPARE(b.mid(36, 4), "data");
  QCOMPARE(qint64(u32(b, 40)), dataBytes);

  // 8-bit WAV is unsigned: the signed input moves up by 128.
  QByteArray expected = pcm;
  if (bits == 8)
    for (char& c : expected)
      c = char(quint8(c) ^ 0x80);
  QVERIFY(b.mid(44, dataBytes) == expected);
  if (pad)
    QCOMPARE(b.back(), '\0');
}

void TestEncoders::oggDecodesToTheFedAudio_data() {
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("kbps");
  QTest::addColumn<bool>("managed"); // the nominal rate is used rather than the fallback
  QTest::newRow("22050 Hz mono") << 22050 << 1 << 64 << true;
  QTest::newRow("44100 Hz stereo") << 44100 << 2 << 64 << true;
  QTest::newRow("44100 Hz stereo, 128 kbit/s") << 44100 << 2 << 128 << true;
  QTest::newRow("8000 Hz mono, rate beyond its range") << 8000 << 1 << 256 << false;
}

void TestEncoders::oggDecodesToTheFedAudio() {
  QFETCH(int, rate);
  QFETCH(int, channels);
  QFETCH(int, kbps);
  QFETCH(bool, managed);
  const AudioFormat f{rate, channels, 16};
  const qint64 frames = secondsToFrames(3.5, rate);
  EncoderOptions options = optionsFor(Format::OggVorbis);
  options.bitrateKbps = kbps;
  const QString path = freshPath("ogg");
  QString error;
  QVERIFY2(encode(options, f, sine(f, frames), path, &error), qPrintable(error));

  const std::optional<OggAudio> audio = decodeOgg(path);
  QVERIFY(audio);
  QCOMPARE(audio->rate, rate);
  QCOMPARE(audio->channels, channels);
  if (managed)
    QCOMPARE(audio->nominalBitrate, kbps * 1000L);
  else
    QVERIFY(audio->nominalBitrate != kbps * 1000L); // the quality fallback was taken
  // The last granule position trims the final block to the exact length fed.
  QCOMPARE(audio->totalFrames, frames);
  for (int ch = 0; ch < channels; ++ch) {
    QCOMPARE(audio->samples[ch].size(), frames);
    const double err = relativeError(audio->samples[ch], 0, frames, ch, rate, 1.0);
    QVERIFY2(err < 0.1, qPrintable(QStringLiteral("channel %1: error %2").arg(ch).arg(err)));
  }
}

void TestEncoders::mp3FramesAndLength_data() {
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("channels");
  QTest::addColumn<BitrateMode>("bitrateMode");
  QTest::addColumn<int>("kbps");
  QTest::addColumn<ChannelMode>("channelMode");
  QTest::addColumn<int>("headerMode"); // 0 stereo, 1 joint, 2 dual, 3 mono
  QTest::addColumn<bool>("flags");
  const auto cbr = BitrateMode::Constant;
  const auto abr = BitrateMode::Average;
  const auto vbr = BitrateMode::Variable;
  QTest::newRow("CBR 22050 Hz mono") << 22050 << 1 << cbr << 64 << ChannelMode::Mono << 3 << true;
  QTest::newRow("CBR 22050 Hz mono, dual channel asked")
      << 22050 << 1 << cbr << 64 << ChannelMode::DualChannel << 3 << true;
  QTest::newRow("CBR 44100 Hz stereo")
      << 44100 << 2 << cbr << 128 << ChannelMode::Stereo << 0 << true;
  QTest::newRow("CBR 44100 Hz joint stereo, no flags")
      << 44100 << 2 << cbr << 64 << ChannelMode::JointStereo << 1 << false;
  QTest::newRow("CBR 44100 Hz dual channel")
      << 44100 << 2 << cbr << 128 << ChannelMode::DualChannel << 2 << true;
  QTest::newRow("CBR 44100 Hz stereo coded as mono")
      << 44100 << 2 << cbr << 64 << ChannelMode::Mono << 3 << true;
  QTest::newRow("CBR 11025 Hz mono, MPEG-2.5")
      << 11025 << 1 << cbr << 16 << ChannelMode::Mono << 3 << true;
  QTest::newRow("ABR 22050 Hz mono") << 22050 << 1 << abr << 48 << ChannelMode::Mono << 3 << true;
  QTest::newRow("ABR 44100 Hz joint stereo")
      << 44100 << 2 << abr << 96 << ChannelMode::JointStereo << 1 << false;
  QTest::newRow("VBR 22050 Hz mono") << 22050 << 1 << vbr << 0 << ChannelMode::Mono << 3 << true;
  QTest::newRow("VBR 44100 Hz stereo")
      << 44100 << 2 << vbr << 0 << ChannelMode::Stereo << 0 << true;
  QTest::newRow("VBR 44100 Hz dual channel")
      << 44100 << 2 << vbr << 0 << ChannelMode::DualChannel << 2 << false;
}

void TestEncoders::mp3FramesAndLength() {
  QFETCH(int, rate);
  QFETCH(int, channels);
  QFETCH(BitrateMode, bitrateMode);
  QFETCH(int, kbps);
  QFETCH(ChannelMode, channelMode);
  QFETCH(int, headerMode);
  QFETCH(bool, flags);
  const AudioFormat f{rate, channels, 16};
  const qint64 frames = secondsToFrames(3.5, rate);
  EncoderOptions options = optionsFor(Format::Mp3);
  options.bitrateMode = bitrateMode;
  options.bitrateKbps = kbps;
  options.minBitrateKbps = 32;
  options.maxBitrateKbps = 160;
  options.channelMode = channelMode;
  options.flagPrivate = options.flagCrc = options.flagCopyright = options.flagOriginal = flags;
  const QString path = freshPath("mp3");
  QString error;
  QVERIFY2(encode(options, f, sine(f, frames), path, &error), qPrintable(error));

  const QByteArray data = readAll(path);
  QString badFrame;
  const QList<Mp3Header> headers = walkMp3(data, &badFrame);
  QVERIFY2(!headers.isEmpty(), qPrintable(badFrame));
  QSet<int> bitrates;
  for (const Mp3Header& h : headers) {
    QCOMPARE(h.sampleRate, rate);
    QCOMPARE(h.mode, headerMode);
    QCOMPARE(h.crc, flags);
    QCOMPARE(h.privateBit, flags);
    QCOMPARE(h.copyright, flags);
    QCOMPARE(h.original, flags);
    bitrates << h.bitrateKbps;
  }
  if (bitrateMode == BitrateMode::Constant)
    QCOMPARE(bitrates, QSet<int>{kbps});
  if (bitrateMode == BitrateMode::Variable)
    QVERIFY(*std::max_element(bitrates.begin(), bitrates.end()) <= options.maxBitrateKbps);

  const std::optional<Mp3Audio> audio = decodeMp3(data);
  QVERIFY(audio);
  QCOMPARE(audio->channels, headerMode == 3 ? 1 : 2);
  // Only the variable rates carry a tag frame.
  QCOMPARE(audio->delay >= 0, bitrateMode != BitrateMode::Constant);
  const QString problem = mp3LengthProblem(*audio, frames);
  QVERIFY2(problem.isEmpty(), qPrintable(problem));

  // Past the encoder's delay and the decoder's own (528 + 1 samples), each tone comes back
  // on its channel. A stereo input coded as mono matches neither tone and is left out.
  const qint64 offset = 576 + 529;
  if (audio->channels == channels)
    for (int ch = 0; ch < channels; ++ch) {
      const double err = relativeError(audio->samples[ch], offset, frames, ch, rate, 32767.0);
      QVERIFY2(err < 0.2, qPrintable(QStringLiteral("channel %1: error %2").arg(ch).arg(err)));
    }
}

void TestEncoders::refusedSettingsFailTheOpen_data() {
  QTest::addColumn<Format>("format");
  QTest::addColumn<BitrateMode>("bitrateMode");
  QTest::addColumn<int>("kbps");
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("bits");
  QTest::addColumn<QString>("where"); // "fresh", "under a file" or "existing"
  QTest::addColumn<QString>("reason");
  const auto cbr = BitrateMode::Constant;
  const auto vbr = BitrateMode::Variable;
  QTest::newRow("MP3 CBR 7 kbit/s") << Format::Mp3 << cbr << 7 << 22050 << 16 << "fresh"
                                    << "no constant bitrate of 7";
  QTest::newRow("MP3 CBR 192 kbit/s at an MPEG-2 rate")
      << Format::Mp3 << cbr << 192 << 22050 << 16 << "fresh"
      << "no constant bitrate of 192";
  QTest::newRow("MP3 CBR 16 kbit/s at an MPEG-1 rate")
      << Format::Mp3 << cbr << 16 << 44100 << 16 << "fresh"
      << "no constant bitrate of 16";
  QTest::newRow("MP3 at 22000 Hz") << Format::Mp3 << cbr << 64 << 22000 << 16 << "fresh"
                                   << "no sample rate of 22000";
  QTest::newRow("MP3 VBR quality out of range")
      << Format::Mp3 << vbr << 64 << 22050 << 16 << "fresh"
      << "quality 12";
  QTest::newRow("MP3 24-bit") << Format::Mp3 << cbr << 64 << 22050 << 24 << "fresh"
                              << "16-bit";
  QTest::newRow("Ogg 8-bit") << Format::OggVorbis << cbr << 64 << 22050 << 8 << "fresh"
                             << "16-bit";
  QTest::newRow("WAV 12-bit") << Format::Wav << cbr << 64 << 22050 << 12 << "fresh"
                              << "12";
  for (const Format format : {Format::Mp3, Format::OggVorbis, Format::Wav}) {
    const QString name = formatExtension(format);
    QTest::addRow("%s under a file", qPrintable(name))
        << format << cbr << 64 << 22050 << 16 << "under a file"
        << "Cannot create";
    QTest::addRow("%s over an existing file", qPrintable(name))
        << format << cbr << 64 << 22050 << 16 << "existing"
        << "Cannot create";
  }
}

void TestEncoders::refusedSettingsFailTheOpen() {
  QFETCH(Format, format);
  QFETCH(BitrateMode, bitrateMode);
  QFETCH(int, kbps);
  QFETCH(int, rate);
  QFETCH(int, bits);
  QFETCH(QString, where);
  QFETCH(QString, reason);
  EncoderOptions options = optionsFor(format);
  options.bitrateMode = bitrateMode;
  options.bitrateKbps = kbps;
  options.vbrQuality = 12;
  QString path = freshPath(formatExtension(format));
  const QByteArray kept = "someone else's file";
  if (where != "fresh") {
    QFile other(path);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(kept);
  }
  if (where == "under a file")
    path += "/inside." + formatExtension(format);

  const std::unique_ptr<AudioEncoder> encoder = makeAudioEncoder(options);
  QString error;
  QVERIFY(!encoder->open(path, AudioFormat{rate, 1, bits}, &error));
  QVERIFY2(error.contains(reason), qPrintable(error));
  if (where == "fresh")
    QVERIFY(!QFile::exists(path)); // refused before anything was created
  else if (where == "existing")
    QCOMPARE(readAll(path), kept);
}

void TestEncoders::versionsAreNumbers() {
  const QRegularExpression number(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"));
  QVERIFY2(number.match(lameVersion()).hasMatch(), qPrintable(lameVersion()));
  QVERIFY2(number.match(vorbisVersion()).hasMatch(), qPrintable(vorbisVersion()));
}

void TestEncoders::writerKeepsEveryFramePushedFromAnotherThread_data() {
  QTest::addColumn<Format>("format");
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("channels");
  QTest::newRow("MP3 22050 Hz mono") << Format::Mp3 << 22050 << 1;
  QTest::newRow("Ogg 44100 Hz stereo") << Format::OggVorbis << 44100 << 2;
  QTest::newRow("WAV 44100 Hz stereo") << Format::Wav << 44100 << 2;
}

void TestEncoders::writerKeepsEveryFramePushedFromAnotherThread() {
  QFETCH(Format, format);
  QFETCH(int, rate);
  QFETCH(int, channels);
  const AudioFormat f{rate, channels, 16};
  const qint64 frames = secondsToFrames(3.5, rate);
  const QByteArray pcm = sine(f, frames);
  const QString path = freshPath(formatExtension(format));
  RecordingWriter writer;
  QString error;
  QVERIFY2(writer.start(path, f, optionsFor(format), &error), qPrintable(error));
  QVERIFY(writer.isRecording());

  // Blocks of 1002 bytes split stereo frames between pushes; the main thread is blocked in
  // join() meanwhile, so nothing depends on its event loop.
  std::thread capture([&] {
    for (qsizetype at = 0; at < pcm.size(); at += 1002)
      writer.push(pcm.mid(at, 1002));
  });
  capture.join();
  QVERIFY2(writer.stop(&error), qPrintable(error));
  QVERIFY(!writer.isRecording());

  QCOMPARE(writer.framesWritten(), frames);
  const QString problem = lengthProblem(format, f, path, frames);
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestEncoders::writerReportsAFailedWriteOnce_data() {
  QTest::addColumn<Format>("format");
  QTest::newRow("MP3") << Format::Mp3;
  QTest::newRow("Ogg") << Format::OggVorbis;
  QTest::newRow("WAV") << Format::Wav;
}

void TestEncoders::writerReportsAFailedWriteOnce() {
  QFETCH(Format, format);
  const AudioFormat f{22050, 1, 16};
  const qint64 frames = secondsToFrames(10, 22050);
  const QByteArray pcm = sine(f, frames);
  const QString path = freshPath(formatExtension(format));
  RecordingWriter writer;
  QSignalSpy failed(&writer, &RecordingWriter::failed);
  QString error;
  {
    // Running as root, permissions cannot make a write fail; a file size limit can.
    const qint64 limit = 16 * 1024;
    FileSizeLimit sizeLimit(limit);
    QVERIFY2(writer.start(path, f, optionsFor(format), &error), qPrintable(error));
    for (qsizetype at = 0; at < pcm.size(); at += 4410)
      writer.push(pcm.mid(at, 4410));
    QVERIFY(!writer.stop(&error));
    QVERIFY(QFileInfo(path).size() <= limit);
  }
  QVERIFY2(error.contains("Cannot write"), qPrintable(error));
  // stop() has joined the worker, so its emission is complete.
  QCOMPARE(failed.count(), 1);
  QCOMPARE(failed.at(0).at(0).toString(), error);
  QVERIFY(writer.framesWritten() > 0);
  QVERIFY(writer.framesWritten() < frames);
}

void TestEncoders::writerRefusesAFailedOpenAndASecondStart() {
  const AudioFormat f{22050, 1, 16};
  RecordingWriter writer;
  EncoderOptions options = optionsFor(Format::Mp3);
  options.bitrateKbps = 7;
  QString error;
  QVERIFY(!writer.start(freshPath("mp3"), f, options, &error));
  QVERIFY2(error.contains("no constant bitrate of 7"), qPrintable(error));
  QVERIFY(!writer.isRecording());
  writer.push(sine(f, 100)); // dropped, nothing to write to

  QVERIFY2(writer.start(freshPath("wav"), f, optionsFor(Format::Wav), &error), qPrintable(error));
  QVERIFY(!writer.start(freshPath("wav"), f, optionsFor(Format::Wav), &error));
  QVERIFY2(error.contains("already"), qPrintable(error));
  QVERIFY(writer.isRecording());
  QVERIFY2(writer.stop(&error), qPrintable(error));
  QVERIFY(!writer.stop(&error));
}

void TestEncoders::writerFinishesTheFileWhenDestroyed() {
  const AudioFormat f{22050, 1, 16};
  const qint64 frames = secondsToFrames(1.5, 22050);
  const QString path = freshPath("ogg");
  {
    RecordingWriter writer;
    QString error;
    QVERIFY2(writer.start(path, f, optionsFor(Format::OggVorbis), &error), qPrintable(error));
    writer.push(sine(f, frames));
  }
  const QString problem = lengthProblem(Format::OggVorbis, f, path, frames);
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestEncoders)
#include "tst_encoders.moc"
