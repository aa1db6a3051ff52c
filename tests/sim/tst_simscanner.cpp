// Conformance of the simulated scanner's command interface, per model family: replies in
// get and set forms, gating by programming mode and menus, record layouts, writes and
// refused writes, feature commands and the global lockout list. Its length is the tables
// of cases: every command of every family is one row. Memory chains and receptions have
// files of their own.

#include "simfill.h"
#include "simhelpers.h"
#include "simsample.h"

#include <QtTest>

using namespace simtest;
using vsim::Scanner;

namespace {

QString fillIn(QString text, const Sample& x) {
  // Substitutes the indexes of the sample records for the placeholders. For example, with x.sys at
  // 3, "SIN,{sys}" becomes "SIN,3". No placeholder contains another ({sys} vs {tsys}, {grp} vs
  // {tgrp}), so the order of the replacements does not matter.
  return text.replace("{sys}", QString::number(x.sys))
      .replace("{grp}", QString::number(x.grp))
      .replace("{ch}", QString::number(x.ch))
      .replace("{tsys}", QString::number(x.tsys))
      .replace("{site}", QString::number(x.site))
      .replace("{tf}", QString::number(x.tf))
      .replace("{tgrp}", QString::number(x.tgrp))
      .replace("{tg}", QString::number(x.tg));
}

} // namespace

class TestSimScanner : public QObject {
  Q_OBJECT
private slots:
  void replies_data();
  void replies();
  void menuGating_data();
  void menuGating();
  void getLayouts_data();
  void getLayouts();
  void programWrites_data();
  void programWrites();
  void rejectedSets_data();
  void rejectedSets();
  void features_data();
  void features();
  void globalLockoutList();
  void frontPanelShowsOnTheDisplay();
};

