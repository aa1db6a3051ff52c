/*
 * Builds the selected group's programming grid into an HTML page and sends it to a saved HTML
 * file, to a printer through the print dialog, or to a PDF file; a fourth command opens the
 * cheat-sheet window. Each output command starts from currentGroup. currentGroup yields nothing
 * unless a group is selected and the grid is showing that group, and the command then reports this
 * through the prompter instead of producing an empty page. The table keeps the grid's visible
 * columns in their on-screen order, and groupPage wraps it in a page titled by programTitle.
 */
#include "printingcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "interchange/cheatsheet.h"
#include "model/programmingbrowser.h"
#include "model/programminggridmodel.h"
#include "model/programmingstore.h"
#include "model/ui/programmingpage.h"
#include "tfrmprintgrid.h"
#include "vantorversion.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextDocument>

namespace {

// Title of every page built by groupPage, so the HTML, printed and PDF forms carry the same
// heading.
QString programTitle() {
  return QStringLiteral("Vantor ") + QLatin1String(kVantorVersion);
}

// A file name made of the group's name, without what file systems refuse.
QString fileStem(const QString& name) {
  // Each character that is not a letter, digit or '-' becomes '_', so " My Group/2 " trims to "My
  // Group/2" and comes out as "My_Group_2"; a blank name gives "group", and the suggested file
  // becomes "group.html".
  QString out;
  for (QChar c : name.trimmed())
    out += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
  return out.isEmpty() ? QStringLiteral("group") : out;
}

} // namespace

PrintingControls::PrintingControls(VantorCore& core, MainMenu& menu, ProgrammingPage& page,
                                   QWidget* window)
    : QObject(window), core_(core), page_(page), window_(window) {
  // Each command goes into the ProgrammingOutput place of the main menu, with the second argument
  // passed on as its name.
  const auto add = [&](const QString& text, const char* name) {
    return menu.add(MainMenu::Place::ProgrammingOutput, MainMenu::action(this, text, name));
  };
  mnuProgrammingExportGroupHTML =
      add(tr("Export Group as &HTML..."), "mnuProgrammingExportGroupHTML");
  mnuProgrammingPrintingGroup = add(tr("&Print Group..."), "mnuProgrammingPrintingGroup");
  mnuProgrammingPrintingGroupPdf =
      add(tr("Save Group as P&DF..."), "mnuProgrammingPrintingGroupPdf");
  mnuProgrammingPrintingCheatSheet =
      add(tr("Quick-Key &Cheat Sheet..."), "mnuProgrammingPrintingCheatSheet");
  connect(mnuProgrammingExportGroupHTML, &QAction::triggered, this,
          &PrintingControls::mnuProgrammingExportGroupHTMLClick);
  connect(mnuProgrammingPrintingGroup, &QAction::triggered, this,
          &PrintingControls::mnuProgrammingPrintingGroupClick);
  connect(mnuProgrammingPrintingGroupPdf, &QAction::triggered, this,
          &PrintingControls::mnuProgrammingPrintingGroupPdfClick);
  connect(mnuProgrammingPrintingCheatSheet, &QAction::triggered, this,
          &PrintingControls::mnuProgrammingPrintingCheatSheetClick);
}

// An out-of-range group position gives an empty name rather than an index into store.groups.
QString PrintingControls::groupName() const {
  const ProgrammingStore& store = core_.store();
  const ProgrammingSelection& s = core_.browser().selection();
  if (s.groupPosition < 0 || s.groupPosition >= store.groups.size())
    return {};
  return store.groups[s.groupPosition].Name.trimmed();
}

