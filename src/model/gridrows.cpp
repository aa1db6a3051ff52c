/*
 * Converts between the programming grid's rows of cell text and the channel, trunk-frequency and
 * talkgroup records of a ProgrammingStore. gridCellText and gridCellTicked render single cells,
 * gridRowOf assembles a whole row from them, and gridChoices supplies the drop-down entries.
 * commitGridRow pads an incoming row and hands it to the commit for its mode. That commit finds or
 * creates the record, compares each cell with the row the record rendered before the edit, writes
 * back only the cells that differ, and then re-renders the stored record into the result.
 * Frequencies, talkgroup IDs and names pass through gridFrequency, gridTalkgroupId and gridName,
 * so a value is checked the same way whichever path it enters by.
 */
#include "gridrows.h"

#include "base/debuglog.h"
#include "codes.h"
#include "modelcapabilities.h"
#include "programmingstore.h"

#include <QLocale>

namespace {

using C = ProgrammingGridModel::Column;

// gridName cuts every typed channel name to this many characters after filtering.
constexpr int kNameLength = 16;
// This is the only cell text read as a ticked box. gridRowOf writes it and ticked() compares
// against it, so any other text, "true" included, reads as unticked.
const QString kTicked = QStringLiteral("1");

// A tone of 0 or less shows as "Off", which numberOr0 reads back as 0.
QString alertText(qint32 tone) {
  return tone <= 0 ? QStringLiteral("Off") : QString::number(tone);
}
// The alert level follows the same rule: 0 or less shows as "Auto", which reads back as 0.
QString levelText(qint32 level) {
  return level <= 0 ? QStringLiteral("Auto") : QString::number(level);
}
// Codes 1 and 2 name the audio types. Every other code, 0 included, shows as "All", and
// commitChannel stores "All" as 0.
QString audioText(qint32 type) {
  switch (type) {
  case 1:
    return QStringLiteral("Analogue");
  case 2:
    return QStringLiteral("Digital");
  default:
    return QStringLiteral("All");
  }
}

// "Off" and "Auto" (and anything else that is no number) read as 0.
qint32 numberOr0(const QString& text) {
  return integerOr(text, 0);
}

// row.value returns an empty string past the row's end, so a missing check cell reads as unticked
// instead of failing.
qint32 ticked(const GridRow& row, int column) {
  return row.value(column) == kTicked ? 1 : 0;
}

// Fills the empty cells of a row made for a new record.
void fillEmpty(GridRow& row, std::initializer_list<std::pair<int, const char*>> cells) {
  // Only cells the user left empty get the starting text; a value typed into a new row is kept and
  // committed like any other.
  for (const auto& [column, text] : cells)
    if (row[column].isEmpty())
      row[column] = QLatin1String(text);
}

// The record of a row, found by its index cell; a row whose index cell is empty gets a new
// record from make(), and its empty cells the texts a new record shows.
template <class T, class Make>
int rowRecord(RecordTable<T>& table, GridRow& row, RowCommit& out, Make&& make,
              std::initializer_list<std::pair<int, const char*>> fills) {
  // A filled index cell names an existing record. findByIndex's result is returned as is, and each
  // caller treats a negative one as no record and commits nothing.
  if (!row[C::IndexColumn].isEmpty())
    return table.findByIndex(row[C::IndexColumn].toInt());
  // make() appends the record and returns its position; created tells the caller that a record was
  // added.
  const int pos = make();
  out.created = true;
  // Writing the new index into the row ties the row to this record. The fills then give untouched
  // cells a starting text, which the commit applies wherever it differs from what the new record
  // shows.
  row[C::IndexColumn] = QString::number(table[pos].Index);
  fillEmpty(row, fills);
  return pos;
}

// Reads the frequency cell; a refused one keeps the record's frequency.
QString takeFrequency(const QString& typed, const QString& current, const ModelCapabilities& model,
                      QString& refusal) {
  // A refused frequency keeps the record's value and leaves the reason in refusal, which becomes
  // RowCommit.refusal. The other cells of the row are still committed.
  if (const auto frequency = gridFrequency(typed, model))
    return *frequency;
  refusal = frequencyRefusal(typed, model);
  return current;
}

// A cell that still reads as the record shows it leaves the field alone: editing one cell
// never rewrites the others (a frequency kept from another model, an odd tone code).
struct RowReader {
  // row is the incoming edit; shown holds, by value, the row the record rendered before this
  // commit.
  const GridRow& row;
  const GridRow shown;
  // Plain text equality decides. "Off" typed over "Off" counts as unchanged, while " Off" with a
  // leading space counts as changed.
  bool changed(int column) const { return row[column] != shown[column]; }
};

// The note and every check box are always taken from the row; every other field is taken only when
// its cell changed.
RowCommit commitChannel(ProgrammingStore& s, const RowOwner& owner, GridRow row,
                        const ModelCapabilities& model, DebugLog* log) {
  RowCommit out;
  // A new channel is made by addChannel under the owner's system and group. The log line is
  // written every time a row without an index is committed here.
  const int pos = rowRecord(s.channels, row, out,
                            [&] {
                              if (log)
                                log->log(QStringLiteral("editChan(): Bad index - not present!"));
                              return s.addChannel(owner.systemIndex, owner.groupIndex);
                            },
                            {{C::NameColumn, "NewChannel"},
                             {C::FrequencyColumn, "25.0000"},
                             {C::ModulationColumn, "AUTO"},
                             {C::ToneColumn, "None"},
                             {C::AlertColumn, "Off"},
                             {C::AlertLevelColumn, "Auto"},
                             {C::AudioColumn, "All"}});
  if (pos < 0)
    return out;
  out.position = pos;
  // Grid row 0 is passed because no channel cell depends on the row number.
  const RowReader cells{row, gridRowOf(s, dtChannel, pos, 0)};
  // Edits go to a copy, which replaces the stored record at pos at the end.
  TVTChannel c = s.channels[pos];
  if (cells.changed(C::NameColumn))
    c.Name = gridName(row[C::NameColumn]);
  // The trimmed text goes to gridFrequency; on a refusal c.Frequency is handed back unchanged.
  if (cells.changed(C::FrequencyColumn))
    c.Frequency = takeFrequency(row[C::FrequencyColumn].trimmed(), c.Frequency, model, out.refusal);
  if (cells.changed(C::ModulationColumn)) {
    // Only the model's own modulation codes are stored; anything else takes the default.
    const QString modulation = row[C::ModulationColumn].trimmed().toUpper();
    c.Modulation =
        model.modulationChoices().contains(modulation) ? modulation : s.defaults.channelModulation;
  }
  if (cells.changed(C::ToneColumn))
    c.CTCSSDCS = row[C::ToneColumn].isEmpty() ? kToneNone : toneCode(row[C::ToneColumn]);
  // Check boxes are rewritten on every commit. A short row is padded with empty cells by
  // commitGridRow, and those read as unticked.
  c.ToneLockout = ticked(row, C::ToneLockoutColumn);
  c.Lockout = ticked(row, C::LockoutColumn);
  c.Priority = ticked(row, C::PriorityColumn);
  c.Attenuation = ticked(row, C::AttenuationColumn);
  c.Record = ticked(row, C::RecordColumn);
  if (cells.changed(C::AlertColumn))
    c.AlertTone = numberOr0(row[C::AlertColumn]);
  if (cells.changed(C::AlertLevelColumn))
    c.AlertToneLevel = numberOr0(row[C::AlertLevelColumn]);
  // The note is copied verbatim on every commit, with no trim or filter.
  c.Notes = row[C::NoteColumn];
  if (cells.changed(C::AudioColumn)) {
    const QString audio = row[C::AudioColumn];
    // This is an exact, case-sensitive match on the texts audioText shows; "All" and any other
    // text store 0.
    c.AudioType = audio == QLatin1String("Analogue")  ? 1
                  : audio == QLatin1String("Digital") ? 2
                                                      : 0;
  }
  s.channels.replace(pos, std::move(c));
  return out;
}

// Trunk frequencies have no name field: the name cell is generated from the grid row, and the tone
// column holds the LCN.
RowCommit commitTrunkFrequency(ProgrammingStore& s, const RowOwner& owner, GridRow row,
                               const ModelCapabilities& model) {
  RowCommit out;
  const int pos =
      rowRecord(s.trunkFrequencies, row, out,
                [&] {
                  // A new trunk frequency gets a fresh index from nextIndex and the owner's system
                  // and group.
                  return s.trunkFrequencies.append({.Index = s.nextIndex(),
                                                    .Frequency = QStringLiteral("00250000"),
                                                    .SystemIndex = owner.systemIndex,
                                                    .GroupIndex = owner.groupIndex});
                },
                {{C::NameColumn, "TrunkFreq"}, {C::FrequencyColumn, "25.0000"}});
  if (pos < 0)
    return out;
  out.position = pos;
  const RowReader cells{row, gridRowOf(s, dtTrunkFreq, pos, 0)};
  TVTTrunkFrequency t = s.trunkFrequencies[pos];
  if (cells.changed(C::FrequencyColumn))
    t.Frequency = takeFrequency(row[C::FrequencyColumn].trimmed(), t.Frequency, model, out.refusal);
  if (cells.changed(C::ToneColumn))
    t.LCN = digitsOnly(row[C::ToneColumn]);
  t.Lockout = ticked(row, C::LockoutColumn);
  t.Record = ticked(row, C::RecordColumn);
  t.Notes = row[C::NoteColumn];
  s.trunkFrequencies.replace(pos, std::move(t));
  return out;
}

// Talkgroups keep their ID in the frequency column; the modulation, tone and audio columns are not
// read.
RowCommit commitTalkgroup(ProgrammingStore& s, const RowOwner& owner, GridRow row) {
  RowCommit out;
  const int pos = rowRecord(s.talkgroups, row, out,
                            [&] {
                              // A new talkgroup starts with TGID "0", the same text
                              // gridTalkgroupId stores for an unusable ID.
                              return s.talkgroups.append({.Index = s.nextIndex(),
                                                          .TGID = QStringLiteral("0"),
                                                          .SystemIndex = owner.systemIndex,
                                                          .GroupIndex = owner.groupIndex});
                            },
                            {{C::NameColumn, "TGID"}, {C::FrequencyColumn, "0"}});
  if (pos < 0)
    return out;
  out.position = pos;
  const RowReader cells{row, gridRowOf(s, dtTGID, pos, 0)};
  TVTTalkgroupID t = s.talkgroups[pos];
  if (cells.changed(C::NameColumn))
    t.Name = filterName(row[C::NameColumn]);
  if (cells.changed(C::FrequencyColumn))
    t.TGID = gridTalkgroupId(row[C::FrequencyColumn]);
  if (cells.changed(C::AlertColumn))
    t.AlertTone = numberOr0(row[C::AlertColumn]);
  if (cells.changed(C::AlertLevelColumn))
    t.AlertToneLevel = numberOr0(row[C::AlertLevelColumn]);
  t.Notes = row[C::NoteColumn];
  t.Lockout = ticked(row, C::LockoutColumn);
  t.Record = ticked(row, C::RecordColumn);
  s.talkgroups.replace(pos, std::move(t));
  return out;
}

} // namespace