void TestSimScanner::replies_data() {
  QTest::addColumn<QString>("model");
  // Commands run before the one under test, with their replies ignored.
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("reply");
  const QStringList none;
  const QStringList prg{"PRG"};
  // MDL names the model exactly, for every known model.
  for (const QString& m : vsim::knownModels())
    QTest::addRow("MDL %s", qPrintable(m)) << m << none << "MDL"
                                           << "MDL," + m;
  // Unknown commands, lower case, an empty line and an extra field on MDL all get ERR, the reply
  // for a malformed command.
  QTest::newRow("unknown command") << "BCD996T" << none << "XYZ"
                                   << "ERR";
  QTest::newRow("lower case") << "BCD996T" << none << "mdl"
                              << "ERR";
  QTest::newRow("empty line") << "BCD996T" << none << ""
                              << "ERR";
  QTest::newRow("MDL with a field") << "BCD996T" << none << "MDL,1"
                                    << "ERR";
  // Memory, record and setting commands outside programming mode get NG, while VOL answers outside
  // it with its default of 8.
  QTest::newRow("memory outside programming") << "BCD996T" << none << "SCT"
                                              << "SCT,NG";
  QTest::newRow("create outside programming") << "BCD396T" << none << "CSY,CNV"
                                              << "CSY,NG";
  QTest::newRow("record outside programming") << "BC246T" << none << "SIN,1"
                                              << "SIN,NG";
  QTest::newRow("setting outside programming") << "BCD996T" << none << "KBP"
                                               << "KBP,NG";
  QTest::newRow("volume outside programming") << "BCD996T" << none << "VOL"
                                              << "VOL,8";
  // An empty memory counts 0 systems and has no head or tail, shown as -1.
  QTest::newRow("empty count") << "BCD996T" << prg << "SCT"
                               << "SCT,0";
  QTest::newRow("empty head") << "BCD396T" << prg << "SIH"
                              << "SIH,-1";
  QTest::newRow("empty tail") << "BC246T" << prg << "SIT"
                              << "SIT,-1";
  // PRG while already programming, and EPG while not programming, are both accepted.
  QTest::newRow("PRG twice") << "BCD996T" << prg << "PRG"
                             << "PRG,OK";
  QTest::newRow("EPG outside") << "BCD996T" << none << "EPG"
                               << "EPG,OK";
  // Keys are refused with NG in programming mode. A malformed key (unknown key, missing mode, bad
  // mode) gets ERR.
  QTest::newRow("keys refused in programming") << "BCD996T" << prg << "KEY,H,P"
                                               << "KEY,NG";
  QTest::newRow("unknown key") << "BCD996T" << none << "KEY,Z,P"
                               << "ERR";
  QTest::newRow("key without mode") << "BCD996T" << none << "KEY,H"
                                    << "ERR";
  QTest::newRow("bad key mode") << "BCD996T" << none << "KEY,H,X"
                                << "ERR";
  // Key sets differ by family: the BC246T has a ! key and no P key, and the base models have no !
  // key.
  QTest::newRow("246 power key") << "BC246T" << none << "KEY,!,P"
                                 << "KEY,OK";
  QTest::newRow("246 has no P key") << "BC246T" << none << "KEY,P,P"
                                    << "ERR";
  QTest::newRow("base has no ! key") << "BCD996T" << none << "KEY,!,P"
                                     << "ERR";
  // Commands a family lacks get ERR, the same reply as an unknown command.
  QTest::newRow("small hand-held has no GLG") << "BC246T" << none << "GLG"
                                              << "ERR";
  QTest::newRow("3500 has no GID") << "BC3500XLT" << none << "GID"
                                   << "ERR";
  QTest::newRow("246 has no P25") << "BC246T" << none << "P25"
                                  << "ERR";
  QTest::newRow("BCT15 has no P25") << "BCT15" << none << "P25"
                                    << "ERR";
  // The BCD396T refuses AST even with a trunked system in place, because sites exist only on the
  // base models.
  QTest::newRow("sites only on base models")
      << "BCD396T" << QStringList{"PRG", "CSY,M82S"} << "AST,1,"
      << "ERR";
  // Each family accepts its own set of system types, and a type from another family gets ERR.
  QTest::newRow("unknown system type") << "BCD996T" << prg << "CSY,XYZ"
                                       << "ERR";
  QTest::newRow("base types differ") << "BCD996T" << prg << "CSY,M82S"
                                     << "ERR";
  QTest::newRow("hand-held types differ") << "BCD396T" << prg << "CSY,MOT2"
                                          << "ERR";
  QTest::newRow("3500 is conventional only") << "BC3500XLT" << prg << "CSY,M82S"
                                             << "ERR";
  QTest::newRow("no P25 systems on 246") << "BC246T" << prg << "CSY,MP25"
                                         << "ERR";
  QTest::newRow("get of a free index") << "BCD996T" << prg << "SIN,99"
                                       << "ERR";
  // The rows here assume creations take indexes 1, 2, 3 in order: CSY makes the system at 1 and
  // AGC,1 the group at 2, so SIN,2 asks for a group as if it were a system.
  QTest::newRow("get of another kind")
      << "BCD996T" << QStringList{"PRG", "CSY,CNV", "AGC,1"} << "SIN,2"
      << "ERR";
  // Records are created only where their kind fits: no trunk record for a conventional system, no
  // talkgroup group in one, and no talkgroup in a channel group or channel in a talkgroup group.
  QTest::newRow("TRN of a conventional system")
      << "BCD996T" << QStringList{"PRG", "CSY,CNV"} << "TRN,1"
      << "ERR";
  QTest::newRow("talkgroup group in conventional system")
      << "BCD396T" << QStringList{"PRG", "CSY,CNV"} << "AGT,1"
      << "ERR";
  QTest::newRow("talkgroup in channel group")
      << "BCD396T" << QStringList{"PRG", "CSY,CNV", "AGC,1"} << "ACT,2"
      << "ERR";
  QTest::newRow("channel in talkgroup group")
      << "BCD396T" << QStringList{"PRG", "CSY,M82S", "AGT,1"} << "ACC,3"
      << "ERR";
  QTest::newRow("delete of a free index") << "BCD996T" << prg << "DSY,5"
                                          << "ERR";
  // MEM after one system, one group and one channel.
  QTest::newRow("memory used") << "BCD996T" << QStringList{"PRG", "CSY,CNV", "AGC,1", "ACC,2"}
                               << "MEM"
                               << "MEM,0,1,0,1,0";
  // Battery voltage on the SC230.
  QTest::newRow("battery") << "SC230" << none << "BAV"
                           << "BAV,120";
}

void TestSimScanner::replies() {
  QFETCH(QString, model);
  QFETCH(QStringList, before);
  QFETCH(QString, command);
  Scanner s(profile(model));
  for (const QString& c : before)
    ask(s, c);
  QFETCH(QString, reply);
  QCOMPARE(ask(s, command), reply);
}

void TestSimScanner::menuGating_data() {
  QTest::addColumn<QString>("command");
  // Commands of every sort (identity, programming, reception, setting get and set, record, create)
  // are gated the same way.
  for (const char* c : {"MDL", "PRG", "GLG", "GID", "VOL", "VOL,3", "SIN,1", "CSY,CNV"})
    QTest::newRow(c) << QString(c);
}

