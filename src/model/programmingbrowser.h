#pragma once

// The programming page's logic: the tree and grid models, the current selection, what
// each selection shows, and the lasting re-order of the store when the grid is sorted.

#include "panelstates.h"
#include "programminggridmodel.h"
#include "programmingstore.h"
#include "programmingtreemodel.h"

#include <QObject>
#include <optional>

class DebugLog;
class StatusBoard;
struct ScannerModel;

struct ProgrammingSelection {
  int systemPosition = -1;
  qint32 systemIndex = -1;
  int groupPosition = -1;
  qint32 groupIndex = -1;
  int sitePosition = -1;
  qint32 siteIndex = -1;
  GridMode mode = dtChannel;
  // Who owns the trunk-frequency list: a site, or a trunked system without sites.
  enum class FrequencyOwner { Site, System } frequencyOwner = FrequencyOwner::Site;
};

class ProgrammingBrowser : public QObject {
  Q_OBJECT
public:
  ProgrammingBrowser(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
                     StatusBoard& status, QObject* parent = nullptr);

  ProgrammingTreeModel& tree() { return tree_; }
  ProgrammingGridModel& grid() { return grid_; }
  const ProgrammingSelection& selection() const { return selection_; }
  const MenuStates& menuStates() const { return menus_; }

  // Builds the tree again; the current system and group stay current when they still exist.
  // Views keep their expanded nodes around it (aboutToRebuildTree, treeRebuilt).
  void rebuildTree(ProgrammingStore::TreeRebuild how = ProgrammingStore::TreeRebuild::Plain);
  void refreshCaptions();
  // Shows the panel and grid for a tree node (an invalid index: nothing selected).
  void display(const QModelIndex& node);

  // Moves the records of the grid's rows to the end of their table in the given order,
  // so the sorted order lasts (it is the order of saving and uploading).
  void sortGrid(const QList<qint32>& indexesInOrder);

  // Writes a trunked system's bandplan from the trunk-frequency panel.
  void saveSystemBandplan(const BandplanView& values);
  // A bandplan's values from the panels' text form.
  static void readBandplan(TVTBandplan& bandplan, const BandplanView& values);

  // Shows a node and asks the views to make it the tree's current node.
  void select(ProgrammingTreeModel::NodeKind kind, qint32 recordIndex, bool expand = false);
  // The node the panels and grid show, or an invalid index.
  QModelIndex shownNode() const;

  // The tree's order: the store's, or sorted by name or quick key. Each sorting command
  // turns the direction round for the next one; the first runs from high to low.
  void sortTree(ProgrammingTreeModel::Sort mode);

  // Bandplan values in the panels' text form, and back.
  static BandplanView bandplanView(double b1, double b2, double b3, double s1, double s2, double s3,
                                   double o1, double o2, double o3);

Q_SIGNALS:
  void aboutToRebuildTree(ProgrammingStore::TreeRebuild how);
  void treeRebuilt(ProgrammingStore::TreeRebuild how);
  void nothingShown();
  void systemShown(const SystemPanelState& state);
  void groupShown(const GroupPanelState& state);
  void siteShown(const SitePanelState& state);
  void menuStatesChanged(const MenuStates& states);
  void countsChanged(const QString& line);
  void selectionRequested(const QModelIndex& node, bool expand);

private:
  void showSystem(const QModelIndex& node);
  void showGroup(const QModelIndex& node);
  void showSite(const QModelIndex& node);
  void showSystemFrequencies(const QModelIndex& node);
  void setGridMenus(GridMode mode);
  void setNodeMenus(bool selected);
  void setSystem(qint32 index);
  void log(const QString& message);

  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  StatusBoard& status_;
  ProgrammingTreeModel tree_;
  ProgrammingGridModel grid_;
  ProgrammingSelection selection_;
  MenuStates menus_;
  // The quick-key boxes keep their state for characters they do not understand.
  std::array<SystemPanelState::KeyState, 10> lastKeys_{};
  // The node the grid shows, found again after the tree is rebuilt.
  struct ShownNode {
    ProgrammingTreeModel::NodeKind kind;
    qint32 index;
  };
  std::optional<ShownNode> shown_;
  ProgrammingTreeModel::Sort sort_ = ProgrammingTreeModel::Sort::Unsorted;
  bool nextDescending_ = true;
};
