/*
 * Presents one filtered list from ProgrammingStore as a Qt table. load() chooses the table from
 * the mode and owner kind, and rows_ keeps the table positions of the matching records that lack
 * the Delete mark, in table order. Every cell is then read through gridCellText() or
 * gridCellTicked() with that position. The model never writes the store: edits leave through
 * cellEdited() and sorting through sortRequested(), and the receiver changes the store. Because
 * rows_ holds positions, refresh() has to run after records are added, removed or moved.
 */
#include "programminggridmodel.h"

#include "columnmeanings.h"
#include "gridrows.h"
#include "programmingstore.h"
#include "scannermodel.h"

#include <QCollator>
#include <algorithm>

ProgrammingGridModel::ProgrammingGridModel(ProgrammingStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

// Runs between beginResetModel() and endResetModel(), so views drop every index before rows_ is
// rebuilt. The arguments are kept so that refresh() can repeat the query. Example: channels at
// positions 0 to 3 with GroupIndex 7, 7, 9, 7, where position 1 is marked Delete, give
// showChannels(7) the rows {0, 3}.
void ProgrammingGridModel::load(GridMode mode, Owner kind, qint32 owner) {
  beginResetModel();
  mode_ = mode;
  ownerKind_ = kind;
  owner_ = owner;
  rows_.clear();
  const ProgrammingStore& s = store_;
  switch (kind) {
  case Owner::None:
    break;
  case Owner::Group:
    if (mode == dtChannel) {
      for (int i = 0; i < s.channels.size(); ++i)
        if (!s.channels[i].Delete && s.channels[i].GroupIndex == owner)
          rows_.push_back(i);
    } else {
      for (int i = 0; i < s.talkgroups.size(); ++i)
        if (!s.talkgroups[i].Delete && s.talkgroups[i].GroupIndex == owner)
          rows_.push_back(i);
    }
    break;
  // Sites and systems both list trunk frequencies whatever the mode. A site is matched through the
  // frequency's GroupIndex, and a system through its SystemIndex.
  case Owner::Site:
    for (int i = 0; i < s.trunkFrequencies.size(); ++i)
      if (!s.trunkFrequencies[i].Delete && s.trunkFrequencies[i].GroupIndex == owner)
        rows_.push_back(i);
    break;
  case Owner::System:
    for (int i = 0; i < s.trunkFrequencies.size(); ++i)
      if (!s.trunkFrequencies[i].Delete && s.trunkFrequencies[i].SystemIndex == owner)
        rows_.push_back(i);
    break;
  }
  endResetModel();
}

void ProgrammingGridModel::showChannels(qint32 groupIndex) {
  load(dtChannel, Owner::Group, groupIndex);
}
void ProgrammingGridModel::showTalkgroups(qint32 groupIndex) {
  load(dtTGID, Owner::Group, groupIndex);
}
void ProgrammingGridModel::showSiteFrequencies(qint32 siteIndex) {
  load(dtTrunkFreq, Owner::Site, siteIndex);
}
void ProgrammingGridModel::showSystemFrequencies(qint32 systemIndex) {
  load(dtTrunkFreq, Owner::System, systemIndex);
}
// Keeps the current mode, so the header titles stay while the grid shows no rows. A later
// refresh() also stays empty.
void ProgrammingGridModel::clear() {
  load(mode_, Owner::None, -1);
}
void ProgrammingGridModel::refresh() {
  load(mode_, ownerKind_, owner_);
}

// row must be below rowCount(), because rows_ is indexed without a check.
qint32 ProgrammingGridModel::recordIndex(int row) const {
  const int pos = rows_[size_t(row)];
  switch (mode_) {
  case dtChannel:
    return store_.channels[pos].Index;
  case dtTrunkFreq:
    return store_.trunkFrequencies[pos].Index;
  case dtTGID:
    return store_.talkgroups[pos].Index;
  }
  return -1;
}

// Builds the list afresh on each call. IndexColumn is hidden in every mode, and the contains()
// check keeps AlertLevelColumn from being listed twice in trunk-frequency mode. Example:
// talkgroups on a small handheld give 2, 3, 4, 6, 7, 13, then 10 and 9, which sort to {2, 3, 4, 6,
// 7, 9, 10, 13}.
QList<int> ProgrammingGridModel::hiddenColumns(GridMode mode, const ModelCapabilities& model) {
  QList<int> hidden;
  switch (mode) {
  case dtChannel:
    if (!model.p25Sites)
      hidden << AudioColumn;
    break;
  case dtTrunkFreq:
    hidden << ModulationColumn << ToneLockoutColumn << PriorityColumn << AttenuationColumn
           << AlertColumn << AlertLevelColumn << AudioColumn;
    break;
  case dtTGID:
    hidden << ModulationColumn << ToneColumn << ToneLockoutColumn << PriorityColumn
           << AttenuationColumn << AudioColumn;
    break;
  }
  hidden << IndexColumn;
  if (model.isSmallHandheld() && !hidden.contains(AlertLevelColumn))
    hidden << AlertLevelColumn;
  std::sort(hidden.begin(), hidden.end());
  return hidden;
}

bool ProgrammingGridModel::isCheckColumn(int column) {
  switch (column) {
  case ToneLockoutColumn:
  case LockoutColumn:
  case PriorityColumn:
  case AttenuationColumn:
  case RecordColumn:
    return true;
  default:
    return false;
  }
}

int ProgrammingGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int ProgrammingGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString ProgrammingGridModel::text(int row, int column) const {
  return gridCellText(store_, mode_, rows_[size_t(row)], column, row);
}

bool ProgrammingGridModel::checked(int row, int column) const {
  return gridCellTicked(store_, mode_, rows_[size_t(row)], column);
}

// Check columns answer only Qt::CheckStateRole and never show text. The other columns give the
// same text for display and edit, so an editor opens on the current value.
QVariant ProgrammingGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const int column = index.column();
  if (isCheckColumn(column)) {
    if (role == Qt::CheckStateRole)
      return checked(index.row(), column) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole ||
      (role == Qt::ToolTipRole && column == NoteColumn))
    return text(index.row(), column);
  return {};
}

