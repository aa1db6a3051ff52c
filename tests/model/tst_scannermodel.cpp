/*
 * Checks how a scanner model name sets the command set, feature flags and per-system limits, which
 * flags carry over from one selection to the next, and what restoring from saved settings keeps.
 * It also checks that every row of the known-models table equals what the naming rules give for
 * that name. It checks that checkLimits reports the expected problems, in order, for small
 * programmings built by the Programming helper, and that ErrorListModel holds and clears the rows
 * it is given. modelSelection, restoreFromSettings and limits are fed by tables of Qt data-driven
 * rows.
 */
#include "base/debuglog.h"
#include "model/errorlistmodel.h"
#include "model/limitscheck.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

// Registers LimitProblem with the meta-type system so a list of it can be a test data column.
Q_DECLARE_METATYPE(LimitProblem)

namespace QTest {
// Lets QCOMPARE print a LimitProblem as its three fields when two lists differ; QTest frees the
// returned string with delete[], hence qstrdup.
template <> char* toString(const LimitProblem& p) {
  return qstrdup(QStringLiteral("(%1 | %2 | %3)")
                     .arg(p.system, p.groupOrSite, p.message)
                     .toUtf8()
                     .constData());
}
} // namespace QTest

class TestScannerModel : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void modelSelection_data();
  void modelSelection();
  void trunkingIsStickyExceptFor3500();
  void selectionLogsTheCommandSet();
  void restoreFromSettings_data();
  void restoreFromSettings();
  void smallHandheldFamily();
  void tableRowsFollowTheNamingRules();
  void limits_data();
  void limits();
  void errorListModel();
};

// Every row expects 20 groups per system and 1000 channels per group. Command set 2 comes with
// volume up to 30 and 250 TGIDs, and command set 1 with 16 and 200, except the two 3500 names,
// which have no sites, no TGIDs and no trunking.
void TestScannerModel::modelSelection_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<bool>("audio");
  QTest::addColumn<bool>("trunking");
  QTest::addColumn<bool>("p25");
  QTest::addColumn<int>("volumeMax");
  QTest::addColumn<int>("groups");
  QTest::addColumn<int>("sites");
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("tgids");

  //                                cs  audio  trunk  p25   vol  grp  sites  chn   tgid
  QTest::newRow("BCD396T") << "BCD396T" << 1 << false << true << true << 16 << 20 << 256 << 1000
                           << 200;
  QTest::newRow("UBCD996T") << "UBCD996T" << 2 << true << true << true << 30 << 20 << 256 << 1000
                            << 250;
  QTest::newRow("BCD996T") << "BCD996T" << 2 << true << true << true << 30 << 20 << 256 << 1000
                           << 250;
  QTest::newRow("UBC800XLT") << "UBC800XLT" << 2 << true << true << false << 30 << 20 << 256 << 1000
                             << 250;
  QTest::newRow("BCT15") << "BCT15" << 2 << false << true << false << 30 << 20 << 256 << 1000
                         << 250;
  QTest::newRow("BR330T") << "BR330T" << 1 << false << true << false << 16 << 20 << 256 << 1000
                          << 200;
  QTest::newRow("BC246T") << "BC246T" << 1 << false << true << false << 16 << 20 << 256 << 1000
                          << 200;
  QTest::newRow("SC230") << "SC230" << 1 << false << false << false << 16 << 20 << 256 << 1000
                         << 200;
  QTest::newRow("BC3500") << "BC3500" << 1 << false << false << false << 16 << 20 << 0 << 1000 << 0;
  QTest::newRow("T and 3500") << "UBC3500XLT" << 1 << false << false << false << 16 << 20 << 0
                              << 1000 << 0;
  // An unlisted name ending in 396T gets the same values as BCD396T.
  QTest::newRow("396 keeps 200 TGIDs")
      << "X396T" << 1 << false << true << true << 16 << 20 << 256 << 1000 << 200;
  // Matching is case-sensitive: lowercase bcd996t gets command set 1 with no audio settings and no
  // trunking, unlike BCD996T above.
  QTest::newRow("exact names only")
      << "bcd996t" << 1 << false << false << true << 16 << 20 << 256 << 1000 << 200;
}

