// Programming made by other tools: memory files, lists of them, ".usd" files and mapped
// text, read from small hand-written files into the store and checked record by record.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/initext.h"
#include "base/statusboard.h"
#include "clirun.h"
#include "foreignoutline.h"
#include "interchange/foreignfields.h"
#include "interchange/foreignimports.h"
#include "interchange/mappedtext.h"
#include "interchange/memfile.h"
#include "interchange/usdfile.h"
#include "model/edithistory.h"
#include "model/scannermodel.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// FOREIGN_FIXTURES is a string literal naming the fixture folder; the file name is appended after
// a slash.
QString fixture(const char* name) {
  return QStringLiteral(FOREIGN_FIXTURES "/") + QLatin1String(name);
}

// Reads a whole file as bytes, the form the importers take.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Joins the lines with CRLF and ends the last one with CRLF too, so {"a", "b"} gives "a\r\nb\r\n"
// in Latin-1.
QByteArray crlf(const QStringList& lines) {
  return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// The prompter is declared before the core that keeps its address. The model defaults to the
// command set most tests expect. Every debug log line is collected in logged, so wasLogged can
// search it.
struct Fixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  QStringList logged;
  explicit Fixture(const char* model = "BCD396T") {
    core.model().selectCommandSet(QLatin1String(model));
    core.debugLog().setEnabled(true);
    QObject::connect(&core.debugLog(), &DebugLog::lineAdded,
                     [this](const QString& line) { logged << line; });
  }
  ProgrammingStore& store() { return core.store(); }
  // Passed to the importers, which choose between sites and a flattened group of trunk frequencies
  // by it, and check frequency ranges against it.
  ModelCapabilities model() const { return core.model().capabilities(); }
  // Both helpers call the importers directly with the store, the model's capabilities and the
  // debug log.
  ImportReport mem(const QByteArray& bytes) {
    return memfile::memImport(store(), bytes, model(), core.debugLog());
  }
  ImportReport usd(const QByteArray& bytes) {
    return usdfile::importUSD(store(), bytes, model(), core.debugLog());
  }
  // Each logged line carries a prefix before " - ", so only the end of the line is matched; the
  // message must be the whole of the text after that separator.
  bool wasLogged(const QString& message) const {
    return std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) {
      return l.endsWith(QStringLiteral(" - ") + message);
    });
  }
};

// Formats each skipped line as "line: reason", for example "8: more channels than the groups
// hold", keeping the report's order.
QStringList reasons(const ImportReport& r) {
  QStringList out;
  for (const SkippedLine& s : r.skipped)
    out << QStringLiteral("%1: %2").arg(s.line).arg(s.reason);
  return out;
}

} // namespace

class TestForeignImport : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void memConventional();
  void memTrunked_data();
  void memTrunked();
  void memQuickKeys_data();
  void memQuickKeys();
  void memDamaged_data();
  void memDamaged();
  void memTones_data();
  void memTones();
  void usdFile_data();
  void usdFile();
  void usdTones_data();
  void usdTones();
  void fieldRules_data();
  void fieldRules();
  void memoryFileList();
  void commandsTellAndUndo();
  void iniText();
  void mappedText();
  void mappedTextRules();
  void commandLine();
};

void TestForeignImport::memConventional() {
  Fixture f;
  const ImportReport r = f.mem(bytesOf(fixture("conventional.mem")));
  // The file holds one conventional system.
  QCOMPARE(f.store().systems.size(), 1);
  // The quick key "3" is the file's third key, the scanner's 2; empty hold and delay are 2.
  const QStringList expected{
      QStringLiteral("CNV Fire County qk2 hold2 delay2 lo0 skip0 att0 rec0"),
      QStringLiteral("  C Dispatch qk1 lo0"),
      QStringLiteral("    154.4300 Fire Disp FM 100.0 Hz tlo0 lo0 pri1 att1 alert0/0 rec0"),
      QStringLiteral("    154.2800 Fire Tac 1 NFM DCS 023 tlo1 lo1 pri0 att0 alert0/0 rec0"),
      QStringLiteral("  C Tac qk-1 lo0"),
      QStringLiteral("    155.1000 Tac 2 AUTO Srch tlo0 lo0 pri0 att0 alert0/0 rec0"),
  };
  // The outline gives one line per system, then its groups indented by two spaces and their
  // channels by four, with settings as short tags.
  QCOMPARE(outline(f.store()), expected);
  // Three slots for four channels: the last has no group and is counted, not guessed.
  QCOMPARE(r.imported, 6);
  QCOMPARE(reasons(r), QStringList{QStringLiteral("8: more channels than the groups hold")});
  // Each line is only checked to be present somewhere in the log, not in order; QVERIFY2 names the
  // missing one on failure.
  for (const char* line :
       {"memImport(STR): New style", "memImport(STR): Now parsing systems, trunks and sites",
        "memConvert(): Input: 0, out CNV", "memImport(SYS): New system, Fire County, type CNV",
        "memImport(STR): Now parsing groups",
        "memImport(GRP): New group, Dispatch, type C, count 2",
        "memImport(STR): Now parsing channels and TGIDs",
        "memImport(CHN): New channel, 155.1000, Tac 2, idx 2", "memImport(CHN): ---> channel",
        "memImport(STR): Complete"})
    QVERIFY2(f.wasLogged(QLatin1String(line)), line);
}

