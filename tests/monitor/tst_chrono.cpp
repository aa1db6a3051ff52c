// The hit time line: how long a bar is drawn, the rows of system and group, the bar's texts
// and the debug line, bars kept in order of start, the zoom limits, and the view finding the
// bar under the mouse for its plain-text tooltip and bringing the present into view.

#include "base/debuglog.h"
#include "monitor/chronolog.h"
#include "monitor/ui/chronoview.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

namespace {

// A fixed noon gives every case the same times, whatever the clock says.
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

// Builds a time of day on kNoon's date from hours, minutes and seconds.
QDateTime at(const QString& time) {
  return QDateTime(kNoon.date(), QTime::fromString(time, "hh:mm:ss"));
}

// Every hit has the same system, frequency and modulation and no tone; its end is its start plus
// seconds.
void addHit(ChronoLog& chrono, const QString& group, const QString& channel, const QDateTime& start,
            int seconds) {
  chrono.add("County", group, channel, "154.5000", "NFM", "", start, start.addSecs(seconds));
}

} // namespace

class TestChrono : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void barEnd_data();
  void barEnd();
  void rows_data();
  void rows();
  void barsInOrderOfStart();
  void barText_data();
  void barText();
  void zoom_data();
  void zoom();
  void itemUnderMouse();
  void tooltipIsPlainText();
  void scrollToNow();
};

// A hit of up to a minute is drawn to one minute after it ended, and a longer hit ends where it
// ended. A 20 s hit ends at 12:00:20 and is drawn to 12:01:20, while a 61 s hit is drawn to
// 12:01:01.
void TestChrono::barEnd_data() {
  QTest::addColumn<int>("lasted");
  QTest::addColumn<QTime>("end");
  QTest::addColumn<QString>("logged");
  QTest::newRow("20 s: a minute after it ended")
      << 20 << QTime(12, 1, 20) << "chronoAdd(): S: 12:00:00, E: 12:01:20";
  QTest::newRow("exactly a minute: a minute after it ended")
      << 60 << QTime(12, 2, 0) << "chronoAdd(): S: 12:00:00, E: 12:02:00";
  QTest::newRow("61 s: when it ended")
      << 61 << QTime(12, 1, 1) << "chronoAdd(): S: 12:00:00, E: 12:01:01";
  QTest::newRow("an hour: when it ended")
      << 3600 << QTime(13, 0, 0) << "chronoAdd(): S: 12:00:00, E: 13:00:00";
}

void TestChrono::barEnd() {
  QFETCH(int, lasted);
  QFETCH(QTime, end);
  QFETCH(QString, logged);
  DebugLog log;
  log.setEnabled(true);
  ChronoLog chrono(log);
  addHit(chrono, "Fire", "Dispatch", kNoon, lasted);
  // The first hit makes row 0 with a single item.
  const ChronoItem& item = chrono.row(0).items.at(0);
  QCOMPARE(item.start, kNoon);
  QCOMPARE(item.end, QDateTime(kNoon.date(), end));
  QCOMPARE(log.lines().size(), 1);
  // The part after the first " - " is the message holding the start and the drawn end.
  QCOMPARE(log.lines().last().section(" - ", 1), logged);
}

// Each hit is written as "system|group"; rows are named system/group, in the order they are first
// seen.
void TestChrono::rows_data() {
  QTest::addColumn<QStringList>("hits"); // "system|group"
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QList<int>>("rowOfHit");
  QTest::newRow("same names share a row") << QStringList{"County|Fire", "County|Fire"}
                                          << QStringList{"County/Fire"} << QList<int>{0, 0};
  QTest::newRow("names compared and kept trimmed")
      << QStringList{" County |Fire ", "County|  Fire"} << QStringList{"County/Fire"}
      << QList<int>{0, 0};
  QTest::newRow("another group") << QStringList{"County|Fire", "County|Police", "County|Fire"}
                                 << QStringList{"County/Fire", "County/Police"}
                                 << QList<int>{0, 1, 0};
  QTest::newRow("another system") << QStringList{"County|Fire", "City|Fire"}
                                  << QStringList{"County/Fire", "City/Fire"} << QList<int>{0, 1};
  // Joined by a line break, both pairs would read A, B and C on three lines, yet they get separate
  // rows, so the names are compared part by part.
  QTest::newRow("a line break does not join names")
      << QStringList{"A\nB|C", "A|B\nC"} << QStringList{"A\nB/C", "A/B\nC"} << QList<int>{0, 1};
  // Both trim to empty names, so they share one row shown as "/".
  QTest::newRow("blank names") << QStringList{"|", "  | "} << QStringList{"/"} << QList<int>{0, 0};
}

