#pragma once

// The quick-key cheat sheet's preview: the pages as they will print, with Print (the
// printer's own dialog, which also offers a PDF file) and Save as PDF.

#include <QDialog>
#include <memory>

class CheatSheet;
class Prompter;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class TfrmPrintGrid : public QDialog {
  Q_OBJECT
public:
  TfrmPrintGrid(const CheatSheet& sheet, Prompter& prompter, QWidget* parent = nullptr);
  ~TfrmPrintGrid() override;

  void cmdPrintClick();
  void cmdSavePdfClick();

  QPrintPreviewWidget* preview;
  QPushButton* cmdPrint;
  QPushButton* cmdSavePdf;

private:
  const CheatSheet& sheet_;
  Prompter& prompter_;
  std::unique_ptr<QPrinter> printer_;
};
