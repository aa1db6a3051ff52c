/*
 * A dialog that edits the scanner link settings: either a serial port and baud rate or a relay
 * server login, plus the poll rate and whether to connect at start-up. It can also probe each
 * listed port for a scanner. Every time the dialog is shown, showEvent refills the controls from
 * the core's settings, so edits dropped by Cancel are gone on the next showing. applySettings
 * writes the controls back to the settings, stores them, applies them to the link and then sets
 * the poll rate. Detection calls applySettings itself once the user accepts a port. If the link is
 * not connected at that point, it emits connectRequested.
 */
#include "tfrmserial.h"

#include "app/ui/helplink.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "link/serialtransport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace std::chrono_literals;

// The help button is added only when core is non-null. showSettings, applySettings and detection
// use core_ without a check, so the dialog needs a core before it is shown.
TfrmSerial::TfrmSerial(VantorCore* core, QWidget* parent) : QDialog(parent), core_(core) {
  setObjectName(QStringLiteral("TfrmSerial"));
  setWindowTitle(tr("Serial Port/Network"));
  auto* layout = new QVBoxLayout(this);

  chkSerial = new QRadioButton(tr("Scanner on a serial port"), this);
  chkSerial->setObjectName(QStringLiteral("chkSerial"));
  grpSerial = new QGroupBox(tr("Serial port"), this);
  grpSerial->setObjectName(QStringLiteral("grpSerial"));
  auto* serialForm = new QFormLayout(grpSerial);
  cmbPort = new QComboBox(grpSerial);
  cmbPort->setObjectName(QStringLiteral("cmbPort"));
  // The ports found are offered; any device path may be typed (a /dev/serial/by-id/ name,
  // a pseudo-terminal).
  cmbPort->setEditable(true);
  // With NoInsert, a typed path stays as edit text and is never added to the list, so detection,
  // which walks only the list items, never tries it.
  cmbPort->setInsertPolicy(QComboBox::NoInsert);
  cmbPort->setMinimumContentsLength(16);
  cmbBaud = new QComboBox(grpSerial);
  cmbBaud->setObjectName(QStringLiteral("cmbBaud"));
  // The list order is what cmbBaud indexes rely on: showSettings falls back to the last entry, and
  // detection picks entries by position.
  cmbBaud->addItems(ScannerLink::baudRates());
  cmdDetectScanner = new QPushButton(tr("Detect Scanner"), grpSerial);
  cmdDetectScanner->setObjectName(QStringLiteral("cmdDetectScanner"));
  lblStatus = new QLabel(grpSerial);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  serialForm->addRow(tr("Port:"), cmbPort);
  serialForm->addRow(tr("Baud rate:"), cmbBaud);
  serialForm->addRow(cmdDetectScanner, lblStatus);

  chkNetwork = new QRadioButton(tr("Scanner behind a relay server"), this);
  chkNetwork->setObjectName(QStringLiteral("chkNetwork"));
  grpNetwork = new QGroupBox(tr("Relay server"), this);
  grpNetwork->setObjectName(QStringLiteral("grpNetwork"));
  auto* networkForm = new QFormLayout(grpNetwork);
  cmbServerIP = new QComboBox(grpNetwork);
  cmbServerIP->setObjectName(QStringLiteral("cmbServerIP"));
  cmbServerIP->setEditable(true);
  txtServerPort = new QLineEdit(grpNetwork);
  txtServerPort->setObjectName(QStringLiteral("txtServerPort"));
  txtServerPort->setValidator(new QIntValidator(1, 65535, txtServerPort));
  txtUser = new QLineEdit(grpNetwork);
  txtUser->setObjectName(QStringLiteral("txtUser"));
  txtPass = new QLineEdit(grpNetwork);
  txtPass->setObjectName(QStringLiteral("txtPass"));
  txtPass->setEchoMode(QLineEdit::Password);
  networkForm->addRow(tr("Host:"), cmbServerIP);
  networkForm->addRow(tr("Port:"), txtServerPort);
  networkForm->addRow(tr("User:"), txtUser);
  networkForm->addRow(tr("Password:"), txtPass);

  auto* general = new QFormLayout;
  cmbRadioPollRate = new QComboBox(this);
  cmbRadioPollRate->setObjectName(QStringLiteral("cmbRadioPollRate"));
  // The captions are the milliseconds as text. The settings keep only the selected position, while
  // applySettings parses the caption back to a number for setPollRate.
  for (int ms : ScannerLink::pollRates())
    cmbRadioPollRate->addItem(QString::number(ms));
  general->addRow(tr("Poll rate (ms):"), cmbRadioPollRate);
  chkAutoSerialConnect = new QCheckBox(tr("Connect when Vantor starts"), this);
  chkAutoSerialConnect->setObjectName(QStringLiteral("chkAutoSerialConnect"));
  general->addRow(chkAutoSerialConnect);

  auto* buttons = new QDialogButtonBox(this);
  if (core_)
    addHelpButton(buttons, QStringLiteral("connect"), core_->prompter());
  cmdOK = buttons->addButton(QDialogButtonBox::Ok);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  layout->addWidget(chkSerial);
  layout->addWidget(grpSerial);
  layout->addWidget(chkNetwork);
  layout->addWidget(grpNetwork);
  layout->addLayout(general);
  layout->addStretch(1);
  layout->addWidget(buttons);

  // The two boxes exclude each other; only the user's clicks switch them.
  auto* methods = new QButtonGroup(this);
  methods->addButton(chkSerial);
  methods->addButton(chkNetwork);
  // Both radio buttons are in one exclusive group, so a click on either toggles chkNetwork, and
  // this single handler covers both.
  connect(chkNetwork, &QRadioButton::toggled, this, [this](bool on) { chooseMethod(on); });
  // textEdited fires only on user edits, not on the setText in showSettings, so this flag marks a
  // real change of the password.
  connect(txtPass, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });
  connect(cmdOK, &QPushButton::clicked, this, &TfrmSerial::cmdOKClick);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdDetectScanner, &QPushButton::clicked, this, &TfrmSerial::cmdDetectScannerClick);
}

