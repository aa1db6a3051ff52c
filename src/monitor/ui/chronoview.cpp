/*
 * Draws the hit time line in a scroll area. Horizontal position maps to time through originMs_ (a
 * local hour boundary) and scale_ (pixels per minute), and vertical position maps to the log's
 * rows. The constructor measures fonts and widens the range over every existing item. After that,
 * ChronoLog's rowAdded and itemAdded signals keep longestMs_, the time range and the scroll bars
 * in step. Each paint draws lanes, headings and ruler, each clipped to the dirty rect. Zooming
 * keeps the time under an anchor x in place, and a 30 second timer repaints the now line.
 */
#include "chronoview.h"

#include "monitor/chronolog.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
constexpr int kPad = 8;       // space around texts
constexpr int kLeftPad = 12;  // time area space before the first hour
constexpr int kRightPad = 40; // and after the last bar
constexpr int kLaneGap = 3;   // between a lane's edge and its bars
// A bar is at least this wide even when its hit lasted a moment, so short hits stay visible and
// can be pointed at; itemAt searches this far back in time for that reason.
constexpr int kMinBarWidth = 4;
// The heading column is clamped between these widths; longer system or group names are elided.
constexpr int kMinHeadingWidth = 120;
constexpr int kMaxHeadingWidth = 260;

// Blends each colour channel linearly: 0 gives a, 1 gives b, and 0.3 moves 30% of the way to b.
// The alpha is not blended, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double amountOfB) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * amountOfB),
                          float(a.greenF() + (b.greenF() - a.greenF()) * amountOfB),
                          float(a.blueF() + (b.blueF() - a.blueF()) * amountOfB));
}

// Tooltips treat text that looks like markup as rich text; radio texts must stay plain.
QString plainTip(const QString& text) {
  // white-space:pre keeps the newline between a row's system and group and stops the tip from
  // wrapping.
  return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// Truncates to the whole local hour, so 14:37:12 becomes 14:00:00 of the same local day.
qint64 hourAtOrBefore(qint64 ms) {
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
  return QDateTime(t.date(), QTime(t.time().hour(), 0)).toMSecsSinceEpoch();
}

// An elided text, or nothing when less than two letters of it would show.
QString fitted(const QFontMetrics& fm, const QString& text, int width) {
  const QString shown = fm.elidedText(text, Qt::ElideRight, width);
  // The elided text includes the ellipsis character, so "A…" (two characters) is dropped and "Ab…"
  // is kept. A text that fits whole is kept even if it is a single letter.
  return shown != text && shown.size() < 3 ? QString() : shown;
}

} // namespace

