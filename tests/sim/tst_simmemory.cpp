// The simulated scanner's memory: chains after creation and deletion, deleting a system
// with everything under it, a full memory, and the first level the scanner creates by itself.

#include "simfill.h"
#include "simhelpers.h"
#include "simsample.h"

#include <QtTest>

using namespace simtest;
using vsim::Scanner;

class TestSimMemory : public QObject {
  Q_OBJECT
private slots:
  void chainsAfterCreationAndDeletion();
  void deletingSystemTakesEverythingUnderIt();
  void memoryFull_data();
  void memoryFull();
  void autoCreatedFirstLevel_data();
  void autoCreatedFirstLevel();
  void talkgroupGroupsHangOffTheTrunkRecord_data();
  void talkgroupGroupsHangOffTheTrunkRecord();
};

// Where a trunked system's groups are kept: the hand-helds' system chain holds only the
// frequency group, their talkgroup groups hang off the trunk record (its group head and
// tail); the base models keep all groups there and their sites on the system.
void TestSimMemory::talkgroupGroupsHangOffTheTrunkRecord_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("hand-held") << "BCD396T";
  QTest::newRow("small hand-held") << "BC246T";
  QTest::newRow("base") << "BCD996T";
}

void TestSimMemory::talkgroupGroupsHangOffTheTrunkRecord() {
  QFETCH(QString, model);
  Scanner s(profile(model));
  const Sample x = buildSample(s);
  const auto sin = named(s, "SIN", ask(s, QString("SIN,%1").arg(x.tsys)));
  const auto trn = named(s, "TRN", ask(s, QString("TRN,%1").arg(x.tsys)));
  QCOMPARE(trn["@ghead"].toInt(), x.tgrp);
  QCOMPARE(trn["@gtail"].toInt(), x.tgrp);
  const auto tgrp = named(s, "GIN", ask(s, QString("GIN,%1").arg(x.tgrp)));
  QCOMPARE(tgrp["type"], QString("T"));
  if (s.profile().advanced()) {
    QCOMPARE(sin["@head"].toInt(), x.site);
    return;
  }
  // The system's own chain: the frequency group alone.
  const int first = sin["@head"].toInt();
  QCOMPARE(sin["@tail"].toInt(), first);
  QCOMPARE(named(s, "GIN", ask(s, QString("GIN,%1").arg(first)))["type"], QString("C"));
}

void TestSimMemory::chainsAfterCreationAndDeletion() {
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

void TestSimMemory::deletingSystemTakesEverythingUnderIt() {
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

void TestSimMemory::memoryFull_data() {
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

void TestSimMemory::memoryFull() {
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

void TestSimMemory::autoCreatedFirstLevel_data() {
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

void TestSimMemory::autoCreatedFirstLevel() {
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

QTEST_GUILESS_MAIN(TestSimMemory)
#include "tst_simmemory.moc"
