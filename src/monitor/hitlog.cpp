/*
 * Keeps the summary, detail and time-line logs in step. logHit() is the write path: it builds the
 * hit's identity and group line text, then either opens a summary row or counts the hit on
 * existing rows. It appends a detail entry, moves the latest marks, emits hitWritten and last
 * feeds the time line. Summary rows and detail groups are tied by link numbers from linkCounter_
 * and by the group line text, which groupLineOf() rebuilds from a row's columns.
 */
#include "hitlog.h"

#include "base/csv.h"
#include "base/debuglog.h"
#include "base/formats.h"
#include "chronolog.h"
#include "loghit.h"
#include "logtext.h"
#include "model/codes.h"

HitLog::HitLog(DebugLog& log, QObject* parent)
    : QObject(parent), log_(log), summary_(new SummaryLogModel(this)),
      detail_(new DetailLogModel(this)), chrono_(new ChronoLog(log, this)) {}

HitLog::~HitLog() = default;

void HitLog::log(const QString& message) {
  log_.log(message);
}

QStringList HitLog::entryFields(const TVTLogHit& hit, const QString& frequency) const {
  QString signal = QString::number(hit.Signal);
  // Example: signal 3 on a P25 hit with error rate 2 is written as "3(2)".
  if (hit.IsP25)
    signal += QLatin1Char('(') + QString::number(hit.P25ErrorRate) + QLatin1Char(')');
  return {logtext::frequencyWithUnit(frequency),
          hit.Modulation,
          logtext::dateTime(hit.Start),
          logtext::duration(hit.Start.secsTo(hit.Last)),
          toneName(hit.Tone),
          signal,
          settings_.recordHits ? hit.AudioFile : QStringLiteral("None")};
}

void HitLog::logHit(const TVTLogHit& hit, int known) {
  // With logging off nothing is written anywhere, the time line included, and hitWritten is not
  // emitted.
  if (!settings_.logging)
    return;
  const QString frequency = logtext::frequency(hit);
  if (hit.isTrunked())
    log(QStringLiteral("logHit: Was trunked, TGID ") + hit.Tgid);
  log(QStringLiteral("logHit: Channel is: ") + frequency + QStringLiteral(" ( ") + hit.ChannelName +
      QStringLiteral(" )"));
  const QString identity =
      logtext::identity(hit.SystemName, hit.GroupName, hit.ChannelName, frequency, hit.Tone);
  const QString groupText =
      logtext::groupLine(hit.SystemName, hit.GroupName, hit.ChannelName, frequency);
  const QStringList fields = entryFields(hit, frequency);
  const QDateTime when = now();
  // The tone goes into the identity but not into the group line text, so the same channel heard
  // with another tone opens its own summary row yet can share an existing detail group.
  const bool isNew = !summary_->hasIdentity(identity);
  if (isNew) {
    log(QStringLiteral("logHit: Array says this is a new channel."));
    SummaryRow row;
    // First and last hit are both now and the count is 1; the first column numbers rows from 1 in
    // arrival order.
    row.columns = {QString::number(summary_->size() + 1),
                   logtext::dateTime(when),
                   logtext::dateTime(when),
                   QStringLiteral("1"),
                   frequency,
                   hit.Modulation,
                   toneName(hit.Tone),
                   hit.SystemName,
                   hit.GroupName,
                   hit.ChannelName,
                   hit.Recorded ? hit.AudioFile : QStringLiteral("No")};
    // Pre-increment makes links start at 1, and each new row gets a fresh number.
    row.link = ++linkCounter_;
    row.latest = true;
    const int n = summary_->append(row);
    summary_->setLatest({n});
    // A row split off by another tone finds the group line already there; a group is created only
    // when no line has this text.
    int group = detail_->firstGroup(groupText);
    if (group >= 0) {
      log(QStringLiteral("detLog(): Found handle at ") + QString::number(group));
    } else {
      group = detail_->appendGroup(groupText, row.link, true);
    }
    detail_->appendEntry(group, fields, true);
    // Only the group line and its newest entry stay marked; size() is read after appendEntry, so
    // size minus one is the new entry's index.
    detail_->setLatest({{group, -1}, {group, detail_->group(group).entries.size() - 1}});
  } else {
    log(QStringLiteral("logHit: Array says this is a previously seen channel."));
    log(QStringLiteral("logHit: Duration: ") + longTimeText(hit.Last.time()) +
        QStringLiteral(" to ") + longTimeText(hit.Start.time()));
    // Every row with this identity is counted and marked latest, and each gets the new audio file
    // when the hit was recorded.
    const QVector<int> rows = summary_->rowsOf(identity);
    for (int n : rows) {
      summary_->countHit(n, when);
      if (hit.Recorded)
        summary_->setAudio(n, hit.AudioFile);
    }
    summary_->setLatest(rows);
    const int group = detail_->firstGroup(groupText);
    if (group >= 0) {
      log(QStringLiteral("detLog(): Found handle at ") + QString::number(group));
      detail_->appendEntry(group, fields, true);
      detail_->setLatest({{group, -1}, {group, detail_->group(group).entries.size() - 1}});
    } else {
      // Its group line was deleted: the hit is counted but has no detail entry.
      detail_->setLatest({});
    }
  }
  Q_EMIT hitWritten(hit, isNew, known);
  // The time line gets every written hit, new or not, after the signal.
  if (settings_.chrono)
    chrono_->add(hit.SystemName, hit.GroupName, hit.ChannelName, frequency, hit.Modulation,
                 toneName(hit.Tone), hit.Start, hit.Last);
}