// The same file is imported under two models. The one that keeps sites makes a system with three
// sites. The other makes a trunked system whose frequencies from every site are gathered into one
// conventional group named "Trunk Frequencies".
void TestForeignImport::memTrunked_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("expected");
  // Trunk settings, "Site" for the frequency before the first site, each site with only its
  // own frequencies; the channel table's counts (3, 0, 1) instead of the lines' (9, 0, 1);
  // a group not in use comes in deleted with its IDs; "abc" is no ID and keeps its slot.
  const QStringList groups{
      QStringLiteral("  T Fire qk2 lo0"),
      QStringLiteral("    id 1234 Fire Disp lo0 alert0/3"),
      QStringLiteral("    id 2345 Fire Tac lo1 alert2/0"),
      QStringLiteral("  T Unused qk-1 lo0 deleted"),
      QStringLiteral("    id 5678 Unused Talk lo0 alert0/0 deleted"),
  };
  // The system's band plan, which the first site and the South site share.
  const QString systemPlan = QStringLiteral("plan 8510000/125000/380 0/0/0 0/0/0");
  QTest::newRow("sites") << QStringLiteral("BCD996T")
                         << (QStringList{QStringLiteral("MOT2 County Trunk qk-1 hold5 delay2 "
                                                        "lo1 skip1 att0 rec0"),
                                         QStringLiteral("  trunk scan0 status0 end0 icall0"),
                                         QStringLiteral("  site Site type qk-1"),
                                         QStringLiteral("    ") + systemPlan,
                                         QStringLiteral("    tf 851.0125 lcn1 lo0"),
                                         QStringLiteral("  site North typeM82S qk-1"),
                                         QStringLiteral("    plan 8510000/250000/380 0/0/0 "
                                                        "0/0/0"),
                                         QStringLiteral("    tf 851.2125 lcn1 lo0"),
                                         QStringLiteral("  site South typeM82P qk-1"),
                                         QStringLiteral("    ") + systemPlan,
                                         QStringLiteral("    tf 852.3375 lcn2 lo0")}
                             << groups);
  // In the flattened row the three trunk frequencies keep the file's order and the site boundaries
  // are lost.
  QTest::newRow("flattened")
      << QStringLiteral("BCD396T")
      << (QStringList{QStringLiteral("M82S County Trunk qk-1 hold5 delay2 lo1 skip1 att0 rec0"),
                      QStringLiteral("  trunk scan0 status0 end0 icall0"),
                      QStringLiteral("  ") + systemPlan,
                      QStringLiteral("  C Trunk Frequencies qk-1 lo0"),
                      QStringLiteral("    tf 851.0125 lcn1 lo0"),
                      QStringLiteral("    tf 851.2125 lcn1 lo0"),
                      QStringLiteral("    tf 852.3375 lcn2 lo0")}
          << groups);
}

void TestForeignImport::memTrunked() {
  QFETCH(QString, model);
  QFETCH(QStringList, expected);
  // qPrintable's buffer lives until the end of the full expression, which covers the constructor's
  // use of it.
  Fixture f(qPrintable(model));
  const ImportReport r = f.mem(bytesOf(fixture("trunked996.mem")));
  QCOMPARE(outline(f.store()), expected);
  // One trunk record, the one the system was given.
  QCOMPARE(f.store().trunks.size(), 1);
  QCOMPARE(reasons(r), QStringList{QStringLiteral("19: \"abc\" is no talkgroup ID")});
  // The group's count in the file is wrong, so the importer counts the channels itself and logs
  // the value it used.
  QVERIFY(f.wasLogged(QStringLiteral("memImport(GRP): New group has invalid channel count, "
                                     "recalculated as 3.")));
  QVERIFY(f.wasLogged(QStringLiteral("memImport(CHN): ---> tgid")));
}

// How the header changes the key's reading. After a new-style header keys count from 1, with 0 and
// empty both giving key 0, so "12" becomes 11. A 996 header reads empty as no key, -1. An
// old-style header keeps the number and reads text as 0. A key past the last one gives -1.
void TestForeignImport::memQuickKeys_data() {
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("expected");
  QTest::newRow("new style 1") << "Memory File"
                               << "1" << 0;
  QTest::newRow("new style 0") << "Memory File"
                               << "0" << 0;
  QTest::newRow("new style empty") << "Memory File"
                                   << "" << 0;
  QTest::newRow("new style 12") << "Memory File"
                                << "12" << 11;
  QTest::newRow("996 empty is none") << "BCD996T"
                                     << "" << -1;
  QTest::newRow("996 1") << "BCD996T"
                         << "1" << 0;
  QTest::newRow("old style 7") << "Memory File V1.01"
                               << "7" << 7;
  QTest::newRow("old style text") << "Memory File V1.01"
                                  << "x" << 0;
  QTest::newRow("beyond the keys") << "Memory File"
                                   << "500" << -1;
}

void TestForeignImport::memQuickKeys() {
  QFETCH(QString, header);
  QFETCH(QString, key);
  QFETCH(int, expected);
  Fixture f("BCD996T");
  // A header and one system line: the key goes in field 2, and type 0 in field 10 makes a
  // conventional system.
  f.mem(crlf({header, QStringLiteral("SYSDATA#,S,%1,0,,,,,,,0").arg(key)}));
  QCOMPARE(f.store().systems.size(), 1);
  QCOMPARE(f.store().systems[0].QuickKey, expected);
}

