#pragma once

// Comparing what a transfer left in the store with the virtual scanner's memory: the same
// records of each kind (names included where asked), dumps made comparable with the
// differences that are no fault taken out, and a memory whose every settable field holds a
// value of its own, so that a field read into the wrong place shows.

#include "model/programmingstore.h"
#include "simcommands.h"
#include "simlayouts.h"
#include "simmemory.h"
#include "simscanner.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <vector>

namespace transfertest {

// Every record of a table is in the scanner's memory, of the right kind and name, and the
// table holds as many records as the memory has of that kind.
template <typename Table>
inline bool sameRecords(const Table& table, const vsim::Memory& memory, vsim::Kind kind, bool named,
                        QString* why) {
  if (table.size() != memory.count(kind)) {
    *why = QString("%1 records in the store, %2 in the scanner")
               .arg(table.size())
               .arg(memory.count(kind));
    return false;
  }
  for (int p = 0; p < table.size(); ++p) {
    const auto& r = table[p];
    const vsim::Record* m = memory.find(r.Index);
    if (!m || m->kind != kind) {
      *why = QString("index %1 is not in the scanner as that kind").arg(r.Index);
      return false;
    }
    if constexpr (requires { r.Name; }) {
      if (named && m->value("name") != r.Name) {
        *why = QString("index %1 is named %2, the scanner says %3")
                   .arg(r.Index)
                   .arg(r.Name, m->value("name"));
        return false;
      }
    }
  }
  return true;
}

// names: compare the names too (a reply garbled inside a name cannot be told from a real one:
// the protocol carries no check sum).
inline bool matches(const ProgrammingStore& store, const vsim::Memory& memory, QString* why,
                    bool names = true) {
  return sameRecords(store.systems, memory, vsim::Kind::System, names, why) &&
         sameRecords(store.sites, memory, vsim::Kind::Site, names, why) &&
         sameRecords(store.groups, memory, vsim::Kind::Group, names, why) &&
         sameRecords(store.channels, memory, vsim::Kind::Channel, names, why) &&
         sameRecords(store.trunkFrequencies, memory, vsim::Kind::TrunkFrequency, false, why) &&
         sameRecords(store.talkgroups, memory, vsim::Kind::Talkgroup, names, why);
}

inline qint32 largestIndex(const ProgrammingStore& store) {
  qint32 m = 0;
  for (const TVTSystem& s : store.systems)
    m = std::max(m, s.Index);
  for (const TVTGroup& g : store.groups)
    m = std::max(m, g.Index);
  for (const TVTChannel& c : store.channels)
    m = std::max(m, c.Index);
  return m;
}

inline QString pick(QRandomGenerator& rng, const QStringList& from) {
  return from.at(rng.bounded(int(from.size())));
}

inline QString digits(QRandomGenerator& rng, int n) {
  QString out;
  for (int i = 0; i < n; ++i)
    out += QChar('0' + rng.bounded(10));
  return out;
}

// A value the scanner takes for the named field of a record, drawn at random so that
// neighbouring fields of one record seldom agree; empty for a field this table does not
// know (the test then fails naming it).
inline QString anyValue(const QString& field, const QString& code, const vsim::Profile& p,
                        QRandomGenerator& rng, int serial) {
  auto between = [&rng](int lo, int hi) { return QString::number(rng.bounded(lo, hi + 1)); };
  if (field == "name") {
    // Latin-1 beyond ASCII and inner spaces travel too.
    const QString name =
        pick(rng, {"Zo\u00eb", "Caf\u00e9 Ops", "North", "Tac #"}) + ' ' + QString::number(serial);
    return name.left(16);
  }
  if (field == "qk")
    return rng.bounded(4) == 0 ? "." : between(0, code == "GIN" ? 9 : 99);
  if (field == "startkey")
    return rng.bounded(4) == 0 ? "." : between(0, 9);
  if (field == "hold")
    return between(0, 255);
  if (field == "dly")
    return pick(rng, {"-10", "-5", "0", "1", "2", "3", "4", "5", "10", "30"});
  static const QStringList flags{"lout", "skp", "att",    "tlock", "pri",   "rec",
                                 "gps",  "cch", "idscan", "mstat", "edacs", "icall"};
  if (flags.contains(field))
    return between(0, 1);
  if (field == "mend")
    return between(0, 3);
  if (field == "mod")
    return pick(rng, p.modulations());
  if (field == "apco")
    return pick(rng, {"AUTO", "MAN", "DEFAULT"});
  if (field == "thr")
    return between(0, 20);
  if (field == "tone")
    return pick(rng, {"0", between(64, 113), "127", between(128, 231), "240"});
  if (field == "frq")
    return QStringLiteral("%1").arg(rng.bounded(250000, 13000001), 8, 10, QLatin1Char('0'));
  if (field == "lcn")
    return between(0, 4095);
  if (field == "tgid")
    return between(1, 65535);
  if (field == "alt")
    return p.small() ? between(0, 1) : between(0, 9);
  if (field == "altl")
    return between(0, 15);
  if (field == "audio")
    return between(0, 2);
  if (field == "fleet")
    return between(0, 16);
  if (field == "cfleet") {
    QString map;
    for (int i = 0; i < 8; ++i)
      map += QString("0123456789ABCDE").at(rng.bounded(15));
    return map;
  }
  if (field.startsWith('#'))
    return between(1, 999) + '.' + digits(rng, 4);
  if (field == "lat")
    return digits(rng, 6) + pick(rng, {"N", "S"});
  if (field == "lon")
    return digits(rng, 7) + pick(rng, {"E", "W"});
  if (field == "range")
    return between(0, 250);
  if (field == "state")
    return pick(rng, {"TX", "OH", "CA", "NY"});
  return {};
}

// Sets every settable field of a record (with code's set layout) to values of its own;
// false, with why, when a field is unknown here or the scanner refuses the command.
inline bool vary(vsim::Scanner& s, const QString& code, int index, QRandomGenerator& rng,
                 int serial, QString* why) {
  QHash<QString, QString> values;
  for (const QString& field : vsim::memoryLayout(code, s.profile()).set) {
    if (field.isEmpty() || field.startsWith('=') || field.startsWith('@'))
      continue;
    const QString v = anyValue(field, code, s.profile(), rng, serial);
    if (v.isEmpty() || !vsim::validValue(field, v, s.profile(), code)) {
      *why = QString("no valid value for %1 of %2: '%3'").arg(field, code, v);
      return false;
    }
    values.insert(field, v);
  }
  const QString command = vsim::setCommand(s.profile(), code, index, values);
  const QString reply = QString::fromLatin1(s.handle(command.toLatin1()));
  if (reply != code + ",OK") {
    *why = command + " was answered " + reply;
    return false;
  }
  return true;
}

// Every record of the scanner's memory with values of its own, quick-group lockouts and
// bandplans included.
inline bool varyMemory(vsim::Scanner& s, QString* why) {
  QRandomGenerator rng(4711);
  s.handle("PRG");
  bool ok = true;
  const vsim::Memory& memory = s.memory();
  for (int i = 1; i <= memory.capacity() && ok; ++i) {
    const vsim::Record* r = memory.find(i);
    if (!r)
      continue;
    switch (r->kind) {
    case vsim::Kind::System: {
      ok = vary(s, "SIN", i, rng, i, why);
      QString lockouts;
      for (int k = 0; k < 10; ++k)
        lockouts += QChar('0' + rng.bounded(3));
      const QString reply = vsim::replyValue(s, QString("QGL,%1,%2").arg(i).arg(lockouts));
      if (ok && reply != "OK") {
        *why = "QGL was answered " + reply;
        ok = false;
      }
      if (ok && r->value("type") != "CNV")
        ok = vary(s, "TRN", i, rng, i, why);
      break;
    }
    case vsim::Kind::Site:
      ok = vary(s, "SIF", i, rng, i, why) && vary(s, "MBP", i, rng, i, why);
      break;
    case vsim::Kind::Group:
      ok = vary(s, "GIN", i, rng, i, why);
      break;
    case vsim::Kind::Channel:
      ok = vary(s, "CIN", i, rng, i, why);
      break;
    case vsim::Kind::TrunkFrequency:
      ok = vary(s, "TFQ", i, rng, i, why);
      break;
    case vsim::Kind::Talkgroup:
      ok = vary(s, "TIN", i, rng, i, why);
      break;
    }
  }
  s.handle("EPG");
  return ok;
}

// A dump made comparable. Differences that are no fault are taken out here:
// - BaseIndex: the download raises it past every index it saw and moves on to a free one,
//   the simulator notes its highest index; either only says where records made locally
//   start (baseAboveScannerIndexes() checks the download's).
// - The order of records across systems: the download walks chain by chain over all
//   systems (every first-level chain, then every trunk group chain, then every site's
//   frequencies, then every group's contents), so a table holds, for instance, the groups
//   of conventional systems before those of trunked ones; the simulator goes system by
//   system. Records are therefore ordered by their system, keeping the order in which they
//   came within it, which is the scanner's chain order and is still compared.
inline QStringList comparable(const QStringList& dump) {
  static const QRegularExpression position(QStringLiteral("^(\\w+)\\[\\d+\\]"));
  static const QRegularExpression system(QStringLiteral(" SystemIndex=(-?\\d+)"));
  struct Line {
    qsizetype type;
    int system;
    QString text;
  };
  QStringList types;
  std::vector<Line> records;
  for (const QString& line : dump) {
    if (line.startsWith("BaseIndex="))
      continue;
    const QRegularExpressionMatch m = position.match(line);
    if (!types.contains(m.captured(1)))
      types << m.captured(1);
    const QRegularExpressionMatch s = system.match(line);
    QString text = m.captured(1) + line.mid(m.capturedLength());
    records.push_back(
        {types.indexOf(m.captured(1)), s.hasMatch() ? s.captured(1).toInt() : 0, text});
  }
  std::stable_sort(records.begin(), records.end(), [](const Line& a, const Line& b) {
    return a.type != b.type ? a.type < b.type : a.system < b.system;
  });
  QStringList out;
  for (const Line& l : records)
    out << l.text;
  return out;
}

// For the failure message: the fields that differ, line by line, then the lines one side
// has beyond the other.
inline QString difference(const QStringList& downloaded, const QStringList& scanner) {
  QStringList out;
  const qsizetype both = std::min(downloaded.size(), scanner.size());
  for (qsizetype i = 0; i < both && out.size() < 20; ++i) {
    if (downloaded[i] == scanner[i])
      continue;
    const QStringList a = downloaded[i].split(' ');
    const QStringList b = scanner[i].split(' ');
    QStringList fields;
    for (qsizetype f = 0; f < std::min(a.size(), b.size()); ++f)
      if (a[f] != b[f])
        fields << a[f] + " (scanner " + b[f].section('=', 1) + ")";
    out << a.first() + ' ' + a.value(1) + ": " + fields.join(", ");
  }
  for (qsizetype i = both; i < downloaded.size() && out.size() < 20; ++i)
    out << "only downloaded: " + downloaded[i];
  for (qsizetype i = both; i < scanner.size() && out.size() < 20; ++i)
    out << "only in the scanner: " + scanner[i];
  return out.join('\n');
}

// Data rows "model" and "fill" (vsim::parseFillCounts form): a scanner of each family with
// programming of every kind it holds.
inline void addFamilyFills() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("fill");
  // Conventional and trunked systems, sites with their frequencies and bandplans, groups
  // of talkgroups beside them.
  QTest::newRow("advanced base") << "BCD996T"
                                 << "conventional=2,trunked=2,groups=2,channels=3,sites=2,"
                                    "frequencies=3";
  // Trunked systems whose frequencies sit in a group, bandplans in the trunk record.
  QTest::newRow("basic hand-held") << "BCD396T"
                                   << "conventional=2,trunked=2,groups=2,channels=3,"
                                      "frequencies=3";
  QTest::newRow("small hand-held") << "BC246T"
                                   << "conventional=1,trunked=1,groups=2,channels=2,"
                                      "frequencies=2";
  QTest::newRow("hand-held, short trunk record") << "UBC246T"
                                                 << "conventional=1,trunked=1,groups=2,"
                                                    "channels=2,frequencies=2";
}

} // namespace transfertest
