/*
 * Checks the model's code tables and text conversions: system and site type codes for each command
 * set, tone codes and names, modulation lists, conversion between display and scanner frequency
 * forms, unit and number detection, word-to-integer parsing and name filtering. Most checks come
 * in pairs of a `_data` method and a test slot. The `_data` method declares columns and adds rows,
 * and Qt runs the slot once per row, fetching that row's values with QFETCH. Several slots test a
 * lookup both ways, from position or code to text and back, so a table that drifts out of line
 * fails in one direction.
 */
#include "base/debuglog.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QTest>

// Each slot is independent and uses only free functions from the codes and capabilities headers,
// plus a local DebugLog.
class TestCodes : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void systemTypes_data();
  void systemTypes();
  void systemTypeTablesLineUp();
  void siteTypes_data();
  void siteTypes();
  void toneNames_data();
  void toneNames();
  void toneNamesMapBack_data();
  void toneNamesMapBack();
  void modulations();
  void displayToScanner_data();
  void displayToScanner();
  void scannerToDisplay_data();
  void scannerToDisplay();
  void units_data();
  void units();
  void wordsToNumbers_data();
  void wordsToNumbers();
  void nameFilter_data();
  void nameFilter();
};

// The rows take the first, last and some middle entries of each command set's table, so a shifted
// table fails at an end. Command set 1 runs to position 12 and set 2 to position 5.
void TestCodes::systemTypes_data() {
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("name");
  QTest::newRow("2 first") << 2 << 0 << "CNV"
                           << "Conventional";
  QTest::newRow("2 MOT1") << 2 << 1 << "MOT1"
                          << "Motorola Type 1";
  QTest::newRow("2 EDC") << 2 << 3 << "EDC"
                         << "EDACS Narrow/Wide";
  QTest::newRow("2 last") << 2 << 5 << "LTR"
                          << "LTR";
  QTest::newRow("1 first") << 1 << 0 << "CNV"
                           << "Conventional";
  QTest::newRow("1 M82S") << 1 << 1 << "M82S"
                          << "Motorola 800MHz Type 2 Standard";
  QTest::newRow("1 M81P") << 1 << 7 << "M81P"
                          << "Motorola 800MHz Type 1 Splinter";
  QTest::newRow("1 EDS") << 1 << 10 << "EDS"
                         << "EDACS SCAT";
  QTest::newRow("1 last") << 1 << 12 << "MP25"
                          << "Motorola P25";
}

void TestCodes::systemTypes() {
  QFETCH(int, commandSet);
  QFETCH(int, position);
  QFETCH(QString, code);
  QFETCH(QString, name);
  QCOMPARE(systemTypeCode(commandSet, position), code);
  QCOMPARE(systemTypeNames(commandSet).at(position), name);
  // The reverse lookup must find the same position for the code, and also for its lower-case form
  // (next line), so code matching ignores case.
  QCOMPARE(systemTypePosition(commandSet, code), position);
  QCOMPARE(systemTypePosition(commandSet, code.toLower()), position);
}

// Set 1 holds 13 codes and set 2 holds 6, and each names list must be as long as its codes list.
// Out-of-range positions, -1 and 13, give "CNV", which is position 0 in both sets.
void TestCodes::systemTypeTablesLineUp() {
  QCOMPARE(systemTypeCodes(1).size(), 13);
  QCOMPARE(systemTypeCodes(2).size(), 6);
  for (int cs : {1, 2}) {
    QCOMPARE(systemTypeNames(cs).size(), systemTypeCodes(cs).size());
    QCOMPARE(systemTypeCode(cs, -1), QStringLiteral("CNV"));
    QCOMPARE(systemTypeCode(cs, 13), QStringLiteral("CNV"));
  }
  // Codes that are unknown to a set give position 0, the same as "CNV". That includes a code from
  // the other set, so the caller cannot tell an unknown code from a real conventional one.
  QCOMPARE(systemTypePosition(2, QStringLiteral("M82S")), 0); // a command set 1 code
  QCOMPARE(systemTypePosition(1, QStringLiteral("XYZ")), 0);
}

