#pragma once

// The service searches (SSP): services 1 to 12 and 15 on the base models, 13 on the
// hand-helds, with the start and quick keys on the base models.

#include "features/searchsettings.h"
#include "searchwindow.h"

#include <array>

class QLabel;
struct ModelCapabilities;

class TfrmServiceSearch : public SearchWindow {
  Q_OBJECT
public:
  TfrmServiceSearch(Prompter& prompter, QWidget* parent = nullptr);

  using Searches = std::array<TVTServiceSearch, SearchSettings::kServiceSearches>;
  void show(const Searches& searches, const ModelCapabilities& model);
  Searches values(const Searches& shown) const;

  struct Row {
    QLabel* label;
    QLineEdit* txtDelay;
    QLineEdit* txtHold;
    QCheckBox* chkAtt;
    QCheckBox* chkLO;
    QCheckBox* chkRec;
    QComboBox* cmbQK;
    QComboBox* cmbSK;
  };
  // Entries 0..11 are rows 1..12; entry 12 is row 15 or row 13 (both built, one shown).
  std::array<Row, 12> rows{};
  Row row13{};
  Row row15{};
  const Row& rowOf(int entry) const;

private:
  bool advanced_ = false;
};
