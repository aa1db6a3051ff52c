#pragma once

// What the selection window shows and edits before a transfer: the systems with their
// ticks, and the options of the transfer. The download lists the scanner's systems and may
// clear the local programming; the upload lists the store's systems and may clear the
// scanner first, keep its quick-key lockouts and force attenuation on.

#include <QList>
#include <QString>

// One system as listed.
struct SystemEntry {
  QString name;
  int quickKey = -1;
  QString type;
  qint32 index = -1;
  bool ticked = true;
  // Upload: the system is marked for deletion (it is deleted on the scanner when ticked).
  bool willDelete = false;
  // Upload: the system's position in the store.
  int position = -1;
};

struct SystemSelection {
  enum class Purpose { Download, Upload };
  Purpose purpose = Purpose::Download;
  QList<SystemEntry> entries;

  // Download: whether the local programming is cleared rather than kept, and whether that
  // choice is offered (the store is not empty).
  bool clearLocal = true;
  bool offerClearLocal = false;

  // Upload: every system on the scanner is deleted first; the scanner's system quick-key
  // lockouts are written back afterwards; every system, site and channel written carries
  // attenuation (the override window's choice).
  bool resetScanner = false;
  bool retainLockout = true;
  bool overrideEnabled = false;
  bool overrideAttenuation = false;
  bool forcesAttenuation() const { return overrideEnabled && overrideAttenuation; }

  void tickAll(bool ticked) {
    for (SystemEntry& e : entries)
      e.ticked = ticked;
  }
  int tickedCount() const {
    int n = 0;
    for (const SystemEntry& e : entries)
      n += e.ticked ? 1 : 0;
    return n;
  }
  // The entry's quick key as the list shows it.
  static QString quickKeyText(int quickKey) {
    return quickKey < 0 ? QStringLiteral("None") : QString::number(quickKey);
  }
  static QString quickKeyText(const SystemEntry& e) {
    return e.willDelete ? QStringLiteral("will delete") : quickKeyText(e.quickKey);
  }
};
