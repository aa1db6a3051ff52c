/*
 * Writes the summary and detail logs to CSV files on timers and clears the logs once a day. The
 * minute timer counts ticks in autoSave() until the interval has passed. saveNow() then checks the
 * folder and picks a stamp, the run's start when overwriting and otherwise the current time.
 * savePair() writes both files through writeLogFile(). The twenty-second daily timer calls
 * appMaintenance(), which acts once in the last minute of each day, saves with a date stamp and
 * clears the logs only after that save succeeded.
 */
#include "logautosave.h"

#include "base/debuglog.h"
#include "hitlog.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

bool writeLogFile(const QString& path, const QString& text, QString* error) {
  // QSaveFile writes to a temporary file and replaces path only on commit(), so a failure leaves
  // any old file as it was.
  QSaveFile file(path);
  const QByteArray bytes = text.toUtf8();
  // A short write also counts as failure, and without commit() the temporary file is thrown away.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

LogAutoSave::LogAutoSave(HitLog& logs, DebugLog& log, QObject* parent)
    : QObject(parent), logs_(logs), log_(log) {
  // Fixed at construction, so with overwrite on every save of this run goes to the same pair of
  // files.
  started = now();
  tmrAutoSave.setInterval(kTickMs);
  tmrDaily.setInterval(kDailyTickMs);
  connect(&tmrAutoSave, &QTimer::timeout, this, &LogAutoSave::autoSave);
  connect(&tmrDaily, &QTimer::timeout, this, &LogAutoSave::appMaintenance);
}

void LogAutoSave::log(const QString& message) {
  log_.log(message);
}

QString LogAutoSave::programFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/logs");
}

QString LogAutoSave::folder() const {
  return settings_.autoSaveFolder.isEmpty() ? programFolder() : settings_.autoSaveFolder;
}

QString LogAutoSave::pathFor(const QString& log, const QString& stamp) const {
  // Files are named autosave_<log>_<stamp>.csv inside folder().
  return QDir(folder()).filePath(QStringLiteral("autosave_") + log + QLatin1Char('_') + stamp +
                                 QStringLiteral(".csv"));
}

QString LogAutoSave::summaryPath() const {
  return pathFor(QStringLiteral("summary"), started.toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

QString LogAutoSave::detailPath() const {
  return pathFor(QStringLiteral("detail"), started.toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

bool LogAutoSave::folderReady() {
  // The program's own folder is made when first needed; a folder the user chose is not.
  if (!QFileInfo(folder()).isDir() && QDir::cleanPath(folder()) == QDir::cleanPath(programFolder()))
    QDir().mkpath(folder());
  if (!QFileInfo(folder()).isDir()) {
    log(QStringLiteral("autoSave(): Path does not exist, skipping"));
    return false;
  }
  log(QStringLiteral("autoSave(): Path exists, auto saving"));
  return true;
}

bool LogAutoSave::saveStamped(const QString& stamp) {
  return savePair(pathFor(QStringLiteral("summary"), stamp),
                  pathFor(QStringLiteral("detail"), stamp));
}

void LogAutoSave::logPaths() {
  log(QStringLiteral("logPath(summary): ") + summaryPath());
  log(QStringLiteral("logPath(detail): ") + detailPath());
}

bool LogAutoSave::savePair(const QString& summary, const QString& detail) {
  QString error;
  // Each file replaces the old one only once it is written whole.
  if (writeLogFile(summary, logs_.summaryCsv(), &error) &&
      writeLogFile(detail, logs_.detailCsv(), &error)) {
    // Emitted only when both files were written; if the summary was written and the detail failed,
    // the new summary stays on disk.
    Q_EMIT saved(summary, detail);
    return true;
  }
  log(QStringLiteral("autoSave(): Error, could not overwrite or save logs!"));
  Q_EMIT problem(QStringLiteral("The logs could not be saved in ") +
                 QDir::toNativeSeparators(folder()) + QStringLiteral(": ") + error);
  return false;
}

bool LogAutoSave::saveNow() {
  if (!folderReady()) {
    Q_EMIT problem(QStringLiteral("The logs could not be saved: the folder ") +
                   QDir::toNativeSeparators(folder()) + QStringLiteral(" does not exist."));
    return false;
  }
  // With overwrite on, the run's start is the stamp, so the same pair is rewritten; otherwise each
  // save is stamped to the second, so two saves a minute apart make two pairs.
  const QDateTime stamped = settings_.autoSaveOverwrite ? started : now();
  return saveStamped(stamped.toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

void LogAutoSave::autoSave() {
  // ticks_ counts minutes: with an interval of 5, the save happens on the sixth tick and the count
  // restarts, even while auto-save is off.
  if (++ticks_ <= settings_.autoSaveInterval)
    return;
  ticks_ = 0;
  if (!settings_.autoSave)
    return;
  log(QStringLiteral("autoSave(): Auto saving if path valid"));
  saveNow();
}

void LogAutoSave::appMaintenance() {
  const QDateTime at = now();
  // doneToday_ stays set through the 23:59 minute, and the first tick after midnight rearms it, so
  // maintenance runs once a day.
  if (doneToday_) {
    if (at.time() < QTime(23, 59)) {
      doneToday_ = false;
      log(QStringLiteral("appMaintenance(): Rearming daily timer."));
    }
    return;
  }
  // Only ticks at 23:59 or later act; ticks every 20 seconds fall inside that minute.
  if (at.time() < QTime(23, 59))
    return;
  // Set before the settings check, so a day with clearing turned off is also marked done.
  doneToday_ = true;
  log(QStringLiteral(
      "appMaintenance(): Running for more than 24 hours, performing log maintenance"));
  if (!settings_.clearDaily || !settings_.autoSave)
    return;
  log(QStringLiteral("appMaintenance(): Clearing logs, saving first"));
  // The date-only stamp gives the day's pair its own name, apart from the run's overwrite pair.
  const bool ok = folderReady() && saveStamped(at.toString(QStringLiteral("yyyyMMdd")));
  if (!ok) {
    // A log that could not be kept is not thrown away.
    Q_EMIT problem(
        QStringLiteral("The daily clear of the logs was skipped: they could not be saved "
                       "first. They are kept."));
    return;
  }
  logs_.clearLog();
  log(QStringLiteral("appMaintenance(): Logs cleared"));
}
