#pragma once

// The interchange commands in the main window: File > Import and File > Export, and the
// programming grid's Copy, Cut and Paste.

#include <QObject>

class CsvCommands;
class MainMenu;
class ProgrammingPage;
class QAction;
class VantorCore;

class InterchangeControls : public QObject {
  Q_OBJECT
public:
  InterchangeControls(VantorCore& core, MainMenu& menu, ProgrammingPage& page,
                      QObject* parent = nullptr);

  QAction* mnuProgrammingImportVantorCSV;
  QAction* mnuProgrammingExportCSV;
  // The grid's clipboard commands (its pop-up menu and keys).
  QAction* Copy1;
  QAction* CuttoClipboard1;
  QAction* PastefromClipboard1;

  void copyRows();
  void cutRows();
  void pasteRows();

private:
  VantorCore& core_;
  ProgrammingPage& page_;
};