// backToPosition is what siteTypePosition returns for the produced code. Several inputs fall back
// to "C": a position past the list (MOT1 has entries only at 0 and 1, so position 2 gives "C"), a
// system type with no sites, and any command set 1 query. "C" always maps back to 0.
void TestCodes::siteTypes_data() {
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<QString>("systemType");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("backToPosition");
  QTest::newRow("MOT1 0") << 2 << "MOT1" << 0 << "M81S" << 0;
  QTest::newRow("MOT1 1") << 2 << "MOT1" << 1 << "M81P" << 1;
  QTest::newRow("MOT1 out") << 2 << "MOT1" << 2 << "C" << 0;
  QTest::newRow("MOT2 5") << 2 << "MOT2" << 5 << "MP25" << 5;
  QTest::newRow("MOT2 2") << 2 << "MOT2" << 2 << "M92" << 2;
  QTest::newRow("EDC 1") << 2 << "EDC" << 1 << "EDW" << 1;
  QTest::newRow("EDS 0") << 2 << "EDS" << 0 << "EDN" << 0;
  QTest::newRow("LTR has none") << 2 << "LTR" << 0 << "C" << 0;
  QTest::newRow("CNV has none") << 2 << "CNV" << 0 << "C" << 0;
  QTest::newRow("command set 1") << 1 << "MOT2" << 1 << "C" << 0;
}

// The round trip is not always the identity. In the fallback rows, position 2 goes to "C" and
// comes back as 0.
void TestCodes::siteTypes() {
  QFETCH(int, commandSet);
  QFETCH(QString, systemType);
  QFETCH(int, position);
  QFETCH(QString, code);
  QFETCH(int, backToPosition);
  QCOMPARE(siteTypeCode(commandSet, systemType, position), code);
  QCOMPARE(siteTypePosition(commandSet, systemType, code), backToPosition);
}

// Layout shown by the rows. Code 0 is "None". Codes 64 to 113 are CTCSS tones, whose value is the
// frequency (76 gives "100.0 Hz" and 100.0). Code 127 is "Srch". Codes 128 to 231 are DCS codes,
// whose value is the DCS number. Unused slots give ".0 Hz" or "DCS 000" with value 0, and any code
// above 255 is treated like "Srch".
void TestCodes::toneNames_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("name");
  QTest::addColumn<double>("value");
  QTest::newRow("none") << 0 << "None" << 0.0;
  QTest::newRow("unused low") << 1 << ".0 Hz" << 0.0;
  QTest::newRow("unused 63") << 63 << ".0 Hz" << 0.0;
  QTest::newRow("first CTCSS") << 64 << "67.0 Hz" << 67.0;
  QTest::newRow("100 Hz") << 76 << "100.0 Hz" << 100.0;
  QTest::newRow("last CTCSS") << 113 << "254.1 Hz" << 254.1;
  QTest::newRow("unused 114") << 114 << ".0 Hz" << 0.0;
  QTest::newRow("unused 126") << 126 << ".0 Hz" << 0.0;
  QTest::newRow("search") << 127 << "Srch" << 0.0;
  QTest::newRow("first DCS") << 128 << "DCS 023" << 23.0;
  QTest::newRow("last DCS") << 231 << "DCS 754" << 754.0;
  QTest::newRow("unused 232") << 232 << "DCS 000" << 0.0;
  QTest::newRow("unused 255") << 255 << "DCS 000" << 0.0;
  QTest::newRow("above the table") << 256 << "Srch" << 0.0;
  QTest::newRow("far above") << 100000 << "Srch" << 0.0;
}

void TestCodes::toneNames() {
  QFETCH(int, code);
  QFETCH(QString, name);
  QFETCH(double, value);
  QCOMPARE(toneName(code), name);
  // For doubles QCOMPARE uses a fuzzy comparison, so values such as 254.1 compare equal despite
  // rounding.
  QCOMPARE(toneValue(code), value);
}

// toneCode is the reverse of toneName. Among duplicate names the lowest slot wins, so ".0 Hz"
// gives 1. Names that are not found, "DCS 000" among them, give 0. Matching is case-sensitive,
// unlike system codes.
void TestCodes::toneNamesMapBack_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("code");
  QTest::newRow("none") << "None" << 0;
  QTest::newRow("search") << "Srch" << 127;
  QTest::newRow("ctcss") << "67.0 Hz" << 64;
  QTest::newRow("dcs") << "DCS 754" << 231;
  QTest::newRow("first unused ctcss slot") << ".0 Hz" << 1;
  QTest::newRow("unused dcs slots are not searched") << "DCS 000" << 0;
  QTest::newRow("unknown") << "88 Hz" << 0;
  QTest::newRow("case matters") << "srch" << 0;
}

