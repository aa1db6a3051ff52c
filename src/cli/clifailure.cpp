/*
 * Prints "vantor-cli: " and the message on standard error, then returns exit code 1.
 */
#include "clifailure.h"

#include <QTextStream>

int cliFailure(const QString& message) {
  QTextStream(stderr) << "vantor-cli: " << message << Qt::endl;
  return 1;
}
