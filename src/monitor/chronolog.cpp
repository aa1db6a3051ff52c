/*
 * Builds the time line's rows and bars. add() turns a finished hit into a bar, asks rowFor() for
 * the row of its trimmed system and group (creating it if needed), and inserts the bar so the row
 * stays sorted by start. For a hit that opens a new row, rowAdded is emitted inside rowFor()
 * before add() emits itemAdded, so a view always has the row before its first bar.
 */
#include "chronolog.h"

#include "base/debuglog.h"
#include "base/formats.h"

#include <algorithm>

ChronoLog::ChronoLog(DebugLog& log, QObject* parent) : QObject(parent), log_(log) {}

int ChronoLog::rowFor(const QString& system, const QString& group) {
  const QPair<QString, QString> key(system.trimmed(), group.trimmed());
  const auto found = rowIndex_.constFind(key);
  if (found != rowIndex_.constEnd())
    return *found;
  const int n = int(rows_.size());
  rows_.append(ChronoRow{key.first, key.second, {}});
  rowIndex_.insert(key, n);
  Q_EMIT rowAdded(n);
  return n;
}

void ChronoLog::add(const QString& system, const QString& group, const QString& channel,
                    const QString& frequency, const QString& modulation, const QString& toneName,
                    const QDateTime& start, const QDateTime& last) {
  ChronoItem item;
  item.start = start;
  // Example: start 10:00:00 and last 10:00:30 are 30000 ms apart, not over 60000, so the bar ends
  // at 10:01:30; a hit of exactly 60 seconds also gets the extra minute.
  item.end = start.msecsTo(last) > 60 * 1000 ? last : last.addSecs(60);
  item.channel = channel;
  item.text = QStringLiteral("%1 %2 (%3)").arg(frequency, modulation, toneName).trimmed();
  item.hint = channel + QStringLiteral(": ") + item.text;

  const int r = rowFor(system, group);
  QVector<ChronoItem>& items = rows_[r].items;
  // Hits arrive nearly in order, so the bar almost always goes at the end.
  auto at = items.end();
  // Searching only when the start is earlier than the row's last bar keeps the usual in-order hit
  // at constant cost.
  if (!items.isEmpty() && start < items.last().start)
    at = std::upper_bound(items.begin(), items.end(), start,
                          [](const QDateTime& t, const ChronoItem& i) { return t < i.start; });
  const int n = int(at - items.begin());
  items.insert(n, item);

  log_.log(QStringLiteral("chronoAdd(): S: %1, E: %2")
               .arg(longTimeText(item.start.time()), longTimeText(item.end.time())));
  Q_EMIT itemAdded(r, n);
}
