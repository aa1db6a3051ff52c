/*
 * Copies, cuts and pastes rows of the programming grid as delimited text. copyRows reads each
 * asked row's record through gridRowOf and keeps only the columns that shownColumns leaves for the
 * grid's mode and the model. cutRows takes that text first, then removes the records outright
 * inside one "Cut" history step. pasteGrid picks tab or comma from the first line and guesses from
 * that line whether the first two fields are swapped. It then fits each row to the shown columns
 * and commits it through the editor inside one "Paste" step, refreshing the grid and the browser's
 * captions afterwards.
 */
#include "gridclipboard.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/gridrows.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <algorithm>

namespace {

using C = ProgrammingGridModel::Column;

// True only when the trimmed text parses as an int above 0: " 7 " is true, while "0", "-3" and
// "7.5" are false.
bool isPositiveInteger(const QString& text) {
  bool ok = false;
  return text.trimmed().toInt(&ok) > 0 && ok;
}

// Text that does not parse counts as 0, so "Fire" and "" weigh the same as "0" in the swap test of
// pasteGrid.
double numberOr0(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Outright, not given the deleted mark.
void removeRecordAt(ProgrammingStore& store, GridMode mode, int pos) {
  // A mode not listed in the switch removes nothing.
  switch (mode) {
  case dtChannel:
    store.channels.removeAt(pos);
    break;
  case dtTrunkFreq:
    store.trunkFrequencies.removeAt(pos);
    break;
  case dtTGID:
    store.talkgroups.removeAt(pos);
    break;
  }
}

} // namespace

GridClipboard::GridClipboard(ProgrammingStore& store, ProgrammingBrowser& browser,
                             ProgrammingEditor& editor, const ScannerModel& model, DebugLog& log,
                             EditHistory& history)
    : store_(store), browser_(browser), editor_(editor), model_(model), log_(log),
      history_(history) {}

// The result is in ascending column order. Copy and paste share this list, so field k of a copied
// line pastes back into the same column while the mode and the model stay the same.
QList<int> GridClipboard::shownColumns() const {
  const QList<int> hidden =
      ProgrammingGridModel::hiddenColumns(browser_.grid().mode(), model_.capabilities());
  QList<int> shown;
  for (int c = 0; c < C::ColumnCount; ++c)
    if (!hidden.contains(c))
      shown << c;
  return shown;
}

QString GridClipboard::copyRows(const QList<int>& rows) const {
  const ProgrammingGridModel& grid = browser_.grid();
  const QList<int> columns = shownColumns();
  QStringList out;
  for (int row : rows) {
    // Rows outside the grid are passed over without a message.
    if (row < 0 || row >= grid.rowCount())
      continue;
    // The grid row is mapped to its record's position in the store's list, which is what gridRowOf
    // reads.
    const GridRow cells = gridRowOf(store_, grid.mode(), grid.recordPosition(row), row);
    QStringList fields;
    for (int c : columns)
      fields << cells[c];
    out << fields.join(QLatin1Char('\t'));
  }
  // Every line ends in a newline, the last one too. When no asked row exists the result is an
  // empty string rather than a lone newline.
  return out.isEmpty() ? QString() : out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString GridClipboard::cutRows(const QList<int>& rows) {
  // The text is taken before anything is removed, because copyRows reads the very records that are
  // about to go.
  const QString text = copyRows(rows);
  ProgrammingGridModel& grid = browser_.grid();
  std::vector<int> positions;
  // These are store positions, not grid rows, since removeRecordAt works on the store's lists.
  for (int row : rows)
    if (row >= 0 && row < grid.rowCount())
      positions.push_back(grid.recordPosition(row));
  if (positions.empty())
    return text;
  // From the back, so the positions still to go stay where they are.
  std::sort(positions.rbegin(), positions.rend());
  {
    // All removals and the refresh fall inside one scope, so a single undo brings back every cut
    // row.
    EditHistory::Scope step(history_, QStringLiteral("Cut"));
    for (int pos : positions)
      removeRecordAt(store_, grid.mode(), pos);
    // The grid is refreshed after the removals so its rows stop pointing at removed or shifted
    // positions.
    grid.refresh();
    browser_.refreshCaptions();
  }
  return text;
}

std::optional<GridPaste> GridClipboard::pasteGrid(const QString& text) {
  ProgrammingGridModel& grid = browser_.grid();
  const QStringList rows = textLines(text);
  log_.log(QStringLiteral("pasteGrid(): Paste contains %1 rows.").arg(rows.size() - 1));
  // Nothing is pasted when the text has no lines or grid.owner() is negative.
  if (rows.isEmpty() || grid.owner() < 0)
    return std::nullopt;
  QChar separator = QLatin1Char('\t');
  QStringList first = rows.first().split(separator);
  // A comma is tried only when the first line holds no tab at all. The chosen separator then
  // splits every row.
  if (first.size() == 1) {
    log_.log(QStringLiteral("pasteGrid(): Delimiter cannot be tab, trying comma..."));
    separator = QLatin1Char(',');
    first = rows.first().split(separator);
  }
  // Returning nullopt here lets the caller paste the text into a single cell instead.
  if (first.size() < 2) {
    log_.log(QStringLiteral(
        "pasteGrid(): Invalid paste? Bailing out anyway as the first row is too short."));
    return std::nullopt;
  }
  // Whether the first two fields come the wrong way round, from the first row alone.
  bool swap = false;
  // A second field without a dot is read as the talkgroup layout. For example, "1234\tFire" swaps,
  // because toInt("Fire") is 0 and "1234" is a positive integer, so the name ends up first.
  if (!first[1].contains(QLatin1Char('.'))) {
    log_.log(QStringLiteral("pasteGrid(): detecting paste format as dtTGID"));
    swap = first[1].trimmed().toInt() == 0 && isPositiveInteger(first[0]);
  } else {
    // The nine-field threshold only picks the log message; both layouts share the same swap test
    // below.
    log_.log(first.size() < 9 ? QStringLiteral("pasteGrid(): detecting paste format as dtTrunkFreq")
                              : QStringLiteral("pasteGrid(): detecting paste format as dtChannel"));
    // For "154.2500\tSt. Mary" the second field holds a dot but reads as 0, and the first field
    // reads as 154.25, so the two fields are exchanged.
    swap = numberOr0(first[1]) == 0 && numberOr0(first[0]) > 0;
  }
  if (swap)
    log_.log(QStringLiteral("pasteGrid(): swapping first and second cols"));
  const QList<int> columns = shownColumns();
  const int wanted = int(columns.size());
  const GridMode mode = grid.mode();
  GridPaste done;
  // The scope spans every row and the refresh, so the whole paste is one undo step, refused rows
  // included.
  EditHistory::Scope step(history_, QStringLiteral("Paste"));
  for (const QString& row : rows) {
    QStringList fields = row.split(separator);
    const int n = int(fields.size());
    log_.log(QStringLiteral("pasteGrid(): Paste contains %1, needs %2").arg(n).arg(wanted));
    if (n < 2) {
      log_.log(QStringLiteral("pasteGrid(): Skipping %1 (too short)").arg(row));
      continue;
    }
    if (n == wanted)
      log_.log(QStringLiteral("pasteGrid(): Accepting %1 (right size)").arg(row));
    else if (n > wanted)
      log_.log(QStringLiteral("pasteGrid(): Truncating %1 (too big)").arg(row));
    else
      log_.log(QStringLiteral("pasteGrid(): Padding %1 (too short)").arg(row));
    // Every field the columns read is there before anything is exchanged.
    while (fields.size() < wanted)
      fields << QString();
    // Fields beyond the shown columns are dropped: a ten-field row against eight columns keeps the
    // first eight.
    fields = fields.mid(0, wanted);
    if (swap)
      fields.swapItemsAt(0, 1);
    // Hidden columns stay empty strings in the row handed to commitRow.
    GridRow cells(C::ColumnCount);
    for (int k = 0; k < wanted; ++k) {
      const int column = columns[k];
      QString field = fields[k].trimmed();
      if (ProgrammingGridModel::isCheckColumn(column)) {
        // Only an exact "1" checks a box; "true" or "yes" become "0".
        cells[column] = field == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        continue;
      }
      // A field in quotes (as spreadsheets write one with a comma) loses them; a quote
      // inside a name stays.
      if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) &&
          field.endsWith(QLatin1Char('"'))) {
        // "\"Fire, EMS\"" becomes Fire, EMS, and a doubled quote inside becomes a single one.
        field =
            field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        log_.log(QStringLiteral("--->> ") + field);
      }
      cells[column] = field;
    }
    // A pasted name is a typed name: filtered and cut to what the scanner holds.
    cells[C::NameColumn] = gridName(cells[C::NameColumn]);
    // An index in the pasted text is never passed on. In trunk-frequency mode any pasted name is
    // dropped as well.
    cells[C::IndexColumn].clear();
    if (mode == dtTrunkFreq)
      cells[C::NameColumn].clear();
    const RowCommit commit = editor_.commitRow(cells);
    if (!commit.refusal.isEmpty()) {
      // A row the scanner cannot take is not kept with a made-up value in its place.
      log_.log(QStringLiteral("pasteGrid(): ") + commit.refusal);
      // When commitRow already added a record for the refused row, that record is removed outright
      // at the position it reports.
      if (commit.created)
        removeRecordAt(store_, mode, commit.position);
      // Each refused entry reads as the trimmed source row, a colon, then the editor's reason.
      done.refused << QStringLiteral("%1: %2").arg(row.trimmed(), commit.refusal);
      continue;
    }
    ++done.pasted;
  }
  // The grid and captions are refreshed once after all rows, inside the history scope.
  grid.refresh();
  browser_.refreshCaptions();
  return done;
}
