// The radio settings dialog and the status window against the virtual scanner: a connect
// fills the dialog with the scanner's values, OK writes them back, the status window shows
// the link's counters and the store's counts.

#include "app/ui/tfrmmain.h"
#include "features/lockoutfile.h"
#include "features/radiosettings.h"
#include "features/ui/tfrmlockouts.h"
#include "features/ui/tfrmradiosettings.h"
#include "features/ui/tfrmstatus.h"
#include "link/linklease.h"
#include "link/systemtailprobe.h"
#include "linkfixture.h"
#include "model/modelcapabilities.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Rig pairs a virtual scanner on a pseudo-terminal with a Core. The members are built in
// declaration order, scanner before c, so by the time the constructor body runs, scanner.device()
// exists and the core's serial link can be pointed at it. On destruction c goes first, while the
// device is still open.
struct Rig {
  explicit Rig(const QString& model) : scanner(vsim::Faults{}, model) {
    c.useSerial(scanner.device());
  }
  // Only the scanner: for a window that brings its own core.
  explicit Rig(const vsim::Profile& p) : scanner(p) {}
  RadioSettings& settings() { return c.core.radioSettings(); }
  // Polls for up to 20 s until the link is connected, the settings read is over, the queue exists
  // and is idle, the tail probe has stopped and no lease is held. The queue pointer is tested
  // before isIdle is called on it. Tests call this after each write so the simulator's settings
  // show the finished exchange.
  bool settle() {
    return waitUntil(
        [&] {
          return c.core.link().radioConnected() && !settings().reading() && c.core.link().queue() &&
                 c.core.link().queue()->isIdle() &&
                 !c.core.radioSettings().tailProbe().isActive() && !c.core.link().lease().isHeld();
        },
        20s);
  }
  // settle is only waited on when connectScanner reports success; a failed connect returns false
  // at once.
  bool connectAndSettle() { return c.core.link().connectScanner() && settle(); }
  // A frequency the scanner has locked out before we connect.
  void lockOutOnScanner(const char* frequency) {
    // Drives the simulator's command handler directly, bypassing the serial link, inside a PRG/EPG
    // pair, so the lockout is already on the scanner and the connect's read has to pick it up.
    scanner.scanner.handle("PRG");
    scanner.scanner.handle(QByteArray("LOF,") + frequency);
    scanner.scanner.handle("EPG");
  }
  PtyScanner scanner;
  Core c;
};

} // namespace

// Each private slot is one test; a slot named with _data supplies the rows its partner runs once
// each.
class TestRadioWindows : public QObject {
  Q_OBJECT
private slots:
  void dialogShowsAndWrites_data();
  void dialogShowsAndWrites();
  void statusWindow();
  void lockoutList();
  void lockoutFrequencies_data();
  void lockoutFrequencies();
  void lockoutFiles();
  void mainWindowControls_data();
  void mainWindowControls();
};

// One model per family: the advanced, basic and small command sets each get the same checks.
void TestRadioWindows::dialogShowsAndWrites_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced BCD996T") << "BCD996T";
  QTest::newRow("basic BCD396T") << "BCD396T";
  QTest::newRow("small SC230") << "SC230";
}

// KBP 99 and PRI 1 are set on the simulator before the link connects, so the dialog can only show
// them through the connect's read.
void TestRadioWindows::dialogShowsAndWrites() {
  QFETCH(QString, model);
  Rig rig(model);
  vsim::Scanner& s = rig.scanner.scanner;
  s.handle("PRG");
  s.handle("KBP,99");
  s.handle("PRI,1");
  s.handle("EPG");
  QVERIFY(rig.connectAndSettle());
  TfrmRadioSettings w(rig.c.core);
  // A scanner beep value of 99 is expected to appear as combo index 16.
  QCOMPARE(w.cmbRadioBeep->currentIndex(), 16);
  QVERIFY(w.chkRadioPriorityMode->isChecked());
  QCOMPARE(w.txtRadioOpening1->text(), "Vantor Sim");
  QCOMPARE(w.txtRadioOpening2->text(), model);
  QCOMPARE(w.txtRadioOpening3->isEnabled(), model != "SC230");
  QCOMPARE(w.cmbRadioBacklight->isEnabled(), model != "BCD996T");
  QCOMPARE(w.chkRadioBatterySave->isEnabled(), model != "BCD996T");
  QCOMPARE(w.grpAPCO->isEnabled(), model.contains("96"));
  if (model.contains("96")) {
    QCOMPARE(w.cmbAPCO->currentText(), "AUTO");
    QCOMPARE(w.cmbAPCOThreshold->currentText(), "8");
  }

  w.cmbRadioBeep->setCurrentIndex(4);
  w.chkRadioPriorityMode->setChecked(false);
  w.txtRadioOpening1->setText("SCANNER");
  // Centring pads the 7-character "SCANNER" to 15 characters, with 4 spaces on each side.
  w.cmdCentre->click();
  QCOMPARE(w.txtRadioOpening1->text(), "    SCANNER    ");
  if (model.contains("96"))
    w.cmbAPCOThreshold->setCurrentIndex(10);
  // accept() starts the write; settle() waits until it has gone out and the scanner has answered
  // before the simulator's settings are compared.
  w.accept();
  QVERIFY(rig.settle());
  QCOMPARE(s.setting("KBP"), "4");
  QCOMPARE(s.setting("PRI"), "0");
  QVERIFY(s.setting("OMS").startsWith("    SCANNER    ,"));
  if (model.contains("96"))
    QCOMPARE(s.setting("P25"), "AUTO,10");
  // The write has to end with the scanner out of programming mode.
  QVERIFY(!s.programming());
  // The read that follows the write shows the new values.
  w.fill();
  QCOMPARE(w.cmbRadioBeep->currentIndex(), 4);
}

