// The main window's scanner-settings controls: the radio settings dialog, the status
// window, the global lockout list and the battery indicator in the status bar.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "features/mixer.h"
#include "features/radiosettings.h"
#include "features/ui/tfrmlockouts.h"
#include "features/ui/tfrmradiosettings.h"
#include "features/ui/tfrmstatus.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "tfrmmain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

// Builds the main window's scanner controls once. It creates three dialogs over the shared core
// and inserts a Radio menu ahead of Options. It places the radio-settings and mixer actions inside
// Options and adds a permanent battery label to the status bar. The menu handlers only refill a
// dialog from the core's current state and run it modally, so each dialog object is reused rather
// than rebuilt. The battery label is driven by RadioSettings' batteryChanged signal and emptied
// when the link starts disconnecting; updateLinkControls() is called only after all of these
// controls exist.
void TfrmMain::buildRadioControls() {
  frmRadioSettings = new TfrmRadioSettings(*core_, this);
  frmRadioSettings->setObjectName(QStringLiteral("TfrmRadioSettings"));
  frmStatus = new TfrmStatus(*core_, this);
  frmStatus->setObjectName(QStringLiteral("TfrmStatus"));
  frmLockouts = new TfrmLockouts(*core_, this);
  frmLockouts->setObjectName(QStringLiteral("TfrmLockouts"));

  // The scanner menu sits before Options.
  auto* options = qobject_cast<QMenu*>(mnuOptionsDefaults->parent());
  auto* radio = new QMenu(tr("&Radio"), this);
  radio->setObjectName(QStringLiteral("mnuRadio"));
  // When mnuOptionsDefaults has no QMenu parent, options is null, and inserting before a null
  // action appends the Radio menu at the end of the menu bar.
  menuBar()->insertMenu(options ? options->menuAction() : nullptr, radio);
  mnuRadioStatus = radio->addAction(tr("&Status..."), this, &TfrmMain::mnuRadioStatusClick);
  mnuRadioStatus->setObjectName(QStringLiteral("mnuRadioStatus"));
  mnuRadioLockouts =
      radio->addAction(tr("Global &Lockouts..."), this, &TfrmMain::mnuRadioLockoutsClick);
  mnuRadioLockouts->setObjectName(QStringLiteral("mnuRadioLockouts"));

  mnuOptionsRadio = new QAction(tr("&Radio Settings..."), this);
  mnuOptionsRadio->setObjectName(QStringLiteral("mnuOptionsRadio"));
  connect(mnuOptionsRadio, &QAction::triggered, this, &TfrmMain::mnuOptionsRadioClick);
  // Without the Options menu the Radio Settings action is still created and connected, but it is
  // placed in no menu.
  if (options)
    options->insertAction(mnuOptionsColours, mnuOptionsRadio);

  // The system's mixer, where it has one we know.
  mnuOptionsMixerPb = new QAction(tr("&Playback Mixer..."), this);
  mnuOptionsMixerPb->setObjectName(QStringLiteral("mnuOptionsMixerPb"));
  connect(mnuOptionsMixerPb, &QAction::triggered, this,
          [this] { launchMixer(false, core_->debugLog()); });
  mnuOptionsMixerRec = new QAction(tr("Re&cording Mixer..."), this);
  mnuOptionsMixerRec->setObjectName(QStringLiteral("mnuOptionsMixerRec"));
  connect(mnuOptionsMixerRec, &QAction::triggered, this,
          [this] { launchMixer(true, core_->debugLog()); });
  // Both mixer actions depend on this one test of the playback command (mixerCommand(false)); the
  // recording entry is enabled or disabled together with it.
  const bool haveMixer = !mixerCommand(false).program.isEmpty();
  // Each action is inserted before mnuFileExport in turn, so playback ends up above recording, and
  // the separator added next sits between them and mnuFileExport.
  for (QAction* a : {mnuOptionsMixerPb, mnuOptionsMixerRec}) {
    a->setEnabled(haveMixer);
    if (options)
      options->insertAction(mnuFileExport, a);
  }
  if (options)
    options->insertSeparator(mnuFileExport);

  lblBatteryVoltage = new QLabel(this);
  lblBatteryVoltage->setObjectName(QStringLiteral("lblBatteryVoltage"));
  lblBatteryVoltage->setToolTip(tr("Scanner battery"));
  statusBar()->addPermanentWidget(lblBatteryVoltage);
  RadioSettings& settings = core_->radioSettings();
  // Each new reading from the settings object is pushed straight into the label; the label keeps
  // the last text until the next reading or a disconnect clears it.
  connect(&settings, &RadioSettings::batteryChanged, this, &TfrmMain::showBattery);
  // A reading is of the scanner that gave it.
  connect(&core_->link(), &ScannerLink::disconnecting, lblBatteryVoltage, &QLabel::clear);
  updateLinkControls();
}

// The font is copied, changed and set back because QLabel returns it by value; the text is bold
// only while reading.warn is set, and the label text is shown exactly as the reading gives it.
void TfrmMain::showBattery(const BatteryReading& reading) {
  QFont font = lblBatteryVoltage->font();
  font.setBold(reading.warn);
  lblBatteryVoltage->setFont(font);
  lblBatteryVoltage->setText(reading.labelText);
}

void TfrmMain::mnuOptionsRadioClick() {
  // The dialog is refilled before every modal run, so it never shows values left over from its
  // previous opening.
  frmRadioSettings->fill();
  frmRadioSettings->exec();
}

void TfrmMain::mnuRadioStatusClick() {
  frmStatus->exec();
}

void TfrmMain::mnuRadioLockoutsClick() {
  // The lockout list is read from RadioSettings at each opening and handed to the dialog before it
  // runs.
  frmLockouts->fill(core_->radioSettings().lockouts());
  frmLockouts->exec();
}
