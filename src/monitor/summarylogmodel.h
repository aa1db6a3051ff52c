#pragma once

// The summary log: one row per channel or talkgroup heard, with its first and latest hit and
// how often it was heard. Rows stay in the order they were made (their numbers); views sort
// through a proxy. A hash from identity to rows keeps a hit's look-up cheap however long the
// log grows, and only the rows marked latest are visited when the mark moves on.

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QVector>
#include <array>
#include <functional>

struct SummaryRow {
  enum Column {
    Number,
    FirstHit,
    LastHit,
    Hits,
    Frequency,
    Modulation,
    Tone,
    System,
    Group,
    Channel,
    Audio,
  };
  static constexpr int kColumns = Audio + 1;

  std::array<QString, kColumns> columns; // as shown and saved
  int link = 0;                          // shared with its detail lines
  bool latest = false;                   // written by the latest hit
  QString identity;
  // Sort keys, read once from the texts.
  qint64 firstKey = 0;
  qint64 lastKey = 0;
  mutable int known = -1; // the row's classification, -1 until asked for
};

class SummaryLogModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Role {
    SortRole = Qt::UserRole + 1, // numbers and times as numbers
    LatestRole,
    LinkRole,
  };

  explicit SummaryLogModel(QObject* parent = nullptr);

  static QStringList headers();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const SummaryRow& row(int n) const { return rows_[n]; }
  int size() const { return int(rows_.size()); }
  // The rows of that identity, in order.
  QVector<int> rowsOf(const QString& identity) const { return byIdentity_.value(identity); }
  bool hasIdentity(const QString& identity) const { return byIdentity_.contains(identity); }
  // The first row with that link number, or -1.
  int rowOfLink(int link) const;

  // Appends row (its identity and sort keys are filled in); returns its place.
  int append(SummaryRow row);
  // Counts another hit on row n at when.
  void countHit(int n, const QDateTime& when);
  void setAudio(int n, const QString& audio);
  // Marks these rows latest and every other row not.
  void setLatest(const QVector<int>& rows);
  // Removes row n and numbers the rest 1..n in their order.
  void removeAndRenumber(int n);
  void clear();

  // Row colours: off, or the classifier's result (0 unknown, 1 known, 2 known with another
  // tone) painted in colours[result]. Results are kept until the programming changes.
  void setColouring(bool on);
  bool colouring() const { return colouring_; }
  void setColours(const std::array<QColor, 3>& colours);
  void setClassifier(std::function<int(const SummaryRow&)> classify);
  void invalidateClassification();

  static QString identityOf(const SummaryRow& row);

private:
  void addToIndex(int n);
  void reindex();

  QVector<SummaryRow> rows_;
  QHash<QString, QVector<int>> byIdentity_;
  QHash<int, int> byLink_;
  QVector<int> latest_;
  bool colouring_ = false;
  std::array<QColor, 3> colours_;
  std::function<int(const SummaryRow&)> classify_;
};
