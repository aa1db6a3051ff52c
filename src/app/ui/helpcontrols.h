#pragma once

// The Help menu's help pages and update check. The help is HTML shipped beside the program
// and opened in the browser; the update check tells of a newer version and offers its
// download page, and runs by itself on the sixteenth start.

#include <QObject>
#include <QUrl>
#include <functional>

class MainMenu;
class QAction;
class UpdateCheck;
class VantorCore;
struct UpdateFinding;

class HelpControls : public QObject {
  Q_OBJECT
public:
  HelpControls(VantorCore& core, MainMenu& menu, QObject* parent = nullptr);

  QAction* mnuHelpHelp;
  QAction* mnuHelpUpdate;
  UpdateCheck* updateCheck;
  // Hands an address to the browser (tests put their own in).
  std::function<bool(const QUrl&)> openUrl;

  // The help's first page: help/index.html among the shared data; where none is found, the
  // place it would have beside the program, for the message.
  static QString helpFile();
  void mnuHelpHelpClick();
  // From the menu every outcome is told; the automatic check only tells of a newer version.
  void checkUpdate(bool fromMenu);

private:
  void checked(const UpdateFinding& finding);

  VantorCore& core_;
  bool fromMenu_ = false;
};