void TestForeignImport::memDamaged_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("skipped");
  const QString h = QStringLiteral("Memory File");
  // The line ends long before field 10, where the type is read, so the system is dropped.
  QTest::newRow("truncated system") << crlf({h, QStringLiteral("SYSDATA#,Short")}) << QStringList()
                                    << QStringList{QStringLiteral("2: the system has no type "
                                                                  "(field 10)")};
  // Once the system is refused, its group has no system and the channel no group, so all three
  // lines are skipped in a chain.
  QTest::newRow("unknown system type")
      << crlf({h, QStringLiteral("SYSDATA#,S,,,,,,,,,12"), QStringLiteral("GROUPDATA#,G,1,,,1"),
               QStringLiteral("CHN,155.0,C")})
      << QStringList()
      << QStringList{QStringLiteral("2: system type 12 is not one the scanner knows"),
                     QStringLiteral("3: GROUPDATA# line without a system before it"),
                     QStringLiteral("4: the channel's group was not imported")};
  // A short channel line takes the defaults for what it lacks.
  QTest::newRow("truncated channel")
      << crlf({h, QStringLiteral("SYSDATA#,S,,,,,,,,,0"), QStringLiteral("GROUPDATA#,G,1,,,1"),
               QStringLiteral("CHN,155.0")})
      << QStringList{QStringLiteral("CNV S qk0 hold2 delay2 lo0 skip0 att0 rec0"),
                     QStringLiteral("  C G qk-1 lo0"),
                     QStringLiteral("    155.0000  AUTO None tlo0 lo0 pri0 att0 alert0/0 rec0")}
      << QStringList();
  // The system line parses, so only the trunk lines are refused. The site frequency has no site
  // because SITESET# never came.
  QTest::newRow("trunk lines in a conventional system")
      << crlf({h, QStringLiteral("SYSDATA#,S,,,,,,,,,0"), QStringLiteral("TRSDATA#"),
               QStringLiteral("TRKFR#,851.0,,1"), QStringLiteral("SITEFR#,851.0,1")})
      << QStringList{QStringLiteral("CNV S qk0 hold2 delay2 lo0 skip0 att0 rec0")}
      << QStringList{QStringLiteral("3: TRSDATA# line in a conventional system"),
                     QStringLiteral("4: TRKFR# line in a conventional system"),
                     QStringLiteral("5: SITEFR# line without a site before it")};
  QTest::newRow("lines before any system")
      << crlf({h, QStringLiteral("TRKFR#,851.0,,1"), QStringLiteral("SITESET#,N,,,3")})
      << QStringList()
      << QStringList{QStringLiteral("2: TRKFR# line without a system before it"),
                     QStringLiteral("3: SITESET# line without a system before it")};
  // "5.0" is outside the model's range and is skipped. "01550000" is already in scanner form and
  // reads as 155.0000, though the group declared room for two.
  QTest::newRow("frequency out of range")
      << crlf({h, QStringLiteral("SYSDATA#,S,,,,,,,,,0"), QStringLiteral("GROUPDATA#,G,2,,,1"),
               QStringLiteral("CHN,5.0,Low"), QStringLiteral("CHN,01550000,Ok")})
      << QStringList{QStringLiteral("CNV S qk0 hold2 delay2 lo0 skip0 att0 rec0"),
                     QStringLiteral("  C G qk-1 lo0"),
                     QStringLiteral("    155.0000 Ok AUTO None tlo0 lo0 pri0 att0 alert0/0 rec0")}
      << QStringList{QStringLiteral("4: \"5.0\" is no frequency the BCD396T receives")};
  // A count far beyond the channels in the file costs nothing.
  QTest::newRow("huge channel count")
      << crlf({h, QStringLiteral("SYSDATA#,S,,,,,,,,,0"),
               QStringLiteral("GROUPDATA#,G,2000000000,,,1"), QStringLiteral("CHN,155.0,A")})
      << QStringList{QStringLiteral("CNV S qk0 hold2 delay2 lo0 skip0 att0 rec0"),
                     QStringLiteral("  C G qk-1 lo0"),
                     QStringLiteral("    155.0000 A AUTO None tlo0 lo0 pri0 att0 alert0/0 rec0")}
      << QStringList();
  // A bare header or no bytes at all leave the store empty and report no skipped lines.
  QTest::newRow("header only") << crlf({h}) << QStringList() << QStringList();
  QTest::newRow("empty") << QByteArray() << QStringList() << QStringList();
}

void TestForeignImport::memDamaged() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, skipped);
  Fixture f;
  const ImportReport r = f.mem(bytes);
  QCOMPARE(outline(f.store()), expected);
  QCOMPARE(reasons(r), skipped);
}

void TestForeignImport::memTones_data() {
  QTest::addColumn<QString>("text");
  // Name of the tone code that toneOf returns; an empty string here means toneOf returns no code.
  QTest::addColumn<QString>("tone"); // empty: no tone is named
  QTest::newRow("ctcss") << "100.0"
                         << "100.0 Hz";
  QTest::newRow("low ctcss") << "67.0"
                             << "67.0 Hz";
  QTest::newRow("dcs") << "023"
                       << "DCS 023";
  QTest::newRow("search") << "Search"
                          << "Srch";
  QTest::newRow("empty") << ""
                         << "None";
  // A number that is neither a listed CTCSS tone nor a DCS code gives no code at all.
  QTest::newRow("unknown") << "12.3"
                           << "";
}

void TestForeignImport::memTones() {
  QFETCH(QString, text);
  QFETCH(QString, tone);
  const std::optional<int> code = memfile::toneOf(text);
  // A missing code is compared as an empty string, matching the empty expected names.
  QCOMPARE(code ? toneName(*code) : QString(), tone);
}

