/*
 * Presents the detail log as a two-level Qt item model: top-level rows are group lines, their
 * children are hit entries, and the internal id tells which is which. Groups live in groups_,
 * while byText_, byLink_ and latest_ are indexes over them. The append methods update those
 * indexes in place. Every removal or text replacement rebuilds them through reindex(), because
 * group and entry numbers shift. Each line carries its own latest flag, and latest_ lists which
 * flags are set, so setLatest() can clear only the old ones.
 */
#include "detaillogmodel.h"

DetailLogModel::DetailLogModel(QObject* parent) : QAbstractItemModel(parent) {}

QStringList DetailLogModel::headers() {
  return {QStringLiteral("Channel"),  QStringLiteral("Mod"),  QStringLiteral("Time"),
          QStringLiteral("Duration"), QStringLiteral("Tone"), QStringLiteral("Sig"),
          QStringLiteral("Audio")};
}

// A group line's internal id is kGroupLine; an entry's is the number of its group.
QModelIndex DetailLogModel::index(int row, int column, const QModelIndex& parent) const {
  // Any row or column outside the model gives an invalid index, which views read as no item.
  if (column < 0 || column >= kColumns || row < 0)
    return {};
  if (!parent.isValid())
    return row < groups_.size() ? createIndex(row, column, kGroupLine) : QModelIndex();
  // Only a group line can have children, and that group must still exist.
  if (parent.internalId() != kGroupLine || parent.row() >= groups_.size())
    return {};
  if (row >= groups_[parent.row()].entries.size())
    return {};
  // The entry stores its group number as internal id so parent() can rebuild the group's index
  // without any lookup.
  return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex DetailLogModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kGroupLine)
    return {};
  // The parent is always column 0 of the group, the same index groupIndex() makes.
  return createIndex(int(child.internalId()), 0, kGroupLine);
}

int DetailLogModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid())
    return int(groups_.size());
  // Entries, and group lines in any column other than 0, report no children, so the tree hangs
  // only off the first column.
  if (parent.internalId() != kGroupLine || parent.column() != 0)
    return 0;
  return int(groups_[parent.row()].entries.size());
}

int DetailLogModel::columnCount(const QModelIndex&) const {
  return kColumns;
}

int DetailLogModel::groupOf(const QModelIndex& index) {
  if (!index.isValid())
    return -1;
  // Example: a group line at row 3 gives 3; an entry at row 5 under group 3 has internal id 3 and
  // also gives 3.
  return index.internalId() == kGroupLine ? index.row() : int(index.internalId());
}

int DetailLogModel::entryOf(const QModelIndex& index) {
  if (!index.isValid() || index.internalId() == kGroupLine)
    return -1;
  return index.row();
}

QVariant DetailLogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  const int g = groupOf(index);
  const int e = entryOf(index);
  if (g >= groups_.size())
    return {};
  const DetailGroup& group = groups_[g];
  // e below 0 means a group line: its text shows only in column 0, and the other columns stay
  // empty.
  if (e < 0) {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case SortRole:
      return index.column() == 0 ? group.text : QString();
    case LineRole:
      return group.text;
    case LatestRole:
      return group.latest;
    case LinkRole:
      return group.link;
    default:
      return {};
    }
  }
  const DetailEntry& entry = group.entries[e];
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
  case SortRole:
    // value() gives an empty string for a column past the entry's fields, so a short field list
    // leaves blank cells.
    return entry.fields.value(index.column());
  case LineRole:
    return entry.text();
  case LatestRole:
    return entry.latest;
  case LinkRole:
    // An entry has no link of its own and reports its group's.
    return group.link;
  default:
    return {};
  }
}

QVariant DetailLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kColumns)
    return headers()[section];
  return {};
}

int DetailLogModel::firstGroup(const QString& text) const {
  const auto found = byText_.constFind(text);
  // byText_ lists group numbers in ascending order, because appendGroup appends and reindex walks
  // the groups in order; first and last are therefore the oldest and newest group with that text.
  return found == byText_.cend() ? -1 : found->constFirst();
}

int DetailLogModel::lastGroup(const QString& text) const {
  const auto found = byText_.constFind(text);
  return found == byText_.cend() ? -1 : found->constLast();
}

int DetailLogModel::groupOfLink(int link) const {
  return byLink_.value(link, -1);
}

int DetailLogModel::appendGroup(const QString& text, int link, bool latest) {
  const int n = int(groups_.size());
  beginInsertRows({}, n, n);
  groups_.append(DetailGroup{text, link, latest, {}});
  byText_[text].append(n);
  // Only the first group carrying a link is recorded, so groupOfLink keeps pointing at the earlier
  // group if a link repeats.
  if (!byLink_.contains(link))
    byLink_.insert(link, n);
  // The new line is added to latest_ without clearing the others; HitLog follows with setLatest()
  // to leave only the current lines marked.
  if (latest)
    latest_.append({n, -1});
  endInsertRows();
  return n;
}

