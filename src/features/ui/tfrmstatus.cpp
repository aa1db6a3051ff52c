#include "features/ui/tfrmstatus.h"

#include "app/vantorcore.h"
#include "link/commandqueue.h"
#include "link/scannerlink.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmStatus::TfrmStatus(VantorCore& core, QWidget* parent) : QDialog(parent), core_(core) {
  setWindowTitle(QStringLiteral("Status"));
  setModal(true);
  auto* link = new QGroupBox(QStringLiteral("Link"), this);
  auto* memory = new QGroupBox(QStringLiteral("Memory"), this);
  auto* linkLayout = new QVBoxLayout(link);
  auto* memoryLayout = new QGridLayout(memory);
  auto label = [](QGroupBox* box) { return new QLabel(box); };
  for (QLabel** l : {&lblSerialIn, &lblSerialOut, &lblSerialTimeout, &lblSerialDiscard}) {
    *l = label(link);
    linkLayout->addWidget(*l);
  }
  int n = 0;
  for (QLabel** l : {&lblMemorySystems, &lblMemoryGroups, &lblMemoryChannels, &lblMemorySites,
                     &lblMemoryTGIDs, &lblMemoryTrunks, &lblMemoryBandplans, &lblMemoryTrunkFreq}) {
    *l = label(memory);
    memoryLayout->addWidget(*l, n % 4, n / 4);
    ++n;
  }
  lblModel = new QLabel(this);
  lblVersion = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblModel);
  layout->addWidget(lblVersion);
  layout->addWidget(link);
  layout->addWidget(memory);
  tmrUpdate.setInterval(1000);
  connect(&tmrUpdate, &QTimer::timeout, this, &TfrmStatus::refresh);
  refresh();
}

void TfrmStatus::refresh() {
  const LinkCounters& c = core_.link().counters();
  auto n = [](int v, const char* what) { return QString::number(v) + QLatin1String(what); };
  lblSerialIn->setText(n(c.messagesIn, " messages from scanner"));
  lblSerialOut->setText(n(c.messagesOut, " messages to scanner"));
  lblSerialTimeout->setText(n(c.timeoutCount, " timeouts"));
  lblSerialDiscard->setText(n(c.discardCount, " discarded"));
  // Records marked deleted count too: they still take room until the next save.
  const ProgrammingStore& s = core_.store();
  lblMemorySystems->setText(n(s.systems.size(), " systems"));
  lblMemoryGroups->setText(n(s.groups.size(), " groups"));
  lblMemoryChannels->setText(n(s.channels.size(), " channels"));
  lblMemorySites->setText(n(s.sites.size(), " sites"));
  lblMemoryTGIDs->setText(n(s.talkgroups.size(), " TGIDs"));
  lblMemoryTrunks->setText(n(s.trunks.size(), " trunk systems"));
  lblMemoryBandplans->setText(n(s.bandplans.size(), " Motorola bandplans"));
  lblMemoryTrunkFreq->setText(n(s.trunkFrequencies.size(), " trunk frequencies"));
  lblModel->setText(QStringLiteral("Model: Uniden ") + core_.model().name);
  lblVersion->setText(QStringLiteral("Firmware: ") + core_.model().firmware);
}

void TfrmStatus::showEvent(QShowEvent* event) {
  refresh();
  tmrUpdate.start();
  QDialog::showEvent(event);
}

void TfrmStatus::hideEvent(QHideEvent* event) {
  tmrUpdate.stop();
  QDialog::hideEvent(event);
}
