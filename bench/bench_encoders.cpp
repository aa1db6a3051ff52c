// Encoder benchmark: 60 s of generated audio (a tone over noise, like a voice channel with
// its hiss) encoded to MP3 (CBR 64 kbit/s) and Ogg Vorbis (64 kbit/s) at 22050 Hz mono and
// 44100 Hz stereo, fed in 100 ms blocks as the capture hands them over. The speed is given
// as a multiple of real time: how many recordings the worker thread could keep up with.

#include "recording/audioencoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <cmath>

namespace {

constexpr int Seconds = 60;

QByteArray audio(const AudioFormat& f) {
  QRandomGenerator noise(7);
  const qint64 frames = qint64(Seconds) * f.sampleRate;
  QByteArray pcm(frames * f.bytesPerFrame(), Qt::Uninitialized);
  char* to = pcm.data();
  for (qint64 i = 0; i < frames; ++i)
    for (int ch = 0; ch < f.channels; ++ch) {
      const double t = double(i) / f.sampleRate;
      const double v = 0.4 * std::sin(2 * M_PI * (500 + 150 * ch) * t) *
                           (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)) +
                       0.05 * (noise.generateDouble() * 2 - 1);
      qToLittleEndian(qint16(std::lround(v * 32767)), to);
      to += 2;
    }
  return pcm;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTemporaryDir dir;
  int failures = 0;
  for (const AudioFormat& f : {AudioFormat{22050, 1, 16}, AudioFormat{44100, 2, 16}}) {
    const QByteArray pcm = audio(f);
    const qint64 block = qint64(f.sampleRate / 10) * f.bytesPerFrame();
    for (const EncoderOptions::Format format :
         {EncoderOptions::Format::Mp3, EncoderOptions::Format::OggVorbis}) {
      EncoderOptions options;
      options.format = format;
      options.channelMode = EncoderOptions::ChannelMode::JointStereo;
      options.bitrateKbps = 64;
      const QString name = formatExtension(format);
      const QString path = dir.filePath(
          QStringLiteral("%1-%2-%3.%4").arg(name).arg(f.sampleRate).arg(f.channels).arg(name));
      const std::unique_ptr<AudioEncoder> encoder = makeAudioEncoder(options);
      QString error;
      QElapsedTimer timer;
      timer.start();
      bool ok = encoder->open(path, f, &error);
      for (qint64 at = 0; ok && at < pcm.size(); at += block)
        ok = encoder->write(pcm.constData() + at, std::min(block, pcm.size() - at), &error);
      ok = ok && encoder->finish(&error);
      const double seconds = timer.nsecsElapsed() / 1e9;
      const QString what =
          QStringLiteral("%1 %2 Hz %3")
              .arg(name, QString::number(f.sampleRate),
                   f.channels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo"));
      if (!ok) {
        out << what << ": " << error << '\n';
        ++failures;
        continue;
      }
      out << what << ": " << QString::number(Seconds / seconds, 'f', 1) << "x real time\n";
    }
  }
  return failures == 0 ? 0 : 1;
}
