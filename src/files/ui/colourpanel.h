#pragma once

// A small panel that shows one colour and reports a click. It paints the colour itself,
// so no style or theme can draw the page background over it.

#include <QColor>
#include <QFrame>

class ColourPanel : public QFrame {
  Q_OBJECT
public:
  explicit ColourPanel(QWidget* parent = nullptr);

  QColor colour() const { return colour_; }
  void setColour(const QColor& colour);
  QSize sizeHint() const override { return {64, 24}; }

Q_SIGNALS:
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QColor colour_ = Qt::black;
};