ChronoView::ChronoView(ChronoLog& log, QWidget* parent) : QAbstractScrollArea(parent), log_(log) {
  // StrongFocus lets the +, - and End keys reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Each paint fills its whole dirty area itself, so Qt does not need to clear the viewport first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Measured before the loop and before updateScrollBars, because the scroll ranges use
  // rowHeight_, rulerHeight_ and headingWidth_.
  measure();
  // longestMs_ gets one entry per row in row order, matching the row indexes that the log's
  // signals pass later.
  for (int r = 0; r < log_.rowCount(); ++r) {
    longestMs_.append(0);
    const auto& items = log_.row(r).items;
    for (const ChronoItem& item : items) {
      longestMs_[r] = std::max(longestMs_[r], item.start.msecsTo(item.end));
      include(item.start.toMSecsSinceEpoch(), item.end.toMSecsSinceEpoch());
    }
  }
  updateScrollBars();
  connect(&log_, &ChronoLog::rowAdded, this, &ChronoView::onRowAdded);
  connect(&log_, &ChronoLog::itemAdded, this, &ChronoView::onItemAdded);

  // Moves the "now" line along.
  tmrNow = new QTimer(this);
  // The whole viewport is repainted every 30 seconds; at the default 40 px per minute, the now
  // line moves 20 px each time.
  tmrNow->setInterval(30 * 1000);
  connect(tmrNow, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  tmrNow->start();
}

// --- Geometry --------------------------------------------------------------------------------

void ChronoView::measure() {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics fm(font());
  const QFontMetrics bfm(bold);
  // Room for two text lines (a bold system or channel, then a plain group or text), plus the lane
  // gap and 4 px above and below.
  rowHeight_ = bfm.height() + fm.height() + 2 * (kLaneGap + 4);
  rulerHeight_ = fm.height() + 16;
  headingNeeded_ = 0;
  // headingNeeded_ is the widest bold system or plain group over all rows. The padding is then
  // added and the result clamped: a 300 px name gives 316, clamped to 260, and the name is elided.
  for (int r = 0; r < log_.rowCount(); ++r)
    headingNeeded_ = std::max({headingNeeded_, bfm.horizontalAdvance(log_.row(r).system),
                               fm.horizontalAdvance(log_.row(r).group)});
  headingWidth_ = std::clamp(headingNeeded_ + 2 * kPad, kMinHeadingWidth, kMaxHeadingWidth);
}

QRect ChronoView::timeArea() const {
  const QRect all = viewport()->rect();
  // The part right of the headings and below the ruler; it is empty rather than negative on a tiny
  // viewport.
  return QRect(headingWidth_, rulerHeight_, std::max(0, all.width() - headingWidth_),
               std::max(0, all.height() - rulerHeight_));
}

double ChronoView::xOf(qint64 ms) const {
  // Maps a time to a viewport x. For example, 90 minutes after the origin at 40 px per minute,
  // with no scroll and 120 px headings, gives 120 + 12 + 3600 = 3732.
  return headingWidth_ + kLeftPad + double(ms - originMs_) * scale_ / kMinute -
         horizontalScrollBar()->value();
}

qint64 ChronoView::msAt(double x) const {
  // The inverse of xOf, rounded down to a millisecond.
  return originMs_ +
         qint64(std::floor((x - headingWidth_ - kLeftPad + horizontalScrollBar()->value()) *
                           kMinute / scale_));
}

int ChronoView::rowTop(int row) const {
  return rulerHeight_ + row * rowHeight_ - verticalScrollBar()->value();
}

int ChronoView::rowAt(int y) const {
  if (y < rulerHeight_)
    return -1;
  // Integer division picks the row whose band holds y; a y past the last row returns -1, as the
  // ruler does.
  const int row = (y - rulerHeight_ + verticalScrollBar()->value()) / rowHeight_;
  return row < log_.rowCount() ? row : -1;
}

std::pair<int, int> ChronoView::visibleRows(const QRect& area) const {
  // The area's top and bottom become row indexes. last is one past the row under the bottom edge
  // and is capped at the row count, and it never falls below first, so an empty range gives first
  // == last.
  const int offset = verticalScrollBar()->value() - rulerHeight_;
  const int first = std::max(0, (std::max(area.top(), rulerHeight_) + offset) / rowHeight_);
  const int last = std::min(log_.rowCount(), (area.bottom() + offset) / rowHeight_ + 1);
  return {first, std::max(first, last)};
}

std::pair<int, int> ChronoView::itemsBetween(int row, qint64 fromMs, qint64 toMs) const {
  const auto& items = log_.row(row).items;
  // Sorted by start: a bar that reaches fromMs started at most the row's longest bar before.
  const qint64 earliest = fromMs - longestMs_.value(row);
  // lower_bound finds the first bar starting at or after earliest, and upper_bound the first bar
  // starting after toMs. If the row's longest bar is 5 min, a view starting at 10:00 searches from
  // bars starting at 9:55, so a bar from 9:56 to 10:01 is kept.
  const auto first =
      std::lower_bound(items.begin(), items.end(), earliest, [](const ChronoItem& i, qint64 t) {
        return i.start.toMSecsSinceEpoch() < t;
      });
  const auto last = std::upper_bound(first, items.end(), toMs, [](qint64 t, const ChronoItem& i) {
    return t < i.start.toMSecsSinceEpoch();
  });
  return {int(first - items.begin()), int(last - items.begin())};
}

QRect ChronoView::itemRect(int row, int item) const {
  const ChronoItem& i = log_.row(row).items[item];
  // Far outside the view the coordinates are clamped, so they cannot overflow an int.
  const auto clampX = [](double x) { return int(std::clamp(x, -1e8, 1e8)); };
  const int left = clampX(std::floor(xOf(i.start.toMSecsSinceEpoch())));
  const int right = clampX(std::ceil(xOf(i.end.toMSecsSinceEpoch())));
  // The width is at least kMinBarWidth, so a bar whose start and end fall on the same pixel still
  // shows 4 px wide; kLaneGap stays free above and below.
  return QRect(left, rowTop(row) + kLaneGap, std::max(right - left, kMinBarWidth),
               rowHeight_ - 2 * kLaneGap);
}

const ChronoItem* ChronoView::itemAt(const QPoint& pos) const {
  if (!timeArea().contains(pos))
    return nullptr;
  const int row = rowAt(pos.y());
  if (row < 0)
    return nullptr;
  // The search reaches kMinBarWidth pixels left of the point, because a short bar drawn at minimum
  // width can cover pos while its times lie that far left; the +1 px covers the pixel itself.
  const auto [first, last] = itemsBetween(row, msAt(pos.x() - kMinBarWidth), msAt(pos.x() + 1));
  // Later bars are drawn over earlier ones.
  for (int n = last - 1; n >= first; --n)
    if (itemRect(row, n).contains(pos))
      return &log_.row(row).items[n];
  return nullptr;
}

// Minutes between ruler labels: the smallest step that leaves room for a label.
int ChronoView::labelStep() const {
  QFont bold = font();
  bold.setBold(true);
  // Room for a bold "00:00" plus padding on each side. With 50 px of room at 40 px per minute,
  // 1×40 is too small and 2×40 = 80 fits, so labels come every 2 minutes.
  const int room = QFontMetrics(bold).horizontalAdvance(QStringLiteral("00:00")) + 2 * kPad;
  for (int step : {1, 2, 5, 10, 15, 30, 60})
    if (step * scale_ >= room)
      return step;
  // At scales where even hourly labels would crowd, labels stay hourly.
  return 60;
}

// --- Range and scrolling --------------------------------------------------------------------

bool ChronoView::include(qint64 fromMs, qint64 toMs) {
  // The first range sets the origin to its hour and the end to its end; there is no earlier
  // content to shift, so the result is false.
  if (!hasOrigin_) {
    hasOrigin_ = true;
    originMs_ = hourAtOrBefore(fromMs);
    endMs_ = toMs;
    return false;
  }
  // The end only ever grows.
  endMs_ = std::max(endMs_, toMs);
  if (fromMs >= originMs_)
    return false;
  const qint64 origin = hourAtOrBefore(fromMs);
  // The number of pixels the existing content moves right when the origin moves back. Moving it
  // back 2 hours at 40 px per minute shifts 4800 px, so the scroll value grows by that much and
  // the same times stay in view.
  const int shift = int((originMs_ - origin) * scale_ / kMinute);
  originMs_ = origin;
  // The range must grow before the value is raised, or setValue would be clamped to the old
  // maximum.
  updateScrollBars();
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
  return true;
}

void ChronoView::updateScrollBars() {
  const QRect area = timeArea();
  // The content width covers the span from the origin to endMs_, plus padding. The scroll range is
  // whatever exceeds the time area, clamped so that it fits an int.
  const qint64 width = kLeftPad + (endMs_ - originMs_) * scale_ / kMinute + kRightPad;
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, int(std::clamp<qint64>(width - area.width(), 0, INT_MAX)));
  h->setPageStep(std::max(1, area.width()));
  // One arrow step scrolls one minute horizontally or one row vertically.
  h->setSingleStep(scale_);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, log_.rowCount() * rowHeight_ - area.height()));
  v->setPageStep(std::max(1, area.height()));
  v->setSingleStep(rowHeight_);
}

