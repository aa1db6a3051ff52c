// Monitoring in the main window: the balloon text of a hit, the announcement without a tray,
// the display lines as plain text, the quick VFO presets edited, stored and shown, and their
// steps.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/settings.h"
#include "link/commandqueue.h"
#include "link/scannerlink.h"
#include "linkfixture.h"
#include "model/codes.h"
#include "model/programmingbrowser.h"
#include "model/programminggridmodel.h"
#include "monitor/hitmonitor.h"
#include "monitor/livemonitor.h"
#include "monitor/ui/monitorcontrols.h"
#include "monitor/ui/tfrmvfo.h"
#include "monitor/vfopresets.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

// Registers TVTLogHit as a meta-type so balloonText_data can use it as a data column and
// balloonText can fetch it.
Q_DECLARE_METATYPE(TVTLogHit)

namespace {

// Builds a hit with fixed system, group and channel names and NFM; only frequency, talkgroup and
// tone vary. The trailing space in "County " is expected to be gone in the balloon text, which
// shows "County".
TVTLogHit hit(const QString& frequency, const QString& tgid, int tone) {
  TVTLogHit h;
  h.SystemName = "County ";
  h.GroupName = "Fire";
  h.ChannelName = "Dispatch";
  h.Frequency = frequency;
  h.Tgid = tgid;
  h.Tone = tone;
  h.Modulation = "NFM";
  return h;
}

} // namespace

class TestMonitorWindow : public QObject {
  Q_OBJECT
private slots:
  void balloonText_data();
  void balloonText();
  void announcedWithoutTray();
  void displayLinesArePlainText();
  void editPreset();
  void steps_data();
  void steps();
  void gridRowTunes();
  void displayColours();
};

void TestMonitorWindow::balloonText_data() {
  QTest::addColumn<TVTLogHit>("hit");
  QTest::addColumn<QString>("text");
  // The eight-digit frequency counts 100 Hz units, so "01545000" is expected as 154.5000MHz; tone
  // 67 appears in parentheses by its toneName, before the modulation.
  QTest::newRow("conventional with tone")
      << hit("01545000", "", 67)
      << QString(
             "System: \tCounty\nGroup: \t\tFire\nChannel: \tDispatch\nFreq: \t\t154.5000MHz (") +
             toneName(67) + ") NFM";
  // A non-empty talkgroup replaces the Freq line with a Talkgroup line, and tone 0 adds no tone
  // text.
  QTest::newRow("talkgroup") << hit("2001", "2001", 0)
                             << "System: \tCounty\nGroup: \t\tFire\nChannel: \tDispatch\n"
                                "Talkgroup: \t2001 NFM";
}

void TestMonitorWindow::balloonText() {
  QFETCH(TVTLogHit, hit);
  QFETCH(QString, text);
  QCOMPARE(MonitorControls::balloonText(hit), text);
}

// Runs only where no system tray exists. After two hits the status bar is expected to show the
// second one, with spaces where the balloon text has tabs, and the debug log to hold the
// missing-tray line once, not once per hit.
void TestMonitorWindow::announcedWithoutTray() {
  if (QSystemTrayIcon::isSystemTrayAvailable())
    QSKIP("this desktop has a tray");
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // Logging is switched on so the missing-tray line can be counted afterwards.
  w.core().debugLog().setEnabled(true);
  w.core().settings().setValue("Balloons", 0);
  w.monitorControls->doBall(hit("01545000", "", 0));
  w.monitorControls->doBall(hit("04600250", "", 0));
  QVERIFY(w.statusBar()->currentMessage().contains("Freq:   460.0250MHz NFM"));
  QCOMPARE(w.core().debugLog().lines().filter("No system tray").size(), 1);
}

// Names from the scanner are shown as they are: markup in them is text.
void TestMonitorWindow::displayLinesArePlainText() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  QStringList sts{"11111111", "<b>Fire</b>", ""};
  for (int n = 2; n <= 8; ++n)
    sts << QString("Line %1").arg(n) << (n == 3 ? "****" : "");
  sts << "0"
      << "0"
      << "0"
      << "0";
  // The reply goes straight to the hit monitor, so no scanner is needed.
  w.core().monitor().hits().statusReply(sts);
  QCOMPARE(w.monitorControls->lcd[0]->text(), QString("<b>Fire</b>"));
  QCOMPARE(w.monitorControls->lcd[0]->textFormat(), Qt::PlainText);
  QCOMPARE(w.monitorControls->lcd[2]->text(), QString("Line 3"));
  QCOMPARE(w.monitorControls->lcd[2]->backgroundRole(), QPalette::Highlight);
}

