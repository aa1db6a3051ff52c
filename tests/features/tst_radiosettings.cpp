// The general settings against the virtual scanner of three families: the full settings
// read in its order and what it stores, the settings write, the global lockout list; and
// the battery formulas with their thresholds and warning.

#include "features/radiosettings.h"
#include "link/linklease.h"
#include "link/systemtailprobe.h"
#include "linkfixture.h"
#include "model/modelcapabilities.h"
#include "simfill.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// The reply codes of the lines received, in order.
QStringList replyCodes(const QList<QByteArray>& lines) {
  // Keeps the text before the first comma of each trimmed line, e.g. "KBP,7" gives "KBP" and a
  // bare "ERR" gives "ERR".
  QStringList out;
  for (const QByteArray& l : lines)
    out << QString::fromLatin1(l.trimmed()).section(QLatin1Char(','), 0, 0);
  return out;
}

struct Rig {
  explicit Rig(const QString& model) : Rig(profile(model)) {}
  explicit Rig(const vsim::Profile& p) : scanner(p) { c.useSerial(scanner.device()); }
  RadioSettings& settings() { return c.core.radioSettings(); }
  bool connectAndSettle() {
    if (!c.core.link().connectScanner())
      return false;
    // Connecting only starts the link. The rig waits up to 20 s for the radio to answer, then for
    // all follow-up work to finish.
    return waitUntil([&] { return c.core.link().radioConnected(); }, 20s) && settle();
  }
  bool settle() {
    return waitUntil(
        [&] {
          // Settled means no settings read running, a queue that exists and is idle, no tail probe
          // active and the link lease released. Checking only the queue would miss work that
          // starts after it empties.
          return !settings().reading() && c.core.link().queue() &&
                 c.core.link().queue()->isIdle() &&
                 !c.core.radioSettings().tailProbe().isActive() && !c.core.link().lease().isHeld();
        },
        20s);
  }
  PtyScanner scanner;
  Core c;
};

// One model from each of the three families, so each data-driven test runs once per family.
void addModels() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced BCD996T") << "BCD996T";
  QTest::newRow("basic BCD396T") << "BCD396T";
  QTest::newRow("small SC230") << "SC230";
}

} // namespace

class TestRadioSettings : public QObject {
  Q_OBJECT
private slots:
  void battery_data();
  void battery();
  void voltageText_data();
  void voltageText();
  void centred_data();
  void centred();
  void connectReadsEverything_data() { addModels(); }
  void connectReadsEverything();
  void writeChangesTheScanner_data() { addModels(); }
  void writeChangesTheScanner();
  void lockoutsAddAndRemove_data() { addModels(); }
  void lockoutsAddAndRemove();
  void lockoutReadRefused();
  void memoryInStatusBar();
  void pollsAndRefresh_data() { addModels(); }
  void pollsAndRefresh();
  void nothingSentWhileDisconnected();
};

void TestRadioSettings::battery_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<int>("raw");
  QTest::addColumn<bool>("warningOff");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("low");
  QTest::addColumn<bool>("warn");
  const int basic = BasicHandheld, adv = AdvancedBase;
  // Labels are the voltage text plus "v". With the warning off, low still holds but warn is
  // cleared and the "BATTERY LOW" wrapper is dropped.
  QTest::newRow("basic full") << "BCD396T" << basic << 640 << false << "4v" << false << false;
  QTest::newRow("basic low") << "BCD396T" << basic << 500 << false << "BATTERY LOW (3.13v)" << true
                             << true;
  QTest::newRow("basic low, warning off")
      << "BCD396T" << basic << 500 << true << "3.13v" << true << false;
  // 3.5 V is 559.5 raw: 560 is not low, 559 is.
  QTest::newRow("basic at threshold")
      << "BCD396T" << basic << 560 << false << "3.5v" << false << false;
  QTest::newRow("basic just below")
      << "BCD396T" << basic << 559 << false << "BATTERY LOW (3.5v)" << true << true;
  // SC230, BC246T and USC230 use a different raw scale from the BCD396T: 120 gives 2.35 V and 100
  // gives 1.96 V. On USC230, 102 gives exactly 2 V and is not low.
  QTest::newRow("SC230 fine") << "SC230" << basic << 120 << false << "2.35v" << false << false;
  QTest::newRow("BC246T low") << "BC246T" << basic << 100 << false << "BATTERY LOW (1.96v)" << true
                              << true;
  QTest::newRow("USC230 at threshold")
      << "USC230" << basic << 102 << false << "2v" << false << false;
  // The advanced base set reports no battery, so any raw value gives "N/A" and neither flag.
  QTest::newRow("advanced") << "BCD996T" << adv << 500 << false << "N/A" << false << false;
}

