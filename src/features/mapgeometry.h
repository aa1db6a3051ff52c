#pragma once

// The arithmetic of a tiled web map: positions in Web Mercator world pixels at a zoom level
// (256-pixel tiles, 2^zoom of them across), the tiles a view needs, and a reported position
// read as "<latitude>:<longitude>".

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <optional>

namespace mapgeometry {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 19;
// Web Mercator stops short of the poles.
constexpr double kMaxLatitude = 85.0511287798;

struct Position {
  double latitude = 0.0;
  double longitude = 0.0;
};

// The world pixel of a position at a zoom level, and back.
QPointF toPixel(const Position& p, int zoom);
Position toPosition(const QPointF& pixel, int zoom);

struct Tile {
  int zoom = 0;
  int x = 0;
  int y = 0;
  bool operator==(const Tile&) const = default;
};

// The tiles that cover a view of that size centred on a world pixel; x wraps around the
// world, rows beyond the poles are left out.
QList<Tile> tilesFor(const QPointF& centre, int zoom, int width, int height);

// A reported "<latitude>:<longitude>": two finite numbers within -90..90 and -180..180;
// nothing for anything else.
std::optional<Position> parseReport(const QString& text);

// Metres per pixel at a latitude and zoom level (for the range circle).
double metresPerPixel(double latitude, int zoom);

} // namespace mapgeometry
