#pragma once

// A small sample memory, created command by command as an upload would create it, for the
// simulator tests that look at what the scanner answers about it.

#include "simhelpers.h"

namespace simtest {

// Indexes of a small sample memory, created as an upload would create them.
struct Sample {
  int sys = -1, grp = -1, ch = -1;   // conventional system, group, channel
  int tsys = -1, site = -1, tf = -1; // trunked system, its site (base models), frequency
  int tgrp = -1, tg = -1;            // talkgroup group and talkgroup
};

inline Sample buildSample(vsim::Scanner& s) {
  Sample x;
  ask(s, "PRG");
  x.sys = ask(s, "CSY,CNV").section(',', 1).toInt();
  ask(s, QString("SIN,%1,Conv").arg(x.sys) +
             QString(",").repeated(vsim::memoryLayout("SIN", s.profile()).set.size() - 1));
  x.grp = ask(s, QString("AGC,%1").arg(x.sys)).section(',', 1).toInt();
  ask(s, QString("GIN,%1,Group,,").arg(x.grp));
  x.ch = ask(s, QString("ACC,%1").arg(x.grp)).section(',', 1).toInt();
  if (!s.profile().trunking)
    return x;
  const QString type = s.profile().advanced() ? "MOT2" : "M82S";
  x.tsys = ask(s, "CSY," + type).section(',', 1).toInt();
  if (s.profile().advanced()) {
    x.site = ask(s, QString("AST,%1,M82S").arg(x.tsys)).section(',', 1).toInt();
    x.tf = ask(s, QString("ACC,%1").arg(x.site)).section(',', 1).toInt();
  } else {
    const int autoGroup = named(s, "SIN", ask(s, QString("SIN,%1").arg(x.tsys)))["@head"].toInt();
    x.tf = ask(s, QString("ACC,%1").arg(autoGroup)).section(',', 1).toInt();
  }
  x.tgrp = ask(s, QString("AGT,%1").arg(x.tsys)).section(',', 1).toInt();
  x.tg = ask(s, QString("ACT,%1").arg(x.tgrp)).section(',', 1).toInt();
  return x;
}

} // namespace simtest