void TestRadioSettings::battery() {
  QFETCH(QString, model);
  QFETCH(int, commandSet);
  QFETCH(int, raw);
  QFETCH(bool, warningOff);
  const BatteryReading r =
      RadioSettings::batteryReading(capabilitiesOf(model), commandSet, raw, warningOff);
  QTEST(r.labelText, "label");
  QTEST(r.low, "low");
  QTEST(r.warn, "warn");
}

void TestRadioSettings::voltageText_data() {
  QTest::addColumn<double>("volts");
  QTest::addColumn<QString>("text");
  // Volts are rounded to two decimals and trailing zeros are dropped, as is a leading zero ("0.5"
  // becomes ".5"). Zero stays "0".
  QTest::newRow("whole") << 4.0039 << "4";
  QTest::newRow("rounded up") << 3.1281 << "3.13";
  QTest::newRow("one decimal") << 3.5002 << "3.5";
  QTest::newRow("below one") << 0.5 << ".5";
  QTest::newRow("ten") << 12.345 << "12.35";
  QTest::newRow("zero") << 0.0 << "0";
}

void TestRadioSettings::voltageText() {
  QFETCH(double, volts);
  QTEST(RadioSettings::voltageText(volts), "text");
}

void TestRadioSettings::centred_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("out");
  // Lines are trimmed, then padded to 16 characters. "SCANNER" leaves 9 spaces, 4 before and 5
  // after, so the odd space goes to the right.
  QTest::newRow("word") << "SCANNER"
                        << "    SCANNER    ";
  QTest::newRow("trimmed") << "  AB  "
                           << "       AB       ";
  QTest::newRow("full") << "0123456789ABCDEF"
                        << "0123456789ABCDEF";
  // An empty line becomes sixteen spaces.
  QTest::newRow("empty") << "" << QString(8, ' ') + QString(8, ' ');
}

void TestRadioSettings::centred() {
  QFETCH(QString, line);
  QTEST(RadioSettings::centred(line), "out");
}

void TestRadioSettings::connectReadsEverything() {
  QFETCH(QString, model);
  Rig rig(model);
  // The settings are made in the scanner before connecting, inside programming mode, so the
  // connect must read them back.
  rig.scanner.scanner.handle("PRG");
  rig.scanner.scanner.handle("KBP,7");
  // The SC230 takes two opening lines and the others four, so the empty fields fill out the longer
  // form.
  rig.scanner.scanner.handle(model == "SC230" ? "OMS,HELLO,WORLD" : "OMS,HELLO,WORLD,,");
  rig.scanner.scanner.handle("PRI,1");
  rig.scanner.scanner.handle("LOF,01625000");
  rig.scanner.scanner.handle("EPG");
  QVERIFY(rig.connectAndSettle());

  const QStringList codes = replyCodes(rig.c.lines);
  // The settings read opens programming mode, so the line before the first BSV must be PRG.
  const int start = codes.indexOf("BSV");
  QVERIFY(start > 0);
  QCOMPARE(codes.at(start - 1), "PRG");
  // The small hand-helds have no automatic gain and refuse its query.
  const QString agv = model == "SC230" ? "ERR" : "AGV";
  QCOMPARE(codes.mid(start, 6), QStringList({"BSV", "KBP", "OMS", "PRI", "MEM", agv}));
  // The slot reads, then the lockout list, then the tail probe, and programming mode left.
  const int glf = codes.indexOf("GLF");
  const int sit = codes.indexOf("SIT");
  const int csp = codes.indexOf("CSP");
  QVERIFY(csp > start);
  // The small hand-helds have no tone-outs.
  QCOMPARE(codes.contains("TON"), model != "SC230");
  if (codes.contains("TON"))
    QVERIFY(codes.indexOf("TON") > start && csp > codes.lastIndexOf("TON"));
  // The checks pin the order of the connect sequence: slot reads, then the lockout list, then SIT,
  // and EPG last, which leaves programming mode.
  QVERIFY(codes.lastIndexOf("SSP") > codes.lastIndexOf("CSP"));
  QVERIFY(codes.lastIndexOf("BBS") < glf);
  QVERIFY2(glf > 0 && sit > codes.lastIndexOf("GLF"), qPrintable(codes.join(" ")));
  QCOMPARE(codes.last(), "EPG");
  QVERIFY(!rig.scanner.scanner.programming());
  // P25 is only queried on models whose name contains "96", and BLT is queried on every model but
  // the BCD996T.
  QCOMPARE(codes.contains("P25"), model.contains("96"));
  QCOMPARE(codes.contains("BLT"), model != "BCD996T");

  const RadioSettingsValues v = rig.settings().values();
  QCOMPARE(v.beepItem, 7);
  QVERIFY(v.priorityMode);
  QCOMPARE(v.openingLines.size(), model == "SC230" ? 2 : 4);
  QCOMPARE(v.openingLines.value(0), "HELLO");
  QCOMPARE(v.openingLines.value(1), "WORLD");
  QCOMPARE(rig.settings().lockouts(), QStringList{"01625000"});
  // Slot tables for CSP and BBS are cached for later use, except on the SC230, which need not have
  // them.
  QVERIFY(!rig.c.core.dispatcher().cache().slotTable("CSP").isEmpty() || model == "SC230");
  QVERIFY(!rig.c.core.dispatcher().cache().slotTable("BBS").isEmpty() || model == "SC230");
  // The battery was asked once.
  QVERIFY(codes.contains("BAV"));
}