void TestScannerModel::modelSelection() {
  QFETCH(QString, name);
  QFETCH(int, commandSet);
  QFETCH(bool, audio);
  QFETCH(bool, trunking);
  QFETCH(bool, p25);
  QFETCH(int, volumeMax);
  QFETCH(int, groups);
  QFETCH(int, sites);
  QFETCH(int, channels);
  QFETCH(int, tgids);
  ScannerModel m;
  m.selectCommandSet(name);
  QCOMPARE(m.name, name);
  QCOMPARE(m.commandSet, commandSet);
  QCOMPARE(m.audioSettings, audio);
  QCOMPARE(m.trunking, trunking);
  QCOMPARE(m.p25Status, p25);
  QCOMPARE(m.volumeMaximum, volumeMax);
  QCOMPARE(m.groupsPerSystem, groups);
  QCOMPARE(m.sitesPerSystem, sites);
  QCOMPARE(m.channelsPerGroup, channels);
  QCOMPARE(m.tgidsPerGroup, tgids);
  // No name in these rows turns on location support.
  QVERIFY(!m.locationSupport);
}

void TestScannerModel::trunkingIsStickyExceptFor3500() {
  ScannerModel m;
  m.selectCommandSet(QStringLiteral("BCD996T"));
  // SC230 on its own has no trunking, but after BCD996T the trunking and P25 flags stay set while
  // the command set and audio settings follow the new name.
  m.selectCommandSet(QStringLiteral("SC230"));
  QVERIFY(m.trunking); // a name without "T" does not clear it
  QVERIFY(m.p25Status);
  QCOMPARE(m.commandSet, 1);
  QVERIFY(!m.audioSettings);
  m.selectCommandSet(QStringLiteral("BC3500"));
  // A 3500 name does clear trunking.
  QVERIFY(!m.trunking);
}

void TestScannerModel::selectionLogsTheCommandSet() {
  DebugLog log;
  log.setEnabled(true);
  ScannerModel m;
  // Each selection adds one line to an enabled log; only the ending after the separator is
  // compared.
  m.selectCommandSet(QStringLiteral("BCT15"), &log);
  m.selectCommandSet(QStringLiteral("BCD396T"), &log);
  QCOMPARE(log.lines().size(), 2);
  // BCT15 is command set 2, logged as Advanced (Base); BCD396T is set 1, logged as Basic
  // (Handheld).
  QVERIFY(log.lines()[0].endsWith(QStringLiteral(" - selectCommandSet: Advanced (Base)")));
  QVERIFY(log.lines()[1].endsWith(QStringLiteral(" - selectCommandSet: Basic (Handheld)")));
}

void TestScannerModel::restoreFromSettings_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("savedSet");
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<bool>("trunking");
  // restore keeps the saved set for these names, but a saved set of 7 is not kept and BCD396T
  // falls back to 1. Trunking follows the name, so SC230 and UBC3500XLT come back without it.
  QTest::newRow("base") << "BCD996T" << 2 << 2 << true;
  QTest::newRow("handheld") << "BCD396T" << 1 << 1 << true;
  QTest::newRow("no T") << "SC230" << 1 << 1 << false;
  QTest::newRow("3500") << "UBC3500XLT" << 1 << 1 << false;
  QTest::newRow("nonsense set") << "BCD396T" << 7 << 1 << true;
}

void TestScannerModel::restoreFromSettings() {
  QFETCH(QString, name);
  QFETCH(int, savedSet);
  QFETCH(int, commandSet);
  QFETCH(bool, trunking);
  ScannerModel m;
  m.restore(name, savedSet);
  QCOMPARE(m.name, name);
  QCOMPARE(m.commandSet, commandSet);
  QCOMPARE(m.trunking, trunking);
  QCOMPARE(m.tgidsPerGroup, 0); // limits wait for the scanner
}

