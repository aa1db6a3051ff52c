// The simulated scanner's receptions: the reception queries of every family, the status
// display of the base models and of the small hand-helds, quick search, the scan over the
// programmed channels, and the scenario files that script receptions.

#include "simfill.h"
#include "simhelpers.h"

#include <QtTest>

using namespace simtest;
using vsim::Scanner;

namespace {

// A scenario clock the tests move by hand.
struct ManualClock {
  // Milliseconds; the scanner reads it through the lambda each time it needs the time.
  qint64 now = 0;
};

// A conventional reception from 0 to 5000 ms with three names, tone 76, signal level 5 and quick
// key 1.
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

// A P25 talkgroup reception that starts exactly where the conventional one ends, 5000 to 10000 ms.
// It has a talkgroup ID instead of a frequency, error rate 7 and signal level 2.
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

class TestSimReception : public QObject {
  Q_OBJECT
private slots:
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

void TestSimReception::receptionQueries_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<qint64>("at");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("reply");
  // Each row picks a moment in the scenario: 100 ms falls inside the conventional hit, 6000 inside
  // the talkgroup hit, and 20000 lies past both, which end at 10000, so the scanner is idle.
  QTest::newRow("conventional GLG") << "BCD996T" << qint64(100) << "GLG"
                                    << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0";
  QTest::newRow("talkgroup GLG") << "BCD396T" << qint64(6000) << "GLG"
                                 << "GLG,2001,FM,0,0,Metro,Police,PD Disp,1,0";
  QTest::newRow("idle GLG") << "BCD996T" << qint64(20000) << "GLG"
                            << "GLG,,,,,,,,,";
  // The UBC800XLT's GLG reply carries one field more than the other families' replies, both while
  // receiving and while idle.
  QTest::newRow("800XLT GLG has one more field")
      << "UBC800XLT" << qint64(100) << "GLG"
      << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0,0";
  QTest::newRow("800XLT idle GLG") << "UBC800XLT" << qint64(20000) << "GLG"
                                   << "GLG,,,,,,,,,,";
  QTest::newRow("talkgroup GID") << "BCD996T" << qint64(6000) << "GID"
                                 << "GID,MOT2,2001,0,Metro,Police,PD Disp";
  // GID describes only talkgroup receptions, so during a conventional hit all its fields are
  // empty.
  QTest::newRow("conventional GID") << "BCD996T" << qint64(100) << "GID"
                                    << "GID,,,,,,";
  // The third P25 field follows the reception's error rate: 7 on the P25 talkgroup, 0 on the
  // analogue channel.
  QTest::newRow("P25 error rate") << "BCD396T" << qint64(6000) << "P25"
                                  << "P25,AUTO,8,7";
  QTest::newRow("P25 analogue") << "BCD396T" << qint64(100) << "P25"
                                << "P25,AUTO,8,0";
}

void TestSimReception::receptionQueries() {
  QFETCH(QString, model);
  QFETCH(qint64, at);
  QFETCH(QString, command);
  Scanner s(profile(model));
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{conventionalHit(), talkgroupHit()}, false));
  // The clock stays fixed at the row's moment for the whole test.
  s.setClock([at] { return at; });
  QTEST(ask(s, command), "reply");
  // In programming mode the scanner receives nothing.
  ask(s, "PRG");
  // Only GLG is checked in programming mode, since the other queries answer in other forms there.
  if (command == "GLG")
    QVERIFY(ask(s, command).startsWith("GLG,,,,"));
}

void TestSimReception::statusDisplay() {
  Scanner s(profile("BCD996T"));
  ManualClock clock;
  s.setClock([&clock] { return clock.now; });
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(
      QList<vsim::Reception>{conventionalHit(), talkgroupHit()}, false));
  // At time 0 the conventional hit is on the air.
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
  // The eight-digit frequency 01545500 is shown on the display as 154.5500 followed by the
  // modulation.
  QVERIFY(f[10].startsWith("154.5500 NFM"));
  QCOMPARE(f[18], QByteArray("1")); // squelch open

  // HOLD shows on line 1 and keeps the scanner on the channel past its end.
  QCOMPARE(ask(s, "KEY,H,P"), QString("KEY,OK"));
  clock.now = 7000;
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains("\x8D\x8E\x8F\x90"));
  QVERIFY(f[8].startsWith("Engine 1"));
  // A second press of H releases the hold.
  QCOMPARE(ask(s, "KEY,H,P"), QString("KEY,OK"));

  // The display still answers with a menu open: the title underlined, the selected line
  // reversed, no reception.
  s.setMenuOpen(true);
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains("M E N U"));
  QCOMPARE(f[3], QByteArray(16, '_'));
  QCOMPARE(f[5], QByteArray(16, '*'));
  // With the menu open the squelch field reads 0.
  QCOMPARE(f[18], QByteArray("0"));
  // The M key closes the menu. The clock is still at 7000, so the next read shows the talkgroup
  // hit that the hold had kept off the display.
  ask(s, "KEY,M,P");

  // A P25 talkgroup: "P25" on line 4 from position 6 on, signal level 2.
  f = s.handle("STS").split(',');
  QVERIFY(f[2].contains('\xA7'));
  // indexOf counts from 0, so an index of 5 or more is position 6 or later.
  QVERIFY(f[8].indexOf("P25") >= 5);
  QVERIFY(f[10].startsWith("TGID:2001"));
}

