// Conformance of the simulated scanner's command interface, per model family: replies in
// get and set forms, gating by programming mode and menus, chains, creation, deletion,
// memory full, feature commands and receptions.

#include "simfill.h"
#include "simhelpers.h"

#include <QtTest>

using namespace simtest;
using vsim::Scanner;

namespace {

// Indexes of a small sample memory, created as an upload would create them.
struct Sample {
  int sys = -1, grp = -1, ch = -1;   // conventional system, group, channel
  int tsys = -1, site = -1, tf = -1; // trunked system, its site (base models), frequency
  int tgrp = -1, tg = -1;            // talkgroup group and talkgroup
};

Sample buildSample(Scanner& s) {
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

QString fillIn(QString text, const Sample& x) {
  return text.replace("{sys}", QString::number(x.sys))
      .replace("{grp}", QString::number(x.grp))
      .replace("{ch}", QString::number(x.ch))
      .replace("{tsys}", QString::number(x.tsys))
      .replace("{site}", QString::number(x.site))
      .replace("{tf}", QString::number(x.tf))
      .replace("{tgrp}", QString::number(x.tgrp))
      .replace("{tg}", QString::number(x.tg));
}

// A scenario clock the tests move by hand.
struct ManualClock {
  qint64 now = 0;
};

vsim::Reception conventionalHit() {
  vsim::Reception r;
  r.startMs = 0;
  r.durationMs = 5000;
  r.frequency = "01545500";
  r.modulation = "NFM";
  r.tone = 76;
  r.name1 = "Riverton";
  r.name2 = "Fire";
  r.name3 = "Engine 1";
  r.signal = 5;
  r.quickKey = 1;
  return r;
}

vsim::Reception talkgroupHit() {
  vsim::Reception r;
  r.startMs = 5000;
  r.durationMs = 5000;
  r.tgid = "2001";
  r.name1 = "Metro";
  r.name2 = "Police";
  r.name3 = "PD Disp";
  r.siteType = "MOT2";
  r.p25 = true;
  r.errorRate = 7;
  r.signal = 2;
  return r;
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
  void chainsAfterCreationAndDeletion();
  void deletingSystemTakesEverythingUnderIt();
  void memoryFull_data();
  void memoryFull();
  void autoCreatedFirstLevel_data();
  void autoCreatedFirstLevel();
  void features_data();
  void features();
  void globalLockoutList();
  void receptionQueries_data();
  void receptionQueries();
  void statusDisplay();
  void smallHandheldDisplay();
  void quickSearchTunesUntilKey();
  void scanVisitsProgrammedChannels();
  void scenarioFile_data();
  void scenarioFile();
  void exampleScenarioParses();
};

void TestSimScanner::replies_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("reply");
  const QStringList none;
  const QStringList prg{"PRG"};
  for (const QString& m : vsim::knownModels())
    QTest::addRow("MDL %s", qPrintable(m)) << m << none << "MDL"
                                           << "MDL," + m;
  QTest::newRow("unknown command") << "BCD996T" << none << "XYZ"
                                   << "ERR";
  QTest::newRow("lower case") << "BCD996T" << none << "mdl"
                              << "ERR";
  QTest::newRow("empty line") << "BCD996T" << none << ""
                              << "ERR";
  QTest::newRow("MDL with a field") << "BCD996T" << none << "MDL,1"
                                    << "ERR";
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
  QTest::newRow("empty count") << "BCD996T" << prg << "SCT"
                               << "SCT,0";
  QTest::newRow("empty head") << "BCD396T" << prg << "SIH"
                              << "SIH,-1";
  QTest::newRow("empty tail") << "BC246T" << prg << "SIT"
                              << "SIT,-1";
  QTest::newRow("PRG twice") << "BCD996T" << prg << "PRG"
                             << "PRG,OK";
  QTest::newRow("EPG outside") << "BCD996T" << none << "EPG"
                               << "EPG,OK";
  QTest::newRow("keys refused in programming") << "BCD996T" << prg << "KEY,H,P"
                                               << "KEY,NG";
  QTest::newRow("unknown key") << "BCD996T" << none << "KEY,Z,P"
                               << "ERR";
  QTest::newRow("key without mode") << "BCD996T" << none << "KEY,H"
                                    << "ERR";
  QTest::newRow("bad key mode") << "BCD996T" << none << "KEY,H,X"
                                << "ERR";
  QTest::newRow("246 power key") << "BC246T" << none << "KEY,!,P"
                                 << "KEY,OK";
  QTest::newRow("246 has no P key") << "BC246T" << none << "KEY,P,P"
                                    << "ERR";
  QTest::newRow("base has no ! key") << "BCD996T" << none << "KEY,!,P"
                                     << "ERR";
  QTest::newRow("small hand-held has no GLG") << "BC246T" << none << "GLG"
                                              << "ERR";
  QTest::newRow("3500 has no GID") << "BC3500XLT" << none << "GID"
                                   << "ERR";
  QTest::newRow("246 has no P25") << "BC246T" << none << "P25"
                                  << "ERR";
  QTest::newRow("BCT15 has no P25") << "BCT15" << none << "P25"
                                    << "ERR";
  QTest::newRow("sites only on base models")
      << "BCD396T" << QStringList{"PRG", "CSY,M82S"} << "AST,1,"
      << "ERR";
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
  QTest::newRow("get of another kind")
      << "BCD996T" << QStringList{"PRG", "CSY,CNV", "AGC,1"} << "SIN,2"
      << "ERR";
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
  QTest::newRow("memory used") << "BCD996T" << QStringList{"PRG", "CSY,CNV", "AGC,1", "ACC,2"}
                               << "MEM"
                               << "MEM,0,1,0,1,0";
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
  for (const char* c : {"MDL", "PRG", "GLG", "GID", "VOL", "VOL,3", "SIN,1", "CSY,CNV"})
    QTest::newRow(c) << QString(c);
}

void TestSimScanner::menuGating() {
  QFETCH(QString, command);
  Scanner s(profile("BCD996T"));
  s.setMenuOpen(true);
  // Everything but keys is refused until the menu key closes the menu.
  QCOMPARE(ask(s, command), command.left(3) + ",NG");
  QCOMPARE(ask(s, "KEY,1,P"), QString("KEY,OK"));
  QVERIFY(s.menuOpen());
  QCOMPARE(ask(s, "KEY,M,P"), QString("KEY,OK"));
  QVERIFY(!s.menuOpen());
  ask(s, "PRG");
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
  const Rows advanced{{"SIN,{sys}", 23}, {"GIN,{grp}", 10},  {"CIN,{ch}", 16},   {"TIN,{tg}", 11},
                      {"TFQ,{tf}", 8},   {"SIF,{site}", 22}, {"TRN,{tsys}", 24}, {"MBP,{site}", 9}};
  const Rows basic{{"SIN,{sys}", 16}, {"GIN,{grp}", 10},  {"CIN,{ch}", 14}, {"TIN,{tg}", 10},
                   {"TFQ,{tf}", 7},   {"TRN,{tsys}", 24}, {"MBP,{tsys}", 9}};
  const Rows small{{"SIN,{sys}", 14}, {"GIN,{grp}", 10}, {"CIN,{ch}", 14},
                   {"TIN,{tg}", 8},   {"TFQ,{tf}", 6},   {"TRN,{tsys}", 21}};
  for (const QString& model : vsim::knownModels()) {
    const vsim::Profile p = profile(model);
    const Rows& rows = p.advanced() ? advanced : p.small() ? small : basic;
    for (const auto& [command, count] : rows) {
      const bool conventional = QString(command).contains("{sys}") ||
                                QString(command).contains("{grp}") ||
                                QString(command).contains("{ch}");
      if (conventional || p.trunking)
        QTest::addRow("%s %s", qPrintable(model), command) << model << QString(command) << count;
    }
  }
}

void TestSimScanner::getLayouts() {
  QFETCH(QString, model);
  QFETCH(QString, command);
  QFETCH(int, fields);
  Scanner s(profile(model));
  const Sample x = buildSample(s);
  const QString reply = ask(s, fillIn(command, x));
  QVERIFY2(reply.startsWith(command.left(3) + ","), qPrintable(reply));
  QCOMPARE(reply.split(',').size() - 1, fields);
}

void TestSimScanner::programWrites_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("write");
  QTest::addColumn<QString>("read");
  QTest::addColumn<QStringList>("expect"); // "field=value", fields counted from 0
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
  const QStringList fields = ask(s, fillIn(read, x)).split(',').mid(1);
  for (const QString& e : expect) {
    const int at = e.section('=', 0, 0).toInt();
    QVERIFY2(at < fields.size(), qPrintable(e));
    QCOMPARE(fields[at], fillIn(e.section('=', 1), x));
  }
}

