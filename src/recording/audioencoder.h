#pragma once

// Turns PCM into a recording file: MP3 through LAME, Ogg Vorbis through libvorbis, or plain
// WAV. An encoder writes one file from open() to finish(); it is used from one thread at a
// time (the recording writer's), never the GUI thread.

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

// The PCM handed to an encoder: signed little-endian, interleaved.
struct AudioFormat {
  int sampleRate = 22050;
  int channels = 1;
  int bitsPerSample = 16; // 16 for MP3 and Ogg Vorbis; 8, 16, 24 or 32 for WAV

  int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

struct EncoderOptions {
  enum class Format { Mp3, OggVorbis, Wav };
  enum class ChannelMode { Mono, Stereo, JointStereo, DualChannel };
  enum class BitrateMode { Constant, Average, Variable };

  Format format = Format::Mp3;
  // MP3.
  ChannelMode channelMode = ChannelMode::DualChannel;
  BitrateMode bitrateMode = BitrateMode::Constant;
  int bitrateKbps = 64;    // constant and average rate; Ogg Vorbis: the nominal rate
  int minBitrateKbps = 64; // variable rate bounds
  int maxBitrateKbps = 64;
  int vbrQuality = 4; // 0 best .. 9 smallest
  bool flagPrivate = true;
  bool flagCrc = true;
  bool flagCopyright = true;
  bool flagOriginal = true;
};

class AudioEncoder {
public:
  virtual ~AudioEncoder() = default;

  // Creates path (replacing nothing: the caller hands a fresh name) and prepares to take
  // PCM in format. False with the reason when the encoder refuses the settings or the file
  // cannot be made.
  virtual bool open(const QString& path, const AudioFormat& format, QString* error) = 0;
  // Encodes whole frames of PCM; false with the reason when the file cannot be written.
  virtual bool write(const char* pcm, qint64 bytes, QString* error) = 0;
  // Flushes what the encoder holds and closes the file (for WAV: the header's sizes).
  virtual bool finish(QString* error) = 0;
};

std::unique_ptr<AudioEncoder> makeAudioEncoder(const EncoderOptions& options);

// The file extension of a format: "mp3", "ogg" or "wav".
QString formatExtension(EncoderOptions::Format format);
// The encoder libraries' versions for the format list ("3.100", "1.3.7").
QString lameVersion();
QString vorbisVersion();

// Shared by the encoders. The file is opened unbuffered, so a failed write (a full disk, a
// size limit) shows at the write that caused it rather than at some later flush.
bool openOutputFile(QFile& file, const QString& path, QString* error);
bool writeOutputFile(QFile& file, const QByteArray& data, QString* error);
// Overwrites the start of the file (the WAV header, the MP3 tag frame) and returns to the end.
bool rewriteOutputStart(QFile& file, const QByteArray& data, QString* error);
// False with the reason when bytes is not a whole number of frames.
bool checkWholeFrames(qint64 bytes, const AudioFormat& format, QString* error);
