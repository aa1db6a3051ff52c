/*
 * Keeps the front panel's view of the scanner and turns panel buttons, keys and the wheel into
 * KeyCommands calls. Volume and squelch are never set locally: the setters send a command and then
 * a query, and the levels change only when ResponseDispatcher reports a reply. showLevels writes
 * those levels to status panel 3 and announces them through levelsChanged. A held Function key is
 * tracked in functionHeld_, and afterKey releases it after most keys. On a disconnect or a new
 * connection, forgetLevels returns everything to unknown.
 */
#include "remotepanel.h"

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "keycommands.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"

namespace {

// Index of the status board panel that shows the levels text.
constexpr int kLevelsPanel = 3;

} // namespace

RemotePanel::RemotePanel(KeyCommands& keys, ScannerLink& link, ResponseDispatcher& replies,
                         const ScannerModel& model, StatusBoard& status, DebugLog& log,
                         QObject* parent)
    : QObject(parent), keys_(keys), link_(link), model_(model), status_(status), log_(log) {
  connect(&replies, &ResponseDispatcher::volumeReceived, this, &RemotePanel::volumeReply);
  connect(&replies, &ResponseDispatcher::squelchReceived, this, &RemotePanel::squelchReply);
  // The levels of one connection say nothing about the next.
  connect(&link, &ScannerLink::disconnecting, this, &RemotePanel::forgetLevels);
  connect(&replies, &ResponseDispatcher::scannerConnected, this, &RemotePanel::forgetLevels);
}

// Resets the levels to unknown (-1) and clears mute, monitor and Function state;
// functionHeldChanged is sent only when Function was held. levelsChanged(-1, -1) reports unknown
// levels, which the quick sliders ignore.
void RemotePanel::forgetLevels() {
  volume_ = -1;
  squelch_ = -1;
  muted_ = false;
  monitoring_ = false;
  if (functionHeld_) {
    functionHeld_ = false;
    Q_EMIT functionHeldChanged(false);
  }
  // Clearing the cached text makes the next reply rewrite the status panel even when the text
  // matches the old one.
  levelsText_.clear();
  Q_EMIT levelsChanged(volume_, squelch_);
}

void RemotePanel::volumeReply(int level) {
  volume_ = level;
  showLevels();
}

void RemotePanel::squelchReply(int level) {
  squelch_ = level;
  showLevels();
}

// Builds "V: 12,S: 3" from volume 12 and squelch 3, or just "V: 12" while squelch is unknown. The
// status board is written only when the text changes, but levelsChanged goes out on every reply.
void RemotePanel::showLevels() {
  QStringList parts;
  if (volume_ >= 0)
    parts << QStringLiteral("V: %1").arg(volume_);
  if (squelch_ >= 0)
    parts << QStringLiteral("S: %1").arg(squelch_);
  const QString text = parts.join(QLatin1Char(','));
  if (text != levelsText_) {
    levelsText_ = text;
    status_.setText(kLevelsPanel, text);
  }
  Q_EMIT levelsChanged(volume_, squelch_);
}

// No signal when the state is unchanged, so listeners that store the backlight are not called for
// nothing.
void RemotePanel::setBacklight(bool on) {
  if (backlight_ == on)
    return;
  backlight_ = on;
  Q_EMIT backlightChanged(on);
}

// Called after a key that ends a keystroke; a held Function is released through functionKey, which
// also emits the change.
void RemotePanel::afterKey() {
  if (functionHeld_)
    functionKey();
}

void RemotePanel::digit(int n) {
  keys_.digit(n);
  afterKey();
}

void RemotePanel::hold() {
  keys_.hold();
  afterKey();
}

void RemotePanel::lockout() {
  keys_.lockout();
  afterKey();
}

void RemotePanel::scan() {
  keys_.scan();
  afterKey();
}

void RemotePanel::menu() {
  keys_.menu();
  afterKey();
}

void RemotePanel::yes() {
  keys_.yes();
  afterKey();
}

void RemotePanel::no() {
  keys_.no();
  afterKey();
}

// Leaves a held Function key held, unlike the other buttons.
void RemotePanel::knobPush() {
  keys_.knobPush();
}

// The local flag always flips; on the AdvancedBase command set no key is sent, so only the panel's
// own backlight state changes there.
void RemotePanel::powerLight() {
  setBacklight(!backlight_);
  if (model_.capabilities().commandSet != AdvancedBase)
    keys_.powerLight();
  afterKey();
}

// The held state flips only when KeyCommands reports the command sent; otherwise the flag stays as
// it was and no signal is emitted.
void RemotePanel::functionKey() {
  const bool sent = functionHeld_ ? keys_.functionRelease() : keys_.functionHold();
  if (!sent)
    return;
  functionHeld_ = !functionHeld_;
  Q_EMIT functionHeldChanged(functionHeld_);
}

