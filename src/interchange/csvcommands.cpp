/*
 * Connects the CSV export and import menu commands to programmingcsv through the prompter. The
 * menu handlers ask for a path, and for export whether to overwrite, then call exportFile or
 * importFile, which do the file work and report failures to the user. The store, model, log,
 * status board and edit history are held by reference and must outlive the object.
 */
#include "csvcommands.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "model/edithistory.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QString kFilter = QStringLiteral(".csv Files (*.csv)");
} // namespace

CsvCommands::CsvCommands(ProgrammingStore& store, const ScannerModel& model, Prompter& prompter,
                         DebugLog& log, StatusBoard& status, EditHistory& history, QObject* parent)
    : QObject(parent), store_(store), model_(model), prompter_(prompter), log_(log),
      status_(status), history_(history) {}

bool CsvCommands::mnuProgrammingExportCSVClick() {
  const auto path = prompter_.chooseFile(Prompter::FileDialog::Save, QStringLiteral("Export CSV"),
                                         kFilter, QString());
  if (!path)
    return false;
  // Declining to overwrite counts as nothing done.
  if (QFile::exists(*path) && !prompter_.confirm(QStringLiteral("File already exists. Overwrite?")))
    return false;
  return exportFile(*path);
}

bool CsvCommands::exportFile(const QString& path) {
  const QByteArray bytes = programmingcsv::exportBytes(store_);
  // The old file stays whole unless the new one was written completely.
  QSaveFile file(path);
  // A failed open, a short write or a failed commit all end in the same message; without commit
  // the target file is left as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    log_.log(QStringLiteral("saveFile(csv): Could not save, file in use?"));
    prompter_.error(QStringLiteral(
        "The file could not be saved. Please ensure the file is not already in use."));
    return false;
  }
  return true;
}

bool CsvCommands::mnuProgrammingImportVantorCSVClick() {
  const auto path = prompter_.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Import CSV"),
                                         kFilter, QString());
  if (!path)
    return false;
  const auto report = importFile(*path);
  if (!report)
    return false;
  // The summary is shown even when lines were skipped; false comes only when importFile gives
  // nullopt.
  prompter_.information(report->summary());
  return true;
}

std::optional<programmingcsv::ImportReport> CsvCommands::importFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompter_.error(QStringLiteral("The file you selected cannot be opened. Check you have "
                                   "permission and it is not currently open in another "
                                   "application."));
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  // Opened only after the file was read, so an unreadable file records no history step.
  EditHistory::Scope step(history_, QStringLiteral("Import CSV"));
  return programmingcsv::importBytes(store_, bytes, model_.capabilities(), log_, &status_);
}
