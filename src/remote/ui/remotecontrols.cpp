/*
 * Owns the remote panel's place in the main window: menu actions, quick toolbar buttons and
 * sliders, an options menu, two tray icons, and the TfrmRemote and TfrmMacroEditor windows. The
 * constructor builds these, then ties them to ScannerLink's state, ResponseDispatcher's connect
 * event and the settings load, so the actions are enabled only while the scanner is connected. The
 * options, the backlight, the window position and the layout path are written back to Settings
 * when they change or when the panel closes. Tune and preset requests from the panel act on the
 * hit monitor's last hit.
 */
#include "remotecontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/shareddata.h"
#include "base/waituntil.h"
#include "files/settings.h"
#include "files/settingsbackend.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "monitor/hitmonitor.h"
#include "monitor/livemonitor.h"
#include "monitor/tuner.h"
#include "monitor/vfopresets.h"
#include "remote/keycommands.h"
#include "remote/macros.h"
#include "remote/remotepanel.h"
#include "tfrmmacroeditor.h"
#include "tfrmremote.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>

namespace {

// A frequency with a dot is taken as display form and converted; one without a dot is used as it
// stands.
QString scannerForm(const QString& frequency) {
  return frequency.contains(QLatin1Char('.')) ? displayToScannerFreqUnchecked(frequency)
                                              : frequency;
}

} // namespace

RemoteControls::RemoteControls(VantorCore& core, MainMenu& menu, QToolBar& quickBar,
                               VfoPresets& presets, QWidget* window)
    : QObject(window), core_(core), presets_(presets), window_(window) {
  mnuRadioRemote = menu.add(MainMenu::Place::Radio,
                            MainMenu::action(this, tr("Remote &Control..."), "mnuRadioRemote"));
  mnuRadioPowerOff = menu.add(MainMenu::Place::Radio,
                              MainMenu::action(this, tr("&Power Off Scanner"), "mnuRadioPowerOff"));
  connect(mnuRadioRemote, &QAction::triggered, this, &RemoteControls::mnuRadioRemoteClick);
  connect(mnuRadioPowerOff, &QAction::triggered, this, &RemoteControls::mnuRadioPowerOffClick);
  // frmRemote, the quick controls and the option actions must exist before the lambdas and follow
  // below use them.
  buildPanel();
  buildQuickControls(quickBar);
  buildOptions(menu);
  followMonitoring();

  ScannerLink& link = core.link();
  // Menu and quick actions need a connected radio, while the sliders need only an open link; the
  // tray icons are refreshed too, because they depend on the connection.
  const auto follow = [this, &link] {
    const bool connected = link.radioConnected();
    for (QAction* a : {mnuRadioRemote, mnuRadioPowerOff, cmdQuickUp, cmdQuickDown, cmdQuickHold,
                       cmdQuickLockout, cmdQuickSquelch})
      a->setEnabled(connected);
    vrVolume->setEnabled(link.isOpen());
    vrSquelch->setEnabled(link.isOpen());
    refreshTray();
  };
  connect(&link, &ScannerLink::stateChanged, this, follow);
  // Hidden, not destroyed; the Remote Control action shows it again.
  connect(&link, &ScannerLink::disconnecting, this, [this] { frmRemote->hide(); });
  // Opens the panel on connect when Open on Connect is set; mnuRadioRemoteClick checks the
  // connection again.
  connect(&core.dispatcher(), &ResponseDispatcher::scannerConnected, this,
          [this](const QString& model) {
            frmRemote->setModelName(model);
            if (core_.settings().remotePanel().autoOpen)
              mnuRadioRemoteClick();
          });
  connect(&core, &VantorCore::settingsLoaded, this, [this] {
    const RemotePanelSettings s = core_.settings().remotePanel();
    for (auto [a, on] :
         {std::pair{chkReverseButtons, s.reverseButtons},
          std::pair{chkAutoRadioControl, s.autoOpen}, std::pair{chkRadioControlBold, s.bold},
          std::pair{chkShowHoldIcon, s.showHoldIcon}, std::pair{chkShowRecIcon, s.showRecIcon}}) {
      // Blocked so that setting the checks does not fire toggled and write the settings back
      // through saveOptions while they load.
      const QSignalBlocker quiet(a);
      a->setChecked(on);
    }
    frmRemote->setBoldLines(s.bold);
    core_.remotePanel().setBacklight(s.backlight);
    // The position is restored only when both coordinates are stored.
    if (s.left && s.top)
      frmRemote->move(*s.left, *s.top);
    frmRemote->setLayoutPath(s.layout);
  });
  // Run once for the state at start-up, before any stateChanged arrives.
  follow();
}