void TestSimScanner::menuGating() {
  QFETCH(QString, command);
  Scanner s(profile("BCD996T"));
  s.setMenuOpen(true);
  // Everything but keys is refused until the menu key closes the menu.
  QCOMPARE(ask(s, command), command.left(3) + ",NG");
  // A key other than the menu key leaves the menu open.
  QCOMPARE(ask(s, "KEY,1,P"), QString("KEY,OK"));
  QVERIFY(s.menuOpen());
  QCOMPARE(ask(s, "KEY,M,P"), QString("KEY,OK"));
  QVERIFY(!s.menuOpen());
  ask(s, "PRG");
  // Only the absence of NG is checked. On an empty memory SIN,1 answers ERR, which still shows the
  // gate is open.
  QVERIFY(!ask(s, command).endsWith(",NG"));
  // Pressing the menu key again opens it again.
  ask(s, "EPG");
  QCOMPARE(ask(s, "KEY,M,P"), QString("KEY,OK"));
  QCOMPARE(ask(s, command), command.left(3) + ",NG");
}

void TestSimScanner::getLayouts_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("fields");
  // Field counts of each get reply per family; the program reads them by position.
  using Rows = QList<std::pair<const char*, int>>;
  // Counts are fields after the command name.
  const Rows advanced{{"SIN,{sys}", 23}, {"GIN,{grp}", 10},  {"CIN,{ch}", 16},   {"TIN,{tg}", 11},
                      {"TFQ,{tf}", 8},   {"SIF,{site}", 22}, {"TRN,{tsys}", 24}, {"MBP,{site}", 9}};
  const Rows basic{{"SIN,{sys}", 16}, {"GIN,{grp}", 10},  {"CIN,{ch}", 14}, {"TIN,{tg}", 10},
                   {"TFQ,{tf}", 7},   {"TRN,{tsys}", 24}, {"MBP,{tsys}", 9}};
  const Rows small{{"SIN,{sys}", 14}, {"GIN,{grp}", 10}, {"CIN,{ch}", 14},
                   {"TIN,{tg}", 8},   {"TFQ,{tf}", 6},   {"TRN,{tsys}", 21}};
  for (const QString& model : vsim::knownModels()) {
    const vsim::Profile p = profile(model);
    // Each model's layout family comes from its profile.
    const Rows& rows = p.advanced() ? advanced : p.small() ? small : basic;
    for (const auto& [command, count] : rows) {
      // Conventional records are checked on every model; trunking records only on models with
      // trunking.
      const bool conventional = QString(command).contains("{sys}") ||
                                QString(command).contains("{grp}") ||
                                QString(command).contains("{ch}");
      // The 246 models' trunk record is the short one, whatever their other layouts.
      const bool trunk = QString(command).startsWith("TRN");
      if (conventional || p.trunking)
        QTest::addRow("%s %s", qPrintable(model), command)
            << model << QString(command) << (trunk && p.shortTrunk ? 21 : count);
    }
  }
}

void TestSimScanner::getLayouts() {
  QFETCH(QString, model);
  QFETCH(QString, command);
  QFETCH(int, fields);
  Scanner s(profile(model));
  // buildSample creates one record of each kind and gives their indexes for the placeholders.
  const Sample x = buildSample(s);
  const QString reply = ask(s, fillIn(command, x));
  QVERIFY2(reply.startsWith(command.left(3) + ","), qPrintable(reply));
  // split keeps empty fields, so trailing empty values count. For example, "GIN,a,,b" splits into
  // 4 parts, which is 3 fields.
  QCOMPARE(reply.split(',').size() - 1, fields);
}

