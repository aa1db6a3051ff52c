// Hits from reception replies: when a hit starts, goes on and ends in both log modes, the
// search prefix, tone changes, runts and muted replies, trunked hits from GID, the display
// lines, and a recording that cannot start.

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "model/scannermodel.h"
#include "monitor/hitmonitor.h"
#include "scriptedprompter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct Fixture {
  // The command set picks one of two model names for the scanner model. now is a fixed noon plus
  // clock seconds. Each ended hit is recorded as names, the talkgroup or frequency, and the
  // seconds of its start and last reply.
  Fixture(int commandSet = AdvancedBase, int logMode = 1) {
    model.selectCommandSet(commandSet == AdvancedBase ? "BCD996T" : "BCD396T");
    MonitorSettings s;
    s.logMode = logMode;
    monitor.applySettings(s);
    monitor.now = [this] { return QDateTime(QDate(2026, 12, 13), QTime(12, 0)).addSecs(clock); };
    QObject::connect(&monitor, &HitMonitor::hitEnded, [this](const TVTLogHit& h) {
      ended << QString("%1/%2/%3 %4 %5-%6")
                   .arg(h.SystemName, h.GroupName, h.ChannelName,
                        h.isTrunked() ? h.Tgid : h.Frequency)
                   .arg(h.Start.time().second())
                   .arg(h.Last.time().second());
    });
  }
  // Each reply one second after the last: "GLG,..." or "GID,..." lines, "-" for a second
  // without a reply.
  void feed(const QStringList& replies) {
    // The clock moves before each reply, so the first reply falls at second 1; "-" only moves the
    // clock. The reply tag is cut off, and GLG lines go to receptionReply, all others to
    // trunkReply.
    for (const QString& r : replies) {
      ++clock;
      if (r == "-")
        continue;
      const QStringList fields = r.section(',', 1).split(',');
      if (r.startsWith("GLG"))
        monitor.receptionReply(fields);
      else
        monitor.trunkReply(fields);
    }
  }
  // Members are built in this order because the link needs log, prompter and status, and the
  // monitor needs link, model and log.
  DebugLog log;
  ScriptedPrompter prompter;
  StatusBoard status{&log};
  ScannerLink link{log, prompter, status};
  ScannerModel model;
  HitMonitor monitor{link, model, log};
  int clock = 0;
  QStringList ended;
};

// kFire and kFireQuiet differ only in the field that the squelch rows turn on; kIdle has every
// field empty.
const QString kFire = "GLG,01545000,NFM,0,0,County,Fire,Dispatch,1,0";
const QString kFireQuiet = "GLG,01545000,NFM,0,0,County,Fire,Dispatch,0,0";
const QString kPolice = "GLG,04600250,FM,0,0,County,Police,Tac 1,1,0";
const QString kIdle = "GLG,,,,,,,,,";

} // namespace

class TestHitMonitor : public QObject {
  Q_OBJECT
private slots:
  void hits_data();
  void hits();
  void toneChange();
  void unreadableReplyLeavesTheHit();
  void trunkedHit();
  void display();
  void recordingThatCannotStart();
  void maximumDurationWhileHeld();
};

