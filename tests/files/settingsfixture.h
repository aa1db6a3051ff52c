#pragma once

// What the settings tests share: the user's settings kept in a temporary folder for the
// run and emptied before each case, and a core whose passwords stay in memory and whose
// serial ports are fixed.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/secretstore.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>

inline QSettings userSettings() {
  return QSettings("Orvane", "Vantor");
}

// Points the user's settings into dir for the whole run (call from initTestCase()).
inline void keepSettingsIn(const QTemporaryDir& dir) {
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
  QVERIFY(userSettings().fileName().startsWith(dir.path()));
}

// Empties the user's settings (call from init()).
inline void clearUserSettings() {
  QSettings s = userSettings();
  s.clear();
  s.sync();
}

// A time of day as the old settings kept it: the fraction of a day as a little-endian double.
inline QByteArray storedTime(double fractionOfDay) {
  QByteArray bytes(8, '\0');
  const quint64 bits = [&] {
    quint64 b;
    std::memcpy(&b, &fractionOfDay, 8);
    return b;
  }();
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

inline QString readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(f.readAll());
}

struct CoreFixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  MemorySecretStore* secrets = nullptr;
  explicit CoreFixture(const QStringList& ports = {"ttyS0", "ttyUSB0"}) {
    auto store = std::make_unique<MemorySecretStore>();
    secrets = store.get();
    core.setSecretStore(std::move(store));
    core.setSerialPortLister([ports] { return ports; });
    core.debugLog().setEnabled(true);
  }
};
