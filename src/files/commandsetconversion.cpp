/*
 * Converts the loaded programming to another command set through a temporary file. The store is
 * written in the previous set as plain text, emptied, and read back under the model's new set. A
 * scope guard runs on every return: it restores the file's scratch flag, its file type and the
 * last-file setting, removes the temporary file and sets the status to "Ready".
 */
#include "commandsetconversion.h"

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "nativefile.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

CommandSetConversion::CommandSetConversion(NativeFile& file, ProgrammingStore& store,
                                           ScannerModel& model, Settings& settings,
                                           StatusBoard& status, DebugLog& log)
    : file_(file), store_(store), model_(model), settings_(settings), status_(status), log_(log) {}

QString CommandSetConversion::conversionFile() {
  return QDir::tempPath() + QStringLiteral("/vttemp.vtr");
}

void CommandSetConversion::convert(int previousSet) {
  const QString path = conversionFile();
  log_.log(QStringLiteral("serialConnect(): Converting programming (temp: ") +
           QDir::toNativeSeparators(path));
  status_.setText(StatusBoard::MessagePanel,
                  QStringLiteral("Please wait, converting loaded programming..."));
  // A leftover file from an earlier run is removed before the new one is written.
  if (QFile::exists(path)) {
    log_.log(QStringLiteral("serialConnect(): Conversion file deleted."));
    QFile::remove(path);
  }
  // The temporary file is neither the user's file to reopen nor to be encrypted.
  const QString reloadName = settings_.programmingFile().lastFile;
  const int fileType = file_.fileType();
  file_.setScratch(true);
  const auto restore = qScopeGuard([&] {
    file_.setScratch(false);
    file_.setFileType(fileType);
    settings_.setLastFile(reloadName);
    QFile::remove(path);
    status_.setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  });
  file_.setFileType(NativeFile::PlainText);
  if (!file_.writeVtr(path, previousSet)) {
    // Without the file the programming would be lost: it stays as it was.
    log_.log(QStringLiteral("serialConnect(): Conversion file could not be written; programming "
                            "kept unconverted."));
    return;
  }
  // The store is emptied only after the file was written, so a failed write leaves the programming
  // untouched.
  store_.Free();
  if (!file_.readVtr(path)) {
    // Declined or failed: read it back as it was rather than leave the store empty.
    const int newSet = model_.commandSet;
    model_.commandSet = previousSet;
    file_.readVtr(path);
    model_.commandSet = newSet;
    log_.log(QStringLiteral("serialConnect(): Conversion not done; programming kept unconverted."));
    return;
  }
  log_.log(QStringLiteral("serialConnect(): Reloaded..."));
}
