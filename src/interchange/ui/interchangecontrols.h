#pragma once

// The interchange commands in the main window: File > Import and File > Export, the
// programming grid's Copy, Cut and Paste, and Edit's pastes of text as new programming.

#include <QObject>

class CsvCommands;
class MainMenu;
class ProgrammingPage;
class QAction;
class TfrmImport;
class TfrmRRImport;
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
  // The same in the Edit menu, without keys of their own so text boxes keep theirs.
  QAction* mnuEditCopyRows;
  QAction* mnuEditCutRows;
  QAction* mnuEditPasteRows;
  // Conventional channels from delimited text; a RadioReference trunked-system page.
  QAction* mnuToolsPaste;
  QAction* mnuToolsPasteRR;
  TfrmImport* frmImport;
  TfrmRRImport* frmRRImport;

  void copyRows();
  void cutRows();
  void pasteRows();
  void mnuToolsPasteClick();
  void mnuToolsPasteRRClick();

private:
  VantorCore& core_;
  ProgrammingPage& page_;
};
