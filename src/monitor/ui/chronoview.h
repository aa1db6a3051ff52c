#pragma once

// The hit time line: a heading column with each row's system and group at the left, time
// running to the right under an hour and minute ruler, and one rounded bar per hit in its
// row's lane. Painting visits only the visible rows and, in each, only the bars in the
// visible time range (found by binary search), so it stays quick with many thousand bars.
// Radio texts are drawn and shown as plain text.

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QVector>
#include <functional>
#include <utility>

class ChronoLog;
struct ChronoItem;
class QPainter;
class QTimer;

class ChronoView : public QAbstractScrollArea {
  Q_OBJECT
public:
  static constexpr int kDefaultScale = 40;
  static constexpr int kMinScale = 10;
  static constexpr int kMaxScale = 600;
  static constexpr int kScaleStep = 10;

  explicit ChronoView(ChronoLog& log, QWidget* parent = nullptr);

  // Pixels per minute.
  int scale() const { return scale_; }
  void setScale(int scale);
  void zoomIn() { setScale(scale_ + kScaleStep); }
  void zoomOut() { setScale(scale_ - kScaleStep); }
  // Scrolls so that the current time is in view, towards the right of it.
  void scrollToNow();

  // The bar drawn at a viewport position (the top one where bars overlap), or nullptr.
  const ChronoItem* itemAt(const QPoint& pos) const;
  // Where the bar is drawn, in viewport coordinates.
  QRect itemRect(int row, int item) const;

  // The clock of scrollToNow() and the "now" line.
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void onRowAdded(int row);
  void onItemAdded(int row, int item);
  void measure();
  void updateScrollBars();
  // Widens the time range to cover [fromMs, toMs]; true when everything moved right.
  bool include(qint64 fromMs, qint64 toMs);
  void setScaleAround(int scale, int anchorX);

  QRect timeArea() const;
  double xOf(qint64 ms) const;
  qint64 msAt(double x) const;
  int rowTop(int row) const;
  int rowAt(int y) const;
  std::pair<int, int> visibleRows(const QRect& area) const;
  // The bars of a row that may overlap [fromMs, toMs]: [first, last).
  std::pair<int, int> itemsBetween(int row, qint64 fromMs, qint64 toMs) const;
  int labelStep() const;

  void paintLanes(QPainter& p, const QRect& dirty);
  void paintBar(QPainter& p, const ChronoItem& item, const QRect& r, int timeLeft);
  void paintHeadings(QPainter& p, const QRect& dirty);
  void paintRuler(QPainter& p, const QRect& dirty);

  ChronoLog& log_;
  int scale_ = kDefaultScale;
  bool hasOrigin_ = false;
  qint64 originMs_ = 0;       // an hour boundary at or before the first bar
  qint64 endMs_ = 0;          // the latest bar end
  QVector<qint64> longestMs_; // each row's longest bar, to bound the search back in time
  int headingWidth_ = 0;
  int headingNeeded_ = 0;
  int rowHeight_ = 0;
  int rulerHeight_ = 0;
  QTimer* tmrNow = nullptr;
};
