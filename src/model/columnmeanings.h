#pragma once

// What the grids' short column titles mean, for their tooltips.

#include <QString>

// The explanation of a column titled title ("T/O", "AlertV", ...); empty for titles that
// say it themselves.
QString columnMeaning(const QString& title);
