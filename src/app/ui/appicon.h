#pragma once

// Vantor's icon, drawn in code so that every size is sharp: the window icon and the PNG files
// of the desktop's icon theme come from the same drawing.

#include <QIcon>
#include <QImage>

// The icon drawn on a transparent square of size pixels.
QImage vantorIconImage(int size);

// The icon at the sizes desktops ask for.
QIcon vantorIcon();
