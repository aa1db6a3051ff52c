/*
 * Validates and builds a block of conventional channels spaced at a fixed step. check turns the
 * typed request into numbers or refuses it with a message, and generateBlock then adds the
 * channels to the chosen group, or to a new system and group. targets lists where a block may go,
 * and the step table links a combo position to kilohertz.
 */
#include "channelblock.h"

#include "base/debuglog.h"
#include "codes.h"
#include "gridrows.h"
#include "modelcapabilities.h"
#include "programmingstore.h"

#include <QLocale>
#include <cmath>

namespace channelblock {

namespace {

// Request::step indexes this table, and stepsKHz and stepCaptions keep its order, so a combo built
// from the captions maps straight back to a step.
constexpr double kSteps[] = {5, 6.25, 7.5, 8.33, 10, 12.5, 15, 20, 25, 50, 100};
// A frequency in display form from its count of 100 Hz steps.
QString displayForm(qint64 units) {
  return scannerToDisplayFreq(unitsToScannerFreq(units));
}

} // namespace

QList<double> stepsKHz() {
  return QList<double>(std::begin(kSteps), std::end(kSteps));
}

QStringList stepCaptions() {
  QStringList out;
  // With 4 significant digits, 6.25 shows as "6.25 kHz", 8.33 as "8.33 kHz" and 100 as "100 kHz".
  for (double step : kSteps)
    out << QLocale::c().toString(step, 'g', 4) + QStringLiteral(" kHz");
  return out;
}

QList<Target> targets(const ProgrammingStore& s) {
  // The first entry keeps the -1 indexes, which makes generateBlock create a new system and group.
  QList<Target> out{{QStringLiteral("<New System> / <New Group>")}};
  for (int i = 0; i < s.systems.size(); ++i) {
    const TVTSystem& sys = s.systems[i];
    // Channels belong to conventional systems; a trunked system's groups hold IDs.
    if (sys.Delete || sys.Type != QLatin1String("CNV"))
      continue;
    for (int g = 0; g < s.groups.size(); ++g) {
      const TVTGroup& grp = s.groups[g];
      if (grp.SystemIndex == sys.Index && !grp.Delete)
        out << Target{sys.Name + QStringLiteral(" / ") + grp.Name, sys.Index, grp.Index};
    }
  }
  return out;
}

std::optional<Checked> check(const Request& r, const ModelCapabilities& model, int most,
                             QString* error) {
  const auto fail = [error](const QString& why) {
    if (error)
      *error = why;
    return std::nullopt;
  };
  // The start is checked as trimmed text first, so the parse below only ever sees a value that
  // gridFrequency accepted.
  const QString startText = r.start.trimmed();
  if (!gridFrequency(startText, model))
    return fail(frequencyRefusal(startText, model));
  const double start = QLocale::c().toDouble(startText);
  bool ok = false;
  const int count = r.count.trimmed().toInt(&ok);
  // A count that fails to parse, is below 1 or is above most is refused. For example, with most
  // 500, an input of "0" or "501" fails.
  if (!ok || count < 1 || count > most)
    return fail(
        QStringLiteral("The number of channels must be a whole number from 1 to %1.").arg(most));
  // A negative or too-large position is refused before it can index kSteps.
  if (r.step < 0 || r.step >= int(std::size(kSteps)))
    return fail(QStringLiteral("Choose a step."));
  const double step = kSteps[r.step];
  // The last channel is counted in 100 Hz units. For example, start 150.0 with count 3 at 12.5 kHz
  // gives 1500000 + 250 = 1500250, which is 150.025 MHz.
  const qint64 last = frequencyUnits(start) + std::llround((count - 1) * step * 10.0);
  // The top limit is the highest megahertz plus 9999 units, so every frequency within that
  // megahertz is allowed.
  if (last > qint64(kHighestMhz) * 10000 + 9999)
    return fail(QStringLiteral("The block would end at %1 MHz, beyond the %2 MHz the %3 can "
                               "receive.")
                    .arg(displayForm(last))
                    .arg(kHighestMhz)
                    .arg(model.name));
  // The stem is filtered the same way generateBlock filters it, so a stem of only commas or
  // control characters counts as empty.
  if (!r.namesAreFrequencies && filterName(r.stem).trimmed().isEmpty())
    return fail(QStringLiteral("Enter a name for the channels, or name them by frequency."));
  return Checked{start, count, step};
}

qint32 generateBlock(ProgrammingStore& s, const Request& r, const Checked& c, DebugLog& log) {
  qint32 system = r.systemIndex;
  qint32 group = r.groupIndex;
  // A negative group index means the new-system target: a conventional system and group are added,
  // and their Index values, not their table positions, are used.
  if (group < 0) {
    system = s.systems[s.addSystem(QStringLiteral("CNV"), QStringLiteral("BlockSystem"))].Index;
    group = s.groups[s.addGroup(system, QStringLiteral("C"), QStringLiteral("BlockGroup"))].Index;
    log.log(
        QStringLiteral("generateBlock(): Created new group/system %1/%2").arg(system).arg(group));
  } else {
    log.log(
        QStringLiteral("generateBlock(): Use existing group/system %1/%2").arg(system).arg(group));
  }
  log.log(QStringLiteral("generateBlock(): Proceeding to set base frequency"));
  const qint64 first = frequencyUnits(c.startMHz);
  log.log(QStringLiteral("generateBlock(): Base Frequency: %1")
              .arg(unitsToScannerFreq(first).insert(4, QLatin1Char('.'))));
  const QString stem = filterName(r.stem);
  for (int k = 0; k < c.count; ++k) {
    // Each from the start, not from the one before: steps such as 8.33 kHz add no error.
    const qint64 u = first + std::llround(k * c.stepKHz * 10.0);
    log.log(QStringLiteral("generateBlock(): New Channel %1 Freq: %2").arg(k).arg(displayForm(u)));
    // Each channel is added to the group first and then named and tuned through modify. Numbering
    // starts at 0, so a stem of "Fire" gives "Fire0", "Fire1" and so on, cut to 16 characters.
    const int pos = s.addChannel(system, group);
    const QString name = r.namesAreFrequencies ? displayForm(u) : stem + QString::number(k);
    s.channels.modify(pos, [&](TVTChannel& ch) {
      ch.Name = name.left(16);
      ch.Frequency = unitsToScannerFreq(u);
    });
  }
  return group;
}

} // namespace channelblock
