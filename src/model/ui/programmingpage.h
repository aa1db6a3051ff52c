#pragma once

// The Programming page: the tree of systems, sites and groups, the property panels of
// the selected node and the grid of its channels, talkgroups or trunk frequencies.

#include "model/programmingstore.h"

#include <QWidget>

class GroupPanel;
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

  void hidePanels();

private:
  void lstPrgSysGrpClick(const QModelIndex& node);
  void mnuPopupSaveVTRClick();
  void rememberExpansion(ProgrammingStore::TreeRebuild how);
  void restoreExpansion();
  void placeGrid(QWidget* host);
  void applyColumns();
  QStringList systemTypeNamesForCore() const;

  VantorCore& core_;
  ProgrammingBrowser& browser_;
  QString expandedCaption_;
  QSplitter* splitter_ = nullptr;
};
