// The search settings against the virtual scanner of three families: what the connect's read
// fills, round trips of one changed field per window, the step texts, and slot replies that
// stay in their slots when one is refused.

#include "featurerig.h"
#include "features/searchsettings.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

struct Rig : featuretest::Rig {
  using featuretest::Rig::Rig;
  SearchSettings& search() { return c.core.searchSettings(); }
};

// Every value the scanner holds for these settings, as its replies give them.
QStringList held(vsim::Scanner& s, const ScannerModel& model) {
  QStringList out{s.setting("SCO"), s.setting("CLC")};
  for (int n = 0; n <= 9; ++n)
    out << s.setting("CSP", n) << s.setting("BBS", n);
  for (int n = 1; n <= 12; ++n)
    out << s.setting("SSP", n);
  out << s.setting("SSP", model.commandSet == AdvancedBase ? 15 : 13);
  return out;
}

} // namespace

class TestSearchSettings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void roundTrips_data();
  void roundTrips();
  void stepsAreWrittenBackAsRead_data();
  void stepsAreWrittenBackAsRead();
  void refusedSlotLeavesTheOthersInPlace();
  void badFieldsQueueNothing();
  void stepTexts_data();
  void stepTexts();
};

void TestSearchSettings::roundTrips_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced BCD996T") << "BCD996T";
  QTest::newRow("basic BCD396T") << "BCD396T";
  QTest::newRow("small BC246T") << "BC246T";
}

void TestSearchSettings::roundTrips() {
  QFETCH(QString, model);
  Rig r(model);
  QVERIFY(r.connect());
  SearchSettings& s = r.search();
  const ScannerModel& m = r.c.core.model();
  // The connect's read filled everything.
  QCOMPARE(s.customSearches()[3].Name, QStringLiteral("Custom"));
  QCOMPARE(s.screenBands()[9].Lower, QStringLiteral("00000000"));
  const QStringList before = held(r.sim(), m);

  SearchCloseCallSettings sco = s.search();
  sco.delay = QStringLiteral("5");
  CloseCallSettings clc = s.closeCall();
  clc.mode = 2;
  auto custom = s.customSearches();
  custom[3].Name = QStringLiteral("Airband");
  auto service = s.serviceSearches();
  service[1].Hold = 7;
  auto bands = s.screenBands();
  bands[4] = {QStringLiteral("00880000"), QStringLiteral("01080000")};
  QSignalSpy answered(&s, &SearchSettings::writeAnswered);
  for (const auto& write : std::initializer_list<std::function<bool()>>{
           [&] { return s.writeSearch(sco); }, [&] { return s.writeCloseCall(clc); },
           [&] { return s.writeCustomSearches(custom); },
           [&] { return s.writeServiceSearches(service); },
           [&] { return s.writeScreenBands(bands); }}) {
    QVERIFY2(write(), qPrintable(s.refusal()));
    QVERIFY(r.settle());
  }
  // The scanner took every line.
  QCOMPARE(answered.size(), 5);
  for (const QList<QVariant>& a : answered)
    QCOMPARE(a.value(0).toStringList(), QStringList());
  // Exactly the five changed values differ.
  const QStringList after = held(r.sim(), m);
  QStringList changed;
  for (int i = 0; i < after.size(); ++i)
    if (after[i] != before[i])
      changed << after[i];
  QCOMPARE(changed.size(), 5);
  QCOMPARE(r.sim().setting("SCO").split(',').value(3), QStringLiteral("5"));
  QCOMPARE(r.sim().setting("CLC").split(',').value(0), QStringLiteral("2"));
  QCOMPARE(r.sim().setting("CSP", 3).split(',').value(0), QStringLiteral("Airband"));
  QCOMPARE(r.sim().setting("SSP", 2).split(',').value(2), QStringLiteral("7"));
  QCOMPARE(r.sim().setting("BBS", 4), QStringLiteral("00880000,01080000"));
  // Read back, the windows' values are the scanner's.
  QVERIFY(s.readCustomSearches());
  QVERIFY(r.settle());
  QCOMPARE(s.customSearches(), custom);
  QVERIFY(s.readServiceSearches());
  QVERIFY(r.settle());
  QCOMPARE(s.serviceSearches(), service);
  // Every write went in programming mode, the service searches included.
  const int ssp = int(r.queued.indexOf(QRegularExpression(QStringLiteral("^SSP,1,.*"))));
  QVERIFY(ssp > 0);
  QCOMPARE(r.queued.lastIndexOf(QStringLiteral("PRG"), ssp) >
               r.queued.lastIndexOf(QStringLiteral("EPG"), ssp),
           true);
  QCOMPARE(r.queued.last(), QStringLiteral("EPG"));
}

void TestSearchSettings::stepsAreWrittenBackAsRead_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("set");    // what the scanner holds first; empty: its default
  QTest::addColumn<QString>("item");   // the step list entry shown
  QTest::addColumn<QString>("prefix"); // the write
  QTest::newRow("BCD996T 12.5 kHz") << "BCD996T"
                                    << "SCO,1250,,,,,,,,,,,"
                                    << "12.5kHz"
                                    << "SCO,1250,";
  QTest::newRow("BCD396T AUTO") << "BCD396T"
                                << ""
                                << "AUTO"
                                << "SCO,AUTO,";
}

