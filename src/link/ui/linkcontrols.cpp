/*
 * Creates the link's actions and options dialog, places them on the toolbar and menus, and wires
 * them to ScannerLink. Connect actions only re-emit connectRequested, while Disconnect actions
 * call comPort() directly. update() recomputes every enabled state from isOpen() and the store's
 * busy flag; it runs on each link-state or busy change and once at the end of construction.
 * Platform suspend and resume notifications are forwarded to apmEvent().
 */
#include "linkcontrols.h"

#include "app/ui/actionicon.h"
#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "link/powerevents.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "tfrmserial.h"

#include <QAction>
#include <QCheckBox>
#include <QTimer>
#include <QToolBar>

LinkControls::LinkControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QCheckBox* debugging,
                           QCheckBox* serialTrace, QWidget* window)
    : QObject(window), core_(core) {
  ScannerLink& link = core.link();
  optionsWindow = new TfrmSerial(&core, window);
  optionsWindow->setDebugSwitches(debugging, serialTrace);
  // A connect started from the options window takes the same connectRequested path as the toolbar
  // and menu.
  connect(optionsWindow, &TfrmSerial::connectRequested, this, &LinkControls::connectRequested);

  const auto action = [this](const QString& text, const char* name) {
    return MainMenu::action(this, text, name);
  };
  connectButton = action(tr("Connect"), "btnBarConnect");
  disconnectButton = action(tr("Disconnect"), "btnBarDisconnect");
  connectItem = action(tr("&Connect"), "mnuFileConnect");
  disconnectItem = action(tr("&Disconnect"), "mnuFileDisconnect");
  optionsItem = action(tr("&Serial Port/Network..."), "mnuOptionsSerial");
  for (QAction* a : {connectButton, connectItem}) {
    a->setIcon(actionIcon(ActionIcon::Connect));
    a->setToolTip(tr("Open the link to the scanner chosen under Options > Serial Port/Network"));
    // The action does not connect by itself, leaving the listener to decide what runs first.
    connect(a, &QAction::triggered, this, &LinkControls::connectRequested);
  }
  for (QAction* a : {disconnectButton, disconnectItem}) {
    a->setIcon(actionIcon(ActionIcon::Disconnect));
    a->setToolTip(tr("Close the link to the scanner"));
  }
  for (QAction* a : {disconnectButton, disconnectItem})
    connect(a, &QAction::triggered, &link, [&link] { link.comPort(); });
  connect(optionsItem, &QAction::triggered, optionsWindow, &QDialog::exec);
  bar.addAction(connectButton);
  bar.addAction(disconnectButton);
  menu.add(MainMenu::Place::FileScanner, connectItem);
  menu.add(MainMenu::Place::FileScanner, disconnectItem);
  menu.add(MainMenu::Place::OptionsScanner, optionsItem);

  // Every click of the debug switch leaves the link's figures in the log, switched on or not.
  if (debugging)
    connect(debugging, &QCheckBox::clicked, this, [this, &link] {
      // The model and store are read at each click, so the block reflects the state at that
      // moment.
      for (const QString& line : link.debugInformation(core_.model(), core_.store()))
        core_.debugLog().write(line);
    });
  connect(&link, &ScannerLink::stateChanged, this, &LinkControls::update);
  // Connect depends on the store's busy flag as well as the link state.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, &LinkControls::update);
  // The first run asks for the serial options once the window is up.
  connect(&core, &VantorCore::firstRunOptionsRequested, this,
          [this] { QTimer::singleShot(0, optionsWindow, &QDialog::open); });

  // The unique_ptr ties these notifications to the controls' lifetime; its connections go when it
  // is destroyed.
  powerEvents_ = PowerEvents::forSystem();
  connect(powerEvents_.get(), &PowerEvents::suspending, &link,
          [&link] { link.apmEvent(ScannerLink::PowerEvent::Suspend); });
  connect(powerEvents_.get(), &PowerEvents::resumed, &link,
          [&link] { link.apmEvent(ScannerLink::PowerEvent::Resume); });
  // Sets the initial enabled states before any signal has fired.
  update();
}

LinkControls::~LinkControls() = default;

void LinkControls::update() {
  // Disconnect is offered as soon as the link is open, so a scanner that never answers
  // can still be let go.
  const bool open = core_.link().isOpen();
  // Nothing connects while a file is being read into the store.
  for (QAction* a : {connectButton, connectItem})
    a->setEnabled(!open && !core_.isProgrammingBusy());
  // The options can be changed only while the link is closed.
  optionsItem->setEnabled(!open);
  for (QAction* a : {disconnectButton, disconnectItem})
    a->setEnabled(open);
}