void TestSimScanner::programWrites_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("write");
  QTest::addColumn<QString>("read");
  QTest::addColumn<QStringList>("expect"); // "field=value", fields counted from 0
  // 13 commas: 13 empty fields after the lockout value. This makes the lockout-only write the same
  // 18 fields long as the full system write.
  const QString t13 = QString(",").repeated(13);
  // The set commands exactly as the program writes them, read back at the positions the
  // program reads.
  QTest::newRow("996 system") << "BCD996T"
                              << "SIN,{sys},Metro,5,2,1,1,0,AUTO,8,,,.,1,,,,0,00"
                              << "SIN,{sys}"
                              << QStringList{"1=Metro", "2=5",    "3=2",  "4=1", "5=1",
                                             "6=0",     "9=AUTO", "10=8", "17=1"};
  QTest::newRow("996 system lockout only")
      << "BCD996T"
      << "SIN,{sys},,,,1" + t13 << "SIN,{sys}" << QStringList{"1=Conv", "4=1"};
  QTest::newRow("996 group") << "BCD996T"
                             << "GIN,{grp},Fire,3,1"
                             << "GIN,{grp}"
                             << QStringList{"0=C", "1=Fire", "2=3", "3=1", "6={sys}"};
  QTest::newRow("996 group lockout only") << "BCD996T"
                                          << "GIN,{grp},,,1"
                                          << "GIN,{grp}" << QStringList{"1=Group", "3=1"};
  QTest::newRow("996 channel") << "BCD996T"
                               << "CIN,{ch},Engine 1,01545500,NFM,76,0,1,1,0,2,5,1,1"
                               << "CIN,{ch}"
                               << QStringList{"0=Engine 1", "1=01545500", "2=NFM", "3=76",
                                              "5=1",        "6=1",        "8=2",   "9=5",
                                              "12={sys}",   "13={grp}",   "14=1",  "15=1"};
  QTest::newRow("BCT15 channel") << "BCT15"
                                 << "CIN,{ch},Engine 1,01545500,NFM,76,0,1,1,0,2,5,1,"
                                 << "CIN,{ch}" << QStringList{"0=Engine 1", "14=1", "15=0"};
  QTest::newRow("996 talkgroup") << "BCD996T"
                                 << "TIN,{tg},PD Disp,2001,1,,3,4,1,"
                                 << "TIN,{tg}"
                                 << QStringList{"0=PD Disp", "1=2001",   "2=1",      "4=3",
                                                "5=4",       "8={tsys}", "9={tgrp}", "10=1"};
  QTest::newRow("996 trunk frequency")
      << "BCD996T"
      << "TFQ,{tf},08510125,12,0,1"
      << "TFQ,{tf}" << QStringList{"0=08510125", "1=12", "2=0", "5={tsys}", "6={site}", "7=1"};
  QTest::newRow("996 site") << "BCD996T"
                            << "SIF,{site},North,4,3,0,NFM,1,1,AUTO,8,.,,,,0,"
                            << "SIF,{site}"
                            << QStringList{"0=M82S", "1=North", "2=4",    "3=3", "5=NFM",
                                           "6=1",    "7=1",     "8=AUTO", "9=8", "12={tsys}"};
  QTest::newRow("996 bandplan") << "BCD996T"
                                << "MBP,{site},851.0125,0.025,380,0,0,0,0,0,0"
                                << "MBP,{site}" << QStringList{"0=851.0125", "1=0.025", "2=380"};
  QTest::newRow("996 trunk") << "BCD996T"
                             << "TRN,{tsys},1,0,0,,1,0,2,3,16,00000000,,,,,,,,,,"
                             << "TRN,{tsys}"
                             << QStringList{"0=1", "4=1", "6=2", "7=3", "8=16", "20={tgrp}"};
  QTest::newRow("996 quick-group lockouts") << "BCD996T"
                                            << "QGL,{tsys},1011111111"
                                            << "QGL,{tsys}" << QStringList{"0=1011111111"};
  QTest::newRow("396 system") << "BCD396T"
                              << "SIN,{sys},Metro,5,2,1,1,0,NFM,1,AUTO,8"
                              << "SIN,{sys}"
                              << QStringList{"1=Metro", "2=5",   "3=2", "4=1",    "5=1",
                                             "6=0",     "7=NFM", "8=1", "9=AUTO", "10=8"};
  QTest::newRow("396 system lockout only") << "BCD396T"
                                           << "SIN,{sys},,,,1,,,,,,"
                                           << "SIN,{sys}" << QStringList{"1=Conv", "4=1"};
  QTest::newRow("396 channel") << "BCD396T"
                               << "CIN,{ch},Engine 1,01545500,NFM,76,0,1,1,0,2,5"
                               << "CIN,{ch}"
                               << QStringList{"0=Engine 1", "1=01545500", "2=NFM",    "3=76",
                                              "5=1",        "9=5",        "12={sys}", "13={grp}"};
  QTest::newRow("396 talkgroup") << "BCD396T"
                                 << "TIN,{tg},PD Disp,2001,1,,3,4"
                                 << "TIN,{tg}" << QStringList{"1=2001", "4=3", "5=4", "9={tgrp}"};
  QTest::newRow("396 trunk frequency") << "BCD396T"
                                       << "TFQ,{tf},08510125,12,1"
                                       << "TFQ,{tf}" << QStringList{"0=08510125", "1=12", "2=1"};
  // On the BCD396T the bandplan sits inside the TRN record from field 10 on. Empty bandplan fields
  // read back 0 at field 10, and MBP of the trunk system shows the same values.
  QTest::newRow("396 trunk with bandplan")
      << "BCD396T"
      << "TRN,{tsys},1,0,0,,1,1,2,3,16,00000000,851.0125,0.025,380,0,0,0,0,0,0,"
      << "TRN,{tsys}" << QStringList{"5=1", "8=16", "10=851.0125", "11=0.025", "12=380"};
  QTest::newRow("396 trunk without bandplan")
      << "BCD396T"
      << "TRN,{tsys},1,0,0,,1,1,2,3,16,00000000,,,,,,,,,,"
      << "TRN,{tsys}" << QStringList{"0=1", "5=1", "6=2", "10=0"};
  QTest::newRow("396 bandplan seen by MBP")
      << "BCD396T"
      << "TRN,{tsys},1,0,0,,1,1,2,3,16,00000000,851.0125,0.025,380,0,0,0,0,0,0,"
      << "MBP,{tsys}" << QStringList{"0=851.0125", "2=380"};
  QTest::newRow("246 system") << "BC246T"
                              << "SIN,{sys},Metro,5,2,1,1,2,0,0"
                              << "SIN,{sys}"
                              << QStringList{"1=Metro", "2=5", "3=2", "4=1", "6=2", "7=0"};
  QTest::newRow("246 system lockout only") << "BC246T"
                                           << "SIN,{sys},,,,1,,,,"
                                           << "SIN,{sys}" << QStringList{"1=Conv", "4=1"};
  // The BC246T channel has an extra field at position 2, which moves the modulation to 3 and the
  // tone to 4.
  QTest::newRow("246 channel") << "BC246T"
                               << "CIN,{ch},Engine 1,01545500,0,NFM,76,0,1,1,0,1"
                               << "CIN,{ch}" << QStringList{"0=Engine 1", "1=01545500", "3=NFM",
                                                            "4=76",       "6=1",        "7=1",
                                                            "9=1",        "12={sys}",   "13={grp}"};
  QTest::newRow("246 talkgroup") << "BC246T"
                                 << "TIN,{tg},PD Disp,2001,1,1"
                                 << "TIN,{tg}" << QStringList{"1=2001", "2=1", "3=1", "7={tgrp}"};
  QTest::newRow("246 trunk frequency") << "BC246T"
                                       << "TFQ,{tf},08510125,12"
                                       << "TFQ,{tf}" << QStringList{"0=08510125", "1=12"};
  // The BC246T trunk record is shorter, so its bandplan starts at field 8.
  QTest::newRow("246 trunk with bandplan")
      << "BC246T"
      << "TRN,{tsys},1,0,0,,1,1,16,00000000,851.0125,0.025,380,0,0,0,0,0,0,"
      << "TRN,{tsys}" << QStringList{"5=1", "6=16", "8=851.0125"};
}