void TestSimScanner::rejectedSets_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("write");
  QTest::addColumn<QString>("read");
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
  QTest::newRow("one field short") << "BCD996T"
                                   << "GIN,{grp},Fire,1"
                                   << "GIN,{grp}";
  QTest::newRow("one field too many") << "BCD996T"
                                      << "GIN,{grp},Fire,1,0,0"
                                      << "GIN,{grp}";
  QTest::newRow("index not a number") << "BCD996T"
                                      << "GIN,x,Fire,1,0"
                                      << "GIN,{grp}";
  QTest::newRow("set on another kind") << "BCD996T"
                                       << "GIN,{ch},Fire,1,0"
                                       << "CIN,{ch}";
  QTest::newRow("bad custom fleet map") << "BCD996T"
                                        << "TRN,{tsys},1,0,0,,1,0,2,3,16,0000000Z,,,,,,,,,,"
                                        << "TRN,{tsys}";
  QTest::newRow("246 trunk in the ten-comma layout")
      << "BC246T"
      << "TRN,{tsys},1,0,0,,1,1,2,3,16,00000000,,,,,,,,,,"
      << "TRN,{tsys}";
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
  QCOMPARE(ask(s, fillIn(write, x)), QString("ERR"));
  // One bad field rejects the whole command: nothing changed.
  QCOMPARE(ask(s, fillIn(read, x)), before);
}

