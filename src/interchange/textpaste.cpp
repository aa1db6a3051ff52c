/*
 * Reads delimited text into ten-field channel lines, lists the groups they may go into, and adds
 * them to the store. clipPaste settles the delimiter, the name/frequency order and the modulation
 * position from the first line, then applies them to every line. pasteTargets offers a new system
 * and group followed by the live groups. TextPaste::importCSV writes each line into a fresh
 * channel row, commits it as a typed grid row, and removes any channel the commit refuses.
 */
#include "textpaste.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/gridrows.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

namespace {

using C = ProgrammingGridModel::Column;

constexpr int kFields = 10;
const QString kSupportAddress = QStringLiteral("support@vantor.orvane.org");

// This is a plain substring test, so any field containing these letters counts, NFM included.
bool hasModulation(const QString& field) {
  for (const char* word : {"AM", "FM", "AUTO", "Auto"})
    if (field.contains(QLatin1String(word)))
      return true;
  return false;
}

QString integerField(const QString& field) {
  return QString::number(integerOr(field, 0));
}

// Any value integerOr reads as nonzero ticks the box: 5 gives 1 and 0 gives 0.
QString tickField(const QString& field) {
  return integerOr(field, 0) != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TextPasteLines clipPaste(const QString& text, DebugLog& log) {
  TextPasteLines out;
  const QStringList lines = textLines(text);
  if (lines.isEmpty()) {
    out.error = QStringLiteral("Nothing on the clipboard to paste!");
    return out;
  }
  QChar delimiter;
  // The first of comma, tab and space found anywhere in the text wins, so comma lines with spaces
  // inside the names are still cut on commas.
  for (QChar candidate : {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(' ')})
    if (text.contains(candidate)) {
      delimiter = candidate;
      break;
    }
  if (delimiter.isNull()) {
    out.error =
        QStringLiteral("Cannot parse data. Please submit a sample to %1.").arg(kSupportAddress);
    return out;
  }
  const QStringList first = lines.first().split(delimiter);
  const QString firstField = trimControls(first.value(0));
  // Example: with a first line of 154.280,Fire, the second field Fire is no number, so name and
  // frequency are swapped on every line.
  const bool flip = !isNumber(first.value(1));
  log.log(flip
              ? QStringLiteral("clipPaste(): Based on %1 we must flip 0 and 1").arg(firstField)
              : QStringLiteral("clipPaste(): Based on %1 we have no need to flip").arg(firstField));
  int modulation = -1;
  // The last field of the first line that names a modulation wins, and that index is swapped into
  // position 2 on every line.
  for (int i = 0; i < first.size(); ++i)
    if (hasModulation(first[i])) {
      modulation = i;
      log.log(QStringLiteral("clipPaste(): Modulation is at %1, will flip to suit").arg(i));
    }
  // Every field the corrections touch is there before they are made.
  const int width = qMax(kFields, modulation + 1);
  for (const QString& line : lines) {
    QStringList fields = line.split(delimiter);
    for (QString& field : fields)
      field = trimControls(field);
    // Short lines are padded with "0", so missing trailing flags read as off. The result is cut
    // back to ten fields after the swaps.
    while (fields.size() < width)
      fields << QStringLiteral("0");
    if (flip)
      fields.swapItemsAt(0, 1);
    if (modulation >= 0 && modulation != 2)
      fields.swapItemsAt(modulation, 2);
    out.lines << fields.mid(0, kFields);
  }
  return out;
}

QList<PasteTarget> pasteTargets(const ProgrammingStore& store) {
  // The first entry keeps the default -1 indexes, which importCSV takes to mean a new system and
  // group.
  QList<PasteTarget> out{{QStringLiteral("<New System> / <New Group>")}};
  for (int s = 0; s < store.systems.size(); ++s) {
    const TVTSystem& sys = store.systems[s];
    if (sys.Delete)
      continue;
    // Groups are gathered system by system, so a live system's groups appear together in the order
    // the groups list holds them.
    for (int g = 0; g < store.groups.size(); ++g) {
      const TVTGroup& grp = store.groups[g];
      if (grp.SystemIndex == sys.Index && !grp.Delete)
        out << PasteTarget{sys.Name + QStringLiteral(" / ") + grp.Name, sys.Index, grp.Index};
    }
  }
  return out;
}

TextPaste::TextPaste(ProgrammingStore& store, ProgrammingBrowser& browser,
                     const ScannerModel& model, DebugLog& log, EditHistory& history)
    : store_(store), browser_(browser), model_(model), log_(log), history_(history) {}

TextPasteResult TextPaste::importCSV(const QList<QStringList>& lines, const PasteTarget& target) {
  TextPasteResult out;
  // An empty list returns groupIndex -1 and opens no history step.
  if (lines.isEmpty())
    return out;
  EditHistory::Scope step(history_, QStringLiteral("Paste Channels"));
  RowOwner owner{target.systemIndex, target.groupIndex};
  // A new target gets a CNV system named Import System and a C group named Import Group.
  if (target.groupIndex < 0) {
    owner.systemIndex =
        store_.systems[store_.addSystem(QStringLiteral("CNV"), QStringLiteral("Import System"))]
            .Index;
    owner.groupIndex = store_
                           .groups[store_.addGroup(owner.systemIndex, QStringLiteral("C"),
                                                   QStringLiteral("Import Group"))]
                           .Index;
    log_.log(QStringLiteral("importCSV(): Created new group/system %1/%2")
                 .arg(owner.systemIndex)
                 .arg(owner.groupIndex));
  } else {
    log_.log(QStringLiteral("importCSV(): Use existing group/system %1/%2")
                 .arg(owner.systemIndex)
                 .arg(owner.groupIndex));
  }
  out.groupIndex = owner.groupIndex;
  const ModelCapabilities model = model_.capabilities();
  for (const QStringList& fields : lines) {
    // A new channel with its defaults, then the fields written as if typed into its row.
    const int pos = store_.addChannel(owner.systemIndex, owner.groupIndex);
    GridRow row = gridRowOf(store_, dtChannel, pos, 0);
    row[C::NameColumn] = fields.value(0);
    row[C::FrequencyColumn] = fields.value(1);
    row[C::ModulationColumn] = fields.value(2);
    row[C::ToneColumn] = toneName(integerOr(fields.value(3), 0));
    row[C::ToneLockoutColumn] = tickField(fields.value(4));
    row[C::LockoutColumn] = tickField(fields.value(5));
    row[C::PriorityColumn] = tickField(fields.value(6));
    row[C::AttenuationColumn] = tickField(fields.value(7));
    row[C::AlertColumn] = integerField(fields.value(8));
    row[C::AlertLevelColumn] = integerField(fields.value(9));
    const RowCommit done = commitGridRow(store_, dtChannel, owner, row, model, &log_);
    if (!done.refusal.isEmpty()) {
      // The refused channel is removed at the position addChannel gave, and the line is reported
      // by name, frequency and reason.
      store_.channels.removeAt(pos);
      out.refused
          << QStringLiteral("%1 %2: %3").arg(fields.value(0), fields.value(1), done.refusal);
      continue;
    }
    ++out.added;
  }
  browser_.rebuildTree();
  return out;
}
