/*
 * Builds a modal status dialog of labels showing the link's message counters, the number of live
 * records of each kind in the store, and the model name and firmware. refresh rewrites every label
 * from the core. It runs once at construction, again each time the dialog is shown, and every
 * second from tmrUpdate while the dialog is visible; showEvent starts the timer and hideEvent
 * stops it.
 */
#include "features/ui/tfrmstatus.h"

#include "app/vantorcore.h"
#include "base/countof.h"
#include "link/commandqueue.h"
#include "link/scannerlink.h"

#include <QDialogButtonBox>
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
  // The loop writes through pointers to the members, so each label field receives the label it
  // creates.
  for (QLabel** l : {&lblSerialIn, &lblSerialOut, &lblSerialTimeout, &lblSerialDiscard}) {
    *l = label(link);
    linkLayout->addWidget(*l);
  }
  int n = 0;
  for (QLabel** l : {&lblMemorySystems, &lblMemoryGroups, &lblMemoryChannels, &lblMemorySites,
                     &lblMemoryTGIDs, &lblMemoryTrunks, &lblMemoryBandplans, &lblMemoryTrunkFreq}) {
    *l = label(memory);
    // The eight memory labels fill a four-row grid column by column: n%4 is the row and n/4 the
    // column, so systems to sites take column 0 and TGIDs to trunk frequencies column 1.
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
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Only the interval is set here; the timer first starts in showEvent.
  tmrUpdate.setInterval(1000);
  connect(&tmrUpdate, &QTimer::timeout, this, &TfrmStatus::refresh);
  refresh();
}

void TfrmStatus::refresh() {
  const LinkCounters& c = core_.link().counters();
  const auto n = [](int v, const char* one, const char* many) {
    return countOf(v, QLatin1String(one), QLatin1String(many));
  };
  lblSerialIn->setText(n(c.messagesIn, "message from scanner", "messages from scanner"));
  lblSerialOut->setText(n(c.messagesOut, "message to scanner", "messages to scanner"));
  lblSerialTimeout->setText(n(c.timeoutCount, "timeout", "timeouts"));
  // The same word serves for one and for many.
  lblSerialDiscard->setText(n(c.discardCount, "discarded", "discarded"));
  // What the tree shows: records marked deleted are gone for the user already.
  const ProgrammingStore& s = core_.store();
  lblMemorySystems->setText(n(s.systems.countLive(), "system", "systems"));
  lblMemoryGroups->setText(n(s.groups.countLive(), "group", "groups"));
  lblMemoryChannels->setText(n(s.channels.countLive(), "channel", "channels"));
  lblMemorySites->setText(n(s.sites.countLive(), "site", "sites"));
  lblMemoryTGIDs->setText(n(s.talkgroups.countLive(), "TGID", "TGIDs"));
  lblMemoryTrunks->setText(n(s.trunks.countLive(), "trunk system", "trunk systems"));
  lblMemoryBandplans->setText(
      n(s.bandplans.countLive(), "Motorola bandplan", "Motorola bandplans"));
  lblMemoryTrunkFreq->setText(
      n(s.trunkFrequencies.countLive(), "trunk frequency", "trunk frequencies"));
  // Both model lines are rewritten on every tick, so they follow the core's model while the dialog
  // is open.
  lblModel->setText(QStringLiteral("Model: Uniden ") + core_.model().name);
  lblVersion->setText(QStringLiteral("Firmware: ") + core_.model().firmware);
}

void TfrmStatus::showEvent(QShowEvent* event) {
  // Refreshing before the timer starts shows current figures at once, instead of values up to a
  // second old.
  refresh();
  tmrUpdate.start();
  QDialog::showEvent(event);
}

void TfrmStatus::hideEvent(QHideEvent* event) {
  // A hidden dialog no longer refreshes labels nobody sees.
  tmrUpdate.stop();
  QDialog::hideEvent(event);
}
