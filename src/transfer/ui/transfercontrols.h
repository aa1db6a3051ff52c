#pragma once

// The transfers' controls in the main window: Programming > Read from Scanner and the
// Download button, offered while a scanner is connected and idle.

#include <QObject>

class MainMenu;
class QAction;
class QToolBar;
class QWidget;
class VantorCore;

class TransferControls : public QObject {
  Q_OBJECT
public:
  TransferControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QWidget* window);

  QAction* readItem = nullptr;
  QAction* downloadButton = nullptr;

  // Runs the download with its windows.
  void download();

private:
  void update();

  VantorCore& core_;
  QWidget* window_;
};
