#include "commandline.h"

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine out;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    const bool isSwitch = arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/'));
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
    else if (out.fileToOpen.isEmpty())
      out.fileToOpen = arg;
  }
  return out;
}
