// The grid's commands: add, delete, reorder, move and copy to another group, the bulk
// setters and the commit of a typed cell.

#include "base/prompter.h"
#include "edithistory.h"
#include "programmingbrowser.h"
#include "programmingeditor.h"
#include "programmingstore.h"
#include "scannermodel.h"

namespace {

using C = ProgrammingGridModel::Column;

QString noun(GridMode mode, bool several) {
  switch (mode) {
  case dtChannel:
    return several ? QStringLiteral("channels") : QStringLiteral("channel");
  case dtTrunkFreq:
    return several ? QStringLiteral("trunk frequencies") : QStringLiteral("trunk frequency");
  case dtTGID:
    return several ? QStringLiteral("TGIDs") : QStringLiteral("TGID");
  }
  return {};
}

// More than this at once is a slip of the keyboard rather than a plan.
constexpr int kMostRowsAtOnce = 10000;

} // namespace

// True only when the grid shows a record list (owner 0 or more) and a system is selected. Adding,
// deleting and pasting do nothing without this.
bool ProgrammingEditor::gridHasOwner() const {
  return browser_.grid().owner() >= 0 && browser_.selection().systemIndex >= 0;
}

// Picks the system and group that new or committed records attach to. For trunk frequencies listed
// under a system (FrequencyOwner::System), the group comes from the selection. In every other case
// it comes from the grid's own owner, so frequencies of a site take the site's index as their
// GroupIndex.
RowOwner ProgrammingEditor::gridOwner() const {
  const ProgrammingSelection& sel = browser_.selection();
  const ProgrammingGridModel& grid = browser_.grid();
  if (grid.mode() == dtTrunkFreq &&
      sel.frequencyOwner == ProgrammingSelection::FrequencyOwner::System)
    return {sel.systemIndex, sel.groupIndex};
  return {sel.systemIndex, grid.owner()};
}

// Maps a grid row to the record's position in its store table. Rows outside 0..rowCount-1 give -1,
// which every caller treats as "not a record" and skips.
int ProgrammingEditor::recordPosition(int row) const {
  const ProgrammingGridModel& grid = browser_.grid();
  return row >= 0 && row < grid.rowCount() ? grid.recordPosition(row) : -1;
}

// A count of zero or less, or a grid with no owner, returns -1 and changes nothing. All count
// records are added inside one history scope, so the whole batch is a single step.
int ProgrammingEditor::addRows(int count) {
  if (count <= 0 || !gridHasOwner())
    return -1;
  ProgrammingGridModel& grid = browser_.grid();
  const GridMode mode = grid.mode();
  const RowOwner owner = gridOwner();
  // The label is plural when more than one record is added, for example "Add channels".
  EditHistory::Scope scope(history_, QStringLiteral("Add ") + noun(mode, count > 1));
  for (int i = 0; i < count; ++i) {
    switch (mode) {
    case dtChannel:
      store_.addChannel(owner.systemIndex, owner.groupIndex);
      break;
    case dtTGID:
      store_.addTalkgroup(owner.systemIndex, owner.groupIndex);
      break;
    case dtTrunkFreq:
      // Trunk frequencies are appended here rather than through a store helper. Each gets a fresh
      // index from nextIndex, a fixed starting frequency text and the owner chosen by gridOwner.
      store_.trunkFrequencies.append({.Index = store_.nextIndex(),
                                      .Frequency = QStringLiteral("00250000"),
                                      .SystemIndex = owner.systemIndex,
                                      .GroupIndex = owner.groupIndex});
      break;
    }
  }
  // This is read before refresh, so it is the old row count. With 5 rows and 3 added, first is 5,
  // and the cursor is sent there.
  const int first = grid.rowCount();
  grid.refresh();
  browser_.refreshCaptions();
  Q_EMIT gridCursorRequested(first);
  return first;
}

