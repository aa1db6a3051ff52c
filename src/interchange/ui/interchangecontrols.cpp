/*
 * Hooks the programming grid's clipboard and the text-paste features into the menus. The
 * constructor adds the program's CSV import and export, and Copy, Cut and Paste actions on both
 * the grid and the Edit menu that share the same three slots. It also adds Paste Channels and
 * Paste RadioReference Page, and every one of these is disabled while the store is busy. The slots
 * hand the clipboard text to GridClipboard, to clipPaste with TextPaste, or to parseRRPage with
 * RrPagePaste, let a window confirm where needed, then select what was added.
 */
#include "interchangecontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "interchange/csvcommands.h"
#include "interchange/gridclipboard.h"
#include "interchange/rrpagepaste.h"
#include "interchange/textpaste.h"
#include "interchange/ui/tfrmimport.h"
#include "interchange/ui/tfrmrrimport.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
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
  // The CSV entries call CsvCommands directly; this class only owns their actions.
  connect(mnuProgrammingImportVantorCSV, &QAction::triggered, &csv,
          &CsvCommands::mnuProgrammingImportVantorCSVClick);
  connect(mnuProgrammingExportCSV, &QAction::triggered, &csv,
          &CsvCommands::mnuProgrammingExportCSVClick);
  QTableView* grid = page.lstPrg;
  // Grid actions are owned by the grid and carry the platform's standard copy, cut and paste keys.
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
  // They are inserted before the grid's first existing action, so these four lead its action list;
  // when it has none, value(0) is null and they are appended.
  grid->insertActions(grid->actions().value(0),
                      {Copy1, CuttoClipboard1, PastefromClipboard1, separator});
  connect(Copy1, &QAction::triggered, this, &InterchangeControls::copyRows);
  connect(CuttoClipboard1, &QAction::triggered, this, &InterchangeControls::cutRows);
  connect(PastefromClipboard1, &QAction::triggered, this, &InterchangeControls::pasteRows);

  mnuEditCopyRows =
      menu.add(Place::EditClipboard, MainMenu::action(this, tr("&Copy Rows"), "mnuEditCopyRows"));
  mnuEditCutRows =
      menu.add(Place::EditClipboard, MainMenu::action(this, tr("Cu&t Rows"), "mnuEditCutRows"));
  mnuEditPasteRows =
      menu.add(Place::EditClipboard, MainMenu::action(this, tr("&Paste Rows"), "mnuEditPasteRows"));
  // Menu rows and grid shortcuts reach the same slots, so both act on page_.selectedRows().
  connect(mnuEditCopyRows, &QAction::triggered, this, &InterchangeControls::copyRows);
  connect(mnuEditCutRows, &QAction::triggered, this, &InterchangeControls::cutRows);
  connect(mnuEditPasteRows, &QAction::triggered, this, &InterchangeControls::pasteRows);
  mnuToolsPaste = menu.add(Place::EditPasteAs,
                           MainMenu::action(this, tr("Paste C&hannels..."), "mnuToolsPaste"));
  mnuToolsPaste->setToolTip(tr("Conventional channels copied as rows of text, one per line"));
  mnuToolsPasteRR =
      menu.add(Place::EditPasteAs,
               MainMenu::action(this, tr("Paste &RadioReference Page..."), "mnuToolsPasteRR"));
  mnuToolsPasteRR->setToolTip(tr("A trunked system's page copied from the web site in its "
                                 "\"List all in one table\" view"));
  connect(mnuToolsPaste, &QAction::triggered, this, &InterchangeControls::mnuToolsPasteClick);
  connect(mnuToolsPasteRR, &QAction::triggered, this, &InterchangeControls::mnuToolsPasteRRClick);
  // Both windows are parented to the page, so each is made once and lives as long as the page.
  frmImport = new TfrmImport(&page);
  frmRRImport = new TfrmRRImport(&page);

  // Nothing is imported into a store that a file or a download is filling.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    mnuProgrammingImportVantorCSV->setEnabled(!busy);
    mnuProgrammingExportCSV->setEnabled(!busy);
    for (QAction* a : {Copy1, CuttoClipboard1, PastefromClipboard1, mnuEditCopyRows, mnuEditCutRows,
                       mnuEditPasteRows, mnuToolsPaste, mnuToolsPasteRR})
      a->setEnabled(!busy);
  });
}