// Settings are reloaded before the base class shows the dialog, so the first frame already has
// current values.
void TfrmSerial::showEvent(QShowEvent* event) {
  showSettings();
  QDialog::showEvent(event);
}

void TfrmSerial::chooseMethod(bool network) {
  // Without the blocker, setChecked would emit toggled again and re-enter chooseMethod through the
  // connection made in the constructor.
  const QSignalBlocker block(chkNetwork);
  chkNetwork->setChecked(network);
  chkSerial->setChecked(!network);
  grpNetwork->setEnabled(network);
  grpSerial->setEnabled(!network);
  cmdDetectScanner->setEnabled(!network);
}

void TfrmSerial::showSettings() {
  const LinkSettings s = core_->settings().link();
  chooseMethod(s.network);
  cmbPort->clear();
  cmbPort->addItems(core_->serialPortNames());
  // When the saved port is not among the ports found, findText gives -1 and the selection is
  // cleared. The saved name is then put back as edit text, so it is kept and saved again on OK.
  cmbPort->setCurrentIndex(cmbPort->findText(s.serialPort));
  if (cmbPort->currentIndex() < 0)
    cmbPort->setEditText(s.serialPort);
  const int baud = cmbBaud->findText(s.serialBaud);
  // An unknown saved baud rate selects the last entry of the list.
  cmbBaud->setCurrentIndex(baud >= 0 ? baud : cmbBaud->count() - 1);
  cmbServerIP->setEditText(s.serverHost);
  txtServerPort->setText(s.serverPort);
  txtUser->setText(s.serverUser);
  txtPass->setText(s.serverPassword);
  // This is cleared after the setText above so that an untouched password field is not sent back
  // on OK.
  passwordEdited_ = false;
  const int rate = s.pollRatePosition;
  // A saved position outside the list, such as -1 or one past the end, selects the second entry.
  cmbRadioPollRate->setCurrentIndex(rate >= 0 && rate < cmbRadioPollRate->count() ? rate : 1);
  chkAutoSerialConnect->setChecked(s.autoConnect);
  lblStatus->clear();
}

// Starting from the current link settings keeps any fields this dialog does not show. The password
// is not part of this record: it goes through setRelayPassword, and only when the user typed one.
void TfrmSerial::applySettings() {
  LinkSettings s = core_->settings().link();
  s.network = chkNetwork->isChecked();
  s.serialPort = cmbPort->currentText();
  s.serialBaud = cmbBaud->currentText();
  // Host and port are trimmed but the user name is not, so spaces in the name are saved as typed.
  s.serverHost = cmbServerIP->currentText().trimmed();
  s.serverPort = txtServerPort->text().trimmed();
  s.serverUser = txtUser->text();
  s.pollRatePosition = cmbRadioPollRate->currentIndex();
  s.autoConnect = chkAutoSerialConnect->isChecked();
  // The order matters. The settings are updated, then written out, then applied to the link, and
  // only then is the poll rate set on the link from the caption's number.
  core_->settings().setLink(s);
  if (passwordEdited_)
    core_->setRelayPassword(txtPass->text());
  passwordEdited_ = false;
  core_->storeSettings();
  core_->applyLinkSettings();
  core_->link().setPollRate(cmbRadioPollRate->currentText().toInt());
}

