#pragma once

// An ordered table of owned records, addressed by 0-based position.
//
// Readers get const access only; every change goes through append(), modify(),
// replace() or a removal, so the table always knows when a record's Index, parent
// indexes or deleted mark move. That lets it keep a look-up index beside the rows
// (first position per Index, live counts per parent) whose answers are exactly
// those of a linear scan in store order, at constant cost per query.

#include <QHash>
#include <QtGlobal>
#include <atomic>
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

template <class T>
concept HasSystemIndex = requires(T r) {
  r.SystemIndex;
};
template <class T>
concept HasGroupIndex = requires(T r) {
  r.GroupIndex;
};

template <class T> class RecordTable {
public:
  class const_iterator {
  public:
    using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    explicit const_iterator(Inner it) : it_(it) {}
    const T& operator*() const { return **it_; }
    const T* operator->() const { return it_->get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++it_;
      return old;
    }
    bool operator==(const const_iterator&) const = default;

  private:
    Inner it_{};
  };

  RecordTable() = default;
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  int size() const { return int(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  const_iterator begin() const { return const_iterator(rows_.cbegin()); }
  const_iterator end() const { return const_iterator(rows_.cend()); }

  // A position outside the table is an error in every build, never a read past the end.
  const T& operator[](int pos) const {
    if (pos < 0 || pos >= size())
      throw std::out_of_range("RecordTable: position " + std::to_string(pos) + " of " +
                              std::to_string(size()));
    return *rows_[size_t(pos)];
  }
  // The record at pos, or nullptr when pos is outside the table.
  const T* value(int pos) const {
    return pos >= 0 && pos < size() ? rows_[size_t(pos)].get() : nullptr;
  }

  // Every record carries a serial number of its own for as long as it is in the table:
  // modify(), moves and removals of other records keep it. The edit history follows records
  // by it, so an undo finds them wherever they have moved.
  using Uid = quint64;
  Uid uidAt(int pos) const { return uids_[size_t(pos)]; }

  // Appends a record and returns its position.
  int append(T record) { return appendWithUid(std::move(record), newUid()); }

  // Appends a record under a serial number it had before (an undo putting it back).
  int appendWithUid(T record, Uid uid) {
    rows_.push_back(std::make_unique<T>(std::move(record)));
    uids_.push_back(uid);
    const int pos = size() - 1;
    if (cacheValid_)
      addToCache(pos, keysOf(*rows_.back()));
    return pos;
  }

  // Changes the record at pos through fn(T&). Positions outside the table are ignored.
  template <class Fn> void modify(int pos, Fn&& fn) {
    if (pos < 0 || pos >= size())
      return;
    T& rec = *rows_[size_t(pos)];
    if (!cacheValid_) {
      fn(rec);
      return;
    }
    const Keys before = keysOf(rec);
    fn(rec);
    const Keys after = keysOf(rec);
    if (!(before == after))
      moveInCache(pos, before, after);
  }

  void replace(int pos, T record) {
    modify(pos, [&](T& r) { r = std::move(record); });
  }

  // Gives the deleted mark to every record without it for which pred holds.
  template <class Pred> void markDeletedWhere(Pred&& pred) {
    for (int i = 0; i < size(); ++i)
      if (!rows_[size_t(i)]->Delete && pred(*rows_[size_t(i)]))
        modify(i, [](T& r) { r.Delete = true; });
  }

  // Removes the record at pos, keeping the order of the rest; -1 or outside does nothing.
  void removeAt(int pos) {
    if (pos < 0 || pos >= size())
      return;
    rows_.erase(rows_.begin() + pos);
    uids_.erase(uids_.begin() + pos);
    invalidate();
  }

  // Exchanges the records at two positions.
  void swapRows(int a, int b) {
    if (a < 0 || b < 0 || a >= size() || b >= size() || a == b)
      return;
    std::swap(rows_[size_t(a)], rows_[size_t(b)]);
    std::swap(uids_[size_t(a)], uids_[size_t(b)]);
    invalidate();
  }

  // Moves the records at these positions to the end of the table in the order given,
  // keeping every field; the others keep their order. Unknown or repeated positions are
  // ignored.
  void moveToEnd(const std::vector<int>& positions) {
    std::vector<bool> moving(rows_.size(), false);
    std::vector<std::unique_ptr<T>> tail;
    std::vector<Uid> tailUids;
    for (int pos : positions) {
      if (pos < 0 || pos >= size() || moving[size_t(pos)])
        continue;
      moving[size_t(pos)] = true;
      tail.push_back(std::move(rows_[size_t(pos)]));
      tailUids.push_back(uids_[size_t(pos)]);
    }
    if (tail.empty())
      return;
    size_t out = 0;
    for (size_t in = 0; in < rows_.size(); ++in)
      if (!moving[in]) {
        uids_[out] = uids_[in];
        rows_[out++] = std::move(rows_[in]);
      }
    for (size_t i = 0; i < tail.size(); ++i) {
      uids_[out] = tailUids[i];
      rows_[out++] = std::move(tail[i]);
    }
    invalidate();
  }

  // Removes every record whose flag in drop is set, in one pass.
  void removeMarked(const std::vector<bool>& drop) {
    size_t out = 0;
    for (size_t in = 0; in < rows_.size(); ++in) {
      if (in < drop.size() && drop[in])
        continue;
      if (out != in) {
        rows_[out] = std::move(rows_[in]);
        uids_[out] = uids_[in];
      }
      ++out;
    }
    if (out == rows_.size())
      return;
    rows_.resize(out);
    uids_.resize(out);
    invalidate();
  }

  void clear() {
    rows_.clear();
    uids_.clear();
    invalidate();
  }

  // Position of the first record with this Index, or -1.
  int findByIndex(qint32 index) const {
    ensureCache();
    return firstPos_.value(index, -1);
  }
  bool containsIndex(qint32 index) const { return findByIndex(index) >= 0; }

  // Position of the first record for which pred holds, or -1.
  template <class Pred> int findFirst(Pred&& pred) const {
    for (int i = 0; i < size(); ++i)
      if (pred(*rows_[size_t(i)]))
        return i;
    return -1;
  }

  // Counts of records without the deleted mark.
  int countLive() const {
    ensureCache();
    return liveTotal_;
  }
  int countLiveInSystem(qint32 systemIndex) const requires HasSystemIndex<T> {
    ensureCache();
    return liveBySystem_.value(systemIndex, 0);
  }
  int countLiveInGroup(qint32 groupIndex) const requires HasGroupIndex<T> {
    ensureCache();
    return liveByGroup_.value(groupIndex, 0);
  }

private:
  struct Keys {
    qint32 index = 0;
    qint32 system = 0;
    qint32 group = 0;
    bool live = true;
    bool operator==(const Keys&) const = default;
  };

  static Keys keysOf(const T& r) {
    Keys k;
    k.index = r.Index;
    if constexpr (HasSystemIndex<T>)
      k.system = r.SystemIndex;
    if constexpr (HasGroupIndex<T>)
      k.group = r.GroupIndex;
    k.live = !r.Delete;
    return k;
  }

  void invalidate() const {
    cacheValid_ = false;
    firstPos_.clear();
    indexCount_.clear();
    liveBySystem_.clear();
    liveByGroup_.clear();
    liveTotal_ = 0;
  }

  void ensureCache() const {
    if (cacheValid_)
      return;
    invalidate();
    firstPos_.reserve(size());
    indexCount_.reserve(size());
    for (int i = 0; i < size(); ++i)
      addToCache(i, keysOf(*rows_[size_t(i)]));
    cacheValid_ = true;
  }

  // Adds a record at pos; only valid for the last position or while rebuilding in order.
  void addToCache(int pos, const Keys& k) const {
    if (!firstPos_.contains(k.index))
      firstPos_.insert(k.index, pos);
    ++indexCount_[k.index];
    addLive(k, +1);
  }

  void addLive(const Keys& k, int delta) const {
    if (!k.live)
      return;
    liveTotal_ += delta;
    if constexpr (HasSystemIndex<T>)
      liveBySystem_[k.system] += delta;
    if constexpr (HasGroupIndex<T>)
      liveByGroup_[k.group] += delta;
  }

  void moveInCache(int pos, const Keys& before, const Keys& after) {
    if (before.index != after.index) {
      int& left = indexCount_[before.index];
      --left;
      if (left == 0) {
        indexCount_.remove(before.index);
        firstPos_.remove(before.index);
      } else if (firstPos_.value(before.index) == pos) {
        // Another record shares the old index further down: finding it needs a scan.
        invalidate();
        return;
      }
      ++indexCount_[after.index];
      auto it = firstPos_.find(after.index);
      if (it == firstPos_.end())
        firstPos_.insert(after.index, pos);
      else if (pos < *it)
        *it = pos;
    }
    addLive(before, -1);
    addLive(after, +1);
  }

  static Uid newUid() {
    static std::atomic<Uid> next{1};
    return next++;
  }

  std::vector<std::unique_ptr<T>> rows_;
  std::vector<Uid> uids_;
  // The look-up index, rebuilt on first use after a removal.
  mutable bool cacheValid_ = true;
  mutable QHash<qint32, int> firstPos_;
  mutable QHash<qint32, int> indexCount_;
  mutable QHash<qint32, int> liveBySystem_;
  mutable QHash<qint32, int> liveByGroup_;
  mutable int liveTotal_ = 0;
};
