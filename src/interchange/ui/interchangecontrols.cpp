#include "interchangecontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/statusboard.h"
#include "interchange/csvcommands.h"
#include "model/programmingstore.h"

#include <QAction>

InterchangeControls::InterchangeControls(VantorCore& core, MainMenu& menu, QObject* parent)
    : QObject(parent) {
  using Place = MainMenu::Place;
  CsvCommands& csv = core.csv();
  mnuProgrammingImportVantorCSV =
      menu.add(Place::FileImport,
               MainMenu::action(this, tr("&Vantor CSV..."), "mnuProgrammingImportVantorCSV"));
  mnuProgrammingExportCSV =
      menu.add(Place::FileExport, MainMenu::action(this, tr("&CSV..."), "mnuProgrammingExportCSV"));
  connect(mnuProgrammingImportVantorCSV, &QAction::triggered, &csv,
          &CsvCommands::mnuProgrammingImportVantorCSVClick);
  connect(mnuProgrammingExportCSV, &QAction::triggered, &csv,
          &CsvCommands::mnuProgrammingExportCSVClick);
  // Nothing is imported into a store that a file or a download is filling.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    mnuProgrammingImportVantorCSV->setEnabled(!busy);
    mnuProgrammingExportCSV->setEnabled(!busy);
  });
}
