#pragma once

// The scanner link's controls in the main window: Connect and Disconnect on the toolbar and
// in the File menu, the serial/network options, and the power events that suspend and
// resume the link. Each is enabled as the link's state allows.

#include <QObject>
#include <memory>

class MainMenu;
class PowerEvents;
class QAction;
class QCheckBox;
class QToolBar;
class QWidget;
class TfrmSerial;
class VantorCore;

class LinkControls : public QObject {
  Q_OBJECT
public:
  // debugging, serialTrace: the debug page's switches, which the options window mirrors.
  LinkControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QCheckBox* debugging,
               QCheckBox* serialTrace, QWidget* window);
  ~LinkControls() override;

  QAction* connectButton = nullptr;
  QAction* disconnectButton = nullptr;
  QAction* connectItem = nullptr;
  QAction* disconnectItem = nullptr;
  QAction* optionsItem = nullptr;
  TfrmSerial* optionsWindow = nullptr;

Q_SIGNALS:
  // Connect was chosen; the window decides what goes before the connect.
  void connectRequested();

private:
  void update();

  VantorCore& core_;
  std::unique_ptr<PowerEvents> powerEvents_;
};