void TestRadioWindows::statusWindow() {
  // The BCD396T is the basic model used by this test and the lockout tests.
  Rig rig("BCD396T");
  QVERIFY(rig.connectAndSettle());
  ProgrammingStore& store = rig.c.core.store();
  // Three systems are added and one is marked deleted, which leaves "2 systems". The single site
  // belongs to the MOT system, giving the singular "1 site" and "1 trunk system".
  store.addSystem("CNV", "Alpha");
  // addSystem returns a position in systems; that entry's Index identifies the system to addSite.
  store.addSite(store.systems[store.addSystem("MOT", "Bravo")].Index, "North");
  // A system deleted in the tree is no longer counted.
  store.addSystem("CNV", "Charlie");
  store.systems.markDeletedWhere([](const TVTSystem& s) { return s.Name == "Charlie"; });
  TfrmStatus w(rig.c.core);
  w.show();
  const LinkCounters& c = rig.c.core.link().counters();
  // The message counts are taken from the link's own counters, because the connect's traffic
  // decides their values.
  QCOMPARE(w.lblSerialIn->text(), QString::number(c.messagesIn) + " messages from scanner");
  QCOMPARE(w.lblSerialOut->text(), QString::number(c.messagesOut) + " messages to scanner");
  QCOMPARE(w.lblSerialTimeout->text(), "0 timeouts");
  QCOMPARE(w.lblSerialDiscard->text(), "0 discarded");
  QCOMPARE(w.lblMemorySystems->text(), "2 systems");
  QCOMPARE(w.lblMemorySites->text(), "1 site");
  QCOMPARE(w.lblMemoryTrunks->text(), "1 trunk system");
  QCOMPARE(w.lblMemoryChannels->text(), "0 channels");
  QCOMPARE(w.lblMemoryBandplans->text(), "0 Motorola bandplans");
  QCOMPARE(w.lblModel->text(), "Model: Uniden BCD396T");
  QCOMPARE(w.lblVersion->text(), "Firmware: " + rig.scanner.scanner.profile().firmware);
  QVERIFY(w.tmrUpdate.isActive());
  // The update timer follows new traffic.
  const QString before = w.lblSerialIn->text();
  // A new command raises the incoming count, and the label follows it only if the update timer is
  // running.
  rig.c.core.link().queueCommand("VOL");
  QVERIFY(waitUntil([&] { return w.lblSerialIn->text() != before; }, 20s));
  w.hide();
  // Hiding the window stops its update timer.
  QVERIFY(!w.tmrUpdate.isActive());
}

