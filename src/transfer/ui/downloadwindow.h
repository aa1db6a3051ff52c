#pragma once

// Programming > Read and the Download button: runs the download with the selection window
// for the choice and a busy window whose Cancel ends the download cleanly.

class QWidget;
class VantorCore;

void runDownload(VantorCore& core, QWidget* parent);
