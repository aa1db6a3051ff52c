/*
 * Draws a map from web tiles inside a widget and keeps the view's centre as a world pixel at the
 * current zoom. On each paint, paintEvent works out which tiles cover the widget, draws the ones
 * it already holds and passes the rest to fetch. fetch marks each requested tile in pending_ so
 * that repeated paints do not send it again. tileArrived then moves the decoded image into tiles_
 * and repaints. The mouse, wheel and key handlers only change centre_ or zoom_ and call update; a
 * click without a drag reports the position under the pointer as "lat:lon" text.
 */
#include "tilemapwidget.h"

#include "files/settings.h"
#include "vantorversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

using namespace mapgeometry;

namespace {

// Joins zoom, x and y with slashes, so zoom 12, x 655, y 1583 gives "12/655/1583". The same key is
// used in tiles_ and pending_, so a tile that is drawn or still on its way is not asked for again.
QString key(const Tile& t) {
  return QStringLiteral("%1/%2/%3").arg(t.zoom).arg(t.x).arg(t.y);
}

// A click moves less than this; more is a drag.
constexpr int kClickSlack = 4;
// Geocoder answers and tiles larger than this are not read.
constexpr qint64 kReplyLimit = 4 * 1024 * 1024;

} // namespace

// The tile cache goes in a "tiles" folder under the platform's writable cache location.
std::unique_ptr<MapView> TileMapWidget::fromSettings(const Settings& settings) {
  const MapSettings map = settings.map();
  return std::make_unique<TileMapWidget>(
      map.tileUrl, map.geocoderUrl,
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles"));
}

QString TileMapWidget::userAgent() {
  return QStringLiteral("Vantor/") + QLatin1String(kVantorVersion) +
         QStringLiteral(" (scanner programming; Qt network)");
}

// The network manager and the disk cache are children of the widget and are deleted with it. The
// cache holds up to 100 MiB, and the PreferCache requests in fetch use it before the network.
TileMapWidget::TileMapWidget(const QString& tileUrl, const QString& geocoderUrl,
                             const QString& cacheFolder, QWidget* parent)
    : QWidget(parent), network_(new QNetworkAccessManager(this)), tileUrl_(tileUrl),
      geocoderUrl_(geocoderUrl) {
  setObjectName(QStringLiteral("mapView"));
  setMinimumSize(320, 240);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(tr("Drag to move, the wheel or + and - to zoom, click to place the point"));
  auto* cache = new QNetworkDiskCache(this);
  cache->setCacheDirectory(cacheFolder);
  cache->setMaximumCacheSize(100 * 1024 * 1024);
  network_->setCache(cache);
  // centre_ is in pixels of zoom_, so the start position at latitude and longitude zero is
  // converted at the starting zoom of 12.
  centreOn({0.0, 0.0});
}

Position TileMapWidget::centre() const {
  return toPosition(centre_, zoom_);
}

void TileMapWidget::centreOn(const Position& position) {
  centre_ = toPixel(position, zoom_);
  update();
}

// centre_ is a pixel of the current zoom and would point somewhere else after a zoom change. So
// the geographic centre is read at the old zoom and converted again at the new one, which is
// clamped to kMinZoom..kMaxZoom.
void TileMapWidget::setZoom(int zoom) {
  const Position keep = centre();
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  centreOn(keep);
}

// Adds the point's offset from the widget's middle to centre_. In a 400x300 widget the point
// (250,150) is 50 pixels right of the middle, so the world pixel is centre_ + (50,0).
Position TileMapWidget::positionAt(const QPoint& point) const {
  const QPointF world = centre_ + QPointF(point) - QPointF(width() / 2.0, height() / 2.0);
  return toPosition(world, zoom_);
}

void TileMapWidget::createMapMarker(double latitude, double longitude, const QString& label) {
  marker_ = Marker{{latitude, longitude}, label};
  centreOn(marker_->position);
}

void TileMapWidget::clearMap() {
  marker_.reset();
  update();
}

void TileMapWidget::setRange(double metres) {
  // A range that is not finite or not positive becomes 0, and paintEvent draws no circle for 0.
  rangeMetres_ = std::isfinite(metres) && metres > 0 ? metres : 0.0;
  update();
}

// Each placeholder is replaced by its number, so "/{z}/{x}/{y}.png" for zoom 12, x 655, y 1583
// becomes "/12/655/1583.png".
QString TileMapWidget::tileAddress(const Tile& t) const {
  QString url = tileUrl_;
  url.replace(QLatin1String("{z}"), QString::number(t.zoom))
      .replace(QLatin1String("{x}"), QString::number(t.x))
      .replace(QLatin1String("{y}"), QString::number(t.y));
  return url;
}

void TileMapWidget::fetch(const Tile& t) {
  const QString k = key(t);
  if (tiles_.contains(k) || pending_.contains(k))
    return;
  const QUrl url(tileAddress(t));
  // An address that is invalid or has no scheme is neither sent nor marked pending. It is checked
  // again on every paint that needs the tile.
  if (!url.isValid() || url.scheme().isEmpty())
    return;
  pending_.insert(k);
  // Records the address of each request sent, in order.
  requested_ << url.toString();
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  QNetworkReply* reply = network_->get(request);
  // The lambda keeps its own copy of the key, so each reply is matched to its tile even after
  // fetch returns.
  connect(reply, &QNetworkReply::finished, this, [this, reply, k] { tileArrived(reply, k); });
}

void TileMapWidget::tileArrived(QNetworkReply* reply, const QString& k) {
  reply->deleteLater();
  // pending_ is cleared whatever the outcome, so a tile that failed or could not be decoded is
  // asked for again on a later paint. At most kReplyLimit bytes are decoded.
  pending_.remove(k);
  if (reply->error() != QNetworkReply::NoError)
    return;
  QPixmap tile;
  if (tile.loadFromData(reply->read(kReplyLimit))) {
    tiles_.insert(k, tile);
    update();
  }
}

void TileMapWidget::findAddress(const QString& address) {
  QString url = geocoderUrl_;
  // The query is trimmed and percent-encoded before it replaces "{query}", so "  Main St " becomes
  // "Main%20St".
  url.replace(QLatin1String("{query}"),
              QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed())));
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
  QNetworkReply* reply = network_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply] { geocoded(reply); });
}

