#pragma once

// The Location buttons of the system and site panels: the location window for the current
// system or site, its position, range and GPS flag stored when the window closes.

#include <QObject>
#include <functional>
#include <memory>

class MapView;
class ProgrammingPage;
class QWidget;
class VantorCore;
struct GpsTarget;

class GpsControls : public QObject {
  Q_OBJECT
public:
  GpsControls(VantorCore& core, ProgrammingPage& page, QWidget* window);

  void cmdSystemGPSClick();
  void cmdSiteGPSClick();

  // Makes the map the window shows (tests put a stand-in here).
  std::function<std::unique_ptr<MapView>()> makeMap;

private:
  // Runs the window for a target; what it holds when closed.
  GpsTarget run(const GpsTarget& target);
  void showAgain();

  VantorCore& core_;
  ProgrammingPage& page_;
  QWidget* window_;
};
