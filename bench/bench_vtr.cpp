// Native file benchmark: writes and reads generated programming of 5,000 and 25,000
// channels (with systems, groups, sites, trunk frequencies, talkgroups and bandplans in
// proportion), plain and zipped, and reports the times and the growth from one to the other.

#include "app/vantorcore.h"
#include "files/nativefile.h"
#include "generate.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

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
    bench::generate(writer.store(), channels);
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
    bench::generate(writer.store(), args[2].toInt());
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