// pos must be a valid position in the table for mode. Check columns, and columns a mode has no
// value for, render as empty text.
QString gridCellText(const ProgrammingStore& store, GridMode mode, int pos, int column, int row) {
  switch (mode) {
  case dtChannel: {
    const TVTChannel& c = store.channels[pos];
    switch (column) {
    case C::NameColumn:
      return c.Name;
    case C::FrequencyColumn:
      return scannerToDisplayFreq(c.Frequency);
    case C::ModulationColumn:
      return c.Modulation;
    case C::ToneColumn:
      return toneName(c.CTCSSDCS);
    case C::AlertColumn:
      return alertText(c.AlertTone);
    case C::AlertLevelColumn:
      return levelText(c.AlertToneLevel);
    case C::IndexColumn:
      return QString::number(c.Index);
    case C::NoteColumn:
      return c.Notes;
    case C::AudioColumn:
      return audioText(c.AudioType);
    default:
      return {};
    }
  }
  case dtTrunkFreq: {
    const TVTTrunkFrequency& t = store.trunkFrequencies[pos];
    switch (column) {
    case C::NameColumn:
      // Trunk frequencies have no stored name, so the cell numbers them from the grid row: row 0
      // shows "Trunk Freq 1".
      return QStringLiteral("Trunk Freq %1").arg(row + 1);
    case C::FrequencyColumn:
      return scannerToDisplayFreq(t.Frequency);
    case C::ToneColumn:
      return t.LCN;
    case C::IndexColumn:
      return QString::number(t.Index);
    case C::NoteColumn:
      return t.Notes;
    default:
      return {};
    }
  }
  case dtTGID: {
    const TVTTalkgroupID& t = store.talkgroups[pos];
    switch (column) {
    case C::NameColumn:
      return t.Name;
    case C::FrequencyColumn:
      return t.TGID;
    case C::AlertColumn:
      return alertText(t.AlertTone);
    case C::AlertLevelColumn:
      return levelText(t.AlertToneLevel);
    case C::IndexColumn:
      return QString::number(t.Index);
    case C::NoteColumn:
      return t.Notes;
    default:
      return {};
    }
  }
  }
  // This is reached only for a mode outside the three handled above.
  return {};
}

