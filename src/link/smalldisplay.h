#pragma once

// The small hand-helds answer STS with their fixed-width display instead of the common
// layout, and have no reception query. This turns such a display into the common status
// payload and makes up the receptions the display shows: line 1 names the group for a
// moment, then the system, while line 2 names the channel or talkgroup; a group seen on
// line 1 is held ("locked") until three displays in a row match nothing.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ProgrammingStore;

// The group a display named, held across displays.
struct SmallDisplayLock {
  qint32 group = -1;
  int misses = 0;
  bool locked() const { return group >= 0; }
};

struct SmallDisplay {
  QString statusPayload;        // the display in the common STS layout
  QList<QByteArray> receptions; // GLG lines to hand on, in order ("GLG,,,,,,,,," for none)
  QStringList logLines;         // what the conversion has to say in the debug log
};

// payload: the STS reply after its code. lock is read and updated.
SmallDisplay convertSmallDisplay(const QString& payload, const ProgrammingStore& store,
                                 SmallDisplayLock& lock);