void TestSimReception::smallHandheldDisplay() {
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
    // Drops the leading "STS,".
    const QString p = reply.mid(4);
    // Each 16-character field is followed by one separator, so the fields begin at 0, 17, 34 and
    // 51, and the comma-separated rest begins at 68.
    QStringList out{p.mid(0, 16), p.mid(17, 16), p.mid(34, 16), p.mid(51, 16)};
    out << p.mid(68, p.size() - 5 - 68).split(',');
    return out;
  };
  QStringList d = decode();
  QCOMPARE(d[0].trimmed(), QString("Fire")); // the group shows first
  QCOMPARE(d[2].trimmed(), QString("Engine 1"));
  // Four text fields plus five comma-separated status fields.
  QCOMPARE(d.size(), 4 + 5);
  QCOMPARE(d[4].size(), 15);
  QCOMPARE(d[5].size(), 17);
  QCOMPARE(d[4][0], QChar('1')); // SYS icon
  QCOMPARE(d[4][2], QChar('1')); // quick key 1
  QCOMPARE(d[7], QString("1"));  // squelch
  QCOMPARE(d[8], QString("0"));  // mute
  // At 1500 ms the first line has changed from the group name to the system name, so the small
  // display takes the names in turn as time passes.
  clock.now = 1500;
  d = decode();
  QCOMPARE(d[0].trimmed(), QString("Riverton"));
  // 9000 ms is past the single hit's end at 5000, so the scanner shows it is scanning and the
  // squelch has closed.
  clock.now = 9000;
  d = decode();
  QCOMPARE(d[0].trimmed(), QString("Scanning..."));
  QCOMPARE(d[7], QString("0"));
  // A looping scenario starts each pass the same way.
  s.setReceptions(
      std::make_unique<vsim::ScenarioSource>(QList<vsim::Reception>{conventionalHit()}, true));
  // With looping on, 10100 and 11500 show what 100 and 1500 showed in the first pass.
  clock.now = 10100;
  QCOMPARE(decode()[0].trimmed(), QString("Fire"));
  clock.now = 11500;
  QCOMPARE(decode()[0].trimmed(), QString("Riverton"));
}

void TestSimReception::quickSearchTunesUntilKey() {
  Scanner s(profile("BCD996T"));
  // QSH takes the frequency in the eight-digit form. GLG then reports that frequency under the
  // name "Quick Search".
  QCOMPARE(ask(s, "QSH,01620000,,AM,1"), QString("QSH,OK"));
  QCOMPARE(ask(s, "GLG"), QString("GLG,01620000,AM,1,0,Quick Search,,,0,0"));
  // The dotted form of the frequency is refused outright.
  QCOMPARE(ask(s, "QSH,162.0000"), QString("ERR"));
  // The S key ends the quick search, so GLG goes idle.
  QCOMPARE(ask(s, "KEY,S,P"), QString("KEY,OK"));
  QCOMPARE(ask(s, "GLG"), QString("GLG,,,,,,,,,"));
  ask(s, "PRG");
  // In programming mode quick search is refused with NG, not ERR.
  QCOMPARE(ask(s, "QSH,01620000"), QString("QSH,NG"));
}

