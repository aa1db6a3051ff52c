/*
 * Runs the memory-file, file-list, USD and mapped-text imports against the store and reports them.
 * Files are read through readFile, which turns away unreadable and non-text files, and the bytes
 * go to memfile, usdfile or mappedtext. addFileReport folds each file's report into one, with file
 * names in its lines. finish then asks for a tree rebuild, resets the status text and may emit
 * imported. Each import runs inside one edit-history step; the menu handlers pick files through
 * the prompter and show the summary.
 */
#include "foreignimports.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "foreignfields.h"
#include "memfile.h"
#include "model/edithistory.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "usdfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kReady = QStringLiteral("Ready");

QString fileName(const QString& path) {
  return QFileInfo(path).fileName();
}

// The model's row with the command set the programming is kept in: a file read into the
// store may hold the other set than the model's own.
ModelCapabilities capabilitiesFor(const ScannerModel& model) {
  ModelCapabilities out = model.capabilities();
  // Only the command set is replaced; the rest is the model's own capabilities.
  out.commandSet = model.commandSet;
  return out;
}

} // namespace

ForeignImports::ForeignImports(ProgrammingStore& store, const ScannerModel& model,
                               Prompter& prompter, DebugLog& log, StatusBoard& status,
                               EditHistory& history, QObject* parent)
    : QObject(parent), store_(store), model_(model), prompter_(prompter), log_(log),
      status_(status), history_(history) {}

// tell decides whether the user sees an error box; both failures are logged either way.
std::optional<QByteArray> ForeignImports::readFile(const QString& path, bool tell) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    log_.log(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
    if (tell)
      prompter_.error(QStringLiteral("Could not open %1").arg(path));
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (!foreignfields::looksLikeText(bytes)) {
    log_.log(QStringLiteral("%1 is not a text file").arg(path));
    if (tell)
      prompter_.error(QStringLiteral("Could not read %1: it is not a text file.").arg(path));
    return std::nullopt;
  }
  return bytes;
}

void ForeignImports::addFileReport(ImportReport& into, const ImportReport& file,
                                   const QString& path) {
  into.imported += file.imported;
  for (const SkippedLine& s : file.skipped)
    into.skip(0,
              s.line > 0
                  ? QStringLiteral("%1 line %2: %3").arg(fileName(path)).arg(s.line).arg(s.reason)
                  : QStringLiteral("%1: %2").arg(fileName(path), s.reason));
  // A file giving neither records nor skipped lines still gets a line, so it does not vanish from
  // the summary.
  if (file.imported == 0 && file.skipped.isEmpty())
    into.skip(0, QStringLiteral("%1: no programming was found in the file").arg(fileName(path)));
}

void ForeignImports::finish(const ImportReport& report, qint32 groupIndex) {
  store_.requestTreeRebuild();
  status_.setText(StatusBoard::MessagePanel, kReady);
  log_.log(QStringLiteral("import: %1").arg(report.summary()));
  // imported is emitted only when something was added or a group index of zero or more was given;
  // the rebuild and status reset happen either way.
  if (report.imported > 0 || groupIndex >= 0)
    Q_EMIT imported(groupIndex);
}

std::optional<ImportReport> ForeignImports::importMemFiles(const QStringList& paths) {
  // One history step covers all the files; an unreadable file is reported as skipped and the rest
  // still import.
  EditHistory::Scope step(history_, QStringLiteral("Import Memory Files"));
  const ModelCapabilities model = capabilitiesFor(model_);
  ImportReport report;
  bool anyRead = false;
  for (int i = 0; i < paths.size(); ++i) {
    status_.setText(StatusBoard::MessagePanel, QStringLiteral("Importing %1 (%2 of %3)")
                                                   .arg(fileName(paths[i]))
                                                   .arg(i + 1)
                                                   .arg(paths.size()));
    const auto bytes = readFile(paths[i], true);
    if (!bytes) {
      report.skip(0, QStringLiteral("%1: the file could not be read").arg(fileName(paths[i])));
      continue;
    }
    anyRead = true;
    addFileReport(report, memfile::memImport(store_, *bytes, model, log_), paths[i]);
  }
  finish(report);
  // nullopt only when no file could be read, so no summary is shown; finish has already run.
  if (!anyRead)
    return std::nullopt;
  return report;
}

