#pragma once

// The lockout commands in the main window: Tools > Manage Lockouts (the lockouts window,
// then the changes written to the scanner when asked) and Tools > Unlock All Group Quick
// Keys.

#include <QObject>

class MainMenu;
class QAction;
class QWidget;
class VantorCore;

class LockoutControls : public QObject {
  Q_OBJECT
public:
  LockoutControls(VantorCore& core, MainMenu& menu, QWidget* window);

  QAction* mnuToolsLockouts;
  QAction* UnlockallGroupQuickKeys1;

  // Runs the lockouts window; with OK and "Update scanner" the changes go to the scanner.
  void mnuToolsLockoutsClick();
  void UnlockallGroupQuickKeys1Click();

private:
  void writeChanges(const QStringList& changes);

  VantorCore& core_;
  QWidget* window_;
};
