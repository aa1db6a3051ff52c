#pragma once

// The programming tools in the main window: Tools > alpha tags, Generate Block and Duplex;
// Programming > Find Duplicates and Search; Options > Duplex Splits File; the tree's Split
// Group; the grid's Centre Names, Add Duplex Channel and Show Duplex; and a centre button
// in each properties panel's name box.

#include <QObject>

class MainMenu;
class ProgrammingPage;
class QAction;
class QMenu;
class TfrmDuplicates;
class TfrmGenerateBlock;
class VantorCore;

class ProgrammingToolsControls : public QObject {
  Q_OBJECT
public:
  ProgrammingToolsControls(VantorCore& core, MainMenu& menu, ProgrammingPage& page,
                           QObject* parent = nullptr);

  QAction* mnuToolsLeftTags;
  QAction* mnuToolsRightTags;
  QAction* mnuToolsCenterTags;
  QAction* mnuToolsGenerateBlock;
  QAction* mnuToolsDuplex;
  QMenu* mnuProgrammingFindDuplicates;
  QAction* mnuProgrammingSearch;
  QAction* mnuOptionsSplits;
  QAction* mnuPopupSplitGroup;
  QAction* mnuPrgCentreAlpha;
  QAction* mnuPrgDuplex;
  QAction* mnuPrgDuplexShow;
  QAction* cmdSystemCentre;
  QAction* cmdGroupCentre;
  QAction* cmdSiteCentre;
  TfrmGenerateBlock* frmGenerateBlock;
  TfrmDuplicates* frmDuplicates;

  void mnuToolsGenerateBlockClick();
  // Finds the duplicates of a scope (or searches) and shows them.
  void findDups(int scope);
  void mnuPrgCentreAlphaClick();
  void mnuOptionsSplitsClick();
  // The file the split table is read from at start: the setting's, else the one the program
  // was installed with.
  QString splitsPath() const;

private:
  // The channel on the grid's current row, or -1.
  qint32 currentChannel() const;
  void goTo(qint32 groupIndex, qint32 recordIndex);

  VantorCore& core_;
  ProgrammingPage& page_;
};