void InterchangeControls::copyRows() {
  const QString text = core_.gridClipboard().copyRows(page_.selectedRows());
  // An empty result leaves the clipboard as it was.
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
  if (text.isEmpty())
    return;
  // A value means GridClipboard handled the text as rows, even if some were refused; the refused
  // ones are listed together in one message.
  if (const std::optional<GridPaste> done = core_.gridClipboard().pasteGrid(text)) {
    if (!done->refused.isEmpty())
      core_.prompter().information(
          tr("%n row(s) were not pasted:", nullptr, int(done->refused.size())) +
          QStringLiteral("\n\n") + done->refused.join(QLatin1Char('\n')));
    return;
  }
  // Not rows: the text goes into the current cell, as if typed there.
  const QModelIndex cell = page_.lstPrg->currentIndex();
  // Without a current cell the text is dropped; otherwise the whole trimmed text goes to that one
  // cell.
  if (cell.isValid())
    core_.editor().commitCell(cell.row(), cell.column(), text.trimmed());
}

void InterchangeControls::mnuToolsPasteClick() {
  Prompter& prompter = core_.prompter();
  const TextPasteLines parsed = clipPaste(QGuiApplication::clipboard()->text(), core_.debugLog());
  // clipPaste's error covers both an empty clipboard and text holding no comma, tab or space.
  if (!parsed.error.isEmpty()) {
    prompter.error(parsed.error);
    return;
  }
  const QList<PasteTarget> targets = pasteTargets(core_.store());
  // chosen is an index into targets, whose entry 0 stands for a new system and group.
  const std::optional<int> chosen = frmImport->choose(parsed.lines, targets);
  if (!chosen)
    return;
  const TextPasteResult done = core_.textPaste().importCSV(parsed.lines, targets[*chosen]);
  // The group is selected even when every line was refused; for a new target it is the Import
  // Group just created.
  core_.browser().select(ProgrammingTreeModel::NodeKind::Group, done.groupIndex, true);
  if (!done.refused.isEmpty())
    prompter.information(tr("%n channel(s) were not added:", nullptr, int(done.refused.size())) +
                         QStringLiteral("\n\n") + done.refused.join(QLatin1Char('\n')));
}

void InterchangeControls::mnuToolsPasteRRClick() {
  Prompter& prompter = core_.prompter();
  static const QString howToCopy = QStringLiteral(
      "There is nothing on the clipboard. Copy the contents of a RadioReference page in 'List "
      "all in one table' view from 'System Name: ' to the end of the TGID table and try again.");
  const QString text = QGuiApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    prompter.error(howToCopy);
    return;
  }
  // Text without tabs only raises a notice; it is still parsed, under the space-separated rules.
  if (!text.contains(QLatin1Char('\t')))
    prompter.information(QStringLiteral(
        "It looks like the page you are using has been copied from Internet Explorer, which has "
        "a flaw which prevents Vantor from correctly importing some data. Whilst the data will "
        "normally be OK, it is recommended that you use this feature with Mozilla Firefox."));
  const RrPage page = parseRRPage(text, core_.debugLog());
  // Text that holds none of the page's parts is not turned into an empty system.
  if (page.isEmpty()) {
    prompter.error(howToCopy);
    return;
  }
  const ModelCapabilities model = core_.model().capabilities();
  const std::optional<RrPageChoice> choice =
      frmRRImport->confirm(page, model.commandSet, model.p25Sites);
  if (!choice)
    return;
  const qint32 system = core_.rrPagePaste().importPage(page, *choice);
  // importPage returns the new system's Index, which the browser selects as a trunked-system node.
  core_.browser().select(ProgrammingTreeModel::NodeKind::TrunkedSystem, system, true);
}
