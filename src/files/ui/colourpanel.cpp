/*
 * A framed, focusable widget that fills its contents with one colour and emits clicked when the
 * left button is released over it, or when Space, Return or Enter is pressed. A highlight ring is
 * drawn while it has focus.
 */
#include "colourpanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColourPanel::ColourPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(48, 22);
}

void ColourPanel::setColour(const QColor& colour) {
  // An unchanged colour returns early, so there is no repaint or tooltip reset.
  if (colour_ == colour)
    return;
  colour_ = colour;
  setToolTip(colour.name().toUpper());
  update();
}

void ColourPanel::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(contentsRect(), colour_);
  }
  QFrame::paintEvent(event);
  // The focus ring is drawn last so that it sits above the frame. The rectangle is inset to keep
  // the 2-pixel pen inside the widget.
  if (hasFocus()) {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void ColourPanel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the panel does not count, so dragging off the panel cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Q_EMIT clicked();
  QFrame::mouseReleaseEvent(event);
}

void ColourPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    Q_EMIT clicked();
    return;
  }
  QFrame::keyPressEvent(event);
}