void TileMapWidget::geocoded(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) {
    report(tr("The address search failed: %1").arg(reply->errorString()));
    return;
  }
  // Expects a JSON array of objects with string "lat" and "lon" values and uses only the first
  // object. A reply that is not an array, or is an empty one, gives an empty object.
  const QJsonArray found = QJsonDocument::fromJson(reply->read(kReplyLimit)).array();
  const QJsonObject first = found.isEmpty() ? QJsonObject() : found.first().toObject();
  // The two values are joined with a colon, the same "lat:lon" form a click reports. The address
  // is treated as not found when parseReport returns nothing.
  const std::optional<Position> p =
      parseReport(first.value(QLatin1String("lat")).toString() + QLatin1Char(':') +
                  first.value(QLatin1String("lon")).toString());
  if (!p) {
    report(tr("The address was not found."));
    return;
  }
  createMapMarker(p->latitude, p->longitude, first.value(QLatin1String("display_name")).toString());
}

void TileMapWidget::report(const QString& text) {
  // Without a problem callback, messages are dropped.
  if (problem)
    problem(text);
}

void TileMapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xe8, 0xe4, 0xdc));
  const QPointF origin = centre_ - QPointF(width() / 2.0, height() / 2.0);
  // The number of tiles across the world at this zoom, for example 4096 at zoom 12.
  const int count = 1 << zoom_;
  const QList<Tile> tiles = tilesFor(centre_, zoom_, width(), height());
  // The view can reach past the world's left or right edge, so this column can be negative or
  // count or more.
  const int firstColumn = int(std::floor(origin.x() / kTileSize));
  for (const Tile& t : tiles) {
    // The column on screen: the first one the view needs, then to the right (the x of the
    // tile itself wraps).
    int column = firstColumn;
    // The double modulo maps negative columns into 0..count-1. With count 4 and firstColumn -1,
    // (-1 % 4 + 4) % 4 is 3, so tile x 3 is drawn in column -1, to the left of tile 0.
    while (((column % count) + count) % count != t.x)
      ++column;
    const QPointF at = QPointF(column * kTileSize, t.y * kTileSize) - origin;
    // A missing tile is drawn as background for now. Its arrival calls update, which repaints it.
    const auto found = tiles_.constFind(key(t));
    if (found != tiles_.constEnd())
      p.drawPixmap(at, *found);
    else
      fetch(t);
  }
  if (marker_) {
    const QPointF at = toPixel(marker_->position, zoom_) - origin;
    p.setRenderHint(QPainter::Antialiasing);
    if (rangeMetres_ > 0) {
      // Converts metres to pixels at the marker's latitude and zoom: 1000 m at 10 m per pixel
      // gives a 100-pixel radius.
      const double radius = rangeMetres_ / metresPerPixel(marker_->position.latitude, zoom_);
      p.setPen(QPen(QColor(200, 40, 40), 2));
      p.setBrush(QColor(200, 40, 40, 40));
      p.drawEllipse(at, radius, radius);
    }
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(at, 7, 7);
    if (!marker_->label.isEmpty()) {
      p.setPen(Qt::black);
      p.drawText(at + QPointF(10, -10), marker_->label);
    }
  }
  // The tile services ask for their data to be credited.
  const QString credit = tr("Map data \u00a9 OpenStreetMap contributors");
  // The text box gets 4 pixels of padding at the sides and 2 at the top and bottom, and is placed
  // in the bottom-right corner.
  const QRect box = p.fontMetrics().boundingRect(credit).adjusted(-4, -2, 4, 2);
  const QRect placed(rect().bottomRight() - QPoint(box.width(), box.height()), box.size());
  p.fillRect(placed, QColor(255, 255, 255, 200));
  p.setPen(Qt::black);
  p.drawText(placed, Qt::AlignCenter, credit);
}

void TileMapWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  // Only records where the press happened and the centre at that moment. Whether it is a click or
  // a drag is decided by later moves.
  pressedAt_ = event->position().toPoint();
  centreAtPress_ = centre_;
  dragging_ = false;
}

void TileMapWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton))
    return;
  const QPoint moved = event->position().toPoint() - pressedAt_;
  // Nothing moves until the pointer has travelled kClickSlack pixels by Manhattan distance; a move
  // of (2,1) is 3, which still counts as a click. Once dragging starts, it continues even if the
  // pointer comes back within the slack.
  if (!dragging_ && moved.manhattanLength() < kClickSlack)
    return;
  dragging_ = true;
  // The centre moves opposite to the pointer, measured from the centre at the press, so the map
  // follows the pointer.
  centre_ = centreAtPress_ - QPointF(moved);
  update();
}

void TileMapWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  // Releasing after a drag only ends the drag and reports no position.
  if (dragging_) {
    dragging_ = false;
    return;
  }
  const Position at = positionAt(event->position().toPoint());
  // The C locale makes the decimal separator a point whatever the user's locale, and six decimals
  // are kept, as in "51.500000:-0.120000".
  if (positionReported)
    positionReported(QLocale::c().toString(at.latitude, 'f', 6) + QLatin1Char(':') +
                     QLocale::c().toString(at.longitude, 'f', 6));
}

void TileMapWidget::wheelEvent(QWheelEvent* event) {
  // Only the sign of the vertical delta counts, so each wheel event moves one zoom level whatever
  // its size.
  const int step = event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0;
  if (step == 0)
    return;
  // The place under the pointer stays under it.
  const QPoint at = event->position().toPoint();
  const Position held = positionAt(at);
  zoom_ = std::clamp(zoom_ + step, kMinZoom, kMaxZoom);
  // Puts the held position's pixel at the new zoom back under the pointer. With the pointer 100
  // pixels right of the middle and that pixel at P, the centre becomes P - (100,0).
  centre_ = toPixel(held, zoom_) - (QPointF(at) - QPointF(width() / 2.0, height() / 2.0));
  update();
}

void TileMapWidget::keyPressEvent(QKeyEvent* event) {
  // The arrow keys move the centre 64 pixels at the current zoom. Keys not handled here go to
  // QWidget.
  constexpr int kStep = 64;
  switch (event->key()) {
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    setZoom(zoom_ + 1);
    return;
  case Qt::Key_Minus:
    setZoom(zoom_ - 1);
    return;
  case Qt::Key_Left:
    centre_.rx() -= kStep;
    break;
  case Qt::Key_Right:
    centre_.rx() += kStep;
    break;
  case Qt::Key_Up:
    centre_.ry() -= kStep;
    break;
  case Qt::Key_Down:
    centre_.ry() += kStep;
    break;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
  update();
}