// A preset edited in its window is stored in the settings and names its button; an empty
// name becomes "VFO n", whole megahertz are megahertz.
void TestMonitorWindow::editPreset() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // openVFO runs the dialog modally and returns only when it closes, so a zero-delay timer fills
  // it in from inside its event loop. A failed QVERIFY here only leaves the lambda.
  QTimer::singleShot(0, [] {
    auto* vfo = qobject_cast<TfrmVFO*>(QApplication::activeModalWidget());
    QVERIFY(vfo);
    vfo->txtFrequency->setText("155");
    vfo->txtName->clear();
    vfo->cmbModulation->setCurrentText("NFM");
    vfo->cmbStep->setCurrentText("12.5kHz");
    vfo->cmdOK->click();
  });
  // Preset 1 is the second preset. The emptied name falls back to a name counted from 1 ("VFO 2"),
  // while the settings key counts from 0 ("VFO_1_Freq"). "155" is stored as whole megahertz,
  // "01550000", and 12.5kHz as 1250.
  w.monitorControls->openVFO(1);
  const TVTVFO& p = w.monitorControls->presets().preset(1);
  QCOMPARE(p.Name, QString("VFO 2"));
  QCOMPARE(p.Frequency, QString("01550000"));
  QCOMPARE(p.Modulation, QString("NFM"));
  QCOMPARE(p.Step, 1250);
  QCOMPARE(w.core().settings().text("VFO_1_Freq"), QString("01550000"));
  QCOMPARE(w.monitorControls->barVFO[1]->text(), QString("VFO 2"));
  // Without a scanner a preset tunes nothing and says why.
  QVERIFY(!w.monitorControls->barVFO[1]->isEnabled());
  QVERIFY(!w.monitorControls->tuneVFO(1));
  QCOMPARE(prompter.texts(), QStringList{"No scanner is connected."});
}

// Each step text maps to a number in 10 Hz units: 12.5 kHz gives 1250 and 100 kHz gives 10000.
// AUTO maps to 0.
void TestMonitorWindow::steps_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("step");
  QTest::newRow("auto") << "AUTO" << 0;
  QTest::newRow("12.5 kHz") << "12.5kHz" << 1250;
  QTest::newRow("6.25 kHz") << "6.25kHz" << 625;
  QTest::newRow("100 kHz") << "100kHz" << 10000;
}

void TestMonitorWindow::steps() {
  QFETCH(QString, item);
  QFETCH(int, step);
  // Checks both directions: stepOf turns the text into the number, and stepItemOf gives the index
  // in stepItems that holds the same text again.
  QCOMPARE(VfoPresets::stepOf(item), step);
  QCOMPARE(VfoPresets::stepItems().at(VfoPresets::stepItemOf(step)), item);
}

// Tune on the programming grid's pop-up: a channel row tunes the scanner to that channel.
void TestMonitorWindow::gridRowTunes() {
  // A simulated scanner; its device is used as the serial port below.
  linktest::PtyScanner sim({}, "BCD396T");
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  ProgrammingStore& store = core.store();
  // One conventional system with group "Fire" and a single 154.5 MHz NFM channel. It is shown in
  // the grid with its first row selected.
  const int sp = store.addSystem("CNV", "County");
  const qint32 group = store.groups[store.addGroup(store.systems[sp].Index, "C", "Fire")].Index;
  const int cp = store.addChannel(store.systems[sp].Index, group);
  store.channels.modify(cp, [](TVTChannel& c) {
    c.Frequency = "01545000";
    c.Modulation = "NFM";
  });
  core.browser().grid().showChannels(group);
  w.lstPrg->setCurrentIndex(w.lstPrg->model()->index(0, 0));
  // Before a scanner is connected the Tune action is disabled, though it is already among the
  // grid's pop-up actions.
  QVERIFY(!w.monitorControls->mnuPrgTune->isEnabled());
  QVERIFY(w.lstPrg->actions().contains(w.monitorControls->mnuPrgTune));
  core.settings().setValue("ConnectMethod", 0);
  core.settings().setValue("SerialPort", sim.device());
  core.settings().setValue("SerialBaud", "115200");
  core.applyLinkSettings();
  QVERIFY(core.link().connectScanner());
  QVERIFY(waitUntil([&] { return w.monitorControls->mnuPrgTune->isEnabled(); }, 20s));
  // Monitoring is stopped and the queue drained before tuning. The second wait lets the tune
  // command finish before the simulator is asked for its GLG state.
  core.monitor().stop();
  QVERIFY(waitUntil([&] { return core.link().queue()->isIdle(); }, 20s));
  QVERIFY(w.monitorControls->tuneGridRow());
  QVERIFY(waitUntil([&] { return core.link().queue()->isIdle(); }, 20s));
  // The simulator's GLG answer is expected to start with the channel's frequency and modulation,
  // and the prompter to have shown nothing.
  QVERIFY(sim.scanner.handle("GLG").startsWith("GLG,01545000,NFM"));
  QCOMPARE(prompter.texts(), QStringList());
}

// The display takes the colour of the signal level only with signal colours on, and not
// between hits while the squelch rule is on.
void TestMonitorWindow::displayColours() {
  // With default settings signal colours are off, so level 3 during a hit still gives the plain
  // display colour.
  Settings settings;
  const QColor lcd = remotePanelColours(settings).display;
  const QColor level3 = colourFromSetting(settings.integer("ColourRadioSig3"));
  QCOMPARE(MonitorControls::displayColour(settings, 3, true), lcd);
  settings.setValue("ColourRadioSig", true);
  QCOMPARE(MonitorControls::displayColour(settings, 3, true), level3);
  // With the squelch rule still on, level 3 between hits (false) and level 0 during a hit both
  // keep the display colour.
  QCOMPARE(MonitorControls::displayColour(settings, 3, false), lcd);
  QCOMPARE(MonitorControls::displayColour(settings, 0, true), lcd);
  settings.setValue("ColourRadioSigSql", false);
  // With the squelch rule off, level 3 colours the display even between hits.
  QCOMPARE(MonitorControls::displayColour(settings, 3, false), level3);
}

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"
