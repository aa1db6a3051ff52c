// The weather settings, the SAME groups and the tone-outs against the virtual scanner: what
// the connect's read fills, the lines written back (exactly as read where nothing changed),
// a short tone-out reply, the tone arithmetic, the weather priority in place of the full
// settings on the models that only have that, replies that land in the slot their request
// named after a broken read, and values that never become a line.

#include "featurerig.h"
#include "features/toneoutsettings.h"
#include "features/weathersettings.h"
#include "link/commandqueue.h"

#include <QtTest>

using namespace linktest;
using featuretest::groupsHeld;
using namespace std::chrono_literals;

// Registering std::optional<qint64> is what lets tones_data() use it as a column type.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The reply has 15 comma-separated fields. The tones are in tenths, so 12345 stands for 1234.5 and
// 8800 for 880, and the last field is the record flag. The log's "cnt 14" counts the fields after
// the command word.
const QString kFireReply = "TON,1,Fire,01545000,FM,0,2,1,3,12345,,8800,,,1";

// Adds shortcuts to the two settings objects owned by the connected core.
struct Rig : featuretest::Rig {
  using featuretest::Rig::Rig;
  WeatherSettings& weather() { return c.core.weatherSettings(); }
  ToneOutSettings& toneOuts() { return c.core.toneOutSettings(); }
};

} // namespace

class TestWeather : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void toneOutRoundTrip();
  void shortToneOutReplyIsPadded();
  void tones_data();
  void tones();
  void weatherRoundTrip_data();
  void weatherRoundTrip();
  void groupsLandInTheirSlotsAfterABrokenRead();
  void invalidValuesQueueNothing();
  void notConnectedSendsNothingButKeepsTheRows();
};

// Reads slot 1 and checks each field, with the tones turned into display form. It then writes all
// ten entries back unchanged and checks that every scanner slot from 0 to 9 still holds what it
// held before, and that no prompt was shown.
void TestWeather::toneOutRoundTrip() {
  Rig r("BCD996T");
  r.program(kFireReply);
  QVERIFY(r.connect());
  const TVTToneOut& fire = r.toneOuts().entries()[1];
  QCOMPARE(fire.Name, "Fire");
  QCOMPARE(fire.Frequency, "01545000");
  QCOMPARE(fire.Modulation, "FM");
  QCOMPARE(fire.Delay, 2);
  QCOMPARE(fire.Alert, 1);
  QCOMPARE(fire.AlertLevel, 3);
  QCOMPARE(fire.ToneA, "1234.5");
  QCOMPARE(fire.ToneB, "880");
  QCOMPARE(fire.Record, 1);
  QVERIFY(r.c.logged().contains("tone index 1 (cnt 14)"));

  const QStringList before = [&] {
    QStringList out;
    for (int n = 0; n <= 9; ++n)
      out << r.sim().setting("TON", n);
    return out;
  }();
  r.received.clear();
  QVERIFY(r.toneOuts().write(r.toneOuts().entries()));
  QVERIFY(r.settle());
  const QStringList written = r.receivedOf("TON");
  QCOMPARE(written.size(), 10);
  // Writing starts with slot 0, so entry 0 goes out first.
  QCOMPARE(written.first().section(',', 0, 1), "TON,0");
  QCOMPARE(written[1], kFireReply);
  for (int n = 0; n <= 9; ++n)
    QCOMPARE(r.sim().setting("TON", n), before[n]);
  QCOMPARE(r.c.prompter.texts(), QStringList());
}

void TestWeather::shortToneOutReplyIsPadded() {
  // A firmware whose reply stops before the record flag.
  vsim::Faults faults;
  // chopped(2) removes ",1" and leaves 14 fields, so the log reports "cnt 13".
  faults.answerOn.insert("TON,1", kFireReply.chopped(2));
  Rig r("BCD996T", faults);
  QVERIFY(r.connect());
  QVERIFY(r.c.logged().contains("tone index 1 (cnt 13)"));
  // The record flag missing from the reply reads as 0. On the write it is sent back as a trailing
  // ",0", so the line has its full field count again.
  QCOMPARE(r.toneOuts().entries()[1].Record, 0);
  QCOMPARE(r.toneOuts().entries()[1].ToneB, "880");
  r.received.clear();
  QVERIFY(r.toneOuts().write(r.toneOuts().entries()));
  QVERIFY(r.settle());
  QCOMPARE(r.receivedOf("TON").value(1), "TON,1,Fire,01545000,FM,0,2,1,3,12345,,8800,,,0");
}

