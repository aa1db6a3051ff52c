/*
 * Writes the store's channels as comma-separated lines that repeat their system's and group's
 * fields, and reads such files back into new systems, groups and channels. Column gives the field
 * positions shared with header's columns; the index columns 0, 9 and 14 are written but never
 * read, since an import takes fresh indexes from nextIndex. Import starts a new system or group
 * whenever the name changes from the line before, so the grouping comes back only when lines of
 * one group stay together, as exportBytes writes them.
 */
#include "programmingcsv.h"

#include "base/csv.h"
#include "base/debuglog.h"
#include "base/statusboard.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"

#include <QHash>
#include <QLocale>
#include <optional>

namespace programmingcsv {

namespace {

enum Column {
  SystemName = 1,
  SystemType,
  SystemQuickKey,
  SystemHold,
  SystemLockout,
  SystemDelay,
  SystemSkip,
  SystemRecord,
  GroupName = 10,
  GroupType,
  GroupQuickKey,
  GroupLockout,
  ChannelName = 15,
  ChannelFrequency,
  ChannelModulation,
  ChannelAttenuation,
  ChannelTone,
  ChannelToneOut,
  ChannelLockout,
  ChannelPriority,
  ChannelAlert,
  ChannelAlertLevel,
  ChannelRecord,
};

// A frequency field in scanner form: display form with the model's range (25 MHz outside
// it), eight digits taken as they stand, other whole numbers as megahertz. nullopt for a
// field that is no number at all.
std::optional<QString> scannerFrequency(const QString& field, const ModelCapabilities& model) {
  const QString text = field.trimmed();
  bool ok = false;
  QLocale::c().toDouble(text, &ok);
  // QLocale accepts exponent forms such as "1e2", so they are turned away here.
  if (!ok || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
    return std::nullopt;
  if (text.contains(QLatin1Char('.')))
    return displayToScannerFreq(text, model);
  if (text.size() == 8 && !text.startsWith(QLatin1Char('-')))
    return text;
  // A whole number such as "155" becomes 155 MHz before conversion.
  return displayToScannerFreq(wholeMegahertz(text), model);
}

QString number(qint32 value) {
  return QString::number(value);
}

} // namespace

QString header() {
  return QStringLiteral(
      "system_index,system_name,system_type,system_quickkey,system_holdtime,system_lockout,"
      "system_delaytime,system_dataskip,system_record,group_index,group_name,group_type,"
      "group_quickkey,group_lockout,channel_index,channel_name,channel_frequency,channel_"
      "modulation,channel_attenuation,channel_tone,channel_toneout,channel_lockout,channel_"
      "priority,channel_alert,channel_alertlevel,channel_record");
}

QByteArray exportBytes(const ProgrammingStore& s) {
  // Groups by system and channels by group, in store order, so the file is written in one
  // pass over each table.
  QHash<qint32, QList<int>> groupsOf, channelsOf;
  for (int g = 0; g < s.groups.size(); ++g)
    groupsOf[s.groups[g].SystemIndex].append(g);
  for (int c = 0; c < s.channels.size(); ++c)
    channelsOf[s.channels[c].GroupIndex].append(c);
  const QString crlf = QStringLiteral("\r\n");
  QString text = header() + crlf;
  for (const TVTSystem& sys : s.systems) {
    // Deleted systems, groups and channels are left out, and only channels make lines, so a system
    // or group with no channel left writes nothing.
    if (sys.Delete)
      continue;
    // The system's and the group's columns are the same on each of their lines.
    const QString systemColumns =
        csv::line({number(sys.Index), sys.Name, sys.Type, number(sys.QuickKey), number(sys.Hold),
                   number(sys.Lockout), number(sys.Delay), number(sys.Skip), number(sys.Record)}) +
        QLatin1Char(',');
    for (int g : groupsOf.value(sys.Index)) {
      const TVTGroup& grp = s.groups[g];
      if (grp.Delete)
        continue;
      const QString leading = systemColumns +
                              csv::line({number(grp.Index), grp.Name, grp.Type,
                                         number(grp.QuickKey), number(grp.Lockout)}) +
                              QLatin1Char(',');
      for (int c : channelsOf.value(grp.Index)) {
        const TVTChannel& ch = s.channels[c];
        if (ch.Delete)
          continue;
        // Each line is the system columns, then the group columns, then the channel's, so a reader
        // can rebuild the grouping from the names.
        text += leading;
        text += csv::line({number(ch.Index), ch.Name, scannerToDisplayFreq(ch.Frequency),
                           ch.Modulation, number(ch.Attenuation), toneName(ch.CTCSSDCS),
                           number(ch.ToneLockout), number(ch.Lockout), number(ch.Priority),
                           number(ch.AlertTone), number(ch.AlertToneLevel), number(ch.Record)});
        text += crlf;
      }
    }
  }
  // Written as Latin-1, which importBytes reads back with fromLatin1.
  return text.toLatin1();
}

ImportReport importBytes(ProgrammingStore& s, const QByteArray& bytes,
                         const ModelCapabilities& model, DebugLog& log, StatusBoard* status) {
  // Read a record at a time: a large file is never held split up all at once.
  const QString text = QString::fromLatin1(bytes);
  csv::Reader reader(text);
  if (status) {
    status->setText(StatusBoard::MessagePanel, QStringLiteral("Importing file..."));
    // The maximum is the newline count plus one, while progress steps once per record read.
    status->progressMax(int(bytes.count('\n')) + 1);
    status->progressSet(0);
  }
  ImportReport report;
  QString systemName, groupName;
  bool haveSystem = false, haveGroup = false;
  qint32 system = -1, group = -1;
  QStringList f;
  // The first line is the header, whatever it holds.
  reader.next(f);
  for (int line = 2; reader.next(f); ++line) {
    if (status)
      status->progressStep();
    // A blank line holds nothing to import.
    if (f.size() == 1 && f[0].trimmed().isEmpty())
      continue;
    const auto skip = [&](const QString& reason) {
      report.skipped.append({line, reason});
      log.log(QStringLiteral("importCSV(): skipped line %1: %2").arg(line).arg(reason));
    };
    // Fields past kColumns are ignored; a short line is skipped whole.
    if (f.size() < kColumns) {
      skip(QStringLiteral("%1 fields where %2 are needed").arg(f.size()).arg(kColumns));
      continue;
    }
    // Checked before any system or group is made, so a bad line leaves no empty system or group
    // behind.
    const std::optional<QString> frequency = scannerFrequency(f[ChannelFrequency], model);
    if (!frequency) {
      skip(QStringLiteral("the frequency \"%1\" is no number").arg(f[ChannelFrequency]));
      continue;
    }
    // A new system starts whenever the name differs from the previous imported line, so a name
    // that comes back after another system makes a second system. It also forces a new group.
    if (!haveSystem || f[SystemName] != systemName) {
      haveSystem = true;
      haveGroup = false;
      systemName = f[SystemName];
      TVTSystem sys;
      sys.Index = s.nextIndex();
      sys.Type = f[SystemType];
      sys.Name = f[SystemName];
      sys.QuickKey = integerOr(f[SystemQuickKey], -1);
      sys.Hold = integerOr(f[SystemHold], 0);
      sys.Lockout = integerOr(f[SystemLockout], 0);
      sys.Delay = integerOr(f[SystemDelay], 0);
      sys.Skip = integerOr(f[SystemSkip], 0);
      sys.Record = integerOr(f[SystemRecord], 0);
      system = sys.Index;
      const bool trunked = sys.Type != QLatin1String("CNV");
      s.systems.append(std::move(sys));
      // A trunked system keeps its trunk settings in a record of its own.
      if (trunked)
        s.trunks.append({.Index = system});
    }
    // Groups are matched by name only, within a run of lines: a line with the last group's name
    // joins it even if its type or quick key differ.
    if (!haveGroup || f[GroupName] != groupName) {
      haveGroup = true;
      groupName = f[GroupName];
      group = s.nextIndex();
      s.groups.append({.Index = group,
                       .SystemIndex = system,
                       .Type = f[GroupType],
                       .Name = f[GroupName],
                       .QuickKey = integerOr(f[GroupQuickKey], -1),
                       .Lockout = integerOr(f[GroupLockout], 0)});
    }
    // The tone text goes through toneCode; the number fields go through integerOr, with 0 as the
    // fallback.
    s.channels.append({.Index = s.nextIndex(),
                       .GroupIndex = group,
                       .SystemIndex = system,
                       .Name = f[ChannelName],
                       .Frequency = *frequency,
                       .Modulation = f[ChannelModulation],
                       .Attenuation = integerOr(f[ChannelAttenuation], 0),
                       .CTCSSDCS = toneCode(f[ChannelTone]),
                       .ToneLockout = integerOr(f[ChannelToneOut], 0),
                       .Lockout = integerOr(f[ChannelLockout], 0),
                       .Priority = integerOr(f[ChannelPriority], 0),
                       .AlertTone = integerOr(f[ChannelAlert], 0),
                       .AlertToneLevel = integerOr(f[ChannelAlertLevel], 0),
                       .Record = integerOr(f[ChannelRecord], 0)});
    ++report.imported;
  }
  // One rebuild for the whole file rather than one per system and group.
  s.requestTreeRebuild();
  if (status) {
    // Progress is reset and the panel set back to "Ready" once the file is done.
    status->progressSet(0);
    status->setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  }
  log.log(
      QStringLiteral("imported %1 channels, base now %2").arg(report.imported).arg(s.baseIndex));
  return report;
}

} // namespace programmingcsv
