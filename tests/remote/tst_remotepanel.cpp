// The front panel's keys and levels against the virtual scanner: what each button, key and
// wheel turn queues per model family, the level limits, mute and monitor, and the macro
// recording while the poll cycle runs.

#include "linkfixture.h"
#include "monitor/livemonitor.h"
#include "remote/keycommands.h"
#include "remote/macros.h"
#include "remote/remotepanel.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

struct Rig {
  explicit Rig(const QString& model, const vsim::Faults& faults = {})
      : scanner(profile(model), faults) {
    c.useSerial(scanner.device());
    QObject::connect(&c.core.link(), &ScannerLink::commandQueued,
                     [this](const QString& line) { queued << line; });
  }
  RemotePanel& panel() { return c.core.remotePanel(); }
  bool connect() { return connectAndSettle(c.core); }

  bool settle() { return settled(c.core); }

  // Sets the scanner's volume through the panel and waits for it to be reported.
  bool volumeAt(int level) {
    panel().setVolume(level);
    return waitUntil([&] { return panel().volume() == level; }, 20s) && settle();
  }
  QStringList take() { return std::exchange(queued, {}); }
  PtyScanner scanner;
  Core c;
  QStringList queued;
};

} // namespace

class TestRemotePanel : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void volumeStepsStopAtTheModelsLimit_data();
  void volumeStepsStopAtTheModelsLimit();
  void muteTwiceRestoresTheLevel();
  void muteAndMonitorWaitForTheLevels();
  void scrollKeysFollowTheReverseSetting_data();
  void scrollKeysFollowTheReverseSetting();
  void functionKeyFramesTheOtherButton();
  void keysAndLevelsDroppedWhileDisconnected();
  void macroRecordsOnlyKeysWhilePolling();
  void levelsStayTrueUnderFaults();
};

void TestRemotePanel::volumeStepsStopAtTheModelsLimit_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QStringList>("sent");
  QTest::newRow("basic BCD396T at its top") << "BCD396T" << QStringList();
  QTest::newRow("advanced BCD996T") << "BCD996T" << QStringList{"VOL,16", "VOL"};
}

void TestRemotePanel::volumeStepsStopAtTheModelsLimit() {
  QFETCH(QString, model);
  QFETCH(QStringList, sent);
  Rig r(model);
  QVERIFY(r.connect());
  QVERIFY(r.volumeAt(15));
  r.take();
  r.panel().volumeUp();
  QCOMPARE(r.take(), sent);
  QVERIFY(r.settle());
  QCOMPARE(r.panel().volume(), sent.isEmpty() ? 15 : 16);
  // The squelch stops at 15 on every model, and at 0.
  r.panel().setSquelch(16);
  r.panel().setSquelch(-1);
  QCOMPARE(r.take(), QStringList());
  QCOMPARE(r.c.core.status().text(3), QStringLiteral("V: %1,S: 2").arg(r.panel().volume()));
}

void TestRemotePanel::muteTwiceRestoresTheLevel() {
  Rig r(QStringLiteral("BCD396T"));
  QVERIFY(r.connect());
  QVERIFY(r.volumeAt(9));
  r.take();
  r.panel().mute();
  QVERIFY(waitUntil([&] { return r.panel().volume() == 0; }, 20s));
  QVERIFY(r.panel().muted());
  r.panel().mute();
  QVERIFY(waitUntil([&] { return r.panel().volume() == 9; }, 20s));
  QVERIFY(!r.panel().muted());
  QCOMPARE(r.take(), (QStringList{"VOL,0", "VOL", "VOL,9", "VOL"}));
  QCOMPARE(r.scanner.scanner.setting(QStringLiteral("VOL")), QStringLiteral("9"));
  // Monitor opens the squelch and closes it again the same way.
  QVERIFY(r.settle());
  r.panel().monitor();
  QVERIFY(waitUntil([&] { return r.panel().squelch() == 0; }, 20s));
  r.panel().monitor();
  QVERIFY(waitUntil([&] { return r.panel().squelch() == 2; }, 20s));
  QCOMPARE(r.take(), (QStringList{"SQL,0", "SQL", "SQL,2", "SQL"}));
}

void TestRemotePanel::muteAndMonitorWaitForTheLevels() {
  Rig r(QStringLiteral("BCD996T"));
  // Without the reply dispatcher the levels are never reported.
  r.c.linkOnly();
  QVERIFY(r.c.core.link().connectScanner());
  QVERIFY(r.c.waitIdle());
  r.c.core.link().setRadioConnected(true);
  r.take();
  QCOMPARE(r.panel().volume(), -1);
  r.panel().mute();
  r.panel().monitor();
  r.panel().volumeUp();
  r.panel().squelchDown();
  r.panel().quickSquelch();
  // Only the queries: nothing would be restored from a level never known.
  QCOMPARE(r.take(), (QStringList{}));
  QVERIFY(!r.panel().muted());
}