void HitLog::logUpdateHit(const QString& oldText, const QString& newText) {
  log(QStringLiteral("logUpdateHit(): ") + oldText + QStringLiteral(", to ") + newText);
  if (oldText.isEmpty())
    return;
  // The returned links are not used here; the summary rows are found by their audio text below.
  detail_->replaceText(oldText, newText);
  // The rows that named the old file: a row split off by another tone shares its detail
  // group with the row it came from, so the link number cannot say which row recorded.
  for (int n = 0; n < summary_->size(); ++n) {
    const QString& audio = summary_->row(n).columns[SummaryRow::Audio];
    if (audio.contains(oldText, Qt::CaseInsensitive))
      summary_->setAudio(n, QString(audio).replace(oldText, newText, Qt::CaseInsensitive));
  }
}

void HitLog::clearLog() {
  log(QStringLiteral("clearLog(): Clearing log"));
  summary_->clear();
  detail_->clear();
  log(QStringLiteral("clearLog(): Log cleared"));
  Q_EMIT cleared();
}

QString HitLog::groupLineOf(const SummaryRow& row) {
  return logtext::groupLine(row.columns[SummaryRow::System], row.columns[SummaryRow::Group],
                            row.columns[SummaryRow::Channel], row.columns[SummaryRow::Frequency]);
}

void HitLog::logDelRenumber(int row) {
  if (row < 0 || row >= summary_->size())
    return;
  // lastGroup picks the newest group with the row's line text; when there is none, -1 makes
  // removeGroup do nothing.
  detail_->removeGroup(detail_->lastGroup(groupLineOf(summary_->row(row))));
  // Rows are kept in number order whatever a view shows, so renumbering follows that order
  // and the view's sort stays as it was.
  log(QStringLiteral("logDelRenumber(): Storing stack..."));
  log(QStringLiteral("logDelRenumber(): Sorting..."));
  summary_->removeAndRenumber(row);
  log(QStringLiteral("logDelRenumber(): Renumber complete..."));
  log(QStringLiteral("logDelRenumber(): Recalling stack and resorting..."));
  log(QStringLiteral("logDelRenumber(): Complete..."));
}

