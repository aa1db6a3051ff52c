#pragma once

// The front panel's state and its buttons, keys and wheel: the Function key held, the
// volume and squelch the scanner reported, mute and monitor with the levels they saved, the
// backlight and stay-on-top flags. Every action queues through KeyCommands; the windows
// (the remote panel, the main window's quick controls) show what the signals say.

#include <QObject>
#include <QString>

class DebugLog;
class KeyCommands;
class ResponseDispatcher;
class ScannerLink;
class StatusBoard;
struct ScannerModel;

class RemotePanel : public QObject {
  Q_OBJECT
public:
  RemotePanel(KeyCommands& keys, ScannerLink& link, ResponseDispatcher& replies,
              const ScannerModel& model, StatusBoard& status, DebugLog& log,
              QObject* parent = nullptr);

  KeyCommands& keys() { return keys_; }
  bool functionHeld() const { return functionHeld_; }
  int volume() const { return volume_; } // -1 until the scanner has said
  int squelch() const { return squelch_; }
  bool muted() const { return muted_; }
  bool monitoring() const { return monitoring_; }
  bool backlight() const { return backlight_; }
  void setBacklight(bool on);
  bool onTop() const { return onTop_; }

  // The buttons. A key that ends a keystroke releases a held Function key.
  void digit(int n);
  void hold();
  void lockout();
  void scan();
  void menu();
  void yes();
  void no();
  void knobPush();
  void powerLight();
  void functionKey(); // holds, or releases when held
  // The scroll buttons act on release: the left button scrolls; any other holds Function,
  // scrolls and releases it.
  void upReleased(bool leftButton);
  void downReleased(bool leftButton);
  void volumeUp();
  void volumeDown();
  void squelchUp();
  void squelchDown();
  void mute();
  void monitor();
  void toggleOnTop();
  // The main window's sliders and quick squelch.
  void setVolume(int level);
  void setSquelch(int level);
  void quickSquelch();

  // A key pressed on the panel (a Qt::Key); false when it means nothing there.
  bool radioControlKey(int key);
  // A wheel turn over the panel.
  void wheel(int delta);

Q_SIGNALS:
  void levelsChanged(int volume, int squelch);
  void functionHeldChanged(bool held);
  void backlightChanged(bool on);
  void onTopChanged(bool on);

private:
  void afterKey();
  void volumeReply(int level);
  void squelchReply(int level);
  void forgetLevels();
  void showLevels();

  KeyCommands& keys_;
  ScannerLink& link_;
  const ScannerModel& model_;
  StatusBoard& status_;
  DebugLog& log_;
  bool functionHeld_ = false;
  int volume_ = -1;
  int squelch_ = -1;
  bool muted_ = false;
  int volumeBeforeMute_ = 0;
  bool monitoring_ = false;
  int squelchBeforeMonitor_ = 0;
  bool backlight_ = false;
  bool onTop_ = false;
  QString levelsText_;
};
