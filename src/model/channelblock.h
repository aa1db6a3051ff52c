#pragma once

// A block of channels at a fixed step: count channels from a start frequency, named after
// their frequency or a stem and their number, with the channel defaults.

#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;
class ProgrammingStore;
struct ModelCapabilities;

namespace channelblock {

// The steps offered, in kilohertz, and their captions.
QList<double> stepsKHz();
QStringList stepCaptions();

struct Request {
  QString start; // megahertz as typed
  QString count; // as typed
  int step = 5;  // a position in stepsKHz()
  bool namesAreFrequencies = false;
  QString stem; // the name stem when names are not frequencies
  qint32 systemIndex = -1;
  qint32 groupIndex = -1; // -1: a new system "BlockSystem" with a group "BlockGroup"
};

struct Checked {
  double startMHz = 0;
  int count = 0;
  double stepKHz = 0;
};

// Where a block may go: a new system and group first, then every group of every conventional
// system not marked deleted, as "<system> / <group>" (-1 indexes for the new one).
struct Target {
  QString caption;
  qint32 systemIndex = -1;
  qint32 groupIndex = -1;
};
QList<Target> targets(const ProgrammingStore& store);

// Checks every input before anything is made: nullopt with why in error when the start is
// no frequency the model receives, the count is not 1 to max, or the block would end beyond
// the model's range.
std::optional<Checked> check(const Request& request, const ModelCapabilities& model, int most,
                             QString* error);

// Adds the block; the group it went into. Frequencies are start + k * step, each rounded to
// the scanner's 100 Hz, so no error builds up along the block.
qint32 generateBlock(ProgrammingStore& store, const Request& request, const Checked& checked,
                     DebugLog& log);

} // namespace channelblock