void TestRadioSettings::writeChangesTheScanner() {
  QFETCH(QString, model);
  Rig rig(model);
  QVERIFY(rig.connectAndSettle());
  RadioSettingsValues v = rig.settings().values();
  // Item indexes are not the scanner's values: beep item 16 is sent as "99" and backlight item 3
  // as "KY".
  v.beepItem = 16;
  v.priorityMode = true;
  v.batterySave = true;
  v.openingLines[0] = RadioSettings::centred("SCANNER");
  v.backlightItem = 3;
  QVERIFY(rig.settings().write(v));
  QVERIFY(rig.settle());
  vsim::Scanner& s = rig.scanner.scanner;
  QCOMPARE(s.setting("KBP"), "99");
  QCOMPARE(s.setting("PRI"), "1");
  QCOMPARE(s.setting("BSV"), "1");
  // The centred line is sent padded with its spaces intact, followed by the remaining lines after
  // the comma.
  QVERIFY(s.setting("OMS").startsWith("    SCANNER    ,"));
  if (model != "BCD996T")
    QCOMPARE(s.setting("BLT"), "KY");
  QVERIFY(!s.programming());
  // The read after the write shows the written values.
  const RadioSettingsValues back = rig.settings().values();
  QCOMPARE(back.beepItem, 16);
  QVERIFY(back.batterySave);
  QCOMPARE(back.openingLines.value(0), "    SCANNER    ");
  if (model != "BCD996T")
    QCOMPARE(back.backlightItem, 3);
}

void TestRadioSettings::lockoutsAddAndRemove() {
  QFETCH(QString, model);
  Rig rig(model);
  QVERIFY(rig.connectAndSettle());
  QVERIFY(rig.settings().lockoutsRead());
  QVERIFY(rig.settings().lockouts().isEmpty());
  // Adding a lockout starts a fresh read of the list, and the list can't be changed again until
  // that read ends.
  QVERIFY(rig.settings().addLockout("01550000"));
  // While the list is read again nothing else may change it, and the refusal says why.
  QVERIFY(!rig.settings().addLockout("04601250"));
  QCOMPARE(rig.settings().refusal(), QString("The global lockout list is still being read. Try "
                                             "again when it has been read."));
  QVERIFY(rig.settle());
  // A text that is no scanner frequency never becomes a line, whatever it carries.
  QVERIFY(rig.settings().addLockouts({"04601250", "0155,EPG", "1550000"}));
  QVERIFY(rig.settle());
  QCOMPARE(rig.settings().lockouts(), QStringList({"01550000", "04601250"}));
  QVERIFY(rig.c.logged().contains("radioSettings(): Not sent: LOF for 0155,EPG (frequency is "
                                  "not a frequency: \"0155,EPG\")"));
  QVERIFY(!rig.scanner.scanner.programming());
  QVERIFY(rig.settings().removeLockouts({"01550000"}));
  QVERIFY(rig.settle());
  QCOMPARE(rig.settings().lockouts(), QStringList{"04601250"});
  // Removing a copy of the whole current list empties it.
  QVERIFY(rig.settings().removeLockouts(rig.settings().lockouts()));
  QVERIFY(rig.settle());
  QVERIFY(rig.settings().lockouts().isEmpty());
  QVERIFY(rig.settings().refreshLockouts());
  QVERIFY(rig.settle());
  QVERIFY(!rig.scanner.scanner.programming());
}

