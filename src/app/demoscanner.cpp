/*
 * Runs the virtual scanner as a child process for the demo and learns which device it answers on.
 * start finds the program through simulatorPath, launches it with --pty --demo and reads its
 * standard output up to the first line, which becomes device(); the destructor stops the process
 * if it still runs.
 */
#include "demoscanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

DemoScanner::DemoScanner(QObject* parent) : QObject(parent) {}

DemoScanner::~DemoScanner() {
  // The process is asked to end first and forced after three seconds, then given up to one more
  // second to be gone.
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(3000))
      process_.kill();
    process_.waitForFinished(1000);
  }
}

QString DemoScanner::simulatorPath() {
  const QString named = qEnvironmentVariable("VANTOR_SIM");
  if (!named.isEmpty())
    return named;
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& candidate : {dir + QStringLiteral("/vantor-sim"),
                                   dir + QStringLiteral("/../tools/vantor-sim/vantor-sim")}) {
    if (QFileInfo(candidate).isExecutable())
      return QDir::cleanPath(candidate);
  }
  return QStandardPaths::findExecutable(QStringLiteral("vantor-sim"));
}

// error must not be null: each failure writes to it without a check.
bool DemoScanner::start(QString* error) {
  const QString program = simulatorPath();
  if (program.isEmpty()) {
    *error = QStringLiteral("The virtual scanner vantor-sim was not found.");
    return false;
  }
  process_.setProgram(program);
  process_.setArguments({QStringLiteral("--pty"), QStringLiteral("--demo")});
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
  // Vantor killed or crashed still takes the demo scanner with it.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
  process_.start();
  if (!process_.waitForStarted(5000)) {
    *error = QStringLiteral("The virtual scanner could not be started: ") + process_.errorString();
    return false;
  }
  // Its first line is the device path.
  QByteArray line;
  // Reading goes on while no newline has arrived, the process runs and data keeps coming within
  // five seconds; the read after the loop takes whatever arrived last.
  while (!line.contains('\n') && process_.state() == QProcess::Running &&
         process_.waitForReadyRead(5000))
    line += process_.readAllStandardOutput();
  line += process_.readAllStandardOutput();
  // With no newline at all indexOf gives -1, left then yields nothing, and the empty device leads
  // to the error below.
  device_ = QString::fromLocal8Bit(line.left(line.indexOf('\n'))).trimmed();
  if (device_.isEmpty()) {
    *error = QStringLiteral("The virtual scanner gave no device.");
    return false;
  }
  return true;
}
