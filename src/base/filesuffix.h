#pragma once

// A file name typed without a suffix gets the one its file type's filter names, so the file
// shows up again in the Open dialog's list ("mine" saved as "Vantor files (*.vtr)" becomes
// "mine.vtr").

#include <QString>

// filter: the chosen filter ("Vantor files (*.vtr *.VTR)") or a list of them joined by ";;",
// whose first is taken. A name that has a suffix, or a filter without one ("*"), stays as
// it is.
QString withFilterSuffix(const QString& path, const QString& filter);
