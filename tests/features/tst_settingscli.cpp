// vantor-cli settings against the virtual scanner of three families: what each reports,
// and the scanner left out of programming mode.

#include "clirun.h"
#include "linkfixture.h"

#include <QtTest>

using namespace linktest;

// Runs the `settings` subcommand of the command-line tool against a virtual scanner for each data
// row, then checks that the output is all name=value lines, and that the scanner is back out of
// programming mode.
class TestSettingsCli : public QObject {
  Q_OBJECT
private slots:
  void settings_data();
  void settings();
  void refusesOtherArguments();
};

// Entries in "expected" that end in "=" must match only as a prefix, while the others must match a
// whole line. Every "absent" entry is a prefix that no line may start with, so "tone_out_" in the
// SC230 row rules out every tone-out line.
void TestSettingsCli::settings_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("absent");
  // The values follow from what settings() programs. KBP,3 gives key_beep=3, PRI,1 gives
  // priority_mode=1, the two LOF lines are joined by a space into global_lockouts, and OMS,WELCOME
  // gives opening_message_1=WELCOME.
  QTest::newRow("advanced BCD996T") << "BCD996T"
                                    << QStringList{"model=BCD996T",
                                                   "key_beep=3",
                                                   "priority_mode=1",
                                                   "auto_gain_analogue=0",
                                                   "opening_message_1=WELCOME",
                                                   "opening_message_4=",
                                                   "battery_voltage=N/A",
                                                   "global_lockouts=01625000 04601250",
                                                   "memory_used=",
                                                   "weather_delay=2",
                                                   "weather_priority=0",
                                                   "same_group_5_fips=",
                                                   "tone_out_10=,,AUTO,0,0"}
                                    << QStringList{"backlight="};
  QTest::newRow("basic BCD396T")
      << "BCD396T"
      << QStringList{"model=BCD396T",   "key_beep=3",         "backlight=10",
                     "apco_mode=",      "opening_message_4=", "global_lockouts=01625000 04601250",
                     "battery_voltage="}
      << QStringList{};
  // SC230 is sent a two-field OMS, so opening_message_2 exists but opening_message_3 must not.
  QTest::newRow("small SC230")
      << "SC230"
      << QStringList{"model=SC230", "key_beep=3",
                     "opening_message_2=", "global_lockouts=01625000 04601250", "battery_voltage="}
      << QStringList{"auto_gain_analogue=", "opening_message_3=", "apco_mode=", "tone_out_"};
  // BC246T reports weather_priority and SAME group names but none of the other weather settings.
  QTest::newRow("weather priority only, BC246T")
      << "BC246T" << QStringList{"model=BC246T", "weather_priority=0", "same_group_1_name="}
      << QStringList{"weather_delay=", "weather_record="};
}

void TestSettingsCli::settings() {
  QFETCH(QString, model);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, absent);
  PtyScanner sim({}, model);
  // Every line must be accepted without an ERR reply. The PRG before it and the EPG after it leave
  // the scanner outside programming mode before the tool is run.
  for (const char* line : {"PRG", "KBP,3", "PRI,1", "LOF,01625000", "LOF,04601250", "EPG"})
    QVERIFY(!sim.scanner.handle(line).contains("ERR"));
  sim.scanner.handle("PRG");
  // "OMS,WELCOME," carries two message fields and "OMS,WELCOME,,," carries four, which matches the
  // opening_message_2 and opening_message_4 entries in the data rows.
  sim.scanner.handle(model == "SC230" ? "OMS,WELCOME," : "OMS,WELCOME,,,");
  sim.scanner.handle("EPG");
  const CliRun r = runCli({"settings", "--serial", sim.device()}, "VANTOR_RELAY_PASSWORD");
  QCOMPARE(r.exitCode, 0);
  // SkipEmptyParts drops the blank piece left by the final newline. value(1) returns an empty
  // string when there are too few lines, so a short output fails the comparison instead of reading
  // out of range.
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.value(1), "firmware=" + sim.scanner.profile().firmware);
  for (const QString& want : expected) {
    // Entries ending in "=" only need the name to be there.
    const bool found = want.endsWith('=') ? !lines.filter(QRegularExpression("^" + want)).isEmpty()
                                          : lines.contains(want);
    QVERIFY2(found, qPrintable(want + " in\n" + r.out));
  }
  for (const QString& name : absent)
    QVERIFY2(lines.filter(QRegularExpression("^" + name)).isEmpty(), qPrintable(r.out));
  // Every line, header lines included, must be in name=value form.
  for (const QString& l : lines)
    QVERIFY2(l.contains('='), qPrintable(l));
  QVERIFY(!sim.scanner.programming());
}

void TestSettingsCli::refusesOtherArguments() {
  const CliRun r = runCli({"settings", "--serial", "/dev/null", "extra"}, "VANTOR_RELAY_PASSWORD");
  // A positional argument after the link options makes the tool exit with code 1 and explain why
  // on stderr.
  QCOMPARE(r.exitCode, 1);
  QVERIFY(r.err.contains("settings takes only the link options"));
}

QTEST_GUILESS_MAIN(TestSettingsCli)
#include "tst_settingscli.moc"
