#include "features/ui/tfrmlockouts.h"

#include "app/prompter.h"
#include "app/vantorcore.h"
#include "features/radiosettings.h"
#include "link/responsedispatcher.h"
#include "model/codes.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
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
  connect(cmdRefresh, &QPushButton::clicked, this, &TfrmLockouts::refresh);
  connect(cmdAdd, &QPushButton::clicked, this, &TfrmLockouts::add);
  connect(cmdRemove, &QPushButton::clicked, this, &TfrmLockouts::removeSelected);
  connect(cmdClear, &QPushButton::clicked, this, &TfrmLockouts::clearAll);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdRefresh, cmdAdd, cmdRemove, cmdClear})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &TfrmLockouts::reject);
  buttons->addWidget(close);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lstLockouts);
  layout->addLayout(buttons);
  RadioSettings& rs = core_.dispatcher().radioSettings();
  connect(&rs, &RadioSettings::lockoutsChanged, this, &TfrmLockouts::fill);
  fill(rs.lockouts());
}

void TfrmLockouts::fill(const QStringList& frequencies) {
  lstLockouts->clear();
  for (const QString& f : frequencies)
    lstLockouts->addItem(scannerToDisplayFreq(f));
}

void TfrmLockouts::refresh() {
  core_.dispatcher().radioSettings().refreshLockouts();
}

void TfrmLockouts::add() {
  const QString initial = QStringLiteral("25.0000");
  const auto text =
      core_.prompter().input(QStringLiteral("Add Global Lockout"),
                             QStringLiteral("Enter the frequency to lock out."), initial, false);
  if (!text || *text == initial)
    return;
  const QString frequency = displayToScannerFreq(*text, core_.model().name);
  // A text that is no frequency is not sent.
  if (frequency.isEmpty())
    return;
  core_.dispatcher().radioSettings().addLockout(frequency);
}

void TfrmLockouts::removeSelected() {
  QListWidgetItem* item = lstLockouts->currentItem();
  if (!item)
    return;
  const QString frequency =
      core_.dispatcher().radioSettings().lockouts().value(lstLockouts->row(item));
  if (!frequency.isEmpty())
    core_.dispatcher().radioSettings().removeLockouts({frequency});
}

void TfrmLockouts::clearAll() {
  if (core_.prompter().ask(
          Prompter::Kind::Confirmation, QStringLiteral("Really clear all global lockouts?"),
          Prompter::Buttons{Prompter::Button::Yes, Prompter::Button::No}) != Prompter::Button::Yes)
    return;
  RadioSettings& rs = core_.dispatcher().radioSettings();
  rs.removeLockouts(rs.lockouts());
}
