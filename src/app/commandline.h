#pragma once

// The program's command line: an optional file to open, the switches "noaudio",
// "debug" and "demo" (also "--demo": run with the built-in virtual scanner), and "config" followed
// by a configuration file to run with, each switch written with "-" or "/" in any letter case.

#include <QString>
#include <QStringList>

struct CommandLine {
  QString fileToOpen; // the first parameter that is not one of the switches
  bool noAudio = false;
  bool debug = false;
  bool demo = false;
  QString configFile;       // the file after "/config"; empty when not given
  bool showVersion = false; // "--version" or "-v": print the version and stop
  bool showHelp = false;    // "--help", "-h" or "/?": print the options and stop
};

// arguments excludes the program name.
CommandLine parseCommandLine(const QStringList& arguments);

// What "vantor --help" prints.
QString commandLineHelp();
