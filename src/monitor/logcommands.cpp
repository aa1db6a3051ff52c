/*
 * Turns log rows into actions on the programming and on the scanner. Each method first checks the
 * row, or the detail group and entry, against HitLog. It then tells a talkgroup from a frequency
 * by the missing decimal point. A frequency passes through scannerForm before it is tuned or
 * locked out; scannerForm checks the range and converts the display text to the scanner's form.
 * Changes to the programming go through ProgrammingStore, which is then asked to rebuild its tree,
 * and scanner commands go through ScannerLink while its lease is held.
 */
#include "logcommands.h"

#include "base/debuglog.h"
#include "hitlog.h"
#include "link/commandline.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "logtext.h"
#include "model/codes.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QLocale>

namespace {

// The frequency of a detail entry: its first field without the unit.
QString entryFrequency(const DetailEntry& entry) {
  // section on a space keeps the text before the first blank, so "154.4300 MHz" gives "154.4300";
  // an entry with no fields gives an empty string, because value(0) returns a default.
  return entry.fields.value(0).section(QLatin1Char(' '), 0, 0);
}

} // namespace

std::optional<QString> LogCommands::scannerForm(const QString& frequency) const {
  // A row of a log written elsewhere may hold anything; the conversion would turn a value
  // out of range into a real frequency.
  bool ok = false;
  // The C locale makes a decimal point parse the same whatever the user's locale, and text that is
  // not a number leaves ok false and is refused.
  const double mhz = QLocale::c().toDouble(frequency.trimmed(), &ok);
  // The accepted range runs from the model's lowest frequency up to 1300, with both ends included.
  if (!ok || mhz < model_.capabilities().lowestFrequencyMhz || mhz > 1300.0)
    return std::nullopt;
  return displayToScannerFreq(frequency.trimmed(), model_.capabilities());
}

QString LogCommands::summaryFrequency(int row) const {
  if (row < 0 || row >= logs_.summary().size())
    return {};
  return logs_.summary().row(row).columns[SummaryRow::Frequency];
}

QString LogCommands::detailFrequency(int group, int entry) const {
  const DetailLogModel& detail = logs_.detail();
  if (group < 0 || group >= detail.groupCount())
    return {};
  const DetailGroup& g = detail.group(group);
  if (g.entries.isEmpty())
    return {};
  // A negative entry reads the group's first entry, and an entry past the end reads a default
  // entry and so gives an empty frequency.
  return entryFrequency(g.entries.value(qMax(0, entry)));
}

std::optional<LogTuneTarget> LogCommands::summaryTune(int row, bool forPreset) const {
  if (row < 0 || row >= logs_.summary().size())
    return std::nullopt;
  const SummaryRow& r = logs_.summary().row(row);
  const QString frequency = r.columns[SummaryRow::Frequency];
  // A talkgroup is refused and logged, and the message names the click that asked for it.
  if (logtext::isTalkgroup(frequency)) {
    log_.log(forPreset ? QStringLiteral("slogClick(): trunk hit, ignoring request to retune.")
                       : QStringLiteral("logClick(): trunked hit, ignoring double click."));
    return std::nullopt;
  }
  const std::optional<QString> scanner = scannerForm(frequency);
  if (!scanner)
    return std::nullopt;
  const QString back = QStringLiteral(" \\ ");
  return LogTuneTarget{*scanner, r.columns[SummaryRow::Modulation],
                       r.columns[SummaryRow::System] + back + r.columns[SummaryRow::Group] + back +
                           r.columns[SummaryRow::Channel]};
}

std::optional<LogTuneTarget> LogCommands::detailTune(int group, int entry, bool forPreset) const {
  const DetailLogModel& detail = logs_.detail();
  if (group < 0 || group >= detail.groupCount())
    return std::nullopt;
  const DetailGroup& g = detail.group(group);
  // A double click on a group line tunes nothing; a preset takes its first entry.
  if ((entry < 0 && !forPreset) || g.entries.isEmpty() || entry >= g.entries.size())
    return std::nullopt;
  const DetailEntry& e = g.entries[qMax(0, entry)];
  const QString frequency = entryFrequency(e);
  if (logtext::isTalkgroup(frequency)) {
    log_.log(QStringLiteral("dlogClick(): trunk hit, ignoring request to retune."));
    return std::nullopt;
  }
  const std::optional<QString> scanner = scannerForm(frequency);
  if (!scanner)
    return std::nullopt;
  // The modulation is the entry's second field, and the name is the whole group line.
  return LogTuneTarget{*scanner, e.fields.value(1), g.text};
}

std::optional<QPair<qint32, qint32>> LogCommands::findInProgramming(int row) const {
  if (row < 0 || row >= logs_.summary().size())
    return std::nullopt;
  const SummaryRow& r = logs_.summary().row(row);
  const QString frequency = r.columns[SummaryRow::Frequency];
  // A system or group matches only when it is found by index, is not marked deleted and carries
  // the name the row shows; a missing one fails the match.
  const auto systemNamed = [this](qint32 index, const QString& name) {
    const TVTSystem* sys = store_.systems.value(store_.findSystem(index));
    return sys && !sys->Delete && sys->Name == name;
  };
  const auto groupNamed = [this](qint32 index, const QString& name) {
    const TVTGroup* grp = store_.groups.value(store_.findGroup(index));
    return grp && !grp->Delete && grp->Name == name;
  };
  // A talkgroup row must match by channel name, TGID, group name and system name, and the first
  // live talkgroup that matches wins.
  if (logtext::isTalkgroup(frequency)) {
    for (const TVTTalkgroupID& t : store_.talkgroups) {
      if (!t.Delete && t.Name == r.columns[SummaryRow::Channel] && t.TGID == frequency &&
          groupNamed(t.GroupIndex, r.columns[SummaryRow::Group]) &&
          systemNamed(t.SystemIndex, r.columns[SummaryRow::System]))
        return QPair<qint32, qint32>(t.SystemIndex, t.GroupIndex);
    }
    return std::nullopt;
  }
  // A frequency row matches the first live channel with the same scanner-form frequency and tone
  // name, whatever that channel's name, system or group.
  const QString scannerForm = displayToScannerFreq(frequency, model_.capabilities());
  for (const TVTChannel& c : store_.channels) {
    if (!c.Delete && c.Frequency == scannerForm &&
        toneName(c.CTCSSDCS) == r.columns[SummaryRow::Tone])
      return QPair<qint32, qint32>(c.SystemIndex, c.GroupIndex);
  }
  return std::nullopt;
}