// A count of 255 asks the user for a number instead. Cancelling, typing a non-number, zero or a
// negative returns -1 before the store is touched. Any count above kMostRowsAtOnce is refused with
// an error, whether it was passed in or typed.
int ProgrammingEditor::addSeveral(int count) {
  if (count == 255) {
    const std::optional<QString> typed = prompter_.input(
        QStringLiteral("Add Items"), QStringLiteral("Enter number of items to add"), {}, false);
    if (!typed)
      return -1;
    bool ok = false;
    count = typed->trimmed().toInt(&ok);
    if (!ok || count <= 0)
      return -1;
  }
  if (count > kMostRowsAtOnce) {
    prompter_.error(QStringLiteral("At most %1 items can be added at once.").arg(kMostRowsAtOnce));
    return -1;
  }
  return addRows(count);
}

// Deleting only sets each record's Delete mark; nothing is removed from the tables here. The
// confirmation is asked only when currentRow is a real row, so a currentRow of -1 deletes without
// asking.
void ProgrammingEditor::deleteRows(const QList<int>& rows, int currentRow) {
  ProgrammingGridModel& grid = browser_.grid();
  if (rows.isEmpty() || !gridHasOwner())
    return;
  const GridMode mode = grid.mode();
  const bool several = rows.size() > 1;
  if (currentRow >= 0 && currentRow < grid.rowCount() &&
      !confirmDelete(QStringLiteral("Really delete ") +
                     (several ? QStringLiteral("these ") : QStringLiteral("this ")) +
                     noun(mode, several) + QLatin1Char('?')))
    return;
  EditHistory::Scope scope(history_, QStringLiteral("Delete ") + noun(mode, several));
  // Rows that map to no record are logged and skipped. The rest are marked one by one in the table
  // of the grid's mode.
  for (int row : rows) {
    const int pos = recordPosition(row);
    if (pos < 0) {
      log(QStringLiteral("deleteChannelFromGrid(): Skipping delete, not a channel"));
      continue;
    }
    log(QStringLiteral("deleteChannelFromGrid(): Attempting delete..."));
    switch (mode) {
    case dtChannel:
      store_.channels.modify(pos, [](TVTChannel& c) { c.Delete = true; });
      break;
    case dtTrunkFreq:
      store_.trunkFrequencies.modify(pos, [](TVTTrunkFrequency& t) { t.Delete = true; });
      break;
    case dtTGID:
      store_.talkgroups.modify(pos, [](TVTTalkgroupID& t) { t.Delete = true; });
      break;
    }
  }
  // The cursor is chosen after refresh. If the grid no longer reaches currentRow, it goes to the
  // last row, or -1 if the grid is empty. Rows 0 and 1 go to 0; otherwise it moves one up.
  // Example: currentRow 7 in a grid still 9 rows long gives cursor 6.
  grid.refresh();
  int cursor = currentRow;
  if (currentRow >= grid.rowCount()) {
    log(QStringLiteral("deleteChannelFromGrid(): Cursor back to last chan"));
    cursor = grid.rowCount() - 1;
  } else if (currentRow < 2) {
    log(QStringLiteral("deleteChannelFromGrid(): Cursor back to first chan"));
    cursor = 0;
  } else {
    log(QStringLiteral("deleteChannelFromGrid(): Cursor back to right pos"));
    cursor = currentRow - 1;
  }
  browser_.refreshCaptions();
  Q_EMIT gridCursorRequested(cursor);
}

// The neighbour is the row above or below. Both rows must lie inside the grid and map to records,
// otherwise nothing happens. Example: row 3 moved up exchanges table places with row 2, and the
// cursor follows to row 2.
void ProgrammingEditor::moveRow(int row, bool up) {
  ProgrammingGridModel& grid = browser_.grid();
  const int other = up ? row - 1 : row + 1;
  if (row < 0 || row >= grid.rowCount() || other < 0 || other >= grid.rowCount())
    return;
  const int a = recordPosition(row), b = recordPosition(other);
  if (a < 0 || b < 0) {
    log(QStringLiteral("moveChannelOnGrid(): Skipping move, not a channel"));
    return;
  }
  const GridMode mode = grid.mode();
  EditHistory::Scope scope(history_, QStringLiteral("Move ") + noun(mode, false) +
                                         (up ? QStringLiteral(" up") : QStringLiteral(" down")));
  // The grid lists records in table order: exchanging places in the table moves the row,
  // and the order of saving and uploading with it.
  switch (mode) {
  case dtChannel:
    store_.channels.swapRows(a, b);
    break;
  case dtTrunkFreq:
    store_.trunkFrequencies.swapRows(a, b);
    break;
  case dtTGID:
    store_.talkgroups.swapRows(a, b);
    break;
  }
  grid.refresh();
  Q_EMIT gridCursorRequested(other);
}

