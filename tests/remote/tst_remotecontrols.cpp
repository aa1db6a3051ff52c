// The remote panel in the main window against the virtual scanner: power off, the panel
// opening on connect, the levels on the sliders and in the status bar, and the tray icons on
// a desktop without a tray.

#include "app/ui/tfrmmain.h"
#include "linkfixture.h"
#include "remote/ui/remotecontrols.h"
#include "remote/ui/tfrmremote.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Members are built in declaration order: the scanner exists before useSerialPort reaches it, and
// the prompter exists before the window is given its address. The lambda appends to queued, which
// is already built when the constructor body runs.
struct Main {
  explicit Main(const QString& model = QStringLiteral("BCD396T")) : scanner({}, model) {
    // Debug logging is switched on so that missingTrayIsToldOnce can count the matching lines in
    // the log.
    w.core().debugLog().setEnabled(true);
    useSerialPort(w.core(), scanner.device());
    // Each command the link queues is collected here, so a test can check what was sent without
    // reading the device.
    QObject::connect(&w.core().link(), &ScannerLink::commandQueued,
                     [this](const QString& line) { queued << line; });
  }
  bool connect() { return connectAndSettle(w.core()); }

  RemoteControls& controls() { return *w.remoteControls; }
  PtyScanner scanner;
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  QStringList queued;
};

} // namespace

class TestRemoteControls : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode points QStandardPaths at test locations, so the settings the window writes stay
  // apart from the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void powerOffAsksThenCloses();
  void panelOpensOnConnectWithTheLevels();
  void missingTrayIsToldOnce();
};

// The item is disabled until the scanner connects. A No answer must queue nothing and leave the
// link open. A Yes queues POF, the simulated scanner powers off, and the link closes within ten
// seconds. Both triggers show the same question, so the prompter records it twice.
void TestRemoteControls::powerOffAsksThenCloses() {
  Main m;
  QVERIFY(!m.controls().mnuRadioPowerOff->isEnabled());
  QVERIFY(m.connect());
  QVERIFY(m.controls().mnuRadioPowerOff->isEnabled());
  const QString question = QStringLiteral("Are you sure you wish to turn off your scanner?");
  // The answer is set before the trigger because the checks that follow run right after it.
  m.prompter.answer(Prompter::Button::No);
  m.controls().mnuRadioPowerOff->trigger();
  QVERIFY(!m.queued.contains(QStringLiteral("POF")));
  QVERIFY(m.w.core().link().isOpen());
  m.prompter.answer(Prompter::Button::Yes);
  m.controls().mnuRadioPowerOff->trigger();
  QVERIFY(m.queued.contains(QStringLiteral("POF")));
  QVERIFY(m.scanner.scanner.poweredOff());
  QVERIFY(waitUntil([&] { return !m.w.core().link().isOpen(); }, 10s));
  QCOMPARE(m.prompter.texts(), (QStringList{question, question}));
}

void TestRemoteControls::panelOpensOnConnectWithTheLevels() {
  Main m;
  // Auto radio control is checked before connecting; this is the case in which the panel shows on
  // connect.
  m.controls().chkAutoRadioControl->setChecked(true);
  QVERIFY(m.connect());
  TfrmRemote& panel = *m.controls().frmRemote;
  QVERIFY(panel.isVisible());
  QCOMPARE(panel.windowTitle(), QStringLiteral("Remote Control BCD396T"));
  // The connect read the levels: the sliders, the panel and the status bar show them.
  QCOMPARE(m.controls().vrVolume->value(), 8);
  QCOMPARE(m.controls().vrVolume->maximum(), 15);
  QCOMPARE(m.controls().vrSquelch->value(), 2);
  QCOMPARE(m.w.statusPanels[3]->text(), QStringLiteral("V: 8,S: 2"));
  QCOMPARE(panel.lblSql->text(), QStringLiteral("Sql: 2"));
  // A slider moved sends the level and asks it back.
  m.queued.clear();
  m.controls().vrSquelch->setValue(5);
  // The slider queues the set command and then a bare query. The status bar changes only when the
  // query's reply comes back, hence the wait.
  QCOMPARE(m.queued, (QStringList{"SQL,5", "SQL"}));
  QVERIFY(
      waitUntil([&] { return m.w.statusPanels[3]->text() == QLatin1String("V: 8,S: 5"); }, 10s));
  // After this call the test expects the panel to be hidden and the Remote menu item to be
  // disabled.
  m.w.core().link().comPort();
  QVERIFY(!panel.isVisible());
  QVERIFY(!m.controls().mnuRadioRemote->isEnabled());
}

void TestRemoteControls::missingTrayIsToldOnce() {
  // The case applies only where no tray exists, because that is when showing the hold icon fails.
  if (QSystemTrayIcon::isSystemTrayAvailable())
    QSKIP("this desktop has a tray");
  Main m;
  QVERIFY(m.connect());
  // Turning it on, off and on again attempts the icon twice, yet the log must hold exactly one
  // failure line and the icon stays hidden.
  m.controls().chkShowHoldIcon->setChecked(true);
  m.controls().chkShowHoldIcon->setChecked(false);
  m.controls().chkShowHoldIcon->setChecked(true);
  QStringList told;
  for (const QString& line : m.w.core().debugLog().lines())
    if (line.endsWith(QLatin1String("unable to show hold icon")))
      told << line;
  QCOMPARE(told.size(), 1);
  QVERIFY(!m.controls().icoTrayHold->isVisible());
}

QTEST_MAIN(TestRemoteControls)
#include "tst_remotecontrols.moc"
