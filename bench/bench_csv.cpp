// CSV benchmark: export and import of the program's own CSV for stores of 5,000 and 25,000
// conventional channels (in systems of four groups of 25). Each time is the median of
// --rounds N (default 5); the 5,000-to-25,000 ratio shows whether the work grows linearly.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "interchange/programmingcsv.h"
#include "model/programmingstore.h"
#include "rounds.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the store by appending. Every 100th channel opens a new CNV system and every 25th opens a
// new group. Each channel then attaches to the last system and last group appended. For example, c
// = 0 creates system 0 and group "Group 0", and c = 25 adds "Group 1" to the same system. At c =
// 100 the name wraps to "Group 0" (100 / 25 % 4) under system 1, so 5,000 channels give 50 systems
// and 200 groups.
void fill(ProgrammingStore& s, int channels) {
  for (int c = 0; c < channels; ++c) {
    if (c % 100 == 0)
      s.systems.append({.Index = s.nextIndex(),
                        .Type = QStringLiteral("CNV"),
                        .Name = QStringLiteral("System %1, County").arg(c / 100),
                        .QuickKey = -1});
    // Reading the last system is valid here because c = 0 always appends one first.
    const qint32 sys = s.systems[s.systems.size() - 1].Index;
    if (c % 25 == 0)
      s.groups.append({.Index = s.nextIndex(),
                       .SystemIndex = sys,
                       .Type = QStringLiteral("C"),
                       .Name = QStringLiteral("Group %1").arg(c / 25 % 4),
                       .QuickKey = -1});
    s.channels.append({.Index = s.nextIndex(),
                       .GroupIndex = s.groups[s.groups.size() - 1].Index,
                       .SystemIndex = sys,
                       .Name = QStringLiteral("Channel \"%1\"").arg(c),
                       .Frequency = QStringLiteral("0%1").arg(1500000 + c * 5),
                       .Modulation = QStringLiteral("NFM"),
                       .CTCSSDCS = 64 + c % 50});
  }
}

struct Times {
  double exportMs;
  double importMs;
};

// The source store is filled once; each round exports it and imports the bytes into a fresh core.
Times measure(int channels, int rounds) {
  ScriptedPrompter prompter;
  VantorCore source(&prompter);
  fill(source.store(), channels);
  std::vector<double> out, in;
  QByteArray bytes;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    bytes = programmingcsv::exportBytes(source.store());
    out.push_back(double(t.nsecsElapsed()) / 1e6);
    // The target is built before restart(), so its construction falls outside the import time, and
    // each import starts from a store the benchmark has not filled.
    VantorCore target(&prompter);
    t.restart();
    const auto report = programmingcsv::importBytes(
        target.store(), bytes, target.model().capabilities(), target.debugLog(), &target.status());
    in.push_back(double(t.nsecsElapsed()) / 1e6);
    // A short import ends the run with status 1, so only full round trips are timed.
    if (report.imported != channels)
      std::exit(1);
  }
  std::printf("%6d channels (%lld bytes): export %.1f ms, import %.1f ms\n", channels,
              static_cast<long long>(bytes.size()), bench::median(out), bench::median(in));
  return {bench::median(out), bench::median(in)};
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = bench::rounds(app.arguments());
  const Times small = measure(5000, rounds);
  // Linear work gives ratios near 5.
  const Times large = measure(25000, rounds);
  std::printf("25,000 / 5,000: export %.2f, import %.2f\n", large.exportMs / small.exportMs,
              large.importMs / small.importMs);
  return 0;
}