void TestRadioWindows::lockoutList() {
  Rig rig("BCD396T");
  vsim::Scanner& s = rig.scanner.scanner;
  rig.lockOutOnScanner("01625000");
  QVERIFY(rig.connectAndSettle());
  TfrmLockouts w(rig.c.core);
  // The lockout set on the simulator in scanner form, 01625000, is listed in display form as
  // 162.5000.
  QCOMPARE(w.lstLockouts->count(), 1);
  QCOMPARE(w.lstLockouts->item(0)->text(), "162.5000");

  // The box left at its default (or cancelled) sends nothing.
  const int sent = rig.c.core.link().counters().messagesOut;
  rig.c.prompter.answerText(QString("25.0000"));
  w.cmdAdd->click();
  rig.c.prompter.answerText(std::nullopt);
  w.cmdAdd->click();
  // messagesOut is unchanged, so neither the default answer nor the cancelled prompt queued a
  // command.
  QCOMPARE(rig.c.core.link().counters().messagesOut, sent);

  rig.c.prompter.answerText(QString("155.2350"));
  w.cmdAdd->click();
  QVERIFY(rig.settle());
  // The list is refilled only after the scanner has answered, so the count is polled for.
  QVERIFY(waitUntil([&] { return w.lstLockouts->count() == 2; }, 20s));
  QCOMPARE(w.lstLockouts->item(1)->text(), "155.2350");
  QVERIFY(!s.programming());

  w.lstLockouts->setCurrentRow(0);
  // Row 0 holds 162.5000, so removing it leaves only the entry added above.
  w.cmdRemove->click();
  QVERIFY(rig.settle());
  QVERIFY(waitUntil([&] { return w.lstLockouts->count() == 1; }, 20s));
  QCOMPARE(w.lstLockouts->item(0)->text(), "155.2350");

  // Answering No leaves the list as it was; only Yes goes on to clear it.
  rig.c.prompter.answer(Prompter::Button::No);
  w.cmdClear->click();
  QCOMPARE(w.lstLockouts->count(), 1);
  rig.c.prompter.answer(Prompter::Button::Yes);
  w.cmdClear->click();
  QVERIFY(rig.settle());
  QVERIFY(waitUntil([&] { return w.lstLockouts->count() == 0; }, 20s));
  QVERIFY(rig.c.prompter.texts().contains("Really clear all global lockouts?"));
  QVERIFY(!s.programming());
}

void TestRadioWindows::lockoutFrequencies_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("frequency");
  // Each row gives input text, a model, and the expected scanner form: eight digits, or empty when
  // the text is rejected. For example, "155.235" becomes "01552350" and "460." becomes "04600000".
  // Surrounding spaces and a leading zero are accepted.
  QTest::newRow("display form") << "155.235"
                                << "BCD396T"
                                << "01552350";
  QTest::newRow("padded display form") << " 0155.2350 "
                                       << "BCD396T"
                                       << "01552350";
  QTest::newRow("scanner form") << "01552350"
                                << "BCD396T"
                                << "01552350";
  QTest::newRow("whole megahertz") << "460."
                                   << "BCD996T"
                                   << "04600000";
  // Extra fields, an embedded carriage return with a second command, and words are all rejected.
  QTest::newRow("more fields") << "155.2350,1"
                               << "BCD396T"
                               << "";
  QTest::newRow("another command") << "01552350\rPRG"
                                   << "BCD396T"
                                   << "";
  QTest::newRow("words") << "police"
                         << "BCD396T"
                         << "";
  // The band limits come from the model's capabilities: 20 MHz is refused on the BCD396T but
  // accepted on the BR330T.
  QTest::newRow("below the band") << "20.0000"
                                  << "BCD396T"
                                  << "";
  QTest::newRow("low band on the BR330T") << "20.0000"
                                          << "BR330T"
                                          << "00200000";
  QTest::newRow("above the band") << "1400.0000"
                                  << "BCD996T"
                                  << "";
  QTest::newRow("empty") << ""
                         << "BCD396T"
                         << "";
}

void TestRadioWindows::lockoutFrequencies() {
  QFETCH(QString, text);
  QFETCH(QString, model);
  // QTEST compares the result with the row's frequency column.
  QTEST(lockoutFrequency(text, capabilitiesOf(model)), "frequency");
}

// Save asks before replacing a file and keeps it on No; load locks out every frequency
// of the file and skips, with a word to the user, the lines that are none.
void TestRadioWindows::lockoutFiles() {
  Rig rig("BCD396T");
  vsim::Scanner& s = rig.scanner.scanner;
  rig.lockOutOnScanner("01625000");
  QVERIFY(rig.connectAndSettle());
  TfrmLockouts w(rig.c.core);
  QTemporaryDir dir;
  const QString path = dir.filePath("lockouts.txt");
  ScriptedPrompter& p = rig.c.prompter;

  // The prompter supplies the path for the save dialog, so no real file dialog opens.
  p.answerText(path);
  w.cmdSave->click();
  QStringList lines;
  QString error;
  QVERIFY(readLockoutFile(path, &lines, &error));
  QCOMPARE(lines, QStringList{"162.5000"});

  // This entry is added only to the widget, not to the scanner. Save writes what the list shows,
  // and the scanner's lockouts later stay without it.
  w.lstLockouts->addItem("155.2350");
  p.answerText(path);
  // Answers are consumed in order: first the path, then No to the overwrite question.
  p.answer(Prompter::Button::No);
  w.cmdSave->click();
  QVERIFY(p.texts().contains(
      "The file you have selected already exists. Would you like to overwrite it?"));
  QVERIFY(readLockoutFile(path, &lines, &error));
  QCOMPARE(lines, QStringList{"162.5000"});
  p.answerText(path);
  p.answer(Prompter::Button::Yes);
  w.cmdSave->click();
  QVERIFY(readLockoutFile(path, &lines, &error));
  QCOMPARE(lines, QStringList({"162.5000", "155.2350"}));

  const QString other = dir.filePath("more.txt");
  // Of the four lines, the first and last are frequencies. The empty line and the one holding
  // commas are skipped, which is reported once.
  QVERIFY(writeLockoutFile(other, {"460.0250", "", "not one,LOF,01550000", "01552350"}, &error));
  // reset() clears the texts recorded so far, so the filter below counts only messages from the
  // load.
  p.reset();
  p.answerText(other);
  w.cmdLoad->click();
  QCOMPARE(p.texts().filter("line(s) of the file are not frequencies").size(), 1);
  QVERIFY(rig.settle());
  QVERIFY(waitUntil([&] { return rig.settings().lockouts().size() == 3; }, 20s));
  // The original lockout comes first, followed by the two from the file in file order.
  QCOMPARE(rig.settings().lockouts(), QStringList({"01625000", "04600250", "01552350"}));
  QVERIFY(!s.programming());

  p.answerText(dir.filePath("missing.txt"));
  w.cmdLoad->click();
  // A file that does not exist yields a read error message instead of any lockouts.
  QCOMPARE(p.texts().filter("The file could not be read: ").size(), 1);
}