void ChronoView::setScale(int scale) {
  setScaleAround(scale, timeArea().center().x());
}

void ChronoView::setScaleAround(int scale, int anchorX) {
  // Clamped to 10 to 600 px per minute. If the clamped value equals the current scale, nothing
  // happens, so zooming at a limit neither scrolls nor repaints.
  scale = std::clamp(scale, kMinScale, kMaxScale);
  if (scale == scale_)
    return;
  // The time under anchorX is read before the scale changes. The new scroll value then puts xOf of
  // that time back at anchorX.
  const qint64 anchor = msAt(anchorX);
  scale_ = scale;
  updateScrollBars();
  // Without an origin there is no time to keep in place.
  if (hasOrigin_)
    horizontalScrollBar()->setValue(
        int(kLeftPad + (anchor - originMs_) * scale_ / kMinute - (anchorX - headingWidth_)));
  viewport()->update();
}

void ChronoView::scrollToNow() {
  const qint64 t = now().toMSecsSinceEpoch();
  // The range is widened to reach now first, so the scroll range extends far enough to show it.
  include(t, t);
  updateScrollBars();
  // Three quarters across, so the latest hits are in view with a little room after them.
  const int at = timeArea().width() * 3 / 4;
  // Sets the scroll value that makes xOf(t) equal the time area's left edge plus three quarters of
  // its width.
  horizontalScrollBar()->setValue(int(kLeftPad + (t - originMs_) * scale_ / kMinute - at));
  viewport()->update();
}

