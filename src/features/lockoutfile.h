#pragma once

// The global lockout list as a text file: one frequency a line in display form, the way
// the list window shows them. Frequencies read from a file go to the scanner only in
// scanner form, so nothing else a file holds can reach a command.

#include <QString>
#include <QStringList>

struct ModelCapabilities;

// A typed or loaded frequency ("155.25", "0155.2500" or "01552500") in scanner form, or
// empty when the text is no frequency the model takes.
QString lockoutFrequency(const QString& text, const ModelCapabilities& model);

// Writes the lines atomically; false with a reason when the file could not be written.
bool writeLockoutFile(const QString& path, const QStringList& lines, QString* error);

// The file's non-empty lines, trimmed; false with a reason when it could not be read.
bool readLockoutFile(const QString& path, QStringList* lines, QString* error);
