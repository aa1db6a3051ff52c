/*
 * Two ReceptionSource kinds answer what is heard at a time in milliseconds. ScenarioSource replays
 * a parsed list, cycling over a period that ends where the latest entry ends. ScanSource walks
 * Memory for channels and talkgroups that are not locked out, and picks among them at random,
 * alternating hits with gaps. Both keep the reception they returned last, so hold can pin it
 * regardless of the time.
 */
#include "simreception.h"

#include "simmemory.h"

#include <QLocale>

namespace vsim {

ScenarioSource::ScenarioSource(QList<Reception> entries, bool loop)
    : entries_(std::move(entries)), loop_(loop) {
  // Entries at 0;2000 and 5000;1000 give a period of 6000, with silence from 2000 to 5000.
  for (const Reception& r : entries_)
    period_ = std::max(period_, r.startMs + r.durationMs);
}

std::optional<Reception> ScenarioSource::at(qint64 nowMs, bool hold) {
  if (hold && held_)
    return held_;
  held_.reset();
  if (entries_.isEmpty() || period_ <= 0)
    return std::nullopt;
  if (!loop_ && nowMs >= period_)
    return std::nullopt;
  // With period 6000 and now 13500, t is 1500, so the entry at 0 matches and its start becomes
  // 12000. When entries overlap, the first one in the list wins.
  const qint64 t = nowMs % period_;
  for (const Reception& r : entries_)
    if (t >= r.startMs && t < r.startMs + r.durationMs) {
      // Times of this pass through the list, so a reception's age is right on every loop.
      held_ = r;
      held_->startMs += nowMs - t;
      return held_;
    }
  return std::nullopt;
}

// Lines are counted including blank and comment lines. Entries before a bad line are already
// appended to out when false is returned.
bool ScenarioSource::parse(const QByteArray& text, QList<Reception>* out, QString* error) {
  const QLocale c = QLocale::c();
  int lineNo = 0;
  for (const QByteArray& raw : text.split('\n')) {
    ++lineNo;
    const QString line = QString::fromLatin1(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const QStringList f = line.split(QLatin1Char(';'));
    bool ok1 = false, ok2 = false;
    Reception r;
    if (f.size() >= 3) {
      r.startMs = c.toLongLong(f[0].trimmed(), &ok1);
      r.durationMs = c.toLongLong(f[1].trimmed(), &ok2);
    }
    if (!ok1 || !ok2 || r.durationMs <= 0 || f[2].trimmed().isEmpty()) {
      *error = QStringLiteral("scenario line %1: expected start;duration;frequency or talkgroup")
                   .arg(lineNo);
      return false;
    }
    const QString id = f[2].trimmed();
    // Eight digits are a frequency in scanner form, anything else a talkgroup.
    if (id.size() == 8 && id.toInt() > 0)
      r.frequency = id;
    else
      r.tgid = id;
    // Missing trailing fields read as empty: tone, mute and error rate become 0, squelch keeps 1,
    // modulation keeps FM, and names are cut to 16 characters.
    auto field = [&f](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
    if (!field(3).isEmpty())
      r.modulation = field(3);
    r.tone = field(4).toInt();
    r.name1 = field(5).left(16);
    r.name2 = field(6).left(16);
    r.name3 = field(7).left(16);
    if (!field(8).isEmpty())
      r.squelch = field(8).toInt();
    r.mute = field(9).toInt();
    // Only exactly "1" sets P25.
    r.p25 = field(10) == QLatin1String("1");
    r.errorRate = field(11).toInt();
    r.siteType = field(12);
    out->append(r);
  }
  return true;
}

ScanSource::ScanSource(const Memory* memory, quint32 seed) : memory_(memory), rng_(seed) {}

std::optional<Reception> ScanSource::pick(qint64 startMs) {
  // Everything the scanner would stop on: channels and talkgroups not locked out.
  std::vector<int> candidates;
  // Only Group records in a system's two lists are searched; other kinds there are skipped.
  for (int s : memory_->walk(memory_->systems())) {
    const Record* sys = memory_->find(s);
    std::vector<int> groups = memory_->walk(sys->children);
    const std::vector<int> more = memory_->walk(sys->trunkGroups);
    groups.insert(groups.end(), more.begin(), more.end());
    for (int g : groups) {
      const Record* grp = memory_->find(g);
      if (grp->kind != Kind::Group)
        continue;
      for (int c : memory_->walk(grp->children)) {
        const Record* rec = memory_->find(c);
        if ((rec->kind == Kind::Channel || rec->kind == Kind::Talkgroup) &&
            rec->value(QStringLiteral("lout")) != QLatin1String("1"))
          candidates.push_back(c);
      }
    }
  }
  if (candidates.empty())
    return std::nullopt;
  const Record* rec = memory_->find(candidates[rng_.bounded(int(candidates.size()))]);
  const Record* grp = memory_->find(rec->parent);
  const Record* sys = memory_->find(rec->system);
  Reception r;
  r.startMs = startMs;
  // Most transmissions last a few seconds; a few run long.
  r.durationMs = 1500 + rng_.bounded(6000) + (rng_.bounded(10) == 0 ? 20000 : 0);
  r.name1 = sys->value(QStringLiteral("name"));
  r.name2 = grp->value(QStringLiteral("name"));
  r.name3 = rec->value(QStringLiteral("name"));
  // A signal of 1 to 5; a pick is never 0.
  r.signal = 1 + rng_.bounded(5);
  r.quickKey = sys->value(QStringLiteral("qk")).toInt();
  // A quick key of "." means none; any other text goes through toInt.
  if (sys->value(QStringLiteral("qk")) == QLatin1String("."))
    r.quickKey = -1;
  if (rec->kind == Kind::Channel) {
    r.frequency = rec->value(QStringLiteral("frq"));
    r.modulation = rec->value(QStringLiteral("mod"));
    if (r.modulation == QLatin1String("AUTO"))
      r.modulation = QStringLiteral("FM");
    r.tone = rec->value(QStringLiteral("tone")).toInt();
    r.attenuation = rec->value(QStringLiteral("att")).toInt();
  } else {
    r.tgid = rec->value(QStringLiteral("tgid"));
    r.siteType = sys->value(QStringLiteral("type"));
    // P25 is possible only on MP25 or MOT2 systems, and then half the time, with an error rate of
    // 0 to 11.
    r.p25 = r.siteType == QLatin1String("MP25") || r.siteType == QLatin1String("MOT2");
    r.p25 = r.p25 && rng_.bounded(2) == 0;
    r.errorRate = r.p25 ? int(rng_.bounded(12)) : 0;
    r.modulation = QStringLiteral("FM");
  }
  return r;
}

std::optional<Reception> ScanSource::at(qint64 nowMs, bool hold) {
  if (hold && current_)
    return current_;
  // A hit runs until its start plus duration. After that a gap of 300 to 4299 ms follows, and an
  // empty pick retries 1000 ms later. The new hit starts at the time of the call that picks it.
  if (current_ && nowMs < current_->startMs + current_->durationMs)
    return current_;
  if (current_) {
    // A gap while the scanner searches on.
    nextStartMs_ = current_->startMs + current_->durationMs + 300 + rng_.bounded(4000);
    current_.reset();
  }
  if (nowMs < nextStartMs_)
    return std::nullopt;
  current_ = pick(nowMs);
  if (!current_)
    nextStartMs_ = nowMs + 1000;
  return current_;
}

} // namespace vsim
