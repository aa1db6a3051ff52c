#pragma once

// The ten custom search ranges (CSP); rows 1 to 9 are ranges 1 to 9, row 10 is range 0.

#include "features/searchsettings.h"
#include "searchwindow.h"

#include <array>

struct ModelCapabilities;

class TfrmCustomSearch : public SearchWindow {
  Q_OBJECT
public:
  TfrmCustomSearch(Prompter& prompter, QWidget* parent = nullptr);

  using Searches = std::array<TVTCustomSearch, SearchSettings::kCustomSearches>;
  void show(const Searches& searches, const ModelCapabilities& model);
  // nullopt (with why) when a frequency or a step cannot be read.
  std::optional<Searches> values(const ModelCapabilities& model, QString* why) const;

  struct Row {
    QLineEdit* txtName;
    QLineEdit* txtStart;
    QLineEdit* txtEnd;
    QComboBox* cmbStep;
    QComboBox* cmbMod;
    QCheckBox* chkAtt;
    QLineEdit* txtDelay;
    QLineEdit* txtHold;
    QCheckBox* chkDS;
    QCheckBox* chkCC;
    QCheckBox* chkLO;
  };
  // By entry: rows[0] is row 10.
  std::array<Row, SearchSettings::kCustomSearches> rows{};
};
