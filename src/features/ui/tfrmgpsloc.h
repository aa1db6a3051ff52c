#pragma once

// Setting the position of a site, a system or an alert location on a map: the latitude and
// longitude in decimal degrees, the range, and the object's flag (GPS enable, or the
// location's lock-out). A click on the map moves the point; Find asks for an address; Jump
// puts the point at the typed position; the browser button opens the place in a web map.
// Closing hands back what is shown: a position only in the scanner's form, and only
// converted when it was changed.

#include <QDialog>
#include <memory>

class MapView;
class Prompter;
class QCheckBox;
class QLineEdit;
class QPushButton;

// What the window edits, in the program's own forms.
struct GpsTarget {
  QString caption;     // "Set Location (Site: ...)" and the like
  QString flagCaption; // "GPS Enable" or "Lockout"
  QString latitude;    // scanner form
  QString longitude;
  QString range; // in miles
  bool flag = false;
};

class TfrmGPSLoc : public QDialog {
  Q_OBJECT
public:
  TfrmGPSLoc(Prompter& prompter, std::unique_ptr<MapView> map, QWidget* parent = nullptr);
  ~TfrmGPSLoc() override;

  // Fills the window from the target and asks for its marker.
  void load(const GpsTarget& target);
  // What the window holds now, for the target it was loaded with.
  GpsTarget result() const;
  // A place reported by the map ("<latitude>:<longitude>"); anything else is ignored.
  void positionReported(const QString& report);
  void cmdFindClick();
  void cmdJumpClick();
  // The web address showing the typed position.
  QUrl browserUrl() const;

  MapView& map() { return *map_; }

  QLineEdit* txtLat;
  QLineEdit* txtLon;
  QLineEdit* txtRange;
  QCheckBox* chkGPS;
  QPushButton* cmdFind;
  QPushButton* cmdJump;
  QPushButton* cmdBrowser;

private:
  void rangeChanged();

  Prompter& prompter_;
  std::unique_ptr<MapView> map_;
  GpsTarget loaded_;
  QString loadedLat_; // the decimal texts first shown
  QString loadedLon_;
};
