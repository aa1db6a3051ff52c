/*
 * Presents the LocationEditor rows of one location type as a Qt table model. show resets the model
 * with the editor's rows for a type. setData checks an edit, hands the whole row to
 * LocationEditor::storeRow and replaces the cached row with the stored result, so the grid shows
 * what was stored. rows_ changes only through show, addRow and setData, so changes made to the
 * store elsewhere appear only after show or refill.
 */
#include "locationgridmodel.h"

#include "columnmeanings.h"
using C = LocationEditor::Column;

namespace {

// "Off"/"Auto", or a whole number from 1 to highest.
bool numberOrWord(const QString& text, const QString& word, int highest) {
  // The word is matched without regard to case, so "off" or "AUTO" pass.
  if (text.compare(word, Qt::CaseInsensitive) == 0)
    return true;
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok && v >= 0 && v <= highest;
}

} // namespace

LocationGridModel::LocationGridModel(LocationEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {}

void LocationGridModel::show(const QString& type) {
  beginResetModel();
  type_ = type;
  rows_ = editor_.rows(type);
  endResetModel();
}

int LocationGridModel::rowOfIndex(qint32 index) const {
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_[r].index() == index)
      return r;
  return -1;
}

// The editor stores the location before the row is inserted, so the new row already carries its
// Index in LocN.
int LocationGridModel::addRow() {
  const LocationEditor::Row row = editor_.add(type_);
  const int at = int(rows_.size());
  beginInsertRows({}, at, at);
  rows_.append(row);
  endInsertRows();
  return at;
}

int LocationGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int LocationGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : LocationEditor::kColumns;
}

QVariant LocationGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size())
    return {};
  const QString& cell = rows_[index.row()].cells.value(index.column());
  // The lock-out column gives only a check state taken from its "1"/"0" text and no display text,
  // so the grid shows it as a check box alone.
  if (index.column() == C::Lockout) {
    if (role == Qt::CheckStateRole)
      return cell == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return cell;
  // Every column except the name is right-aligned.
  if (role == Qt::TextAlignmentRole && index.column() != C::Name)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

bool LocationGridModel::acceptable(int column, const QString& text) {
  switch (column) {
  case C::Range:
  case C::Speed:
  case C::Head:
    return LocationEditor::validNumberText(text);
  case C::Alert:
    // Empty text is allowed; storeRow then stores 0, which shows as "Off" or "Auto". Tones go up
    // to 9 and volumes up to 15.
    return text.isEmpty() || numberOrWord(text, QStringLiteral("Off"), 9);
  case C::AlertV:
    return text.isEmpty() || numberOrWord(text, QStringLiteral("Auto"), 15);
  default:
    return true;
  }
}

bool LocationGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // LocN is never edited, because it ties the row to its location.
  if (!index.isValid() || index.row() >= rows_.size() || index.column() == C::LocN)
    return false;
  // The edit goes into a copy, and the cached row is replaced only with what storeRow returns.
  LocationEditor::Row row = rows_[index.row()];
  if (index.column() == C::Lockout) {
    if (role != Qt::CheckStateRole)
      return false;
    row.cells[C::Lockout] =
        value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
  } else {
    if (role != Qt::EditRole)
      return false;
    const QString text = value.toString().trimmed();
    if (!acceptable(index.column(), text))
      return false;
    // The name keeps its untrimmed text, so leading spaces set by centre survive; the other
    // columns take the trimmed text.
    row.cells[index.column()] = index.column() == C::Name ? value.toString() : text;
  }
  rows_[index.row()] = editor_.storeRow(type_, row);
  // The whole row is signalled as changed, because storing can change other cells, such as the
  // range form or a filled default.
  Q_EMIT dataChanged(this->index(index.row(), 0),
                     this->index(index.row(), LocationEditor::kColumns - 1));
  return true;
}

Qt::ItemFlags LocationGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid())
    return f;
  // The lock-out cell is checkable but cannot be edited as text.
  if (index.column() == C::Lockout)
    return f | Qt::ItemIsUserCheckable;
  if (index.column() != C::LocN)
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant LocationGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return LocationEditor::columnCaptions().value(section);
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
    return columnMeaning(LocationEditor::columnCaptions().value(section));
  return QAbstractTableModel::headerData(section, orientation, role);
}