std::optional<gridhtml::Table> PrintingControls::currentGroup() const {
  const ProgrammingStore& store = core_.store();
  const ProgrammingSelection& s = core_.browser().selection();
  // Both the group index and an in-range group position are needed; either missing means nothing
  // to print.
  if (s.groupIndex < 0 || s.groupPosition < 0 || s.groupPosition >= store.groups.size())
    return std::nullopt;
  // The grid shows the group itself, not a site's frequencies chosen after it.
  const ProgrammingGridModel& grid = core_.browser().grid();
  if (grid.mode() == dtTrunkFreq || grid.owner() != s.groupIndex)
    return std::nullopt;
  QList<int> columns;
  const QHeaderView* header = page_.lstPrg->horizontalHeader();
  // Walking visual positions and mapping each to its logical section keeps the order the user
  // arranged and skips hidden columns; for example, if logical column 2 was dragged first and
  // column 1 is hidden, the visual order 2,0,1 yields the list 2,0.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical))
      columns << logical;
  }
  // The system name is blank when the system position is out of range, and the heading is then
  // built with an empty system.
  const QString system = s.systemPosition >= 0 && s.systemPosition < store.systems.size()
                             ? store.systems[s.systemPosition].Name.trimmed()
                             : QString();
  // Reads the view's own model, so the cells match what the grid displays.
  return gridhtml::tableOf(*page_.lstPrg->model(), columns,
                           gridhtml::groupHeading(groupName(), system));
}

QString PrintingControls::groupPage(const gridhtml::Table& table) const {
  return gridhtml::page(programTitle(), {table});
}

// Export needs a group, a chosen path and, for an existing file, a confirmation; declining any of
// these after the group check ends the command without a message.
void PrintingControls::mnuProgrammingExportGroupHTMLClick() {
  Prompter& prompter = core_.prompter();
  const std::optional<gridhtml::Table> table = currentGroup();
  if (!table) {
    prompter.error(QStringLiteral("You must select a group first."));
    return;
  }
  const std::optional<QString> path = prompter.chooseFile(
      Prompter::FileDialog::Save, tr("Export Group as HTML"), tr("HTML pages (*.html *.htm)"),
      QDir::home().filePath(fileStem(groupName()) + QStringLiteral(".html")));
  if (!path)
    return;
  if (QFileInfo::exists(*path) &&
      !prompter.confirm(QStringLiteral("File already exists. Overwrite?")))
    return;
  QString error;
  // The error text filled in by gridhtml::save is shown as it is.
  if (!gridhtml::save(*path, groupPage(*table), &error))
    prompter.error(error);
}

// A cancelled print dialog prints nothing; the page comes from the same HTML that the export
// writes, laid out by QTextDocument.
void PrintingControls::mnuProgrammingPrintingGroupClick() {
  const std::optional<gridhtml::Table> table = currentGroup();
  if (!table) {
    core_.prompter().information(QStringLiteral("Please select a group to print first."));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Vantor: Group ") + groupName());
  QPrintDialog dialog(&printer, window_);
  dialog.setWindowTitle(tr("Print Group"));
  if (dialog.exec() != QDialog::Accepted)
    return;
  QTextDocument document;
  document.setHtml(groupPage(*table));
  document.print(&printer);
}

void PrintingControls::mnuProgrammingPrintingGroupPdfClick() {
  Prompter& prompter = core_.prompter();
  const std::optional<gridhtml::Table> table = currentGroup();
  if (!table) {
    prompter.information(QStringLiteral("Please select a group to print first."));
    return;
  }
  const std::optional<QString> path = prompter.chooseFile(
      Prompter::FileDialog::Save, tr("Save Group as PDF"), tr("PDF files (*.pdf)"),
      QDir::home().filePath(fileStem(groupName()) + QStringLiteral(".pdf")));
  if (!path)
    return;
  QString error;
  // The document name passed here matches the one the print command gives its job.
  if (!gridhtml::savePdf(*path, groupPage(*table), QStringLiteral("Vantor: Group ") + groupName(),
                         &error))
    prompter.error(error);
}

// Both objects are locals, so the window is destroyed before the sheet it was built from.
void PrintingControls::mnuProgrammingPrintingCheatSheetClick() {
  const CheatSheet sheet(core_.store(), &core_.debugLog());
  TfrmPrintGrid window(sheet, core_.prompter(), window_);
  window.exec();
}
