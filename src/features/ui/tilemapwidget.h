#pragma once

// A map drawn from web map tiles (Web Mercator, 256-pixel tiles at the address the settings
// give): drag to move, the wheel to zoom, a click reports the place. Tiles are fetched with
// the program's own User-Agent and kept in a disk cache, as the tile services ask. The
// keys + and - zoom and the arrows move. The address search asks the geocoder at its setting's
// address, the address percent-encoded.

#include "features/mapgeometry.h"
#include "mapview.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class Settings;

class TileMapWidget : public QWidget, public MapView {
  Q_OBJECT
public:
  // tileUrl holds "{z}", "{x}" and "{y}"; geocoderUrl "{query}".
  TileMapWidget(const QString& tileUrl, const QString& geocoderUrl, const QString& cacheFolder,
                QWidget* parent = nullptr);

  // A map at the addresses the settings give, with its cache in the program's cache folder.
  static std::unique_ptr<MapView> fromSettings(const Settings& settings);

  QWidget* widget() override { return this; }
  void createMapMarker(double latitude, double longitude, const QString& label) override;
  void findAddress(const QString& address) override;
  void clearMap() override;
  void setRange(double metres) override;

  int zoom() const { return zoom_; }
  void setZoom(int zoom);
  mapgeometry::Position centre() const;
  void centreOn(const mapgeometry::Position& position);
  // The position under a point of the widget.
  mapgeometry::Position positionAt(const QPoint& point) const;
  // The addresses of the tiles asked for, in order (each once).
  const QStringList& requested() const { return requested_; }
  // Tiles that have arrived and are drawn.
  int tilesLoaded() const { return int(tiles_.size()); }

  static QString userAgent();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString tileAddress(const mapgeometry::Tile& tile) const;
  void fetch(const mapgeometry::Tile& tile);
  void tileArrived(QNetworkReply* reply, const QString& key);
  void geocoded(QNetworkReply* reply);
  void report(const QString& text);

  QNetworkAccessManager* network_;
  QString tileUrl_;
  QString geocoderUrl_;
  int zoom_ = 12;
  QPointF centre_; // world pixel at zoom_
  QHash<QString, QPixmap> tiles_;
  QSet<QString> pending_;
  QStringList requested_;
  struct Marker {
    mapgeometry::Position position;
    QString label;
  };
  std::optional<Marker> marker_;
  double rangeMetres_ = 0.0;
  QPoint pressedAt_;
  QPointF centreAtPress_;
  bool dragging_ = false;
};