// county.usd is imported under both models. The conventional part comes out the same. The trunk
// frequencies become a site in the sites row and a conventional group in the groups row.
void TestForeignImport::usdFile_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("trunked");
  // The inch mark in the name survives; the tone that cannot be read ends up as None.
  const QStringList conventional{
      QStringLiteral("CNV County Fire qk5 hold2 delay3 lo0 skip0 att1 rec1"),
      QStringLiteral("  C Dispatch qk1 lo0"),
      QStringLiteral("    154.4300 Fire Disp FM 100.0 Hz tlo0 lo0 pri1 att0 alert2/3 rec1"),
      QStringLiteral("    154.2800 12\" spkr NFM DCS 023 tlo1 lo1 pri0 att1 alert0/0 rec0"),
      QStringLiteral("    155.1000 Search Tone AM Srch tlo0 lo0 pri0 att0 alert0/0 rec0"),
      QStringLiteral("    155.2000 Odd Tone AM None tlo0 lo0 pri0 att0 alert0/0 rec0"),
  };
  const QStringList police{QStringLiteral("  T Police qk2 lo0"),
                           QStringLiteral("    id 1-23i Police Disp lo1 alert0/0")};
  const QStringList frequencies{QStringLiteral("    tf 851.0125 lcn1 lo0"),
                                QStringLiteral("    tf 851.5125 lcn2 lo1")};
  QTest::newRow("sites") << QStringLiteral("BCD996T")
                         << conventional +
                                QStringList{
                                    QStringLiteral("MOT2 Metro qk-1 hold2 delay5 lo0 skip0 att0 "
                                                   "rec0"),
                                    QStringLiteral("  trunk scan0 status1 end1 icall1"),
                                    QStringLiteral("  site Trunk Frequencies typeM82S qk-1")} +
                                frequencies + police;
  QTest::newRow("groups") << QStringLiteral("BCD396T")
                          << conventional +
                                 QStringList{
                                     QStringLiteral("M82S Metro qk-1 hold2 delay5 lo0 skip0 att0 "
                                                    "rec0"),
                                     QStringLiteral("  trunk scan0 status1 end1 icall1"),
                                     QStringLiteral("  C Trunk Frequencies qk-1 lo0")} +
                                 frequencies + police;
}

void TestForeignImport::usdFile() {
  QFETCH(QString, model);
  QFETCH(QStringList, trunked);
  Fixture f(qPrintable(model));
  // The file is read as bytes, so its line numbers in the reasons count from the file's first
  // line.
  const ImportReport r = f.usd(bytesOf(fixture("county.usd")));
  QCOMPARE(outline(f.store()), trunked);
  QCOMPARE(f.store().trunks.size(), 1);
  // 12 is the six conventional outline lines plus the six trunked ones other than the trunk
  // settings line.
  QCOMPARE(r.imported, 12);
  QCOMPARE(reasons(r), (QStringList{QStringLiteral("7: no frequency"),
                                    QStringLiteral("8: TGID line in a conventional system"),
                                    QStringLiteral("15: \"xyz\" is no talkgroup ID"),
                                    QStringLiteral("16: Channel line in a trunked system")}));
  // Tone conversion is logged per channel: the file's code first, then the name it was given.
  QVERIFY(f.wasLogged(QStringLiteral("chan Fire Disp got tone C1000 as CTCSS")));
  QVERIFY(f.wasLogged(QStringLiteral("---> make that 100.0 Hz")));
  QVERIFY(f.wasLogged(QStringLiteral("chan 12\" spkr got tone D023 as DCS")));
  // Only the model that keeps sites converts the system type, from M82S to MOT2, and logs both
  // steps.
  if (model == QLatin1String("BCD996T")) {
    QVERIFY(f.wasLogged(QStringLiteral("importUSD(): convert from: M82S")));
    QVERIFY(f.wasLogged(QStringLiteral("importUSD(): convert to: MOT2")));
  }
}

void TestForeignImport::usdTones_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("tone");
  // A CTCSS code is "C" and the tone in tenths of a hertz: "C670" is 67.0 Hz and "C2503" is 250.3
  // Hz.
  QTest::newRow("ctcss 67.0") << "C670"
                              << "67.0 Hz";
  QTest::newRow("ctcss 250.3") << "C2503"
                               << "250.3 Hz";
  QTest::newRow("dcs 023") << "D023"
                           << "DCS 023";
  QTest::newRow("none") << "NONE"
                        << "None";
  QTest::newRow("search") << "SEARCH"
                          << "Srch";
  // A well-formed code naming no known tone gives no code, as does an unknown prefix.
  QTest::newRow("no such ctcss") << "C999"
                                 << "";
  QTest::newRow("no such dcs") << "D999"
                               << "";
  QTest::newRow("junk") << "X12"
                        << "";
}

void TestForeignImport::usdTones() {
  QFETCH(QString, text);
  QFETCH(QString, tone);
  const std::optional<int> code = usdfile::toneOf(text);
  QCOMPARE(code ? toneName(*code) : QString(), tone);
}

// One row per field rule. The expected value "-" stands for a rule that returns nothing.
void TestForeignImport::fieldRules_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("in");
  QTest::addColumn<QString>("out"); // "-" when nothing is taken
  QTest::newRow("quoted field") << "unquote"
                                << "\"Fire, North\""
                                << "Fire, North";
  QTest::newRow("inch mark stays") << "unquote"
                                   << "12\" spkr"
                                   << "12\" spkr";
  QTest::newRow("lone quote stays") << "unquote"
                                    << "\""
                                    << "\"";
  QTest::newRow("empty quotes") << "unquote"
                                << "\"\""
                                << "";
  // Names lose the tab and are cut to 16 characters: "FireDispatch Nor".
  QTest::newRow("name filtered and cut") << "name"
                                         << "Fire\tDispatch North 1"
                                         << "FireDispatch Nor";
  // IDs lose spaces and keep only digits, "-" and "i"; an ID of letters alone gives nothing.
  QTest::newRow("id keeps digits") << "tgid"
                                   << " 12 34 "
                                   << "1234";
  QTest::newRow("id keeps - and i") << "tgid"
                                    << "1-23i"
                                    << "1-23i";
  QTest::newRow("id of letters") << "tgid"
                                 << "abc"
                                 << "-";
  // Frequencies come out as eight digits in units of 100 Hz: 154.43 MHz becomes "01544300", and
  // 460 becomes "04600000".
  QTest::newRow("frequency display") << "freq"
                                     << "154.43"
                                     << "01544300";
  QTest::newRow("frequency whole MHz") << "freq"
                                       << "460"
                                       << "04600000";
  QTest::newRow("frequency scanner form") << "freq"
                                          << "08510125"
                                          << "08510125";
  // 1400.0 is beyond what the model receives, so nothing is returned.
  QTest::newRow("frequency too high") << "freq"
                                      << "1400.0"
                                      << "-";
  QTest::newRow("frequency junk") << "freq"
                                  << "12ab"
                                  << "-";
}

