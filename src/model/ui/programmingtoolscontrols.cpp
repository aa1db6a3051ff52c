/*
 * Creates the programming tools' actions, places them in the main menu or on the page's tree and
 * grid, and forwards each to ProgrammingTools, the duplicates window or the generate-block window.
 * Menu entries go through the add helper, which builds an action with a text and object name and
 * adds it at a menu place. Store busy changes switch the editing actions on and off, grid resets
 * enable the duplex actions only in channel mode, and a tool's groupChanged makes the browser
 * select that group. The duplex split table is loaded once when this object is built, from
 * splitsPath, and again whenever the user picks a new file.
 */
#include "programmingtoolscontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/shareddata.h"
#include "files/settings.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "model/programmingstore.h"
#include "model/programmingtools.h"
#include "model/ui/programmingpage.h"
#include "model/ui/propertypanels.h"
#include "model/ui/tfrmduplicates.h"
#include "model/ui/tfrmgenerateblock.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeView>

namespace {

using Align = alphatags::Align;
using C = ProgrammingGridModel::Column;

// Three centred lines of different widths: the usual picture of centred text.
QIcon centreIcon() {
  // The pixmap starts transparent so only the drawn lines show on any background.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  // Each pair is a row and a half-width about the centre column 8: the first line runs from 2 to
  // 14 on row 3, the second from 5 to 11 on row 8, the third from 3 to 13 on row 13.
  for (const auto& [y, half] : {std::pair{3, 6}, std::pair{8, 3}, std::pair{13, 5}})
    p.drawLine(8 - half, y, 8 + half, y);
  return QIcon(pixmap);
}

// A centre button inside a name box: the box's text is centred, to be saved with its panel.
QAction* centreButton(QLineEdit* box, const char* name) {
  // The action sits at the trailing end of the line edit and is owned by it, so it lives as long
  // as the box.
  QAction* a = box->addAction(centreIcon(), QLineEdit::TrailingPosition);
  a->setObjectName(QLatin1String(name));
  a->setToolTip(QObject::tr("Centre the name on the scanner's display"));
  QObject::connect(a, &QAction::triggered, box,
                   [box] { box->setText(alphatags::aligned(box->text(), Align::Centre)); });
  return a;
}

} // namespace

