/*
 * Drives the settings windows through their widgets. TfrmDefaults shows a Settings object when it
 * is built or shown and writes back only in applySettings. TfrmColours writes each pick or check
 * at once and signals the remote panel and the logs on Apply or OK. TfrmMain stores its size and
 * the settings when it closes and restores them in loadSettings. initTestCase turns on test mode
 * and points native-format user QSettings at a temporary folder, and messages go to a
 * ScriptedPrompter.
 */
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "files/secretstore.h"
#include "files/settings.h"
#include "files/ui/colourpanel.h"
#include "files/ui/tfrmcolours.h"
#include "files/ui/tfrmdefaults.h"
#include "model/codes.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void defaultsWindowShowsTheSettings();
  void defaultsWindowHoldsTheProgramSwitches();
  void defaultsWindowOkReachesTheCreators();
  void defaultsWindowKeepsAValueForANumberThatIsNot();
  void colourPanelsShowAndPaintTheirColours();
  void pickingAColourKeepsItAndAppliesTheRemotePanel_data();
  void pickingAColourKeepsItAndAppliesTheRemotePanel();
  void colourChecksAndApply();
  void mainWindowOpensTheWindowsAndStoresItsPlace();
  void mainWindowSaysWhenTheSettingsCouldNotBeStored();

private:
  // Receives the user settings files and the path inside a missing folder used by the store
  // failure test.
  QTemporaryDir dir_;
};

void TestSettingsWindows::initTestCase() {
  // Test mode keeps QStandardPaths out of the user's real folders, and setPath sends native-format
  // user settings into dir_.
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

void TestSettingsWindows::defaultsWindowShowsTheSettings() {
  Settings settings;
  // Only some values are set here; every other control must show its default.
  settings.setValue("DefSysHoldTime", 7);
  settings.setValue("DefChnTone", 52);
  settings.setValue("DefChnModulation", "FMB");
  settings.setValue("DefSiteModulation", "WFM-odd");
  settings.setValue("DefTGIDAlertLevel", 15);
  TfrmDefaults w(&settings);
  QCOMPARE(w.txtSystemName->text(), QString("NewSystem"));
  QCOMPARE(w.txtSystemHoldTime->text(), QString("7"));
  QCOMPARE(w.txtSystemDelayTime->text(), QString("5"));
  QVERIFY(w.chkChannelRecord->isChecked());
  QCOMPARE(w.txtSiteName->text(), QString("New Site"));
  QCOMPARE(w.txtTGIDName->text(), QString("New TGID"));
  // The tone list: None, Srch, the CTCSS tones, then the DCS codes.
  QCOMPARE(w.cmbChannelTone->count(), 2 + 50 + 104);
  QCOMPARE(w.cmbChannelTone->itemText(2), toneName(kFirstCtcss));
  QCOMPARE(w.cmbChannelTone->itemText(51), toneName(kLastCtcss));
  // A stored tone of 52 selects list position 52, the first DCS code.
  QCOMPARE(w.cmbChannelTone->currentText(), toneName(kFirstDcs));
  QCOMPARE(w.cmbChannelModulation->currentText(), QString("FMB"));
  // A stored modulation the list does not know is still shown, not lost.
  QCOMPARE(w.cmbSiteModulation->currentText(), QString("WFM-odd"));
  // The alert level is shown as a list index, so level 15 is index 15.
  QCOMPARE(w.cmbTGIDAlertLevel->currentIndex(), 15);
}

// The program's switches that had no control: shown from the settings, kept on OK.
void TestSettingsWindows::defaultsWindowHoldsTheProgramSwitches() {
  Settings settings;
  settings.setValue("ReloadProgramming", true);
  TfrmDefaults w(&settings);
  QVERIFY(w.chkReloadProgramming->isChecked());
  QVERIFY(!w.chkDisableBatteryWarning->isChecked());
  w.chkReloadProgramming->setChecked(false);
  w.chkDisableBatteryWarning->setChecked(true);
  // applySettings writes both boxes back; the settings are then read through their grouped views.
  w.applySettings();
  QCOMPARE(settings.programmingFile().reloadAtStart, false);
  QCOMPARE(settings.radio().batteryWarningOff, true);
}

void TestSettingsWindows::defaultsWindowOkReachesTheCreators() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  TfrmDefaults w(&core.settings());
  w.show();
  w.txtSystemName->setText("Metro, East\t");
  w.txtSystemHoldTime->setText("12");
  w.txtSystemDelayTime->setText("-5");
  w.chkSystemLockout->setChecked(true);
  w.chkGroupLockout->setChecked(true);
  w.txtChannelName->setText("Ops");
  w.cmbChannelTone->setCurrentIndex(1);
  w.cmbChannelAlert->setCurrentIndex(7);
  w.chkChannelRecord->setChecked(false);
  w.chkTGIDRecord->setChecked(true);
  w.chkSiteControlCh->setChecked(true);

  // Cancel keeps nothing.
  w.reject();
  QCOMPARE(core.settings().text("DefSysName"), QString("NewSystem"));
  w.show();
  // Showing the window again reloads the controls from settings, so the cancelled edits are gone.
  QCOMPARE(w.txtSystemName->text(), QString("NewSystem"));

  // The same edits again, and this time applySettings keeps them.
  w.txtSystemName->setText("Metro, East\t");
  w.txtSystemHoldTime->setText("12");
  w.txtSystemDelayTime->setText("-5");
  w.chkSystemLockout->setChecked(true);
  w.chkGroupLockout->setChecked(true);
  w.txtChannelName->setText("Ops");
  w.cmbChannelTone->setCurrentIndex(1);
  w.cmbChannelAlert->setCurrentIndex(7);
  w.chkChannelRecord->setChecked(false);
  w.chkTGIDRecord->setChecked(true);
  w.chkSiteControlCh->setChecked(true);
  w.applySettings();

  ProgrammingStore& store = core.store();
  // The comma and the tab are removed from the name when it is applied.
  QCOMPARE(store.defaults.systemName, QString("Metro East"));
  const TVTSystem& sys = store.systems[store.addSystem("CNV", store.defaults.systemName + "0")];
  QCOMPARE(sys.Hold, 12);
  // A negative delay is accepted as typed.
  QCOMPARE(sys.Delay, -5);
  QCOMPARE(sys.Lockout, 1);
  const qint32 sysIndex = sys.Index;
  const TVTGroup& grp = store.groups[store.addGroup(sysIndex, "C", "G")];
  QCOMPARE(grp.Lockout, 1);
  const qint32 grpIndex = grp.Index;
  const TVTChannel& chn = store.channels[store.addChannel(sysIndex, grpIndex)];
  QCOMPARE(chn.Name, QString("Ops"));
  // Tone list position 1 is Srch.
  QCOMPARE(chn.CTCSSDCS, kToneSearch);
  QCOMPARE(chn.AlertTone, 7);
  QCOMPARE(chn.Record, 0);
  QCOMPARE(store.talkgroups[store.addTalkgroup(sysIndex, grpIndex)].Record, 1);
  QCOMPARE(store.sites[store.addDefaultSite(sysIndex)].CCh, 1);
}