void TestForeignImport::fieldRules() {
  QFETCH(QString, rule);
  QFETCH(QString, in);
  QFETCH(QString, out);
  // Only the frequency rule takes the model; the others depend on the text alone.
  const ModelCapabilities model = capabilitiesOf(QStringLiteral("BCD996T"));
  std::optional<QString> got;
  if (rule == QLatin1String("unquote"))
    got = foreignfields::unquoted(in);
  else if (rule == QLatin1String("name"))
    got = foreignfields::name(in);
  else if (rule == QLatin1String("tgid"))
    got = foreignfields::talkgroupId(in);
  else
    got = foreignfields::frequency(in, model);
  QCOMPARE(got.value_or(QStringLiteral("-")), out);
}

// Builds a folder holding a memory file in a subfolder, another at the top, a file of binary
// bytes, and a list naming them together with one that does not exist.
void TestForeignImport::memoryFileList() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  QFile::copy(fixture("conventional.mem"), dir.filePath(QStringLiteral("sub/conventional.mem")));
  QFile::copy(fixture("trunked996.mem"), dir.filePath(QStringLiteral("trunked.mem")));
  QFile picture(dir.filePath(QStringLiteral("picture.mem")));
  QVERIFY(picture.open(QIODevice::WriteOnly));
  // The length is given outright, so the embedded zero bytes are written too.
  picture.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  picture.close();
  // A relative path written on Windows, an absolute one, a missing file and a file that is
  // no text: the list goes on past the last two.
  QFile list(dir.filePath(QStringLiteral("county.pfl")));
  QVERIFY(list.open(QIODevice::WriteOnly));
  // The fourth line is blank. The last entry is an absolute path, unlike the first, which uses a
  // backslash and is relative to the list's folder.
  list.write(crlf({QStringLiteral("sub\\conventional.mem"), QStringLiteral("missing.mem"),
                   QStringLiteral("picture.mem"), QString(),
                   dir.filePath(QStringLiteral("trunked.mem"))}));
  list.close();

  Fixture f;
  QStringList statuses;
  // Only the message panel's texts are kept, in the order they were set.
  QObject::connect(&f.core.status(), &StatusBoard::textChanged,
                   [&](int panel, const QString& text) {
                     if (panel == StatusBoard::MessagePanel)
                       statuses << text;
                   });
  // importPFL returns an optional report; it is present here though some entries failed.
  const auto r = f.core.foreignImports().importPFL(list.fileName());
  QVERIFY(r);
  QCOMPARE(f.store().systems.size(), 2);
  QCOMPARE(f.store().systems[0].Name, QStringLiteral("Fire County"));
  QCOMPARE(f.store().systems[1].Name, QStringLiteral("County Trunk"));
  // The sum of each imported file's own count: 6 from the conventional file and 12 from the
  // trunked one.
  QCOMPARE(r->imported, 6 + 12);
  // Entries from inside an imported file are numbered 0 and name the file and its own line.
  // Entries the list refused carry their line in the list.
  QCOMPARE(reasons(*r),
           (QStringList{QStringLiteral("0: conventional.mem line 8: more channels than the groups "
                                       "hold"),
                        QStringLiteral("2: missing.mem is not a file"),
                        QStringLiteral("3: picture.mem could not be read"),
                        QStringLiteral("0: trunked.mem line 19: \"abc\" is no talkgroup ID")}));
  // Log texts are matched exactly as the importer writes them.
  QVERIFY(f.wasLogged(QStringLiteral("importPFL(): Skipping missing.mem as its not a file")));
  QVERIFY(f.wasLogged(QStringLiteral("importPFL(): Skipping picture.mem as it caused an "
                                     "exception")));
  QVERIFY(f.wasLogged(QStringLiteral("importPFL(): Improrting: sub\\conventional.mem")));
  // The blank line is not counted, so the fifth line is entry 4 of 4. The missing file gets no
  // status line; the panel ends on "Ready".
  QCOMPARE(statuses, (QStringList{QStringLiteral("Importing conventional.mem (line 1 of 4)"),
                                  QStringLiteral("Importing picture.mem (line 3 of 4)"),
                                  QStringLiteral("Importing trunked.mem (line 4 of 4)"),
                                  QStringLiteral("Ready")}));
  // Nothing went to the user on the way: the summary tells it all at the end.
  QCOMPARE(f.prompter.shown().size(), 0);
}

