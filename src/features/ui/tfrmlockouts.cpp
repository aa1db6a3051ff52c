/*
 * Shows the scanner's global lockout list and edits it through the radio settings object, which
 * holds the list and sends each change. The dialog fills its list at construction and again
 * whenever lockoutsChanged fires, so add, remove and clear only make requests and leave the redraw
 * to that signal. said reports a refused request. Load and Save move the list to and from a text
 * file, and Load sends only the lines that convert to frequencies this scanner can lock out.
 */
#include "features/ui/tfrmlockouts.h"

#include "app/vantorcore.h"
#include "base/countof.h"
#include "base/prompter.h"
#include "features/lockoutfile.h"
#include "features/radiosettings.h"
#include "link/responsedispatcher.h"
#include "model/codes.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLockouts::TfrmLockouts(VantorCore& core, QWidget* parent) : QDialog(parent), core_(core) {
  setWindowTitle(QStringLiteral("Global Lockouts"));
  setModal(true);
  lstLockouts = new QListWidget(this);
  cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  cmdAdd = new QPushButton(QStringLiteral("Add..."), this);
  cmdRemove = new QPushButton(QStringLiteral("Remove"), this);
  cmdClear = new QPushButton(QStringLiteral("Clear all"), this);
  cmdLoad = new QPushButton(QStringLiteral("Load..."), this);
  cmdSave = new QPushButton(QStringLiteral("Save..."), this);
  lstLockouts->setObjectName(QStringLiteral("lstLockouts"));
  connect(cmdRefresh, &QPushButton::clicked, this, &TfrmLockouts::refresh);
  connect(cmdAdd, &QPushButton::clicked, this, &TfrmLockouts::add);
  connect(cmdRemove, &QPushButton::clicked, this, &TfrmLockouts::removeSelected);
  connect(cmdClear, &QPushButton::clicked, this, &TfrmLockouts::clearAll);
  connect(cmdLoad, &QPushButton::clicked, this, &TfrmLockouts::load);
  connect(cmdSave, &QPushButton::clicked, this, &TfrmLockouts::save);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdRefresh, cmdAdd, cmdRemove, cmdClear, cmdLoad, cmdSave})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &TfrmLockouts::reject);
  buttons->addWidget(close);
  lblHeader = new QLabel(this);
  lblHeader->setObjectName(QStringLiteral("lblLockoutsHeader"));
  lblHeader->setBuddy(lstLockouts);
  lstLockouts->setToolTip(tr("Frequencies in MHz that the scanner skips in every system and "
                             "search"));
  auto* list = new QVBoxLayout;
  list->addWidget(lblHeader);
  list->addWidget(lstLockouts);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(list, 1);
  layout->addLayout(buttons);
  RadioSettings& rs = core_.radioSettings();
  // The list is redrawn on every lockoutsChanged, so it follows changes made anywhere, not only in
  // this window.
  connect(&rs, &RadioSettings::lockoutsChanged, this, &TfrmLockouts::fill);
  fill(rs.lockouts());
}

void TfrmLockouts::fill(const QStringList& frequencies) {
  lstLockouts->clear();
  for (const QString& f : frequencies)
    lstLockouts->addItem(scannerToDisplayFreq(f));
  lblHeader->setText(tr("&Locked-out frequencies (MHz): %1")
                         .arg(countOf(frequencies.size(), QLatin1String("frequency"),
                                      QLatin1String("frequencies"))));
}

void TfrmLockouts::refresh() {
  said(core_.radioSettings().refreshLockouts());
}

// Takes the result of a radio settings request; on false the reason comes from refusal() and is
// shown as information, not as an error.
void TfrmLockouts::said(bool accepted) {
  if (!accepted)
    core_.prompter().information(core_.radioSettings().refusal());
}

