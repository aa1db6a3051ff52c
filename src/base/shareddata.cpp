/*
 * Builds an ordered, duplicate-free list of folders to look in, then returns the first folder path
 * under which a relative path exists.
 */
#include "base/shareddata.h"

#include "vantorinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QStringList sharedDataFolders(const QString& programFolder, const QStringList& systemDataFolders) {
  QStringList folders;
  const auto add = [&folders](const QString& folder) {
    // cleanPath makes the same folder spelled two ways ("a/./b", "a/b/") compare equal, so it is
    // added once.
    const QString clean = QDir::cleanPath(folder);
    if (!clean.isEmpty() && !folders.contains(clean))
      folders << clean;
  };
  if (!programFolder.isEmpty()) {
    add(programFolder);
    // This is the install layout's data folder, reached relative to the program's own folder.
    add(programFolder + QLatin1Char('/') + QLatin1String(kSharedDataFromProgram));
  }
  for (const QString& folder : systemDataFolders)
    add(folder + QStringLiteral("/vantor"));
  return folders;
}

QStringList sharedDataFolders() {
  return sharedDataFolders(QCoreApplication::applicationDirPath(),
                           QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
}

QString findSharedData(const QString& relativePath, const QStringList& folders) {
  // The order decides which copy wins: the program's folder comes before the system data folders.
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(relativePath);
    if (QFileInfo::exists(path))
      return path;
  }
  return {};
}

QString findSharedData(const QString& relativePath) {
  return findSharedData(relativePath, sharedDataFolders());
}
