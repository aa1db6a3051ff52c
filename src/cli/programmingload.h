#pragma once

// Reads a programming file into a core's store for the file commands of vantor-cli.

#include <QString>
#include <optional>

class TerminalPrompter;
struct ImportReport;
class VantorCore;

// Reads path in commandSet or, when 0, in the file's own. Returns why it failed, or nothing.
std::optional<QString> loadProgramming(VantorCore& core, TerminalPrompter& prompter,
                                       const QString& path, int commandSet);

// The end of an import command: writes the store to path and prints the report's summary.
// The exit code: 0, or 1 when the file could not be written or any line was left out (what
// could be read is written all the same).
int writeImported(VantorCore& core, TerminalPrompter& prompter, const QString& path,
                  const ImportReport& report);
