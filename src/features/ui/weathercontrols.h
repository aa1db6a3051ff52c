#pragma once

// Radio > Weather Alerts and Radio > Tone-Out: each window filled from what the scanner last
// reported (the connect reads both) and refreshed as replies come in; Refresh reads the
// scanner again, Save or OK writes. Both open without a scanner, to show what was last read.

#include <QObject>

class MainMenu;
class QAction;
class QWidget;
class TfrmToneOut;
class TfrmWeather;
class VantorCore;

class WeatherControls : public QObject {
  Q_OBJECT
public:
  WeatherControls(VantorCore& core, MainMenu& menu, QWidget* window);

  QAction* mnuRadioWeather;
  QAction* mnuRadioToneOut;
  TfrmWeather* frmWeather;
  TfrmToneOut* frmToneOut;

private:
  void wireWeather();
  void wireToneOut();
  void writeAnswered(const QStringList& refused);

  VantorCore& core_;
};