void TestSimScanner::programWrites() {
  QFETCH(QString, model);
  QFETCH(QString, write);
  QFETCH(QString, read);
  QFETCH(QStringList, expect);
  Scanner s(profile(model));
  const Sample x = buildSample(s);
  QCOMPARE(ask(s, fillIn(write, x)), write.left(3) + ",OK");
  // Fields after the command name, counted from 0 as in the expect lists.
  const QStringList fields = ask(s, fillIn(read, x)).split(',').mid(1);
  for (const QString& e : expect) {
    const int at = e.section('=', 0, 0).toInt();
    // Stops with the expected entry as the message if the reply has fewer fields than the
    // position.
    QVERIFY2(at < fields.size(), qPrintable(e));
    QCOMPARE(fields[at], fillIn(e.section('=', 1), x));
  }
}

void TestSimScanner::rejectedSets_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("write");
  QTest::addColumn<QString>("read");
  // Each row has one bad field: a frequency of seven digits or below the band, a name of 17
  // characters, an unknown modulation or tone, or a quick key or lockout out of range.
  QTest::newRow("frequency of seven digits") << "BCD996T"
                                             << "CIN,{ch},Engine,0154550,NFM,0,0,0,0,0,0,0,0,0"
                                             << "CIN,{ch}";
  QTest::newRow("frequency out of range") << "BCD996T"
                                          << "CIN,{ch},Engine,00010000,NFM,0,0,0,0,0,0,0,0,0"
                                          << "CIN,{ch}";
  QTest::newRow("name of 17 characters") << "BCD996T"
                                         << "GIN,{grp},ABCDEFGHIJKLMNOPQ,1,0"
                                         << "GIN,{grp}";
  QTest::newRow("good name, bad modulation") << "BCD396T"
                                             << "CIN,{ch},Engine,01545500,XYZ,0,0,0,0,0,0,0"
                                             << "CIN,{ch}";
  // The BC246T refuses wide FM that larger models take.
  QTest::newRow("wide FM on a small hand-held") << "BC246T"
                                                << "CIN,{ch},Engine,01545500,0,WFM,0,0,0,0,0,0"
                                                << "CIN,{ch}";
  QTest::newRow("no such tone") << "BCD396T"
                                << "CIN,{ch},E,01545500,NFM,300,0,0,0,0,0,0"
                                << "CIN,{ch}";
  QTest::newRow("group quick key 10") << "BCD996T"
                                      << "GIN,{grp},Fire,10,0"
                                      << "GIN,{grp}";
  QTest::newRow("lockout 2") << "BCD996T"
                             << "GIN,{grp},Fire,1,2"
                             << "GIN,{grp}";
  // The field count must match the layout exactly, one short or one too many.
  QTest::newRow("one field short") << "BCD996T"
                                   << "GIN,{grp},Fire,1"
                                   << "GIN,{grp}";
  QTest::newRow("one field too many") << "BCD996T"
                                      << "GIN,{grp},Fire,1,0,0"
                                      << "GIN,{grp}";
  QTest::newRow("index not a number") << "BCD996T"
                                      << "GIN,x,Fire,1,0"
                                      << "GIN,{grp}";
  // A set whose command names a kind other than the record at that index is refused.
  QTest::newRow("set on another kind") << "BCD996T"
                                       << "GIN,{ch},Fire,1,0"
                                       << "CIN,{ch}";
  QTest::newRow("bad custom fleet map") << "BCD996T"
                                        << "TRN,{tsys},1,0,0,,1,0,2,3,16,0000000Z,,,,,,,,,,"
                                        << "TRN,{tsys}";
  // The BC246T refuses the trunk layout the BCD396T accepts in "396 trunk without bandplan",
  // because its own record is shorter.
  QTest::newRow("246 trunk in the ten-comma layout")
      << "BC246T"
      << "TRN,{tsys},1,0,0,,1,1,2,3,16,00000000,,,,,,,,,,"
      << "TRN,{tsys}";
  // The accepted lockout string has ten digits; five are refused.
  QTest::newRow("bad quick-group lockouts") << "BCD996T"
                                            << "QGL,{sys},10111"
                                            << "QGL,{sys}";
}

