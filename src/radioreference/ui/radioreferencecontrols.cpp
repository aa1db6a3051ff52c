/*
 * Creates the account and import windows and adds three Tools menu actions, wired to those windows
 * and to the web site. Import is reached only through mnuToolsImportRRClick, which first makes
 * sure an account is stored and refreshes the browser captions after the import.
 */
#include "radioreferencecontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/settings.h"
#include "model/programmingbrowser.h"
#include "tfrmrrimportxml.h"
#include "tfrmrrsub.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

RadioReferenceControls::RadioReferenceControls(VantorCore& core, MainMenu& menu, QWidget* window)
    : QObject(window), core_(core) {
  using Place = MainMenu::Place;
  frmRRSub = new TfrmRRSub(core, window);
  frmRRImportXML = new TfrmRRImportXML(core, window);
  mnuToolsImportRR =
      menu.add(Place::ToolsRadioReference,
               MainMenu::action(this, tr("&Import from RadioReference..."), "mnuToolsImportRR"));
  mnuToolsRRSub =
      menu.add(Place::ToolsRadioReference,
               MainMenu::action(this, tr("RadioReference &Account..."), "mnuToolsRRSub"));
  mnuToolsRRWeb = menu.add(Place::ToolsRadioReference,
                           MainMenu::action(this, tr("RadioReference &Web Site"), "mnuToolsRRWeb"));
  connect(mnuToolsImportRR, &QAction::triggered, this,
          &RadioReferenceControls::mnuToolsImportRRClick);
  connect(mnuToolsRRSub, &QAction::triggered, frmRRSub, &TfrmRRSub::edit);
  connect(mnuToolsRRWeb, &QAction::triggered, this, [this] {
    // A failure to open the browser is only logged.
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("https://www.radioreference.com/"))))
      core_.log(QStringLiteral("loadRR(): Could not launch browser"));
  });
}

void RadioReferenceControls::mnuToolsImportRRClick() {
  // Without an account the account window comes first.
  for (;;) {
    // The settings are reread after each account window, so the loop repeats until both user and
    // password are non-empty. A false return from edit leaves without importing.
    const RadioReferenceSettings rr = core_.settings().radioReference();
    if (!rr.user.isEmpty() && !rr.password.isEmpty())
      break;
    if (!frmRRSub->edit())
      return;
  }
  frmRRImportXML->run();
  core_.browser().refreshCaptions();
}