void TestSettingsWindows::defaultsWindowKeepsAValueForANumberThatIsNot() {
  Settings settings;
  TfrmDefaults w(&settings);
  // Empty text, a lone minus sign and 999 each leave DefSysHoldTime at its default of 2, so 999 is
  // refused just like text that is not a number.
  for (const char* typed : {"", "-", "999"}) {
    w.txtSystemHoldTime->setText(typed);
    w.applySettings();
    QCOMPARE(settings.integer("DefSysHoldTime"), 2);
  }
}

void TestSettingsWindows::colourPanelsShowAndPaintTheirColours() {
  Settings settings;
  TfrmColours w(&settings);
  w.resize(w.sizeHint());
  w.show();
  // Waits until the window is on screen, so that grab captures painted pixels.
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.panels().size(), 12);
  QCOMPARE(w.cmdRadioLCD->colour(), QColor(133, 152, 124));
  QCOMPARE(w.cmdLogsKnown->colour(), QColor(192, 66, 134));
  QCOMPARE(w.cmdLogsKnownTone->colour(), QColor(255, 255, 128));
  QCOMPARE(w.cmdRadioSig1->colour(), QColor(215, 32, 0));
  QVERIFY(!w.chkRadioUseSig->isChecked());
  QVERIFY(w.chkSigSquelch->isChecked());
  // Each panel's centre pixel must match its colour, so a panel that paints nothing or paints an
  // old colour fails.
  for (ColourPanel* panel : w.panels()) {
    const QImage image = panel->grab().toImage();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre == panel->colour(), qPrintable(panel->objectName()));
  }
}

void TestSettingsWindows::pickingAColourKeepsItAndAppliesTheRemotePanel_data() {
  QTest::addColumn<QString>("panel");
  QTest::addColumn<QString>("setting");
  QTest::newRow("display") << "cmdRadioLCD"
                           << "ColourRadioLCD";
  QTest::newRow("backlight") << "cmdRadioBacklight"
                             << "ColourRadioBacklight";
  QTest::newRow("signal 3") << "cmdRadioSig3"
                            << "ColourRadioSig3";
  QTest::newRow("duplex main") << "cmdRCDuplexMain"
                               << "ColourDuplexMain";
  QTest::newRow("duplex split") << "cmdRCDuplexSplit"
                                << "ColourDuplexSplit";
  QTest::newRow("known") << "cmdLogsKnown"
                         << "ColourLogsKnown";
  QTest::newRow("unknown") << "cmdLogsUnknown"
                           << "ColourLogsUnknown";
  QTest::newRow("known, other tone") << "cmdLogsKnownTone"
                                     << "ColourLogsUnknownTone";
}

