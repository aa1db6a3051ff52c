#pragma once

// The ten broadcast screen bands (BBS) that searches skip; rows 1 to 9 are bands 1 to 9,
// row 10 is band 0.

#include "features/searchsettings.h"
#include "searchwindow.h"

#include <array>

struct ModelCapabilities;

class TfrmBroadcastScreenBands : public SearchWindow {
  Q_OBJECT
public:
  TfrmBroadcastScreenBands(Prompter& prompter, QWidget* parent = nullptr);

  using Bands = std::array<TVTScreenBand, SearchSettings::kScreenBands>;
  void show(const Bands& bands);
  std::optional<Bands> values(const ModelCapabilities& model, QString* why) const;

  // By band: txtStart[0] is txtStart10.
  std::array<QLineEdit*, SearchSettings::kScreenBands> txtStart{};
  std::array<QLineEdit*, SearchSettings::kScreenBands> txtEnd{};
};
