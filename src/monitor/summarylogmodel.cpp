/*
 * Holds the summary rows in the order they were made and serves them to views as a flat table,
 * with extra roles for sorting, the latest mark and the link number. Two hashes index the rows:
 * one maps an identity to every row that has it, the other maps a link to its first row. append
 * adds to both as it goes, but a removal rebuilds them, since later rows shift down. Row colours
 * come from the classifier on the first background request and stay cached in each row until
 * invalidateClassification clears them.
 */
#include "summarylogmodel.h"

#include "logtext.h"
#include "model/codes.h"

SummaryLogModel::SummaryLogModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList SummaryLogModel::headers() {
  return {QStringLiteral("Number"),  QStringLiteral("First Hit"), QStringLiteral("Last Hit"),
          QStringLiteral("Hits"),    QStringLiteral("Frequency"), QStringLiteral("Modulation"),
          QStringLiteral("Tone"),    QStringLiteral("System"),    QStringLiteral("Group"),
          QStringLiteral("Channel"), QStringLiteral("Audio")};
}

int SummaryLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int SummaryLogModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : SummaryRow::kColumns;
}

QVariant SummaryLogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size())
    return {};
  const SummaryRow& row = rows_[index.row()];
  const int column = index.column();
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return row.columns[size_t(column)];
  case SortRole:
    switch (column) {
    case SummaryRow::Number:
    case SummaryRow::Hits:
      // Number and Hits sort as integers, so 10 comes after 9, and the time columns sort by their
      // seconds keys.
      return row.columns[size_t(column)].toLongLong();
    case SummaryRow::FirstHit:
      return row.firstKey;
    case SummaryRow::LastHit:
      return row.lastKey;
    default:
      return row.columns[size_t(column)];
    }
  case LatestRole:
    return row.latest;
  case LinkRole:
    return row.link;
  case Qt::BackgroundRole: {
    if (!colouring_ || !classify_)
      return {};
    // The classifier runs once per row, and its result is cached in the mutable known field, which
    // lets this const method store it.
    if (row.known < 0)
      row.known = classify_(row);
    // A result outside 0..2 paints no background.
    if (row.known >= 0 && row.known < 3)
      return colours_[size_t(row.known)];
    return {};
  }
  default:
    return {};
  }
}

QVariant SummaryLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < SummaryRow::kColumns)
    return headers()[section];
  return {};
}

QString SummaryLogModel::identityOf(const SummaryRow& row) {
  return logtext::identity(row.columns[SummaryRow::System], row.columns[SummaryRow::Group],
                           row.columns[SummaryRow::Channel], row.columns[SummaryRow::Frequency],
                           toneCode(row.columns[SummaryRow::Tone]));
}

int SummaryLogModel::rowOfLink(int link) const {
  return byLink_.value(link, -1);
}

void SummaryLogModel::addToIndex(int n) {
  const SummaryRow& row = rows_[n];
  byIdentity_[row.identity].append(n);
  // Only the first row of a link is recorded, which is the row rowOfLink returns.
  if (!byLink_.contains(row.link))
    byLink_.insert(row.link, n);
}

void SummaryLogModel::reindex() {
  byIdentity_.clear();
  byLink_.clear();
  latest_.clear();
  for (int n = 0; n < rows_.size(); ++n) {
    addToIndex(n);
    if (rows_[n].latest)
      latest_.append(n);
  }
}

int SummaryLogModel::append(SummaryRow row) {
  row.identity = identityOf(row);
  // The sort keys are read from the date texts once here, so sorting never parses dates.
  row.firstKey = logtext::parseDateTime(row.columns[SummaryRow::FirstHit]).toSecsSinceEpoch();
  row.lastKey = logtext::parseDateTime(row.columns[SummaryRow::LastHit]).toSecsSinceEpoch();
  const int n = int(rows_.size());
  beginInsertRows({}, n, n);
  rows_.append(std::move(row));
  addToIndex(n);
  if (rows_[n].latest)
    latest_.append(n);
  endInsertRows();
  return n;
}