// Only a stored value of exactly 1 ticks a box; 0, 2 or -1 all show as unticked.
bool gridCellTicked(const ProgrammingStore& store, GridMode mode, int pos, int column) {
  switch (mode) {
  case dtChannel: {
    const TVTChannel& c = store.channels[pos];
    switch (column) {
    case C::ToneLockoutColumn:
      return c.ToneLockout == 1;
    case C::LockoutColumn:
      return c.Lockout == 1;
    case C::PriorityColumn:
      return c.Priority == 1;
    case C::AttenuationColumn:
      return c.Attenuation == 1;
    case C::RecordColumn:
      return c.Record == 1;
    default:
      return false;
    }
  }
  case dtTrunkFreq: {
    const TVTTrunkFrequency& t = store.trunkFrequencies[pos];
    // Trunk frequencies and talkgroups have only Lockout and Record boxes; any other column gives
    // false.
    return column == C::LockoutColumn ? t.Lockout == 1 : column == C::RecordColumn && t.Record == 1;
  }
  case dtTGID: {
    const TVTTalkgroupID& t = store.talkgroups[pos];
    return column == C::LockoutColumn ? t.Lockout == 1 : column == C::RecordColumn && t.Record == 1;
  }
  }
  return false;
}

// Builds a full row of C::ColumnCount cells in column order. commitGridRow uses it both for the
// before-image each commit compares against and for the after-image it returns.
GridRow gridRowOf(const ProgrammingStore& store, GridMode mode, int position, int row) {
  GridRow out;
  out.reserve(C::ColumnCount);
  for (int column = 0; column < C::ColumnCount; ++column)
    out.append(ProgrammingGridModel::isCheckColumn(column)
                   ? (gridCellTicked(store, mode, position, column) ? kTicked : QStringLiteral("0"))
                   : gridCellText(store, mode, position, column, row));
  return out;
}

