#pragma once

// Programming > Write and the Upload button: runs the upload with the selection window for
// the choice and its options, the error list when the programming does not fit, and a busy
// window whose Cancel stops the upload at its next record.

#include <functional>

class QWidget;
class VantorCore;

// cancel, when given, holds a way to stop the run from elsewhere (the window closing) while
// it runs.
void runUpload(VantorCore& core, QWidget* parent, std::function<void()>* cancel = nullptr);