void SummaryLogModel::countHit(int n, const QDateTime& when) {
  SummaryRow& row = rows_[n];
  row.columns[SummaryRow::Hits] = QString::number(row.columns[SummaryRow::Hits].toLongLong() + 1);
  row.columns[SummaryRow::LastHit] = logtext::dateTime(when);
  row.lastKey = when.toSecsSinceEpoch();
  // LastHit and Hits are neighbouring columns, so one range covers both changed cells.
  Q_EMIT dataChanged(createIndex(n, SummaryRow::LastHit), createIndex(n, SummaryRow::Hits));
}

void SummaryLogModel::setAudio(int n, const QString& audio) {
  rows_[n].columns[SummaryRow::Audio] = audio;
  const QModelIndex cell = createIndex(n, SummaryRow::Audio);
  Q_EMIT dataChanged(cell, cell);
}

void SummaryLogModel::setLatest(const QVector<int>& rows) {
  const auto mark = [this](int n, bool on) {
    if (rows_[n].latest == on)
      return;
    rows_[n].latest = on;
    Q_EMIT dataChanged(createIndex(n, 0), createIndex(n, 0), {LatestRole, Qt::DecorationRole});
  };
  // Only the rows that were latest before are visited to clear the mark; mark skips a row that is
  // already in the wanted state, so that row emits nothing.
  for (int n : std::as_const(latest_))
    if (!rows.contains(n))
      mark(n, false);
  for (int n : rows)
    mark(n, true);
  latest_ = rows;
}

void SummaryLogModel::removeAndRenumber(int n) {
  if (n < 0 || n >= rows_.size())
    return;
  beginRemoveRows({}, n, n);
  rows_.remove(n);
  endRemoveRows();
  // The rows after the removed one are renumbered from their new place, so removing the row
  // numbered 2 of 5 makes the old numbers 3, 4 and 5 read 2, 3 and 4.
  for (int r = n; r < rows_.size(); ++r)
    rows_[r].columns[SummaryRow::Number] = QString::number(r + 1);
  if (n < rows_.size())
    Q_EMIT dataChanged(createIndex(n, SummaryRow::Number),
                       createIndex(int(rows_.size()) - 1, SummaryRow::Number));
  // Every row index after n moved down by one, so both hashes and the latest list are rebuilt from
  // scratch.
  reindex();
}

void SummaryLogModel::clear() {
  beginResetModel();
  rows_.clear();
  byIdentity_.clear();
  byLink_.clear();
  latest_.clear();
  endResetModel();
}

void SummaryLogModel::setColouring(bool on) {
  if (colouring_ == on)
    return;
  colouring_ = on;
  // The background of every cell is refreshed, across all columns up to Audio.
  if (!rows_.isEmpty())
    Q_EMIT dataChanged(createIndex(0, 0), createIndex(int(rows_.size()) - 1, SummaryRow::Audio),
                       {Qt::BackgroundRole});
}

void SummaryLogModel::setColours(const std::array<QColor, 3>& colours) {
  colours_ = colours;
  // New colours need a repaint only while colouring is on.
  if (colouring_ && !rows_.isEmpty())
    Q_EMIT dataChanged(createIndex(0, 0), createIndex(int(rows_.size()) - 1, SummaryRow::Audio),
                       {Qt::BackgroundRole});
}

void SummaryLogModel::setClassifier(std::function<int(const SummaryRow&)> classify) {
  classify_ = std::move(classify);
  // A new classifier clears every cached result, so each row is classified again when it is next
  // painted.
  invalidateClassification();
}

void SummaryLogModel::invalidateClassification() {
  for (SummaryRow& row : rows_)
    row.known = -1;
  if (colouring_ && !rows_.isEmpty())
    Q_EMIT dataChanged(createIndex(0, 0), createIndex(int(rows_.size()) - 1, SummaryRow::Audio),
                       {Qt::BackgroundRole});
}
