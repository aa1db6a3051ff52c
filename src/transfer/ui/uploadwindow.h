#pragma once

// Programming > Write and the Upload button: runs the upload with the selection window for
// the choice and its options, the error list when the programming does not fit, and a busy
// window whose Cancel stops the upload at its next record.

class QWidget;
class VantorCore;

void runUpload(VantorCore& core, QWidget* parent);