bool HitLog::deleteDetail(int group, int entry, QString* error) {
  if (group < 0 || group >= detail_->groupCount())
    return false;
  if (entry < 0) {
    const QString text = detail_->group(group).text;
    // Searching from the last row takes the newest row whose group line matches.
    for (int n = summary_->size() - 1; n >= 0; --n) {
      if (groupLineOf(summary_->row(n)) == text) {
        logDelRenumber(n);
        return true;
      }
    }
    // A group line without a row of its own goes alone.
    detail_->removeGroup(group);
    return true;
  }
  // A group keeps its only entry; the group line itself has to be deleted instead.
  if (detail_->group(group).entries.size() <= 1) {
    if (error)
      *error = QStringLiteral("You cannot delete the only entry in a summary log group.");
    return false;
  }
  detail_->removeEntry(group, entry);
  return true;
}

QString HitLog::summaryCsv() const {
  QString out = SummaryLogModel::headers().join(QLatin1Char(',')) + QStringLiteral("\r\n");
  for (int n = 0; n < summary_->size(); ++n) {
    const auto& columns = summary_->row(n).columns;
    // columns is turned into a QStringList so csv::line can quote and join it.
    out += csv::line(QStringList(columns.begin(), columns.end())) + QStringLiteral("\r\n");
  }
  return out;
}

QString HitLog::detailCsv() const {
  QString out = DetailLogModel::headers().join(QLatin1Char(',')) + QStringLiteral("\r\n");
  for (int g = 0; g < detail_->groupCount(); ++g) {
    const DetailGroup& group = detail_->group(g);
    // The group line is written as one field on a line of its own, followed by a line per entry,
    // so records in the detail CSV differ in width.
    out += csv::field(group.text) + QStringLiteral("\r\n");
    for (const DetailEntry& entry : group.entries)
      out += csv::line(entry.fields) + QStringLiteral("\r\n");
  }
  return out;
}

int HitLog::loadSummary(const QString& text) {
  // Link numbering restarts at 1 for the loaded rows.
  linkCounter_ = 0;
  // clearLog() emits cleared before any row is loaded.
  clearLog();
  const QList<QStringList> records = csv::records(text);
  int dropped = 0;
  // Record 0 is the header and is skipped; a text holding only a header loads nothing and returns
  // 0.
  for (qsizetype i = 1; i < records.size(); ++i) {
    const QStringList& fields = records[i];
    log(QStringLiteral("parsing log line ") + csv::line(fields));
    // A record with one field too many or too few is logged with its record number and counted as
    // dropped.
    if (fields.size() != SummaryRow::kColumns) {
      log(QStringLiteral("logLoad(): Skipping line %1 as it contains %2 fields.")
              .arg(i)
              .arg(fields.size()));
      ++dropped;
      continue;
    }
    SummaryRow row;
    std::copy(fields.begin(), fields.end(), row.columns.begin());
    row.link = ++linkCounter_;
    const int n = summary_->append(row);
    const SummaryRow& added = summary_->row(n);
    const QString frequency = added.columns[SummaryRow::Frequency];
    // Each loaded row gets a group of its own, not marked latest, even when another row has the
    // same line text.
    const int group = detail_->appendGroup(groupLineOf(added), added.link, false);
    // lastKey minus firstKey is passed to duration() as seconds, just as logHit passes secsTo().
    const qint64 seconds = added.lastKey - added.firstKey;
    // The summary keeps no signal or recording detail, so the entry gets signal 0 and audio
    // Unknown.
    detail_->appendEntry(group,
                         {logtext::frequencyWithUnit(frequency),
                          added.columns[SummaryRow::Modulation],
                          added.columns[SummaryRow::FirstHit], logtext::duration(seconds),
                          added.columns[SummaryRow::Tone], QStringLiteral("0"),
                          QStringLiteral("Unknown"), QString()},
                         false);
  }
  return dropped;
}
