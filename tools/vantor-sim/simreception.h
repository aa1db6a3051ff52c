#pragma once

// What the simulated scanner hears: either a scenario (a timed list of receptions read
// from a file, repeated when it ends) or a scan of the programmed channels and
// talkgroups in random order with realistic hit lengths and gaps.

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <optional>

namespace vsim {

class Memory;

struct Reception {
  qint64 startMs = 0;
  qint64 durationMs = 0;
  QString frequency; // scanner form, eight digits; empty for a talkgroup reception
  QString tgid;      // talkgroup ID; empty for a conventional reception
  QString modulation = QStringLiteral("FM");
  int attenuation = 0;
  int tone = 0;
  QString name1, name2, name3; // system or site, group, channel or talkgroup
  int squelch = 1;
  int mute = 0;
  bool p25 = false;
  int errorRate = 0;
  QString siteType; // the trunking type GID reports
  int signal = 4;   // 0..5
  int quickKey = -1;

  bool trunked() const { return !tgid.isEmpty(); }
};

class ReceptionSource {
public:
  virtual ~ReceptionSource() = default;
  // The reception at this time, if any. hold keeps the scanner on what it has.
  virtual std::optional<Reception> at(qint64 nowMs, bool hold) = 0;
};

class ScenarioSource : public ReceptionSource {
public:
  explicit ScenarioSource(QList<Reception> entries, bool loop = true);
  std::optional<Reception> at(qint64 nowMs, bool hold) override;

  // Lines "start_ms;duration_ms;frequency_or_tgid;modulation;tone;name1;name2;name3;
  // squelch;mute;p25;error_rate;site_type", '#' starts a comment. False with a message
  // naming the first bad line.
  static bool parse(const QByteArray& text, QList<Reception>* out, QString* error);

private:
  QList<Reception> entries_;
  qint64 period_ = 0;
  bool loop_;
  std::optional<Reception> held_;
};

class ScanSource : public ReceptionSource {
public:
  ScanSource(const Memory* memory, quint32 seed);
  std::optional<Reception> at(qint64 nowMs, bool hold) override;

private:
  std::optional<Reception> pick(qint64 startMs);

  const Memory* memory_;
  QRandomGenerator rng_;
  std::optional<Reception> current_;
  qint64 nextStartMs_ = 0;
};

} // namespace vsim
