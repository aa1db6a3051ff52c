#pragma once

// The editing commands in the main window: Edit > Undo and Redo, the Programming menu's new
// and delete items, the tree's and grid's pop-up menus, the grid's buttons and keys, and the
// Save and Cancel buttons of the property panels. Each calls the core's editor.

#include <QObject>

class MainMenu;
class ProgrammingPage;
class QAction;
class QMenu;
class QPushButton;
class QToolBar;
class TfrmAddMultiple;
class TfrmFleetmap;
class VantorCore;
struct MenuStates;

class EditingControls : public QObject {
  Q_OBJECT
public:
  EditingControls(VantorCore& core, MainMenu& menu, QToolBar& bar, ProgrammingPage& page,
                  QObject* parent = nullptr);

  QAction* mnuEditUndo;
  QAction* mnuEditRedo;
  QAction* mnuProgrammingNewSystem;
  QAction* mnuProgrammingNewGroup;
  QAction* mnuProgrammingNewSite;
  QAction* mnuProgrammingDelete;

  // The tree's pop-up menu.
  QAction* mnuTreeNewSystem;
  QAction* mnuTreeNewGroup;
  QAction* mnuTreeNewSite;
  QAction* mnuTreeDelete;
  QMenu* mnuTreeMoveGroup;
  QAction* mnuTreeAutoQuickKeys;
  QAction* mnuTreeEraseQuickKeys;
  QAction* mnuTreeSortAlpha;
  QAction* mnuTreeSortQuickKey;
  QAction* mnuTreeUnsorted;

  // The grid's pop-up menu (mnuPopupGrid) and buttons.
  QAction* mnuPrgAdd;
  QMenu* mnuPrgAddSeveral;
  QAction* mnuPrgDelete;
  QAction* mnuPrgSelectAll;
  QMenu* mnuPrgMove;
  QMenu* mnuPrgCopy;
  QMenu* mnuPrgSetMod;
  QMenu* mnuPrgSetTone;
  QMenu* mnuPrgSetAudio;
  QAction* mnuPrgToggleLockout;
  QAction* mnuPrgToggleRecord;
  QPushButton* btnPrgAddChannel;
  QPushButton* btnPrgAddMultiChannel;
  QPushButton* btnPrgDeleteChannel;
  QPushButton* btnPrgChannelUp;
  QPushButton* btnPrgChannelDown;

  TfrmAddMultiple* frmAddMultiple;
  TfrmFleetmap* frmFleetmap;

private:
  void buildMenus(MainMenu& menu, QToolBar& bar);
  void buildTreeMenu();
  void buildGridMenu();
  void buildGridButtons();
  void wirePanels();
  // Fills a Move or Copy menu with the groups records of the grid's kind can go to.
  void fillGroupMenu(QMenu* menu, bool copy);
  void fillMoveGroupMenu();
  void applyMenuStates(const MenuStates& states);
  void setColumn(int column, const QString& text);
  void showSelectionAgain();

  VantorCore& core_;
  ProgrammingPage& page_;
};
