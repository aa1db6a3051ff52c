#pragma once

// Reads a programming file into a core's store for the file commands of vantor-cli.

#include <QString>
#include <optional>

class TerminalPrompter;
class VantorCore;

// Reads path in commandSet or, when 0, in the file's own. Returns why it failed, or nothing.
std::optional<QString> loadProgramming(VantorCore& core, TerminalPrompter& prompter,
                                       const QString& path, int commandSet);
