#include "interchangecontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/statusboard.h"
#include "interchange/csvcommands.h"
#include "interchange/gridclipboard.h"
#include "model/programmingeditor.h"
#include "model/programmingstore.h"
#include "model/ui/programmingpage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTableView>

InterchangeControls::InterchangeControls(VantorCore& core, MainMenu& menu, ProgrammingPage& page,
                                         QObject* parent)
    : QObject(parent), core_(core), page_(page) {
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
  QTableView* grid = page.lstPrg;
  const auto gridAction = [grid](const QString& text, const char* name, QKeySequence keys) {
    auto* a = new QAction(text, grid);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    // Only while the grid has the focus: a text box keeps its own copy and paste.
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
  };
  Copy1 = gridAction(tr("Copy"), "Copy1", QKeySequence::Copy);
  CuttoClipboard1 = gridAction(tr("Cut"), "CuttoClipboard1", QKeySequence::Cut);
  PastefromClipboard1 = gridAction(tr("Paste"), "PastefromClipboard1", QKeySequence::Paste);
  auto* separator = new QAction(grid);
  separator->setSeparator(true);
  grid->insertActions(grid->actions().value(0),
                      {Copy1, CuttoClipboard1, PastefromClipboard1, separator});
  connect(Copy1, &QAction::triggered, this, &InterchangeControls::copyRows);
  connect(CuttoClipboard1, &QAction::triggered, this, &InterchangeControls::cutRows);
  connect(PastefromClipboard1, &QAction::triggered, this, &InterchangeControls::pasteRows);

  // Nothing is imported into a store that a file or a download is filling.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    mnuProgrammingImportVantorCSV->setEnabled(!busy);
    mnuProgrammingExportCSV->setEnabled(!busy);
    for (QAction* a : {Copy1, CuttoClipboard1, PastefromClipboard1})
      a->setEnabled(!busy);
  });
}

void InterchangeControls::copyRows() {
  const QString text = core_.gridClipboard().copyRows(page_.selectedRows());
  if (!text.isEmpty())
    QGuiApplication::clipboard()->setText(text);
}

void InterchangeControls::cutRows() {
  const QString text = core_.gridClipboard().cutRows(page_.selectedRows());
  if (!text.isEmpty())
    QGuiApplication::clipboard()->setText(text);
}

void InterchangeControls::pasteRows() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty() || core_.gridClipboard().pasteGrid(text))
    return;
  // Not rows: the text goes into the current cell, as if typed there.
  const QModelIndex cell = page_.lstPrg->currentIndex();
  if (cell.isValid())
    core_.editor().commitCell(cell.row(), cell.column(), text.trimmed());
}