void TestSettingsWindows::pickingAColourKeepsItAndAppliesTheRemotePanel() {
  QFETCH(QString, panel);
  QFETCH(QString, setting);
  Settings settings;
  TfrmColours w(&settings);
  QSignalSpy applied(&w, &TfrmColours::remotePanelColoursApplied);
  // The panel is found by its object name, as the row gives it.
  auto* target = w.findChild<ColourPanel*>(panel);
  QVERIFY(target);
  QCOMPARE(w.settingOf(target), setting);

  QColor offered;
  // The injected picker records the colour it is offered and returns nullopt, which acts as a
  // cancelled choice.
  w.setColourPicker([&](const QColor& initial) -> std::optional<QColor> {
    offered = initial;
    return std::nullopt;
  });
  const qint32 before = settings.integer(setting);
  QTest::mouseClick(target, Qt::LeftButton);
  // The picker is offered the colour that is currently stored.
  QCOMPARE(offered, colourFromSetting(before));
  QCOMPARE(settings.integer(setting), before);
  QCOMPARE(applied.count(), 0);

  w.setColourPicker([](const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); });
  QTest::mouseClick(target, Qt::LeftButton);
  // QColor(1, 2, 3) packs as red + 256*green + 65536*blue, which is 1 + 512 + 196608 = 197121.
  QCOMPARE(settings.integer(setting), 1 + 256 * 2 + 65536 * 3);
  QCOMPARE(target->colour(), QColor(1, 2, 3));
  QCOMPARE(applied.count(), 1);
}

void TestSettingsWindows::colourChecksAndApply() {
  Settings settings;
  TfrmColours w(&settings);
  w.show();
  QSignalSpy remote(&w, &TfrmColours::remotePanelColoursApplied);
  QSignalSpy logs(&w, &TfrmColours::logColoursApplied);
  // Each checkbox writes its flag at once, before Apply: the signal box turns on and the squelch
  // box turns off.
  w.chkRadioUseSig->click();
  w.chkSigSquelch->click();
  QVERIFY(settings.flag("ColourRadioSig"));
  QVERIFY(!settings.flag("ColourRadioSigSql"));
  // Apply sends both signals and leaves the window open.
  QTest::mouseClick(w.cmdApply, Qt::LeftButton);
  QCOMPARE(remote.count(), 1);
  QCOMPARE(logs.count(), 1);
  QVERIFY(w.isVisible());
  // OK applies as well, and closes.
  QTest::mouseClick(w.cmdOk, Qt::LeftButton);
  QCOMPARE(remote.count(), 2);
  QCOMPARE(logs.count(), 2);
  QVERIFY(!w.isVisible());
  QCOMPARE(w.result(), int(QDialog::Accepted));

  // Showing the settings again never writes them back.
  QSignalSpy changed(&settings, &Settings::changed);
  settings.setValue("ColourRadioSig", false);
  w.showSettings();
  // The single change comes from setValue; showSettings only reads the settings into the controls.
  QCOMPARE(changed.count(), 1);
  QVERIFY(!w.chkRadioUseSig->isChecked());
}

void TestSettingsWindows::mainWindowOpensTheWindowsAndStoresItsPlace() {
  ScriptedPrompter prompter;
  {
    TfrmMain w(&prompter);
    // Secrets are kept in memory while the window stores its settings on close.
    w.core().setSecretStore(std::make_unique<MemorySecretStore>());
    QVERIFY(w.mnuOptionsDefaults && w.mnuOptionsColours && w.mnuFileExport);
    QCOMPARE(w.findChild<TfrmDefaults*>(), w.frmDefaults);
    QCOMPARE(w.findChild<TfrmColours*>(), w.frmColours);
    w.resize(900, 600);
    w.close();
  }
  // Reads the application's own user scope, which setPath placed inside dir_.
  QSettings raw("Orvane", "Vantor");
  QCOMPARE(raw.value("WindowWidth").toInt(), 900);
  QCOMPARE(raw.value("WindowHeight").toInt(), 600);
  // Closing stored the settings, which writes VTFirstRun as 0.
  QCOMPARE(raw.value("VTFirstRun").toInt(), 0);
  QVERIFY(prompter.shown().isEmpty());

  // The next start shows the window as it was left.
  TfrmMain again(&prompter);
  again.core().setSecretStore(std::make_unique<MemorySecretStore>());
  // One listed port avoids the no-ports message during the load.
  again.core().setSerialPortLister([] { return QStringList{"ttyS0"}; });
  again.loadSettings();
  // The size stored on close is put back by loadSettings.
  QCOMPARE(again.size(), QSize(900, 600));
  QVERIFY(prompter.shown().isEmpty());
}

void TestSettingsWindows::mainWindowSaysWhenTheSettingsCouldNotBeStored() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().setSecretStore(std::make_unique<MemorySecretStore>());
  // A config path inside a folder that does not exist makes the store fail when the window closes.
  w.core().setConfigFile(dir_.filePath("no-such-folder/instance.ini"));
  w.close();
  QCOMPARE(prompter.texts(), QStringList{"Exception occurred during store settings!"});
  // The failure is reported as a plain message, not as an error.
  QCOMPARE(prompter.shown().constFirst().kind, Prompter::Kind::Plain);
}

QTEST_MAIN(TestSettingsWindows)
#include "tst_settingswindows.moc"