void TestForeignImport::commandsTellAndUndo() {
  QTemporaryDir dir;
  const QString binary = dir.filePath(QStringLiteral("archive.usd"));
  QFile file(binary);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Binary bytes with embedded zeros, written with an explicit length, so the file exists but is
  // no text.
  file.write(QByteArray("PK\x03\x04\0\0\0\0", 8));
  file.close();
  const QString missing = dir.filePath(QStringLiteral("gone.usd"));

  Fixture f;
  // Both failures return false and report through the prompter, and the store stays empty.
  QVERIFY(!f.core.foreignImports().importUSD(missing));
  QVERIFY(!f.core.foreignImports().importUSD(binary));
  QCOMPARE(f.prompter.texts(),
           (QStringList{QStringLiteral("Could not open ") + missing,
                        QStringLiteral("Could not read %1: it is not a text file.").arg(binary)}));
  QVERIFY(f.store().isEmpty());

  // Two memory files chosen at once: one summary, one step of the history.
  f.prompter.reset();
  // Answers the file chooser with two paths on separate lines; the two Ok answers close the error
  // and the summary.
  f.prompter.answerText(fixture("conventional.mem") + QLatin1Char('\n') + missing);
  f.prompter.answer(Prompter::Button::Ok);
  f.prompter.answer(Prompter::Button::Ok);
  QVERIFY(f.core.foreignImports().mnuProgrammingImportMemClick());
  // The chooser's title, the error for the missing file and the summary follow in that order; the
  // missing file also counts as a skipped entry.
  QCOMPARE(f.prompter.texts(),
           (QStringList{QStringLiteral("Import Memory Files"),
                        QStringLiteral("Could not open ") + missing,
                        QStringLiteral("imported 6, skipped 2\nconventional.mem line 8: more "
                                       "channels than the groups hold\ngone.usd: the file could "
                                       "not be read")}));
  QCOMPARE(f.store().liveChannelCount(), 3);
  // One undo removes everything from both files, since the whole choice is a single history step.
  f.core.editHistory().undo();
  QVERIFY(f.store().isEmpty());
}

void TestForeignImport::iniText() {
  IniText ini;
  ini.setValue(QStringLiteral("header"), QStringLiteral("count"), QStringLiteral("2"));
  ini.setValue(QStringLiteral("data"), QStringLiteral("Row1"), QStringLiteral("Freq, MHz (1)"));
  ini.setValue(QStringLiteral("data"), QStringLiteral("Row2"), QStringLiteral("\"Name\" (2)"));
  const QString text = ini.toText();
  // Lines end in CRLF, a blank line separates sections, and values with commas or quotes are
  // written as they are.
  QCOMPARE(text, QStringLiteral("[header]\r\ncount=2\r\n\r\n[data]\r\nRow1=Freq, MHz (1)\r\n"
                                "Row2=\"Name\" (2)\r\n"));
  const IniText back = IniText::parse(text);
  // Section and key names are matched without regard to case.
  QCOMPARE(back.value(QStringLiteral("DATA"), QStringLiteral("row1")),
           QStringLiteral("Freq, MHz (1)"));
  QCOMPARE(back.value(QStringLiteral("data"), QStringLiteral("Row2")),
           QStringLiteral("\"Name\" (2)"));
  QCOMPARE(back.value(QStringLiteral("data"), QStringLiteral("Row3"), QStringLiteral("none")),
           QStringLiteral("none"));
  // Comments, blank lines and lines of no key are passed over; "=" inside a value stays.
  const IniText loose =
      IniText::parse(QStringLiteral("; saved by hand\n[data]\njunk\nRow1 = a=b \n[other]\nRow1=c"));
  QCOMPARE(loose.value(QStringLiteral("data"), QStringLiteral("Row1")), QStringLiteral("a=b"));
  QCOMPARE(loose.value(QStringLiteral("other"), QStringLiteral("Row1")), QStringLiteral("c"));
}

