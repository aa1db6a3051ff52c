/*
 * Connects the log's save, open and clear commands to the user through Prompter, and to HitLog for
 * the data. The save commands ask for a path and confirm any overwrite, then call saveTo, which
 * reports a write error itself. Opening asks before it discards a non-empty log, then reads the
 * file through load. Both ways of opening hold the programming busy through StoreBusyScope for as
 * long as the log is replaced.
 */
#include "logfiles.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "hitlog.h"
#include "logautosave.h"
#include "model/programmingstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kFilter = QStringLiteral("CSV files (*.csv);;All files (*)");


// Log files are UTF-8; older ones may be in the Windows code page.
QString decode(const QByteArray& bytes) {
  // UTF-8 is tried first; on any decoding error the whole file is read again as Latin-1, byte for
  // byte, so no file is refused for its encoding.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  return QString::fromLatin1(bytes);
}

} // namespace

bool LogFiles::saveTo(const QString& path, const QString& text) {
  QString error;
  if (writeLogFile(path, text, &error))
    return true;
  prompter_.error(QStringLiteral("The log could not be saved to ") +
                  QDir::toNativeSeparators(path) + QStringLiteral(": ") + error);
  return false;
}

bool LogFiles::save(const QString& caption, const QString& text) {
  const std::optional<QString> path =
      prompter_.chooseFile(Prompter::FileDialog::Save, caption, kFilter, QString());
  // A cancelled dialog and an empty path both count as cancelled and return false.
  if (!path || path->isEmpty())
    return false;
  if (QFileInfo::exists(*path) &&
      !prompter_.confirm(QStringLiteral("File already exists. Overwrite?")))
    return false;
  return saveTo(*path, text);
}

bool LogFiles::saveSummary() {
  return save(QStringLiteral("Save Summary Log"), logs_.summaryCsv());
}

bool LogFiles::saveDetail() {
  return save(QStringLiteral("Save Detail Log"), logs_.detailCsv());
}

bool LogFiles::clearLog() {
  if (!prompter_.confirm(QStringLiteral("Really clear log?")))
    return false;
  logs_.clearLog();
  return true;
}

bool LogFiles::logLoad() {
  // The busy scope starts before the question and the file dialog, so it covers them as well as
  // the load.
  const StoreBusyScope busy(store_);
  if (logs_.summary().size() > 0 &&
      !prompter_.confirm(
          QStringLiteral("Opening a new log will clear your current log. Continue?")))
    return false;
  const std::optional<QString> path = prompter_.chooseFile(
      Prompter::FileDialog::Open, QStringLiteral("Open Log"), kFilter, QString());
  if (!path || path->isEmpty())
    return false;
  return load(*path);
}

bool LogFiles::loadFrom(const QString& path) {
  const StoreBusyScope busy(store_);
  return load(path);
}

bool LogFiles::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompter_.error(QStringLiteral("The log ") + QDir::toNativeSeparators(path) +
                    QStringLiteral(" could not be read: ") + file.errorString());
    return false;
  }
  // loadSummary returns how many lines it dropped, and the file still counts as loaded when some
  // lines were dropped.
  const int dropped = logs_.loadSummary(decode(file.readAll()));
  if (dropped > 0)
    prompter_.information(QStringLiteral("One or more log lines are badly formatted. Remember that "
                                         "only summary logs can be reloaded currently."));
  return true;
}
