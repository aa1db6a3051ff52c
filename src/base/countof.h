#pragma once

// "1 site", "2 sites": a count with its noun in the right number.

#include <QString>

inline QString countOf(qsizetype n, QLatin1String one, QLatin1String many) {
  return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}