void TestSimScanner::chainsAfterCreationAndDeletion() {
  Scanner s(profile("BCD996T"));
  ask(s, "PRG");
  QList<int> systems;
  for (int i = 0; i < 4; ++i)
    systems << ask(s, "CSY,CNV").section(',', 1).toInt();
  QCOMPARE(systems, (QList<int>{1, 2, 3, 4}));
  QCOMPARE(ask(s, "SIH"), QString("SIH,1"));
  QCOMPARE(ask(s, "SIT"), QString("SIT,4"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,2"))["@rev"], QString("1"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,2"))["@fwd"], QString("3"));

  // Deleting from the middle, the head and the tail mends the chain each time.
  QCOMPARE(ask(s, "DSY,2"), QString("DSY,OK"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,1"))["@fwd"], QString("3"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,3"))["@rev"], QString("1"));
  QCOMPARE(ask(s, "DSY,1"), QString("DSY,OK"));
  QCOMPARE(ask(s, "SIH"), QString("SIH,3"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,3"))["@rev"], QString("-1"));
  QCOMPARE(ask(s, "DSY,4"), QString("DSY,OK"));
  QCOMPARE(ask(s, "SIT"), QString("SIT,3"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,3"))["@fwd"], QString("-1"));
  QCOMPARE(ask(s, "SCT"), QString("SCT,1"));

  // Freed indexes are handed out again; the new record goes to the tail.
  QCOMPARE(ask(s, "CSY,CNV"), QString("CSY,1"));
  QCOMPARE(ask(s, "SIT"), QString("SIT,1"));
  QCOMPARE(named(s, "SIN", ask(s, "SIN,1"))["@rev"], QString("3"));

  // Groups and channels chain under their parents the same way, with sequence numbers.
  const int g1 = ask(s, "AGC,3").section(',', 1).toInt();
  const int g2 = ask(s, "AGC,3").section(',', 1).toInt();
  const auto sys = named(s, "SIN", ask(s, "SIN,3"));
  QCOMPARE(sys["@head"].toInt(), g1);
  QCOMPARE(sys["@tail"].toInt(), g2);
  QCOMPARE(named(s, "GIN", ask(s, QString("GIN,%1").arg(g2)))["@seq"], QString("2"));
  for (int i = 0; i < 3; ++i)
    ask(s, QString("ACC,%1").arg(g2));
  QString chainError;
  const QStringList lines = dump(s, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));
  QCOMPARE(lines.filter(QRegularExpression("^CIN ")).size(), 3);
}

void TestSimScanner::deletingSystemTakesEverythingUnderIt() {
  Scanner s(profile("BCD996T"));
  const Sample x = buildSample(s);
  const int usedBefore = s.memory().used();
  QCOMPARE(ask(s, QString("DSY,%1").arg(x.tsys)), QString("DSY,OK"));
  // System, site, trunk frequency, talkgroup group and talkgroup are gone.
  QCOMPARE(s.memory().used(), usedBefore - 5);
  for (const QString& c :
       {QString("SIF,%1").arg(x.site), QString("TFQ,%1").arg(x.tf), QString("GIN,%1").arg(x.tgrp),
        QString("TIN,%1").arg(x.tg), QString("ACC,%1").arg(x.tgrp)})
    QCOMPARE(ask(s, c), QString("ERR"));
  QCOMPARE(ask(s, QString("GIN,%1").arg(x.grp)).section(',', 2, 2), QString("Group"));
  QString chainError;
  dump(s, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));
}

void TestSimScanner::memoryFull_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("commands");
  QTest::addColumn<QStringList>("replies");
  QTest::newRow("system") << "BCD996T" << QStringList{"CSY,CNV", "CSY,CNV", "CSY,CNV", "CSY,CNV"}
                          << QStringList{"CSY,1", "CSY,2", "CSY,3", "CSY,-1"};
  QTest::newRow("group and channel")
      << "BCD396T" << QStringList{"CSY,CNV", "AGC,1", "ACC,2", "ACC,2", "AGC,1", "MEM"}
      << QStringList{"CSY,1", "AGC,2", "ACC,3", "ACC,-1", "AGC,-1", "MEM,100,1,0,1,0"};
  QTest::newRow("talkgroup") << "BCD396T" << QStringList{"CSY,M82S", "AGT,1", "ACT,3"}
                             << QStringList{"CSY,1", "AGT,3", "ACT,-1"};
  QTest::newRow("site") << "BCD996T" << QStringList{"CSY,MOT2", "AST,1,M82S", "AGT,1", "AST,1,"}
                        << QStringList{"CSY,1", "AST,2", "AGT,3", "AST,-1"};
}

