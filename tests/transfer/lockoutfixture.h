#pragma once

// A scanner memory for the lockout tests, made with the scanner's own commands, and the
// memory as a whole for comparing before and after.

#include "simcommands.h"
#include "simmemory.h"
#include "simscanner.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace lockouttest {

// The indexes the scanner gave the records the tests change.
struct Scanned {
  int alpha = 0, alpha2 = 0, bravo = 0, charlie = 0;
};

// Three conventional systems of two groups each, made on the scanner directly; Charlie is
// locked out.
inline Scanned build(vsim::Scanner& s) {
  Scanned at;
  s.handle("PRG");
  for (const QString& name : QStringList{"Alpha", "Bravo", "Charlie"}) {
    const int system = vsim::replyValue(s, "CSY,CNV").toInt();
    QHash<QString, QString> values{{"name", name}};
    if (name == "Charlie")
      values.insert("lout", "1");
    s.handle(vsim::setCommand(s.profile(), "SIN", system, values).toLatin1());
    for (const QString& group : QStringList{name + " 1", name + " 2"}) {
      const int g = vsim::replyValue(s, "AGC," + QString::number(system)).toInt();
      s.handle(vsim::setCommand(s.profile(), "GIN", g, {{"name", group}}).toLatin1());
      if (group == "Alpha 2")
        at.alpha2 = g;
    }
    (name == "Alpha" ? at.alpha : name == "Bravo" ? at.bravo : at.charlie) = system;
  }
  s.handle("EPG");
  return at;
}

// Every record of the memory with all it holds, by index.
inline QMap<int, QString> memoryState(const vsim::Memory& m) {
  QMap<int, QString> out;
  const auto text = [](const QHash<QString, QString>& values) {
    QStringList fields;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      fields << it.key() + "=" + it.value();
    fields.sort();
    return fields.join(' ');
  };
  for (int i = 0; i <= m.capacity(); ++i)
    if (const vsim::Record* r = m.find(i))
      out.insert(i, QString::number(int(r->kind)) + " | " + text(r->values) + " | " +
                        text(r->trunk) + " | " + text(r->bandplan));
  return out;
}

// The state with one record's lockout set.
inline void setLockout(QMap<int, QString>& state, int index, const QString& value) {
  static const QRegularExpression lout("\\blout=\\d");
  state[index].replace(lout, "lout=" + value);
}

} // namespace lockouttest
