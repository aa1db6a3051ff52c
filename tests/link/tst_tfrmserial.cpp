// The serial options window: its exclusive boxes, OK applying the settings at once, and
// automatic detection finding the virtual scanner among ports that do not answer. Also
// the main window's connect and disconnect controls and caption.

#include "app/ui/tfrmmain.h"
#include "base/debuglog.h"
#include "files/secretstore.h"
#include "link/relaytransport.h"
#include "link/serialtransport.h"
#include "link/ui/tfrmserial.h"
#include "linkfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

using namespace linktest;
using B = Prompter::Button;

namespace {

// A pseudo-terminal nobody answers on.
struct DeadPort {
  // Opens a pseudo-terminal master and gives the slave's path as a port. The master stays open
  // until destruction, so the slave path remains a device that accepts bytes but never answers.
  DeadPort() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    path = QString::fromLocal8Bit(::ptsname(master));
  }
  ~DeadPort() { ::close(master); }
  // -1 until posix_openpt returns a descriptor.
  int master = -1;
  QString path;
};

// These texts must match the prompter's messages character for character, since detection compares
// the full list of texts in order.
const QString kAskDetect = "Would you like to automatically detect your scanner?\nPlease make "
                           "sure it is turned on and connected, then click 'Yes'.\n\nOtherwise, "
                           "click 'No'.\n\nYou can configure your scanner later by hand.";
const QString kAskModel = "Before we start, is your scanner a Uniden Bearcat 246T or 230T?";
const QString kNotFound =
    "Your scanner could not be found! Make sure it is turned on and configured to use the "
    "highest possible baud rate (57600 for 246T and 230T, 115200 for all other models).";

} // namespace

// Each slot builds its own Core or main window. Only the settings location in dir_ is shared
// across the run.
class TestTfrmSerial : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void boxesExcludeEachOther();
  void okAppliesTheSettings();
  void typedPortIsTaken();
  void detection_data();
  void detection();
  void mainWindowFollowsTheLink();
  void lostScannerDisconnectsTheWindow();

private:
  // A temporary directory that holds the INI settings files for all the tests and is removed when
  // the test object goes away.
  QTemporaryDir dir_;
};

// Test mode and the INI path in the temporary directory keep settings written by OK or by
// detection away from the user's real settings.
void TestTfrmSerial::initTestCase() {
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
}

// The window opens in serial mode. Each click swaps which group box and detect button are enabled.
void TestTfrmSerial::boxesExcludeEachOther() {
  Core c;
  TfrmSerial frm(&c.core);
  frm.showSettings();
  QVERIFY(frm.chkSerial->isChecked());
  QVERIFY(!frm.grpNetwork->isEnabled());
  frm.chkNetwork->click();
  QVERIFY(frm.chkNetwork->isChecked());
  QVERIFY(!frm.chkSerial->isChecked());
  QVERIFY(frm.grpNetwork->isEnabled());
  QVERIFY(!frm.grpSerial->isEnabled());
  QVERIFY(!frm.cmdDetectScanner->isEnabled());
  frm.chkSerial->click();
  QVERIFY(frm.chkSerial->isChecked());
  QVERIFY(!frm.chkNetwork->isChecked());
  QVERIFY(frm.grpSerial->isEnabled());
  QVERIFY(!frm.grpNetwork->isEnabled());
  QVERIFY(frm.cmdDetectScanner->isEnabled());
  // The two kinds are radio buttons: clicking the chosen one keeps it.
  frm.chkSerial->click();
  QVERIFY(frm.chkSerial->isChecked());
  QVERIFY(!frm.chkNetwork->isChecked());
}

// A device path the system does not list can be typed, and is kept.
void TestTfrmSerial::typedPortIsTaken() {
  Core c;
  // The lister offers only "ttyS0", so the typed path cannot have come from the list.
  c.core.setSerialPortLister([] { return QStringList{"ttyS0"}; });
  TfrmSerial frm(&c.core);
  frm.showSettings();
  const QString typed = "/dev/serial/by-id/usb-Uniden_Scanner-if00";
  frm.cmbPort->setEditText(typed);
  frm.cmdOK->click();
  QCOMPARE(c.core.settings().link().serialPort, typed);
  frm.showSettings();
  QCOMPARE(frm.cmbPort->currentText(), typed);
}