void TestSimScanner::memoryFull() {
  QFETCH(QString, model);
  QFETCH(QStringList, commands);
  QFETCH(QStringList, replies);
  vsim::Profile p = profile(model);
  p.capacity = 3;
  Scanner s(p);
  ask(s, "PRG");
  for (qsizetype i = 0; i < commands.size(); ++i)
    QCOMPARE(ask(s, commands[i]), replies[i]);
}

void TestSimScanner::autoCreatedFirstLevel_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("firstLevel"); // get command of the head record, empty: none
  QTest::newRow("396 trunked") << "BCD396T"
                               << "M82S"
                               << "GIN";
  QTest::newRow("396 LTR") << "BCD396T"
                           << "LTR"
                           << "GIN";
  QTest::newRow("246 trunked") << "BC246T"
                               << "EDN"
                               << "GIN";
  QTest::newRow("396 conventional") << "BCD396T"
                                    << "CNV"
                                    << "";
  QTest::newRow("996 LTR") << "BCD996T"
                           << "LTR"
                           << "SIF";
  QTest::newRow("996 Motorola") << "BCD996T"
                                << "MOT2"
                                << "";
  QTest::newRow("996 conventional") << "BCD996T"
                                    << "CNV"
                                    << "";
}

void TestSimScanner::autoCreatedFirstLevel() {
  QFETCH(QString, model);
  QFETCH(QString, type);
  QFETCH(QString, firstLevel);
  Scanner s(profile(model));
  ask(s, "PRG");
  const int sys = ask(s, "CSY," + type).section(',', 1).toInt();
  const auto f = named(s, "SIN", ask(s, QString("SIN,%1").arg(sys)));
  const int head = f["@head"].toInt();
  if (firstLevel.isEmpty()) {
    QCOMPARE(head, -1);
    return;
  }
  QVERIFY(head > sys);
  QCOMPARE(f["@tail"].toInt(), head);
  const QString reply = ask(s, QString("%1,%2").arg(firstLevel).arg(head));
  QVERIFY2(reply.startsWith(firstLevel + ","), qPrintable(reply));
  if (firstLevel == "GIN") {
    // A frequency group: trunk frequencies go in, talkgroups do not.
    QCOMPARE(reply.section(',', 1, 1), QString("C"));
    QVERIFY(ask(s, QString("ACC,%1").arg(head)) != "ERR");
    QCOMPARE(ask(s, QString("ACT,%1").arg(head)), QString("ERR"));
    QVERIFY(ask(s, QString("TFQ,%1").arg(s.memory().find(head)->children.head)).startsWith("TFQ,"));
  }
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
  QTest::newRow("close call bad pause") << "BCD396T"
                                        << "CLC,2,1,L,2,3,20,1111111"
                                        << "ERR"
                                        << "CLC"
                                        << "CLC,0,0,B,1,0,10,1111111";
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
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,NG"));
  ask(s, "PRG");
  QCOMPARE(ask(s, "GLF"), QString("GLF,-1"));
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,OK"));
  QCOMPARE(ask(s, "LOF,04605250"), QString("LOF,OK"));
  QCOMPARE(ask(s, "LOF,01545500"), QString("LOF,OK")); // already there: listed once
  QCOMPARE(ask(s, "LOF,154.5500"), QString("ERR"));
  // GLF answers one frequency per request and -1 at the end, then starts over.
  const QStringList expected{"GLF,01545500", "GLF,04605250", "GLF,-1", "GLF,01545500"};
  for (const QString& e : expected)
    QCOMPARE(ask(s, "GLF"), e);
  QCOMPARE(ask(s, "ULF,01545500"), QString("ULF,OK"));
  QCOMPARE(ask(s, "GLF"), QString("GLF,04605250"));
  QCOMPARE(ask(s, "GLF"), QString("GLF,-1"));
}