void TestSimScanner::rejectedSets() {
  QFETCH(QString, model);
  QFETCH(QString, write);
  QFETCH(QString, read);
  Scanner s(profile(model));
  const Sample x = buildSample(s);
  const QString before = ask(s, fillIn(read, x));
  // ERR is the only reply a refused set gives.
  QCOMPARE(ask(s, fillIn(write, x)), QString("ERR"));
  // One bad field rejects the whole command: nothing changed.
  QCOMPARE(ask(s, fillIn(read, x)), before);
}

void TestSimScanner::features_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("set");
  QTest::addColumn<QString>("setReply");
  QTest::addColumn<QString>("get");
  QTest::addColumn<QString>("getReply");
  QTest::newRow("volume") << "BCD996T"
                          << "VOL,25"
                          << "VOL,OK"
                          << "VOL"
                          << "VOL,25";
  // The hand-held's volume tops out below 16, so the set is refused and the default of 8 stays.
  QTest::newRow("volume above hand-held range") << "BCD396T"
                                                << "VOL,16"
                                                << "ERR"
                                                << "VOL"
                                                << "VOL,8";
  QTest::newRow("squelch") << "BC246T"
                           << "SQL,15"
                           << "SQL,OK"
                           << "SQL"
                           << "SQL,15";
  // 99 is accepted for key beep while 16 is refused.
  QTest::newRow("key beep automatic") << "BCD396T"
                                      << "KBP,99"
                                      << "KBP,OK"
                                      << "KBP"
                                      << "KBP,99";
  QTest::newRow("key beep 16") << "BCD396T"
                               << "KBP,16"
                               << "ERR"
                               << "KBP"
                               << "KBP,99";
  // An empty second line reads back as the model name.
  QTest::newRow("opening message") << "BCD996T"
                                   << "OMS,Line one,,Line 3,Four"
                                   << "OMS,OK"
                                   << "OMS"
                                   << "OMS,Line one,BCD996T,Line 3,Four";
  QTest::newRow("opening message, two lines") << "BC246T"
                                              << "OMS,Hello,There"
                                              << "OMS,OK"
                                              << "OMS"
                                              << "OMS,Hello,There";
  // The BC246T takes two lines, so four are refused and its default message stays.
  QTest::newRow("opening message, four lines on 246") << "BC246T"
                                                      << "OMS,A,B,C,D"
                                                      << "ERR"
                                                      << "OMS"
                                                      << "OMS,Vantor Sim,BC246T";
  QTest::newRow("priority") << "BCD996T"
                            << "PRI,1"
                            << "PRI,OK"
                            << "PRI"
                            << "PRI,1";
  QTest::newRow("battery save") << "BCD396T"
                                << "BSV,1"
                                << "BSV,OK"
                                << "BSV"
                                << "BSV,1";
  QTest::newRow("automatic gain") << "BCD996T"
                                  << "AGV,1,0"
                                  << "AGV,OK"
                                  << "AGV"
                                  << "AGV,1,0";
  QTest::newRow("backlight") << "BCD396T"
                             << "BLT,KY"
                             << "BLT,OK"
                             << "BLT"
                             << "BLT,KY";
  QTest::newRow("backlight bad code") << "BCD396T"
                                      << "BLT,XX"
                                      << "ERR"
                                      << "BLT"
                                      << "BLT,10";
  // The P25 get reply adds a third field, 0, after the two values set.
  QTest::newRow("P25 settings") << "BCD996T"
                                << "P25,MAN,10"
                                << "P25,OK"
                                << "P25"
                                << "P25,MAN,10,0";
  QTest::newRow("search options, base") << "BCD996T"
                                        << "SCO,AUTO,NFM,1,2,1,0,1010101010101010,1,,,100,1"
                                        << "SCO,OK"
                                        << "SCO"
                                        << "SCO,AUTO,NFM,1,2,1,0,1010101010101010,1,,,100,1";
  QTest::newRow("search options, hand-held") << "BCD396T"
                                             << "SCO,AUTO,FM,0,2,0,1,1111111111111111,0,,0,256"
                                             << "SCO,OK"
                                             << "SCO"
                                             << "SCO,AUTO,FM,0,2,0,1,1111111111111111,0,,0,256";
  QTest::newRow("close call, base") << "BCD996T"
                                    << "CLC,1,0,,2,3,INF,1010101,1,5,."
                                    << "CLC,OK"
                                    << "CLC"
                                    << "CLC,1,0,,2,3,INF,1010101,1,5,.";
  QTest::newRow("close call, hand-held") << "BCD396T"
                                         << "CLC,2,1,L,2,3,15,1111111"
                                         << "CLC,OK"
                                         << "CLC"
                                         << "CLC,2,1,L,2,3,15,1111111";
  // A pause of 20 is refused where 15 was taken; the get shows the untouched defaults.
  QTest::newRow("close call bad pause") << "BCD396T"
                                        << "CLC,2,1,L,2,3,20,1111111"
                                        << "ERR"
                                        << "CLC"
                                        << "CLC,0,0,B,1,0,10,1111111";
  // CSP takes the search index; the get reply omits it, while SSP and TON keep it.
  QTest::newRow("custom search, base")
      << "BCD996T"
      << "CSP,3,Air Band,01080000,01370000,AUTO,AM,0,2,0,0,0,0,0,0,.,.,1"
      << "CSP,OK"
      << "CSP,3"
      << "CSP,Air Band,01080000,01370000,AUTO,AM,0,2,0,0,0,0,0,0,.,.,1";
  QTest::newRow("custom search, hand-held")
      << "BCD396T"
      << "CSP,0,Air,01080000,01370000,AUTO,AM,0,2,0,0,0,0,AUTO,0"
      << "CSP,OK"
      << "CSP,0"
      << "CSP,Air,01080000,01370000,AUTO,AM,0,2,0,0,0,0,AUTO,0";
  QTest::newRow("custom search, 246") << "BC246T"
                                      << "CSP,9,Air,01080000,01370000,AUTO,AM,0,2,0,1"
                                      << "CSP,OK"
                                      << "CSP,9"
                                      << "CSP,Air,01080000,01370000,AUTO,AM,0,2,0,1";
  // Index 10 is out of range for both set and get.
  QTest::newRow("custom search 10") << "BCD996T"
                                    << "CSP,10,Air"
                                    << "ERR"
                                    << "CSP,10"
                                    << "ERR";
  QTest::newRow("service search, base") << "BCD996T"
                                        << "SSP,15,2,0,1,0,.,.,0"
                                        << "SSP,OK"
                                        << "SSP,15"
                                        << "SSP,15,2,0,1,0,.,.,0";
  QTest::newRow("service search, hand-held") << "BCD396T"
                                             << "SSP,13,5,1,1,0"
                                             << "SSP,OK"
                                             << "SSP,13"
                                             << "SSP,13,5,1,1,0";
  // The hand-held accepts service search 13 but not 14, while the base model takes 15.
  QTest::newRow("service search 14 on hand-held") << "BCD396T"
                                                  << "SSP,14,5,1,1,0"
                                                  << "ERR"
                                                  << "SSP,14"
                                                  << "ERR";
  QTest::newRow("screen band") << "BCD996T"
                               << "BBS,4,01080000,01370000"
                               << "BBS,OK"
                               << "BBS,4"
                               << "BBS,01080000,01370000";
  QTest::newRow("SAME group") << "BCD996T"
                              << "SGP,2,County,012345,,,,,,,"
                              << "SGP,OK"
                              << "SGP,2"
                              << "SGP,County,012345,,,,,,,";
  // A SAME code needs six digits; a five-digit code leaves the group empty.
  QTest::newRow("SAME code of five digits") << "BCD996T"
                                            << "SGP,2,County,01234,,,,,,,"
                                            << "ERR"
                                            << "SGP,2"
                                            << "SGP,,,,,,,,,";
  QTest::newRow("weather") << "BCD996T"
                           << "WXS,5,1,1,0"
                           << "WXS,OK"
                           << "WXS"
                           << "WXS,5,1,1,0";
  QTest::newRow("weather priority, 246") << "BC246T"
                                         << "WPR,1"
                                         << "WPR,OK"
                                         << "WPR"
                                         << "WPR,1";
  // The BC246T has WPR and no WXS.
  QTest::newRow("no WXS on 246") << "BC246T"
                                 << "WXS,5,1,1,0"
                                 << "ERR"
                                 << "WXS"
                                 << "ERR";
  QTest::newRow("tone-out, base") << "BCD996T"
                                  << "TON,0,Station 1,01545500,NFM,0,2,1,3,12345,,8800,,,1"
                                  << "TON,OK"
                                  << "TON,0"
                                  << "TON,0,Station 1,01545500,NFM,0,2,1,3,12345,,8800,,,1";
  QTest::newRow("tone-out, hand-held") << "BCD396T"
                                       << "TON,9,Station 9,01545500,NFM,0,2,1,3,12345,,8800,,"
                                       << "TON,OK"
                                       << "TON,9"
                                       << "TON,9,Station 9,01545500,NFM,0,2,1,3,12345,,8800,,";
  QTest::newRow("quick system lockouts") << "BCD996T"
                                         << "QSL," + QString(50, '0') + QString(50, '1') << "QSL,OK"
                                         << "QSL"
                                         << "QSL," + QString(50, '0') + QString(50, '1');
}