// tenthsOf rounds to the nearest tenth, so "1234.56" gives 12345.6 and then 12346. Empty or
// non-numeric text gives 0, and a negative value gives no value at all. toneFromTenths divides by
// ten and drops a trailing ".0", so "8800" becomes "880", while "", "abc" and "0" all show as "0".
void TestWeather::tones_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<std::optional<qint64>>("tenths");
  QTest::addColumn<QString>("scannerTenths");
  QTest::addColumn<QString>("shown");
  QTest::newRow("one decimal") << "1234.5" << std::optional<qint64>(12345) << "12345"
                               << "1234.5";
  QTest::newRow("whole") << "880" << std::optional<qint64>(8800) << "8800"
                         << "880";
  QTest::newRow("two decimals round") << "1234.56" << std::optional<qint64>(12346) << "12346"
                                      << "1234.6";
  QTest::newRow("empty") << "" << std::optional<qint64>(0) << ""
                         << "0";
  QTest::newRow("no number") << "abc" << std::optional<qint64>(0) << "abc"
                             << "0";
  QTest::newRow("below zero") << "-5" << std::optional<qint64>() << "0"
                              << "0";
}

void TestWeather::tones() {
  QFETCH(QString, typed);
  QFETCH(QString, scannerTenths);
  // QTEST reads the "tenths" and "shown" columns by name, which is why only the other two columns
  // are fetched.
  QTEST(toneout::tenthsOf(typed), "tenths");
  QTEST(toneout::toneFromTenths(scannerTenths), "shown");
}

// Models with the full weather settings use WXS with four fields, and the priority-only models use
// WPR with a single flag.
void TestWeather::weatherRoundTrip_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("settingsCode");
  QTest::addColumn<QString>("written");
  QTest::newRow("base") << "BCD996T"
                        << "WXS"
                        << "WXS,5,1,1,0";
  QTest::newRow("hand-held") << "BCD396T"
                             << "WXS"
                             << "WXS,5,1,1,0";
  QTest::newRow("hand-held with the weather priority only") << "UBC246T"
                                                            << "WPR"
                                                            << "WPR,1";
  QTest::newRow("small hand-held") << "BC246T"
                                   << "WPR"
                                   << "WPR,1";
}

void TestWeather::weatherRoundTrip() {
  QFETCH(QString, model);
  QFETCH(QString, settingsCode);
  Rig r(model);
  // The group is written as a name and eight FIPS fields: two are filled and six are left empty by
  // the six commas.
  r.program("SGP,2,Metro,048113,048439" + QString(6, ','));
  QVERIFY(r.connect());
  // The connect's read asks for the settings the model has, and nothing else.
  const QString other = settingsCode == "WXS" ? "WPR" : "WXS";
  QCOMPARE(r.receivedOf(other), QStringList());
  QCOMPARE(r.receivedOf(settingsCode), QStringList{settingsCode});
  WeatherSettings& w = r.weather();
  QCOMPARE(w.priorityOnly(), settingsCode == "WPR");
  QCOMPARE(w.groups()[1].Name, "Metro");
  QCOMPARE(w.groups()[1].FIPS[1], "048439");
  QVERIFY(r.c.logged().contains("gotWeather(): SAME index 2, grp Metro"));
  QVERIFY(r.c.logged().contains("gotWeather(): Reset to 0"));

  // Refresh asks again, in programming mode.
  r.received.clear();
  // A refresh wraps its requests in PRG and EPG: first the model's settings command, then SGP 1 to
  // 5 in order.
  QVERIFY(w.read());
  QVERIFY(r.settle());
  QCOMPARE(r.received,
           QStringList({"PRG", settingsCode, "SGP,1", "SGP,2", "SGP,3", "SGP,4", "SGP,5", "EPG"}));

  WeatherOptions o = w.options();
  o.delay = "5";
  o.attenuation = true;
  // With delay 5, attenuation on and priority on, a full-settings model is sent "WXS,5,1,1,0". A
  // priority-only model gets just "WPR,1".
  o.priority = true;
  WeatherSettings::Groups groups = w.groups();
  groups[1].Name = "Metro North";
  const QStringList before = groupsHeld(r.sim());
  r.received.clear();
  QVERIFY(w.write(o, groups));
  QVERIFY(r.settle());
  // received[0] is PRG, so the settings line is the second one queued.
  QTEST(r.received.value(1), "written");
  // Name and eight codes each; an empty field leaves the scanner's value.
  const QString none(9, ',');
  QCOMPARE(r.received.mid(2),
           QStringList({"SGP,1" + none, "SGP,2,Metro North,048113,048439" + QString(6, ','),
                        "SGP,3" + none, "SGP,4" + none, "SGP,5" + none, "EPG"}));
  // Only slot 2 changes on the scanner. The other groups were sent with empty fields, so they keep
  // what they held.
  QStringList expected = before;
  expected[1] = "Metro North,048113,048439" + QString(6, ',');
  QCOMPARE(groupsHeld(r.sim()), expected);
  QCOMPARE(r.sim().setting(settingsCode), settingsCode == "WPR" ? "1" : "5,1,1,0");
  QCOMPARE(r.c.prompter.texts(), QStringList());
}

