// Store benchmark at the largest programming a base scanner holds: 500 systems,
// 2,000 groups, 25,000 channels and 25,000 talkgroup IDs. It builds the store with
// nextIndex(), then runs the look-ups and counts that the tree, the file reader and the
// limits check make for every record. With --naive it also runs the same work with
// plain linear scans and checks that both give identical results.

#include "model/limitscheck.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kSystems = 500;
constexpr int kGroupsPerSystem = 4;
// Only half the groups hold leaves: 25,000 / (500 × 4 / 2) = 25, so the 250 conventional systems
// give 250 × 4 × 25 = 25,000 channels and the 250 trunked ones 25,000 talkgroups.
constexpr int kLeavesPerGroup = 25'000 / (kSystems * kGroupsPerSystem / 2);

// Linear-scan versions of the store's queries, as a reference.
struct Naive {
  const ProgrammingStore& s;
  qint32 baseIndex;
  // An index counts as taken if any of seven tables holds it; trunk records are not scanned
  // because each reuses its system's index and never draws its own.
  bool taken(qint32 i) const {
    const auto has = [i](const auto& table) {
      for (const auto& r : table)
        if (r.Index == i)
          return true;
      return false;
    };
    return has(s.systems) || has(s.groups) || has(s.channels) || has(s.sites) ||
           has(s.talkgroups) || has(s.trunkFrequencies) || has(s.bandplans);
  }
  // Returns the row position, or -1 when no record has the index; query adds these positions to
  // its checksum, so both paths must agree on rows, not just on presence.
  template <class Table> static int find(const Table& t, qint32 index) {
    for (int i = 0; i < t.size(); ++i)
      if (t[i].Index == index)
        return i;
    return -1;
  }
  // Records flagged Delete are skipped.
  template <class Table> static int countInGroup(const Table& t, qint32 g) {
    int n = 0;
    for (const auto& r : t)
      n += !r.Delete && r.GroupIndex == g;
    return n;
  }
  template <class Table> static int countInSystem(const Table& t, qint32 sys) {
    int n = 0;
    for (const auto& r : t)
      n += !r.Delete && r.SystemIndex == sys;
    return n;
  }
};

// Builds the programming; with naive set, indexes come from the linear-scan allocator.
void build(ProgrammingStore& store, bool naive) {
  Naive ref{store, 0};
  // In the linear path each call rescans every table until it finds a free index above baseIndex,
  // so building costs time quadratic in the record count; both paths must still end on the same
  // baseIndex, which main compares.
  const auto next = [&] {
    if (!naive)
      return store.nextIndex();
    ++store.baseIndex;
    while (ref.taken(store.baseIndex))
      ++store.baseIndex;
    return store.baseIndex;
  };
  for (int s = 0; s < kSystems; ++s) {
    // Odd-numbered systems are trunked: each gets a trunk record under the system's own index and
    // one site with an index of its own.
    const bool trunked = s % 2 == 1;
    TVTSystem sys{.Index = next(),
                  .Type = trunked ? QStringLiteral("MOT2") : QStringLiteral("CNV"),
                  .Name = QStringLiteral("System %1").arg(s)};
    const qint32 sysIndex = sys.Index;
    store.systems.append(std::move(sys));
    if (trunked) {
      store.trunks.append({.Index = sysIndex});
      store.sites.append({.Index = next(),
                          .Type = QStringLiteral("M82S"),
                          .Name = QStringLiteral("Site"),
                          .SystemIndex = sysIndex});
    }
    for (int g = 0; g < kGroupsPerSystem; ++g) {
      const qint32 grpIndex = next();
      store.groups.append({.Index = grpIndex,
                           .SystemIndex = sysIndex,
                           .Type = trunked ? QStringLiteral("T") : QStringLiteral("C"),
                           .Name = QStringLiteral("Group %1").arg(g)});
      for (int l = 0; l < kLeavesPerGroup; ++l) {
        if (trunked)
          store.talkgroups.append({.Index = next(),
                                   .Name = QStringLiteral("TG"),
                                   .TGID = QString::number(l),
                                   .SystemIndex = sysIndex,
                                   .GroupIndex = grpIndex});
        else
          store.channels.append({.Index = next(),
                                 .GroupIndex = grpIndex,
                                 .SystemIndex = sysIndex,
                                 .Name = QStringLiteral("Ch"),
                                 .Frequency = QStringLiteral("01552350")});
      }
    }
  }
}

