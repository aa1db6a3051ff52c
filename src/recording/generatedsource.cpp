/*
 * Makes a 440 Hz sine tone as PCM and hands it to a sink from a worker thread. start stops any
 * earlier thread, resets the counters, then loops: it makes a 20 ms block with tone, records the
 * longest gap between blocks and, when paced, sleeps until the block's due time. stop clears
 * running_ and joins the thread.
 */
#include "generatedsource.h"

#include <QtEndian>
#include <chrono>
#include <cmath>

// Joining here stops the thread from touching members after they are destroyed.
GeneratedSource::~GeneratedSource() {
  stop();
}

QByteArray GeneratedSource::tone(const AudioFormat& format, qint64 first, int frames) {
  const int bytes = format.bitsPerSample / 8;
  QByteArray out(qsizetype(frames) * format.bytesPerFrame(), Qt::Uninitialized);
  char* at = out.data();
  for (int f = 0; f < frames; ++f) {
    // 440 Hz at a quarter of full scale.
    const double value =
        0.25 * std::sin(2 * M_PI * 440.0 * double(first + f) / double(format.sampleRate));
    for (int c = 0; c < format.channels; ++c) {
      switch (bytes) {
      case 1:
        *at = char(qint8(value * 127));
        break;
      case 2:
        qToLittleEndian<qint16>(qint16(value * 32767), at);
        break;
      case 3: {
        const qint32 v = qint32(value * 8388607);
        at[0] = char(v & 0xff);
        at[1] = char((v >> 8) & 0xff);
        at[2] = char((v >> 16) & 0xff);
        break;
      }
      default:
        qToLittleEndian<qint32>(qint32(value * 2147483647.0), at);
      }
      at += bytes;
    }
  }
  return out;
}

bool GeneratedSource::start(const AudioFormat& format, Sink sink, QString* error) {
  // Stopping first means a second start never leaves two threads writing the same counters.
  stop();
  if (format.sampleRate <= 0 || format.channels <= 0 || format.bitsPerSample % 8 != 0) {
    if (error)
      *error = QStringLiteral("The generated source cannot make this format.");
    return false;
  }
  frames_ = 0;
  longestGapUs_ = 0;
  running_ = true;
  thread_ = std::thread([this, format, sink = std::move(sink)] {
    using namespace std::chrono;
    // At 48000 Hz this is 960 frames; qMax keeps a rate below 50 from giving empty blocks.
    const int block = qMax(1, format.sampleRate / 50); // 20 ms
    auto next = steady_clock::now();
    auto last = next;
    qint64 position = 0;
    while (running_) {
      const auto now = steady_clock::now();
      const qint64 gap = duration_cast<microseconds>(now - last).count();
      // The first block is skipped because its gap runs from the thread's start, not from an
      // earlier block.
      if (position > 0 && gap > longestGapUs_)
        longestGapUs_ = gap;
      last = now;
      sink(tone(format, position, block));
      position += block;
      frames_ = position;
      if (paced_) {
        // The deadline advances from the last deadline rather than from now, so time spent in sink
        // does not add drift: 960 * 1000000 / 48000 = 20000 µs.
        next += microseconds(qint64(block) * 1000000 / format.sampleRate);
        std::this_thread::sleep_until(next);
      }
    }
  });
  return true;
}

void GeneratedSource::stop() {
  running_ = false;
  if (thread_.joinable())
    thread_.join();
}
