#pragma once

// The weather settings (delay, attenuation, priority, record; the priority alone on the
// models that keep nothing else) and the five SAME alert groups, one shown at a time: a
// name and eight FIPS county codes. Choosing another group keeps what was typed for the one
// shown. Save writes the settings and all five groups; Refresh reads them again and shows
// group 1.

#include "features/weathersettings.h"
#include "searchwindow.h"

#include <array>

class QLabel;

class TfrmWeather : public SearchWindow {
  Q_OBJECT
public:
  TfrmWeather(Prompter& prompter, QWidget* parent = nullptr);

  // Fills the window; the group being edited stays the one shown.
  void show(const WeatherOptions& options, const WeatherSettings::Groups& groups,
            bool priorityOnly);
  // Shows group n (1 to 5) and makes it the one being edited.
  void showGroup(int n);
  // The settings as shown, and the groups with the shown one's edits.
  WeatherOptions options() const;
  WeatherSettings::Groups groups();

  QLineEdit* txtDelayTime;
  QCheckBox* chkAttenuation;
  QCheckBox* chkPriority;
  QCheckBox* chkRecord;
  QComboBox* cmbGroup;
  QLineEdit* txtName;
  std::array<QLineEdit*, 8> txtFIPS{};

private:
  // The shown name and codes into the group being edited.
  void keepShown();
  void groupChosen(int item);

  QLabel* lblDelayTime_;
  WeatherSettings::Groups groups_{};
  int editing_ = 1;
  bool showing_ = false;
};