void ProgrammingEditor::moveRowsToGroup(const QList<int>& rows, qint32 groupIndex) {
  moveOrCopy(rows, groupIndex, false);
}

void ProgrammingEditor::copyRowsToGroup(const QList<int>& rows, qint32 groupIndex) {
  moveOrCopy(rows, groupIndex, true);
}

// This does nothing for an unknown target group, a trunk-frequency grid or an empty row list. Each
// row's present group must have the same Type text as the target. A mismatch skips that row and
// records the refusal, which is shown once after the history scope has closed.
void ProgrammingEditor::moveOrCopy(const QList<int>& rows, qint32 groupIndex, bool copy) {
  ProgrammingGridModel& grid = browser_.grid();
  const GridMode mode = grid.mode();
  const TVTGroup* target = store_.groups.value(store_.findGroup(groupIndex));
  if (!target || mode == dtTrunkFreq || rows.isEmpty())
    return;
  const qint32 targetSystem = target->SystemIndex;
  const QString targetType = target->Type;
  bool refused = false;
  {
    EditHistory::Scope scope(history_, (copy ? QStringLiteral("Copy ") : QStringLiteral("Move ")) +
                                           noun(mode, rows.size() > 1));
    for (int row : rows) {
      const int pos = recordPosition(row);
      if (pos < 0)
        continue;
      const qint32 index = grid.recordIndex(row);
      // The logged row is one-based (row + 1); the value is the record's own index.
      log(QStringLiteral("guiMoveChan(): row %1 selected, val %2").arg(row + 1).arg(index));
      // Only channel and TGID grids get this far, because trunk frequencies returned early.
      const qint32 from =
          mode == dtChannel ? store_.channels[pos].GroupIndex : store_.talkgroups[pos].GroupIndex;
      const TVTGroup* present = store_.groups.value(store_.findGroup(from));
      if (!present || present->Type != targetType) {
        refused = true;
        continue;
      }
      if (mode == dtChannel) {
        if (!copy) {
          // A move rewrites the group and the system in place, so the record keeps its index and
          // its table position.
          store_.channels.modify(pos, [&](TVTChannel& c) {
            c.GroupIndex = groupIndex;
            c.SystemIndex = targetSystem;
          });
          continue;
        }
        // A copy is a new record with a fresh index, appended at the end of the table. Fields not
        // named in the initializer, such as Delete, take their defaults instead of the source's
        // values.
        const TVTChannel& c = store_.channels[pos];
        store_.channels.append({.Index = store_.nextIndex(),
                                .GroupIndex = groupIndex,
                                .SystemIndex = targetSystem,
                                .Name = c.Name,
                                .Frequency = c.Frequency,
                                .Modulation = c.Modulation,
                                .Attenuation = c.Attenuation,
                                .CTCSSDCS = c.CTCSSDCS,
                                .ToneLockout = c.ToneLockout,
                                .Lockout = c.Lockout,
                                .Priority = c.Priority,
                                .AlertTone = c.AlertTone,
                                .AlertToneLevel = c.AlertToneLevel,
                                .Record = c.Record,
                                .Notes = c.Notes,
                                .AudioType = c.AudioType});
      } else {
        if (!copy) {
          store_.talkgroups.modify(pos, [&](TVTTalkgroupID& t) {
            t.GroupIndex = groupIndex;
            t.SystemIndex = targetSystem;
          });
          continue;
        }
        const TVTTalkgroupID& t = store_.talkgroups[pos];
        store_.talkgroups.append({.Index = store_.nextIndex(),
                                  .Name = t.Name,
                                  .TGID = t.TGID,
                                  .Lockout = t.Lockout,
                                  .AlertTone = t.AlertTone,
                                  .AlertToneLevel = t.AlertToneLevel,
                                  .SystemIndex = targetSystem,
                                  .GroupIndex = groupIndex,
                                  .Record = t.Record,
                                  .Notes = t.Notes});
      }
    }
    // Refreshing inside the scope keeps the grid and captions update within the same history step.
    grid.refresh();
    browser_.refreshCaptions();
  }
  // The rows of one grid share their group, so a refusal holds for all of them: once is
  // enough to say so.
  if (refused)
    prompter_.error(copy ? QStringLiteral("You cannot copy items to a group of a different type.")
                         : QStringLiteral("You cannot move items to a group of a different type."));
}

