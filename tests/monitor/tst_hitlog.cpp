// The summary and detail logs as hits are written to them: new and known rows, tone
// variants, deleted groups, the latest marks, deleting with renumbering under a sorted view,
// recording paths, and the CSV form with its reload. Both models run under Qt's model
// tester throughout.

#include "base/debuglog.h"
#include "loghits.h"
#include "model/codes.h"
#include "monitor/hitlog.h"
#include "monitor/logtext.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>

using logtest::hit;

namespace {

// The log has logging on and a fake clock. Each call to now returns kDay plus one more minute, so
// in newAndKnownHits the first and third hits read one and three minutes after kDay.
struct Fixture {
  Fixture() {
    LogSettings s;
    s.logging = true;
    logs.applySettings(s);
    logs.now = [this] { return logtest::kDay.addSecs(60 * ++minute); };
  }
  // Copies the columns of summary row n into a QStringList so QCOMPARE can print whole rows when
  // they differ.
  QStringList summaryRow(int n) const {
    const auto& c = logs.summary().row(n).columns;
    return QStringList(c.begin(), c.end());
  }
  // Renders every entry of one detail group through DetailEntry::text(), in the group's order.
  QStringList entries(int group) {
    QStringList out;
    for (const DetailEntry& e : logs.detail().group(group).entries)
      out << e.text();
    return out;
  }
  DebugLog log;
  // Declared after log because HitLog keeps a reference to the DebugLog it is given.
  HitLog logs{log};
  // Both testers watch their model for the whole test. In QtTest mode, a broken model contract
  // fails the current test instead of aborting the run.
  QAbstractItemModelTester summaryTester{&logs.summary(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};
  QAbstractItemModelTester detailTester{&logs.detail(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
  int minute = 0;
};

} // namespace

class TestHitLog : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // The C locale fixes how numbers and dates are written. The registration lets TVTLogHit be a
    // data column and a spied signal argument.
    QLocale::setDefault(QLocale::c());
    qRegisterMetaType<TVTLogHit>();
  }
  void newAndKnownHits();
  void toneVariantSharesItsGroupLine();
  void hitOfADeletedGroupIsCountedOnly();
  void latestMarksFollowTheNewestHit();
  void entryLines_data();
  void entryLines();
  void loggingOffWritesNothing();
  void deleteRenumbersUnderASortedView();
  void deleteFromTheDetailLog();
  void recordingPathGoesToItsOwnRow();
  void csvRoundTrip_data();
  void csvRoundTrip();
  void reloadedRowsAndOldFiles();
  void datesOfEitherForm();
};

void TestHitLog::newAndKnownHits() {
  Fixture f;
  QSignalSpy written(&f.logs, &HitLog::hitWritten);
  f.logs.logHit(hit("01545000"));
  f.logs.logHit(hit("04600250", "County", "Police", "Tac 1"));
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", 0, 5));
  // Three hits give two rows: the third hit matches the first on frequency and names, so it raises
  // that row's count to 2 and moves its last-hit time.
  QCOMPARE(f.logs.summary().size(), 2);
  QCOMPARE(f.summaryRow(0),
           QStringList({"1", "2026-12-13 09:01:00", "2026-12-13 09:03:00", "2", "154.5000", "NFM",
                        "None", "County", "Fire", "Dispatch", "No"}));
  QCOMPARE(f.summaryRow(1)[SummaryRow::Hits], "1");
  QCOMPARE(f.logs.detail().groupCount(), 2);
  QCOMPARE(f.logs.detail().group(0).text, "County / Fire / Dispatch (154.5000 MHz)");
  QCOMPARE(f.entries(0).size(), 2);
  QCOMPARE(written.size(), 3);
  // The second argument of hitWritten is true for a hit that made a new row and false for one
  // counted on a known row.
  QCOMPARE(written[0][1].toBool(), true);
  QCOMPARE(written[2][1].toBool(), false);
  // Rows and their detail group share a link number.
  QCOMPARE(f.logs.detail().group(1).link, f.logs.summary().row(1).link);
}

// Hits that differ only by tone get their own summary rows but share one detail group, and both
// entries go into that group.
void TestHitLog::toneVariantSharesItsGroupLine() {
  Fixture f;
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", toneCode("100.0 Hz")));
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", toneCode("123.0 Hz")));
  QCOMPARE(f.logs.summary().size(), 2);
  QCOMPARE(f.logs.detail().groupCount(), 1);
  QCOMPARE(f.entries(0).size(), 2);
}

void TestHitLog::hitOfADeletedGroupIsCountedOnly() {
  Fixture f;
  f.logs.logHit(hit("01545000"));
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", 0, 1));
  QString error;
  QVERIFY(f.logs.deleteDetail(0, 1, &error));
  // removeGroup works on the detail model alone, so the summary row stays. The later hit still
  // raises its count from 2 to 3, but no new group appears.
  f.logs.detail().removeGroup(0);
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", 0, 2));
  QCOMPARE(f.summaryRow(0)[SummaryRow::Hits], "3");
  QCOMPARE(f.logs.detail().groupCount(), 0);
}

void TestHitLog::latestMarksFollowTheNewestHit() {
  Fixture f;
  f.logs.logHit(hit("01545000"));
  f.logs.logHit(hit("04600250", "County", "Police", "Tac 1"));
  const auto latest = [&f](int row) {
    // LatestRole is set only on the row of the newest hit. In the detail log, that hit's group and
    // its last entry carry the mark.
    return f.logs.summary().index(row, 0).data(SummaryLogModel::LatestRole).toBool();
  };
  QVERIFY(!latest(0));
  QVERIFY(latest(1));
  f.logs.logHit(hit("01545000", "County", "Fire", "Dispatch", 0, 3));
  QVERIFY(latest(0));
  QVERIFY(!latest(1));
  const DetailLogModel& d = f.logs.detail();
  QVERIFY(d.group(0).latest && d.group(0).entries.last().latest);
  QVERIFY(!d.group(0).entries.first().latest);
  QVERIFY(!d.group(1).latest && !d.group(1).entries.first().latest);
}

void TestHitLog::entryLines_data() {
  QTest::addColumn<TVTLogHit>("hit");
  QTest::addColumn<bool>("recording");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("entry");
  // The seventh argument sets the duration in seconds: 75 s shows as 00:01:15, against 00:00:20 in
  // the other rows.
  TVTLogHit p25 = hit("08515125", "State", "Ops", "Car 7", 0, 0, 75);
  p25.IsP25 = true;
  p25.P25ErrorRate = 4;
  TVTLogHit recorded = hit("01545000", "County", "Fire", "Dispatch", toneCode("100.0 Hz"));
  recorded.Recorded = true;
  recorded.AudioFile = "/rec/a.mp3";
  // Entry fields are separated by ';': channel, modulation, time, duration, tone, signal and
  // audio. A P25 error rate follows the signal in parentheses, and a talkgroup keeps a blank where
  // "MHz" would stand.
  QTest::newRow("conventional, not recording")
      << hit("01545000") << false << "County / Fire / Dispatch (154.5000 MHz)"
      << "154.5000 MHz;NFM;2026-12-13 09:00:00;00:00:20;None;3;None";
  QTest::newRow("talkgroup keeps the blank")
      << hit("1234", "Metro", "Police", "Disp") << false << "Metro / Police / Disp (1234 )"
      << "1234 ;NFM;2026-12-13 09:00:00;00:00:20;None;3;None";
  QTest::newRow("P25 error rate after the signal")
      << p25 << false << "State / Ops / Car 7 (851.5125 MHz)"
      << "851.5125 MHz;NFM;2026-12-13 09:00:00;00:01:15;None;3(4);None";
  QTest::newRow("recording names the file")
      << recorded << true << "County / Fire / Dispatch (154.5000 MHz)"
      << "154.5000 MHz;NFM;2026-12-13 09:00:00;00:00:20;100.0 Hz;3;/rec/a.mp3";
}

void TestHitLog::entryLines() {
  QFETCH(TVTLogHit, hit);
  QFETCH(bool, recording);
  Fixture f;
  LogSettings s;
  s.recordHits = recording;
  f.logs.applySettings(s);
  f.logs.logHit(hit);
  QTEST(f.logs.detail().group(0).text, "group");
  QTEST(f.entries(0).value(0), "entry");
  // The summary's audio column holds the file path only for a recorded hit, otherwise "No".
  QCOMPARE(f.summaryRow(0)[SummaryRow::Audio], hit.Recorded ? hit.AudioFile : QString("No"));
}

// With logging off, a hit reaches neither the summary nor the detail model.
void TestHitLog::loggingOffWritesNothing() {
  Fixture f;
  LogSettings s;
  s.logging = false;
  f.logs.applySettings(s);
  f.logs.logHit(hit("01545000"));
  QCOMPARE(f.logs.summary().size(), 0);
  QCOMPARE(f.logs.detail().groupCount(), 0);
}

void TestHitLog::deleteRenumbersUnderASortedView() {
  Fixture f;
  // Hits: row 1 twice, row 2 three times, row 3 once.
  f.logs.logHit(hit("01545000", "A", "G", "One"));
  f.logs.logHit(hit("01550000", "A", "G", "Two"));
  f.logs.logHit(hit("01555000", "A", "G", "Three"));
  f.logs.logHit(hit("01545000", "A", "G", "One"));
  f.logs.logHit(hit("01550000", "A", "G", "Two"));
  f.logs.logHit(hit("01550000", "A", "G", "Two"));
  QSortFilterProxyModel view;
  view.setSourceModel(&f.logs.summary());
  view.setSortRole(SummaryLogModel::SortRole);
  // Sorted by hit count, descending, through SortRole, "Two" (three hits) comes first; mapToSource
  // turns that view row into its model row.
  view.sort(SummaryRow::Hits, Qt::DescendingOrder);
  QCOMPARE(view.index(0, SummaryRow::Channel).data().toString(), "Two");
  // logDelRenumber removes the row and its detail group and renumbers the remaining rows 1 and 2.
  // The view keeps its sort column and re-sorts.
  f.logs.logDelRenumber(view.mapToSource(view.index(0, 0)).row());
  QCOMPARE(f.logs.summary().size(), 2);
  QCOMPARE(f.summaryRow(0)[SummaryRow::Number], "1");
  QCOMPARE(f.summaryRow(0)[SummaryRow::Channel], "One");
  QCOMPARE(f.summaryRow(1)[SummaryRow::Number], "2");
  QCOMPARE(f.summaryRow(1)[SummaryRow::Channel], "Three");
  QCOMPARE(view.index(0, SummaryRow::Channel).data().toString(), "One");
  QCOMPARE(view.sortColumn(), int(SummaryRow::Hits));
  // Its detail group went with it; a new hit on it makes a fresh row.
  QCOMPARE(f.logs.detail().groupCount(), 2);
  f.logs.logHit(hit("01550000", "A", "G", "Two"));
  QCOMPARE(f.logs.summary().size(), 3);
  // The deleted channel comes back as a new row that takes the next number, 3.
  QCOMPARE(f.summaryRow(2)[SummaryRow::Number], "3");
}

void TestHitLog::deleteFromTheDetailLog() {
  Fixture f;
  f.logs.logHit(hit("01545000"));
  f.logs.logHit(hit("04600250", "County", "Police", "Tac 1"));
  f.logs.logHit(hit("04600250", "County", "Police", "Tac 1"));
  QString error;
  // Group 0 has one entry, so deleting it is refused and the message is written to error.
  QVERIFY(!f.logs.deleteDetail(0, 0, &error));
  QCOMPARE(error, "You cannot delete the only entry in a summary log group.");
  // Group 1 has two entries, so one can go; the error pointer may be omitted.
  QVERIFY(f.logs.deleteDetail(1, 0));
  QCOMPARE(f.entries(1).size(), 1);
  // A group line takes its summary row with it.
  QVERIFY(f.logs.deleteDetail(0, -1));
  QCOMPARE(f.logs.summary().size(), 1);
  QCOMPARE(f.summaryRow(0)[SummaryRow::Channel], "Tac 1");
  QCOMPARE(f.summaryRow(0)[SummaryRow::Number], "1");
  QCOMPARE(f.logs.detail().groupCount(), 1);
}

void TestHitLog::recordingPathGoesToItsOwnRow() {
  Fixture f;
  LogSettings s;
  s.recordHits = true;
  f.logs.applySettings(s);
  TVTLogHit first = hit("01545000", "County", "Fire", "Dispatch", toneCode("100.0 Hz"));
  first.Recorded = true;
  first.AudioFile = "/tmp/rec-1.tmp";
  f.logs.logHit(first);
  // logUpdateHit replaces a temporary path with the final one, in both the summary row and the
  // detail entry that hold it.
  f.logs.logUpdateHit("/tmp/rec-1.tmp", "/rec/Dispatch-1.mp3");
  TVTLogHit variant = hit("01545000", "County", "Fire", "Dispatch", toneCode("123.0 Hz"));
  variant.Recorded = true;
  variant.AudioFile = "/tmp/rec-2.tmp";
  f.logs.logHit(variant);
  // The old path matches without regard to case, and only the tone variant's own row and entry
  // change, though both entries share group 0.
  f.logs.logUpdateHit("/TMP/REC-2.tmp", "/rec/Dispatch-2.mp3");
  QCOMPARE(f.summaryRow(0)[SummaryRow::Audio], "/rec/Dispatch-1.mp3");
  QCOMPARE(f.summaryRow(1)[SummaryRow::Audio], "/rec/Dispatch-2.mp3");
  QCOMPARE(f.logs.detail().group(0).entries[0].fields[6], "/rec/Dispatch-1.mp3");
  QCOMPARE(f.logs.detail().group(0).entries[1].fields[6], "/rec/Dispatch-2.mp3");
  // "Deleted" replaces the path the same way and leaves the other recording untouched.
  f.logs.logUpdateHit("/rec/Dispatch-2.mp3", "Deleted");
  QCOMPARE(f.summaryRow(1)[SummaryRow::Audio], "Deleted");
  QCOMPARE(f.summaryRow(0)[SummaryRow::Audio], "/rec/Dispatch-1.mp3");
}

void TestHitLog::csvRoundTrip_data() {
  QTest::addColumn<QString>("channel");
  QTest::newRow("plain") << "Dispatch";
  // Channel names with commas, quotes or both must come back unchanged through the CSV form.
  QTest::newRow("comma") << "Fire, North";
  QTest::newRow("quotes") << "The \"Big\" One";
  QTest::newRow("both") << "\"A\", B";
}

void TestHitLog::csvRoundTrip() {
  QFETCH(QString, channel);
  Fixture f;
  f.logs.logHit(hit("01545000", "County", "Fire", channel));
  f.logs.logHit(hit("1234", "Metro, East", "Police", "Disp"));
  f.logs.logHit(hit("01545000", "County", "Fire", channel));
  const QString summary = f.logs.summaryCsv();
  // The header names the eleven summary columns and lines end in CRLF.
  QVERIFY(summary.startsWith(
      "Number,First Hit,Last Hit,Hits,Frequency,Modulation,Tone,System,Group,Channel,Audio\r\n"));
  QVERIFY(f.logs.detailCsv().startsWith("Channel,Mod,Time,Duration,Tone,Sig,Audio\r\n"));
  const QStringList before = f.summaryRow(0) + f.summaryRow(1);
  // loadSummary returns how many lines it dropped: none here. The reloaded rows equal the written
  // ones, and writing them again gives the same text.
  QCOMPARE(f.logs.loadSummary(summary), 0);
  QCOMPARE(f.summaryRow(0) + f.summaryRow(1), before);
  QCOMPARE(f.logs.summaryCsv(), summary);
}

void TestHitLog::reloadedRowsAndOldFiles() {
  Fixture f;
  // Written before fields were quoted: a comma in a name adds a field, and the line is
  // dropped and counted.
  const QString old = "Number,First Hit,Last Hit,Hits,Frequency,Modulation,Tone,System,Group,"
                      "Channel,Audio\n"
                      "1,2026-12-13 09:00:00,2026-12-13 10:30:05,4,154.5000,NFM,None,County,Fire,"
                      "Dispatch,No\n"
                      "2,2026-12-13 09:10:00,2026-12-13 09:10:00,1,1234,FM,None,Metro,Police,"
                      "Car 1, North,No\n";
  // The two-field line is dropped and counted, and the good row is kept.
  QCOMPARE(f.logs.loadSummary(old), 1);
  QCOMPARE(f.logs.summary().size(), 1);
  QCOMPARE(f.logs.detail().group(0).text, "County / Fire / Dispatch (154.5000 MHz)");
  // A loaded row gets one detail entry built from it. Its duration is last minus first (10:30:05 −
  // 09:00:00 = 01:30:05), its signal is 0 and its audio is "Unknown".
  QCOMPARE(f.entries(0),
           QStringList({"154.5000 MHz;NFM;2026-12-13 09:00:00;01:30:05;None;0;Unknown;"}));
  // The link counter starts again at a load; a hit on a loaded row counts there.
  QCOMPARE(f.logs.summary().row(0).link, 1);
  f.logs.logHit(hit("01545000"));
  // The hit counts on the loaded row, raising 4 to 5, and adds a second entry to its group.
  QCOMPARE(f.summaryRow(0)[SummaryRow::Hits], "5");
  QCOMPARE(f.entries(0).size(), 2);
}

// Dates are written in one fixed form; logs from before it hold the locale's short date.
void TestHitLog::datesOfEitherForm() {
  const QDateTime when(QDate(2026, 3, 4), QTime(17, 5, 9));
  // Dates are written as year-month-day and a 24-hour time with seconds, and parseDateTime reads
  // that form back exactly.
  QCOMPARE(logtext::dateTime(when), "2026-03-04 17:05:09");
  QCOMPARE(logtext::parseDateTime("2026-03-04 17:05:09"), when);
  const QLocale system = QLocale::system();
  const QString localeForm =
      system.toString(when.date(), QLocale::ShortFormat) + " " + when.time().toString("hh:mm:ss");
  QDateTime read = logtext::parseDateTime(localeForm);
  // A two-digit year reads as the last century; the day and the time are what matter.
  QCOMPARE(read.time(), when.time());
  QCOMPARE(read.date().month(), 3);
  QCOMPARE(read.date().day(), 4);
  // Text that fits neither form gives an invalid QDateTime.
  QVERIFY(!logtext::parseDateTime("yesterday").isValid());
}

// Needs only QCoreApplication, since the models are tested without views.
QTEST_GUILESS_MAIN(TestHitLog)
#include "tst_hitlog.moc"