void TestCodes::toneNamesMapBack() {
  QFETCH(QString, name);
  QFETCH(int, code);
  QCOMPARE(toneCode(name), code);
}

// The two modulationCodes lists differ only by the trailing "WFM" and "FMB". The quick list has
// its own order, with "NFM" before "FM".
void TestCodes::modulations() {
  QCOMPARE(modulationCodes(false), (QStringList{"AUTO", "AM", "FM", "NFM", "WFM", "FMB"}));
  QCOMPARE(modulationCodes(true), (QStringList{"AUTO", "AM", "FM", "NFM"}));
  QCOMPARE(quickModulationCodes(), (QStringList{"AUTO", "AM", "NFM", "FM", "FMB"}));
}

// "checked" uses the model's frequency range and "unchecked" only pads. Padding works like this:
// "155.5" becomes four megahertz digits plus four fraction digits, "01555000", and longer
// fractions are cut, so "155.123456" gives "01551234". On BCD396T a value outside 25 to 1300 gives
// "00250000", while BR330T accepts 10.0. A string without a dot, including one already in scanner
// form, passes the checked path unchanged. The unchecked path pads "155" to "01550000", and
// unparsable megahertz count as 0 ("abc.5" gives "00005000").
void TestCodes::displayToScanner_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("checked");
  QTest::addColumn<QString>("unchecked");
  QTest::newRow("no dot") << "155"
                          << "BCD396T"
                          << "155"
                          << "01550000";
  QTest::newRow("short fraction") << "155.5"
                                  << "BCD396T"
                                  << "01555000"
                                  << "01555000";
  QTest::newRow("full") << "155.2350"
                        << "BCD396T"
                        << "01552350"
                        << "01552350";
  QTest::newRow("long fraction cut") << "155.123456"
                                     << "BCD396T"
                                     << "01551234"
                                     << "01551234";
  QTest::newRow("above 1300") << "1400.0"
                              << "BCD396T"
                              << "00250000"
                              << "00250000";
  QTest::newRow("1300 allowed") << "1300.0"
                                << "BCD396T"
                                << "13000000"
                                << "13000000";
  QTest::newRow("below 25") << "10.0"
                            << "BCD396T"
                            << "00250000"
                            << "00100000";
  QTest::newRow("below 25 on BR330T") << "10.0"
                                      << "BR330T"
                                      << "00100000"
                                      << "00100000";
  QTest::newRow("25 allowed") << "25.0"
                              << "BCD996T"
                              << "00250000"
                              << "00250000";
  QTest::newRow("garbage megahertz") << "abc.5"
                                     << "BCD396T"
                                     << "00250000"
                                     << "00005000";
  QTest::newRow("empty") << ""
                         << "BCD396T"
                         << ""
                         << "00000000";
  QTest::newRow("scanner form passes") << "08510125"
                                       << "BCD396T"
                                       << "08510125"
                                       << "00250000";
}

void TestCodes::displayToScanner() {
  QFETCH(QString, text);
  QFETCH(QString, model);
  QFETCH(QString, checked);
  QFETCH(QString, unchecked);
  // capabilitiesOf turns the model name into the range limits that the checked conversion
  // enforces.
  QCOMPARE(displayToScannerFreq(text, capabilitiesOf(model)), checked);
  QCOMPARE(displayToScannerFreqUnchecked(text), unchecked);
}

// Only an eight-character string of digits is split. Its first four digits, with leading zeros
// dropped, become megahertz and the last four become the fraction, so "08510125" gives "851.0125".
// Every other shape, such as a dot form, "-1", a dash or colon, seven digits or an empty string,
// is returned unchanged.
void TestCodes::scannerToDisplay_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("display");
  QTest::newRow("vhf") << "01550000"
                       << "155.0000";
  QTest::newRow("800") << "08510125"
                       << "851.0125";
  QTest::newRow("low") << "00250000"
                       << "25.0000";
  QTest::newRow("already display") << "155.2350"
                                   << "155.2350";
  QTest::newRow("none") << "-1"
                        << "-1";
  QTest::newRow("eight with dash") << "0155-000"
                                   << "0155-000";
  QTest::newRow("eight with colon") << "0155:000"
                                    << "0155:000";
  QTest::newRow("seven digits") << "1550000"
                                << "1550000";
  QTest::newRow("empty") << ""
                         << "";
}