// frmRemote is created without a parent, so the QObject tree does not delete it; frmMacroEditor is
// a child of window_.
RemoteControls::~RemoteControls() {
  delete frmRemote;
}

void RemoteControls::buildPanel() {
  // Gives the windows a way to fetch the backend at each use rather than a backend fixed now.
  const auto backend = [this] { return core_.settingsBackend(); };
  // Its own top-level window with its own task-bar button.
  frmRemote = new TfrmRemote(core_.remotePanel(), core_.macroRecorder(), core_.prompter(),
                             core_.debugLog(), backend, nullptr);
  frmRemote->setPresetFolder(findSharedData(QStringLiteral("presets")));
  frmMacroEditor = new TfrmMacroEditor(core_.prompter(), core_.debugLog(), backend, window_);
  // The editor runs modally, and the run menu is rebuilt after it closes so it lists the macros as
  // edited.
  connect(frmRemote, &TfrmRemote::macroEditorRequested, this, [this] {
    frmMacroEditor->reload();
    frmMacroEditor->exec();
    frmRemote->rebuildRunMenu();
  });
  connect(frmRemote, &TfrmRemote::tuneRequested, this, &RemoteControls::tune);
  connect(frmRemote, &TfrmRemote::savePresetRequested, this, &RemoteControls::savePreset);
  connect(frmRemote, &TfrmRemote::closed, this, &RemoteControls::panelClosed);
}

void RemoteControls::buildQuickControls(QToolBar& bar) {
  RemotePanel& panel = core_.remotePanel();
  KeyCommands& keys = core_.keyCommands();
  // Each quick action is added to the bar and its click is connected to slot, which takes no
  // arguments.
  const auto quick = [this, &bar](const QString& text, const char* name, const QString& tip,
                                  auto slot) {
    QAction* a = MainMenu::action(this, text, name);
    a->setToolTip(tip);
    bar.addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  cmdQuickDown =
      quick(tr("\u25c0"), "cmdQuickDown", tr("Scroll left"), [&keys] { keys.scrollLeft(); });
  cmdQuickUp =
      quick(tr("\u25b6"), "cmdQuickUp", tr("Scroll right"), [&keys] { keys.scrollRight(); });
  cmdQuickHold = quick(tr("Hold"), "cmdQuickHold", tr("Hold"), [&keys] { keys.hold(); });
  cmdQuickLockout =
      quick(tr("L/O"), "cmdQuickLockout", tr("Lock out"), [&keys] { keys.lockout(); });
  cmdQuickSquelch = quick(tr("Sql+"), "cmdQuickSquelch", tr("Squelch one step up"),
                          [&panel] { panel.quickSquelch(); });
  const auto slider = [this, &bar](const char* name, const QString& tip, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, &bar);
    s->setObjectName(QLatin1String(name));
    s->setToolTip(tip);
    s->setRange(0, maximum);
    s->setMaximumWidth(110);
    // Without tracking, valueChanged fires only when the handle is released.
    s->setTracking(false);
    bar.addWidget(s);
    return s;
  };
  // 29 is only the starting maximum; levelsChanged resets it to volumeLimit() - 1.
  vrVolume = slider("vrVolume", tr("Volume"), 29);
  vrSquelch = slider("vrSquelch", tr("Squelch"), 15);
  // Sent when the mouse lets go (or a key step ends), not on every pixel of the drag.
  connect(vrVolume, &QSlider::valueChanged, this, [&panel](int v) { panel.setVolume(v); });
  connect(vrSquelch, &QSlider::valueChanged, this, [&panel](int v) { panel.setSquelch(v); });
  // Blocked so that showing a reported level does not send it back as a new setVolume or
  // setSquelch. Unknown (-1) levels leave the sliders where they are.
  connect(&panel, &RemotePanel::levelsChanged, this, [this](int volume, int squelch) {
    const QSignalBlocker q1(vrVolume), q2(vrSquelch);
    vrVolume->setMaximum(core_.model().capabilities().volumeLimit() - 1);
    if (volume >= 0)
      vrVolume->setValue(volume);
    if (squelch >= 0)
      vrSquelch->setValue(squelch);
  });
}

