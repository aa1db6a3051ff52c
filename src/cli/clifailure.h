#pragma once

// The one way vantor-cli reports a failure: a single line on standard error, and exit code 1.

#include <QString>

int cliFailure(const QString& message);