void TestTfrmSerial::okAppliesTheSettings() {
  Core c;
  // An in-memory secret store lets the password typed below be read back through
  // settings().secret.
  c.core.setSecretStore(std::make_unique<MemorySecretStore>());
  TfrmSerial frm(&c.core);
  frm.showSettings();
  frm.chkNetwork->click();
  frm.cmbServerIP->setEditText("127.0.0.1");
  frm.txtServerPort->setText("4096");
  frm.txtUser->setText("carol");
  QTest::keyClicks(frm.txtPass, "pa55");
  // Index 0 must show up three ways: the link's poll rate is pollRates().at(0), the stored
  // PollRate setting is 0, and the combo shows index 0 again after the reopen.
  frm.cmbRadioPollRate->setCurrentIndex(0);
  frm.cmdOK->click();
  QCOMPARE(frm.result(), int(QDialog::Accepted));
  ScannerLink& link = c.core.link();
  QVERIFY(link.networkMode());
  QCOMPARE(link.relay().where(), QString("127.0.0.1:4096"));
  QCOMPARE(link.pollRate(), ScannerLink::pollRates().at(0));
  QCOMPARE(c.core.settings().integer("PollRate"), 0);
  QCOMPARE(c.core.settings().text("ServerUser"), QString("carol"));
  QCOMPARE(c.core.settings().secret("ServerPass"), QString("pa55"));
  QVERIFY(c.prompter.shown().isEmpty());
  // Shown again, the window holds what was kept.
  frm.showSettings();
  QVERIFY(frm.chkNetwork->isChecked());
  QCOMPARE(frm.txtServerPort->text(), QString("4096"));
  QCOMPARE(frm.cmbRadioPollRate->currentIndex(), 0);
}

// The answers are queued in prompt order: whether to detect, whether the model is 246T/230T, and
// whether to use the scanner that was found.
void TestTfrmSerial::detection_data() {
  QTest::addColumn<bool>("scannerPresent");
  QTest::addColumn<QList<int>>("answers");
  // Yes to detection, No to the 246 question, and Yes to the found scanner.
  QTest::newRow("found among ports that do not answer")
      << true << QList<int>{int(B::Yes), int(B::No), int(B::Yes)};
  // Only two answers are queued, because nothing is found and no third question is asked.
  QTest::newRow("nothing there") << false << QList<int>{int(B::Yes), int(B::No)};
  QTest::newRow("found, but not wanted") << true << QList<int>{int(B::Yes), int(B::No), int(B::No)};
  QTest::newRow("declined") << true << QList<int>{int(B::No)};
}