ProgrammingToolsControls::ProgrammingToolsControls(VantorCore& core, MainMenu& menu,
                                                   ProgrammingPage& page, QObject* parent)
    : QObject(parent), core_(core), page_(page) {
  using Place = MainMenu::Place;
  ProgrammingTools& tools = core.programmingTools();
  // add returns what menu.add returns, so each menu entry is kept in a member for the connections
  // and the busy list below.
  const auto add = [&](Place place, const QString& text, const char* name) {
    return menu.add(place, MainMenu::action(this, text, name));
  };
  mnuToolsLeftTags = add(Place::ToolsProgramming, tr("&Left Align Alpha Tags"), "mnuToolsLeftTags");
  mnuToolsRightTags =
      add(Place::ToolsProgramming, tr("&Right Align Alpha Tags"), "mnuToolsRightTags");
  mnuToolsCenterTags = add(Place::ToolsProgramming, tr("&Centre Alpha Tags"), "mnuToolsCenterTags");
  mnuToolsGenerateBlock =
      add(Place::ToolsProgramming, tr("Generate &Block..."), "mnuToolsGenerateBlock");
  mnuToolsDuplex = add(Place::ToolsProgramming, tr("&Duplex Frequency..."), "mnuToolsDuplex");
  // The lambdas capture the tools object by reference and align every alpha tag with the chosen
  // alignment.
  connect(mnuToolsLeftTags, &QAction::triggered, this, [&tools] { tools.alignAll(Align::Left); });
  connect(mnuToolsRightTags, &QAction::triggered, this, [&tools] { tools.alignAll(Align::Right); });
  connect(mnuToolsCenterTags, &QAction::triggered, this,
          [&tools] { tools.alignAll(Align::Centre); });
  connect(mnuToolsGenerateBlock, &QAction::triggered, this,
          &ProgrammingToolsControls::mnuToolsGenerateBlockClick);
  connect(mnuToolsDuplex, &QAction::triggered, &tools, &ProgrammingTools::mnuToolsDuplexClick);

  // The submenu is owned by the page; each scope gets its own action, named with the scope's
  // number, and the lambda copies the scope so each action keeps its own.
  mnuProgrammingFindDuplicates = new QMenu(tr("Find &Duplicates"), &page);
  mnuProgrammingFindDuplicates->setObjectName(QStringLiteral("mnuProgrammingFindDuplicates"));
  const std::pair<int, QString> scopes[] = {
      {duplicates::AllSystems, tr("In &All Systems")},
      {duplicates::CurrentSystem, tr("In the Current &System")},
      {duplicates::CurrentGroup, tr("In the Current &Group")},
      {duplicates::ConventionalSystems, tr("In All &Conventional Systems")},
      {duplicates::TrunkedSystems, tr("Talkgroup IDs in All &Trunked Systems")}};
  for (const auto& [scope, text] : scopes) {
    QAction* a = mnuProgrammingFindDuplicates->addAction(text);
    a->setObjectName(QStringLiteral("mnuProgrammingFindDuplicates%1").arg(scope));
    connect(a, &QAction::triggered, this, [this, scope] { findDups(scope); });
  }
  // The submenu joins the menu through its menuAction, the same way a plain action is added.
  menu.add(Place::ProgrammingFind, mnuProgrammingFindDuplicates->menuAction());
  mnuProgrammingSearch = add(Place::ProgrammingFind, tr("Sea&rch..."), "mnuProgrammingSearch");
  // Search shares findDups with the duplicate scopes, using the Search scope, and takes the
  // platform's Find shortcut.
  mnuProgrammingSearch->setShortcut(QKeySequence::Find);
  connect(mnuProgrammingSearch, &QAction::triggered, this,
          [this] { findDups(duplicates::Search); });

  mnuOptionsSplits = add(Place::OptionsProgram, tr("Duplex &Splits File..."), "mnuOptionsSplits");
  connect(mnuOptionsSplits, &QAction::triggered, this,
          &ProgrammingToolsControls::mnuOptionsSplitsClick);

  mnuPopupSplitGroup = new QAction(tr("S&plit Group"), page.lstPrgSysGrp);
  mnuPopupSplitGroup->setObjectName(QStringLiteral("mnuPopupSplitGroup"));
  mnuPopupSplitGroup->setToolTip(tr("Move what the scanner cannot hold in one group into new "
                                    "groups"));
  // Added to the tree, this action appears in the tree's pop-up because the page sets its context
  // menu policy to ActionsContextMenu.
  page.lstPrgSysGrp->addAction(mnuPopupSplitGroup);
  connect(mnuPopupSplitGroup, &QAction::triggered, &tools,
          &ProgrammingTools::mnuPopupSplitGroupClick);

  mnuPrgCentreAlpha = new QAction(tr("Ce&ntre Names"), page.lstPrg);
  mnuPrgCentreAlpha->setObjectName(QStringLiteral("mnuPrgCentreAlpha"));
  mnuPrgDuplex = new QAction(tr("Add D&uplex Channel"), page.lstPrg);
  mnuPrgDuplex->setObjectName(QStringLiteral("mnuPrgDuplex"));
  mnuPrgDuplexShow = new QAction(tr("Show Dupl&ex"), page.lstPrg);
  mnuPrgDuplexShow->setObjectName(QStringLiteral("mnuPrgDuplexShow"));
  // These actions are owned by and added to the grid view.
  page.lstPrg->addActions({mnuPrgCentreAlpha, mnuPrgDuplex, mnuPrgDuplexShow});
  connect(mnuPrgCentreAlpha, &QAction::triggered, this,
          &ProgrammingToolsControls::mnuPrgCentreAlphaClick);
  connect(mnuPrgDuplex, &QAction::triggered, this,
          [this, &tools] { tools.mnuPrgDuplexClick(currentChannel()); });
  connect(mnuPrgDuplexShow, &QAction::triggered, this,
          [this, &tools] { tools.mnuPrgDuplexShowClick(currentChannel()); });
  // The duplex commands are for channels only.
  connect(&core.browser().grid(), &QAbstractItemModel::modelReset, this, [this] {
    // The check runs on every grid reset, so both duplex actions follow the grid's mode.
    const bool channels = core_.browser().grid().mode() == dtChannel;
    mnuPrgDuplex->setEnabled(channels);
    mnuPrgDuplexShow->setEnabled(channels);
  });

  // Each panel's name box gets its own centre button, named for the objects that look them up.
  cmdSystemCentre = centreButton(page.grpPrgSystem->txtSystemName, "cmdSystemCentre");
  cmdGroupCentre = centreButton(page.grpGroup->txtGroupName, "cmdGroupCentre");
  cmdSiteCentre = centreButton(page.grpPrgSite->txtSiteName, "cmdSiteCentre");

  // Both windows are owned by the page and built once, then reused on each request.
  frmGenerateBlock = new TfrmGenerateBlock(&page);
  frmDuplicates = new TfrmDuplicates(&page);
  connect(&tools, &ProgrammingTools::groupChanged, this, [this](qint32 group) {
    core_.browser().select(ProgrammingTreeModel::NodeKind::Group, group, true);
  });
  // Nothing changes the store while a file or a download fills it.
  connect(&core.store(), &ProgrammingStore::busyChanged, this, [this](bool busy) {
    // The loop disables the entries that can change the store while busy and enables them when it
    // ends.
    for (QAction* a : {mnuToolsLeftTags, mnuToolsRightTags, mnuToolsCenterTags,
                       mnuToolsGenerateBlock, mnuProgrammingFindDuplicates->menuAction(),
                       mnuProgrammingSearch, mnuPopupSplitGroup, mnuPrgCentreAlpha, mnuPrgDuplex})
      a->setEnabled(!busy);
  });
  // The split table is loaded at start from the same path the Options entry starts its dialog at.
  tools.loadDuplex(splitsPath());
}

