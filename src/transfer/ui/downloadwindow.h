#pragma once

// Programming > Read and the Download button: runs the download with the selection window
// for the choice and a busy window whose Cancel ends the download cleanly.

#include <functional>

class QWidget;
class VantorCore;

// cancel, when given, holds a way to stop the run from elsewhere (the window closing) while
// it runs.
void runDownload(VantorCore& core, QWidget* parent, std::function<void()>* cancel = nullptr);
