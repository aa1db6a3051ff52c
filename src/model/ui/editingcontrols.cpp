/*
 * Builds the editing actions of the main window, the tree's and grid's pop-ups and the grid's
 * buttons, and connects each to the core's editor, browser or edit history. The constructor runs
 * the builders in a fixed order, because later steps use actions made by earlier ones. Whether the
 * Programming items are enabled follows the browser's MenuStates and the store's busy flag, while
 * Undo and Redo follow the undo stack. The Move and Copy submenus are rebuilt from the store each
 * time they open, so they list the systems and groups present at that moment.
 */
#include "editingcontrols.h"

#include "app/ui/actionicon.h"
#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/modelcapabilities.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "programmingpage.h"
#include "propertypanels.h"
#include "tfrmaddmultiple.h"
#include "tfrmfleetmap.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>

namespace {

using C = ProgrammingGridModel::Column;
using NodeKind = ProgrammingTreeModel::NodeKind;

// Sets the object name and hands the action back, so an action can be made, named and stored in
// one expression.
QAction* named(QAction* action, const char* name) {
  action->setObjectName(QLatin1String(name));
  return action;
}

// Each call makes a fresh separator, since a widget holds a given action only once and a pop-up
// with several separators needs several objects.
QAction* separator(QObject* owner) {
  auto* a = new QAction(owner);
  a->setSeparator(true);
  return a;
}

// A menu that hangs off an action of a widget's pop-up.
QMenu* submenu(QWidget* owner, const QString& title, const char* name) {
  // The menu action gets the same object name as the menu, so the entry can also be found by name
  // in the owning widget's action list.
  auto* menu = new QMenu(title, owner);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  return menu;
}

} // namespace

EditingControls::EditingControls(VantorCore& core, MainMenu& menu, QToolBar& bar,
                                 ProgrammingPage& page, QObject* parent)
    : QObject(parent), core_(core), page_(page) {
  // Both dialogs have the page as their Qt parent, so the page owns and destroys them.
  frmAddMultiple = new TfrmAddMultiple(&page);
  frmFleetmap = new TfrmFleetmap(&page);
  // Order matters: buildGridButtons connects the Delete button to mnuPrgDelete, which
  // buildGridMenu makes. applyMenuStates below touches actions from all three menu builders, so
  // every one of them must have run first.
  buildMenus(menu, bar);
  buildTreeMenu();
  buildGridMenu();
  buildGridButtons();
  wirePanels();
  connect(&core_.browser(), &ProgrammingBrowser::menuStatesChanged, this,
          &EditingControls::applyMenuStates);
  // The signal only reports later changes, so the current states are applied once here.
  applyMenuStates(core_.browser().menuStates());
  // A typed cell is committed once its editor has closed, so a refusal is shown on its own.
  connect(&core_.browser().grid(), &ProgrammingGridModel::cellEdited, &core_.editor(),
          &ProgrammingEditor::commitCell, Qt::QueuedConnection);
}

