#pragma once

// Live monitoring in the main window: the scanner's display lines in a panel of their own,
// the receive and radio status in the status bar, the tray announcement of each hit, and
// the five quick VFO buttons with their editor in the Radio menu. Scanner texts are shown as
// plain text only.

#include "monitor/displaydecoder.h"
#include "monitor/loghit.h"

#include <QObject>
#include <array>

class MainMenu;
class QAction;
class QColor;
class Settings;
class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class QToolBar;
class Tuner;
class VantorCore;
class VfoPresets;

class MonitorControls : public QObject {
  Q_OBJECT
public:
  MonitorControls(VantorCore& core, MainMenu& menu, QToolBar& bar, QStatusBar& statusBar,
                  QMainWindow* window);
  ~MonitorControls() override;

  std::array<QAction*, 5> barVFO{};
  std::array<QAction*, 5> editVFO{};
  QMenu* mnuEditQuickVFO = nullptr;
  QAction* mnuPrgTune = nullptr;
  QLabel* lblStatusRecv = nullptr;
  QLabel* lblStatusRadio = nullptr;
  QDockWidget* displayPanel = nullptr;
  std::array<QLabel*, 8> lcd{};

  VfoPresets& presets() { return *presets_; }
  // Tunes to preset n (from 0); false, with the user told why, when it cannot.
  bool tuneVFO(int n);
  // Edits preset n (from 0) in the VFO window.
  void openVFO(int n);
  // Offers Tune on the programming grid's pop-up menu; it tunes to the selected row.
  void attachGrid(QTableView* grid);
  bool tuneGridRow();

  // The display's background: the LCD or backlight colour, or with signal colours on the
  // colour of the signal level (not between hits when the squelch rule says so).
  static QColor displayColour(const Settings& settings, int signal, bool hitActive);

  // The text a tray balloon shows for a hit (guiState()/doBall()).
  static QString balloonText(const TVTLogHit& hit);
  // Announces the hit in the tray, or without one in the status bar.
  void doBall(const TVTLogHit& hit);

private:
  void guiState();
  void showPresetName(int n);
  void showTransfer();
  // Display line n (from 1) in its style.
  void showLine(int line, const QString& text, display::Style style);
  void showIndicators(int signal);

  VantorCore& core_;
  QMainWindow* window_;
  QStatusBar& statusBar_;
  VfoPresets* presets_;
  std::unique_ptr<Tuner> tuner_;
  QSystemTrayIcon* tray_ = nullptr;
  QTimer* trayTimer_ = nullptr;
  bool noTrayNoted_ = false;
  QTableView* grid_ = nullptr;
};
