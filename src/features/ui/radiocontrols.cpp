/*
 * Creates the status, lockouts and radio settings dialogs, adds their menu items and the mixer
 * items, and puts a battery label in the status bar. The items that read or write the scanner's
 * own settings (radio settings, global lockouts and refresh) are enabled only while update finds
 * the radio connected and the link lease free. update is checked again whenever the link state or
 * the lease holder changes. The battery label shows each reading RadioSettings reports and is
 * cleared as the link disconnects.
 */
#include "radiocontrols.h"

#include "app/ui/actionicon.h"
#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "features/mixer.h"
#include "features/radiosettings.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "tfrmlockouts.h"
#include "tfrmradiosettings.h"
#include "tfrmstatus.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

RadioControls::RadioControls(VantorCore& core, MainMenu& menu, QStatusBar& statusBar,
                             QWidget* window)
    : QObject(window), core_(core) {
  settingsWindow = new TfrmRadioSettings(core, window);
  settingsWindow->setObjectName(QStringLiteral("TfrmRadioSettings"));
  statusWindow = new TfrmStatus(core, window);
  statusWindow->setObjectName(QStringLiteral("TfrmStatus"));
  lockoutsWindow = new TfrmLockouts(core, window);
  lockoutsWindow->setObjectName(QStringLiteral("TfrmLockouts"));

  const auto action = [this](const QString& text, const char* name) {
    return MainMenu::action(this, text, name);
  };
  statusItem = menu.add(MainMenu::Place::Radio, action(tr("&Status..."), "mnuRadioStatus"));
  // Status opens its dialog as it stands, while lockouts and settings are filled with current data
  // before each exec.
  connect(statusItem, &QAction::triggered, statusWindow, &QDialog::exec);
  lockoutsItem =
      menu.add(MainMenu::Place::Radio, action(tr("Global &Lockouts..."), "mnuRadioLockouts"));
  connect(lockoutsItem, &QAction::triggered, this, [this] {
    // The dialog is filled from the lockouts RadioSettings holds at the moment of the click.
    lockoutsWindow->fill(core_.radioSettings().lockouts());
    lockoutsWindow->exec();
  });
  refreshItem =
      menu.add(MainMenu::Place::Radio, action(tr("Re&fresh from Scanner"), "mnuRadioRefresh"));
  refreshItem->setShortcut(QKeySequence::Refresh);
  refreshItem->setIcon(actionIcon(ActionIcon::Refresh));
  refreshItem->setToolTip(tr("Read the scanner's settings, memory use and battery again"));
  connect(refreshItem, &QAction::triggered, this, [this] {
    // Refresh rereads the settings and then asks for the battery reading separately.
    core_.radioSettings().refresh();
    core_.radioSettings().pollBattery();
  });
  settingsItem = menu.add(MainMenu::Place::OptionsScanner,
                          action(tr("&Radio Settings..."), "mnuOptionsRadio"));
  connect(settingsItem, &QAction::triggered, this, [this] {
    settingsWindow->fill();
    settingsWindow->exec();
  });

  // The system's mixer, where it has one we know.
  playbackMixerItem = menu.add(MainMenu::Place::OptionsSystem,
                               action(tr("&Playback Mixer..."), "mnuOptionsMixerPb"));
  connect(playbackMixerItem, &QAction::triggered, this,
          [this] { launchMixer(false, core_.debugLog()); });
  recordingMixerItem = menu.add(MainMenu::Place::OptionsSystem,
                                action(tr("Re&cording Mixer..."), "mnuOptionsMixerRec"));
  connect(recordingMixerItem, &QAction::triggered, this,
          [this] { launchMixer(true, core_.debugLog()); });
  // Both mixer items depend on whether the playback mixer command names a program; the recording
  // command is not checked.
  const bool haveMixer = !mixerCommand(false).program.isEmpty();
  for (QAction* a : {playbackMixerItem, recordingMixerItem})
    a->setEnabled(haveMixer);

  batteryLabel = new QLabel(window);
  batteryLabel->setObjectName(QStringLiteral("lblBatteryVoltage"));
  batteryLabel->setToolTip(tr("The scanner's battery voltage in volts"));
  statusBar.addPermanentWidget(batteryLabel);
  connect(&core.radioSettings(), &RadioSettings::batteryChanged, this, &RadioControls::showBattery);
  // A reading is of the scanner that gave it.
  connect(&core.link(), &ScannerLink::disconnecting, batteryLabel, &QLabel::clear);
  connect(&core.link(), &ScannerLink::stateChanged, this, &RadioControls::update);
  connect(&core.link().lease(), &LinkLease::holderChanged, this, &RadioControls::update);
  // This first call sets the items' state before any link signal arrives.
  update();
}

void RadioControls::update() {
  // The scanner's own settings need a scanner that has answered and that nothing else
  // talks to.
  const bool free = core_.link().radioConnected() && !core_.link().lease().isHeld();
  for (QAction* a : {settingsItem, lockoutsItem, refreshItem})
    a->setEnabled(free);
}

void RadioControls::showBattery(const BatteryReading& reading) {
  QFont font = batteryLabel->font();
  // A reading flagged warn is shown in bold, and the font goes back to normal for a reading
  // without the flag.
  font.setBold(reading.warn);
  batteryLabel->setFont(font);
  batteryLabel->setText(reading.labelText);
}
