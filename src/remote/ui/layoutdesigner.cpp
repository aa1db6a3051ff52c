/*
 * Turns a surface full of named controls into a drag-and-drop editor. When enabled, LayoutDesigner
 * installs itself as an event filter on the surface and on each control that find_ resolves. On a
 * press it selects the control by objectName; on a drag it moves or resizes the control by the
 * mouse's travel from the press point through place, which snaps the rectangle and emits
 * geometryChanged. A transparent overlay child of the surface draws the selection on top, asking
 * the designer for the current rectangles at each paint.
 */
#include "layoutdesigner.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Frames the selected controls above everything, letting the mouse through.
class SelectionOverlay : public QWidget {
public:
  // The overlay keeps no rectangles of its own; it calls rects at paint time, so it always draws
  // the current geometry.
  SelectionOverlay(QWidget* surface, std::function<QList<QRect>()> rects)
      : QWidget(surface), rects_(std::move(rects)) {
    // Mouse events pass through to the controls beneath, where the designer's filter sees them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    bool first = true;
    // The first selected control, the one align uses as its reference, is drawn red and the rest
    // dark red; a 6x6 square marks the corner that resizes.
    for (const QRect& r : rects_()) {
      p.setPen(QPen(first ? Qt::red : Qt::darkRed, 2, Qt::DashLine));
      p.drawRect(r.adjusted(-1, -1, 0, 0));
      p.fillRect(QRect(r.bottomRight() - QPoint(5, 5), QSize(6, 6)), Qt::red);
      first = false;
    }
  }

private:
  std::function<QList<QRect>()> rects_;
};

// Rounds to the nearest multiple of grid for non-negative values: snap(13, 8) is (17 / 8) * 8 =
// 16, and snap(11, 8) is 8.
int snap(int v, int grid) {
  return ((v + grid / 2) / grid) * grid;
}

} // namespace

LayoutDesigner::LayoutDesigner(QWidget* surface, QStringList names, ControlFinder find,
                               QObject* parent)
    : QObject(parent), surface_(surface), names_(std::move(names)), find_(std::move(find)) {
  // Controls that find_ no longer resolves are skipped at paint time.
  overlay_ = new SelectionOverlay(surface, [this] {
    QList<QRect> out;
    for (const QString& n : std::as_const(selection_))
      if (QWidget* w = find_(n))
        out << w->geometry();
    return out;
  });
  overlay_->hide();
}

// Filters are added to or removed from every named control and the surface together, and the
// selection is cleared either way.
void LayoutDesigner::setEnabled(bool on) {
  if (enabled_ == on)
    return;
  enabled_ = on;
  for (const QString& n : std::as_const(names_))
    if (QWidget* w = find_(n)) {
      if (on)
        w->installEventFilter(this);
      else
        w->removeEventFilter(this);
    }
  if (on)
    surface_->installEventFilter(this);
  else
    surface_->removeEventFilter(this);
  clearSelection();
  overlay_->setVisible(on);
  repaintSelection();
}

// Names outside the editable list are ignored. With add the name toggles: select A, then add B
// gives [A, B] and emits A; adding A again leaves [B] and emits B. Without add the selection
// becomes just that name.
void LayoutDesigner::select(const QString& name, bool add) {
  if (!names_.contains(name))
    return;
  if (!add)
    selection_.clear();
  if (add && selection_.contains(name))
    selection_.removeAll(name);
  else
    selection_ << name;
  repaintSelection();
  Q_EMIT selectionChanged(selection_.value(0));
}

void LayoutDesigner::clearSelection() {
  selection_.clear();
  repaintSelection();
  Q_EMIT selectionChanged(QString());
}

// With kGrid 8, (13, 3, 30, 5) becomes (16, 0, 32, 8), because a size never rounds below one grid
// step.
QRect LayoutDesigner::snapped(QRect r) const {
  if (!snap_)
    return r;
  r.moveTopLeft(QPoint(snap(r.left(), kGrid), snap(r.top(), kGrid)));
  r.setSize(QSize(qMax(kGrid, snap(r.width(), kGrid)), qMax(kGrid, snap(r.height(), kGrid))));
  return r;
}

