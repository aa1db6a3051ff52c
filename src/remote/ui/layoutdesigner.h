#pragma once

// The panel's layout editor: while on, a click selects a control (Ctrl adds to the
// selection), dragging moves it, dragging its lower right corner resizes it, optionally on a
// grid; the selection can be lined up on its first control. The controls' own clicks are held
// back meanwhile.

#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

class QWidget;

class LayoutDesigner : public QObject {
  Q_OBJECT
public:
  static constexpr int kGrid = 8;
  static constexpr int kCorner = 8; // the corner that resizes, in pixels

  using ControlFinder = std::function<QWidget*(const QString& name)>;
  LayoutDesigner(QWidget* surface, QStringList names, ControlFinder find,
                 QObject* parent = nullptr);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  bool snapToGrid() const { return snap_; }
  void setSnapToGrid(bool on) { snap_ = on; }

  const QStringList& selection() const { return selection_; }
  void select(const QString& name, bool add = false);
  void clearSelection();

  // Moves or resizes a control as a drag would, snapped when snapping is on.
  void place(const QString& name, QRect rect);

  enum class Align { Lefts, Tops, Rights, Bottoms, Widths, Heights };
  // Lines the selection up on its first control.
  void align(Align how);

Q_SIGNALS:
  void selectionChanged(const QString& current); // empty when nothing is selected
  void geometryChanged(const QString& name, const QRect& rect);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QRect snapped(QRect rect) const;
  void repaintSelection();

  QWidget* surface_;
  QStringList names_;
  ControlFinder find_;
  QWidget* overlay_;
  bool enabled_ = false;
  bool snap_ = false;
  QStringList selection_;
  QString dragging_;
  bool resizing_ = false;
  QPoint pressedAt_;
  QRect startRect_;
};
