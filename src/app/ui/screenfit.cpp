#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// What the window manager's frame and a panel usually take.
constexpr int kFrameRoom = 48;

} // namespace

QSize sizeOnScreen(const QWidget* window, QSize wanted) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return wanted;
  const QSize room = screen->availableSize() - QSize(kFrameRoom / 2, kFrameRoom);
  return wanted.boundedTo(room);
}

void resizeToFit(QWidget* window, QSize wanted) {
  window->resize(sizeOnScreen(window, wanted));
}
