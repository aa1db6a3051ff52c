// Foreign import benchmark: memory files of 5,000 and 25,000 conventional channels (one
// system, groups of 50) and of 25,000 talkgroup IDs, read into an empty store. Each time is
// the median of --rounds N (default 5); the 5,000-to-25,000 ratio shows whether the work
// grows linearly.

#include "base/debuglog.h"
#include "interchange/memfile.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"
#include "rounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// This is the number of channels per group, and also the count written in each GROUPDATA line.
constexpr int kGroupSize = 50;

// Builds the file as CRLF lines: the header, one SYSDATA line (plus a TRSDATA line when trunked),
// all GROUPDATA lines, then all CHN lines.
QByteArray memoryFile(int channels, bool trunked) {
  QByteArray out = "Memory File V2.00\r\n";
  out += trunked ? "SYSDATA#,Metro,2,0,,,,,,,3\r\nTRSDATA#,,,,,,,,,851.0000,25,380\r\n"
                 : "SYSDATA#,County,2,0,,,,,,,0\r\n";
  // Integer division: 5,000 channels give 100 group lines. Both sizes used are multiples of 50.
  for (int g = 0; g < channels / kGroupSize; ++g)
    out += QStringLiteral("GROUPDATA#,Group %1,%2,%3,Off,1\r\n")
               .arg(g)
               .arg(kGroupSize)
               .arg(g % 10)
               .toLatin1();
  // A conventional frequency is 150 + c / 10000, a dot, then c % 10000 padded to four digits: c =
  // 12345 gives "151.2345" and c = 7 gives "150.0007". Talkgroups use the ID 1000 + c.
  for (int c = 0; c < channels; ++c)
    out += trunked ? QStringLiteral("CHN,%1,Talk %2,Off,Auto,3\r\n").arg(1000 + c).arg(c).toLatin1()
                   : QStringLiteral("CHN,%1.%2,Channel %3,Off,100.0,Off,Off,,,,NFM,Off\r\n")
                         .arg(150 + c / 10000)
                         .arg(c % 10000, 4, 10, QLatin1Char('0'))
                         .arg(c)
                         .toLatin1();
  return out;
}

// The bytes are built once. Each round gets its own log and empty store, so no import sees an
// earlier one's records.
double measure(int channels, bool trunked, int rounds) {
  const QByteArray bytes = memoryFile(channels, trunked);
  const ModelCapabilities model = capabilitiesOf(QStringLiteral("BCD396T"));
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    DebugLog log;
    ProgrammingStore store(&log);
    QElapsedTimer t;
    t.start();
    const ImportReport report = memfile::memImport(store, bytes, model, log);
    times.push_back(double(t.nsecsElapsed()) / 1e6);
    // The expected count is one system, one more when trunked (matching the TRSDATA line), the
    // groups and the channels. For 25,000 talkgroups that is 1 + 1 + 500 + 25,000 = 25,502.
    if (report.imported != 1 + int(trunked) + channels / kGroupSize + channels) {
      std::fprintf(stderr, "%s\n", qPrintable(report.summary()));
      std::exit(1);
    }
  }
  // "channels" is padded to the width of "talkgroups" so the columns line up.
  std::printf("%6d %s (%lld bytes): %.1f ms\n", channels, trunked ? "talkgroups" : "channels  ",
              static_cast<long long>(bytes.size()), bench::median(times));
  return bench::median(times);
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = bench::rounds(app.arguments());
  const double small = measure(5000, false, rounds);
  const double large = measure(25000, false, rounds);
  // The talkgroup time is printed only and takes no part in the ratio.
  measure(25000, true, rounds);
  std::printf("25,000 / 5,000 channels: %.2f\n", large / small);
  return 0;
}
