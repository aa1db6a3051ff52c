#pragma once

// The header of a programming file and the names of its record sections, shared by the
// writer, the loader and the merge.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace vtrheader {

inline const QByteArray kHeader = QByteArrayLiteral("header");
inline constexpr const char* kImportant =
    "This file is written by Vantor. Edit it by hand only if you know what you are doing.";
// More records than any scanner holds: a count beyond it is damage, not programming.
inline constexpr int kLargestCount = 10'000'000;

inline QByteArray sectionName(const char* type, int n) {
  return type + QByteArray::number(n);
}

// The record types in the order of the header's count keys.
struct CountKey {
  const char* key;
  const char* section;
};
inline constexpr CountKey kCounts[] = {
    {"SystemCount", "system"}, {"GroupCount", "group"},       {"ChannelCount", "channel"},
    {"TrunkCount", "trunk"},   {"SiteCount", "site"},         {"TFreqCount", "tfreq"},
    {"TGIDCount", "tgid"},     {"BandplanCount", "bandplan"}, {"LocationCount", "location"},
};

} // namespace vtrheader

// Keeps the window alive during long reads and writes without paying for it on every record.
class Breather {
public:
  Breather() { clock_.start(); }
  void operator()() {
    if (clock_.elapsed() < 40)
      return;
    QCoreApplication::processEvents();
    clock_.restart();
  }

private:
  QElapsedTimer clock_;
};