void TestScannerModel::smallHandheldFamily() {
  // Only exact names count: UBC246T and SC230X fall outside the small handheld family although
  // they contain a member's name.
  for (const char* name : {"SC230", "USC230", "BC246T"})
    QVERIFY2(capabilitiesOf(QLatin1String(name)).isSmallHandheld(), name);
  for (const char* name : {"UBC246T", "BCD396T", "SC230X", "BR330T"})
    QVERIFY2(!capabilitiesOf(QLatin1String(name)).isSmallHandheld(), name);
  // A fresh model is the BCD396T on command set 1.
  QCOMPARE(ScannerModel().name, QStringLiteral("BCD396T"));
  QCOMPARE(ScannerModel().commandSet, 1);
}

// A model missing from the table gets its row from the naming rules: for every model the
// table knows, the rules must give the very same row, or an unknown variant of a known
// model would be treated differently from it.
void TestScannerModel::tableRowsFollowTheNamingRules() {
  // Requiring at least ten rows keeps the loop from passing with nothing to check.
  QVERIFY(knownModels().size() >= 10);
  for (const ModelCapabilities& row : knownModels()) {
    const ModelCapabilities byRules = capabilitiesByRules(row.name);
    // qPrintable puts the model's name in the failure message.
    QVERIFY2(byRules == row, qPrintable(row.name));
    // Looking up a known name returns its table row.
    QVERIFY(capabilitiesOf(row.name) == row);
  }
}

namespace {

// A small programming built from a compact description, for the limits cases.
struct Programming {
  // The store is given nullptr and is filled directly by the helpers below.
  ProgrammingStore store{nullptr};
  // One counter hands out every index across systems, groups, sites, channels and talkgroups, so
  // no two records in a case share one.
  qint32 next = 1;

  // Returns the new index so that groups and sites can point at the system.
  qint32 system(const QString& type, const QString& name, bool deleted = false) {
    store.systems.append({.Index = next, .Type = type, .Name = name, .Delete = deleted});
    return next++;
  }
  qint32 group(qint32 system, const QString& type, const QString& name, bool deleted = false) {
    store.groups.append(
        {.Index = next, .SystemIndex = system, .Type = type, .Name = name, .Delete = deleted});
    return next++;
  }
  // Sites return nothing, since no case hangs records under a site.
  void site(qint32 system, const QString& type, const QString& name, bool deleted = false) {
    store.sites.append(
        {.Index = next++, .Type = type, .Name = name, .SystemIndex = system, .Delete = deleted});
  }
  // Appends count live channels and then deleted more marked for deletion, all in the one group.
  void channels(qint32 group, int count, int deleted = 0) {
    for (int i = 0; i < count + deleted; ++i)
      store.channels.append({.Index = next++, .GroupIndex = group, .Delete = i >= count});
  }
  // Talkgroups carry only an index and their group.
  void talkgroups(qint32 group, int count) {
    for (int i = 0; i < count; ++i)
      store.talkgroups.append({.Index = next++, .GroupIndex = group});
  }
};

using Build = std::function<void(Programming&)>;

} // namespace

// The builder type must be a registered meta-type to serve as a column and be read by QFETCH.
Q_DECLARE_METATYPE(Build)

