#pragma once

// File > Import of programming made by other tools: memory files, lists of memory files,
// ".usd" files and mapped delimited text. The file choices, the status line and the
// summaries around the readers; each command is one step of the edit history.

#include "importreport.h"
#include "mappedtext.h"

#include <QObject>
#include <optional>

class DebugLog;
class EditHistory;
class ProgrammingStore;
class Prompter;
class StatusBoard;
struct ScannerModel;

class ForeignImports : public QObject {
  Q_OBJECT
public:
  ForeignImports(ProgrammingStore& store, const ScannerModel& model, Prompter& prompter,
                 DebugLog& log, StatusBoard& status, EditHistory& history,
                 QObject* parent = nullptr);

  // Ask for the files, import them and show the summary; false when nothing was read.
  bool mnuProgrammingImportMemClick();
  bool mnuProgrammingImportPflClick();
  bool mnuProgrammingImportUsdClick();

  // The same without asking (the command line, and the commands above once a file is
  // chosen). A file that cannot be read is told ("Could not open ...") and, among several,
  // passed over; nullopt when none could be read.
  std::optional<ImportReport> importMemFiles(const QStringList& paths);
  std::optional<ImportReport> importPFL(const QString& path);
  std::optional<ImportReport> importUSD(const QString& path);

  // A text file's lines for the mapping window; nullopt, once told why, when it cannot be
  // read or is no text.
  std::optional<QStringList> readTextFile(const QString& path);
  mappedtext::Imported importMapped(const QStringList& lines, const mappedtext::Mapping& how,
                                    const mappedtext::Target& target);

Q_SIGNALS:
  // Records were added; the group the mapped text went into, or -1.
  void imported(qint32 groupIndex);

private:
  // The file's bytes; nullopt after the message when it cannot be opened or is no text.
  std::optional<QByteArray> readFile(const QString& path, bool tell);
  // Appends the report of one file of several, its lines named by the file.
  static void addFileReport(ImportReport& into, const ImportReport& file, const QString& path);
  // Rebuilds the tree, tells the status line and the log, and reports what was added.
  void finish(const ImportReport& report, qint32 groupIndex = -1);
  // Shows the summary of an import that read anything; false when none did.
  bool tell(const std::optional<ImportReport>& report);

  ProgrammingStore& store_;
  const ScannerModel& model_;
  Prompter& prompter_;
  DebugLog& log_;
  StatusBoard& status_;
  EditHistory& history_;
};
