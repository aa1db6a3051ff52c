#pragma once

// vantor-cli download: connects over the link already set up in the core, downloads all
// systems (or those named) and saves them to a programming file, telling progress on
// progress. Returns why it failed, or nothing.

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;
class VantorCore;

std::optional<QString> downloadToFile(VantorCore& core, const QString& path,
                                      const QStringList& systems, QTextStream& progress);