void TestChrono::rows() {
  QFETCH(QStringList, hits);
  QFETCH(QStringList, rows);
  QFETCH(QList<int>, rowOfHit);
  DebugLog log;
  ChronoLog chrono(log);
  // rowAdded carries the new row's number, and itemAdded the row and the item's position within
  // it.
  QSignalSpy rowAdded(&chrono, &ChronoLog::rowAdded);
  QSignalSpy itemAdded(&chrono, &ChronoLog::itemAdded);
  for (const QString& hit : hits)
    chrono.add(hit.section('|', 0, 0), hit.section('|', 1), "Ch", "1", "FM", "", kNoon,
               kNoon.addSecs(5));

  QStringList found;
  for (int r = 0; r < chrono.rowCount(); ++r)
    found << chrono.row(r).system + "/" + chrono.row(r).group;
  QCOMPARE(found, rows);
  QCOMPARE(rowAdded.size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    QCOMPARE(rowAdded.at(r).at(0).toInt(), r);
  QCOMPARE(itemAdded.size(), hits.size());
  // seen counts each row's items so far, which is the position expected for that row's next item.
  QList<int> seen(rows.size(), 0);
  for (int n = 0; n < hits.size(); ++n) {
    const int row = rowOfHit.at(n);
    QCOMPARE(itemAdded.at(n).at(0).toInt(), row);
    QCOMPARE(itemAdded.at(n).at(1).toInt(), seen[row]++);
  }
}

// The view finds visible bars by binary search over their starts.
void TestChrono::barsInOrderOfStart() {
  DebugLog log;
  ChronoLog chrono(log);
  QSignalSpy itemAdded(&chrono, &ChronoLog::itemAdded);
  // Each channel is named after its start time, so the stored order reads as a list of times.
  for (const char* start : {"12:00:00", "12:10:00", "12:05:00", "11:00:00", "12:10:00"})
    addHit(chrono, "Fire", start, at(start), 10);
  QStringList order;
  for (const ChronoItem& item : chrono.row(0).items)
    order << item.channel;
  QCOMPARE(order, QStringList({"11:00:00", "12:00:00", "12:05:00", "12:10:00", "12:10:00"}));
  QList<int> positions;
  for (const auto& args : itemAdded)
    positions << args.at(1).toInt();
  // Positions at insertion: 12:00 at 0, 12:10 at 1, 12:05 at 1 before 12:10, 11:00 at 0, and the
  // second 12:10 at 4, after the equal start already there.
  QCOMPARE(positions, QList<int>({0, 1, 1, 0, 4}));
}

// The text is frequency, a space, modulation, " (", tone and ")", with only the ends of the whole
// trimmed. Inner spaces stay: "  154.5000", " NFM" and "Off " give "154.5000  NFM (Off )".
void TestChrono::barText_data() {
  QTest::addColumn<QString>("frequency");
  QTest::addColumn<QString>("modulation");
  QTest::addColumn<QString>("tone");
  QTest::addColumn<QString>("text");
  QTest::newRow("all parts") << "154.5000"
                             << "NFM"
                             << "CTCSS 100.0"
                             << "154.5000 NFM (CTCSS 100.0)";
  QTest::newRow("talkgroup without modulation or tone") << "1234"
                                                        << ""
                                                        << ""
                                                        << "1234  ()";
  // An empty frequency leaves a leading space, which the trim removes.
  QTest::newRow("no frequency") << ""
                                << "FM"
                                << "DCS 023"
                                << "FM (DCS 023)";
  QTest::newRow("padded parts") << "  154.5000"
                                << " NFM"
                                << "Off "
                                << "154.5000  NFM (Off )";
  QTest::newRow("only blanks") << " "
                               << " "
                               << ""
                               << "()";
}

void TestChrono::barText() {
  QFETCH(QString, frequency);
  QFETCH(QString, modulation);
  QFETCH(QString, tone);
  QFETCH(QString, text);
  DebugLog log;
  ChronoLog chrono(log);
  // Start and end are equal, since the bar's length is not checked here.
  chrono.add("County", "Fire", "Dispatch", frequency, modulation, tone, kNoon, kNoon);
  const ChronoItem& item = chrono.row(0).items.at(0);
  QCOMPARE(item.channel, QString("Dispatch"));
  QCOMPARE(item.text, text);
  // The hint is the channel name, a colon and a space, then the text.
  QCOMPARE(item.hint, "Dispatch: " + text);
}

// Each step is "+" to zoom in, "-" to zoom out, or "=" followed by a scale to set.
void TestChrono::zoom_data() {
  QTest::addColumn<QStringList>("steps"); // "+", "-" or "=<scale>"
  QTest::addColumn<int>("scale");
  // Zoom moves in steps of 10: three steps out of the default 40 reach the least, 10, and a fourth
  // stays there. setScale clamps at 10 and at kMaxScale.
  QTest::newRow("default") << QStringList{} << 40;
  QTest::newRow("in") << QStringList{"+"} << 50;
  QTest::newRow("out to the least") << QStringList{"-", "-", "-"} << 10;
  QTest::newRow("not out past the least") << QStringList{"-", "-", "-", "-"} << 10;
  QTest::newRow("in again from the least") << QStringList{"-", "-", "-", "-", "+"} << 20;
  QTest::newRow("set below the least") << QStringList{"=3"} << 10;
  QTest::newRow("set above the most") << QStringList{"=100000"} << ChronoView::kMaxScale;
  QTest::newRow("not in past the most") << QStringList{"=100000", "+"} << ChronoView::kMaxScale;
}

void TestChrono::zoom() {
  QFETCH(QStringList, steps);
  QFETCH(int, scale);
  DebugLog log;
  ChronoLog chrono(log);
  addHit(chrono, "Fire", "Dispatch", kNoon, 20);
  ChronoView view(chrono);
  view.resize(600, 300);
  for (const QString& step : steps) {
    if (step == "+")
      view.zoomIn();
    else if (step == "-")
      view.zoomOut();
    else
      view.setScale(step.mid(1).toInt());
  }
  QCOMPARE(view.scale(), scale);
}

void TestChrono::itemUnderMouse() {
  DebugLog log;
  ChronoLog chrono(log);
  ChronoView view(chrono);
  // now is replaced so that the present stays at 12:30 rather than following the clock.
  view.now = [] { return at("12:30:00"); };
  view.resize(900, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Added while the view is shown: it follows the log's signals.
  addHit(chrono, "Fire", "First", at("12:00:00"), 20);  // drawn to 12:01:20
  addHit(chrono, "Fire", "Second", at("12:00:30"), 10); // over the first, to 12:01:40
  // Later lasts 90 s, so its bar ends at 12:06:30 with no extra minute.
  addHit(chrono, "Fire", "Later", at("12:05:00"), 90);
  // Police gets a row of its own, row 1.
  addHit(chrono, "Police", "Other", at("12:00:00"), 20);
  view.horizontalScrollBar()->setValue(0);
  view.grab(); // paints every bar once

  const auto& fire = chrono.row(0).items;
  // itemRect takes a row and an item's position in that row.
  const QRect first = view.itemRect(0, 0);
  const QRect second = view.itemRect(0, 1);
  const QRect later = view.itemRect(0, 2);
  QVERIFY(view.viewport()->rect().contains(later));
  // itemAt returns the address of the stored item, so pointers are compared. Near the top left of
  // First, before Second starts, only First is there.
  QCOMPARE(view.itemAt(first.topLeft() + QPoint(2, 2)), &fire[0]);
  QCOMPARE(view.itemAt(second.center()), &fire[1]);
  QCOMPARE(view.itemAt(first.center()), &fire[1]); // the top one where they overlap
  QCOMPARE(view.itemAt(later.center()), &fire[2]);
  QCOMPARE(view.itemAt(view.itemRect(1, 0).center()), &chrono.row(1).items[0]);
  // Between Second's end and Later's start no bar is drawn.
  QCOMPARE(view.itemAt(QPoint((second.right() + later.left()) / 2, later.center().y())), nullptr);
  QCOMPARE(view.itemAt(QPoint(first.left() - 30, first.center().y())), nullptr);
  QCOMPARE(view.itemAt(QPoint(first.center().x(), first.bottom() + 2)), nullptr); // between lanes
}

void TestChrono::tooltipIsPlainText() {
  DebugLog log;
  ChronoLog chrono(log);
  // The channel name holds markup and an ampersand, which the tooltip must show as written.
  addHit(chrono, "Fire", "<b>Dispatch</b> & co", at("12:00:00"), 90);
  ChronoView view(chrono);
  view.resize(600, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  const QPoint pos = view.itemRect(0, 0).center();
  // A tooltip event at the bar's centre, its global position mapped from the viewport.
  QHelpEvent help(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
  QApplication::sendEvent(view.viewport(), &help);
  QVERIFY(QToolTip::isVisible());
  // Parsing the tooltip as HTML must give back the hint unchanged, so the tags in the name show as
  // text.
  QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
           chrono.row(0).items[0].hint);
  // Hides the tooltip so that it does not stay up.
  QToolTip::hideText();
}

void TestChrono::scrollToNow() {
  DebugLog log;
  ChronoLog chrono(log);
  // The two bars lie ten hours apart, and each 30 s hit is drawn to a minute after its end.
  addHit(chrono, "Fire", "Morning", at("08:00:00"), 30);
  addHit(chrono, "Fire", "Evening", at("18:00:00"), 30);
  ChronoView view(chrono);
  // The present is 18:05, after Evening's bar ends at 18:01:30.
  view.now = [] { return at("18:05:00"); };
  view.resize(600, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.horizontalScrollBar()->setValue(0);
  // Scrolled to the start, Evening lies out of view.
  QVERIFY(!view.viewport()->rect().intersects(view.itemRect(0, 1)));

  view.scrollToNow();
  // After scrolling to the present, Evening is in view and is found under the mouse, while Morning
  // is out of view.
  QVERIFY(view.viewport()->rect().contains(view.itemRect(0, 1)));
  QCOMPARE(view.itemAt(view.itemRect(0, 1).center()), &chrono.row(0).items[1]);
  QVERIFY(!view.viewport()->rect().intersects(view.itemRect(0, 0)));
}

QTEST_MAIN(TestChrono)
#include "tst_chrono.moc"