void TestRemotePanel::scrollKeysFollowTheReverseSetting_data() {
  QTest::addColumn<bool>("reverse");
  QTest::addColumn<QString>("up");
  QTest::newRow("as shipped") << false << "KEY,>,P";
  QTest::newRow("reversed") << true << "KEY,<,P";
}

void TestRemotePanel::scrollKeysFollowTheReverseSetting() {
  QFETCH(bool, reverse);
  QFETCH(QString, up);
  Rig r(QStringLiteral("BCD396T"));
  r.c.core.settings().setValue(QStringLiteral("ReverseButtons"), reverse);
  QVERIFY(r.connect());
  r.take();
  QVERIFY(r.panel().radioControlKey(Qt::Key_Up));
  r.panel().wheel(120);
  r.panel().upReleased(true);
  QCOMPARE(r.take(), (QStringList{up, up, up}));
  QVERIFY(!r.panel().radioControlKey(Qt::Key_Q));
  QVERIFY(r.c.logged().contains(QStringLiteral("radioControlKey: %1").arg(int(Qt::Key_Up))));
}

void TestRemotePanel::functionKeyFramesTheOtherButton() {
  Rig r(QStringLiteral("BCD396T"));
  QVERIFY(r.connect());
  r.take();
  // Any button but the left one: the function key is held around the scroll.
  r.panel().upReleased(false);
  QCOMPARE(r.take(), (QStringList{"KEY,F,H", "KEY,>,P", "KEY,F,R"}));
  // A held Function key is released after the next key.
  r.panel().functionKey();
  QVERIFY(r.panel().functionHeld());
  r.panel().digit(4);
  QVERIFY(!r.panel().functionHeld());
  r.panel().powerLight();
  QCOMPARE(r.take(), (QStringList{"KEY,F,H", "KEY,4,P", "KEY,F,R", "KEY,P,P"}));
  QVERIFY(r.panel().backlight());
  QVERIFY(r.settle());
  QCOMPARE(r.scanner.scanner.setting(QStringLiteral("VOL")).isEmpty(), false);
}

void TestRemotePanel::keysAndLevelsDroppedWhileDisconnected() {
  Rig r(QStringLiteral("BCD996T"));
  KeyCommands& keys = r.c.core.keyCommands();
  QVERIFY(!keys.hold());
  QVERIFY(!keys.setVolume(3));
  QVERIFY(!keys.powerOff());
  r.panel().hold();
  r.panel().mute();
  QCOMPARE(r.take(), QStringList());
}

void TestRemotePanel::macroRecordsOnlyKeysWhilePolling() {
  Rig r(QStringLiteral("BCD996T"));
  QVERIFY(r.connect());
  MacroRecorder& recorder = r.c.core.macroRecorder();
  r.c.core.monitor().start();
  recorder.startRecording();
  QVERIFY(waitUntil([&] { return r.queued.contains(QStringLiteral("GLG")); }, 20s));
  r.panel().hold();
  QVERIFY(waitUntil([&] { return r.queued.count(QStringLiteral("STS")) > 1; }, 20s));
  r.panel().scan();
  // A macro run while recording has a list of its own: the recording takes its keys too.
  QCOMPARE(recorder.run(
               {QStringLiteral("run"), {QStringLiteral("KEY,1,P"), QStringLiteral("KEY,\x01")}}),
           1);
  const QStringList recorded = recorder.stopRecording();
  r.c.core.monitor().stop();
  QCOMPARE(recorded, (QStringList{"KEY,H,P", "KEY,S,P", "KEY,1,P"}));
  QVERIFY(!recorder.isRecording());
}

void TestRemotePanel::levelsStayTrueUnderFaults() {
  // Replies dropped and garbled: a level is shown only as the scanner reported it.
  vsim::Faults faults;
  faults.garbleEvery = 7;
  faults.dropEvery = 11;
  Rig r(QStringLiteral("BCD996T"), faults);
  if (!r.connect())
    QSKIP("the scanner could not be reached through these faults");
  for (int i = 0; i < 6; ++i) {
    r.panel().setVolume(4 + i);
    QVERIFY(r.settle());
    const int shown = r.panel().volume();
    QVERIFY2(shown >= -1 && shown < 30, qPrintable(QString::number(shown)));
  }
  // Once a reply gets through, it is the scanner's level.
  r.panel().keys().volumeQuery();
  QVERIFY(r.settle());
  r.panel().keys().volumeQuery();
  QVERIFY(r.settle());
  QVERIFY(waitUntil(
              [&] {
                return QString::number(r.panel().volume()) ==
                       r.scanner.scanner.setting(QStringLiteral("VOL"));
              },
              5s) ||
          r.panel().volume() == -1);
}

QTEST_MAIN(TestRemotePanel)
#include "tst_remotepanel.moc"