void TestSimScanner::receptionQueries_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<qint64>("at");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("reply");
  QTest::newRow("conventional GLG") << "BCD996T" << qint64(100) << "GLG"
                                    << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0";
  QTest::newRow("talkgroup GLG") << "BCD396T" << qint64(6000) << "GLG"
                                 << "GLG,2001,FM,0,0,Metro,Police,PD Disp,1,0";
  QTest::newRow("idle GLG") << "BCD996T" << qint64(20000) << "GLG"
                            << "GLG,,,,,,,,,";
  QTest::newRow("800XLT GLG has one more field")
      << "UBC800XLT" << qint64(100) << "GLG"
      << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0,0";
  QTest::newRow("800XLT idle GLG") << "UBC800XLT" << qint64(20000) << "GLG"
                                   << "GLG,,,,,,,,,,";
  QTest::newRow("talkgroup GID") << "BCD996T" << qint64(6000) << "GID"
                                 << "GID,MOT2,2001,0,Metro,Police,PD Disp";
  QTest::newRow("conventional GID") << "BCD996T" << qint64(100) << "GID"
                                    << "GID,,,,,,";
  QTest::newRow("P25 error rate") << "BCD396T" << qint64(6000) << "P25"
                                  << "P25,AUTO,8,7";
  QTest::newRow("P25 analogue") << "BCD396T" << qint64(100) << "P25"
                                << "P25,AUTO,8,0";
}

void TestSimScanner::receptionQueries() {
  QFETCH(QString, model);
  QFETCH(qint64, at);
  QFETCH(QString, command);
  Scanner s(profile(model));
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{conventionalHit(), talkgroupHit()}, false));
  s.setClock([at] { return at; });
  QTEST(ask(s, command), "reply");
  // In programming mode the scanner receives nothing.
  ask(s, "PRG");
  if (command == "GLG")
    QVERIFY(ask(s, command).startsWith("GLG,,,,"));
}