// The per-record queries; returns a checksum of every answer.
qint64 query(const ProgrammingStore& store, bool naive) {
  // Sums row positions and counts from every look-up into one checksum, so any differing answer
  // between the two paths shows up as a different total.
  qint64 sum = 0;
  for (const TVTChannel& c : store.channels) {
    sum += naive ? Naive::find(store.groups, c.GroupIndex) : store.findGroup(c.GroupIndex);
    sum += naive ? Naive::find(store.systems, c.SystemIndex) : store.findSystem(c.SystemIndex);
    sum += naive ? Naive::find(store.channels, c.Index) : store.findChannel(c.Index);
  }
  for (const TVTTalkgroupID& t : store.talkgroups) {
    sum += naive ? Naive::find(store.groups, t.GroupIndex) : store.findGroup(t.GroupIndex);
    sum += naive ? Naive::find(store.talkgroups, t.Index) : store.findTalkgroup(t.Index);
  }
  for (const TVTGroup& g : store.groups) {
    sum += naive ? Naive::find(store.systems, g.SystemIndex) : store.findSystem(g.SystemIndex);
    sum += naive ? Naive::countInGroup(store.channels, g.Index) : store.channelsOfGroup(g.Index);
    sum +=
        naive ? Naive::countInGroup(store.talkgroups, g.Index) : store.talkgroupsOfGroup(g.Index);
  }
  for (const TVTSystem& s : store.systems) {
    sum += naive ? Naive::countInSystem(store.groups, s.Index) : store.groupsOfSystem(s.Index);
    sum += naive ? Naive::countInSystem(store.sites, s.Index) : store.sitesOfSystem(s.Index);
    sum += naive ? Naive::find(store.trunks, s.Index) : store.findTrunk(s.Index);
  }
  return sum;
}

double ms(const QElapsedTimer& t) {
  return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bool withNaive = app.arguments().contains(QStringLiteral("--naive"));

  QElapsedTimer t;
  ProgrammingStore store(nullptr);
  t.start();
  build(store, false);
  const double buildMs = ms(t);
  t.restart();
  const qint64 sum = query(store, false);
  const double queryMs = ms(t);
  ScannerModel model;
  model.selectCommandSet(QStringLiteral("BCD996T"));
  t.restart();
  // The limits check runs against the BCD996T command set selected just above; the number of
  // problem rows it returns is printed.
  const auto problems = checkLimits(store, model);
  const double limitsMs = ms(t);

  std::printf("store: %d systems, %d groups, %d channels, %d talkgroups, %d sites\n",
              store.systems.size(), store.groups.size(), store.channels.size(),
              store.talkgroups.size(), store.sites.size());
  std::printf("build with nextIndex(): %8.1f ms\n", buildMs);
  std::printf("per-record look-ups:    %8.1f ms\n", queryMs);
  std::printf("limits check:           %8.1f ms (%d rows)\n", limitsMs, int(problems.size()));

  if (withNaive) {
    // The linear build goes into its own store so its index allocation starts from the same empty
    // state as the first build.
    ProgrammingStore plain(nullptr);
    t.restart();
    build(plain, true);
    const double naiveBuildMs = ms(t);
    t.restart();
    const qint64 naiveSum = query(plain, true);
    const double naiveQueryMs = ms(t);
    std::printf("linear scans: build %.1f ms, look-ups %.1f ms\n", naiveBuildMs, naiveQueryMs);
    // Identical means the same checksum, the same last allocated index and the same channel count;
    // anything else makes the program exit 1.
    const bool same = naiveSum == sum && plain.baseIndex == store.baseIndex &&
                      plain.channels.size() == store.channels.size();
    std::printf("results identical: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
  }
  return 0;
}
