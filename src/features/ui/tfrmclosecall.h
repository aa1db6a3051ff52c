#pragma once

// Close call (CLC): its mode, alert, pause and bands, and on the base models what a close
// call hit does.

#include "features/searchsettings.h"
#include "searchwindow.h"

#include <array>

class QGroupBox;
class QLabel;
struct ModelCapabilities;

class TfrmCloseCall : public SearchWindow {
  Q_OBJECT
public:
  TfrmCloseCall(Prompter& prompter, QWidget* parent = nullptr);

  void show(const CloseCallSettings& values, const ModelCapabilities& model);
  CloseCallSettings values() const;

  QComboBox* cmbMode;
  QCheckBox* chkOverride;
  QLabel* lblAlertMode;
  QComboBox* cmbAlertMode;
  QComboBox* cmbAlertTone;
  QComboBox* cmbAlertLevel;
  QComboBox* cmbPause;
  std::array<QCheckBox*, 7> chkSc{};
  QGroupBox* grpCCHits;
  QCheckBox* chkLockout;
  QLineEdit* txtHoldTime;
  QComboBox* cmbQuickKey;
};
