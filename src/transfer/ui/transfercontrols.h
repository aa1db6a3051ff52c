#pragma once

// The transfers' controls in the main window: Programming > Read from Scanner and Write to
// Scanner, and the Download and Upload buttons, offered while a scanner is connected and
// idle.

#include <QObject>
#include <functional>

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
  QAction* writeItem = nullptr;
  QAction* uploadButton = nullptr;

  // Run the download and the upload with their windows.
  void download();
  void upload();
  // A download or upload is running (in the window's own wait).
  bool isRunning() const { return static_cast<bool>(cancel_); }
  // Stops the running one at its next wait.
  void cancel();

private:
  std::function<void()> cancel_;
  void update();

  VantorCore& core_;
  QWidget* window_;
};