void TestCodes::scannerToDisplay() {
  QFETCH(QString, text);
  QFETCH(QString, display);
  QCOMPARE(scannerToDisplayFreq(text), display);
}

// "MHz" is reported for the dot form, the eight-digit form and even a nine-digit string, while the
// four-digit talkgroup "1234" gets none. isNumber rejects any string that has a dash, and the
// empty string.
void TestCodes::units_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<bool>("number");
  QTest::newRow("display form") << "155.2350"
                                << "MHz" << true;
  QTest::newRow("scanner form") << "01552350"
                                << "MHz" << true;
  QTest::newRow("nine long") << "123456789"
                             << "MHz" << true;
  QTest::newRow("talkgroup") << "1234"
                             << "" << true;
  QTest::newRow("edacs afs") << "02-123"
                             << "" << false;
  QTest::newRow("dash with dot") << "1.5-2"
                                 << "" << false;
  QTest::newRow("empty") << ""
                         << "" << false;
}

void TestCodes::units() {
  QFETCH(QString, text);
  QFETCH(QString, unit);
  QFETCH(bool, number);
  QCOMPARE(frequencyUnit(text), unit);
  QCOMPARE(isNumber(text), number);
}

// The "logged" column says whether strToInt writes one error line. Several inputs give a value
// silently. "ON" and "Enabled" give 1. "OFF", "Disabled", "RED", "GREEN" and "DFLT" give 0. The
// empty string, "." and "AUTO" give -1. Digit strings are parsed, including "-1" and leading zeros
// ("0155" gives 155). Junk, lower-case words and values too large for an int also give -1, but
// they log. So only the log tells a failure apart from a real -1.
void TestCodes::wordsToNumbers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::addColumn<bool>("logged");
  QTest::newRow("empty") << "" << -1 << false;
  QTest::newRow("ON") << "ON" << 1 << false;
  QTest::newRow("Enabled") << "Enabled" << 1 << false;
  QTest::newRow("OFF") << "OFF" << 0 << false;
  QTest::newRow("Disabled") << "Disabled" << 0 << false;
  QTest::newRow("RED") << "RED" << 0 << false;
  QTest::newRow("GREEN") << "GREEN" << 0 << false;
  QTest::newRow("DFLT") << "DFLT" << 0 << false;
  QTest::newRow("dot") << "." << -1 << false;
  QTest::newRow("AUTO") << "AUTO" << -1 << false;
  QTest::newRow("number") << "12" << 12 << false;
  QTest::newRow("negative") << "-1" << -1 << false;
  QTest::newRow("leading zeros") << "0155" << 155 << false;
  QTest::newRow("junk") << "x" << -1 << true;
  QTest::newRow("lower-case word") << "on" << -1 << true;
  QTest::newRow("too big") << "99999999999" << -1 << true;
}

void TestCodes::wordsToNumbers() {
  QFETCH(QString, text);
  QFETCH(int, value);
  QFETCH(bool, logged);
  // The log is enabled so that strToInt's message is recorded. Each row starts with a fresh log,
  // so the line count belongs to this call alone.
  DebugLog log;
  log.setEnabled(true);
  QCOMPARE(strToInt(text, &log), value);
  QCOMPARE(log.lines().size(), logged ? 1 : 0);
  // endsWith is used because the line has a prefix before " - strToInt()".
  if (logged)
    QVERIFY(log.lines().first().endsWith(QStringLiteral(" - strToInt(): Error converting value ") +
                                         text + QStringLiteral(" to integer.")));
}

// Commas and control characters are removed. Printable ASCII up to "~" is kept. Characters above
// it, such as the Latin-1 "é" and DEL, are dropped.
void TestCodes::nameFilter_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::newRow("plain") << "Fire Dispatch"
                         << "Fire Dispatch";
  QTest::newRow("comma") << "Fire, Main"
                         << "Fire Main";
  QTest::newRow("controls") << "A\tB\nC"
                            << "ABC";
  QTest::newRow("tilde kept") << "~!@#"
                              << "~!@#";
  QTest::newRow("latin-1 dropped") << QString::fromLatin1("Caf\xe9") << "Caf";
  QTest::newRow("delete dropped") << QString::fromLatin1("A\x7f") << "A";
}

void TestCodes::nameFilter() {
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  QCOMPARE(filterName(typed), kept);
}

// Runs the suite with a QCoreApplication only. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCodes)
#include "tst_codes.moc"
