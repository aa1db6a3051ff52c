#include "commandline.h"

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine out;
  for (const QString& arg : arguments) {
    const bool isSwitch = arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/'));
    const QString word = isSwitch ? arg.mid(1).toLower() : QString();
    if (isSwitch && word == QLatin1String("noaudio"))
      out.noAudio = true;
    else if (isSwitch && word == QLatin1String("debug"))
      out.debug = true;
    else if (out.fileToOpen.isEmpty())
      out.fileToOpen = arg;
  }
  return out;
}
