// Duplicates benchmark: the duplicate channels of stores of 5,000 and 25,000 conventional
// channels (one in ten shares its frequency with another) and 25,000 talkgroup IDs, over all
// systems. Each time is the median of --rounds N (default 5); the 5,000-to-25,000 ratio
// shows whether the work grows linearly.

#include "base/debuglog.h"
#include "model/duplicates.h"
#include "model/programmingstore.h"
#include "rounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// Every 100 records adds a CNV system and an M82S system, and every 50 adds a "C" group to the
// first and a "T" group to the second. Each record adds one channel and one talkgroup, so 5,000
// records give 100 systems, 200 groups, 5,000 channels and 5,000 talkgroups.
void fill(ProgrammingStore& s, int records) {
  for (int c = 0; c < records; ++c) {
    if (c % 100 == 0) {
      s.systems.append({.Index = s.nextIndex(),
                        .Type = QStringLiteral("CNV"),
                        .Name = QStringLiteral("System %1").arg(c / 100),
                        .QuickKey = -1});
      s.systems.append({.Index = s.nextIndex(),
                        .Type = QStringLiteral("M82S"),
                        .Name = QStringLiteral("Trunk %1").arg(c / 100),
                        .QuickKey = -1});
    }
    // The systems are appended in pairs, conventional then trunk, so the second-to-last is always
    // conventional and the last is always trunked.
    const qint32 cnv = s.systems[s.systems.size() - 2].Index;
    const qint32 trunk = s.systems[s.systems.size() - 1].Index;
    if (c % 50 == 0) {
      s.groups.append({.Index = s.nextIndex(),
                       .SystemIndex = cnv,
                       .Type = QStringLiteral("C"),
                       .Name = QStringLiteral("Group %1").arg(c / 50),
                       .QuickKey = -1});
      s.groups.append({.Index = s.nextIndex(),
                       .SystemIndex = trunk,
                       .Type = QStringLiteral("T"),
                       .Name = QStringLiteral("Talk %1").arg(c / 50),
                       .QuickKey = -1});
    }
    // Only c = 10, 20, … repeat an earlier value: c = 10 takes 5, the same frequency "01500025" as
    // channel 5. c = 0 maps to itself and repeats nothing. For c = 250 the value is 125, whose
    // channel sits in an earlier system, so the duplicates cross systems. The talkgroup IDs repeat
    // in the same way.
    const int frequency = c % 10 == 0 ? c / 2 : c; // one in ten repeats an earlier one
    s.channels.append({.Index = s.nextIndex(),
                       .GroupIndex = s.groups[s.groups.size() - 2].Index,
                       .SystemIndex = cnv,
                       .Name = QStringLiteral("Channel %1").arg(c),
                       .Frequency = QStringLiteral("0%1").arg(1500000 + frequency * 5)});
    s.talkgroups.append({.Index = s.nextIndex(),
                         .Name = QStringLiteral("Talk %1").arg(c),
                         .TGID = QString::number(1000 + frequency),
                         .SystemIndex = trunk,
                         .GroupIndex = s.groups[s.groups.size() - 1].Index});
  }
}

// The store is built once and left unchanged, so every round searches the same data and gets the
// same count; the last round's count is the one printed.
double measure(int records, int rounds) {
  DebugLog log;
  ProgrammingStore store(&log);
  fill(store, records);
  std::vector<double> times;
  qsizetype found = 0;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    found = duplicates::findDups(store, duplicates::AllSystems, -1, -1, log).size();
    times.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  // The record count is printed twice because each record added one channel and one talkgroup.
  std::printf("%6d channels and %d talkgroup IDs: %.1f ms (%lld found)\n", records, records,
              bench::median(times), static_cast<long long>(found));
  return bench::median(times);
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = bench::rounds(app.arguments());
  const double small = measure(5000, rounds);
  const double large = measure(25000, rounds);
  // Linear work gives a ratio near 5.
  std::printf("25,000 / 5,000: %.2f\n", large / small);
  return 0;
}
