// The logs in the main window: the pages, the Logging menu and the settings it keeps, the
// pop-up commands with their messages, copying a row to a quick VFO preset, row colours
// suspended while the programming is busy, and the time line page on demand.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/linklease.h"
#include "linkfixture.h"
#include "loghits.h"
#include "model/codes.h"
#include "model/programmingbrowser.h"
#include "monitor/chronolog.h"
#include "monitor/hitlog.h"
#include "monitor/livemonitor.h"
#include "monitor/logfiles.h"
#include "monitor/ui/chronoview.h"
#include "monitor/ui/logcontrols.h"
#include "monitor/ui/monitorcontrols.h"
#include "monitor/ui/tfrmlogoptions.h"
#include "monitor/vfopresets.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace std::chrono_literals;

using logtest::hit;

namespace {

// The main window with logging switched on in the settings, and a log clock that steps one minute
// per hit. The prompter is declared before the window, which is given its address.
struct Window {
  Window() {
    w.core().debugLog().setEnabled(true);
    LogSettings s = w.core().settings().logs();
    s.logging = true;
    w.core().settings().setLogs(s);
    logs().now = [this] { return logtest::kDay.addSecs(60 * ++minute); };
  }
  LogControls& c() { return *w.logControls; }
  HitLog& logs() { return w.core().logs(); }
  // Hits enter through the monitor's hitLogged signal, as live hits do; known defaults to 0,
  // unknown.
  void logHit(const TVTLogHit& h, int known = 0) { Q_EMIT w.core().monitor().hitLogged(h, known); }
  // The source row is mapped through the summary proxy, so the right row is selected even after
  // sorting.
  void selectSummary(int sourceRow) {
    c().lstLog->setCurrentIndex(
        c().summaryView->mapFromSource(logs().summary().index(sourceRow, 0)));
  }
  // An entry below 0 selects the group line itself; otherwise it selects that entry under the
  // group.
  void selectDetail(int group, int entry) {
    const DetailLogModel& d = logs().detail();
    const QModelIndex source =
        entry < 0 ? d.groupIndex(group) : d.index(entry, 0, d.groupIndex(group));
    c().lstDetLog->setCurrentIndex(c().detailView->mapFromSource(source));
  }
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  int minute = 0;
};

} // namespace

class TestLogWindow : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    qRegisterMetaType<TVTLogHit>();
  }
  void hitsReachThePages();
  void menuKeepsTheSettings();
  void popupCommandsAndTheirMessages();
  void copyToQuickVfo();
  void coloursWaitForTheProgramming();
  void timeLinePageOnDemand();
  void logRowsTuneTheScanner();
};

// Channel text is shown as given, markup included. Each detail group line spans the first column.
void TestLogWindow::hitsReachThePages() {
  Window win;
  win.logHit(hit("01545000", "County", "Fire", "<b>Dispatch</b>"));
  win.logHit(hit("1234", "Metro", "Police", "Disp"));
  QCOMPARE(win.c().summaryView->rowCount(), 2);
  QCOMPARE(win.c().summaryView->index(0, SummaryRow::Channel).data().toString(), "<b>Dispatch</b>");
  QCOMPARE(win.c().detailView->rowCount(), 2);
  QVERIFY(win.c().lstDetLog->isFirstColumnSpanned(0, {}));
  // Sorting a column keeps following new hits.
  win.c().lstLog->sortByColumn(SummaryRow::Channel, Qt::AscendingOrder);
  win.logHit(hit("04600250", "County", "Police", "Alpha"));
  QCOMPARE(win.c().summaryView->index(0, SummaryRow::Channel).data().toString(), "<b>Dispatch</b>");
  QCOMPARE(win.c().summaryView->index(1, SummaryRow::Channel).data().toString(), "Alpha");
}

void TestLogWindow::menuKeepsTheSettings() {
  Window win;
  // Unchecking the menu item writes the setting, and hits after that are dropped.
  win.c().mnuLoggingLogging->setChecked(false);
  QVERIFY(!win.w.core().settings().logs().logging);
  win.logHit(hit("01545000"));
  QCOMPARE(win.logs().summary().size(), 0);
  win.c().mnuLoggingAutoSaveEnable->setChecked(true);
  QVERIFY(win.w.core().settings().logs().autoSave);
  // Logging switches are the connected scanner's.
  QVERIFY(!win.c().mnuLoggingLogging->isEnabled());
  QVERIFY(!win.c().mnuPopupSummaryTune->isEnabled());
  // Column widths are kept, and the kept ones come back when the settings are read.
  win.c().lstLog->setColumnWidth(SummaryRow::Channel, 222);
  QCOMPARE(win.w.core().settings().logColumnWidths().value(SummaryRow::Channel), 222);
  win.w.core().settings().setValue("LogCol7", 199);
  QCOMPARE(win.c().lstLog->columnWidth(SummaryRow::System), 199);
}

