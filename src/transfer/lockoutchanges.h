#pragma once

// The lockouts of systems and groups as the lockouts window edits them. The store changes
// as soon as an entry is ticked; every change is also noted, in order, as "S:" or "G:" and
// the record's place in the store, so that only those records are written to the scanner
// afterwards. A record changed twice is noted twice.

#include <QList>
#include <QString>
#include <QStringList>

class DebugLog;
class ProgrammingStore;
class Prompter;

class LockoutChanges {
public:
  // The systems of the window's tree: the whole list, or one system's groups.
  static constexpr qint32 kAllSystems = -1;

  enum class Kind { System, Group };

  // One entry of the check list.
  struct Entry {
    Kind kind = Kind::System;
    int position = -1; // in the store's table of that kind
    QString name;
    QString quickKey; // "None" when the record has none
    QString type;
    qint32 index = 0;
    bool lockedOut = false;
  };

  // A system of the tree.
  struct SystemNode {
    QString name;
    qint32 index = 0;
  };

  LockoutChanges(ProgrammingStore& store, DebugLog& log);

  // The live systems, in the store's order.
  QList<SystemNode> systems() const;
  // The entries shown for a tree node: every live system for kAllSystems, else the live
  // groups of the system with that index.
  QList<Entry> entries(qint32 systemIndex) const;
  // What the window's status line says for that node.
  QString statusText(qint32 systemIndex) const;

  // Ticks or unticks an entry: the record's lockout changes and the change is noted.
  void setLockedOut(const Entry& entry, bool lockedOut);

  bool changed() const { return changed_; }
  const QStringList& list() const { return list_; }

private:
  ProgrammingStore& store_;
  DebugLog& log_;
  bool changed_ = false;
  QStringList list_;
};

// Unlocks every group quick key of every system after the user agreed; the scanner takes
// the new state with the next upload. True when they were unlocked.
bool unlockAllGroupQuickKeys(ProgrammingStore& store, Prompter& prompter);
