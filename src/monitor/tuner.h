#pragma once

// Tunes the scanner to a frequency (QSH): from a log row, the programming grid or a quick
// VFO preset. The frequency must be the scanner's eight digits and the modulation one of the
// model's codes; anything else (a row of a log file written elsewhere) is refused with the
// reason, never sent.

#include <QString>

class DebugLog;
class ScannerLink;
struct ScannerModel;

class Tuner {
public:
  Tuner(ScannerLink& link, const ScannerModel& model, DebugLog& log)
      : link_(link), model_(model), log_(log) {}

  // step in 10 Hz units (1250 is 12.5 kHz), 0 for AUTO. True when the command was queued;
  // otherwise error says why.
  bool tune(const QString& frequency, const QString& modulation, int step, int attenuation,
            QString* error = nullptr);

private:
  ScannerLink& link_;
  const ScannerModel& model_;
  DebugLog& log_;
};