void TestSimScanner::statusDisplay() {
  Scanner s(profile("BCD996T"));
  ManualClock clock;
  s.setClock([&clock] { return clock.now; });
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{conventionalHit(), talkgroupHit()}, false));
  const QByteArray first = s.handle("STS");
  QList<QByteArray> f = first.split(',');
  // Display form, eight lines of text and attributes, squelch, mute and two more.
  QCOMPARE(f.size(), 1 + 1 + 16 + 4);
  QCOMPARE(f[1], QByteArray("11111111"));
  for (int line = 0; line < 8; ++line) {
    QCOMPARE(f[2 + 2 * line].size(), 16);
    QCOMPARE(f[3 + 2 * line], QByteArray()); // all normal: no attribute marks sent
  }
  QVERIFY(f[2].contains("\xAC\xAD")); // signal level 5
  QVERIFY(!f[2].contains("\x8D\x8E\x8F\x90"));
  QVERIFY(f[4].startsWith("Riverton"));
  QVERIFY(f[8].startsWith("Engine 1"));
  QVERIFY(f[10].startsWith("154.5500 NFM"));
  QCOMPARE(f[18], QByteArray("1")); // squelch open

  // HOLD shows on line 1 and keeps the scanner on the channel past its end.
  QCOMPARE(ask(s, "KEY,H,P"), QString("KEY,OK"));
  clock.now = 7000;
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains("\x8D\x8E\x8F\x90"));
  QVERIFY(f[8].startsWith("Engine 1"));
  QCOMPARE(ask(s, "KEY,H,P"), QString("KEY,OK"));

  // The display still answers with a menu open: the title underlined, the selected line
  // reversed, no reception.
  s.setMenuOpen(true);
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains("M E N U"));
  QCOMPARE(f[3], QByteArray(16, '_'));
  QCOMPARE(f[5], QByteArray(16, '*'));
  QCOMPARE(f[18], QByteArray("0"));
  ask(s, "KEY,M,P");

  // A P25 talkgroup: "P25" on line 4 from position 6 on, signal level 2.
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains('\xA7'));
  QVERIFY(f[8].indexOf("P25") >= 5);
  QVERIFY(f[10].startsWith("TGID:2001"));
}

void TestSimScanner::smallHandheldDisplay() {
  Scanner s(profile("BC246T"));
  ManualClock clock;
  s.setClock([&clock] { return clock.now; });
  s.setReceptions(
      std::make_unique<vsim::ScenarioSource>(QList<vsim::Reception>{conventionalHit()}, false));
  // The fixed-width layout the program cuts by position: 16 characters per text and
  // attribute field, then the icon rows and status fields; the last five characters are
  // not part of them.
  auto decode = [&s] {
    const QString reply = ask(s, "STS");
    const QString p = reply.mid(4);
    QStringList out{p.mid(0, 16), p.mid(17, 16), p.mid(34, 16), p.mid(51, 16)};
    out << p.mid(68, p.size() - 5 - 68).split(',');
    return out;
  };
  QStringList d = decode();
  QCOMPARE(d[0].trimmed(), QString("Fire")); // the group shows first
  QCOMPARE(d[2].trimmed(), QString("Engine 1"));
  QCOMPARE(d.size(), 4 + 5);
  QCOMPARE(d[4].size(), 15);
  QCOMPARE(d[5].size(), 17);
  QCOMPARE(d[4][0], QChar('1')); // SYS icon
  QCOMPARE(d[4][2], QChar('1')); // quick key 1
  QCOMPARE(d[7], QString("1"));  // squelch
  QCOMPARE(d[8], QString("0"));  // mute
  clock.now = 1500;
  d = decode();
  QCOMPARE(d[0].trimmed(), QString("Riverton"));
  clock.now = 9000;
  d = decode();
  QCOMPARE(d[0].trimmed(), QString("Scanning..."));
  QCOMPARE(d[7], QString("0"));
  // A looping scenario starts each pass the same way.
  s.setReceptions(
      std::make_unique<vsim::ScenarioSource>(QList<vsim::Reception>{conventionalHit()}, true));
  clock.now = 10100;
  QCOMPARE(decode()[0].trimmed(), QString("Fire"));
  clock.now = 11500;
  QCOMPARE(decode()[0].trimmed(), QString("Riverton"));
}

