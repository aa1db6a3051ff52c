/*
 * Shows the cheat sheet in a print-preview dialog built on one high-resolution QPrinter that the
 * dialog owns, with Print and Save as PDF buttons beside Close. The preview draws its pages by
 * calling the sheet's render on the printer it is given, so what is seen comes from the same
 * drawing code as what is printed. Print passes that same printer to the system print dialog and
 * renders again once the dialog is accepted. Save as PDF asks the Prompter for a path, leaves the
 * writing to the sheet and reports its error through the Prompter. The sheet and prompter are held
 * by reference and must outlive the dialog.
 */
#include "tfrmprintgrid.h"

#include "app/ui/screenfit.h"
#include "base/prompter.h"
#include "interchange/cheatsheet.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrintGrid::TfrmPrintGrid(const CheatSheet& sheet, Prompter& prompter, QWidget* parent)
    : QDialog(parent), sheet_(sheet), prompter_(prompter),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("TfrmPrintGrid"));
  setWindowTitle(tr("Quick-Key Cheat Sheet"));
  printer_->setDocName(QStringLiteral("Vantor: Quick-Key Cheat Sheet"));
  // The name and 15 mm margins are set on the printer before the preview is built on it.
  printer_->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  preview = new QPrintPreviewWidget(printer_.get(), this);
  preview->setObjectName(QStringLiteral("preview"));
  // The page is scaled to the room there is; it need not keep the window large.
  preview->setMinimumSize(320, 240);
  // The preview emits paintRequested each time it must lay out its pages, and the sheet draws them
  // afresh each time.
  connect(preview, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { sheet_.render(*printer); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  cmdPrint = buttons->addButton(tr("&Print..."), QDialogButtonBox::ActionRole);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  cmdSavePdf = buttons->addButton(tr("Save as P&DF..."), QDialogButtonBox::ActionRole);
  cmdSavePdf->setObjectName(QStringLiteral("cmdSavePdf"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(cmdPrint, &QPushButton::clicked, this, &TfrmPrintGrid::cmdPrintClick);
  connect(cmdSavePdf, &QPushButton::clicked, this, &TfrmPrintGrid::cmdSavePdfClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preview, 1);
  layout->addWidget(buttons);
  resizeToFit(this, QSize(760, 900));
}

TfrmPrintGrid::~TfrmPrintGrid() = default;

void TfrmPrintGrid::cmdPrintClick() {
  // The dialog edits printer_ in place, so the choices made there are kept for the next Print
  // while this window lives.
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted)
    sheet_.render(*printer_);
}

void TfrmPrintGrid::cmdSavePdfClick() {
  const std::optional<QString> path = prompter_.chooseFile(
      Prompter::FileDialog::Save, tr("Save the cheat sheet as PDF"), tr("PDF files (*.pdf)"),
      QDir::home().filePath(QStringLiteral("cheat-sheet.pdf")));
  // No path means the file dialog was cancelled: nothing is written and no message is shown.
  if (!path)
    return;
  QString error;
  // writePdf fills error with the reason when it fails, and the Prompter shows that text as it
  // stands.
  if (!sheet_.writePdf(*path, &error))
    prompter_.error(error);
}
