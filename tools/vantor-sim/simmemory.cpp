/*
 * Keeps records in a map keyed by index and hands out the smallest freed index before a fresh one.
 * Creation allocates an index, fills the record and appends it to a chain: the systems list, or a
 * parent's children or trunkGroups. append sets the rev/fwd links and seq. Removal first unlinks
 * the record from its chain, renumbering seq along what is left, then erases the record and
 * everything under it, giving each index back to freed_. walk follows fwd links and is how the
 * other routines read a chain.
 */
#include "simmemory.h"

namespace vsim {

int Memory::count(Kind kind) const {
  int n = 0;
  for (const auto& [index, r] : records_)
    if (r.kind == kind)
      ++n;
  return n;
}

Record* Memory::find(int index) {
  auto it = records_.find(index);
  return it == records_.end() ? nullptr : &it->second;
}

const Record* Memory::find(int index) const {
  auto it = records_.find(index);
  return it == records_.end() ? nullptr : &it->second;
}

Record* Memory::find(int index, Kind kind) {
  Record* r = find(index);
  return r && r->kind == kind ? r : nullptr;
}

int Memory::allocate() {
  // Capacity counts stored records, so with capacity 6000 and 6000 records every create returns -1
  // until something is removed.
  if (used() >= capacity_)
    return -1;
  // The lowest free index from 1: a freed one if there is any, else the next fresh one.
  if (!freed_.empty()) {
    const int index = *freed_.begin();
    freed_.erase(freed_.begin());
    return index;
  }
  return nextFresh_++;
}

// Needs r.index already set. Appending to a chain whose tail has seq 3 makes the old tail's fwd
// point at r and gives r seq 4; into an empty chain r becomes head and tail with seq 1.
static void append(std::map<int, Record>& records, Chain& chain, Record& r) {
  r.rev = chain.tail;
  r.fwd = -1;
  if (chain.tail >= 0)
    records[chain.tail].fwd = r.index;
  else
    chain.head = r.index;
  chain.tail = r.index;
  r.seq = r.rev >= 0 ? records[r.rev].seq + 1 : 1;
}

int Memory::createSystem(const QString& type) {
  const int index = allocate();
  if (index < 0)
    return -1;
  Record& r = records_[index];
  r.index = index;
  r.kind = Kind::System;
  r.values.insert(QStringLiteral("type"), type);
  append(records_, systems_, r);
  return index;
}

int Memory::createChild(Kind kind, int parentIndex, bool intoTrunkGroups) {
  Record* parent = find(parentIndex);
  if (!parent)
    return -1;
  const int index = allocate();
  if (index < 0)
    return -1;
  // allocate() does not touch records_, so parent stays valid until the insertion below.
  const int system = parent->kind == Kind::System ? parent->index : parent->system;
  Record& r = records_[index];
  parent = find(parentIndex);
  r.index = index;
  r.kind = kind;
  r.system = system;
  r.parent = parentIndex;
  r.inTrunkGroups = intoTrunkGroups;
  append(records_, intoTrunkGroups ? parent->trunkGroups : parent->children, r);
  return index;
}

// Null when the parent record no longer exists; unlink then mends only the neighbours' links.
Chain* Memory::chainOf(const Record& r) {
  if (r.kind == Kind::System)
    return &systems_;
  Record* parent = find(r.parent);
  if (!parent)
    return nullptr;
  return r.inTrunkGroups ? &parent->trunkGroups : &parent->children;
}

// Removing 9 from the list 5, 9, 12 sets 5.fwd to 12 and 12.rev to 5, and renumbers the seqs to 1,
// 2. A record with no rev was the head, and one with no fwd was the tail.
void Memory::unlink(Record& r) {
  Chain* chain = chainOf(r);
  if (r.rev >= 0) {
    if (Record* prev = find(r.rev))
      prev->fwd = r.fwd;
  } else if (chain) {
    chain->head = r.fwd;
  }
  if (r.fwd >= 0) {
    if (Record* next = find(r.fwd))
      next->rev = r.rev;
  } else if (chain) {
    chain->tail = r.rev;
  }
  if (chain)
    renumberSequence(*chain);
}

void Memory::remove(int index) {
  Record* r = find(index);
  if (!r)
    return;
  unlink(*r);
  eraseTree(index);
}

// Depth first: children and trunk groups are erased before their parent, and each index goes into
// freed_.
void Memory::eraseTree(int index) {
  const Record* r = find(index);
  if (!r)
    return;
  // The lists under a removed record go with it, so they need no mending.
  std::vector<int> below = walk(r->children);
  const std::vector<int> groups = walk(r->trunkGroups);
  below.insert(below.end(), groups.begin(), groups.end());
  for (int child : below)
    eraseTree(child);
  records_.erase(index);
  freed_.insert(index);
}

// Capacity is kept; indexes start again from 1.
void Memory::clear() {
  records_.clear();
  freed_.clear();
  nextFresh_ = 1;
  systems_ = Chain{};
}

std::vector<int> Memory::walk(const Chain& chain) const {
  std::vector<int> out;
  // Stops at an index with no record, or once it has collected more entries than there are
  // records, so a fwd loop cannot run forever.
  for (int i = chain.head; i >= 0 && out.size() <= records_.size();) {
    const Record* r = find(i);
    if (!r)
      break;
    out.push_back(i);
    i = r->fwd;
  }
  return out;
}

void Memory::renumberSequence(const Chain& chain) {
  int seq = 1;
  for (int i : walk(chain))
    records_[i].seq = seq++;
}

} // namespace vsim