// Firmware without the lockout query answers a bare "ERR": the connect still completes, with
// an empty list, instead of waiting for a "-1" that never comes.
void TestRadioSettings::lockoutReadRefused() {
  // GLF is marked unknown in the profile, so the simulated scanner answers it with a bare ERR.
  vsim::Profile p = profile("BCD396T");
  p.unknownCommands << "GLF";
  Rig rig(p);
  QVERIFY(rig.connectAndSettle());
  QVERIFY(rig.settings().lockoutsRead());
  QVERIFY(rig.settings().lockouts().isEmpty());
  const QStringList codes = replyCodes(rig.c.lines);
  // SIT comes after that ERR, so the connect went on past the refused read.
  QVERIFY(codes.indexOf("SIT") > codes.lastIndexOf("ERR"));
  QCOMPARE(codes.last(), "EPG");
  QVERIFY(!rig.scanner.scanner.programming());
  // A refresh after the refusal is taken again and leaves programming mode.
  QVERIFY(rig.settings().refreshLockouts());
  QVERIFY(rig.settle());
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestRadioSettings::memoryInStatusBar() {
  Rig rig("BCD396T");
  vsim::FillCounts counts;
  counts.conventional = 3;
  counts.trunked = 0;
  counts.groups = 2;
  counts.channels = 50;
  // Filling channels gives the memory a non-zero use, which the connect must show after the model
  // name as "BCD396T [n%]".
  QVERIFY(vsim::fill(rig.scanner.scanner, counts) > 0);
  const int percent = rig.scanner.scanner.memory().percentUsed();
  QVERIFY(percent > 0);
  QVERIFY(rig.connectAndSettle());
  QCOMPARE(rig.c.core.status().text(StatusBoard::ModelPanel),
           QString("BCD396T [%1%]").arg(percent));
  rig.c.core.link().comPort();
  QCOMPARE(rig.c.core.status().text(StatusBoard::ModelPanel), QString());
}

// The battery tick asks for the battery and, except on the small hand-helds, the levels;
// nothing while a transfer runs. The refresh asks for what the dialog shows.
void TestRadioSettings::pollsAndRefresh() {
  QFETCH(QString, model);
  Rig rig(model);
  QVERIFY(rig.connectAndSettle());
  RadioSettings& d = rig.settings();
  QVERIFY(d.tmrBatteryStatus.isActive());
  // The timer is stopped so the lines cleared and checked below come only from the manual poll.
  // The poll then restarts it.
  d.tmrBatteryStatus.stop();
  QVERIFY(rig.settle());

  rig.c.lines.clear();
  d.pollBattery();
  QVERIFY(rig.c.waitIdle());
  QCOMPARE(replyCodes(rig.c.lines),
           model == "SC230" ? QStringList{"BAV"} : QStringList({"BAV", "SQL", "VOL"}));
  QVERIFY(d.tmrBatteryStatus.isActive());

  d.tmrBatteryStatus.stop();
  rig.c.lines.clear();
  // While a transfer is marked active a poll sends nothing, and the flag is cleared before the
  // refresh that follows.
  rig.c.core.link().setTransferActive(true);
  d.pollBattery();
  QVERIFY(rig.c.waitIdle());
  QVERIFY(rig.c.lines.isEmpty());
  rig.c.core.link().setTransferActive(false);

  QVERIFY(rig.settings().refresh());
  QVERIFY(rig.c.waitIdle());
  // The refresh reads only the dialog's values inside PRG/EPG, adding P25 on the "96" models. The
  // lockout list, slot reads and battery are not included.
  QStringList expected{"PRG", "BSV", "KBP", "OMS", "PRI", "MEM"};
  if (model.contains("96"))
    expected << "P25";
  QCOMPARE(replyCodes(rig.c.lines), expected << "EPG");
  QVERIFY(!rig.scanner.scanner.programming());
}

void TestRadioSettings::nothingSentWhileDisconnected() {
  // A bare Core has no scanner attached. Each call must return false and no read may be left
  // marked as running.
  Core c;
  RadioSettings& s = c.core.radioSettings();
  QVERIFY(!s.startFullRead(RadioSettings::NormalForm));
  QVERIFY(!s.write(s.values()));
  QVERIFY(!s.addLockout("01550000"));
  QVERIFY(!s.removeLockouts({"01550000"}));
  QVERIFY(!s.refreshLockouts());
  QVERIFY(!s.refresh());
  QVERIFY(!s.reading());
}

QTEST_GUILESS_MAIN(TestRadioSettings)
#include "tst_radiosettings.moc"
