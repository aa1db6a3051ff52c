#pragma once

// Number and time formats that never depend on the user's locale.

#include <QString>

class QDateTime;
class QTime;

// Makes "." the decimal separator for the whole program, whatever the locale says.
void fixNumberAndTimeFormats();

// "hh:mm:ss", the long time format of logs and status texts.
QString longTimeText(const QTime& time);
// "yyyy-MM-dd hh:mm:ss", the form of dates and times written to files.
QString fileDateTimeText(const QDateTime& when);