void TestForeignImport::mappedText() {
  Fixture f;
  // readTextFile returns the file's lines as an optional, empty if the file cannot be read.
  const auto lines = f.core.foreignImports().readTextFile(fixture("channels.txt"));
  QVERIFY(lines);
  QString error;
  const auto t =
      mappedtext::parseTemplate(QString::fromUtf8(bytesOf(fixture("channels.ini"))), &error);
  QVERIFY2(t, qPrintable(error));
  // rows holds the template's source labels, keyed by row number from 1.
  QCOMPARE(t->rows.value(1), QStringLiteral("Freq, MHz (1)"));
  mappedtext::Mapping how;
  // Missing template settings fall back to a comma and to keeping the first line.
  how.delimiter = t->delimiter.value_or(QLatin1Char(','));
  how.skipFirst = t->skipFirst.value_or(false);
  how.columns = mappedtext::templateColumns(*t);
  QCOMPARE(how.delimiter, QLatin1Char(';'));
  // Choices are built from the first line's fields using the template's labels, each with its
  // one-based column in parentheses, then the skip choice.
  QCOMPARE(mappedtext::sourceChoices(lines->first(), how),
           (QStringList{QStringLiteral("Freq, MHz (1)"), QStringLiteral("Description (2)"),
                        QStringLiteral("Mode (3)"), QStringLiteral("PL (4)"),
                        QStringLiteral("Comment (5)"), QStringLiteral("<SKIP FIELD>")}));
  const mappedtext::Preview shown = mappedtext::preview(*lines, how);
  QCOMPARE(shown.caption, QStringLiteral("File contains 4 lines."));
  // Preview columns follow the target fields: name, frequency, mode, tone.
  QCOMPARE(shown.rows.value(0).mid(0, 4),
           (QStringList{QStringLiteral("Fire Disp"), QStringLiteral("154.4300"),
                        QStringLiteral("FM"), QStringLiteral("100.0 Hz")}));

  // An empty target makes a new conventional system named "Imported" with one group.
  const mappedtext::Imported done = f.core.foreignImports().importMapped(*lines, how, {});
  QCOMPARE(
      outline(f.store()),
      (QStringList{
          QStringLiteral("CNV Imported qk-1 hold0 delay0 lo0 skip0 att0 rec0"),
          QStringLiteral("  C Import Group qk-1 lo0"),
          QStringLiteral("    154.4300 Fire Disp FM 100.0 Hz tlo0 lo0 pri0 att0 alert0/0 rec0"),
          QStringLiteral("    154.2800 Fire Tac NFM None tlo0 lo0 pri0 att0 alert0/0 rec0"),
          QStringLiteral("    155.1000 Tac 2 AM 67.0 Hz tlo0 lo0 pri0 att0 alert0/0 rec0")}));
  // With ";" as the delimiter, the comma inside the comment column stays part of the notes.
  QCOMPARE(f.store().channels[0].Notes, QStringLiteral("north, east"));
  // The message names the Fixture's default model, whose range the frequency is checked against.
  QCOMPARE(reasons(done.report),
           QStringList{QStringLiteral("4: \"bad\" is no frequency the BCD396T receives")});
  // The log names the new system's and group's indexes.
  QVERIFY(f.wasLogged(QStringLiteral("importCSV(): Created new group/system %1/%2")
                          .arg(f.store().systems[0].Index)
                          .arg(done.groupIndex)));

  // Talkgroups into the chosen existing group of a trunked system.
  const qint32 sys = f.store().nextIndex();
  f.store().systems.append(
      {.Index = sys, .Type = QStringLiteral("M82S"), .Name = QStringLiteral("Metro")});
  f.store().trunks.append({.Index = sys});
  const qint32 tf = f.store().nextIndex();
  f.store().groups.append({.Index = tf,
                           .SystemIndex = sys,
                           .Type = QStringLiteral("C"),
                           .Name = QStringLiteral("Trunk Frequencies")});
  const qint32 grp = f.store().nextIndex();
  f.store().groups.append({.Index = grp,
                           .SystemIndex = sys,
                           .Type = QStringLiteral("T"),
                           .Name = QStringLiteral("Police")});
  const QList<mappedtext::TargetChoice> targets = mappedtext::importTargets(f.store());
  QStringList captions;
  for (const auto& c : targets)
    captions << c.caption;
  // The group of trunk frequencies takes no IDs, so it is not offered.
  QCOMPARE(captions, (QStringList{QStringLiteral("<New System> / <New Group>"),
                                  QStringLiteral("CNV: Imported / Import Group"),
                                  QStringLiteral("M82S: Metro / Police")}));
  mappedtext::Mapping ids;
  ids.delimiter = QLatin1Char(',');
  // Each position is a target field and its value the source column, with -1 for none. Name comes
  // from column 1, the ID from column 0 and the notes from column 2.
  ids.columns = {1, 0, -1, -1, -1, -1, 2};
  const mappedtext::Imported talk =
      f.core.foreignImports().importMapped({QStringLiteral("1-23i,Police Disp,main"),
                                            QStringLiteral("none,Bad"), QStringLiteral("lonely")},
                                           ids, targets[2].target);
  // The IDs land in the chosen existing group, not in a new one.
  QCOMPARE(talk.groupIndex, grp);
  QCOMPARE(f.store().talkgroups.size(), 1);
  QCOMPARE(f.store().talkgroups[0].TGID, QStringLiteral("1-23i"));
  QCOMPARE(f.store().talkgroups[0].Notes, QStringLiteral("main"));
  // "none" fails the ID rule, and "lonely" has no second field to map.
  QCOMPARE(reasons(talk.report), (QStringList{QStringLiteral("2: \"none\" is no talkgroup ID"),
                                              QStringLiteral("3: the line holds a single field")}));
  QVERIFY(f.wasLogged(
      QStringLiteral("importCSV(): Use existing group/system %1/%2").arg(sys).arg(grp)));
}

