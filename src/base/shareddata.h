#pragma once

// The files that ship with Vantor (the help, the remote panel's preset layouts, the repeater
// splits) are found in one of three places: beside the program in a build tree, under
// share/vantor beside the program's bin folder once installed (anywhere: /usr, /usr/local or
// a folder of the user's), or in the system's data folders ("vantor" under each of them).

#include <QString>
#include <QStringList>

// The folders looked in, first to last. programFolder is the running program's folder;
// systemDataFolders are the generic data folders (/usr/share, /usr/local/share, ...).
QStringList sharedDataFolders(const QString& programFolder, const QStringList& systemDataFolders);

// The running program's folders, from the application's path and the system's data folders.
QStringList sharedDataFolders();

// The first existing file or folder at relativePath under those folders; empty when none has
// it.
QString findSharedData(const QString& relativePath, const QStringList& folders);
QString findSharedData(const QString& relativePath);