std::optional<ImportReport> ForeignImports::importPFL(const QString& path) {
  const auto list = readFile(path, true);
  if (!list)
    return std::nullopt;
  // The list is read before the history step opens, so an unreadable list records no step.
  EditHistory::Scope step(history_, QStringLiteral("Import Memory File List"));
  const ModelCapabilities model = capabilitiesFor(model_);
  const QDir folder = QFileInfo(path).absoluteDir();
  QStringList lines;
  for (const QString& l : foreignfields::fileLines(*list))
    if (!l.trimmed().isEmpty())
      lines << l.trimmed();
  ImportReport report;
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    log_.log(QStringLiteral("importPFL(): Parsing: %1").arg(line));
    // Paths are taken from the list's folder when relative; lists written on Windows
    // separate folders with backslashes.
    QString file = folder.absoluteFilePath(line);
    // A line such as sub\a.mem is tried as written first, then with backslashes turned into
    // slashes.
    if (!QFileInfo(file).isFile())
      file = folder.absoluteFilePath(QString(line).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!QFileInfo(file).isFile()) {
      log_.log(QStringLiteral("importPFL(): Skipping %1 as its not a file").arg(line));
      report.skip(n + 1, QStringLiteral("%1 is not a file").arg(line));
      continue;
    }
    log_.log(QStringLiteral("importPFL(): Improrting: %1").arg(line));
    status_.setText(StatusBoard::MessagePanel, QStringLiteral("Importing %1 (line %2 of %3)")
                                                   .arg(fileName(file))
                                                   .arg(n + 1)
                                                   .arg(lines.size()));
    // Files named in the list are read without error boxes; their failures go into the report
    // instead.
    const auto bytes = readFile(file, false);
    if (!bytes) {
      log_.log(QStringLiteral("importPFL(): Skipping %1 as it caused an exception").arg(line));
      report.skip(n + 1, QStringLiteral("%1 could not be read").arg(line));
      continue;
    }
    addFileReport(report, memfile::memImport(store_, *bytes, model, log_), file);
  }
  finish(report);
  return report;
}

std::optional<ImportReport> ForeignImports::importUSD(const QString& path) {
  const auto bytes = readFile(path, true);
  if (!bytes)
    return std::nullopt;
  EditHistory::Scope step(history_, QStringLiteral("Import USD File"));
  status_.setText(StatusBoard::MessagePanel,
                  QStringLiteral("Importing %1 (1 of 1)").arg(fileName(path)));
  ImportReport report;
  // Merged into an empty report so its lines carry the file name, like those of the other imports.
  addFileReport(report, usdfile::importUSD(store_, *bytes, capabilitiesFor(model_), log_), path);
  finish(report);
  return report;
}

std::optional<QStringList> ForeignImports::readTextFile(const QString& path) {
  const auto bytes = readFile(path, true);
  if (!bytes)
    return std::nullopt;
  // No history step: this only reads, and importMapped makes the change later with the lines
  // returned.
  return mappedtext::textLines(*bytes);
}

mappedtext::Imported ForeignImports::importMapped(const QStringList& lines,
                                                  const mappedtext::Mapping& how,
                                                  const mappedtext::Target& target) {
  EditHistory::Scope step(history_, QStringLiteral("Import Text File"));
  mappedtext::Imported done =
      mappedtext::importCSV(store_, lines, how, target, capabilitiesFor(model_), log_);
  // The group index from the mapped import goes on to finish and the imported signal.
  finish(done.report, done.groupIndex);
  return done;
}

bool ForeignImports::tell(const std::optional<ImportReport>& report) {
  if (!report)
    return false;
  prompter_.information(report->summary());
  return true;
}

bool ForeignImports::mnuProgrammingImportMemClick() {
  const auto paths = prompter_.chooseFiles(QStringLiteral("Import Memory Files"),
                                           QStringLiteral(".mem Files (*.mem *.m96)"), QString());
  // Cancelling or choosing no files counts as nothing done.
  return paths && !paths->isEmpty() && tell(importMemFiles(*paths));
}

bool ForeignImports::mnuProgrammingImportPflClick() {
  const auto path =
      prompter_.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Import Memory File List"),
                           QStringLiteral(".pfl Files (*.pfl)"), QString());
  // tell gives false when the import returned nullopt, so no summary is shown.
  return path && tell(importPFL(*path));
}

bool ForeignImports::mnuProgrammingImportUsdClick() {
  const auto path =
      prompter_.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Import USD File"),
                           QStringLiteral(".usd Files (*.usd)"), QString());
  return path && tell(importUSD(*path));
}