void EditingControls::buildMenus(MainMenu& menu, QToolBar& bar) {
  using Place = MainMenu::Place;
  EditHistory& history = core_.editHistory();
  mnuEditUndo = menu.add(Place::EditUndo, MainMenu::action(this, tr("&Undo"), "mnuEditUndo"));
  mnuEditUndo->setShortcuts(QKeySequence::Undo);
  mnuEditRedo = menu.add(Place::EditUndo, MainMenu::action(this, tr("&Redo"), "mnuEditRedo"));
  // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
  mnuEditRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  mnuEditUndo->setIcon(actionIcon(ActionIcon::Undo));
  mnuEditRedo->setIcon(actionIcon(ActionIcon::Redo));
  // The tool bar keeps its short words while the menu names the step.
  mnuEditUndo->setIconText(tr("Undo"));
  mnuEditRedo->setIconText(tr("Redo"));
  connect(mnuEditUndo, &QAction::triggered, &history, &EditHistory::undo);
  connect(mnuEditRedo, &QAction::triggered, &history, &EditHistory::redo);
  // Named after the step they take back or repeat; never while the store is being filled.
  // The core goes before this window part does: the stack's last signals find it gone.
  const QPointer<QUndoStack> stack = &history.stack();
  const QPointer<ProgrammingStore> store = &core_.store();
  // Sets both items from the stack: with a step whose undo text is, say, "Add row" on top, Undo
  // reads "&Undo Add row" and is enabled only while the store is not busy.
  const auto refresh = [this, stack, store] {
    if (!stack || !store)
      return;
    const bool idle = !store->isBusy();
    mnuEditUndo->setEnabled(idle && stack->canUndo());
    mnuEditUndo->setText(stack->canUndo() ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
    mnuEditRedo->setEnabled(idle && stack->canRedo());
    mnuEditRedo->setText(stack->canRedo() ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
  };
  // Any of the three stack signals or a busy change can alter what the items show, so each one
  // reruns the same refresh.
  connect(stack, &QUndoStack::indexChanged, this, refresh);
  connect(stack, &QUndoStack::canUndoChanged, this, refresh);
  connect(stack, &QUndoStack::canRedoChanged, this, refresh);
  connect(store, &ProgrammingStore::busyChanged, this, refresh);
  const QPointer<ProgrammingBrowser> browser = &core_.browser();
  // A busy change also reapplies the browser's menu states, because applyMenuStates folds the busy
  // flag into the Programming items.
  connect(store, &ProgrammingStore::busyChanged, this, [this, browser] {
    if (browser)
      applyMenuStates(browser->menuStates());
  });
  // Sets the items' first state before any signal has fired.
  refresh();

  ProgrammingEditor& editor = core_.editor();
  mnuProgrammingNewSystem =
      menu.add(Place::ProgrammingRecords,
               MainMenu::action(this, tr("New &System"), "mnuProgrammingNewSystem"));
  mnuProgrammingNewGroup =
      menu.add(Place::ProgrammingRecords,
               MainMenu::action(this, tr("New &Group"), "mnuProgrammingNewGroup"));
  mnuProgrammingNewSite = menu.add(
      Place::ProgrammingRecords, MainMenu::action(this, tr("New Si&te"), "mnuProgrammingNewSite"));
  mnuProgrammingDelete = menu.add(Place::ProgrammingRecords,
                                  MainMenu::action(this, tr("&Delete"), "mnuProgrammingDelete"));
  mnuProgrammingNewSystem->setIcon(actionIcon(ActionIcon::NewSystem));
  mnuProgrammingNewSystem->setToolTip(tr("Add an empty conventional or trunked system"));
  mnuProgrammingNewGroup->setIcon(actionIcon(ActionIcon::NewGroup));
  mnuProgrammingNewGroup->setToolTip(tr("Add a group to the system selected in the tree"));
  mnuProgrammingDelete->setIcon(actionIcon(ActionIcon::Delete));
  connect(mnuProgrammingNewSystem, &QAction::triggered, &editor, &ProgrammingEditor::newSystem);
  connect(mnuProgrammingNewGroup, &QAction::triggered, &editor, &ProgrammingEditor::newGroup);
  // The Programming menu passes false to newSite and the tree pop-up passes true;
  // ProgrammingEditor decides what the flag means.
  connect(mnuProgrammingNewSite, &QAction::triggered, this, [&editor] { editor.newSite(false); });
  connect(mnuProgrammingDelete, &QAction::triggered, this,
          [this] { core_.editor().deleteNode(page_.lstPrgSysGrp->currentIndex()); });

  // The tool bar shares these action objects, so the enabled state and text set on them show in
  // both places.
  bar.addSeparator();
  bar.addAction(mnuProgrammingNewSystem);
  bar.addAction(mnuProgrammingNewGroup);
  bar.addAction(mnuEditUndo);
  bar.addAction(mnuEditRedo);
}

void EditingControls::buildTreeMenu() {
  QTreeView* tree = page_.lstPrgSysGrp;
  ProgrammingEditor& editor = core_.editor();
  ProgrammingBrowser& browser = core_.browser();
  mnuTreeNewSystem = named(new QAction(tr("New System"), tree), "mnuTreeNewSystem");
  mnuTreeNewGroup = named(new QAction(tr("New Group"), tree), "mnuTreeNewGroup");
  mnuTreeNewSite = named(new QAction(tr("New Site"), tree), "mnuTreeNewSite");
  mnuTreeDelete = named(new QAction(tr("Delete"), tree), "mnuTreeDelete");
  // With WidgetShortcut, the Delete key deletes a node only while the tree has focus; the grid's
  // Delete action uses the same key for rows.
  mnuTreeDelete->setShortcut(QKeySequence::Delete);
  mnuTreeDelete->setShortcutContext(Qt::WidgetShortcut);
  mnuTreeMoveGroup = submenu(tree, tr("Move group to system"), "mnuTreeMoveGroup");
  mnuTreeAutoQuickKeys =
      named(new QAction(tr("Auto-assign quick keys..."), tree), "mnuTreeAutoQuickKeys");
  mnuTreeEraseQuickKeys =
      named(new QAction(tr("Erase quick keys..."), tree), "mnuTreeEraseQuickKeys");
  mnuTreeSortAlpha = named(new QAction(tr("Sort alphabetically"), tree), "mnuTreeSortAlpha");
  mnuTreeSortQuickKey = named(new QAction(tr("Sort by quick key"), tree), "mnuTreeSortQuickKey");
  mnuTreeUnsorted = named(new QAction(tr("Unsorted"), tree), "mnuTreeUnsorted");

  // The tree's pop-up already offers saving a system; the editing commands come first.
  QAction* first = tree->actions().value(0);
  // On an empty action list value(0) gives null, and inserting before null appends, so the editing
  // items come out in this order either way.
  tree->insertActions(first, {mnuTreeNewSystem, mnuTreeNewGroup, mnuTreeNewSite, mnuTreeDelete,
                              mnuTreeMoveGroup->menuAction(), separator(tree), mnuTreeAutoQuickKeys,
                              mnuTreeEraseQuickKeys, separator(tree), mnuTreeSortAlpha,
                              mnuTreeSortQuickKey, mnuTreeUnsorted, separator(tree)});

  connect(mnuTreeNewSystem, &QAction::triggered, &editor, &ProgrammingEditor::newSystem);
  connect(mnuTreeNewGroup, &QAction::triggered, &editor, &ProgrammingEditor::newGroup);
  connect(mnuTreeNewSite, &QAction::triggered, this, [&editor] { editor.newSite(true); });
  connect(mnuTreeDelete, &QAction::triggered, this,
          [this, tree] { core_.editor().deleteNode(tree->currentIndex()); });
  // The target list is built only as the submenu opens, so it reflects the systems in the store at
  // that moment.
  connect(mnuTreeMoveGroup, &QMenu::aboutToShow, this, &EditingControls::fillMoveGroupMenu);
  connect(mnuTreeAutoQuickKeys, &QAction::triggered, &editor,
          &ProgrammingEditor::autoAssignQuickKeys);
  connect(mnuTreeEraseQuickKeys, &QAction::triggered, &editor, &ProgrammingEditor::eraseQuickKeys);
  using Sort = ProgrammingTreeModel::Sort;
  connect(mnuTreeSortAlpha, &QAction::triggered, this,
          [&browser] { browser.sortTree(Sort::Alphabetical); });
  connect(mnuTreeSortQuickKey, &QAction::triggered, this,
          [&browser] { browser.sortTree(Sort::QuickKey); });
  connect(mnuTreeUnsorted, &QAction::triggered, this,
          [&browser] { browser.sortTree(Sort::Unsorted); });
}

// When the tree's current node is a group, lists every system not flagged for deletion as a
// target; otherwise shows one disabled hint.
void EditingControls::fillMoveGroupMenu() {
  mnuTreeMoveGroup->clear();
  const QModelIndex node = page_.lstPrgSysGrp->currentIndex();
  ProgrammingTreeModel& tree = core_.browser().tree();
  if (!node.isValid() || tree.kind(node) != NodeKind::Group) {
    mnuTreeMoveGroup->addAction(tr("Select a group first"))->setEnabled(false);
    return;
  }
  // The group and system indices are captured by value, so each item moves the group that was
  // current when the menu opened.
  const qint32 group = tree.recordIndex(node);
  const ProgrammingStore& store = core_.store();
  for (const TVTSystem& sys : store.systems) {
    // Systems flagged for deletion are still in store.systems but are not offered as targets.
    if (sys.Delete)
      continue;
    const qint32 system = sys.Index;
    connect(mnuTreeMoveGroup->addAction(sys.Name), &QAction::triggered, this,
            [this, group, system] { core_.editor().moveGroupToSystem(group, system); });
  }
}

void EditingControls::buildGridMenu() {
  QTableView* grid = page_.lstPrg;
  ProgrammingEditor& editor = core_.editor();
  mnuPrgAdd = named(new QAction(tr("Add"), grid), "mnuPrgAdd");
  // Insert adds a row, but only while the grid has focus.
  mnuPrgAdd->setShortcut(Qt::Key_Insert);
  mnuPrgAdd->setShortcutContext(Qt::WidgetShortcut);
  mnuPrgAddSeveral = submenu(grid, tr("Add several"), "mnuPrgAddSeveral");
  // Each preset count gets its own item, whose lambda captures that count; for example, 25 becomes
  // "Add 25", named mnuAdd25.
  for (int count : {2, 5, 10, 25, 50, 100}) {
    QAction* a = mnuPrgAddSeveral->addAction(tr("Add %1").arg(count));
    a->setObjectName(QStringLiteral("mnuAdd%1").arg(count));
    connect(a, &QAction::triggered, this, [&editor, count] { editor.addSeveral(count); });
  }
  // 255 stands for "ask how many".
  QAction* other = mnuPrgAddSeveral->addAction(tr("Other..."));
  other->setObjectName(QStringLiteral("mnuAddOther"));
  connect(other, &QAction::triggered, this, [&editor] { editor.addSeveral(255); });
  mnuPrgDelete = named(new QAction(tr("Delete"), grid), "mnuPrgDelete");
  mnuPrgDelete->setShortcut(QKeySequence::Delete);
  // This uses the same Delete key as the tree; WidgetShortcut keeps the two apart by focus.
  mnuPrgDelete->setShortcutContext(Qt::WidgetShortcut);
  mnuPrgSelectAll = named(new QAction(tr("Select all"), grid), "mnuPrgSelectAll");
  mnuPrgMove = submenu(grid, tr("Move to group"), "mnuPrgMove");
  mnuPrgCopy = submenu(grid, tr("Copy to group"), "mnuPrgCopy");
  mnuPrgSetMod = submenu(grid, tr("Set modulation"), "mnuPrgSetMod");
  mnuPrgSetTone = submenu(grid, tr("Set tone"), "mnuPrgSetTone");
  mnuPrgSetAudio = submenu(grid, tr("Set audio"), "mnuPrgSetAudio");
  mnuPrgToggleLockout = named(new QAction(tr("Toggle lockout"), grid), "mnuPrgToggleLockout");
  mnuPrgToggleRecord = named(new QAction(tr("Toggle record"), grid), "mnuPrgToggleRecord");

  const QStringList modulations = quickModulationCodes();
  for (int i = 0; i < modulations.size(); ++i) {
    QAction* a = mnuPrgSetMod->addAction(modulations[i]);
    // Items are named by position, so the third modulation code becomes mnuPrgSetMod2 whatever its
    // text.
    a->setObjectName(QStringLiteral("mnuPrgSetMod%1").arg(i));
    connect(a, &QAction::triggered, this,
            [this, m = modulations[i]] { setColumn(C::ModulationColumn, m); });
  }
  QAction* none = mnuPrgSetTone->addAction(tr("None"));
  none->setObjectName(QStringLiteral("mnuPrgSetToneNone"));
  // None and Search go through toneName, like the coded tones, so the cell gets the same text form
  // for every tone choice.
  connect(none, &QAction::triggered, this,
          [this] { setColumn(C::ToneColumn, toneName(kToneNone)); });
  QAction* search = mnuPrgSetTone->addAction(tr("Search"));
  search->setObjectName(QStringLiteral("mnuPrgSetToneSearch"));
  connect(search, &QAction::triggered, this,
          [this] { setColumn(C::ToneColumn, toneName(kToneSearch)); });
  QMenu* ctcss = mnuPrgSetTone->addMenu(tr("CTCSS"));
  ctcss->setObjectName(QStringLiteral("mnuPrgSetToneCTCSS"));
  QMenu* dcs = mnuPrgSetTone->addMenu(tr("DCS"));
  dcs->setObjectName(QStringLiteral("mnuPrgSetToneDCS"));
  // Adds one item per code from first to last inclusive, each labelled with and applying the
  // toneName of its own code.
  const auto addTones = [this](QMenu* menu, int first, int last) {
    for (int code = first; code <= last; ++code)
      connect(menu->addAction(toneName(code)), &QAction::triggered, this,
              [this, code] { setColumn(C::ToneColumn, toneName(code)); });
  };
  addTones(ctcss, kFirstCtcss, kLastCtcss);
  addTones(dcs, kFirstDcs, kLastDcs);
  const QStringList audio{QStringLiteral("All"), QStringLiteral("Analogue"),
                          QStringLiteral("Digital")};
  for (int i = 0; i < audio.size(); ++i) {
    QAction* a = mnuPrgSetAudio->addAction(audio[i]);
    a->setObjectName(QStringLiteral("mnuPrgSetAudio%1").arg(i));
    // The audio choice's text goes into the column as written.
    connect(a, &QAction::triggered, this, [this, t = audio[i]] { setColumn(C::AudioColumn, t); });
  }

  // The monitor's Tune item may already be on the pop-up; the editing items go first.
  QAction* first = grid->actions().value(0);
  // Inserting before the first existing action puts the editing items ahead of anything already
  // there; with none, they are appended.
  grid->insertActions(first, {mnuPrgAdd, mnuPrgAddSeveral->menuAction(), mnuPrgDelete,
                              mnuPrgSelectAll, separator(grid), mnuPrgMove->menuAction(),
                              mnuPrgCopy->menuAction(), separator(grid), mnuPrgSetMod->menuAction(),
                              mnuPrgSetTone->menuAction(), mnuPrgSetAudio->menuAction(),
                              mnuPrgToggleLockout, mnuPrgToggleRecord, separator(grid)});
  // ActionsContextMenu makes the grid's right-click pop-up show its action list, including the
  // items inserted above.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);

  // The Add item, the Insert key and the Add button all make the same single-row call.
  connect(mnuPrgAdd, &QAction::triggered, this, [&editor] { editor.addRows(1); });
  connect(mnuPrgDelete, &QAction::triggered, this, [this] {
    // The editor gets both the selected rows and the current row; deleteRows decides how it uses
    // them.
    core_.editor().deleteRows(page_.selectedRows(), page_.lstPrg->currentIndex().row());
  });
  connect(mnuPrgSelectAll, &QAction::triggered, grid, &QTableView::selectAll);
  // Move and Copy share one filler; the flag picks which editor call each item makes.
  connect(mnuPrgMove, &QMenu::aboutToShow, this, [this] { fillGroupMenu(mnuPrgMove, false); });
  connect(mnuPrgCopy, &QMenu::aboutToShow, this, [this] { fillGroupMenu(mnuPrgCopy, true); });
  connect(mnuPrgToggleLockout, &QAction::triggered, this,
          [this] { core_.editor().toggleColumn(page_.selectedRows(), C::LockoutColumn); });
  connect(mnuPrgToggleRecord, &QAction::triggered, this,
          [this] { core_.editor().toggleColumn(page_.selectedRows(), C::RecordColumn); });
}

// Builds one submenu per system not flagged for deletion, holding those of its groups that match
// the system's type. Each item moves or copies the rows that were selected when the menu opened.
void EditingControls::fillGroupMenu(QMenu* menu, bool copy) {
  menu->clear();
  const ProgrammingStore& store = core_.store();
  // The selection is taken once, at opening, and captured by value in every item.
  const QList<int> rows = page_.selectedRows();
  for (const TVTSystem& sys : store.systems) {
    if (sys.Delete)
      continue;
    // The groups the tree shows under the system: channels' groups of a conventional
    // system, talkgroups' groups of a trunked one.
    const bool conventional = sys.Type == QLatin1String("CNV");
    QMenu* systemMenu = nullptr;
    for (const TVTGroup& g : store.groups) {
      // A group is skipped when it is deleted, belongs to another system or has the wrong type: a
      // CNV system lists only its "C" groups, and any other system only its non-"C" groups.
      if (g.Delete || g.SystemIndex != sys.Index || (g.Type == QLatin1String("C")) != conventional)
        continue;
      // The system's submenu is made only when its first matching group turns up, so a system with
      // no such group is left out.
      if (!systemMenu)
        systemMenu = menu->addMenu(sys.Name);
      const qint32 group = g.Index;
      connect(systemMenu->addAction(g.Name), &QAction::triggered, this, [this, rows, group, copy] {
        if (copy)
          core_.editor().copyRowsToGroup(rows, group);
        else
          core_.editor().moveRowsToGroup(rows, group);
      });
    }
  }
  // When no system offers a group, a disabled line says so instead of an empty menu.
  if (menu->isEmpty())
    menu->addAction(tr("No group to go to"))->setEnabled(false);
}

void EditingControls::buildGridButtons() {
  // The buttons are children of the grid's parent widget and are laid out in the page's
  // gridButtons layout.
  QWidget* host = page_.lstPrg->parentWidget();
  ProgrammingEditor& editor = core_.editor();
  const auto button = [&](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, host);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    page_.gridButtons->addWidget(b);
    return b;
  };
  btnPrgAddChannel = button(tr("Add"), "btnPrgAddChannel", tr("Add a row to the list (Insert)"));
  btnPrgAddMultiChannel =
      button(tr("Add several..."), "btnPrgAddMultiChannel", tr("Add a number of rows at once"));
  btnPrgDeleteChannel =
      button(tr("Delete"), "btnPrgDeleteChannel", tr("Delete the selected rows (Delete)"));
  btnPrgChannelUp = button(tr("Up"), "btnPrgChannelUp",
                           tr("Move the row up: the scanner gets the rows in this order"));
  btnPrgChannelDown = button(tr("Down"), "btnPrgChannelDown",
                             tr("Move the row down: the scanner gets the rows in this order"));
  // The stretch after the five buttons keeps them packed together ahead of the free space.
  page_.gridButtons->addStretch(1);
  connect(btnPrgAddChannel, &QPushButton::clicked, this, [&editor] { editor.addRows(1); });
  connect(btnPrgAddMultiChannel, &QPushButton::clicked, this, [this, &editor] {
    // ask returns the number of rows wanted; a count of 0 or less adds nothing.
    const int count = frmAddMultiple->ask();
    if (count > 0)
      editor.addSeveral(count);
  });
  // The button triggers the grid's Delete action, so it and the Delete key reach the same deletion
  // path.
  connect(btnPrgDeleteChannel, &QPushButton::clicked, mnuPrgDelete, &QAction::trigger);
  connect(btnPrgChannelUp, &QPushButton::clicked, this,
          [this] { core_.editor().moveRow(page_.lstPrg->currentIndex().row(), true); });
  connect(btnPrgChannelDown, &QPushButton::clicked, this,
          [this] { core_.editor().moveRow(page_.lstPrg->currentIndex().row(), false); });
}

void EditingControls::wirePanels() {
  ProgrammingEditor& editor = core_.editor();
  SystemPanel* system = page_.grpPrgSystem;
  connect(system, &SystemPanel::saveClicked, this,
          [system, &editor] { editor.saveSystem(system->values()); });
  // Cancel on any of the three panels has the browser display the tree's current node again.
  connect(system, &SystemPanel::cancelClicked, this, &EditingControls::showSelectionAgain);
  connect(system, &SystemPanel::typeChosen, this, [system, &editor] {
    // When the editor refuses the new type, the panel's type choice is put back through resetType.
    if (!editor.changeSystemType(system->values()))
      system->resetType();
  });
  connect(system, &SystemPanel::fleetmapEditorClicked, this, [this, system, &editor] {
    const QString map = frmFleetmap->edit(editor.customFleetMap());
    // An empty result from the fleetmap editor changes nothing; any other map is set together with
    // the system panel's current values.
    if (!map.isEmpty())
      editor.setFleetmap(map, system->values());
  });
  GroupPanel* group = page_.grpGroup;
  connect(group, &GroupPanel::saveClicked, this,
          [group, &editor] { editor.saveGroup(group->values()); });
  connect(group, &GroupPanel::cancelClicked, this, &EditingControls::showSelectionAgain);
  SitePanel* site = page_.grpPrgSite;
  connect(site, &SitePanel::saveClicked, this,
          [site, &editor] { editor.saveSite(site->values()); });
  connect(site, &SitePanel::cancelClicked, this, &EditingControls::showSelectionAgain);
  connect(site, &SitePanel::saveBandplanClicked, this,
          [site, &editor] { editor.saveSystemBandplan(site->bandplan()); });
}

void EditingControls::showSelectionAgain() {
  core_.browser().display(page_.lstPrgSysGrp->currentIndex());
}

// Writes the same text into the given column of every selected row through the editor.
void EditingControls::setColumn(int column, const QString& text) {
  core_.editor().setColumn(page_.selectedRows(), column, text);
}

void EditingControls::applyMenuStates(const MenuStates& states) {
  // Nothing is edited while a file or a download is filling the store.
  const bool idle = !core_.store().isBusy();
  mnuProgrammingNewSystem->setEnabled(idle && states.newSystem);
  mnuProgrammingNewGroup->setEnabled(idle && states.newGroup);
  mnuProgrammingNewSite->setEnabled(idle && states.newSite);
  mnuProgrammingDelete->setEnabled(idle && states.deleteNode);
  // The tree pop-up items take the states without the busy flag, unlike the Programming menu items
  // above.
  mnuTreeNewGroup->setEnabled(states.newGroup);
  mnuTreeNewSite->setEnabled(states.deleteNode);
  mnuTreeDelete->setEnabled(states.deleteNode);
  mnuPrgSetMod->menuAction()->setEnabled(states.setToneAndModulation);
  mnuPrgSetTone->menuAction()->setEnabled(states.setToneAndModulation);
  mnuPrgSetAudio->menuAction()->setEnabled(states.setToneAndModulation);
  // The audio submenu is shown only when the model's capability row has audio settings; whether it
  // is enabled still follows the states.
  mnuPrgSetAudio->menuAction()->setVisible(core_.model().capabilities().audioSettings);
  mnuPrgMove->menuAction()->setEnabled(states.copyAndMove);
  mnuPrgCopy->menuAction()->setEnabled(states.copyAndMove);
}
