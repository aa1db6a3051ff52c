#pragma once

// Whether a hit is in the programming: a conventional hit by its frequency (and whether its
// tone agrees), a trunked hit by its talkgroup in a system or site of the hit's system name.
// The programming is read into hash tables once and again after it changes, so a hit costs
// a few look-ups however large the programming is.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class DebugLog;
class ProgrammingStore;

class KnownHits : public QObject {
  Q_OBJECT
public:
  enum Result { Unknown = 0, Found = 1, FoundTone = 2 }; // VTLOG_FOUND, VTLOG_FOUNDTONE

  KnownHits(const ProgrammingStore& store, DebugLog& log, QObject* parent = nullptr);

  // frequency: the hit's display form (a point: conventional) or its TGID.
  Result arrayIsKnownHit(const QString& system, const QString& group, const QString& toneName,
                         const QString& frequency, const QString& channel);
  // The programming changed: the tables are read again before the next look-up.
  void invalidate() { dirty_ = true; }

private:
  void rebuild();
  void log(const QString& message);

  const ProgrammingStore& store_;
  DebugLog& log_;
  bool dirty_ = true;
  // Tone names of the live channels on each frequency (scanner form), in store order.
  QHash<QString, QStringList> tonesByFrequency_;
  // TGIDs of the live talkgroups under the systems and sites of each name (trimmed).
  QHash<QString, QSet<QString>> tgidsBySystemName_;
  QHash<QString, QSet<QString>> tgidsBySiteName_;
};