// Modulation, tone and audio lists exist only for channels. Alert and alert-level lists are
// offered for every mode except trunk frequencies.
QStringList gridChoices(GridMode mode, int column, const ModelCapabilities& model) {
  switch (column) {
  case C::ModulationColumn:
    return mode == dtChannel ? model.modulationChoices() : QStringList();
  case C::ToneColumn:
    return mode == dtChannel ? toneChoices() : QStringList();
  case C::AlertColumn:
    return mode == dtTrunkFreq ? QStringList() : alertToneChoices();
  case C::AlertLevelColumn:
    return mode == dtTrunkFreq ? QStringList() : alertLevelChoices();
  case C::AudioColumn:
    return mode == dtChannel ? QStringList{QStringLiteral("All"), QStringLiteral("Analogue"),
                                           QStringLiteral("Digital")}
                             : QStringList();
  default:
    return {};
  }
}

std::optional<QString> gridFrequency(const QString& typed, const ModelCapabilities& model) {
  const QString text = typed.trimmed();
  bool ok = false;
  // Parsing uses the C locale, so the decimal separator is always "." whatever the user's locale.
  const double mhz = QLocale::c().toDouble(text, &ok);
  if (!ok || text.startsWith(QLatin1Char('-')) ||
      text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
    return std::nullopt;
  // The whole megahertz decide the range, as the scanner form keeps them.
  const qint64 whole = qint64(mhz);
  // For example, with lowestFrequencyMhz 25, "24.9999" truncates to 24 and is refused while
  // "25.0001" passes. At the top, a value whose whole part equals kHighestMhz passes whatever its
  // decimals.
  if (whole < model.lowestFrequencyMhz || whole > kHighestMhz)
    return std::nullopt;
  // The stored form is built from the typed text through wholeMegahertz, not from the parsed
  // double.
  return displayToScannerFreqUnchecked(wholeMegahertz(text));
}

QString frequencyRefusal(const QString& text, const ModelCapabilities& model) {
  // The message quotes the trimmed text and states the model's range in whole megahertz.
  return QStringLiteral("\"%1\" is not a frequency the %2 can receive. Enter megahertz from %3 "
                        "to %4, such as 155.2350.")
      .arg(text.trimmed(), model.name)
      .arg(model.lowestFrequencyMhz)
      .arg(kHighestMhz);
}

QString gridTalkgroupId(const QString& text) {
  // filterName runs first, so characters it removes cannot make an ID fail the check below.
  const QString id = filterName(text);
  if (id.isEmpty())
    return QStringLiteral("0");
  // Any character other than a digit, '-' or 'i' makes the whole ID "0". For example, "1234" and
  // "12-3" are kept, while "12a" becomes "0".
  for (QChar ch : id)
    if (!(ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('i')))
      return QStringLiteral("0");
  return id;
}

QString gridName(const QString& text) {
  // Filtering comes before the cut, so the 16 characters counted are those that survive
  // filterName.
  return filterName(text).left(kNameLength);
}

RowCommit commitGridRow(ProgrammingStore& store, GridMode mode, const RowOwner& owner, GridRow row,
                        const ModelCapabilities& model, DebugLog* log) {
  // A short row (a paste) reads as empty cells, never past its end.
  while (row.size() < C::ColumnCount)
    row.append(QString());
  RowCommit out;
  switch (mode) {
  case dtChannel:
    out = commitChannel(store, owner, std::move(row), model, log);
    break;
  case dtTrunkFreq:
    out = commitTrunkFrequency(store, owner, std::move(row), model);
    break;
  case dtTGID:
    out = commitTalkgroup(store, owner, std::move(row));
    break;
  }
  // position stays -1 when the index cell named no record, and then shown stays empty. Otherwise
  // shown re-reads the stored record, so a refused frequency or a filtered name shows as it was
  // actually kept.
  if (out.position >= 0)
    out.shown = gridRowOf(store, mode, out.position, 0);
  return out;
}