void TestHitMonitor::hits_data() {
  QTest::addColumn<int>("logMode");
  QTest::addColumn<QStringList>("replies");
  QTest::addColumn<QStringList>("hits");
  // Replies land at seconds 1–4. Mode 0 keeps one hit through the quiet reply (1-4); mode 1 ends
  // it at the quiet reply (1-2) and starts anew at second 3 (3-4).
  QTest::newRow("mode 0: one stay, squelch or not")
      << 0 << QStringList{kFire, kFireQuiet, kFire, kIdle}
      << QStringList{"County/Fire/Dispatch 01545000 1-4"};
  QTest::newRow("mode 1: the squelch closing ends it")
      << 1 << QStringList{kFire, kFireQuiet, kFire, kIdle}
      << QStringList{"County/Fire/Dispatch 01545000 1-2", "County/Fire/Dispatch 01545000 3-4"};
  // A reply for another channel ends the running hit at its own second and starts the next there,
  // so both show second 3.
  QTest::newRow("another channel ends it and starts the next")
      << 1 << QStringList{kFire, kFire, kPolice, kIdle}
      << QStringList{"County/Fire/Dispatch 01545000 1-3", "County/Police/Tac 1 04600250 3-4"};
  // Neither the muted reply nor the silent second ends or restarts the hit; only the idle reply at
  // second 4 does.
  QTest::newRow("muted and open: nothing at all")
      << 1 << QStringList{kFire, "GLG,01545000,NFM,0,0,County,Fire,Dispatch,1,1", "-", kIdle}
      << QStringList{"County/Fire/Dispatch 01545000 1-4"};
  // Empty group and channel names mark a search: the system gets "(Search) " in front.
  QTest::newRow("a search range") << 1
                                  << QStringList{"GLG,01545000,NFM,0,0,Public Safety,,,1,0", kIdle}
                                  << QStringList{"(Search) Public Safety// 01545000 1-2"};
  // A reply with too few fields ends the hit at its own second, 2.
  QTest::newRow("a runt ends the hit") << 1 << QStringList{kFire, "GLG,01545000,NFM,0"}
                                       << QStringList{"County/Fire/Dispatch 01545000 1-2"};
  QTest::newRow("idle without a hit: nothing") << 1 << QStringList{kIdle, kIdle} << QStringList{};
}

void TestHitMonitor::hits() {
  QFETCH(int, logMode);
  QFETCH(QStringList, replies);
  QFETCH(QStringList, hits);
  Fixture f(AdvancedBase, logMode);
  f.feed(replies);
  QCOMPARE(f.ended, hits);
  // Every row ends with no hit active.
  QVERIFY(!f.monitor.hit().Active);
}

// A new tone inside a hit keeps the hit and announces it again; a tone of 0 keeps the last.
void TestHitMonitor::toneChange() {
  // Tones 67, 70 and 0 give one start and one change; the 0 keeps 70, which the status text names.
  Fixture f;
  QSignalSpy started(&f.monitor, &HitMonitor::hitStarted);
  QSignalSpy changed(&f.monitor, &HitMonitor::hitToneChanged);
  QSignalSpy texts(&f.monitor, &HitMonitor::statusTexts);
  f.feed({"GLG,01545000,NFM,0,67,County,Fire,Dispatch,1,0",
          "GLG,01545000,NFM,0,70,County,Fire,Dispatch,1,0",
          "GLG,01545000,NFM,0,0,County,Fire,Dispatch,1,0"});
  QCOMPARE(started.count(), 1);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(f.monitor.hit().Tone, 70);
  QCOMPARE(texts.last().at(1).toString(), QString("Radio Status: Tuned to 154.5000MHz (NFM) "
                                                  "(Tone: %1)")
                                              .arg(toneName(70)));
  f.feed({kIdle});
  QCOMPARE(f.ended.size(), 1);
}

// A field that is no number fails the reply; the hit stays as it was.
void TestHitMonitor::unreadableReplyLeavesTheHit() {
  Fixture f;
  f.feed({kFire});
  // A non-numeric field makes receptionReply throw, and the running Dispatch hit stays active.
  QVERIFY_THROWS_EXCEPTION(std::exception, f.feed({"GLG,04600250,FM,x,0,County,Police,Tac 1,1,0"}));
  QVERIFY(f.monitor.hit().Active);
  QCOMPARE(f.monitor.hit().ChannelName, QString("Dispatch"));
}

