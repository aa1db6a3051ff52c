#pragma once

// The hit in progress: one stay of the scanner on one channel or talkgroup, from its first
// reception to its end. One instance lives for the connection and is reused for every hit.

#include <QDateTime>
#include <QString>

struct TVTLogHit {
  QString Tgid; // from the latest GID reply; set only for a trunked hit
  qint32 IdSearch = 0;
  QString SiteType;
  QString Frequency; // display form with command set 1, as received with command set 2
  QString SystemName;
  QString GroupName;
  QString ChannelName;
  QString Modulation;
  qint32 Attenuation = 0;
  qint32 Squelch = 0;
  qint32 Tone = 0; // a tone code
  qint32 Mute = 0;
  QDateTime Start;
  QDateTime Last; // last seen; at the end of the hit, its end
  quint32 Signal = 0;
  qint32 P25ErrorRate = 0;
  bool IsP25 = false;
  bool Active = false;
  bool Recorded = false;
  QString AudioFile;

  qint64 durationMs() const { return Start.msecsTo(Last); }
  bool isTrunked() const { return !Tgid.isEmpty(); }
};
