#pragma once

// File > Import of other tools' programming: memory files, memory-file lists, ".usd" files
// and mapped text through its window.

#include <QObject>

class MainMenu;
class QAction;
class QWidget;
class TfrmImportText;
class VantorCore;

class ForeignImportControls : public QObject {
  Q_OBJECT
public:
  ForeignImportControls(VantorCore& core, MainMenu& menu, QWidget* windowParent,
                        QObject* parent = nullptr);

  QAction* mnuProgrammingImportMem;
  QAction* mnuProgrammingImportPfl;
  QAction* mnuProgrammingImportUsd;
  QAction* csvotherTextFile1;
  TfrmImportText* frmImportText;

  void csvotherTextFile1Click();

private:
  VantorCore& core_;
};
