/*
 * Confirms a pasted RadioReference page before it is imported. confirm() loads the page's trunk
 * frequencies and talkgroups into two models owned by the dialog, refills the system-type list for
 * the command set and runs the dialog modally. It then reads the chosen system name, system type,
 * site type and the two cell choices into an RrPageChoice. fillSiteTypes rebuilds the site-type
 * list whenever the system type changes. It relies on commandSet_ and p25Sites_, so confirm stores
 * both before it touches any combo box. The same dialog can be confirmed more than once, because
 * every list and model is cleared before it is filled.
 */
#include "tfrmrrimport.h"

#include "app/ui/screenfit.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTreeView>
#include <QVBoxLayout>

TfrmRRImport::TfrmRRImport(QWidget* parent)
    : QDialog(parent), frequencies_(new QStringListModel(this)),
      talkgroups_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("TfrmRRImport"));
  setWindowTitle(tr("Paste RadioReference Page"));
  txtSystemName = new QLineEdit(this);
  txtSystemName->setObjectName(QStringLiteral("txtSystemName"));
  txtSystemName->setMaxLength(16);
  // Each combo box is a child of the dialog, so Qt deletes it with the dialog. Its object name
  // lets it be found by name.
  const auto combo = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    return box;
  };
  cmbSystemType = combo("cmbSystemType");
  cmbSiteType = combo("cmbSiteType");
  cmbName = combo("cmbName");
  // Only the index picked in these two lists is returned, as nameCell and tgidCell, so the order
  // of the entries is what the reader of the choice depends on.
  cmbName->addItems(rrPageNameChoices());
  cmbTGID = combo("cmbTGID");
  cmbTGID->addItems(rrPageTgidChoices());
  lstFrequencies = new QListView(this);
  lstFrequencies->setObjectName(QStringLiteral("lstFrequencies"));
  lstFrequencies->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstFrequencies->setUniformItemSizes(true);
  lstFrequencies->setModel(frequencies_);
  lstTalkgroups = new QTreeView(this);
  lstTalkgroups->setObjectName(QStringLiteral("lstTalkgroups"));
  lstTalkgroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstTalkgroups->setRootIsDecorated(false);
  lstTalkgroups->setUniformRowHeights(true);
  lstTalkgroups->setModel(talkgroups_);
  // This fires on programmatic changes as well as user ones, which is why confirm blocks it while
  // it refills the list.
  connect(cmbSystemType, &QComboBox::currentIndexChanged, this, &TfrmRRImport::fillSiteTypes);

  auto* system = new QFormLayout;
  system->addRow(tr("System name:"), txtSystemName);
  system->addRow(tr("System type:"), cmbSystemType);
  system->addRow(tr("Site type:"), cmbSiteType);
  auto* talkgroupChoices = new QFormLayout;
  talkgroupChoices->addRow(tr("Name from:"), cmbName);
  talkgroupChoices->addRow(tr("ID from:"), cmbTGID);
  auto* frequencyBox = new QGroupBox(tr("Trunk frequencies"), this);
  (new QVBoxLayout(frequencyBox))->addWidget(lstFrequencies);
  auto* talkgroupBox = new QGroupBox(tr("Talkgroups"), this);
  auto* talkgroupLayout = new QVBoxLayout(talkgroupBox);
  talkgroupLayout->addWidget(lstTalkgroups);
  talkgroupLayout->addLayout(talkgroupChoices);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->addLayout(system, 0, 0);
  grid->addWidget(frequencyBox, 1, 0);
  // The talkgroup box spans both rows of column 1. A stretch of 3 on column 1 gives it most of the
  // extra width, and row 1 takes the extra height.
  grid->addWidget(talkgroupBox, 0, 1, 2, 1);
  grid->addWidget(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 3);
  grid->setRowStretch(1, 1);
  resizeToFit(this, QSize(900, 520));
}

void TfrmRRImport::fillSiteTypes() {
  // The list is cleared first, so for any command set other than AdvancedBase it stays empty. Its
  // currentIndex is then -1, and that is the value siteTypeCode receives.
  cmbSiteType->clear();
  if (commandSet_ != AdvancedBase)
    return;
  // The system type is found by its position in the combo box, so the names listed and the codes
  // looked up must be in the same order.
  const QString type = systemTypeCode(commandSet_, cmbSystemType->currentIndex());
  cmbSiteType->addItems(siteTypeNames(type, p25Sites_));
  cmbSiteType->setCurrentIndex(0);
  // The box can be used only when the chosen system type has at least one site type.
  cmbSiteType->setEnabled(cmbSiteType->count() > 0);
}

std::optional<RrPageChoice> TfrmRRImport::confirm(const RrPage& page, int commandSet,
                                                  bool p25Sites) {
  commandSet_ = commandSet;
  p25Sites_ = p25Sites;
  txtSystemName->setText(page.systemName);
  frequencies_->setStringList(page.frequencies);
  // clear() also drops the header items, so the seven column labels are set again after it.
  talkgroups_->clear();
  talkgroups_->setHorizontalHeaderLabels({tr("ID"), tr("HEX / AFS"), tr("Mode"), tr("Alpha Tag"),
                                          tr("Description"), tr("Tag"), tr("Category")});
  for (const RrPageTalkgroup& tg : page.talkgroups) {
    // The caption fills the ID column and the sub-items follow in order. A row with fewer cells
    // leaves the columns after them empty.
    QList<QStandardItem*> row{new QStandardItem(tg.caption)};
    for (const QString& cell : tg.subItems)
      row << new QStandardItem(cell);
    talkgroups_->appendRow(row);
  }
  {
    // The blocker stops fillSiteTypes from running on each step of the clear and refill. It runs
    // once, after the new index is set.
    const QSignalBlocker quiet(cmbSystemType);
    cmbSystemType->clear();
    cmbSystemType->addItems(systemTypeNames(commandSet));
  }
  // Setting the index may already call fillSiteTypes through the signal. The explicit call below
  // keeps the site list right even when the index did not change and no signal came.
  cmbSystemType->setCurrentIndex(1);
  fillSiteTypes();
  // fillSiteTypes returns early for other command sets without touching the enabled state, so this
  // line is what disables the box for them.
  cmbSiteType->setEnabled(commandSet == AdvancedBase && cmbSiteType->count() > 0);
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  RrPageChoice choice;
  choice.systemName = txtSystemName->text();
  choice.systemType = systemTypeCode(commandSet, cmbSystemType->currentIndex());
  // With an empty site list the index given here is -1.
  choice.siteType = siteTypeCode(commandSet, choice.systemType, cmbSiteType->currentIndex());
  choice.nameCell = cmbName->currentIndex();
  choice.tgidCell = cmbTGID->currentIndex();
  return choice;
}