// The non-left path wraps one scroll in a Function hold and release, without touching
// functionHeld_ or calling afterKey.
void RemotePanel::upReleased(bool leftButton) {
  if (leftButton) {
    keys_.scrollRight();
    afterKey();
    return;
  }
  keys_.functionHold();
  keys_.scrollRight();
  keys_.functionRelease();
}

void RemotePanel::downReleased(bool leftButton) {
  if (leftButton) {
    keys_.scrollLeft();
    afterKey();
    return;
  }
  keys_.functionHold();
  keys_.scrollLeft();
  keys_.functionRelease();
}

// Accepts 0 through volumeLimit() - 1, for example 0..29 for a limit of 30. volume_ is not set
// here; the reply to the query updates it through volumeReply.
void RemotePanel::setVolume(int level) {
  if (level < 0 || level >= model_.capabilities().volumeLimit())
    return;
  if (keys_.setVolume(level))
    keys_.volumeQuery();
}

void RemotePanel::setSquelch(int level) {
  // Squelch uses the fixed kSquelchLimit rather than a per-model limit.
  if (level < 0 || level >= ModelCapabilities::kSquelchLimit)
    return;
  if (keys_.setSquelch(level))
    keys_.squelchQuery();
}

// Does nothing until a level is known. At the top of the range, for example 29 with a limit of 30,
// setVolume refuses 30.
void RemotePanel::volumeUp() {
  if (volume_ >= 0)
    setVolume(volume_ + 1);
}

void RemotePanel::volumeDown() {
  if (volume_ >= 0)
    setVolume(volume_ - 1);
}

void RemotePanel::squelchUp() {
  if (squelch_ >= 0)
    setSquelch(squelch_ + 1);
}

void RemotePanel::squelchDown() {
  if (squelch_ >= 0)
    setSquelch(squelch_ - 1);
}

// One step up; nothing happens while squelch is still unknown.
void RemotePanel::quickSquelch() {
  squelchUp();
}

void RemotePanel::mute() {
  // Muting before the level is known would have nothing to restore.
  if (volume_ < 0)
    return;
  // The level is saved only when the mute command was sent, so a failed send cannot leave muted_
  // true with nothing to restore. Example: at volume 12, mute sends 0 and saves 12; the next mute
  // sends 12.
  if (muted_) {
    if (keys_.setVolume(volumeBeforeMute_))
      muted_ = false;
  } else {
    const int saved = volume_;
    if (keys_.setVolume(0)) {
      volumeBeforeMute_ = saved;
      muted_ = true;
    }
  }
  // Queried either way, so volume_ follows what the scanner now reports.
  keys_.volumeQuery();
}

// Same scheme as mute, applied to squelch: the first press sets squelch to 0 and the second
// restores the saved level.
void RemotePanel::monitor() {
  if (squelch_ < 0)
    return;
  if (monitoring_) {
    if (keys_.setSquelch(squelchBeforeMonitor_))
      monitoring_ = false;
  } else {
    const int saved = squelch_;
    if (keys_.setSquelch(0)) {
      squelchBeforeMonitor_ = saved;
      monitoring_ = true;
    }
  }
  keys_.squelchQuery();
}

void RemotePanel::toggleOnTop() {
  onTop_ = !onTop_;
  log_.log(onTop_ ? QStringLiteral("remoteTop(): Enable stay on top")
                  : QStringLiteral("remoteTop(): Disable stay on top"));
  Q_EMIT onTopChanged(onTop_);
}

// Digits map by offset, so Key_5 gives digit 5. Arrow keys scroll directly without afterKey;
// unhandled keys return false so the caller can use them.
bool RemotePanel::radioControlKey(int key) {
  log_.log(QStringLiteral("radioControlKey: %1").arg(key));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    digit(key - Qt::Key_0);
    return true;
  }
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    knobPush();
    return true;
  case Qt::Key_Escape:
  case Qt::Key_M:
    menu();
    return true;
  case Qt::Key_Space:
  case Qt::Key_H:
    hold();
    return true;
  case Qt::Key_Left:
  case Qt::Key_Down:
    keys_.scrollLeft();
    return true;
  case Qt::Key_Up:
  case Qt::Key_Right:
    keys_.scrollRight();
    return true;
  case Qt::Key_L:
    lockout();
    return true;
  case Qt::Key_S:
    scan();
    return true;
  case Qt::Key_Period:
    no();
    return true;
  default:
    return false;
  }
}

// Any positive delta scrolls right; zero and negative deltas scroll left.
void RemotePanel::wheel(int delta) {
  if (delta > 0)
    keys_.scrollRight();
  else
    keys_.scrollLeft();
}
