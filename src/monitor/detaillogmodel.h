#pragma once

// The detail log: a group line per channel or talkgroup heard ("<system> / <group> /
// <channel> (<frequency> <unit>)"), with one entry under it per hit (frequency, modulation,
// start, duration, tone, signal, audio). Group lines are found by their text through a hash;
// a hit's entry is appended at the end of its group, so writing a hit does not depend on the
// log's length.

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <QVector>

struct DetailEntry {
  QStringList fields; // the ";"-separated parts of the line
  bool latest = false;
  QString text() const { return fields.join(QLatin1Char(';')); }
};

struct DetailGroup {
  QString text;
  int link = 0;
  bool latest = false;
  QVector<DetailEntry> entries;
};

class DetailLogModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum Role { LatestRole = Qt::UserRole + 2, LinkRole, LineRole, SortRole };
  static constexpr int kColumns = 7;

  explicit DetailLogModel(QObject* parent = nullptr);

  static QStringList headers();

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int groupCount() const { return int(groups_.size()); }
  const DetailGroup& group(int n) const { return groups_[n]; }
  // The first or last group line with that text, or -1.
  int firstGroup(const QString& text) const;
  int lastGroup(const QString& text) const;
  int groupOfLink(int link) const;
  QModelIndex groupIndex(int group) const { return createIndex(group, 0, kGroupLine); }
  // Where an index points: its group, and its entry or -1 for the group line itself.
  static int groupOf(const QModelIndex& index);
  static int entryOf(const QModelIndex& index);

  int appendGroup(const QString& text, int link, bool latest);
  void appendEntry(int group, const QStringList& fields, bool latest);
  // Marks only these lines latest: group -> its entry, or -1 for the group line.
  void setLatest(const QVector<QPair<int, int>>& lines);
  void removeGroup(int group);
  void removeEntry(int group, int entry);
  // Replaces every occurrence of oldText (any case) in every line; returns the links of the
  // groups whose lines changed.
  QVector<int> replaceText(const QString& oldText, const QString& newText);
  void clear();
  int entryCount() const { return entryCount_; }

private:
  static constexpr quintptr kGroupLine = ~quintptr(0);
  void reindex();
  void markLine(int group, int entry, bool on);

  QVector<DetailGroup> groups_;
  QHash<QString, QVector<int>> byText_;
  QHash<int, int> byLink_;
  QVector<QPair<int, int>> latest_;
  int entryCount_ = 0;
};
