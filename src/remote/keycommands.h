#pragma once

// The scanner's front-panel commands, shared by the remote panel, the main window's quick
// controls and the tray. Each queues one command and returns false, sending nothing, while
// no scanner is connected (the level setters and the identity queries need only an open
// port or connection).

#include <QString>

class ScannerLink;
struct ScannerModel;

class KeyCommands {
public:
  KeyCommands(ScannerLink& link, const ScannerModel& model);

  // The scroll keys swapped (the wheel and arrows turn the other way).
  void setReverseButtons(bool reverse) { reverse_ = reverse; }
  bool reverseButtons() const { return reverse_; }

  bool digit(int n);
  bool lockout();
  bool scan();
  bool yes();
  bool no();
  bool hold();
  bool scrollRight();
  bool scrollLeft();
  bool powerLight();
  bool menu();
  bool knobPush();
  bool functionHold();
  bool functionRelease();
  bool volumeQuery();
  bool squelchQuery();
  bool setVolume(int level);
  bool setSquelch(int level);
  bool batteryQuery();
  bool powerOff();
  bool versionQuery();
  bool modelQuery();

private:
  bool key(const QString& key, QChar mode = QLatin1Char('P'));
  bool connected(const QString& command);
  bool open(const QString& command);

  ScannerLink& link_;
  const ScannerModel& model_;
  bool reverse_ = false;
};
