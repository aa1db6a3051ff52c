/*
 * Turns the program's arguments into a CommandLine of flags, a configuration file and at most one
 * file to open, and supplies the help text for these options. A switch starts with '-' or '/', and
 * its first character is dropped before a case-insensitive match, so "--demo" is matched as
 * "-demo" and "/Debug" as "debug".
 */
#include "commandline.h"

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine out;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    const bool isSwitch = arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/'));
    // Only one leading character is removed: "--help" becomes "-help" and "--version" becomes
    // "-version", which is why the double-dash forms are compared with a single dash left.
    const QString word = isSwitch ? arg.mid(1).toLower() : QString();
    // "config" takes the next argument; alone at the end it is an ordinary parameter.
    if (isSwitch && word == QLatin1String("config") && i + 1 < arguments.size())
      out.configFile = arguments[++i];
    else if (isSwitch && word == QLatin1String("noaudio"))
      out.noAudio = true;
    else if (isSwitch && word == QLatin1String("debug"))
      out.debug = true;
    else if (isSwitch && (word == QLatin1String("demo") || word == QLatin1String("-demo")))
      out.demo = true;
    else if (isSwitch && (word == QLatin1String("v") || word == QLatin1String("-version")))
      out.showVersion = true;
    else if (isSwitch &&
             (word == QLatin1String("h") || word == QLatin1String("-help") || arg == u"/?"))
      out.showHelp = true;
    else if (out.fileToOpen.isEmpty())
      out.fileToOpen = arg;
  }
  return out;
}

QString commandLineHelp() {
  return QStringLiteral(
      "Usage: vantor [options] [file.vtr]\n\n"
      "Programs, monitors and records Uniden dynamic-memory scanners. A file given is opened\n"
      "at start. Options may be written with \"-\" or \"/\" and come anywhere.\n\n"
      "Options:\n"
      "  --demo          Run with the built-in virtual scanner (vantor-sim) for this run.\n"
      "  -debug          Show the Debug page.\n"
      "  -noaudio        Start without the audio encoders: hits are logged, not recorded.\n"
      "  -config FILE    Run with the settings of this configuration file and keep them there.\n"
      "  -h, --help      Show this help and exit.\n"
      "  -v, --version   Show the version and exit.\n");
}
