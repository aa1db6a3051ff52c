// Radio > Weather Alerts and Radio > Tone-Out in the main window against the virtual
// scanner: the weather window keeps a group's edits while another is shown and saves all
// five; on the models with only the weather priority it offers nothing else; the tone-out
// window shows what the scanner holds in display form and writes it back unchanged.

#include "app/ui/tfrmmain.h"
#include "features/ui/tfrmtoneout.h"
#include "features/ui/tfrmweather.h"
#include "features/ui/weathercontrols.h"
#include "featurewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using featuretest::groupsHeld;

namespace {

struct Main : featuretest::Main {
  using featuretest::Main::Main;
  // Shortcut to the main window's weather controls, which own both windows and their menu actions.
  WeatherControls& controls() { return *w.weatherControls; }
};

} // namespace

class TestWeatherWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode sends the standard locations to test folders for the whole run.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void weatherGroupEditsSurviveSwitching();
  void toneOutShownAndWrittenBack();
};

// BC246T is priority-only. Groups 2 and 3 and WPR,1 are programmed before the connect, so the
// window opens on group 1 with priority checked.
void TestWeatherWindows::weatherGroupEditsSurviveSwitching() {
  Main m("BC246T");
  m.program("SGP,2,Metro,048113" + QString(7, ','));
  m.program("SGP,3,County,048439" + QString(7, ','));
  m.program("WPR,1");
  QVERIFY(m.connect());
  const QStringList before = groupsHeld(m.sim());
  TfrmWeather& f = *m.controls().frmWeather;
  bool offeredOnlyPriority = false;
  m.inWindow(m.controls().mnuRadioWeather, &f, [&] {
    QCOMPARE(f.cmbGroup->currentIndex(), 0);
    // The visibility of the controls is recorded while the window is shown and checked once
    // inWindow has returned.
    offeredOnlyPriority = f.chkPriority->isVisible() && !f.txtDelayTime->isVisible() &&
                          !f.chkAttenuation->isVisible() && !f.chkRecord->isVisible();
    QVERIFY(f.chkPriority->isChecked());
    f.cmdRefresh->click();
    QVERIFY(m.settle());
    // A refresh keeps the group that is selected.
    QCOMPARE(f.cmbGroup->currentIndex(), 0);
    f.cmbGroup->setCurrentIndex(1);
    QCOMPARE(f.txtName->text(), "Metro");
    QCOMPARE(f.txtFIPS[0]->text(), "048113");
    f.txtName->setText("Metro North");
    f.cmbGroup->setCurrentIndex(2);
    QCOMPARE(f.txtName->text(), "County");
    // Going back to group 2 shows the unsaved "Metro North", so the edit was kept while group 3
    // was shown. OK then writes all five groups, and only slot 2 differs afterwards.
    f.cmbGroup->setCurrentIndex(1);
    QCOMPARE(f.txtName->text(), "Metro North");
    f.cmdOK->click();
  });
  QVERIFY(m.settle());
  QVERIFY(offeredOnlyPriority);
  QStringList expected = before;
  expected[1] = "Metro North,048113" + QString(7, ',');
  QCOMPARE(groupsHeld(m.sim()), expected);
  QCOMPARE(m.sim().setting("WPR"), "1");
  QCOMPARE(m.prompter.texts(), QStringList());
}

void TestWeatherWindows::toneOutShownAndWrittenBack() {
  Main m("BCD996T");
  const QString fire = "TON,1,Fire,01545000,FM,0,2,1,3,12345,,8800,,,1";
  const QString last = "TON,0,Last,04600000,NFM,1,0,0,0,6000,,7000,,,0";
  m.program(fire);
  m.program(last);
  QVERIFY(m.connect());
  QStringList received;
  // Keeps only the TON lines that the session traces with direction ">>".
  m.scanner.session.setTracer([&](const QByteArray& direction, const QByteArray& line) {
    if (direction == ">>" && line.startsWith("TON,"))
      received << QString::fromLatin1(line);
  });
  TfrmToneOut& f = *m.controls().frmToneOut;
  m.inWindow(m.controls().mnuRadioToneOut, &f, [&] {
    const TfrmToneOut::Row& one = f.rows[1];
    QCOMPARE(one.txtName->text(), "Fire");
    // The frequency 01545000 is shown as 154.5000, that is, divided by 10000 with four decimals.
    QCOMPARE(one.txtStart->text(), "154.5000");
    QCOMPARE(one.cmbMod->currentText(), "FM");
    QCOMPARE(one.txtDelay->text(), "2");
    QCOMPARE(one.cmbAlert->currentIndex(), 1);
    QCOMPARE(one.cmbVol->currentIndex(), 3);
    QCOMPARE(one.txtToneA->text(), "1234.5");
    QCOMPARE(one.txtToneB->text(), "880");
    QVERIFY(one.chkRec->isChecked());
    // Row 10 holds entry 0.
    QCOMPARE(f.findChild<QLineEdit*>("txtName10")->text(), "Last");
    // Entry 0's tone of 6000 tenths is shown as "600".
    QCOMPARE(f.findChild<QLineEdit*>("txtToneA10")->text(), "600");
    f.cmdOK->click();
  });
  QVERIFY(m.settle());
  // OK sends all ten entries, entry 0 first, each identical to what the scanner held.
  QCOMPARE(received.size(), 10);
  QCOMPARE(received[0], last);
  QCOMPARE(received[1], fire);
  QCOMPARE(m.prompter.texts(), QStringList());
}

QTEST_MAIN(TestWeatherWindows)
#include "tst_weatherwindows.moc"
