#include "app/ui/appicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage vantorIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything below is laid out on a 64-unit square.
  p.scale(size / 64.0, size / 64.0);

  // The scanner's body: a dark rounded case.
  QLinearGradient body(0, 4, 0, 60);
  body.setColorAt(0, QColor(0x2b, 0x3a, 0x55));
  body.setColorAt(1, QColor(0x14, 0x1c, 0x2b));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawRoundedRect(QRectF(4, 4, 56, 56), 11, 11);

  // Its display: an amber panel with a signal bar graph.
  p.setBrush(QColor(0xf2, 0xa9, 0x3b));
  p.drawRoundedRect(QRectF(11, 36, 42, 16), 3, 3);
  p.setBrush(QColor(0x3a, 0x26, 0x08));
  const qreal heights[] = {3, 5, 7, 9, 11};
  for (int i = 0; i < 5; ++i)
    p.drawRect(QRectF(15 + i * 7, 49 - heights[i], 4.5, heights[i]));

  // Radio waves spreading from the antenna tip.
  const QPointF tip(32, 26);
  p.setBrush(QColor(0x8f, 0xd3, 0xff));
  p.drawEllipse(tip, 3.2, 3.2);
  p.setBrush(Qt::NoBrush);
  for (int ring = 1; ring <= 3; ++ring) {
    const qreal r = 3.2 + ring * 5.5;
    QPen pen(QColor(0x8f, 0xd3, 0xff, 255 - ring * 50), 2.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF box(tip.x() - r, tip.y() - r, 2 * r, 2 * r);
    p.drawArc(box, 35 * 16, 110 * 16);
  }
  p.end();
  return image;
}

QIcon vantorIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(vantorIconImage(size)));
  return icon;
}