void TestSimScanner::features() {
  QFETCH(QString, model);
  Scanner s(profile(model));
  // Features are set and read inside programming mode.
  ask(s, "PRG");
  QFETCH(QString, set);
  QFETCH(QString, get);
  QTEST(ask(s, set), "setReply");
  QTEST(ask(s, get), "getReply");
  // Settings outlive programming mode.
  ask(s, "EPG");
  ask(s, "PRG");
  QTEST(ask(s, get), "getReply");
}

void TestSimScanner::globalLockoutList() {
  Scanner s(profile("BCD396T"));
  // Lockout commands outside programming mode get NG.
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,NG"));
  ask(s, "PRG");
  // An empty lockout list answers -1 at once.
  QCOMPARE(ask(s, "GLF"), QString("GLF,-1"));
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,OK"));
  QCOMPARE(ask(s, "LOF,04605250"), QString("LOF,OK"));
  // Locking out a listed frequency answers OK but does not add it twice.
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,OK")); // already there: listed once
  // Only the eight-digit form is taken.
  QCOMPARE(ask(s, "LOF,154.5500"), QString("ERR"));
  // GLF answers one frequency per request and -1 at the end, then starts over.
  const QStringList expected{"GLF,01545500", "GLF,04605250", "GLF,-1", "GLF,01545500"};
  for (const QString& e : expected)
    QCOMPARE(ask(s, "GLF"), e);
  // ULF removes the frequency, and the walk then lists only the other.
  QCOMPARE(ask(s, "ULF,01545500"), QString("ULF,OK"));
  QCOMPARE(ask(s, "GLF"), QString("GLF,04605250"));
  QCOMPARE(ask(s, "GLF"), QString("GLF,-1"));
}