void TestTfrmSerial::detection() {
  QFETCH(bool, scannerPresent);
  QFETCH(QList<int>, answers);
  DeadPort dead;
  std::unique_ptr<PtyScanner> sim;
  // The port order puts a missing device and a silent one ahead of the scanner. Detection must
  // therefore pass both before it finds the scanner, and it logs "Nothing found" for the dead
  // port.
  QStringList ports{"/nonexistent/ttyVantor", dead.path};
  if (scannerPresent) {
    sim = std::make_unique<PtyScanner>();
    ports << sim->device();
  }
  Core c;
  c.core.setSecretStore(std::make_unique<MemorySecretStore>());
  // Logging is switched off first, so the later check shows detection turns it on only for its own
  // run and turns it off again.
  c.core.debugLog().setEnabled(false);
  c.core.setSerialPortLister([ports] { return ports; });
  for (int a : answers)
    c.prompter.answer(B(a));
  TfrmSerial frm(&c.core);
  frm.showSettings();
  QSignalSpy connectRequested(&frm, &TfrmSerial::connectRequested);
  frm.cmdDetectScannerClick();

  // The outcome follows from the answers. For {Yes, No, No}, declined and accepted are both false,
  // so the expected prompts are the two questions, the found prompt and then the not-found
  // message.
  const bool declined = answers.size() == 1;
  const bool accepted = answers.size() == 3 && answers.last() == int(B::Yes);
  QStringList expected{kAskDetect};
  if (!declined)
    expected << kAskModel;
  // Every row with three answers has a scanner, so sim is non-null here.
  if (answers.size() == 3)
    expected << "Found a Uniden BCD996T on port " + sim->device() +
                    ". Is this the scanner you want to use with Vantor?";
  if (!declined && !accepted)
    expected << kNotFound;
  QCOMPARE(c.prompter.texts(), expected);
  // The not-found message is shown with no answer queued for it, which leaves one prompt
  // unanswered.
  QCOMPARE(c.prompter.unanswered(), declined || accepted ? 0 : 1); // the error's OK
  QCOMPARE(connectRequested.count(), accepted ? 1 : 0);
  QCOMPARE(frm.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
  // Afterwards the window is as it was and the log switches are off again.
  QVERIFY(frm.cmdOK->isEnabled());
  QVERIFY(frm.cmdCancel->isEnabled());
  QVERIFY(frm.cmdDetectScanner->isEnabled());
  QCOMPARE(frm.cmdDetectScanner->text(), QString("Detect Scanner"));
  QVERIFY(!c.core.link().detectMode());
  QVERIFY(!c.core.debugLog().isEnabled());
  if (declined) {
    QVERIFY(c.core.debugLog().lines().isEmpty());
    return;
  }
  const QStringList log = c.logged();
  QVERIFY(log.contains("Nothing found on port " + dead.path));
  // After No to the 246 question the baud is 115200, the rate the not-found text names for models
  // other than 246T and 230T.
  QCOMPARE(frm.cmbBaud->currentText(), QString("115200"));
  if (accepted) {
    QVERIFY(log.contains("Found BCD996T on port " + sim->device()));
    QCOMPARE(frm.lblStatus->text(), "Found BCD996T on " + sim->device());
    QCOMPARE(c.core.settings().text("SerialPort"), sim->device());
    QCOMPARE(c.core.settings().text("SerialBaud"), QString("115200"));
    QCOMPARE(c.core.link().serialPort().device(), sim->device());
  } else {
    QCOMPARE(frm.lblStatus->text(), QString("No scanner found!"));
  }
}

void TestTfrmSerial::mainWindowFollowsTheLink() {
  PtyScanner sim;
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().setSecretStore(std::make_unique<MemorySecretStore>());
  // The port is set in settings and then applied to the link before connecting, so Connect opens
  // the pseudo-terminal.
  w.core().settings().setValue("SerialPort", sim.device());
  w.core().applyLinkSettings();
  QVERIFY(w.btnBarConnect->isEnabled());
  QVERIFY(w.mnuFileConnect->isEnabled());
  QVERIFY(!w.btnBarDisconnect->isEnabled());
  QVERIFY(!w.mnuFileDisconnect->isEnabled());
  w.mnuFileConnect->trigger();
  QVERIFY(w.core().link().isOpen());
  // An idle queue means the connect sequence has been answered, and only then are the controls
  // checked.
  QVERIFY(waitUntil([&] { return w.core().link().queue()->isIdle(); }, std::chrono::seconds(20)));
  QVERIFY(!w.btnBarConnect->isEnabled());
  QVERIFY(!w.mnuOptionsSerial->isEnabled());
  QVERIFY(w.btnBarDisconnect->isEnabled());
  // The test sets the connected caption itself. The disconnect below must reset it to "Vantor".
  w.setWindowTitle(w.core().link().connectedCaption("BCD996T"));
  QCOMPARE(w.windowTitle(), "Vantor [BCD996T on " + sim.device() + "]");
  w.btnBarDisconnect->trigger();
  QVERIFY(!w.core().link().isOpen());
  QCOMPARE(w.windowTitle(), QString("Vantor"));
  QVERIFY(w.btnBarConnect->isEnabled());
  QVERIFY(w.mnuOptionsSerial->isEnabled());
  QVERIFY(!w.mnuFileDisconnect->isEnabled());
  QVERIFY(prompter.shown().isEmpty());

  // The debug switch leaves the link's figures in the log.
  w.chkDebugging->click();
  // The block is copied line by line, so value() gives an empty string past the end instead of
  // failing.
  QStringList block;
  for (const QString& line : w.core().debugLog().lines())
    block << line;
  QCOMPARE(block.value(0), QString("---------START DEBUG INFORMATION BLOCK---------"));
  // The port line sits fourth in the block, at index 3.
  QCOMPARE(block.value(3), "debug: Port: " + sim.device());
  // MDL and VER, then the connect sequence: VOL, SQL, PRG, the 59 requests of the full
  // settings read, BAV, SIT, EPG.
  QCOMPARE(block.value(5), QString("debug: In: 67"));
  QCOMPARE(block.value(6), QString("debug: Out: 67"));
  // The link was disconnected above, so the block reports False.
  QCOMPARE(block.value(8), QString("debug: Connected: False"));
  QCOMPARE(block.last(), QString("---------END DEBUG INFORMATION BLOCK---------"));
}

// A scanner that goes away while connected takes the whole link down with it: the status,
// the caption and the controls say so, and Download asks for a connection.
void TestTfrmSerial::lostScannerDisconnectsTheWindow() {
  // Kept in a unique_ptr, so reset() closes the pseudo-terminal while the window is connected,
  // much like unplugging the scanner.
  auto sim = std::make_unique<PtyScanner>();
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // The log is enabled so the "Resetting status" line checked below is recorded.
  w.core().debugLog().setEnabled(true);
  w.core().setSecretStore(std::make_unique<MemorySecretStore>());
  w.core().settings().setValue("SerialPort", sim->device());
  w.core().applyLinkSettings();
  w.btnBarConnectClick();
  // An enabled Download button marks the end of the connect sequence.
  QVERIFY(waitUntil([&] { return w.btnBarDownload->isEnabled(); }, std::chrono::seconds(20)));
  QCOMPARE(w.statusPanels[0]->text(), QString("Connected"));

  sim.reset();
  QVERIFY(waitUntil([&] { return !w.core().link().isOpen(); }, std::chrono::seconds(20)));
  QVERIFY(prompter.texts().contains(
      "Serial error. Communication with scanner lost and Vantor disconnected."));
  QCOMPARE(w.statusPanels[0]->text(), QString("Disconnected"));
  QCOMPARE(w.windowTitle(), QString("Vantor"));
  QVERIFY(!w.core().link().radioConnected());
  QVERIFY(w.btnBarConnect->isEnabled());
  QVERIFY(!w.btnBarDisconnect->isEnabled());
  QVERIFY(!w.btnBarDownload->isEnabled());
  // At least one reset line is required, since the number of times the lost link is reported is
  // not fixed here.
  QVERIFY(w.core().debugLog().lines().filter("comPort(): Resetting status").size() >= 1);

  // The prompter is cleared so only the message from the Download click is compared.
  prompter.reset();
  w.btnBarDownloadClick();
  QCOMPARE(prompter.texts(), QStringList{"The download needs a connected scanner: connect first."});
}

QTEST_MAIN(TestTfrmSerial)
#include "tst_tfrmserial.moc"