QVector<LogAddTarget> LogCommands::addTargets(int row) const {
  QVector<LogAddTarget> targets;
  if (row < 0 || row >= logs_.summary().size())
    return targets;
  const bool talkgroup = logtext::isTalkgroup(summaryFrequency(row));
  for (const TVTSystem& sys : store_.systems) {
    if (sys.Delete)
      continue;
    const bool conventional = sys.Type == QLatin1String("CNV") || sys.Type == QLatin1String("RACE");
    // Frequency rows are offered only CNV and RACE systems, and talkgroup rows are offered only
    // the other system types.
    if (conventional == talkgroup)
      continue;
    log_.log(QStringLiteral("adding system ") + sys.Name);
    LogAddTarget target{sys.Index, sys.Name, {}};
    for (const TVTGroup& grp : store_.groups) {
      if (grp.Delete || grp.SystemIndex != sys.Index)
        continue;
      // For a talkgroup only groups of type "T" are listed, and a system is still appended when
      // none of its groups qualify.
      if (talkgroup && grp.Type != QLatin1String("T"))
        continue;
      log_.log(QStringLiteral(" ---> plus group ") + grp.Name);
      target.groups.append({grp.Index, grp.Name});
    }
    targets.append(target);
  }
  return targets;
}

int LogCommands::addToProgramming(int row, qint32 systemIndex, qint32 groupIndex) {
  if (row < 0 || row >= logs_.summary().size())
    return -1;
  const SummaryRow& r = logs_.summary().row(row);
  const QString frequency = r.columns[SummaryRow::Frequency];
  const QString name = r.columns[SummaryRow::Channel].trimmed();
  const QString notes = QStringLiteral("Added from Summary Log");
  int at = -1;
  if (logtext::isTalkgroup(frequency)) {
    // The record is first created empty in the chosen group, then filled in by a single modify
    // call.
    at = store_.addTalkgroup(systemIndex, groupIndex);
    store_.talkgroups.modify(at, [&](TVTTalkgroupID& t) {
      // An empty channel name is replaced by a placeholder, so the record always has a name.
      t.Name = name.isEmpty() ? QStringLiteral("FoundTGID") : name;
      t.TGID = frequency;
      t.Lockout = t.AlertTone = t.AlertToneLevel = t.Record = 0;
      t.Notes = notes;
    });
  } else {
    at = store_.addChannel(systemIndex, groupIndex);
    const QString scannerForm = displayToScannerFreq(frequency, model_.capabilities());
    store_.channels.modify(at, [&](TVTChannel& c) {
      c.Name = name.isEmpty() ? QStringLiteral("Foundchannel") : name;
      c.Frequency = scannerForm;
      c.Modulation = r.columns[SummaryRow::Modulation];
      // The tone text is turned back into its code; findInProgramming compares through toneName,
      // the reverse direction.
      c.CTCSSDCS = toneCode(r.columns[SummaryRow::Tone]);
      c.ToneLockout = c.Lockout = c.Priority = c.AlertTone = c.AlertToneLevel = c.Record =
          c.AudioType = 0;
      c.Notes = notes;
    });
  }
  // The tree rebuild is requested after either kind of add, so that the new record shows up.
  store_.requestTreeRebuild(ProgrammingStore::TreeRebuild::ReexpandSelected);
  return at;
}

bool LogCommands::logLockout(const QString& frequency, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error)
      *error = why;
    return false;
  };
  // The connection is checked before the talkgroup test, so a talkgroup also returns false when no
  // scanner is connected.
  if (!link_.radioConnected())
    return fail(QStringLiteral("No scanner is connected."));
  if (logtext::isTalkgroup(frequency)) {
    log_.log(QStringLiteral("logLockout(): trunked hit, ignoring lockout."));
    return true;
  }
  const std::optional<QString> scanner = scannerForm(frequency);
  // Without a scanner form no command is built, so a null line covers both that case and a
  // frequency CommandLine refuses.
  const std::optional<QString> line =
      scanner ? CommandLine(QStringLiteral("LOF"))
                    .frequency(QStringLiteral("frequency"), *scanner, false)
                    .text()
              : std::nullopt;
  if (!line)
    return fail(QStringLiteral("The frequency ") + frequency +
                QStringLiteral(" cannot be locked out: it is not a frequency the scanner takes."));
  const QString operation = QStringLiteral("the global lockout");
  // The lease is claimed before anything is queued, so a failed claim leaves the queue untouched.
  if (!link_.lease().claim(operation))
    return fail(link_.lease().busyMessage());
  log_.log(QStringLiteral("logLockout(): adding global lockout for ") + *scanner);
  // LOF is sent between PRG and EPG. The lease goes to releaseWhenIdle rather than being released
  // here.
  link_.queueCommand(QStringLiteral("PRG"));
  link_.queueCommand(*line);
  link_.queueCommand(QStringLiteral("EPG"));
  link_.releaseWhenIdle(operation);
  return true;
}