void TestForeignImport::mappedTextRules() {
  // The delimiter: the last of space, ";", ":", tab and "," found in the first line.
  const QList<std::pair<QString, QChar>> guesses{
      {QStringLiteral("a b"), QLatin1Char(' ')},    {QStringLiteral("a b;c"), QLatin1Char(';')},
      {QStringLiteral("a;b:c"), QLatin1Char(':')},  {QStringLiteral("a:b\tc"), QLatin1Char('\t')},
      {QStringLiteral("a\tb,c"), QLatin1Char(',')}, {QStringLiteral("abc"), QLatin1Char(',')}};
  for (const auto& [line, delimiter] : guesses)
    QCOMPARE(mappedtext::guessDelimiter(line), delimiter);
  // The last argument merges runs of the delimiter: "a  b" gives two fields, or three with an
  // empty one between when false.
  QCOMPARE(mappedtext::splitLine(QStringLiteral("a  b"), QLatin1Char(' '), true),
           (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  QCOMPARE(mappedtext::splitLine(QStringLiteral("a  b"), QLatin1Char(' '), false).size(), 3);
  mappedtext::Mapping how;
  // Without a template, each field is labelled by its position.
  QCOMPARE(mappedtext::sourceChoices(QStringLiteral("x,y"), how),
           (QStringList{QStringLiteral("Field 1 (1)"), QStringLiteral("Field 2 (2)"),
                        QStringLiteral("<SKIP FIELD>")}));
  // The number in parentheses is one-based, so "(12)" is column 11. The skip choice or a label
  // without a number gives -1.
  QCOMPARE(mappedtext::sourceColumn(QStringLiteral("Freq (12)")), 11);
  QCOMPARE(mappedtext::sourceColumn(QStringLiteral("<SKIP FIELD>")), -1);
  QCOMPARE(mappedtext::sourceColumn(QStringLiteral("Freq")), -1);
  QStringList many;
  for (int i = 0; i < 30; ++i)
    many << QStringLiteral("155.%1,N").arg(i);
  how.columns = {1, 0};
  // The preview shows at most 20 rows and says so in its caption when the text is longer.
  const mappedtext::Preview shown = mappedtext::preview(many, how);
  QCOMPARE(shown.caption, QStringLiteral("File contains 30 lines. Showing first 20 lines."));
  QCOMPARE(shown.rows.size(), 20);

  QString error;
  // A count that is not a number from 1 to 13 makes the text no template, and error explains why.
  QVERIFY(!mappedtext::parseTemplate(QStringLiteral("[header]\ncount=zero"), &error));
  QCOMPARE(error, QStringLiteral("This is not an import template: it needs a [header] count of 1 "
                                 "to 13."));
  // A template of older versions holds the rows alone; the rows it lacks are skipped.
  const auto old = mappedtext::parseTemplate(
      QStringLiteral("[header]\ncount=3\n[data]\nRow1=Field 2 (2)\nRow3=Field 1 (1)"), &error);
  QVERIFY(old);
  QVERIFY(!old->delimiter && !old->skipFirst && old->systemType.isEmpty());
  // Row1 takes column 1 and Row3 column 0, while Row2, which is absent, is skipped as -1.
  QCOMPARE(mappedtext::templateColumns(*old), (QList<int>{1, -1, 0}));
  mappedtext::MappingTemplate saved = *old;
  saved.delimiter = QLatin1Char('\t');
  saved.skipFirst = true;
  saved.systemType = QStringLiteral("MOT2");
  // Written out and parsed again, the delimiter, first-line setting and system type come back as
  // they were.
  const auto again = mappedtext::parseTemplate(mappedtext::templateText(saved), &error);
  QVERIFY(again);
  QCOMPARE(again->rows, saved.rows);
  QCOMPARE(again->delimiter, std::optional<QChar>(QLatin1Char('\t')));
  QCOMPARE(again->skipFirst, std::optional<bool>(true));
  QCOMPARE(again->systemType, QStringLiteral("MOT2"));
}

void TestForeignImport::commandLine() {
  QTemporaryDir dir;
  const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  const QString unused = QStringLiteral("VANTOR_TEST_UNUSED");
  const auto dump = [&](const QString& file) {
    // Output of the tool's "info --dump" for a saved file.
    return runCli({QStringLiteral("info"), QStringLiteral("--dump"), file}, unused).out;
  };

  // Under command set 2 the trunked system keeps a site. The dump shows the system as MOT2 and the
  // trunk frequencies as an M82S site.
  CliRun run = runCli({QStringLiteral("import"), fixture("county.usd"), at("usd.vtr"),
                       QStringLiteral("--command-set"), QStringLiteral("2")},
                      unused);
  QCOMPARE(run.exitCode, 1); // four lines were left out
  // The output opens with the counts line.
  QVERIFY(run.out.startsWith(QStringLiteral("imported 12, skipped 4\n")));
  QString text = dump(at("usd.vtr"));
  QVERIFY(text.contains(QStringLiteral("Type=\"MOT2\" Name=\"Metro\"")));
  QVERIFY(text.contains(QStringLiteral("Type=\"M82S\" Name=\"Trunk Frequencies\"")));
  QVERIFY(text.contains(QStringLiteral("Name=\"Police Disp\" TGID=\"1-23i\" Lockout=1")));

  // Into a copy of an existing file, the memory file's system added after the old ones.
  run = runCli({QStringLiteral("import"), fixture("conventional.mem"), at("both.vtr"),
                QStringLiteral("--into"), at("usd.vtr")},
               unused);
  QCOMPARE(run.exitCode, 1);
  text = dump(at("both.vtr"));
  QVERIFY(text.contains(QStringLiteral("systems: 3")));
  QVERIFY(text.contains(QStringLiteral("Name=\"Fire Tac 1\" Frequency=\"01542800\" "
                                       "Modulation=\"NFM\"")));

  // A file kept with sites takes a memory file's sites as sites, whatever the model's name.
  run = runCli({QStringLiteral("import"), fixture("trunked996.mem"), at("sites.vtr"),
                QStringLiteral("--into"), at("usd.vtr")},
               unused);
  text = dump(at("sites.vtr"));
  QVERIFY(text.contains(QStringLiteral("Type=\"M82S\" Name=\"North\"")));
  // The frequencies stay in sites, with no conventional group made for them.
  QVERIFY(!text.contains(QStringLiteral("Type=\"C\" Name=\"Trunk Frequencies\"")));

  // Text needs its template; with it the import is exact.
  run = runCli({QStringLiteral("import"), fixture("channels.txt"), at("text.vtr")}, unused);
  QCOMPARE(run.exitCode, 1);
  QVERIFY(run.err.contains(QStringLiteral("give --template T")));
  QVERIFY(!QFile::exists(at("text.vtr")));
  run = runCli({QStringLiteral("import"), fixture("channels.txt"), at("text.vtr"),
                QStringLiteral("--template"), fixture("channels.ini")},
               unused);
  // The summary lists each skipped line as "line N:" under the counts.
  QCOMPARE(run.out, QStringLiteral("imported 3, skipped 1\nline 4: \"bad\" is no frequency the "
                                   "BCD396T receives\n"));
  QVERIFY(dump(at("text.vtr")).contains(QStringLiteral("Name=\"Tac 2\" Frequency=\"01551000\"")));

  // A missing input file fails with an error that names it.
  run = runCli({QStringLiteral("import"), at("nothing.mem"), at("x.vtr")}, unused);
  QCOMPARE(run.exitCode, 1);
  QVERIFY(run.err.contains(QStringLiteral("Could not open ") + at("nothing.mem")));
}

// No window is opened here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestForeignImport)
#include "tst_foreignimport.moc"