QString ProgrammingToolsControls::splitsPath() const {
  const QString chosen = core_.settings().programmingTools().splitsFile;
  // A chosen file that no longer exists falls through to the installed one.
  if (!chosen.isEmpty() && QFileInfo::exists(chosen))
    return chosen;
  const QString installed =
      QStandardPaths::locate(QStandardPaths::AppDataLocation, QStringLiteral("splits.csv"));
  if (!installed.isEmpty())
    return installed;
  // The last fallback is the program's shared data file of the same name.
  return findSharedData(QStringLiteral("splits.csv"));
}

qint32 ProgrammingToolsControls::currentChannel() const {
  const ProgrammingGridModel& grid = core_.browser().grid();
  const int row = page_.lstPrg->currentIndex().row();
  // Outside channel mode, or with no valid current row (currentIndex gives row -1), there is no
  // channel.
  if (grid.mode() != dtChannel || row < 0 || row >= grid.rowCount())
    return -1;
  return grid.recordIndex(row);
}

void ProgrammingToolsControls::mnuToolsGenerateBlockClick() {
  // A refused request brings the window back with what was typed.
  while (const auto request = frmGenerateBlock->ask(channelblock::targets(core_.store())))
    if (core_.programmingTools().generateBlock(*request))
      return;
}

void ProgrammingToolsControls::findDups(int scope) {
  ProgrammingTools& tools = core_.programmingTools();
  const auto rows = tools.findDups(scope);
  // No result means there is nothing to show, and no window opens.
  if (!rows)
    return;
  const ProgrammingSelection& sel = core_.browser().selection();
  // The selected system and group only name the window; either may be null, and then the title
  // gets an empty name.
  const TVTSystem* sys = core_.store().systems.value(sel.systemPosition);
  const TVTGroup* grp = core_.store().groups.value(sel.groupPosition);
  TfrmDuplicates::Commands commands;
  commands.reload = [this, &tools, scope] {
    core_.debugLog().log(QStringLiteral("Reloading Duplicates"));
    // For a search the window's own rows are returned unchanged; other scopes run the search
    // again, and no result gives an empty list.
    return scope == duplicates::Search ? frmDuplicates->rows()
                                       : tools.findDups(scope).value_or(QList<duplicates::Row>());
  };
  commands.remove = [&tools](const QList<duplicates::Row>& ticked, bool warn) {
    return tools.deleteRows(ticked, warn);
  };
  commands.save = [&tools](const QList<duplicates::Row>& shown) { return tools.saveRows(shown); };
  commands.goTo = [this](const duplicates::Row& row) {
    // The row's index is looked up both as a channel and as a talkgroup; isTalkgroup picks which
    // one counts, and a record that is not found leaves the tree and grid as they are.
    const TVTChannel* c = core_.store().channels.value(core_.store().findChannel(row.index));
    const TVTTalkgroupID* t =
        core_.store().talkgroups.value(core_.store().findTalkgroup(row.index));
    if (!row.isTalkgroup() && c)
      goTo(c->GroupIndex, row.index);
    else if (row.isTalkgroup() && t)
      goTo(t->GroupIndex, row.index);
  };
  // The warn box is set from the settings each time the window opens, not only once.
  frmDuplicates->chkWarnBeforeDelete->setChecked(core_.settings().editing().warnBeforeDelete);
  frmDuplicates->showRows(
      duplicates::windowTitle(scope, sys ? sys->Name : QString(), grp ? grp->Name : QString()),
      duplicates::listTitle(scope), *rows, commands);
  core_.debugLog().log(QStringLiteral("Duplicates Window Closed"));
}