// The main window's scanner controls: enabled once a scanner answers, the battery and the
// memory in the status bar, the status window from its menu, all cleared at disconnect.
void TestRadioWindows::mainWindowControls_data() {
  // Each row pairs a raw battery reading from the simulator profile with the label text and
  // boldness expected. Only the low reading on the basic model is shown bold, with a warning, and
  // the advanced model shows N/A.
  QTest::addColumn<QString>("model");
  QTest::addColumn<int>("raw");
  QTest::addColumn<QString>("battery");
  QTest::addColumn<bool>("bold");
  QTest::newRow("basic, charged") << "BCD396T" << 640 << "4v" << false;
  QTest::newRow("basic, low") << "BCD396T" << 500 << "BATTERY LOW (3.13v)" << true;
  QTest::newRow("small, charged") << "SC230" << 120 << "2.35v" << false;
  QTest::newRow("advanced") << "BCD996T" << 500 << "N/A" << false;
}

void TestRadioWindows::mainWindowControls() {
  QFETCH(QString, model);
  QFETCH(int, raw);
  vsim::Profile profile = linktest::profile(model);
  profile.batteryRaw = raw;
  // The profile-only Rig builds no Core, since the main window creates its own, configured below
  // through its settings.
  Rig rig(profile);
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  core.settings().setValue("ConnectMethod", 0);
  core.settings().setValue("SerialPort", rig.scanner.device());
  core.settings().setValue("SerialBaud", "115200");
  core.applyLinkSettings();
  // Before connecting, the radio options and lockouts are disabled while the status window can
  // already be opened.
  QVERIFY(!w.mnuOptionsRadio->isEnabled());
  QVERIFY(!w.mnuRadioLockouts->isEnabled());
  QVERIFY(w.mnuRadioStatus->isEnabled());

  w.btnBarConnectClick();
  QVERIFY(waitUntil(
      [&] {
        // Besides the general settle conditions, this waits for the battery read, because the
        // battery label depends on it.
        return core.link().radioConnected() && core.radioSettings().batteryRead() &&
               !core.radioSettings().reading() && core.link().queue()->isIdle() &&
               !core.link().lease().isHeld();
      },
      20s));
  QVERIFY(w.mnuOptionsRadio->isEnabled());
  QVERIFY(w.mnuRadioLockouts->isEnabled());
  QTEST(w.lblBatteryVoltage->text(), "battery");
  QTEST(w.lblBatteryVoltage->font().bold(), "bold");
  // Panel 2 shows the model and the simulator's memory use, for example "BCD396T [n%]".
  QCOMPARE(w.statusPanels[2]->text(),
           QString("%1 [%2%]").arg(model).arg(rig.scanner.scanner.memory().percentUsed()));

  bool shown = false;
  // The zero-delay timer fires from the event loop that runs while the menu action shows the
  // status window. It records visibility, checks the model label and accepts, which lets trigger()
  // return.
  QTimer::singleShot(0, w.frmStatus, [&] {
    shown = w.frmStatus->isVisible();
    QCOMPARE(w.frmStatus->lblModel->text(), "Model: Uniden " + model);
    w.frmStatus->accept();
  });
  w.mnuRadioStatus->trigger();
  QVERIFY(shown);

  // Disconnecting disables the radio menu and empties the battery and memory panels.
  w.btnBarDisconnectClick();
  QVERIFY(!w.mnuOptionsRadio->isEnabled());
  QCOMPARE(w.lblBatteryVoltage->text(), QString());
  QCOMPARE(w.statusPanels[2]->text(), QString());
}

QTEST_MAIN(TestRadioWindows)
#include "tst_radiowindows.moc"
