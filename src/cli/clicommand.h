#pragma once

// One vantor-cli command: its name, its help, the options it takes and what it does. The
// table of commands lives in main.cpp; each command lives in a file of its own.

#include <QString>

class QCommandLineParser;
class TerminalPrompter;

struct CliCommand {
  QString name;
  // The arguments after the name, as the usage line shows them ("IN OUT").
  QString arguments;
  // What the command does: the first line goes into the list of commands, the whole of it
  // into the command's own --help.
  QString description;
  // Takes the link options (LINK in the list of commands).
  bool talksToScanner = false;
  // Adds the command's options to its parser (--help and --yes are there already).
  void (*addOptions)(QCommandLineParser& parser);
  // Runs the command on what the parser found; returns the exit code.
  int (*run)(const QCommandLineParser& parser, const QStringList& arguments,
             TerminalPrompter& prompter);
};

CliCommand infoCommand();
CliCommand convertCommand();
CliCommand probeCommand();
CliCommand settingsCommand();
CliCommand downloadCommand();
CliCommand uploadCommand();
CliCommand monitorCommand();
CliCommand exportCsvCommand();
CliCommand importCsvCommand();
CliCommand importCommand();
CliCommand rrImportCommand();
CliCommand exportHtmlCommand();
CliCommand cheatSheetCommand();
