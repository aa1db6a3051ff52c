#pragma once

// The programming grid's rows as text, and the commits that turn a row of cell texts into
// its record. Typing into the grid, the grid's bulk commands and pasting all come through
// here, so a value is checked the same way however it arrives.

#include "programminggridmodel.h"

#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;
class ProgrammingStore;
struct ModelCapabilities;

// One cell per grid column; a check-box cell holds "1" when ticked.
using GridRow = QStringList;

// Where a row's record belongs: its system, and its group (channels, talkgroups) or the
// group or site that owns a trunk frequency.
struct RowOwner {
  qint32 systemIndex = -1;
  qint32 groupIndex = -1;
};

struct RowCommit {
  int position = -1; // the record's position in its table; -1 when the row has none
  bool created = false;
  GridRow shown;   // the row as it now reads
  QString refusal; // why a typed value was not taken; empty when all were
};

// The text of one cell of the record at position in the table of mode. row is the grid row
// (trunk frequencies are numbered by it).
QString gridCellText(const ProgrammingStore& store, GridMode mode, int position, int column,
                     int row);
bool gridCellTicked(const ProgrammingStore& store, GridMode mode, int position, int column);
GridRow gridRowOf(const ProgrammingStore& store, GridMode mode, int position, int row);

// The entries a column's drop-down list offers; empty for a column typed freely.
QStringList gridChoices(GridMode mode, int column, const ModelCapabilities& model);

// A typed frequency in scanner form: "155" is whole megahertz, "155.2350" display form.
// nullopt when it is no number or lies outside what the model receives.
std::optional<QString> gridFrequency(const QString& text, const ModelCapabilities& model);
QString frequencyRefusal(const QString& text, const ModelCapabilities& model);
// A typed talkgroup ID: the name filter, then "0" unless only digits, "-" and "i" are left.
QString gridTalkgroupId(const QString& text);
// A typed record name: the name filter, cut to the scanner's 16 characters.
QString gridName(const QString& text);

// Writes a row into its record. A row whose index cell is empty gets a new record of owner.
RowCommit commitGridRow(ProgrammingStore& store, GridMode mode, const RowOwner& owner, GridRow row,
                        const ModelCapabilities& model, DebugLog* log);
