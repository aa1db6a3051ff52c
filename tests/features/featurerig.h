#pragma once

// The scanner-settings tests' set-up: a core connected to an in-process virtual scanner,
// with what it queued and what the scanner received both kept.

#include "linkfixture.h"

#include <QTest>

namespace featuretest {

// Sets a value in the scanner itself, as its own keypad would.
inline void program(vsim::Scanner& s, const QString& command) {
  s.handle("PRG");
  QCOMPARE(QString::fromLatin1(s.handle(command.toLatin1())).section(',', 1), QString("OK"));
  s.handle("EPG");
}

struct Rig {
  explicit Rig(const QString& model, const vsim::Faults& faults = {})
      : scanner(linktest::profile(model), faults) {
    c.useSerial(scanner.device());
    QObject::connect(&c.core.link(), &ScannerLink::commandQueued,
                     [this](const QString& line) { queued << line; });
    scanner.session.setTracer([this](const QByteArray& direction, const QByteArray& line) {
      if (direction == ">>")
        received << QString::fromLatin1(line);
    });
  }
  vsim::Scanner& sim() { return scanner.scanner; }
  bool settle() { return linktest::settled(c.core); }
  bool connect() { return linktest::connectAndSettle(c.core); }
  void program(const QString& command) { featuretest::program(sim(), command); }
  // The commands of that code the scanner received.
  QStringList receivedOf(const QString& code) const {
    QStringList out;
    for (const QString& line : received)
      if (line == code || line.startsWith(code + ","))
        out << line;
    return out;
  }
  linktest::PtyScanner scanner;
  linktest::Core c;
  QStringList queued;   // what the program queued
  QStringList received; // what the scanner received
};

// The five SAME groups as the scanner holds them.
inline QStringList groupsHeld(vsim::Scanner& s) {
  QStringList out;
  for (int n = 1; n <= 5; ++n)
    out << s.setting("SGP", n);
  return out;
}

} // namespace featuretest
