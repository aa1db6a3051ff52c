// The radio settings dialog and the status window against the virtual scanner: a connect
// fills the dialog with the scanner's values, OK writes them back, the status window shows
// the link's counters and the store's counts.

#include "features/radiosettings.h"
#include "features/ui/tfrmlockouts.h"
#include "features/ui/tfrmradiosettings.h"
#include "features/ui/tfrmstatus.h"
#include "linkfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

struct Rig {
  explicit Rig(const QString& model) : scanner(vsim::Faults{}, model) {
    c.useSerial(scanner.device());
  }
  RadioSettings& settings() { return c.core.dispatcher().radioSettings(); }
  bool settle() {
    return waitUntil(
        [&] {
          return c.core.link().radioConnected() && !settings().reading() && c.core.link().queue() &&
                 c.core.link().queue()->isIdle() && !c.core.dispatcher().tailProbe;
        },
        20s);
  }
  bool connectAndSettle() { return c.core.link().connectScanner() && settle(); }
  PtyScanner scanner;
  Core c;
};

} // namespace

class TestRadioWindows : public QObject {
  Q_OBJECT
private slots:
  void dialogShowsAndWrites_data();
  void dialogShowsAndWrites();
  void statusWindow();
  void lockoutList();
};

void TestRadioWindows::dialogShowsAndWrites_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced BCD996T") << "BCD996T";
  QTest::newRow("basic BCD396T") << "BCD396T";
  QTest::newRow("small SC230") << "SC230";
}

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
  w.cmdCentre->click();
  QCOMPARE(w.txtRadioOpening1->text(), "    SCANNER    ");
  if (model.contains("96"))
    w.cmbAPCOThreshold->setCurrentIndex(10);
  w.accept();
  QVERIFY(rig.settle());
  QCOMPARE(s.setting("KBP"), "4");
  QCOMPARE(s.setting("PRI"), "0");
  QVERIFY(s.setting("OMS").startsWith("    SCANNER    ,"));
  if (model.contains("96"))
    QCOMPARE(s.setting("P25"), "AUTO,10");
  QVERIFY(!s.programming());
  // The read that follows the write shows the new values.
  w.fill();
  QCOMPARE(w.cmbRadioBeep->currentIndex(), 4);
}

void TestRadioWindows::statusWindow() {
  Rig rig("BCD396T");
  QVERIFY(rig.connectAndSettle());
  ProgrammingStore& store = rig.c.core.store();
  store.addSystem("CNV", "Alpha");
  TfrmStatus w(rig.c.core);
  w.show();
  const LinkCounters& c = rig.c.core.link().counters();
  QCOMPARE(w.lblSerialIn->text(), QString::number(c.messagesIn) + " messages from scanner");
  QCOMPARE(w.lblSerialOut->text(), QString::number(c.messagesOut) + " messages to scanner");
  QCOMPARE(w.lblSerialTimeout->text(), "0 timeouts");
  QCOMPARE(w.lblSerialDiscard->text(), "0 discarded");
  QCOMPARE(w.lblMemorySystems->text(), "1 systems");
  QCOMPARE(w.lblMemoryChannels->text(), "0 channels");
  QCOMPARE(w.lblMemoryBandplans->text(), "0 Motorola bandplans");
  QCOMPARE(w.lblModel->text(), "Model: Uniden BCD396T");
  QCOMPARE(w.lblVersion->text(), "Firmware: " + rig.scanner.scanner.profile().firmware);
  QVERIFY(w.tmrUpdate.isActive());
  // The update timer follows new traffic.
  const QString before = w.lblSerialIn->text();
  rig.c.core.link().queueCommand("VOL");
  QVERIFY(waitUntil([&] { return w.lblSerialIn->text() != before; }, 20s));
  w.hide();
  QVERIFY(!w.tmrUpdate.isActive());
}

void TestRadioWindows::lockoutList() {
  Rig rig("BCD396T");
  vsim::Scanner& s = rig.scanner.scanner;
  s.handle("PRG");
  s.handle("LOF,01625000");
  s.handle("EPG");
  QVERIFY(rig.connectAndSettle());
  TfrmLockouts w(rig.c.core);
  QCOMPARE(w.lstLockouts->count(), 1);
  QCOMPARE(w.lstLockouts->item(0)->text(), "162.5000");

  // The box left at its default (or cancelled) sends nothing.
  const int sent = rig.c.core.link().counters().messagesOut;
  rig.c.prompter.answerText(QString("25.0000"));
  w.cmdAdd->click();
  rig.c.prompter.answerText(std::nullopt);
  w.cmdAdd->click();
  QCOMPARE(rig.c.core.link().counters().messagesOut, sent);

  rig.c.prompter.answerText(QString("155.2350"));
  w.cmdAdd->click();
  QVERIFY(rig.settle());
  QVERIFY(waitUntil([&] { return w.lstLockouts->count() == 2; }, 20s));
  QCOMPARE(w.lstLockouts->item(1)->text(), "155.2350");
  QVERIFY(!s.programming());

  w.lstLockouts->setCurrentRow(0);
  w.cmdRemove->click();
  QVERIFY(rig.settle());
  QVERIFY(waitUntil([&] { return w.lstLockouts->count() == 1; }, 20s));
  QCOMPARE(w.lstLockouts->item(0)->text(), "155.2350");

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

QTEST_MAIN(TestRadioWindows)
#include "tst_radiowindows.moc"
