#pragma once

// Where recorded audio comes from: the sound card, or generated samples where there is
// none (tests, demonstrations). A source delivers blocks of PCM to its sink on a thread of
// its own, so a busy window never holds up the audio.

#include "audioencoder.h"

#include <QByteArray>
#include <QString>
#include <functional>

class SampleSource {
public:
  // Called on the source's own thread with each block, in order.
  using Sink = std::function<void(const QByteArray& pcm)>;

  virtual ~SampleSource() = default;
  // Starts delivering format to sink; false with the reason when it cannot.
  virtual bool start(const AudioFormat& format, Sink sink, QString* error) = 0;
  // Stops; no block reaches the sink after it returns.
  virtual void stop() = 0;
  // The device as the user knows it.
  virtual QString name() const = 0;
};
