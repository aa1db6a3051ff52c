#pragma once

// The scanner's memory: numbered records in one index space of fixed size. Records of a
// list are doubly linked through rev/fwd indexes; a parent holds the head and tail of each
// list under it. The scanner hands out the lowest free index on creation and takes it back
// on deletion, so indexes are reused.

#include <QHash>
#include <QString>
#include <map>
#include <set>
#include <vector>

namespace vsim {

enum class Kind { System, Site, Group, Channel, TrunkFrequency, Talkgroup };

// One end-to-end list: its first and last record, -1 when empty.
struct Chain {
  int head = -1;
  int tail = -1;
};

struct Record {
  int index = -1;
  Kind kind = Kind::System;
  int rev = -1;
  int fwd = -1;
  int system = -1; // owning system (every kind but System)
  int parent = -1; // the record whose chain holds this one (-1 for systems)
  Chain children;  // first level (systems), frequencies (sites), contents (groups)
  // Trunked systems with sites keep their talkgroup groups in a second list.
  Chain trunkGroups;
  int seq = 0;
  bool inTrunkGroups = false;
  QHash<QString, QString> values; // named fields as the scanner shows them
  // Trunk record, quick-group lockouts and bandplan of a system or site.
  QHash<QString, QString> trunk;
  QHash<QString, QString> bandplan;

  QString value(const QString& name) const { return values.value(name); }
};

class Memory {
public:
  explicit Memory(int capacity = 6000) : capacity_(capacity) {}

  int capacity() const { return capacity_; }
  void setCapacity(int capacity) { capacity_ = capacity; }
  int used() const { return int(records_.size()); }
  int percentUsed() const { return capacity_ > 0 ? used() * 100 / capacity_ : 100; }
  int count(Kind kind) const;

  const Chain& systems() const { return systems_; }
  Record* find(int index);
  const Record* find(int index) const;
  Record* find(int index, Kind kind);

  // Creation appends at the tail of the list; -1 when memory is full.
  int createSystem(const QString& type);
  // Appends a record of that kind to the given chain of the parent record.
  int createChild(Kind kind, int parentIndex, bool intoTrunkGroups = false);

  // Removes a record with everything under it and mends the list it was in.
  void remove(int index);
  void clear();

  // Indexes along a list from head to tail (guards against loops).
  std::vector<int> walk(const Chain& chain) const;

private:
  int allocate();
  void unlink(Record& r);
  void eraseTree(int index);
  void renumberSequence(const Chain& chain);
  Chain* chainOf(const Record& r);

  int capacity_;
  std::map<int, Record> records_;
  std::set<int> freed_; // indexes given back below nextFresh_
  int nextFresh_ = 1;   // every index from here on is free
  Chain systems_;
};

} // namespace vsim