void TfrmLockouts::add() {
  const QString initial = QStringLiteral("25.0000");
  const auto text =
      core_.prompter().input(QStringLiteral("Add Global Lockout"),
                             QStringLiteral("Enter the frequency to lock out."), initial, false);
  // A cancel, or OK on the untouched 25.0000, adds nothing.
  if (!text || *text == initial)
    return;
  // A text that is no frequency is not sent.
  const QString frequency = lockoutFrequency(*text, core_.model().capabilities());
  if (frequency.isEmpty()) {
    core_.prompter().error(*text +
                           QStringLiteral(" is not a frequency this scanner can lock out."));
    return;
  }
  said(core_.radioSettings().addLockout(frequency));
}

void TfrmLockouts::removeSelected() {
  QListWidgetItem* item = lstLockouts->currentItem();
  if (!item)
    return;
  // The row indexes the stored list; value gives an empty string past its end, and then nothing is
  // sent.
  const QString frequency = core_.radioSettings().lockouts().value(lstLockouts->row(item));
  if (!frequency.isEmpty())
    said(core_.radioSettings().removeLockouts({frequency}));
}

void TfrmLockouts::clearAll() {
  if (core_.prompter().ask(
          Prompter::Kind::Confirmation, QStringLiteral("Really clear all global lockouts?"),
          Prompter::Buttons{Prompter::Button::Yes, Prompter::Button::No}) != Prompter::Button::Yes)
    return;
  RadioSettings& rs = core_.radioSettings();
  // Every stored frequency goes into a single remove request.
  said(rs.removeLockouts(rs.lockouts()));
}

namespace {
// The same filter serves both loading and saving.
const QString kListFilter = QStringLiteral("Text files (*.txt);;All files (*)");
}

void TfrmLockouts::load() {
  Prompter& prompter = core_.prompter();
  const auto path =
      prompter.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Load Global Lockouts"),
                          kListFilter, QDir::homePath());
  if (!path)
    return;
  QStringList lines;
  QString error;
  // An unreadable file leaves both the list and the scanner untouched.
  if (!readLockoutFile(*path, &lines, &error)) {
    prompter.error(QStringLiteral("The file could not be read: ") + error);
    return;
  }
  // The list shows the file's lines as read, invalid ones included, until the next lockoutsChanged
  // redraws it.
  lstLockouts->clear();
  lstLockouts->addItems(lines);
  QStringList frequencies;
  for (const QString& line : lines) {
    const QString f = lockoutFrequency(line, core_.model().capabilities());
    if (f.isEmpty())
      core_.log(QStringLiteral("lockOut(): not a frequency, skipped: ") + line);
    else
      frequencies << f;
  }
  // For example, a file of five lines with three valid frequencies reports 2 skipped lines, each
  // of them also logged above.
  if (frequencies.size() < lines.size())
    prompter.error(QString::number(lines.size() - frequencies.size()) +
                   QStringLiteral(" line(s) of the file are not frequencies this scanner can "
                                  "lock out; they were skipped."));
  // A request is sent only when some line converted, so a file with no valid line changes nothing
  // on the scanner.
  if (!frequencies.isEmpty())
    said(core_.radioSettings().addLockouts(frequencies));
}

void TfrmLockouts::save() {
  Prompter& prompter = core_.prompter();
  const auto path =
      prompter.chooseFile(Prompter::FileDialog::Save, QStringLiteral("Save Global Lockouts"),
                          kListFilter, QDir::homePath());
  if (!path)
    return;
  // The old file is replaced only once the new one is written whole.
  if (QFileInfo::exists(*path) &&
      !prompter.confirm(QStringLiteral(
          "The file you have selected already exists. Would you like to overwrite it?")))
    return;
  QStringList lines;
  // The file receives the list's texts as shown, in display form or as last loaded, not the stored
  // scanner form.
  for (int i = 0; i < lstLockouts->count(); ++i)
    lines << lstLockouts->item(i)->text();
  QString error;
  if (!writeLockoutFile(*path, lines, &error))
    prompter.error(QStringLiteral("The file could not be written: ") + error);
}