void TestSimScanner::frontPanelShowsOnTheDisplay() {
  Scanner s(profile("BCD996T"));
  // Display line n of an STS reply (fields 2, 4, 6, ...), without its padding.
  const auto line = [&s](int n) {
    // Display line n is field 2n of the STS reply; a missing field gives an empty string.
    QString text = ask(s, "STS").split(',').value(2 * n);
    while (text.endsWith(' '))
      text.chop(1);
    return text;
  };
  QCOMPARE(ask(s, "VOL,5"), QString("VOL,OK"));
  QCOMPARE(ask(s, "VOL"), QString("VOL,5"));
  // A level just set shows for a few display reads, then the display is back.
  QCOMPARE(line(2), QString("  VOLUME 5"));
  QCOMPARE(line(2), QString("  VOLUME 5"));
  QCOMPARE(line(2), QString("  VOLUME 5"));
  QVERIFY(line(2) != QString("  VOLUME 5"));
  QCOMPARE(ask(s, "SQL,16"), QString("ERR"));
  // A refused squelch set does not show on the display.
  QVERIFY(!line(2).contains("SQUELCH"));
  // The Function key held shows until it is let go.
  QCOMPARE(ask(s, "KEY,F,H"), QString("KEY,OK"));
  QCOMPARE(line(1), QString("F"));
  QCOMPARE(ask(s, "KEY,F,R"), QString("KEY,OK"));
  QCOMPARE(line(1), QString());
}

QTEST_GUILESS_MAIN(TestSimScanner)
#include "tst_simscanner.moc"