// Find with no programmed match, and Delete on a detail group's only entry, each show one message;
// an Ok is queued for each.
void TestLogWindow::popupCommandsAndTheirMessages() {
  Window win;
  win.logHit(hit("01545000"));
  win.logHit(hit("04600250", "County", "Police", "Tac 1"));
  win.selectSummary(0);
  win.prompter.answer(Prompter::Button::Ok);
  win.c().mnuPopupSummaryFind->trigger();
  win.selectDetail(0, 0);
  win.prompter.answer(Prompter::Button::Ok);
  win.c().mnuPopupDetailDelete->trigger();
  QCOMPARE(win.prompter.texts(),
           QStringList({"This hit cannot be found in the Programming tab.",
                        "You cannot delete the only entry in a summary log group."}));
  // Find on the detail log shows the row's group there.
  win.selectSummary(1);
  win.c().mnuPopupSummaryFindDetail->trigger();
  QCOMPARE(win.w.pgcMain->currentWidget(), win.c().tabDetLog);
  QCOMPARE(
      DetailLogModel::groupOf(win.c().detailView->mapToSource(win.c().lstDetLog->currentIndex())),
      1);
  // Found in the programming: its group is shown on the programming page.
  ProgrammingStore& store = win.w.core().store();
  const int sys = store.addSystem("CNV", "County");
  const int grp = store.addGroup(store.systems[sys].Index, "C", "Fire");
  const int ch = store.addChannel(store.systems[sys].Index, store.groups[grp].Index);
  store.channels.modify(ch, [](TVTChannel& c) {
    c.Frequency = "01545000";
    c.CTCSSDCS = 0;
  });
  // The tree is rebuilt so that Find can see the newly programmed 154.5 channel.
  store.requestTreeRebuild();
  win.selectSummary(0);
  win.c().mnuPopupSummaryFind->trigger();
  QCOMPARE(win.w.pgcMain->currentWidget(), win.w.tabPrg);
  QCOMPARE(win.w.core().browser().selection().groupIndex, store.groups[grp].Index);
  // Delete on the summary takes the row and its detail group.
  win.selectSummary(0);
  win.c().mnuPopupSummaryDelete->trigger();
  QCOMPARE(win.logs().summary().size(), 1);
  QCOMPARE(win.logs().detail().groupCount(), 1);
  QCOMPARE(win.prompter.unanswered(), 0);
}

void TestLogWindow::copyToQuickVfo() {
  Window win;
  win.logHit(hit("01545000", "County", "Fire", "Dispatch"));
  win.logHit(hit("1234", "Metro", "Police", "Disp"));
  win.selectSummary(0);
  win.c().mnuPopupSummaryVFO->actions().at(2)->trigger();
  const TVTVFO& vfo = win.w.monitorControls->presets().preset(2);
  QCOMPARE(vfo.Frequency, "01545000");
  QCOMPARE(vfo.Modulation, "NFM");
  QCOMPARE(vfo.Name, "County \\ Fire \\ Dispatch");
  QCOMPARE(win.w.monitorControls->barVFO[2]->text(), "County \\ Fire \\ Dispatch");
  // A talkgroup changes nothing.
  win.selectSummary(1);
  win.c().mnuPopupSummaryVFO->actions().at(2)->trigger();
  QCOMPARE(win.w.monitorControls->presets().preset(2).Frequency, "01545000");
}