void ChronoView::scrollContentsBy(int, int) {
  // The headings and the ruler stay put, so the viewport cannot simply be shifted.
  viewport()->update();
}

void ChronoView::onRowAdded(int row) {
  // Inserted at the row's index so that later rows keep their own longest lengths.
  longestMs_.insert(row, 0);
  const ChronoRow& r = log_.row(row);
  QFont bold = font();
  bold.setBold(true);
  const int needed = std::max(QFontMetrics(bold).horizontalAdvance(r.system),
                              fontMetrics().horizontalAdvance(r.group));
  // The vertical range grows for the new row before any early return.
  updateScrollBars();
  if (needed > headingNeeded_) {
    const int before = headingWidth_;
    headingNeeded_ = needed;
    headingWidth_ = std::clamp(headingNeeded_ + 2 * kPad, kMinHeadingWidth, kMaxHeadingWidth);
    // Only a change of heading width moves the whole time area and needs a full repaint; otherwise
    // only the new row's band is redrawn.
    if (headingWidth_ != before) {
      updateScrollBars();
      viewport()->update();
      return;
    }
  }
  viewport()->update(0, rowTop(row), viewport()->width(), rowHeight_);
}

void ChronoView::onItemAdded(int row, int item) {
  const ChronoItem& i = log_.row(row).items[item];
  longestMs_[row] = std::max(longestMs_[row], i.start.msecsTo(i.end));
  QScrollBar* h = horizontalScrollBar();
  // While the newest end is in view the time line follows the hits as they come.
  const bool following = h->value() == h->maximum();
  const bool moved = include(i.start.toMSecsSinceEpoch(), i.end.toMSecsSinceEpoch());
  updateScrollBars();
  // following is compared against the range after it has grown. A view that was at the end is
  // moved to the new maximum. Otherwise, a moved origin needs a full repaint, and a plain hit
  // repaints just its bar, one pixel larger for the antialiased edge.
  if (following && h->value() != h->maximum())
    h->setValue(h->maximum()); // repaints everything
  else if (moved)
    viewport()->update();
  else
    viewport()->update(itemRect(row, item).adjusted(-1, -1, 1, 1));
}

// --- Events ----------------------------------------------------------------------------------

void ChronoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The time area's size sets the scroll ranges and page steps.
  updateScrollBars();
}

