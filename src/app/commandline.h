#pragma once

// The program's command line: an optional file to open, and the switches
// "noaudio" and "debug", written with "-" or "/" in any letter case.

#include <QString>
#include <QStringList>

struct CommandLine {
  QString fileToOpen;  // the first parameter that is not one of the switches
  bool noAudio = false;
  bool debug = false;
};

// arguments excludes the program name.
CommandLine parseCommandLine(const QStringList& arguments);
