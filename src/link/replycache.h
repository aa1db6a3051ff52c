#pragma once

// The last value of each level and setting reply, the slot replies by the slot their
// request asked for, and the global lockout list while its read is under way: what the
// settings windows, the remote panel and the command line read back after the replies
// have gone by.

#include <QHash>
#include <QMap>
#include <QStringList>
#include <utility>

class ReplyCache {
public:
  // A scanner that never ends its lockout list must not keep us asking for ever.
  static constexpr int kLockoutLimit = 10000;

  int volume() const { return volume_; }
  int squelch() const { return squelch_; }
  int battery() const { return battery_; }
  int memoryUsed() const { return memoryUsed_; }
  void setVolume(int level) { volume_ = level; }
  void setSquelch(int level) { squelch_ = level; }
  void setBattery(int raw) { battery_ = raw; }
  void setMemoryUsed(int percent) { memoryUsed_ = percent; }

  // The fields of a setting reply (BSV, KBP, OMS, ...), normalised.
  QStringList setting(const QString& code) const { return settings_.value(code); }
  void setSetting(const QString& code, const QStringList& fields) { settings_[code] = fields; }

  QStringList slotEntry(const QString& code, int n) const { return slots_.value(code).value(n); }
  QMap<int, QStringList> slotTable(const QString& code) const { return slots_.value(code); }
  void setSlot(const QString& code, int slot, const QStringList& fields) {
    slots_[code][slot] = fields;
  }
  // Starts every slot read afresh (done at connect).
  void clearSlots() { slots_.clear(); }

  // The lockout list while its read is under way.
  QStringList globalLockouts() const { return lockouts_; }
  // False when the list is full and the entry was not taken.
  bool addGlobalLockout(const QString& frequency) {
    if (lockouts_.size() >= kLockoutLimit)
      return false;
    lockouts_ << frequency;
    return true;
  }
  // Ends the read: the list so far, and an empty one for the next read.
  QStringList takeGlobalLockouts() { return std::exchange(lockouts_, {}); }
  void clearGlobalLockouts() { lockouts_.clear(); }

private:
  int volume_ = 0;
  int squelch_ = 0;
  int battery_ = 0;
  int memoryUsed_ = 0;
  QHash<QString, QStringList> settings_;
  QHash<QString, QMap<int, QStringList>> slots_;
  QStringList lockouts_;
};