// Each row goes through commitCell, whose own history scopes open inside this one, named "Set"
// plus the plural noun. A refused row shows its own error, so several refusals give several
// messages.
void ProgrammingEditor::setColumn(const QList<int>& rows, int column, const QString& text) {
  if (rows.isEmpty())
    return;
  EditHistory::Scope scope(history_, QStringLiteral("Set ") + noun(browser_.grid().mode(), true));
  for (int row : rows)
    commitCell(row, column, text);
}

// Only check-box columns are toggled. Each record's present tick is read from the store and the
// opposite is committed as text. For example, a ticked cell gets "0" and an unticked one "1". Rows
// with no record are skipped.
void ProgrammingEditor::toggleColumn(const QList<int>& rows, int column) {
  if (rows.isEmpty() || !ProgrammingGridModel::isCheckColumn(column))
    return;
  const ProgrammingGridModel& grid = browser_.grid();
  EditHistory::Scope scope(history_, QStringLiteral("Toggle ") + noun(grid.mode(), true));
  for (int row : rows) {
    const int pos = recordPosition(row);
    if (pos < 0)
      continue;
    const bool ticked = gridCellTicked(store_, grid.mode(), pos, column);
    commitCell(row, column, ticked ? QStringLiteral("0") : QStringLiteral("1"));
  }
}

// The whole row is rebuilt from the stored record, only the one cell is replaced, and the full row
// is committed with the model's capabilities. This means the checks see every column together. A
// row with no record, a column outside 0..ColumnCount-1, or a column not editable in this mode
// returns an empty RowCommit.
RowCommit ProgrammingEditor::commitCell(int row, int column, const QString& text) {
  ProgrammingGridModel& grid = browser_.grid();
  const int pos = recordPosition(row);
  if (pos < 0 || column < 0 || column >= C::ColumnCount ||
      !ProgrammingGridModel::isEditable(grid.mode(), column))
    return {};
  GridRow cells = gridRowOf(store_, grid.mode(), pos, row);
  cells[column] = text;
  RowCommit done;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Edit ") + noun(grid.mode(), false));
    done = commitGridRow(store_, grid.mode(), gridOwner(), cells, model_.capabilities(), &log_);
  }
  // Only this row is redrawn. Captions are refreshed only when the name column changed.
  grid.rowChanged(row);
  if (column == C::NameColumn)
    browser_.refreshCaptions();
  if (!done.refusal.isEmpty())
    prompter_.error(done.refusal);
  return done;
}

// Unlike commitCell, a refusal here is not shown to the user; it is only returned. The grid is
// fully refreshed only when a new record was created, because that adds a row.
RowCommit ProgrammingEditor::commitRow(const GridRow& cells) {
  if (!gridHasOwner())
    return {};
  ProgrammingGridModel& grid = browser_.grid();
  RowCommit done;
  {
    EditHistory::Scope scope(history_, QStringLiteral("Edit ") + noun(grid.mode(), false));
    done = commitGridRow(store_, grid.mode(), gridOwner(), cells, model_.capabilities(), &log_);
  }
  if (done.created)
    grid.refresh();
  browser_.refreshCaptions();
  return done;
}
