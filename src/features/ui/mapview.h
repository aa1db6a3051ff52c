#pragma once

// What the location window asks of a map: a marker with a label at a position, an address
// search, clearing the marks, the range circle around the marker, and a report of a clicked
// place as "<latitude>:<longitude>" in decimal degrees.

#include <QString>
#include <functional>

class QWidget;

class MapView {
public:
  virtual ~MapView() = default;
  virtual QWidget* widget() = 0;
  virtual void createMapMarker(double latitude, double longitude, const QString& label) = 0;
  virtual void findAddress(const QString& address) = 0;
  virtual void clearMap() = 0;
  // The circle around the marker, in metres (0 for none).
  virtual void setRange(double metres) = 0;

  // A place the user clicked.
  std::function<void(const QString& report)> positionReported;
  // Something the user should hear (an address not found, a search that failed).
  std::function<void(const QString& text)> problem;
};