// Example: in trunk-frequency mode NameColumn (titled "Number") cannot be edited, while in
// talkgroup mode it can.
bool ProgrammingGridModel::isEditable(GridMode mode, int column) {
  switch (mode) {
  case dtChannel:
    return column != IndexColumn;
  case dtTrunkFreq:
    return column == FrequencyColumn || column == ToneColumn || column == LockoutColumn ||
           column == RecordColumn || column == NoteColumn;
  case dtTGID:
    return column == NameColumn || column == FrequencyColumn || column == LockoutColumn ||
           column == AlertColumn || column == AlertLevelColumn || column == RecordColumn ||
           column == NoteColumn;
  }
  return false;
}

// An editable check column becomes user-checkable rather than editable, so the view toggles it
// instead of opening an editor.
Qt::ItemFlags ProgrammingGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid() || !isEditable(mode_, index.column()))
    return f;
  return f | (isCheckColumn(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// Nothing is written here and no dataChanged() is sent, so the view repaints only after
// rowChanged() or refresh(). A role that doesn't suit the column, such as Qt::EditRole on a check
// column, returns false.
bool ProgrammingGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !isEditable(mode_, index.column()))
    return false;
  const int column = index.column();
  if (isCheckColumn(column) && role == Qt::CheckStateRole) {
    const bool tick = value.value<Qt::CheckState>() == Qt::Checked;
    Q_EMIT cellEdited(index.row(), column, tick ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
  }
  if (!isCheckColumn(column) && role == Qt::EditRole) {
    Q_EMIT cellEdited(index.row(), column, value.toString());
    return true;
  }
  return false;
}

void ProgrammingGridModel::rowChanged(int row) {
  if (row >= 0 && row < rowCount())
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Each mode has its own array of ColumnCount titles, indexed by section. An empty title marks a
// column that hiddenColumns() hides in that mode. The tooltip is columnMeaning() of the same
// title.
QVariant ProgrammingGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  static const char* const channel[] = {"Channel", "Freq", "Mod",  "Tone",  "T/O",
                                        "L/O",     "Pri",  "Att",  "Alert", "AlertV",
                                        "ChnN",    "Rec",  "Note", "Audio"};
  static const char* const trunk[] = {"Number", "Frequency", "", "LCN",  "",    "L/O",  "",
                                      "",       "",          "", "ChnN", "Rec", "Note", ""};
  static const char* const tgid[] = {"Name", "TGID",  "",       "",      "",    "L/O",  "",
                                     "",     "Alert", "AlertV", "TGIDN", "Rec", "Note", ""};
  if (section < 0 || section >= ColumnCount)
    return {};
  const char* const* titles = mode_ == dtChannel ? channel : mode_ == dtTrunkFreq ? trunk : tgid;
  const QString title = QLatin1String(titles[section]);
  return role == Qt::ToolTipRole ? QVariant(columnMeaning(title)) : QVariant(title);
}

// rows_ is left untouched. The method orders the view rows, turns that order into record Indexes
// and emits sortRequested(), and the grid changes only when it is loaded again. A bad column or an
// empty grid emits nothing.
void ProgrammingGridModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= ColumnCount || rows_.empty())
    return;
  // Sort the rows as the view shows them: numbers by value, text naturally, ticks by state.
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<int> order_(rows_.size());
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i] = int(i);
  const bool ticks = isCheckColumn(column);
  // Rows that compare equal keep their present order in both directions, because descending tests
  // c > 0 instead of reversing the result.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    int c = 0;
    if (ticks) {
      c = int(checked(a, column)) - int(checked(b, column));
    } else {
      const QString ta = text(a, column), tb = text(b, column);
      bool na = false, nb = false;
      const double va = ta.toDouble(&na), vb = tb.toDouble(&nb);
      // Two numeric texts compare by value, so "9" comes before "10". Otherwise the collator
      // compares numerically and ignoring case, so "ch9" comes before "Ch10". A number against
      // text, such as "5" against "abc", also goes to the collator.
      c = na && nb ? (va < vb ? -1 : va > vb ? 1 : 0) : collator.compare(ta, tb);
    }
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  QList<qint32> indexes;
  indexes.reserve(qsizetype(order_.size()));
  for (int row : order_)
    indexes.append(recordIndex(row));
  Q_EMIT sortRequested(indexes);
}
