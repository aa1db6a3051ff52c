#pragma once

// The transfers' controls in the main window: Programming > Read from Scanner and the
// Download button.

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
  VantorCore& core_;
  QWidget* window_;
};