void TestSimReception::scanVisitsProgrammedChannels() {
  Scanner s(profile("BCD996T"));
  vsim::loadDemo(s);
  ManualClock clock;
  s.setClock([&clock] { return clock.now; });
  // The scan source draws its receptions from the scanner's own memory, so anything it plays must
  // be programmed.
  s.setReceptions(std::make_unique<vsim::ScanSource>(&s.memory(), 7));
  QStringList programmed;
  for (const QString& line : dump(s))
    if (line.startsWith("CIN ") || line.startsWith("TIN "))
      programmed << line.mid(4).section(',', 0, 0);
  QSet<QString> heard;
  int idle = 0;
  // Ten minutes of simulated time in 250 ms steps: 2400 GLG polls.
  for (clock.now = 0; clock.now < 600000; clock.now += 250) {
    const QStringList f = ask(s, "GLG").split(',');
    // An empty frequency field means nothing is being received at that moment.
    if (f[1].isEmpty())
      ++idle;
    else
      heard.insert(f[7]);
  }
  QVERIFY(idle > 0);
  // More than three different names heard, together with idle moments, shows the scan moves
  // between channels and pauses between them.
  QVERIFY(heard.size() > 3);
  for (const QString& name : heard)
    QVERIFY2(programmed.contains(name), qPrintable(name));
  // Hold keeps the scanner on what it has.
  while (ask(s, "GLG").section(',', 1, 1).isEmpty())
    clock.now += 250;
  const QString held = ask(s, "GLG");
  ask(s, "KEY,H,P");
  // Two minutes later GLG still gives exactly the same reply.
  clock.now += 120000;
  QCOMPARE(ask(s, "GLG"), held);
}

void TestSimReception::scenarioFile_data() {
  QTest::addColumn<QByteArray>("text");
  // Fields are separated by semicolons: start, duration, frequency or talkgroup ID, then the
  // optional rest. Lines starting with # are skipped.
  QTest::addColumn<int>("count"); // -1: rejected
  QTest::addColumn<QString>("glgAt1000");
  QTest::newRow("conventional")
      << QByteArray("# a comment\n0;5000;01545500;NFM;76;Riverton;Fire;Engine 1;1;0\n") << 1
      << "GLG,01545500,NFM,0,76,Riverton,Fire,Engine 1,1,0";
  // Starts at 500 ms, so it is on the air at 1000. Its ninth field, squelch, is 0, and GLG shows
  // that 0.
  QTest::newRow("talkgroup, squelch closed")
      << QByteArray("500;2000;2001;;0;Metro;Police;PD;0;0;1;4;MP25\n") << 1
      << "GLG,2001,FM,0,0,Metro,Police,PD,0,0";
  // Both entries start after 1000 ms, so GLG at 1000 is idle even though the file parsed.
  QTest::newRow("two entries, none yet")
      << QByteArray("2000;100;01545500\n3000;100;2001\n") << 2 << "GLG,,,,,,,,,";
  // A missing duration, a start that is not a number, or an empty identity each rejects the whole
  // file.
  QTest::newRow("missing duration") << QByteArray("0;;01545500\n") << -1 << "";
  QTest::newRow("not a number") << QByteArray("soon;100;01545500\n") << -1 << "";
  QTest::newRow("no identity") << QByteArray("0;100;\n") << -1 << "";
}

void TestSimReception::scenarioFile() {
  QFETCH(QByteArray, text);
  QFETCH(int, count);
  QList<vsim::Reception> entries;
  QString error;
  const bool ok = vsim::ScenarioSource::parse(text, &entries, &error);
  QCOMPARE(ok, count >= 0);
  if (!ok) {
    // The error message names the line at fault.
    QVERIFY(error.contains("line"));
    return;
  }
  QCOMPARE(entries.size(), count);
  Scanner s(profile("BCD996T"));
  s.setReceptions(std::make_unique<vsim::ScenarioSource>(entries, false));
  // Every row is judged at the same moment, 1000 ms.
  s.setClock([] { return qint64(1000); });
  QTEST(ask(s, "GLG"), "glgAt1000");
}

void TestSimReception::exampleScenarioParses() {
  QFile f(VANTOR_SIM_EXAMPLE_SCENARIO);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QList<vsim::Reception> entries;
  QString error;
  QVERIFY2(vsim::ScenarioSource::parse(f.readAll(), &entries, &error), qPrintable(error));
  QCOMPARE(entries.size(), 4);
  // The third entry is a trunked P25 reception and the fourth has its squelch at 0; the example
  // file must keep this shape for these checks to hold.
  QVERIFY(entries[2].trunked());
  QVERIFY(entries[2].p25);
  QCOMPARE(entries[3].squelch, 0);
}

QTEST_GUILESS_MAIN(TestSimReception)
#include "tst_simreception.moc"