bool ChronoView::viewportEvent(QEvent* event) {
  // Only tooltips are handled here. A bar shows its hint and the heading column shows its row's
  // system and group; the rectangle passed to showText hides the tip when the mouse leaves it.
  if (event->type() != QEvent::ToolTip)
    return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QPoint pos = help->pos();
  if (const ChronoItem* item = itemAt(pos)) {
    const auto& items = log_.row(rowAt(pos.y())).items;
    // The item's index is its offset within the row's vector.
    QToolTip::showText(help->globalPos(), plainTip(item->hint), viewport(),
                       itemRect(rowAt(pos.y()), int(item - items.constData())));
    return true;
  }
  const int row = rowAt(pos.y());
  if (row >= 0 && pos.x() < headingWidth_) {
    const ChronoRow& r = log_.row(row);
    QToolTip::showText(help->globalPos(), plainTip(r.system + QLatin1Char('\n') + r.group),
                       viewport(), QRect(0, rowTop(row), headingWidth_, rowHeight_));
    return true;
  }
  QToolTip::hideText();
  // Over empty space the tip is hidden and the event ignored, but returning true keeps the base
  // class from handling it.
  event->ignore();
  return true;
}

void ChronoView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // Ctrl+wheel zooms around the time under the mouse.
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) {
    // Over the headings, the anchor is the time area's left edge.
    const int x = std::max(int(event->position().x()), headingWidth_);
    setScaleAround(scale_ + steps * kScaleStep, x);
  }
  event->accept();
}

void ChronoView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    zoomIn();
    break;
  case Qt::Key_Minus:
    zoomOut();
    break;
  case Qt::Key_End:
    scrollToNow();
    break;
  default:
    QAbstractScrollArea::keyPressEvent(event);
  }
}

void ChronoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Font and style changes alter text sizes, so row height, ruler height and heading width are
  // measured again; a palette change only needs a repaint.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    measure();
    updateScrollBars();
    viewport()->update();
  } else if (event->type() == QEvent::PaletteChange) {
    viewport()->update();
  }
}

// --- Painting --------------------------------------------------------------------------------

void ChronoView::paintEvent(QPaintEvent* event) {
  // With no hits yet, the range starts at now, so the ruler and the now line have an origin.
  if (!hasOrigin_) {
    const qint64 t = now().toMSecsSinceEpoch();
    include(t, t);
    updateScrollBars();
  }
  QPainter p(viewport());
  const QRect dirty = event->rect();
  paintLanes(p, dirty);
  paintHeadings(p, dirty);
  paintRuler(p, dirty);
}

void ChronoView::paintLanes(QPainter& p, const QRect& dirty) {
  // Everything below is clipped to the dirty part of the time area.
  const QRect area = timeArea() & dirty;
  if (area.isEmpty())
    return;
  const QPalette& pal = palette();
  p.save();
  p.setClipRect(area);
  p.fillRect(area, pal.color(QPalette::Base));
  // Odd rows get the alternate base colour, striping the lanes.
  const auto [first, last] = visibleRows(area);
  for (int r = first; r < last; ++r)
    if (r % 2 == 1)
      p.fillRect(QRect(area.left(), rowTop(r), area.width(), rowHeight_),
                 pal.color(QPalette::AlternateBase));

  // Grid lines at the ruler's labels, stronger at the hours.
  const qint64 fromMs = msAt(area.left());
  const qint64 toMs = msAt(area.right() + 1);
  // Adding the local UTC offset turns epoch minutes into local clock minutes, so lines fall on
  // local minutes and hours. One offset, taken at fromMs, serves the whole visible span.
  const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(fromMs).offsetFromUtc()) * 1000;
  const int step = labelStep();
  const QColor minorLine = mix(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.07);
  const QColor hourLine = mix(pal.color(QPalette::Base), pal.color(QPalette::Text), 0.16);
  // Starts at the last multiple of step at or before fromMs, so a line just left of the area is
  // still drawn.
  for (qint64 m = (fromMs + offset) / kMinute / step * step; m * kMinute - offset <= toMs;
       m += step) {
    const int x = int(std::floor(xOf(m * kMinute - offset)));
    // Local minutes divisible by 60 are whole hours and get the stronger line.
    p.fillRect(QRect(x, area.top(), 1, area.height()), m % 60 == 0 ? hourLine : minorLine);
  }

  p.setRenderHint(QPainter::Antialiasing);
  for (int r = first; r < last; ++r) {
    const auto [from, to] = itemsBetween(r, fromMs, toMs);
    const auto& items = log_.row(r).items;
    for (int n = from; n < to; ++n) {
      // itemsBetween can return bars that end before the view, so their rects are checked here.
      // headingWidth_ is passed as the time area's left edge, where the texts of a bar cut off on
      // the left are pinned.
      const QRect rect = itemRect(r, n);
      if (rect.intersects(area))
        paintBar(p, items[n], rect, headingWidth_);
    }
  }

  // Where the time line is now.
  const double nowX = xOf(now().toMSecsSinceEpoch());
  if (nowX >= area.left() && nowX <= area.right()) {
    QPen pen(pal.color(QPalette::Highlight), 1.5, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(nowX, area.top()), QPointF(nowX, area.bottom() + 1));
  }
  p.restore();
}