void TestScannerModel::limits_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<Build>("build");
  QTest::addColumn<QList<LimitProblem>>("rows");

  QTest::newRow("empty") << "BCD396T" << Build([](Programming&) {}) << QList<LimitProblem>{};

  // The trunked system holds 21 groups yet passes a limit of 20, because one group in a trunked
  // system is left out of the count.
  QTest::newRow("cs1 trunked: 21 groups fit (trunk-frequency group)")
      << "BCD396T" << Build([](Programming& p) {
           const qint32 s = p.system("M82S", "Metro");
           p.group(s, "C", "Trunk freqs");
           for (int i = 0; i < 20; ++i)
             p.group(s, "T", QStringLiteral("TG %1").arg(i));
         })
      << QList<LimitProblem>{};

  // In a conventional system all 21 count; the problem is filed under the system with an empty
  // group-or-site.
  QTest::newRow("cs1 conventional: 21 groups do not") << "BCD396T" << Build([](Programming& p) {
    const qint32 s = p.system("CNV", "County");
    for (int i = 0; i < 21; ++i)
      p.group(s, "C", QStringLiteral("G %1").arg(i));
  }) << QList<LimitProblem>{{"County", "", "Too many groups (total 21, max 20)"}};

  // The first group is marked, so only 20 count, and the 30 groups of the marked system are
  // skipped as a whole.
  QTest::newRow("marked groups and systems do not count") << "BCD396T" << Build([](Programming& p) {
    const qint32 s = p.system("CNV", "County");
    for (int i = 0; i < 21; ++i)
      p.group(s, "C", QStringLiteral("G %1").arg(i), i == 0);
    const qint32 gone = p.system("CNV", "Gone", true);
    for (int i = 0; i < 30; ++i)
      p.group(gone, "C", QStringLiteral("X %1").arg(i));
  }) << QList<LimitProblem>{};

  QTest::newRow("P25 needs a 96 model")
      << "BCD396T" << Build([](Programming& p) { p.system("MP25", "P25 sys"); })
      << QList<LimitProblem>{};
  // BR330T has no P25 status, so an MP25 system is reported.
  QTest::newRow("P25 refused elsewhere")
      << "BR330T" << Build([](Programming& p) { p.system("MP25", "P25 sys"); })
      << QList<LimitProblem>{{"P25 sys", "", "This scanner does not support P25"}};

  // BCD996T, on command set 2, still refuses any site in an EDS system.
  QTest::newRow("EDS site always refused, even EDN")
      << "BCD996T" << Build([](Programming& p) {
           const qint32 s = p.system("EDS", "Scat");
           p.site(s, "EDN", "North");
         })
      << QList<LimitProblem>{
             {"Scat", "North",
              "The site type (EDN) is not supported by this system (EDS) or scanner."}};

  // On BCT15 an M82S site in a MOT2 system passes but an MP25 site is refused, though BCD996T
  // takes it in the next case. A site marked for deletion is still checked, and a site under a
  // conventional system is refused. Problems come in the order of the rows.
  QTest::newRow("site types per system, marked sites too")
      << "BCT15" << Build([](Programming& p) {
           const qint32 m2 = p.system("MOT2", "Moto");
           p.site(m2, "M82S", "Ok");
           p.site(m2, "MP25", "P25 site"); // BCT15 has no "96"
           p.site(m2, "M81S", "Wrong", true);
           const qint32 ltr = p.system("LTR", "Ltr");
           p.site(ltr, "LTR", "Fine");
           const qint32 cnv = p.system("CNV", "Conv");
           p.site(cnv, "C", "Stray");
         })
      << QList<LimitProblem>{
             {"Moto", "P25 site",
              "The site type (MP25) is not supported by this system (MOT2) or scanner."},
             {"Moto", "Wrong",
              "The site type (M81S) is not supported by this system (MOT2) or scanner."},
             {"Conv", "Stray",
              "The site type (C) is not supported by this system (CNV) or scanner."}};

  QTest::newRow("MP25 site on a 996") << "BCD996T" << Build([](Programming& p) {
    const qint32 m2 = p.system("MOT2", "Moto");
    p.site(m2, "MP25", "P25 site");
  }) << QList<LimitProblem>{};

  // The same EDS site as before is accepted, since command set 1 does not check site types.
  QTest::newRow("sites are not checked with command set 1")
      << "BCD396T" << Build([](Programming& p) {
           const qint32 s = p.system("EDS", "Scat");
           p.site(s, "EDN", "North");
         })
      << QList<LimitProblem>{};

  // SC230 cannot trunk, and only the M82S system Metro is reported, not Conv or Race. Its 22
  // groups count as 21, one left out as in the trunked case above, which is still over 20.
  QTest::newRow("conventional-only scanner, in row order")
      << "SC230" << Build([](Programming& p) {
           p.system("CNV", "Conv");
           p.system("RACE", "Race");
           const qint32 s = p.system("M82S", "Metro");
           for (int i = 0; i < 22; ++i)
             p.group(s, "T", QStringLiteral("TG %1").arg(i));
         })
      << QList<LimitProblem>{{"Metro", "", "This scanner only supports conventional programming"},
                             {"Metro", "", "Too many groups (total 21, max 20)"}};

  // The 3500 allows no sites, so one LTR site is over a maximum of 0. The problem is filed under
  // the system alone, and the site type goes unchecked on command set 1.
  QTest::newRow("sites on a 3500")
      << "BC3500" << Build([](Programming& p) {
           const qint32 s = p.system("LTR", "Ltr");
           p.site(s, "LTR", "One");
         })
      << QList<LimitProblem>{{"Ltr", "", "This scanner only supports conventional programming"},
                             {"Ltr", "", "Too many sites (total 1, max 0)"}};

  // 257 sites on BCT15 are one over its 256.
  QTest::newRow("too many sites") << "BCT15" << Build([](Programming& p) {
    const qint32 s = p.system("LTR", "Ltr");
    for (int i = 0; i < 257; ++i)
      p.site(s, "LTR", QStringLiteral("S%1").arg(i));
  }) << QList<LimitProblem>{{"Ltr", "", "Too many sites (total 257, max 256)"}};

  // 250 TGIDs fit and 251 do not. 1000 live channels fit with 5 marked ones beside them, so marked
  // channels do not count. A group marked for deletion is still checked for channels, unlike the
  // group count, and a group whose system index matches no system is reported with an empty system
  // name.
  QTest::newRow("channels and talkgroups per group")
      << "BCD996T" << Build([](Programming& p) {
           const qint32 s = p.system("MOT2", "Moto");
           p.site(s, "M82S", "Site");
           p.talkgroups(p.group(s, "T", "Full"), 250);
           p.talkgroups(p.group(s, "T", "Over"), 251);
           const qint32 c = p.system("CNV", "Conv");
           p.channels(p.group(c, "C", "Fits"), 1000, 5);
           p.channels(p.group(c, "C", "Big"), 1001);
           const qint32 gone = p.group(c, "C", "Marked group", true);
           p.channels(gone, 1001);
           // The systems here take the indexes 1 and, after hundreds of talkgroups, a much later
           // one, so no system has index 77.
           p.channels(p.group(77, "C", "Orphan"), 1001);
         })
      << QList<LimitProblem>{{"Moto", "Over", "Too many TGIDs (total 251, max 250)"},
                             {"Conv", "Big", "Too many channels (total 1001, max 1000)"},
                             {"Conv", "Marked group", "Too many channels (total 1001, max 1000)"},
                             {"", "Orphan", "Too many channels (total 1001, max 1000)"}};
}

void TestScannerModel::limits() {
  QFETCH(QString, model);
  QFETCH(Build, build);
  QFETCH(QList<LimitProblem>, rows);
  ScannerModel m;
  m.selectCommandSet(model);
  Programming p;
  build(p);
  // The problems are compared as a whole list, so their order and count matter as much as their
  // content.
  const QList<LimitProblem> found = checkLimits(p.store, m);
  QCOMPARE(found, rows);
}

void TestScannerModel::errorListModel() {
  ErrorListModel model;
  // The tester checks the model's signals and data for consistency while rows are set and cleared,
  // and reports through QtTest failures.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.setRows({{"County", "", "Too many groups (total 21, max 20)"}, {"Metro", "Site", "x"}});
  QCOMPARE(model.rowCount(), 2);
  // The second row's group-or-site column holds its middle field.
  QCOMPARE(model.index(1, ErrorListModel::GroupOrSiteColumn).data().toString(),
           QStringLiteral("Site"));
  // clear leaves no rows.
  model.clear();
  QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestScannerModel)
#include "tst_scannermodel.moc"