void RemoteControls::buildOptions(MainMenu& menu) {
  QMenu* options = new QMenu(tr("Remote &Panel"), window_);
  options->setObjectName(QStringLiteral("mnuOptionsRemote"));
  // Toggling any option saves all five through saveOptions.
  const auto option = [this, options](const QString& text, const char* name) {
    QAction* a = options->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, &RemoteControls::saveOptions);
    return a;
  };
  chkReverseButtons = option(tr("&Reverse Scroll Buttons"), "chkReverseButtons");
  chkAutoRadioControl = option(tr("&Open on Connect"), "chkAutoRadioControl");
  chkRadioControlBold = option(tr("&Bold Display"), "chkRadioControlBold");
  chkShowHoldIcon = option(tr("&Hold Icon in the Tray"), "chkShowHoldIcon");
  chkShowRecIcon = option(tr("Re&cord Icon in the Tray"), "chkShowRecIcon");
  menu.add(MainMenu::Place::OptionsProgram, options->menuAction());

  const QIcon hold = QApplication::style()->standardIcon(QStyle::SP_MediaPause);
  const QIcon rec = QApplication::style()->standardIcon(QStyle::SP_DialogYesButton);
  icoTrayHold = new QSystemTrayIcon(hold, this);
  icoTrayHold->setToolTip(tr("Vantor: hold"));
  icoTrayRec = new QSystemTrayIcon(rec, this);
  icoTrayRec->setToolTip(tr("Vantor: quick recording"));
  // A click on the hold icon sends Hold; the record icon only emits quickRecordRequested.
  connect(icoTrayHold, &QSystemTrayIcon::activated, this, [this] { core_.keyCommands().hold(); });
  connect(icoTrayRec, &QSystemTrayIcon::activated, this, &RemoteControls::quickRecordRequested);
}

// Starts from the current settings so fields other than the five checks keep their values.
void RemoteControls::saveOptions() {
  Settings& s = core_.settings();
  RemotePanelSettings r = s.remotePanel();
  r.reverseButtons = chkReverseButtons->isChecked();
  r.autoOpen = chkAutoRadioControl->isChecked();
  r.bold = chkRadioControlBold->isChecked();
  r.showHoldIcon = chkShowHoldIcon->isChecked();
  r.showRecIcon = chkShowRecIcon->isChecked();
  s.setRemotePanel(r);
  frmRemote->setBoldLines(r.bold);
  refreshTray();
}

// Each icon shows only while connected and while its option is checked.
void RemoteControls::refreshTray() {
  const bool connected = core_.link().radioConnected();
  const bool wantHold = connected && chkShowHoldIcon->isChecked();
  const bool wantRec = connected && chkShowRecIcon->isChecked();
  // Without a system tray the icons are left as they were and the method returns early.
  if ((wantHold || wantRec) && !QSystemTrayIcon::isSystemTrayAvailable()) {
    // Said once: a desktop without a tray is no fault of the user's.
    if (!trayMissingLogged_) {
      if (wantHold)
        core_.debugLog().log(QStringLiteral("unable to show hold icon"));
      if (wantRec)
        core_.debugLog().log(QStringLiteral("unable to show rec icon"));
      // Never reset, so the message appears at most once for the life of this object.
      trayMissingLogged_ = true;
    }
    return;
  }
  icoTrayHold->setVisible(wantHold);
  icoTrayRec->setVisible(wantRec);
}

