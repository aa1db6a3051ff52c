/*
 * Puts four entries under File > Import and wires them up. Memory files, memory-file lists and
 * .usd files go straight to ForeignImports. Mapped text first passes through a file chooser and
 * the TfrmImportText window. The class also selects the group that ForeignImports reports as
 * imported, and disables all four entries while the store is busy.
 */
#include "foreignimportcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "interchange/foreignimports.h"
#include "interchange/ui/tfrmimporttext.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QAction>

ForeignImportControls::ForeignImportControls(VantorCore& core, MainMenu& menu,
                                             QWidget* windowParent, QObject* parent)
    : QObject(parent), core_(core) {
  using Place = MainMenu::Place;
  ForeignImports& imports = core.foreignImports();
  // Each entry goes in the main menu's FileImport place with its object name and tooltip.
  const auto add = [&](const QString& text, const char* name, const QString& tip) {
    QAction* a = menu.add(Place::FileImport, MainMenu::action(this, text, name));
    a->setToolTip(tip);
    return a;
  };
  mnuProgrammingImportMem = add(tr("&Memory Files (.mem, .m96)..."), "mnuProgrammingImportMem",
                                tr("Systems saved as memory files by other programming tools"));
  mnuProgrammingImportPfl = add(tr("Memory File &List (.pfl)..."), "mnuProgrammingImportPfl",
                                tr("Every memory file a list names"));
  mnuProgrammingImportUsd = add(tr("&USD File (.usd)..."), "mnuProgrammingImportUsd",
                                tr("Programming saved as a .usd file by another tool"));
  csvotherTextFile1 = add(tr("&Text File (choose the columns)..."), "csvotherTextFile1",
                          tr("Any delimited text: you say which column holds what"));
  connect(mnuProgrammingImportMem, &QAction::triggered, &imports,
          &ForeignImports::mnuProgrammingImportMemClick);
  connect(mnuProgrammingImportPfl, &QAction::triggered, &imports,
          &ForeignImports::mnuProgrammingImportPflClick);
  connect(mnuProgrammingImportUsd, &QAction::triggered, &imports,
          &ForeignImports::mnuProgrammingImportUsdClick);
  connect(csvotherTextFile1, &QAction::triggered, this,
          &ForeignImportControls::csvotherTextFile1Click);
  // The window is made once and reused for every text import, with windowParent as its parent.
  frmImportText = new TfrmImportText(core.prompter(), windowParent);

  // What was imported is shown: the group the text went into, or the tree as rebuilt.
  connect(&imports, &ForeignImports::imported, this, [this](qint32 group) {
    // A negative group leaves the browser's selection as it is.
    if (group >= 0)
      core_.browser().select(ProgrammingTreeModel::NodeKind::Group, group, true);
  });
  // Nothing is imported into a store that a file or a download is filling.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    for (QAction* a : {mnuProgrammingImportMem, mnuProgrammingImportPfl, mnuProgrammingImportUsd,
                       csvotherTextFile1})
      a->setEnabled(!busy);
  });
}

void ForeignImportControls::csvotherTextFile1Click() {
  Prompter& prompter = core_.prompter();
  const auto path =
      prompter.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Import Text File"),
                          QStringLiteral("Comma Seperated Values (*.csv);;Text Files "
                                         "(*.txt);;All Files (*)"),
                          QString());
  // Each step returns quietly when its optional is empty: no file chosen, the file not read, or no
  // choice made in the window. Only a file read with no lines gets an error.
  if (!path)
    return;
  ForeignImports& imports = core_.foreignImports();
  const auto lines = imports.readTextFile(*path);
  if (!lines)
    return;
  if (lines->isEmpty()) {
    prompter.error(QStringLiteral("%1 holds no lines to import.").arg(*path));
    return;
  }
  // The window gets the lines, the store's import targets and the model's command set, and returns
  // the column mapping and the target chosen.
  const auto choice = frmImportText->choose(*lines, mappedtext::importTargets(core_.store()),
                                            core_.model().commandSet);
  if (!choice)
    return;
  const mappedtext::Imported done = imports.importMapped(*lines, choice->mapping, choice->target);
  // The import report's summary is shown whether lines were added or refused.
  prompter.information(done.report.summary());
}
