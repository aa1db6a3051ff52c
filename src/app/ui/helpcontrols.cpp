/*
 * Wires the Help menu's Help and Check for Updates entries to the help page and to UpdateCheck. A
 * check starts from the menu or from the core's updateCheckDue signal; checkUpdate records which,
 * and checked, run when UpdateCheck finishes, uses that to decide which outcomes reach the user.
 * Every address opened goes through openUrl.
 */
#include "helpcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/updatecheck.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "base/shareddata.h"
#include "base/statusboard.h"
#include "files/settings.h"
#include "files/settingsbackend.h"
#include "vantorversion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

HelpControls::HelpControls(VantorCore& core, MainMenu& menu, QObject* parent)
    : QObject(parent),
      updateCheck(new UpdateCheck(core.debugLog(), QLatin1String(kVantorVersion), this)),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }), core_(core) {
  mnuHelpHelp =
      menu.add(MainMenu::Place::HelpAbout, MainMenu::action(this, tr("&Help"), "mnuHelpHelp"));
  mnuHelpHelp->setShortcut(QKeySequence::HelpContents);
  mnuHelpUpdate = menu.add(MainMenu::Place::HelpAbout,
                           MainMenu::action(this, tr("Check for &Updates..."), "mnuHelpUpdate"));
  connect(mnuHelpHelp, &QAction::triggered, this, &HelpControls::mnuHelpHelpClick);
  connect(mnuHelpUpdate, &QAction::triggered, this, [this] { checkUpdate(true); });
  // A check the core asks for stays silent unless a newer version turns up.
  connect(&core, &VantorCore::updateCheckDue, this, [this] { checkUpdate(false); });
  connect(updateCheck, &UpdateCheck::finished, this, &HelpControls::checked);
}

QString HelpControls::helpFile() {
  const QString found = findSharedData(QStringLiteral("help/index.html"));
  if (!found.isEmpty())
    return found;
  // This path may not exist; mnuHelpHelpClick tests it and names it in the error.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
}

void HelpControls::mnuHelpHelpClick() {
  const QString path = helpFile();
  if (!QFileInfo::exists(path)) {
    core_.prompter().error(
        QStringLiteral("The help file %1 could not be found.").arg(QDir::toNativeSeparators(path)));
    return;
  }
  openUrl(QUrl::fromLocalFile(path));
}

void HelpControls::checkUpdate(bool fromMenu) {
  // A request while a check runs is dropped, so fromMenu_ keeps the first caller's choice and the
  // result is told accordingly.
  if (updateCheck->isRunning())
    return;
  fromMenu_ = fromMenu;
  core_.status().setText(StatusBoard::MessagePanel, QStringLiteral("Checking for updates..."));
  // The address is read from the UpdateUrl setting on each check.
  updateCheck->check(QUrl(core_.settings().text(QStringLiteral("UpdateUrl"))));
}

void HelpControls::checked(const UpdateFinding& f) {
  Prompter& prompter = core_.prompter();
  core_.status().setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  // Failures always go to the log; only a check from the menu shows them.
  if (!f.ok) {
    core_.log(QStringLiteral("checkUpdate(): ") + f.error);
    if (fromMenu_)
      prompter.error(QStringLiteral("The update check failed: ") + f.error);
    return;
  }
  if (f.newer) {
    core_.log(QStringLiteral("checkUpdate(): Update available, confirming with user."));
    const QString text =
        QStringLiteral("A new version of Vantor is available! The new version is %1.")
            .arg(f.version);
    if (f.downloadPage.isEmpty()) {
      prompter.information(text);
      return;
    }
    // Only the download page is opened; nothing is fetched or run from here.
    if (prompter.ask(Prompter::Kind::Information,
                     text + QStringLiteral(" Would you like to open the download page?"),
                     Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No) ==
        Prompter::Button::Yes)
      openUrl(f.downloadPage);
    return;
  }
  // An automatic check that finds nothing newer ends here without a message.
  if (!fromMenu_)
    return;
  core_.log(QStringLiteral("checkUpdate(): No update available."));
  prompter.information(QStringLiteral("Vantor is currently up to date."));
  // StartCount goes back to 1 in both the loaded settings and the stored backend, which is synced
  // at once.
  core_.settings().setValue(QStringLiteral("StartCount"), 1);
  const std::unique_ptr<SettingsBackend> backend = core_.settingsBackend();
  backend->setValue(QStringLiteral("StartCount"), 1);
  backend->sync();
}
