// Native file benchmark: writes and reads generated programming of 5,000 and 25,000
// channels (with systems, groups, sites, trunk frequencies, talkgroups and bandplans in
// proportion), plain and zipped, and reports the times and the growth from one to the other.

#include "app/scriptedprompter.h"
#include "app/vantorcore.h"
#include "files/nativefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Per 5,000 channels: 100 systems (half trunked), 400 groups, 50 sites with 10 trunk
// frequencies each, 5,000 talkgroups and 50 bandplans.
void generate(ProgrammingStore& s, int channels) {
  const int scale = channels / 5000;
  for (int sys = 0; sys < 100 * scale; ++sys) {
    const bool trunked = sys % 2 == 1;
    const qint32 si = s.nextIndex();
    s.systems.append({.Index = si, .Type = trunked ? QStringLiteral("MOT2") : QStringLiteral("CNV"),
                      .Name = QStringLiteral("System %1").arg(sys), .QuickKey = sys % 100,
                      .Modulation = QStringLiteral("AUTO"), .APCO = QStringLiteral("AUTO")});
    if (trunked) {
      s.trunks.append({.Index = si, .FleetMap = 1});
      const qint32 site = s.nextIndex();
      s.sites.append({.Index = site, .Type = QStringLiteral("M82S"), .Name = QStringLiteral("Site"),
                      .SystemIndex = si});
      s.bandplans.append({.Index = site, .CommandSet = 2, .Base1 = 8510125, .Step1 = 250});
      for (int t = 0; t < 10; ++t)
        s.trunkFrequencies.append({.Index = s.nextIndex(),
                                   .Frequency = QStringLiteral("0851%1").arg(t * 125, 4, 10, QLatin1Char('0')),
                                   .SystemIndex = si, .GroupIndex = site});
    }
    for (int g = 0; g < 4; ++g) {
      const qint32 gi = s.nextIndex();
      s.groups.append({.Index = gi, .SystemIndex = si,
                       .Type = trunked ? QStringLiteral("T") : QStringLiteral("C"),
                       .Name = QStringLiteral("Group %1").arg(g)});
      for (int c = 0; c < 25; ++c) {
        if (trunked)
          s.talkgroups.append({.Index = s.nextIndex(), .Name = QStringLiteral("Talkgroup %1").arg(c),
                               .TGID = QString::number(1000 + c), .SystemIndex = si,
                               .GroupIndex = gi});
        else
          s.channels.append({.Index = s.nextIndex(), .GroupIndex = gi, .SystemIndex = si,
                             .Name = QStringLiteral("Channel %1").arg(c),
                             .Frequency = QStringLiteral("0155%1").arg(c * 125, 4, 10, QLatin1Char('0')),
                             .Modulation = QStringLiteral("NFM"), .CTCSSDCS = 64 + c});
      }
    }
  }
}

struct Times {
  double write = 0;
  double read = 0;
  qint64 bytes = 0;
};

// Best of a few runs, to keep the machine's noise out of the figures.
Times measure(int channels, int fileType, const QString& dir) {
  Times best{1e18, 1e18, 0};
  for (int run = 0; run < 3; ++run) {
    ScriptedPrompter prompter;
    VantorCore writer(&prompter);
    writer.model().selectCommandSet(QStringLiteral("BCD996T"));
    generate(writer.store(), channels);
    writer.nativeFile().setFileType(fileType);
    const QString path = dir + QStringLiteral("/bench-%1-%2.vtr").arg(channels).arg(fileType);
    QElapsedTimer t;
    t.start();
    writer.nativeFile().writeVtr(path, 2);
    best.write = std::min(best.write, double(t.nsecsElapsed()) / 1e6);
    best.bytes = QFileInfo(path).size();

    VantorCore reader(&prompter);
    reader.model().selectCommandSet(QStringLiteral("BCD996T"));
    t.restart();
    reader.nativeFile().readVtr(path);
    best.read = std::min(best.read, double(t.nsecsElapsed()) / 1e6);
    if (reader.store().channels.size() != writer.store().channels.size()) {
      std::fprintf(stderr, "read back %d channels of %d\n", reader.store().channels.size(),
                   writer.store().channels.size());
      std::exit(1);
    }
  }
  return best;
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // "--once N": one plain write and read of N channels, for instruction counting under
  // callgrind (--toggle-collect=NativeFile::readVtr*), which the machine's load cannot skew.
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--once")) {
    ScriptedPrompter prompter;
    VantorCore writer(&prompter);
    writer.model().selectCommandSet(QStringLiteral("BCD996T"));
    generate(writer.store(), args[2].toInt());
    const QString path = dir.filePath(QStringLiteral("once.vtr"));
    writer.nativeFile().writeVtr(path, 2);
    VantorCore reader(&prompter);
    reader.model().selectCommandSet(QStringLiteral("BCD996T"));
    reader.nativeFile().readVtr(path);
    return reader.store().channels.size() == writer.store().channels.size() ? 0 : 1;
  }
  for (int type : {int(NativeFile::PlainText), int(NativeFile::Zipped)}) {
    const Times small = measure(5000, type, dir.path());
    const Times large = measure(25000, type, dir.path());
    const char* kind = type == NativeFile::PlainText ? "plain " : "zipped";
    std::printf("%s  5,000 channels: write %7.1f ms, read %7.1f ms, %8lld bytes\n", kind,
                small.write, small.read, static_cast<long long>(small.bytes));
    std::printf("%s 25,000 channels: write %7.1f ms, read %7.1f ms, %8lld bytes\n", kind,
                large.write, large.read, static_cast<long long>(large.bytes));
    std::printf("%s growth x5 size:  write x%.2f, read x%.2f\n", kind, large.write / small.write,
                large.read / small.read);
  }
  return 0;
}
