#include "features/mixer.h"

#include "base/debuglog.h"

#include <QDir>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QStandardPaths>

MixerCommand mixerCommand(bool recording) {
  MixerCommand c;
#ifdef Q_OS_WIN
  // Vista and later name it sndvol.exe; the older one is sndvol32.exe. Both live in the
  // Windows folder's system directory, which is on the search path.
  const bool vistaOrLater =
      QOperatingSystemVersion::current() >= QOperatingSystemVersion::WindowsVista;
  c.program = QStandardPaths::findExecutable(vistaOrLater ? QStringLiteral("sndvol.exe")
                                                          : QStringLiteral("sndvol32.exe"));
  if (recording && !c.program.isEmpty())
    c.arguments << QStringLiteral("/r");
#else
  c.program = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
  if (!c.program.isEmpty())
    c.arguments << (recording ? QStringLiteral("--tab=2") : QStringLiteral("--tab=1"));
#endif
  return c;
}

bool launchMixer(bool recording, DebugLog& log) {
  const MixerCommand c = mixerCommand(recording);
  if (c.program.isEmpty())
    return false;
  log.log(QStringLiteral("launchMixer(): exec name: ") + QDir::toNativeSeparators(c.program));
  return QProcess::startDetached(c.program, c.arguments);
}
