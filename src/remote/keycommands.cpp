/*
 * Turns front-panel actions into scanner command lines and queues them on the link. Key presses go
 * through key(), which builds "KEY,<key>,<mode>" with mode P unless another is given, and then
 * through connected(), which needs radioConnected(). The level setters and the version and model
 * queries go through open(), which needs only isOpen().
 */
#include "keycommands.h"

#include "link/scannerlink.h"
#include "model/scannermodel.h"

KeyCommands::KeyCommands(ScannerLink& link, const ScannerModel& model)
    : link_(link), model_(model) {}

bool KeyCommands::connected(const QString& command) {
  // The && short-circuits, so nothing is queued when the check fails; the result is also false
  // when queueCommand refuses the line.
  return link_.radioConnected() && link_.queueCommand(command);
}

bool KeyCommands::open(const QString& command) {
  return link_.isOpen() && link_.queueCommand(command);
}

bool KeyCommands::key(const QString& key, QChar mode) {
  return connected(QStringLiteral("KEY,%1,%2").arg(key, mode));
}

bool KeyCommands::digit(int n) {
  // Only 0 to 9 are sent: digit(7) queues "KEY,7,P", while digit(10) returns false and queues
  // nothing.
  return n >= 0 && n <= 9 && key(QString::number(n));
}

bool KeyCommands::lockout() {
  return key(QStringLiteral("L"));
}

bool KeyCommands::scan() {
  return key(QStringLiteral("S"));
}

bool KeyCommands::yes() {
  return key(QStringLiteral("E"));
}

bool KeyCommands::no() {
  return key(QStringLiteral("."));
}

bool KeyCommands::hold() {
  return key(QStringLiteral("H"));
}

bool KeyCommands::scrollRight() {
  // With reverse_ set, scrollRight sends "<" and scrollLeft sends ">".
  return key(reverse_ ? QStringLiteral("<") : QStringLiteral(">"));
}

bool KeyCommands::scrollLeft() {
  return key(reverse_ ? QStringLiteral(">") : QStringLiteral("<"));
}

bool KeyCommands::powerLight() {
  return key(model_.capabilities().powerLightKey());
}

bool KeyCommands::menu() {
  return key(QStringLiteral("M"));
}

bool KeyCommands::knobPush() {
  return key(QStringLiteral("^"));
}

bool KeyCommands::functionHold() {
  // Hold and release are sent as modes H and R of key F, for example "KEY,F,H".
  return key(QStringLiteral("F"), QLatin1Char('H'));
}

bool KeyCommands::functionRelease() {
  return key(QStringLiteral("F"), QLatin1Char('R'));
}

bool KeyCommands::volumeQuery() {
  return connected(QStringLiteral("VOL"));
}

bool KeyCommands::squelchQuery() {
  return connected(QStringLiteral("SQL"));
}

bool KeyCommands::setVolume(int level) {
  return open(QStringLiteral("VOL,%1").arg(level));
}

bool KeyCommands::setSquelch(int level) {
  return open(QStringLiteral("SQL,%1").arg(level));
}

bool KeyCommands::batteryQuery() {
  return connected(QStringLiteral("BAV"));
}

bool KeyCommands::powerOff() {
  return connected(QStringLiteral("POF"));
}

bool KeyCommands::versionQuery() {
  return open(QStringLiteral("VER"));
}

bool KeyCommands::modelQuery() {
  return open(QStringLiteral("MDL"));
}
