#pragma once

// What the user can do to the programming from the tree, the grid and the property panels:
// add, delete, reorder, move and copy records, type into the grid, create systems, groups
// and sites, change a system's type, save the panels and give out quick keys. Every
// operation works on the current selection of the browser, asks through the prompter and
// is one step of the edit history. Nothing here talks to the scanner.

#include "gridrows.h"
#include "panelstates.h"
#include "programmingtreemodel.h"

#include <QObject>

class DebugLog;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingStore;
class Prompter;
struct ScannerModel;

class ProgrammingEditor : public QObject {
  Q_OBJECT
public:
  ProgrammingEditor(ProgrammingStore& store, ProgrammingBrowser& browser, const ScannerModel& model,
                    Prompter& prompter, DebugLog& log, EditHistory& history,
                    QObject* parent = nullptr);

  // Ask "Really delete ...?" before deleting (the Defaults window's choice).
  void setWarnBeforeDelete(bool warn) { warnBeforeDelete_ = warn; }

  // The grid. Rows are grid rows; the shown list is the current group's or site's.
  // Appends count records of the grid's kind; returns the first new row, or -1.
  int addRows(int count);
  // Add several from the grid's menu: 255 stands for "ask how many".
  int addSeveral(int count);
  void deleteRows(const QList<int>& rows, int currentRow);
  void moveRow(int row, bool up);
  void moveRowsToGroup(const QList<int>& rows, qint32 groupIndex);
  void copyRowsToGroup(const QList<int>& rows, qint32 groupIndex);
  // Puts text into a column of every row and commits them (the bulk-set commands).
  void setColumn(const QList<int>& rows, int column, const QString& text);
  // Inverts a check-box column of every row.
  void toggleColumn(const QList<int>& rows, int column);
  // A typed cell: the row with this cell changed is committed; a refused value is told.
  RowCommit commitCell(int row, int column, const QString& text);
  // A whole row (a paste); an empty index cell makes a new record.
  RowCommit commitRow(const GridRow& cells);

  // The tree.
  void newSystem();
  void newGroup();
  // fromTree: the tree's menu (any name, refuses a conventional system); otherwise the
  // Programming menu (the default site, command set 2 only).
  void newSite(bool fromTree);
  void deleteNode(const QModelIndex& node);
  void moveGroupToSystem(qint32 groupIndex, qint32 systemIndex);
  void autoAssignQuickKeys();
  void eraseQuickKeys();

  // The panels.
  void saveSystem(const SystemPanelValues& values);
  // The type box was changed: purges the content the new type cannot hold, after asking.
  // False when the user said No: the stored type stays and the box should show it again.
  bool changeSystemType(const SystemPanelValues& values);
  void saveGroup(const GroupPanelValues& values);
  void saveSite(const SitePanelValues& values);
  // The bandplan of a trunked system shown with its own trunk frequencies.
  void saveSystemBandplan(const BandplanView& values);
  // The current system's custom fleet map: eight hexadecimal digits, one per block.
  QString customFleetMap() const;
  void setFleetmap(const QString& digits, SystemPanelValues values);

Q_SIGNALS:
  // Where the grid's cursor should go after an edit.
  void gridCursorRequested(int row);

private:
  RowOwner gridOwner() const;
  bool gridHasOwner() const;
  int recordPosition(int row) const;
  bool confirmDelete(const QString& text);
  void moveOrCopy(const QList<int>& rows, qint32 groupIndex, bool copy);
  void markSystem(qint32 systemIndex);
  void markSite(qint32 siteIndex);
  void markGroup(qint32 groupIndex);
  void purgeSystemContent(qint32 systemIndex);
  void writeSystem(int position, const SystemPanelValues& values);
  void showAgain();
  void log(const QString& message);

  ProgrammingStore& store_;
  ProgrammingBrowser& browser_;
  const ScannerModel& model_;
  Prompter& prompter_;
  DebugLog& log_;
  EditHistory& history_;
  bool warnBeforeDelete_ = false;
};