void DetailLogModel::appendEntry(int group, const QStringList& fields, bool latest) {
  DetailGroup& g = groups_[group];
  const int n = int(g.entries.size());
  beginInsertRows(groupIndex(group), n, n);
  g.entries.append(DetailEntry{fields, latest});
  ++entryCount_;
  if (latest)
    latest_.append({group, n});
  endInsertRows();
}

void DetailLogModel::markLine(int group, int entry, bool on) {
  DetailGroup& g = groups_[group];
  // An entry of -1 selects the group line's own flag. The early return avoids a dataChanged signal
  // when nothing changes.
  bool& flag = entry < 0 ? g.latest : g.entries[entry].latest;
  if (flag == on)
    return;
  flag = on;
  const QModelIndex at = entry < 0 ? groupIndex(group) : createIndex(entry, 0, quintptr(group));
  Q_EMIT dataChanged(at, at, {LatestRole, Qt::DecorationRole});
}

void DetailLogModel::setLatest(const QVector<QPair<int, int>>& lines) {
  // Old marks missing from the new set are cleared first, then the new ones are set; a line in
  // both sets is skipped by markLine and emits nothing.
  for (const auto& [group, entry] : std::as_const(latest_))
    if (!lines.contains(QPair<int, int>(group, entry)))
      markLine(group, entry, false);
  for (const auto& [group, entry] : lines)
    markLine(group, entry, true);
  // latest_ takes the list as given, so every pair must name an existing line.
  latest_ = lines;
}

void DetailLogModel::removeGroup(int group) {
  if (group < 0 || group >= groups_.size())
    return;
  beginRemoveRows({}, group, group);
  // The count drops by the group's entries before they are removed with it.
  entryCount_ -= int(groups_[group].entries.size());
  groups_.remove(group);
  endRemoveRows();
  // Runs after the rows are gone: each group above the removed one is now one lower, and the
  // hashes and latest_ would otherwise name the wrong groups.
  reindex();
}

void DetailLogModel::removeEntry(int group, int entry) {
  if (group < 0 || group >= groups_.size() || entry < 0 || entry >= groups_[group].entries.size())
    return;
  beginRemoveRows(groupIndex(group), entry, entry);
  groups_[group].entries.remove(entry);
  --entryCount_;
  endRemoveRows();
  // The entries after the removed one move up, so latest_ pairs for that group must be rebuilt.
  reindex();
}

QVector<int> DetailLogModel::replaceText(const QString& oldText, const QString& newText) {
  QVector<int> links;
  // An empty oldText would match everywhere, so it changes nothing and returns no links.
  if (oldText.isEmpty())
    return links;
  for (int g = 0; g < groups_.size(); ++g) {
    DetailGroup& group = groups_[g];
    bool changed = false;
    if (group.text.contains(oldText, Qt::CaseInsensitive)) {
      group.text.replace(oldText, newText, Qt::CaseInsensitive);
      Q_EMIT dataChanged(groupIndex(g), groupIndex(g));
      changed = true;
    }
    for (int e = 0; e < group.entries.size(); ++e) {
      QStringList& fields = group.entries[e].fields;
      bool entryChanged = false;
      for (QString& field : fields) {
        if (field.contains(oldText, Qt::CaseInsensitive)) {
          field.replace(oldText, newText, Qt::CaseInsensitive);
          entryChanged = true;
        }
      }
      if (entryChanged) {
        // One signal covers all columns of the entry, since any of its fields may have changed.
        Q_EMIT dataChanged(createIndex(e, 0, quintptr(g)),
                           createIndex(e, kColumns - 1, quintptr(g)));
        changed = true;
      }
    }
    // A group's link is added once, however many of its lines changed.
    if (changed)
      links.append(group.link);
  }
  if (!links.isEmpty())
    reindex();
  return links;
}

void DetailLogModel::clear() {
  beginResetModel();
  groups_.clear();
  byText_.clear();
  byLink_.clear();
  latest_.clear();
  entryCount_ = 0;
  endResetModel();
}

void DetailLogModel::reindex() {
  byText_.clear();
  byLink_.clear();
  latest_.clear();
  for (int g = 0; g < groups_.size(); ++g) {
    const DetailGroup& group = groups_[g];
    byText_[group.text].append(g);
    // Same rule as appendGroup: the lowest group number wins for a repeated link.
    if (!byLink_.contains(group.link))
      byLink_.insert(group.link, g);
    if (group.latest)
      latest_.append({g, -1});
    for (int e = 0; e < group.entries.size(); ++e)
      if (group.entries[e].latest)
        latest_.append({g, e});
  }
}
