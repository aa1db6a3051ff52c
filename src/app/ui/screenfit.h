#pragma once

// Window sizes that fit the screen the window is on: a window asks for the size it would
// like and gets no more than the screen has room for.

#include <QSize>

class QWidget;

// wanted, made smaller where the screen's free area (less room for the frame) is smaller.
QSize sizeOnScreen(const QWidget* window, QSize wanted);

// Resizes window to sizeOnScreen(window, wanted).
void resizeToFit(QWidget* window, QSize wanted);
