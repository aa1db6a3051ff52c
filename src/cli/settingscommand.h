#pragma once

// vantor-cli settings: connect, run the full settings read, print what the scanner
// reported as name=value lines and disconnect.

#include <QStringList>

class TerminalPrompter;
class RadioSettings;
class VantorCore;

int runSettingsCommand(QStringList args, TerminalPrompter& prompter);

// The name=value lines of what the last settings read stored.
QStringList settingsReport(VantorCore& core);