void TestSearchSettings::stepsAreWrittenBackAsRead() {
  QFETCH(QString, model);
  QFETCH(QString, set);
  QFETCH(QString, item);
  QFETCH(QString, prefix);
  Rig r(model);
  if (!set.isEmpty())
    r.program(set);
  const QString held = r.sim().setting("SCO");
  QVERIFY(r.connect());
  SearchSettings& s = r.search();
  QCOMPARE(searchtext::stepItem(s.search().step), item);
  r.queued.clear();
  QVERIFY(s.writeSearch(s.search()));
  QVERIFY(r.settle());
  const QStringList sco = r.queued.filter(QRegularExpression(QStringLiteral("^SCO,")));
  QCOMPARE(sco.size(), 1);
  QVERIFY2(sco[0].startsWith(prefix), qPrintable(sco[0]));
  // Written back unchanged, the scanner holds what it held.
  QCOMPARE(r.sim().setting("SCO"), held);
}

void TestSearchSettings::refusedSlotLeavesTheOthersInPlace() {
  vsim::Faults faults;
  faults.errorOn << QStringLiteral("CSP,4");
  Rig r(QStringLiteral("BC246T"), faults);
  for (int n = 0; n <= 9; ++n)
    r.program(QStringLiteral("CSP,%1,Range %1,,,,,,,,").arg(n));
  QVERIFY(r.connect());
  const auto& custom = r.search().customSearches();
  for (int n = 0; n <= 9; ++n)
    QCOMPARE(custom[size_t(n)].Name, n == 4 ? QString() : QStringLiteral("Range %1").arg(n));
  // The small hand-helds keep no hold, lockout or close call per range.
  QCOMPARE(custom[5].Hold, 0);
  // Written back, each range goes under the index it was read from, eleven fields each.
  r.queued.clear();
  auto searches = custom;
  searches[4].Name = QStringLiteral("Range 4");
  searches[4].Lower = QStringLiteral("01080000");
  searches[4].Upper = QStringLiteral("01360000");
  QVERIFY2(r.search().writeCustomSearches(searches), qPrintable(r.search().refusal()));
  const QStringList csp = r.queued.filter(QRegularExpression(QStringLiteral("^CSP,")));
  QCOMPARE(csp.size(), 10);
  for (int n = 0; n <= 9; ++n) {
    QVERIFY(csp[n].startsWith(QStringLiteral("CSP,%1,Range %1,").arg(n)));
    QCOMPARE(csp[n].count(QLatin1Char(',')), 10);
  }
}

void TestSearchSettings::badFieldsQueueNothing() {
  Rig r(QStringLiteral("BCD996T"));
  QVERIFY(r.connect());
  SearchSettings& s = r.search();
  r.queued.clear();
  SearchCloseCallSettings sco = s.search();
  sco.delay = QStringLiteral("2,POF");
  QVERIFY(!s.writeSearch(sco));
  QVERIFY(s.refusal().contains(QStringLiteral("delay")));
  auto custom = s.customSearches();
  custom[2].Lower = QStringLiteral("155.0");
  QVERIFY(!s.writeCustomSearches(custom));
  CloseCallSettings clc = s.closeCall();
  clc.holdTime = QStringLiteral("x");
  QVERIFY(!s.writeCloseCall(clc));
  QCOMPARE(r.queued, QStringList());
  // A name cannot carry a separator: it is filtered, not sent as a field of its own.
  custom = s.customSearches();
  custom[1].Name = QStringLiteral("A,B\rC");
  QVERIFY(s.writeCustomSearches(custom));
  QVERIFY(!r.queued.filter(QRegularExpression(QStringLiteral("^CSP,1,ABC,"))).isEmpty());
  // The close call's quick key "none" is written as ".".
  r.queued.clear();
  QVERIFY(r.settle());
  clc = s.closeCall();
  clc.quickKey = 0;
  QVERIFY(s.writeCloseCall(clc));
  QVERIFY(r.queued.filter(QStringLiteral("CLC,")).value(0).endsWith(QStringLiteral(",.")));
}

void TestSearchSettings::stepTexts_data() {
  QTest::addColumn<int>("step");
  QTest::addColumn<QString>("item");
  QTest::newRow("AUTO") << 0 << "AUTO";
  QTest::newRow("5") << 500 << "5kHz";
  QTest::newRow("12.5") << 1250 << "12.5kHz";
  QTest::newRow("8.33") << 833 << "8.33kHz";
  QTest::newRow("100") << 10000 << "100kHz";
}

void TestSearchSettings::stepTexts() {
  QFETCH(int, step);
  QFETCH(QString, item);
  QCOMPARE(searchtext::stepItem(step), item);
  QCOMPARE(searchtext::stepOf(item), std::optional<int>(step));
  QVERIFY(searchtext::stepItems().contains(item));
  QCOMPARE(searchtext::pauseOf(searchtext::pauseItemOf(QStringLiteral("INF"))),
           QStringLiteral("INF"));
  QCOMPARE(searchtext::pauseItemOf(QStringLiteral("INF")), 7);
}

QTEST_MAIN(TestSearchSettings)
#include "tst_searchsettings.moc"
