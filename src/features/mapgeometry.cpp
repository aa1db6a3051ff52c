/*
 * Converts between latitude/longitude and Web Mercator world pixels at a zoom level, lists the
 * tiles covering a view, parses reported positions and gives the ground scale. toPixel and
 * toPosition invert each other within the latitude clamp. tilesFor expects a centre in world
 * pixels at the same zoom, as toPixel gives.
 */
#include "mapgeometry.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <numbers>

namespace mapgeometry {

namespace {

double worldSize(int zoom) {
  // At zoom 1 the world is 512 pixels across, and each level doubles it.
  return double(kTileSize) * std::pow(2.0, zoom);
}

} // namespace

QPointF toPixel(const Position& p, int zoom) {
  const double size = worldSize(zoom);
  // The clamp keeps tan and 1/cos finite near the poles, so y stays inside the square world.
  const double lat = std::clamp(p.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
  const double x = (p.longitude + 180.0) / 360.0 * size;
  const double y =
      (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
  return {x, y};
}

Position toPosition(const QPointF& pixel, int zoom) {
  const double size = worldSize(zoom);
  double lon = pixel.x() / size * 360.0 - 180.0;
  // Wrapped around the world as many times as dragged.
  lon = std::fmod(lon + 180.0, 360.0);
  if (lon < 0)
    lon += 360.0;
  lon -= 180.0;
  const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y() / size);
  const double lat = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
  return {lat, lon};
}

QList<Tile> tilesFor(const QPointF& centre, int zoom, int width, int height) {
  const int count = 1 << zoom;
  const double left = centre.x() - width / 2.0;
  const double top = centre.y() - height / 2.0;
  const int firstX = int(std::floor(left / kTileSize));
  // The view's last pixel is left+width-1, so a view ending exactly on a tile edge takes no extra
  // column.
  const int lastX = int(std::floor((left + width - 1) / kTileSize));
  const int firstY = std::max(0, int(std::floor(top / kTileSize)));
  const int lastY = std::min(count - 1, int(std::floor((top + height - 1) / kTileSize)));
  QList<Tile> out;
  for (int y = firstY; y <= lastY; ++y)
    for (int x = firstX; x <= lastX; ++x)
      out.append({zoom, ((x % count) + count) % count, y});
  return out;
}

std::optional<Position> parseReport(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2)
    return std::nullopt;
  bool okLat = false;
  bool okLon = false;
  const double lat = QLocale::c().toDouble(parts[0].trimmed(), &okLat);
  const double lon = QLocale::c().toDouble(parts[1].trimmed(), &okLon);
  if (!okLat || !okLon || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 ||
      std::fabs(lon) > 180.0)
    return std::nullopt;
  return Position{lat, lon};
}

double metresPerPixel(double latitude, int zoom) {
  // The equatorial circumference in metres; a pixel covers less ground by the cosine of the
  // latitude.
  constexpr double kEquator = 40075016.686;
  return kEquator * std::cos(latitude * std::numbers::pi / 180.0) / worldSize(zoom);
}

} // namespace mapgeometry
