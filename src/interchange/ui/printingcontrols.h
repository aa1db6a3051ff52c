#pragma once

// The programming's printed and exported forms in the Programming menu: the current group's
// grid as an HTML page, printed or saved as PDF, and the quick-key cheat sheet.

#include "interchange/gridhtml.h"

#include <QObject>
#include <optional>

class MainMenu;
class ProgrammingPage;
class QAction;
class QWidget;
class VantorCore;

class PrintingControls : public QObject {
  Q_OBJECT
public:
  PrintingControls(VantorCore& core, MainMenu& menu, ProgrammingPage& page, QWidget* window);

  QAction* mnuProgrammingExportGroupHTML;
  QAction* mnuProgrammingPrintingGroup;
  QAction* mnuProgrammingPrintingGroupPdf;
  QAction* mnuProgrammingPrintingCheatSheet;

  void mnuProgrammingExportGroupHTMLClick();
  void mnuProgrammingPrintingGroupClick();
  void mnuProgrammingPrintingGroupPdfClick();
  void mnuProgrammingPrintingCheatSheetClick();

  // The current group's grid as shown (its columns in their order); nothing without a group.
  std::optional<gridhtml::Table> currentGroup() const;
  // The page of the current group, titled with the program and its version.
  QString groupPage(const gridhtml::Table& table) const;

private:
  QString groupName() const;

  VantorCore& core_;
  ProgrammingPage& page_;
  QWidget* window_;
};
