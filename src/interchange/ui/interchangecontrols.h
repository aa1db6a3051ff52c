#pragma once

// The interchange commands in the main window: File > Import and File > Export.

#include <QObject>

class CsvCommands;
class MainMenu;
class QAction;
class VantorCore;

class InterchangeControls : public QObject {
  Q_OBJECT
public:
  InterchangeControls(VantorCore& core, MainMenu& menu, QObject* parent = nullptr);

  QAction* mnuProgrammingImportVantorCSV;
  QAction* mnuProgrammingExportCSV;
};
