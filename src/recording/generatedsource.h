#pragma once

// Generated audio in place of a sound card: a quiet tone in blocks of 20 ms, paced by a
// clock on a thread of its own (or as fast as asked, for tests that need no pacing).

#include "samplesource.h"

#include <QMutex>
#include <atomic>
#include <memory>
#include <thread>

class GeneratedSource : public SampleSource {
public:
  // paced: blocks come at the rate they would from a sound card.
  explicit GeneratedSource(bool paced = true) : paced_(paced) {}
  ~GeneratedSource() override;

  bool start(const AudioFormat& format, Sink sink, QString* error) override;
  void stop() override;
  QString name() const override { return inputName(); }
  // The name it goes by where inputs are chosen.
  static QString inputName() { return QStringLiteral("Generated tone"); }

  // The frames delivered since start (any thread).
  qint64 framesDelivered() const { return frames_.load(); }
  // The longest time between two blocks since start, in microseconds.
  qint64 longestGapUs() const { return longestGapUs_.load(); }

  // One block of the tone: frames frames of format, starting at frame first.
  static QByteArray tone(const AudioFormat& format, qint64 first, int frames);

private:
  bool paced_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<qint64> frames_{0};
  std::atomic<qint64> longestGapUs_{0};
};
