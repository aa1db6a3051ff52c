#pragma once

// The system's own volume mixer, started from the Options menu for the playback or the
// recording levels (Windows: sndvol, Linux: pavucontrol). The program names are fixed here;
// nothing the user types reaches the command.

#include <QString>
#include <QStringList>

class DebugLog;

struct MixerCommand {
  QString program; // empty when this system has no mixer we know of
  QStringList arguments;
};

// The mixer command for this system; an empty program when none is installed.
MixerCommand mixerCommand(bool recording);

// Starts the mixer detached; logs "launchMixer(): exec name: <file>". False when there is
// none or it could not be started.
bool launchMixer(bool recording, DebugLog& log);
