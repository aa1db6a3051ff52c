#pragma once

// The Locations tab: the GPS alert locations by type (points of interest, dangerous roads,
// dangerous crossings) in a tree, and the chosen type's locations in a grid that stores each
// edit at once. Add (Insert), Delete (Delete, asking first when the warning is on), move up
// and down, select all (Ctrl+A) and centre names.

#include <QWidget>
#include <functional>
#include <memory>

class LocationEditor;
class LocationGridModel;
class MapView;
class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QTableView;
class QTreeWidget;
class VantorCore;

class LocationsPage : public QWidget {
  Q_OBJECT
public:
  LocationsPage(VantorCore& core, QWidget* parent = nullptr);
  ~LocationsPage() override;

  // Shows the type of a tree entry (0 POI, 1 DROAD, 2 DXING).
  void showType(int tag);
  void btnAlertAddClick();
  void btnAlertDeleteClick();
  void moveSelected(int direction);
  void centreSelected();
  // The map window for the current location; its position, range and lock-out are stored
  // when it closes.
  void mnuLocationPopupMapClick();

  // Makes the map the location window shows (tests put a stand-in here).
  std::function<std::unique_ptr<MapView>()> makeMap;

  QTreeWidget* lstAlerts;
  QGroupBox* grpAlerts;
  QTableView* lstAlertData;
  QPushButton* btnAlertAdd;
  QPushButton* btnAlertDelete;
  QPushButton* btnAlertUp;
  QPushButton* btnAlertDown;
  QCheckBox* chkWarnBeforeDelete;
  QAction* mnuLocationPopupSelectAll;
  QAction* mnuLocationPopupCentre;
  QAction* mnuLocationPopupMap;

  LocationGridModel& grid() { return *model_; }

private:
  QList<qint32> selectedIndexes() const;
  void selectRow(int row);
  void refill();

  VantorCore& core_;
  std::unique_ptr<LocationEditor> editor_;
  LocationGridModel* model_;
};