// While the programming is busy, rows get no background (an invalid value) and the colour option
// is disabled. Afterwards the colour returns, and the stored setting was never changed.
void TestLogWindow::coloursWaitForTheProgramming() {
  Window win;
  LogSettings s = win.w.core().settings().logs();
  s.colourRows = true;
  win.w.core().settings().setLogs(s);
  win.logHit(hit("01545000"));
  const auto background = [&win] {
    return win.c().summaryView->index(0, 0).data(Qt::BackgroundRole);
  };
  QCOMPARE(background().value<QColor>(), colourFromSetting(s.colourUnknown));
  win.w.core().store().setBusy(true);
  QVERIFY(!background().isValid());
  QVERIFY(!win.c().frmLogOptions->chkLogColour->isEnabled());
  win.w.core().store().setBusy(false);
  QCOMPARE(background().value<QColor>(), colourFromSetting(s.colourUnknown));
  QVERIFY(win.c().frmLogOptions->chkLogColour->isEnabled());
  QVERIFY(win.w.core().settings().logs().colourRows);
}

// The time line page is not among the tabs until the setting is on. It is then placed right after
// the detail log, takes hits into its own model, and is removed again when the setting is turned
// off.
void TestLogWindow::timeLinePageOnDemand() {
  Window win;
  QCOMPARE(win.w.pgcMain->indexOf(win.c().lstPlan), -1);
  win.w.show();
  QVERIFY(!win.c().lstPlan->isVisible());
  LogSettings s = win.w.core().settings().logs();
  s.chrono = true;
  win.w.core().settings().setLogs(s);
  // Right after the detail log.
  QCOMPARE(win.w.pgcMain->indexOf(win.c().lstPlan), win.w.pgcMain->indexOf(win.c().tabDetLog) + 1);
  win.logHit(hit("01545000"));
  QCOMPARE(win.logs().chrono().rowCount(), 1);
  s.chrono = false;
  win.w.core().settings().setLogs(s);
  QCOMPARE(win.w.pgcMain->indexOf(win.c().lstPlan), -1);
  QVERIFY(!win.c().lstPlan->isVisible());
}

// A double click on a log row tunes the scanner to it; a row read from a log file whose
// modulation the scanner does not know is refused with the reason, and nothing is sent.
void TestLogWindow::logRowsTuneTheScanner() {
  // The row with modulation "XYZ;POF" is row 1; row 0 is a normal NFM channel.
  linktest::PtyScanner sim({}, "BCD396T");
  Window win;
  VantorCore& core = win.w.core();
  QTemporaryDir dir;
  QFile file(dir.filePath("old.csv"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("Number,First Hit,Last Hit,Hits,Frequency,Modulation,Tone,System,Group,Channel,Audio\n"
             "1,2026-12-13 09:00:00,2026-12-13 09:00:00,1,154.5000,NFM,None,A,B,C,No\n"
             "2,2026-12-13 09:00:00,2026-12-13 09:00:00,1,460.0250,XYZ;POF,None,A,B,D,No\n");
  file.close();
  LogFiles(core.logs(), core.store(), win.prompter, core.debugLog()).loadFrom(file.fileName());
  core.settings().setValue("ConnectMethod", 0);
  core.settings().setValue("SerialPort", sim.device());
  core.settings().setValue("SerialBaud", "115200");
  core.applyLinkSettings();
  QVERIFY(core.link().connectScanner());
  // Tune becomes enabled once the scanner is connected. The monitor is then stopped, and the test
  // waits for an idle queue and a free lease, so only tune commands reach the scanner.
  QVERIFY(waitUntil([&] { return win.c().mnuPopupSummaryTune->isEnabled(); }, 20s));
  core.monitor().stop();
  QVERIFY(waitUntil([&] { return core.link().queue()->isIdle() && !core.link().lease().isHeld(); },
                    20s));
  win.selectSummary(1);
  // Tuning row 1 shows exactly one message, and the scanner is not powered off.
  win.prompter.answer(Prompter::Button::Ok);
  win.c().mnuPopupSummaryTune->trigger();
  QCOMPARE(win.prompter.texts().size(), 1);
  QVERIFY2(win.prompter.texts()[0].startsWith("The scanner cannot be tuned to this: "),
           qPrintable(win.prompter.texts()[0]));
  QVERIFY(!sim.scanner.poweredOff());
  win.selectSummary(0);
  // The double click tunes row 0; the scanner's GLG reply then reports its frequency and NFM.
  Q_EMIT win.c().lstLog->doubleClicked(win.c().lstLog->currentIndex());
  QVERIFY(waitUntil([&] { return core.link().queue()->isIdle(); }, 20s));
  QVERIFY(sim.scanner.handle("GLG").startsWith("GLG,01545000,NFM"));
}

QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"