void ProgrammingToolsControls::goTo(qint32 groupIndex, qint32 recordIndex) {
  // The group is selected first so the grid holds its rows before the search for the record.
  core_.browser().select(ProgrammingTreeModel::NodeKind::Group, groupIndex, true);
  const ProgrammingGridModel& grid = core_.browser().grid();
  // The search is linear over the grid's rows; if no row holds the record, the cursor stays where
  // it was.
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.recordIndex(row) == recordIndex) {
      page_.lstPrg->setCurrentIndex(grid.index(row, 0));
      page_.lstPrg->scrollTo(grid.index(row, 0));
      return;
    }
}

void ProgrammingToolsControls::mnuPrgCentreAlphaClick() {
  const QList<int> rows = page_.selectedRows();
  if (rows.isEmpty())
    return;
  ProgrammingGridModel& grid = core_.browser().grid();
  // The scope object lives until the loop ends, so all the name changes are recorded under the one
  // step named Centre Names.
  EditHistory::Scope step(core_.editHistory(), QStringLiteral("Centre Names"));
  for (int row : rows) {
    // EditRole gives the name as stored rather than as displayed.
    const QString name = grid.index(row, C::NameColumn).data(Qt::EditRole).toString();
    core_.editor().commitCell(row, C::NameColumn, alphatags::aligned(name, Align::Centre));
  }
}

void ProgrammingToolsControls::mnuOptionsSplitsClick() {
  const auto path =
      core_.prompter().chooseFile(Prompter::FileDialog::Open, QStringLiteral("Duplex Splits File"),
                                  QStringLiteral("Split Files (*.csv)"), splitsPath());
  if (!path)
    return;
  // The settings are copied, changed and written back whole, and the table is loaded from the new
  // file at once.
  ProgrammingToolsSettings settings = core_.settings().programmingTools();
  settings.splitsFile = *path;
  core_.settings().setProgrammingTools(settings);
  core_.programmingTools().loadDuplex(*path);
}