void RemoteControls::followMonitoring() {
  HitMonitor& hits = core_.monitor().hits();
  connect(&hits, &HitMonitor::displayLine, frmRemote, &TfrmRemote::showLine);
  connect(&hits, &HitMonitor::indicatorsChanged, frmRemote, &TfrmRemote::showIndicators);
  // Trunked hits and hits without a frequency leave the display as it was; otherwise the frequency
  // is shown in display form followed by the unit frequencyUnit gives, with an empty second
  // argument.
  connect(&hits, &HitMonitor::hitStarted, frmRemote, [this](const TVTLogHit& hit) {
    if (hit.isTrunked() || hit.Frequency.isEmpty())
      return;
    const QString form = scannerForm(hit.Frequency);
    frmRemote->showFrequency(scannerToDisplayFreq(form) + QLatin1Char(' ') +
                                 frequencyUnit(scannerToDisplayFreq(form)),
                             QString());
  });
  const RemotePanelColours colours = remotePanelColours(core_.settings());
  frmRemote->setDisplayColours(colours.display, colours.frequency, colours.duplex);
  // Stores the backlight first and then reads the colours from the settings just written, so the
  // display follows the new state.
  connect(&core_.remotePanel(), &RemotePanel::backlightChanged, this, [this](bool on) {
    Settings& s = core_.settings();
    RemotePanelSettings r = s.remotePanel();
    r.backlight = on;
    s.setRemotePanel(r);
    const RemotePanelColours c = remotePanelColours(s);
    frmRemote->setDisplayColours(c.display, c.frequency, c.duplex);
  });
}

// Ignored while not connected, which also covers the auto-open path.
void RemoteControls::mnuRadioRemoteClick() {
  if (!core_.link().radioConnected())
    return;
  const RemotePanelSettings s = core_.settings().remotePanel();
  // Opacity is stored as 0 to 255 and mapped to 0..1, so 191 gives about 0.75. When transparency
  // is off, the opacity set earlier is left as it is.
  if (s.transparent)
    frmRemote->setWindowOpacity(s.opacity / 255.0);
  frmRemote->rebuildRunMenu();
  frmRemote->show();
  frmRemote->raise();
}

// Saves the position and layout path to Settings, then stores those three keys one by one.
void RemoteControls::panelClosed() {
  Settings& s = core_.settings();
  RemotePanelSettings r = s.remotePanel();
  r.left = frmRemote->x();
  r.top = frmRemote->y();
  r.layout = frmRemote->layoutPath();
  s.setRemotePanel(r);
  for (const char* key : {"RemoteLeft", "RemoteTop", "RemoteLayout"})
    core_.storeSetting(QLatin1String(key));
}

void RemoteControls::mnuRadioPowerOffClick() {
  if (!core_.prompter().confirm(QStringLiteral("Are you sure you wish to turn off your scanner?")))
    return;
  // Nothing more happens when the power-off command was not accepted.
  if (!core_.keyCommands().powerOff())
    return;
  // A second for the command to go out before the link closes.
  waitUntil([] { return false; }, std::chrono::seconds(1));
  core_.link().comPort();
}

// Needs a connection and a conventional last hit. Only the non-duplex path tunes, using the last
// hit's frequency and modulation with zero for the two further values.
void RemoteControls::tune(bool duplex) {
  if (!core_.link().radioConnected())
    return;
  const TVTLogHit& hit = core_.monitor().hits().hit();
  if (hit.Frequency.isEmpty() || hit.isTrunked())
    return;
  if (duplex) {
    // No duplex partner is known without the split table.
    core_.debugLog().log(QStringLiteral("duplexTune(): Tuning duplex"));
    return;
  }
  core_.debugLog().log(QStringLiteral("duplexTune(): Tuning last"));
  QString why;
  Tuner tuner(core_.link(), core_.model(), core_.debugLog());
  // On failure, the reason that Tuner fills in is shown to the user.
  if (!tuner.tune(scannerForm(hit.Frequency), hit.Modulation, 0, 0, &why))
    core_.prompter().error(why);
}

// n counts from 1, so preset 1 fills slot 0. Unlike tune, this needs no connection, because the
// hit comes from the monitor.
void RemoteControls::savePreset(int n) {
  const TVTLogHit& hit = core_.monitor().hits().hit();
  if (hit.isTrunked() || hit.Frequency.isEmpty()) {
    core_.debugLog().log(QStringLiteral(
        "addVFO(): Skipped adding VFO because last hit was trunked or no hit received."));
    return;
  }
  TVTVFO preset;
  preset.Name = hit.ChannelName;
  preset.Frequency = scannerForm(hit.Frequency);
  preset.Modulation = hit.Modulation;
  // Attenuation is always stored as 0.
  preset.Attenuation = 0;
  presets_.setPreset(n - 1, preset);
  core_.debugLog().log(QStringLiteral("addVFO(): Added vfo, name %1, freq %2, mod %3")
                           .arg(preset.Name, preset.Frequency, preset.Modulation));
}