void TfrmSerial::cmdOKClick() {
  applySettings();
  accept();
}

void TfrmSerial::setDebugging(bool on) {
  // Setting the main window's check boxes is used when both were handed in through
  // setDebugSwitches. Otherwise the log's switches are set directly.
  if (debugging_ && debugSerial_) {
    debugging_->setChecked(on);
    debugSerial_->setChecked(on);
  } else {
    core_->debugLog().setEnabled(on);
    core_->debugLog().setTraceSerial(on);
  }
}

// Probes each listed port at one baud rate until the user accepts a scanner. It closes any open
// link port first and restores the dialog's buttons before it reports the result.
void TfrmSerial::cmdDetectScannerClick() {
  ScannerLink& link = core_->link();
  Prompter& prompter = core_->prompter();
  // If the port is open, comPort() is called and the code waits up to 3 s for the port to report
  // closed before probing starts.
  if (link.serialPort().isOpen()) {
    link.comPort();
    waitUntil([&link] { return !link.serialPort().isOpen(); }, 3s);
  }
  // Any answer other than Yes returns here, before any button or mode has been changed.
  if (prompter.ask(Prompter::Kind::Confirmation,
                   QStringLiteral("Would you like to automatically detect your scanner?\n"
                                  "Please make sure it is turned on and connected, then click "
                                  "'Yes'.\n\nOtherwise, click 'No'.\n\nYou can configure your "
                                  "scanner later by hand."),
                   Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No) !=
      Prompter::Button::Yes)
    return;

  link.setDetectMode(true);
  cmdOK->setEnabled(false);
  cmdCancel->setEnabled(false);
  setDebugging(true);
  cmdDetectScanner->setText(QStringLiteral("Please Wait!"));
  cmdDetectScanner->setEnabled(false);

  // Only an explicit No counts as a faster model. Any other answer, such as closing the prompt,
  // picks the slower setting.
  const bool slowModel =
      prompter.ask(
          Prompter::Kind::Confirmation,
          QStringLiteral("Before we start, is your scanner a Uniden Bearcat 246T or 230T?"),
          Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No) != Prompter::Button::No;
  // The combo position and the baud number are chosen together, so the rate that is probed matches
  // the one applySettings will save.
  cmbBaud->setCurrentIndex(slowModel ? 3 : 4);
  const int baud = slowModel ? 57600 : 115200;

  bool accepted = false;
  // Ports are tried in list order, and the loop stops after the first one the user accepts.
  // cmbPort is left on that port, so applySettings saves it.
  for (int i = 0; i < cmbPort->count() && !accepted; ++i) {
    cmbPort->setCurrentIndex(i);
    const QString port = cmbPort->itemText(i);
    lblStatus->setText(QStringLiteral("Trying port ") + port);
    QString model;
    // A false result means the port could not be used. A true result with an empty model means the
    // port opened but no scanner was recognised.
    if (!link.probePort(port, baud, &model)) {
      lblStatus->setText(QStringLiteral("Port ") + port + QStringLiteral(" is unavailable"));
      continue;
    }
    if (!model.isEmpty()) {
      core_->log(QStringLiteral("Found ") + model + QStringLiteral(" on port ") + port);
      lblStatus->setText(QStringLiteral("Found ") + model + QStringLiteral(" on ") + port);
      // If the user declines, the loop goes on to the next port.
      accepted = prompter.confirm(QStringLiteral("Found a Uniden ") + model +
                                  QStringLiteral(" on port ") + port +
                                  QStringLiteral(". Is this the scanner you want to use with "
                                                 "Vantor?"));
    } else {
      lblStatus->setText(QStringLiteral("Not found on port ") + port);
      core_->log(QStringLiteral("Nothing found on port ") + port);
    }
  }

  setDebugging(false);
  cmdOK->setEnabled(true);
  cmdCancel->setEnabled(true);
  cmdDetectScanner->setText(QStringLiteral("Detect Scanner"));
  cmdDetectScanner->setEnabled(true);
  link.setDetectMode(false);

  if (accepted) {
    applySettings();
    // connectRequested is emitted only when no radio is connected yet, so a working connection is
    // not restarted.
    if (!link.radioConnected())
      Q_EMIT connectRequested();
    accept();
    return;
  }
  // On failure nothing is saved, and the dialog stays open with cmbPort left on the last port
  // tried.
  lblStatus->setText(QStringLiteral("No scanner found!"));
  prompter.error(QStringLiteral(
      "Your scanner could not be found! Make sure it is turned on and configured to use the "
      "highest possible baud rate (57600 for 246T and 230T, 115200 for all other models)."));
}
