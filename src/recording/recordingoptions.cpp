/*
 * Turns the option lists' positions kept in RecordingSettings into encoder settings and capture
 * formats. Each list is a function-local static, built on first call and returned by reference, so
 * the options window and these conversions index the same items. numberAt reads the leading number
 * of the item at a kept position and falls back to a default for a position out of range or text
 * that is not a number. format, encoderOptions, captureFormat and kilobytesPerSecond all build on
 * it, and the template getters fill an empty template with a default under the given root.
 */
#include "recordingoptions.h"

#include <QDir>

namespace recordingoptions {

namespace {

// The number an item text starts with; fallback when the position is outside the list.
int numberAt(const QStringList& items, int position, int fallback) {
  // For example, bitrates() has 17 items, so position 17 or -1 gives the fallback.
  if (position < 0 || position >= items.size())
    return fallback;
  bool ok = false;
  // Only the text before the first space is parsed; "44100" gives 44100, while a word such as
  // "Mono" fails and gives the fallback.
  const int value = items[position].section(QLatin1Char(' '), 0, 0).toInt(&ok);
  return ok ? value : fallback;
}

} // namespace

const QStringList& sampleRates() {
  static const QStringList items{QStringLiteral("8000"),  QStringLiteral("11025"),
                                 QStringLiteral("16000"), QStringLiteral("22050"),
                                 QStringLiteral("32000"), QStringLiteral("44100"),
                                 QStringLiteral("48000")};
  return items;
}

const QStringList& bitrates() {
  static const QStringList items{
      QStringLiteral("8"),   QStringLiteral("16"),  QStringLiteral("24"),  QStringLiteral("32"),
      QStringLiteral("40"),  QStringLiteral("48"),  QStringLiteral("56"),  QStringLiteral("64"),
      QStringLiteral("80"),  QStringLiteral("96"),  QStringLiteral("112"), QStringLiteral("128"),
      QStringLiteral("160"), QStringLiteral("192"), QStringLiteral("224"), QStringLiteral("256"),
      QStringLiteral("320")};
  return items;
}

const QStringList& channelModes() {
  static const QStringList items{QStringLiteral("Mono"), QStringLiteral("Stereo"),
                                 QStringLiteral("Joint Stereo"), QStringLiteral("Dual Channel")};
  return items;
}

const QStringList& bitrateModes() {
  static const QStringList items{QStringLiteral("Variable (VBR)"), QStringLiteral("Constant (CBR)"),
                                 QStringLiteral("Average (ABR)")};
  return items;
}

const QStringList& vbrQualities() {
  static const QStringList items = [] {
    QStringList out;
    for (int q = 0; q <= 9; ++q)
      out << QString::number(q);
    return out;
  }();
  return items;
}

const QStringList& pcmChannels() {
  static const QStringList items{QStringLiteral("Mono"), QStringLiteral("Stereo")};
  return items;
}

const QStringList& pcmBits() {
  static const QStringList items{QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24"),
                                 QStringLiteral("32")};
  return items;
}

const QStringList& placeholders() {
  static const QStringList items{
      QStringLiteral("%system%"), QStringLiteral("%group%"),   QStringLiteral("%channel%"),
      QStringLiteral("%freq%"),   QStringLiteral("%tgid%"),    QStringLiteral("%tone%"),
      QStringLiteral("%mod%"),    QStringLiteral("%tonenum%"), QStringLiteral("%year%"),
      QStringLiteral("%month%"),  QStringLiteral("%day%"),     QStringLiteral("%type%"),
      QStringLiteral("%signal%"), QStringLiteral("%p25err%"),  QStringLiteral("%p25thresh%"),
      QStringLiteral("%date%"),   QStringLiteral("%time%"),    QStringLiteral("%fmt%")};
  return items;
}

EncoderOptions::Format format(const RecordingSettings& s) {
  // Position 1 means Ogg Vorbis and 2 means WAV; 0 and any other value, including one out of
  // range, mean MP3.
  switch (s.format) {
  case 1:
    return EncoderOptions::Format::OggVorbis;
  case 2:
    return EncoderOptions::Format::Wav;
  default:
    return EncoderOptions::Format::Mp3;
  }
}

EncoderOptions encoderOptions(const RecordingSettings& s) {
  EncoderOptions o;
  o.format = format(s);
  // The mode is clamped to 0..3, matching channelModes' four items; a kept 7 is read as 3.
  o.channelMode = EncoderOptions::ChannelMode(qBound(0, s.stereoMode, 3));
  // The positions follow bitrateModes' order: 1 is constant, 2 is average, and anything else is
  // variable.
  switch (s.bitrateMode) {
  case 1:
    o.bitrateMode = EncoderOptions::BitrateMode::Constant;
    break;
  case 2:
    o.bitrateMode = EncoderOptions::BitrateMode::Average;
    break;
  default:
    o.bitrateMode = EncoderOptions::BitrateMode::Variable;
  }
  // For example, position 7 is "64"; a position out of range also gives 64, and an out-of-range
  // VBR quality gives 4.
  o.bitrateKbps = numberAt(bitrates(), s.bitrate, 64);
  o.minBitrateKbps = numberAt(bitrates(), s.bitrateMin, 64);
  o.maxBitrateKbps = numberAt(bitrates(), s.bitrateMax, 64);
  o.vbrQuality = numberAt(vbrQualities(), s.vbrQuality, 4);
  o.flagPrivate = s.flagPrivate;
  o.flagCrc = s.flagCrc;
  o.flagCopyright = s.flagCopyright;
  o.flagOriginal = s.flagOriginal;
  return o;
}

AudioFormat captureFormat(const RecordingSettings& s) {
  AudioFormat f;
  // WAV takes its rate, channels and sample size from the PCM settings. The encoded formats use
  // samplingRate, read stereoMode 0 as mono and anything else as stereo, and always capture 16
  // bits.
  if (format(s) == EncoderOptions::Format::Wav) {
    f.sampleRate = numberAt(sampleRates(), s.pcmSampleRate, 44100);
    // pcmMode 0 gives one channel and any other value gives two; pcmBits position 1 gives 16.
    f.channels = s.pcmMode == 0 ? 1 : 2;
    f.bitsPerSample = numberAt(pcmBits(), s.pcmBits, 16);
  } else {
    f.sampleRate = numberAt(sampleRates(), s.samplingRate, 44100);
    f.channels = s.stereoMode == 0 ? 1 : 2;
    f.bitsPerSample = 16;
  }
  return f;
}

int kilobytesPerSecond(const RecordingSettings& s) {
  if (format(s) == EncoderOptions::Format::Wav) {
    const AudioFormat f = captureFormat(s);
    // Integer division: if bytesPerFrame is 4, then 44100 × 4 / 1000 gives 176.
    return f.sampleRate * f.bytesPerFrame() / 1000;
  }
  // Constant bit rate uses its one bitrate; variable and average use the maximum as the upper
  // bound. For example, position 11 is "128", and 128 / 8 gives 16.
  const int kbps = s.bitrateMode == 1 ? numberAt(bitrates(), s.bitrate, 64)
                                      : numberAt(bitrates(), s.bitrateMax, 64);
  return kbps / 8;
}

namespace {

QString orDefault(const QString& kept, const QString& root, const QString& tail) {
  // A template of only spaces counts as empty; a kept template is returned trimmed.
  if (!kept.trimmed().isEmpty())
    return kept.trimmed();
  return QDir(root).filePath(tail);
}

} // namespace

QString conventionalTemplate(const RecordingSettings& s, const QString& root) {
  // Conventional and trunked hits share one default template and differ only in the kept text.
  return orDefault(s.conventionalTemplate, root, defaultHitTemplate());
}

QString trunkedTemplate(const RecordingSettings& s, const QString& root) {
  return orDefault(s.trunkedTemplate, root, defaultHitTemplate());
}

QString quickTemplate(const RecordingSettings& s, const QString& root) {
  return orDefault(s.quickTemplate, root, defaultQuickTemplate());
}

} // namespace recordingoptions