void LayoutDesigner::place(const QString& name, QRect rect) {
  QWidget* w = find_(name);
  if (!w)
    return;
  // Normalising first turns a drag past the top-left corner into a positive size; width and height
  // are then held to at least 1 when snapping is off.
  rect = snapped(rect.normalized());
  rect.setWidth(qMax(1, rect.width()));
  rect.setHeight(qMax(1, rect.height()));
  w->setGeometry(rect);
  repaintSelection();
  Q_EMIT geometryChanged(name, rect);
}

// Needs at least two selected controls; the first is the reference and is not moved. Rights and
// Bottoms move the rectangle and keep its size, and no snapping is applied.
void LayoutDesigner::align(Align how) {
  if (selection_.size() < 2)
    return;
  QWidget* first = find_(selection_.first());
  if (!first)
    return;
  const QRect f = first->geometry();
  for (const QString& n : selection_.mid(1)) {
    QWidget* w = find_(n);
    if (!w)
      continue;
    QRect r = w->geometry();
    switch (how) {
    case Align::Lefts:
      r.moveLeft(f.left());
      break;
    case Align::Tops:
      r.moveTop(f.top());
      break;
    case Align::Rights:
      r.moveRight(f.right());
      break;
    case Align::Bottoms:
      r.moveBottom(f.bottom());
      break;
    case Align::Widths:
      r.setWidth(f.width());
      break;
    case Align::Heights:
      r.setHeight(f.height());
      break;
    }
    w->setGeometry(r);
    Q_EMIT geometryChanged(n, r);
  }
  repaintSelection();
}

void LayoutDesigner::repaintSelection() {
  // Fitting and raising the overlay each time keeps it over the whole surface and above any
  // control shown or raised since.
  overlay_->setGeometry(surface_->rect());
  overlay_->raise();
  overlay_->update();
}

bool LayoutDesigner::eventFilter(QObject* watched, QEvent* event) {
  if (!enabled_)
    return false;
  // Controls are identified by objectName, so select ignores a click on a control whose objectName
  // is not in the names list.
  auto* widget = qobject_cast<QWidget*>(watched);
  const QString name = widget && widget != surface_ ? widget->objectName() : QString();
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton)
      return widget != surface_;
    if (name.isEmpty()) {
      clearSelection();
      return false;
    }
    select(name, e->modifiers() & Qt::ControlModifier);
    dragging_ = name;
    pressedAt_ = e->globalPosition().toPoint();
    startRect_ = widget->geometry();
    const QPoint local = e->position().toPoint();
    // A press within kCorner pixels of the lower right starts a resize: on an 80x24 control, (75,
    // 20) resizes and (70, 20) moves.
    resizing_ = local.x() >= widget->width() - kCorner && local.y() >= widget->height() - kCorner;
    return true;
  }
  case QEvent::MouseMove: {
    auto* e = static_cast<QMouseEvent*>(event);
    // Moves with no drag in progress, or after the left button is released, only follow the rule
    // that swallows events on controls.
    if (dragging_.isEmpty() || !(e->buttons() & Qt::LeftButton))
      return widget != surface_;
    // Uses global positions so the delta stays correct while the control moves under the mouse.
    const QPoint delta = e->globalPosition().toPoint() - pressedAt_;
    QRect r = startRect_;
    if (resizing_)
      r.setSize(QSize(startRect_.width() + delta.x(), startRect_.height() + delta.y()));
    else
      r.translate(delta);
    place(dragging_, r);
    return true;
  }
  case QEvent::MouseButtonRelease:
    dragging_.clear();
    return widget != surface_;
  case QEvent::MouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Wheel:
    // Keyboard, wheel and double-click events are held back from controls so they cannot act while
    // editing.
    return widget != surface_;
  case QEvent::Resize:
    if (widget == surface_)
      repaintSelection();
    return false;
  default:
    return false;
  }
}