void TestSimScanner::quickSearchTunesUntilKey() {
  Scanner s(profile("BCD996T"));
  QCOMPARE(ask(s, "QSH,01620000,,AM,1"), QString("QSH,OK"));
  QCOMPARE(ask(s, "GLG"), QString("GLG,01620000,AM,1,0,Quick Search,,,0,0"));
  QCOMPARE(ask(s, "QSH,162.0000"), QString("ERR"));
  QCOMPARE(ask(s, "KEY,S,P"), QString("KEY,OK"));
  QCOMPARE(ask(s, "GLG"), QString("GLG,,,,,,,,,"));
  ask(s, "PRG");
  QCOMPARE(ask(s, "QSH,01620000"), QString("QSH,NG"));
}

void TestSimScanner::scanVisitsProgrammedChannels() {
  Scanner s(profile("BCD996T"));
  vsim::loadDemo(s);
  ManualClock clock;
  s.setClock([&clock] { return clock.now; });
  s.setReceptions(std::make_unique<vsim::ScanSource>(&s.memory(), 7));
  QStringList programmed;
  for (const QString& line : dump(s))
    if (line.startsWith("CIN ") || line.startsWith("TIN "))
      programmed << line.mid(4).section(',', 0, 0);
  QSet<QString> heard;
  int idle = 0;
  for (clock.now = 0; clock.now < 600000; clock.now += 250) {
    const QStringList f = ask(s, "GLG").split(',');
    if (f[1].isEmpty())
      ++idle;
    else
      heard.insert(f[7]);
  }
  QVERIFY(idle > 0);
  QVERIFY(heard.size() > 3);
  for (const QString& name : heard)
    QVERIFY2(programmed.contains(name), qPrintable(name));
  // Hold keeps the scanner on what it has.
  while (ask(s, "GLG").section(',', 1, 1).isEmpty())
    clock.now += 250;
  const QString held = ask(s, "GLG");
  ask(s, "KEY,H,P");
  clock.now += 120000;
  QCOMPARE(ask(s, "GLG"), held);
}

void TestSimScanner::scenarioFile_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("count"); // -1: rejected
  QTest::addColumn<QString>("glgAt1000");
  QTest::newRow("conventional")
      << QByteArray("# a comment\n0;5000;01545500;NFM;76;Riverton;Fire;Engine 1;1;0\n") << 1
      << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0";
  QTest::newRow("talkgroup, squelch closed")
      << QByteArray("500;2000;2001;;0;Metro;Police;PD;0;0;1;4;MP25\n") << 1
      << "GLG,2001,FM,0,0,Metro,Police,PD,0,0";
  QTest::newRow("two entries, none yet")
      << QByteArray("2000;100;01545500\n3000;100;2001\n") << 2 << "GLG,,,,,,,,,";
  QTest::newRow("missing duration") << QByteArray("0;;01545500\n") << -1 << "";
  QTest::newRow("not a number") << QByteArray("soon;100;01545500\n") << -1 << "";
  QTest::newRow("no identity") << QByteArray("0;100;\n") << -1 << "";
}

void TestSimScanner::scenarioFile() {
  QFETCH(QByteArray, text);
  QFETCH(int, count);
  QList<vsim::Reception> entries;
  QString error;
  const bool ok = vsim::ScenarioSource::parse(text, &entries, &error);
  QCOMPARE(ok, count >= 0);
  if (!ok) {
    QVERIFY(error.contains("line"));
    return;
  }
  QCOMPARE(entries.size(), count);
  Scanner s(profile("BCD996T"));
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(entries, false));
  s.setClock([] { return qint64(1000); });
  QTEST(ask(s, "GLG"), "glgAt1000");
}

void TestSimScanner::exampleScenarioParses() {
  QFile f(VANTOR_SIM_EXAMPLE_SCENARIO);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QList<vsim::Reception> entries;
  QString error;
  QVERIFY2(vsim::ScenarioSource::parse(f.readAll(), &entries, &error), qPrintable(error));
  QCOMPARE(entries.size(), 4);
  QVERIFY(entries[2].trunked());
  QVERIFY(entries[2].p25);
  QCOMPARE(entries[3].squelch, 0);
}

QTEST_GUILESS_MAIN(TestSimScanner)
#include "tst_simscanner.moc"
