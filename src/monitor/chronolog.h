#pragma once

// The hit time line: every finished hit becomes a bar in the row of its system and group.
// Rows keep their bars sorted by start, so a view can find the visible ones by binary
// search however many there are. The time line only grows; it has no clear command.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class DebugLog;

struct ChronoItem {
  QDateTime start, end;
  QString channel; // the bar's caption
  QString text;    // "<frequency> <modulation> (<tone name>)", trimmed
  QString hint;    // "<channel>: <text>", the tooltip
};

struct ChronoRow {
  QString system, group;     // trimmed
  QVector<ChronoItem> items; // sorted by start
};

class ChronoLog : public QObject {
  Q_OBJECT
public:
  explicit ChronoLog(DebugLog& log, QObject* parent = nullptr);

  // Adds a bar for a finished hit. frequency is the display text ("154.5000" or a
  // talkgroup "1234"). A hit of a minute or less is drawn a minute longer than it lasted,
  // so that short hits stay visible.
  void add(const QString& system, const QString& group, const QString& channel,
           const QString& frequency, const QString& modulation, const QString& toneName,
           const QDateTime& start, const QDateTime& last);

  int rowCount() const { return int(rows_.size()); }
  const ChronoRow& row(int n) const { return rows_[n]; }

Q_SIGNALS:
  void rowAdded(int row);
  // item is the bar's index in its row; a bar that started before others in the row is
  // inserted among them.
  void itemAdded(int row, int item);

private:
  int rowFor(const QString& system, const QString& group);

  DebugLog& log_;
  QVector<ChronoRow> rows_;
  // Trimmed system and group to the row's index.
  QHash<QPair<QString, QString>, int> rowIndex_;
};