void TestHitMonitor::trunkedHit() {
  Fixture f(BasicHandheld);
  // The GID reply at second 2 supplies the channel name to the running hit, and the idle reply at
  // 3 ends it. The name's trailing blank is not in the ended text.
  f.feed({"GLG,1234,FM,0,0,Metro,Police,,1,0", "GID,MOT,1234,0,Metro,Police,Car 54 ", kIdle});
  QCOMPARE(f.ended, QStringList{"Metro/Police/Car 54 1234 1-3"});
  // After the hit ends, its talkgroup is cleared.
  QVERIFY(f.monitor.hit().Tgid.isEmpty());
  // With the hand-helds' command set a conventional frequency is kept in display form.
  f.feed({kFire, kIdle});
  QCOMPARE(f.ended.last(), QString("County/Fire/Dispatch 154.5000 4-5"));
}

void TestHitMonitor::display() {
  Fixture f;
  QStringList shown;
  int signal = -1;
  connect(&f.monitor, &HitMonitor::displayLine,
          [&](int, const QString& text, display::Style) { shown << text; });
  connect(&f.monitor, &HitMonitor::indicatorsChanged, [&](int s, bool, int) { signal = s; });
  // The first field's five ones make five display lines, followed by a text and a style field for
  // each of eight lines and then four more fields.
  QStringList sts{"11111"};
  sts << QString("County ") + QChar(141) + QChar(142) + QChar(143) + QChar(144) + QChar(170) +
             QChar(171)
      << "";
  for (int n = 2; n <= 8; ++n)
    sts << QString("Line %1").arg(n) << "";
  sts << "0"
      << "0"
      << "0"
      << "0";
  f.monitor.statusReply(sts);
  QCOMPARE(shown.value(0), QString("County HOLD4"));
  QCOMPARE(shown.value(4), QString("Line 5"));
  // A display of five lines: the rest are blank.
  QCOMPARE(shown.mid(5), (QStringList{"", "", ""}));
  QCOMPARE(signal, 4);
  QVERIFY(f.monitor.held());
}

// A recording that cannot start leaves the hit logged without audio; the user hears of it
// once.
void TestHitMonitor::recordingThatCannotStart() {
  Fixture f;
  // startRecording always fails with a message, so neither hit can record.
  f.monitor.startRecording = [](QString*, QString* error) {
    *error = "The sound card is busy.";
    return false;
  };
  QSignalSpy failed(&f.monitor, &HitMonitor::recordingFailed);
  f.feed({kFire, kIdle, kPolice, kIdle});
  QCOMPARE(f.ended.size(), 2);
  // Two hits end, but recordingFailed is emitted once, carrying the scanner's reason.
  QCOMPARE(failed.count(), 1);
  QCOMPARE(failed.first().first().toString(),
           QString("Hits cannot be recorded: The sound card is busy. They are logged without "
                   "audio."));
}

// Past the maximum duration a held scanner keeps its hit when the settings say so.
void TestHitMonitor::maximumDurationWhileHeld() {
  Fixture f;
  MonitorSettings s = f.monitor.settings();
  s.stopLog = true;
  s.maxDurationSeconds = 2;
  f.monitor.applySettings(s);
  // The debug log is enabled so the line filtered below gets written.
  f.log.setEnabled(true);
  QStringList sts{"11111111", QString(QChar(141)) + QChar(142) + QChar(143) + QChar(144), ""};
  for (int n = 2; n <= 8; ++n)
    sts << ""
        << "";
  sts << "0"
      << "0"
      << "0"
      << "0";
  f.monitor.statusReply(sts);
  QVERIFY(f.monitor.held());
  f.feed({kFire});
  QVERIFY(f.monitor.tmrStopRecording.isActive());
  f.clock += 5;
  // Five seconds is past the two-second maximum; the tick stops the timer but, since the scanner
  // is held and stopLog is set, keeps the hit and logs why once.
  f.monitor.stopRecordingTick();
  QVERIFY(!f.monitor.tmrStopRecording.isActive());
  QVERIFY(f.monitor.hit().Active);
  QVERIFY(f.log.lines().filter("configured to ignore as scanner is held").size() == 1);
}

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestHitMonitor)
#include "tst_hitmonitor.moc"
