#pragma once

// File > Export > CSV and File > Import > Vantor CSV: the file choices, questions and
// messages around the program's own CSV. An import is one step of the edit history.

#include "programmingcsv.h"

#include <QObject>
#include <optional>

class DebugLog;
class EditHistory;
class ProgrammingStore;
class Prompter;
class StatusBoard;
struct ScannerModel;

class CsvCommands : public QObject {
  Q_OBJECT
public:
  CsvCommands(ProgrammingStore& store, const ScannerModel& model, Prompter& prompter, DebugLog& log,
              StatusBoard& status, EditHistory& history, QObject* parent = nullptr);

  // Asks for a file, then writes or reads it; false when nothing was done.
  bool mnuProgrammingExportCSVClick();
  bool mnuProgrammingImportVantorCSVClick();

  // The same without asking for a file (the command line). Export tells the user when the
  // file could not be written; import when it could not be read (nullopt).
  bool exportFile(const QString& path);
  std::optional<programmingcsv::ImportReport> importFile(const QString& path);

private:
  ProgrammingStore& store_;
  const ScannerModel& model_;
  Prompter& prompter_;
  DebugLog& log_;
  StatusBoard& status_;
  EditHistory& history_;
};
