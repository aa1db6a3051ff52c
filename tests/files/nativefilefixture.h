#pragma once

// What the programming-file tests share: whole-file reads and writes, and a core with a
// scripted prompter set to a model of the given command set.

#include "app/vantorcore.h"
#include "files/nativefile.h"
#include "files/programmingfilecommands.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QTest>

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A core with a scripted prompter, set to a model of the given command set.
struct Fixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  explicit Fixture(int commandSet = 2) {
    core.model().selectCommandSet(commandSet == 2 ? QStringLiteral("BCD996T")
                                                  : QStringLiteral("BCD396T"));
  }
  ProgrammingStore& store() { return core.store(); }
  NativeFile& file() { return core.nativeFile(); }
  ProgrammingFileCommands& commands() { return core.fileCommands(); }
};