void TestWeather::groupsLandInTheirSlotsAfterABrokenRead() {
  Rig r("BC246T");
  // Groups are 1-based in these helpers and 0-based in groups(). rename() writes group n as
  // "<stem> n" with first FIPS code "04811n" and seven empty codes.
  const auto name = [&r](int n) { return r.weather().groups()[size_t(n - 1)].Name; };
  const auto rename = [&r](const QString& stem) {
    for (int n = 1; n <= 5; ++n)
      r.program(QString("SGP,%1,%2 %1,04811%1").arg(n).arg(stem) + QString(7, ','));
  };
  rename("Zone");
  QVERIFY(r.connect());
  QCOMPARE(name(3), "Zone 3");
  // The scanner's groups change; a refresh goes silent after the second group and the link
  // is given up on.
  rename("Area");
  // A short reply timeout makes the silent scanner cost the link quickly, so the waitUntil below
  // does not run into its 30-second limit.
  r.c.core.link().setReplyTimeout(300);
  vsim::Faults silent;
  silent.silentAfter = r.scanner.session.commandCount() + 4; // PRG, WPR, SGP,1, SGP,2
  r.scanner.session.setFaults(silent);
  QVERIFY(r.weather().read());
  QVERIFY(waitUntil([&] { return !r.c.core.link().radioConnected(); }, 30s));
  // Groups 1 and 2 take the new names. Groups 3 and 5 keep the old ones: the broken read leaves
  // slots it never got a reply for as they were, and shifts nothing.
  QCOMPARE(QStringList({name(1), name(2), name(3), name(5)}),
           QStringList({"Area 1", "Area 2", "Zone 3", "Zone 5"}));
  r.scanner.session.setFaults({});
  r.c.prompter.reset();
  // After reconnecting, a full read must place each reply in the slot its request named, so slot n
  // holds "Area n" with index n and code "04811n".
  QVERIFY(r.connect());
  QVERIFY(r.weather().read());
  QVERIFY(r.settle());
  for (int n = 1; n <= 5; ++n) {
    QCOMPARE(r.weather().groups()[size_t(n - 1)].Index, n);
    QCOMPARE(name(n), QString("Area %1").arg(n));
    QCOMPARE(r.weather().groups()[size_t(n - 1)].FIPS[0], QString("04811%1").arg(n));
  }
}

void TestWeather::invalidValuesQueueNothing() {
  Rig r("BCD996T");
  QVERIFY(r.connect());
  QStringList queued;
  // Every line queued on the link is collected, so the final check proves that no refused write
  // sent anything.
  QObject::connect(&r.c.core.link(), &ScannerLink::commandQueued,
                   [&](const QString& line) { queued << line; });
  WeatherSettings& w = r.weather();
  WeatherSettings::Groups groups = w.groups();
  // A five-digit code is refused. Group index 2 and code index 4 are reported 1-based, as "group
  // 3" and "code 5".
  groups[2].FIPS[4] = "48113";
  QVERIFY(!w.write(w.options(), groups));
  QCOMPARE(w.refusal(),
           "SAME group 3 cannot be written: FIPS code 5 (\"48113\") is not six digits.");
  groups[2].FIPS[4] = "04811x";
  QVERIFY(!w.write(w.options(), groups));
  WeatherOptions o = w.options();
  o.delay = "soon";
  QVERIFY(!w.write(o, w.groups()));
  QVERIFY(w.refusal().startsWith("The weather settings cannot be written: delay time"));

  ToneOutSettings& t = r.toneOuts();
  ToneOutSettings::Entries entries = t.entries();
  entries[4].Frequency = "0154,EPG";
  QVERIFY(!t.write(entries));
  QVERIFY(t.refusal().startsWith("Tone-out 4 cannot be written: frequency"));
  entries = t.entries();
  // Entry 0 is reported as "Tone-out 10", while entry 4 above is reported as 4.
  entries[0].ToneB = "-12";
  QVERIFY(!t.write(entries));
  QVERIFY(t.refusal().startsWith("Tone-out 10 cannot be written: tone B"));
  entries = t.entries();
  entries[7].Modulation = "WFM";
  QVERIFY(!t.write(entries));
  QCOMPARE(queued, QStringList());

  // A name cannot carry a separator into the line.
  groups = w.groups();
  groups[0].Name = "Zone,EPG";
  QVERIFY(w.write(w.options(), groups));
  QVERIFY(r.settle());
  // The comma is dropped from the name, so the write goes through and stores "ZoneEPG" in the
  // first field.
  QCOMPARE(r.sim().setting("SGP", 1).section(',', 0, 0), "ZoneEPG");
}

// Without a connected scanner, write() and read() both return false with the same refusal. The
// edited rows stay in entries() all the same.
void TestWeather::notConnectedSendsNothingButKeepsTheRows() {
  Core c;
  ToneOutSettings& t = c.core.toneOutSettings();
  ToneOutSettings::Entries entries = t.entries();
  entries[3].Name = "Station 3";
  entries[3].ToneA = "600.7";
  QVERIFY(!t.write(entries));
  QCOMPARE(t.refusal(), "The scanner is not connected.");
  QCOMPARE(t.entries()[3].Name, "Station 3");
  QVERIFY(!c.core.weatherSettings().read());
  QCOMPARE(c.core.weatherSettings().refusal(), "The scanner is not connected.");
}

QTEST_MAIN(TestWeather)
#include "tst_weather.moc"