void ChronoView::paintBar(QPainter& p, const ChronoItem& item, const QRect& r, int timeLeft) {
  const QPalette& pal = palette();
  const QColor accent = pal.color(QPalette::Highlight);
  const QColor fill = mix(pal.color(QPalette::Base), accent, 0.3);
  QPainterPath path;
  // The half-pixel inset puts the 1 px outline on pixel centres so it draws sharp; the corners are
  // rounded with a 4 px radius.
  path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.fillPath(path, fill);
  p.setPen(QPen(accent, 1));
  p.drawPath(path);

  // The texts of a bar that starts left of the view stay readable at the view's edge.
  QRect inner = r.adjusted(6, 4, -4, -4);
  inner.setLeft(std::max(inner.left(), timeLeft + 6));
  // Below 8 px of inner width there is no room for text, so the bar stays bare.
  if (inner.width() < 8)
    return;
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics bfm(bold);
  const QString caption = fitted(bfm, item.channel, inner.width());
  // Without a caption, the second line is skipped too.
  if (caption.isEmpty())
    return;
  p.setFont(bold);
  p.setPen(pal.color(QPalette::Text));
  p.drawText(QRect(inner.left(), inner.top(), inner.width(), bfm.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  const QFontMetrics fm(font());
  const QString text = fitted(fm, item.text, inner.width());
  // The second line needs height for both lines; its colour is the text colour faded 30% towards
  // the fill.
  if (!text.isEmpty() && inner.height() >= bfm.height() + fm.height()) {
    p.setFont(font());
    p.setPen(mix(pal.color(QPalette::Text), fill, 0.3));
    p.drawText(QRect(inner.left(), inner.top() + bfm.height(), inner.width(), fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
}

void ChronoView::paintHeadings(QPainter& p, const QRect& dirty) {
  // The column below the ruler; space below the last row stays in the Window colour.
  const QRect column(0, rulerHeight_, headingWidth_, std::max(0, viewport()->height()));
  const QRect area = column & dirty;
  if (area.isEmpty())
    return;
  const QPalette& pal = palette();
  const QColor back = pal.color(QPalette::Window);
  const QColor ink = pal.color(QPalette::WindowText);
  p.save();
  p.setClipRect(area);
  p.fillRect(area, back);
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics bfm(bold);
  const QFontMetrics fm(font());
  const int width = headingWidth_ - 2 * kPad;
  const auto [first, last] = visibleRows(area);
  for (int r = first; r < last; ++r) {
    const ChronoRow& row = log_.row(r);
    const int top = rowTop(r);
    // The two text lines are centred together in the row.
    const int textTop = top + (rowHeight_ - bfm.height() - fm.height()) / 2;
    p.setFont(bold);
    p.setPen(ink);
    p.drawText(QRect(kPad, textTop, width, bfm.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               bfm.elidedText(row.system, Qt::ElideRight, width));
    p.setFont(font());
    p.setPen(mix(ink, back, 0.3));
    p.drawText(QRect(kPad, textTop + bfm.height(), width, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(row.group, Qt::ElideRight, width));
    // A faint divider along the bottom of each row.
    p.fillRect(QRect(0, top + rowHeight_ - 1, headingWidth_, 1), mix(back, ink, 0.1));
  }
  // The column's right border, drawn over the whole dirty height.
  p.fillRect(QRect(headingWidth_ - 1, area.top(), 1, area.height()), mix(back, ink, 0.25));
  p.restore();
}

void ChronoView::paintRuler(QPainter& p, const QRect& dirty) {
  const QRect band(0, 0, viewport()->width(), rulerHeight_);
  if (!band.intersects(dirty))
    return;
  const QPalette& pal = palette();
  const QColor back = pal.color(QPalette::Window);
  const QColor ink = pal.color(QPalette::WindowText);
  const QColor line = mix(back, ink, 0.25);
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics fm(font());
  p.save();
  p.fillRect(band & dirty, back);

  const QRect times(headingWidth_, 0, std::max(0, band.width() - headingWidth_), rulerHeight_);
  p.setClipRect(times & dirty);
  const qint64 fromMs = msAt(times.left() - 80); // labels start right of their tick
  const qint64 toMs = msAt(times.right() + 1);
  const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(fromMs).offsetFromUtc()) * 1000;
  const int step = labelStep();
  const int bottom = rulerHeight_ - 1;
  // This walks local minutes the same way as the grid lines, but every minute: ticks are 10 px at
  // hours, 7 px at labels and 4 px otherwise.
  for (qint64 m = (fromMs + offset) / kMinute; m * kMinute - offset <= toMs; ++m) {
    const int x = int(std::floor(xOf(m * kMinute - offset)));
    const bool hour = m % 60 == 0;
    const bool labelled = m % step == 0;
    const int tick = hour ? 10 : labelled ? 7 : 4;
    p.fillRect(QRect(x, bottom - tick, 1, tick), hour ? ink : line);
    if (!labelled)
      continue;
    // m % 1440 is the minute of the local day, so 870 becomes 14:30.
    const QString label =
        QTime(0, 0).addSecs(int(m % (24 * 60)) * 60).toString(QStringLiteral("hh:mm"));
    p.setFont(hour ? bold : font());
    p.setPen(hour ? ink : mix(ink, back, 0.3));
    // The label is drawn 4 px right of its tick in a wide box, clipped to the time part of the
    // ruler.
    p.drawText(QRect(x + 4, 3, 200, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
  }
  const double nowX = xOf(now().toMSecsSinceEpoch());
  if (nowX >= times.left() && nowX <= times.right()) {
    // A small triangle pointing down at the now line's x, drawn only when that x is inside the
    // ruler's time part.
    QPainterPath marker;
    marker.moveTo(nowX - 5, bottom - 6);
    marker.lineTo(nowX + 5, bottom - 6);
    marker.lineTo(nowX, bottom + 1);
    marker.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(marker, pal.color(QPalette::Highlight));
  }

  // The corner names the day at the left edge, which the ruler's times do not show.
  p.setClipRect(band & dirty);
  const QDate day = QDateTime::fromMSecsSinceEpoch(msAt(times.left())).date();
  p.setFont(bold);
  p.setPen(ink);
  // The longest form of the day that fits the heading column.
  const QFontMetrics boldMetrics(bold);
  const int room = headingWidth_ - 2 * kPad;
  QString dayText;
  for (const char* form : {"ddd d MMM yyyy", "d MMM yyyy", "d MMM"}) {
    dayText = day.toString(QLatin1String(form));
    // If no form fits, the shortest form stays and drawText clips it to the room.
    if (boldMetrics.horizontalAdvance(dayText) <= room)
      break;
  }
  p.drawText(QRect(kPad, 3, room, fm.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, dayText);
  // Borders to the right of the corner and along the bottom of the ruler.
  p.fillRect(QRect(headingWidth_ - 1, 0, 1, rulerHeight_), line);
  p.fillRect(QRect(0, bottom, band.width(), 1), line);
  p.restore();
}
