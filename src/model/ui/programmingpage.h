#pragma once

// The Programming page: the tree of systems, sites and groups, the property panels of
// the selected node and the grid of its channels, talkgroups or trunk frequencies.

#include "model/programmingstore.h"

#include <QWidget>

class GroupPanel;
class QHBoxLayout;
class QAction;
class ProgrammingBrowser;
class QGroupBox;
class QLabel;
class QModelIndex;
class QSplitter;
class QTableView;
class QTreeView;
class SitePanel;
class SystemPanel;
class VantorCore;

class ProgrammingPage : public QWidget {
  Q_OBJECT
public:
  // The tree's width beside the grid (kept in the settings).
  int treeWidth() const;
  void setTreeWidth(int width);
  explicit ProgrammingPage(VantorCore& core, QWidget* parent = nullptr);

  QTreeView* lstPrgSysGrp;
  QTableView* lstPrg;
  SystemPanel* grpPrgSystem;
  SitePanel* grpPrgSite;
  QGroupBox* grpPrg; // the grid box, with the group's own properties on top
  GroupPanel* grpGroup;
  QLabel* pnlCount;
  QAction* mnuPopupSaveVTR; // the tree's pop-up: save the selected system on its own
  // The row of buttons above the grid; it moves with the grid between the panels.
  QHBoxLayout* gridButtons;

  // Grid rows the user has selected, in order; the current row first when none is.
  QList<int> selectedRows() const;

  void hidePanels();

private:
  void lstPrgSysGrpClick(const QModelIndex& node);
  void mnuPopupSaveVTRClick();
  void rememberExpansion(ProgrammingStore::TreeRebuild how);
  void restoreExpansion();
  void placeGrid(QWidget* host);
  void selectNode(const QModelIndex& node, bool expand);
  void placeGridCursor(int row);
  void applyColumns();
  QStringList systemTypeNamesForCore() const;

  VantorCore& core_;
  ProgrammingBrowser& browser_;
  QString expandedCaption_;
  QSplitter* splitter_ = nullptr;
  QWidget* gridArea_ = nullptr;
  // Set while the page itself makes a node current: the browser has shown it already.
  bool selecting_ = false;
};
