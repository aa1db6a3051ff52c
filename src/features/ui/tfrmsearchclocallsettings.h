#pragma once

// The search and close-call search options (SCO).

#include "features/searchsettings.h"
#include "searchwindow.h"

#include <array>

class QLabel;
struct ModelCapabilities;

class TfrmSearchCloCallSettings : public SearchWindow {
  Q_OBJECT
public:
  TfrmSearchCloCallSettings(Prompter& prompter, QWidget* parent = nullptr);

  void show(const SearchCloseCallSettings& values, const ModelCapabilities& model);
  // The boxes' values; nullopt (with why) when the step is no step.
  std::optional<SearchCloseCallSettings> values(QString* why) const;

  QComboBox* cmbStep;
  QComboBox* cmbMod;
  QCheckBox* chkAttenuation;
  QLineEdit* txtDelay;
  QCheckBox* chkDataSkip;
  QCheckBox* chkToneSearch;
  QCheckBox* chkRepeaterFind;
  QCheckBox* chkRec;
  QLineEdit* txtMaxStore;
  std::array<QCheckBox*, 16> chkSc{};
};
