/*
 * Builds the lockouts window from a tree and a LockoutListModel list beside it. The tree's root
 * stands for all systems and has one child per system of the LockoutChanges. Each node carries a
 * system index under kIndexRole. Moving the current node, by mouse, keyboard or showSystem, passes
 * that index to the list model and the status line. The update box is offered only with a scanner
 * connected.
 */
#include "tfrmmanagelockouts.h"

#include "app/ui/screenfit.h"
#include "transfer/lockoutchanges.h"
#include "transfer/lockoutlistmodel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Role holding a node's system index; the root holds kAllSystems.
constexpr int kIndexRole = Qt::UserRole + 1;

} // namespace

TfrmManageLockouts::TfrmManageLockouts(LockoutChanges& changes, bool connected, QWidget* parent)
    : QDialog(parent), changes_(changes), connected_(connected),
      tree_(new QStandardItemModel(this)), list_(new LockoutListModel(changes, this)) {
  setObjectName(QStringLiteral("TfrmManageLockouts"));
  setWindowTitle(tr("Manage Lockouts"));

  auto* root = new QStandardItem(tr("All Systems"));
  root->setData(LockoutChanges::kAllSystems, kIndexRole);
  root->setEditable(false);
  for (const LockoutChanges::SystemNode& s : changes.systems()) {
    auto* item = new QStandardItem(s.name);
    item->setData(s.index, kIndexRole);
    item->setEditable(false);
    root->appendRow(item);
  }
  tree_->appendRow(root);

  lstSysGrp = new QTreeView(this);
  lstSysGrp->setObjectName(QStringLiteral("lstSysGrp"));
  lstSysGrp->setModel(tree_);
  lstSysGrp->setHeaderHidden(true);
  lstSysGrp->setUniformRowHeights(true);
  lstSysGrp->expandAll();

  lstLockouts = new QTreeView(this);
  lstLockouts->setObjectName(QStringLiteral("lstLockouts"));
  lstLockouts->setModel(list_);
  lstLockouts->setRootIsDecorated(false);
  lstLockouts->setUniformRowHeights(true);
  // Names take the room; the scanner's index numbers mean nothing to the user.
  lstLockouts->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Every column fits its contents except Name, which takes the spare width.
  lstLockouts->header()->setSectionResizeMode(LockoutListModel::Name, QHeaderView::Stretch);
  lstLockouts->header()->setStretchLastSection(false);
  lstLockouts->setColumnHidden(LockoutListModel::Index, true);
  lstLockouts->setToolTip(tr("Ticked entries are locked out"));

  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  chkUpdate = new QCheckBox(tr("&Update scanner"), this);
  chkUpdate->setObjectName(QStringLiteral("chkUpdate"));
  chkUpdate->setToolTip(tr("Write the changed lockouts to the scanner when OK is pressed"));
  // Without a scanner the box is hidden and unticked, and updateScanner also checks connected_, so
  // OK never asks for a write.
  chkUpdate->setChecked(connected);
  chkUpdate->setVisible(connected);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* split = new QSplitter(this);
  split->addWidget(lstSysGrp);
  split->addWidget(lstLockouts);
  // Extra width goes to the list when the window grows; the split starts at 220 to 480.
  split->setStretchFactor(1, 2);
  split->setSizes({220, 480});
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkUpdate);
  bottom->addStretch();
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addWidget(lblStatus);
  layout->addLayout(bottom);
  resizeToFit(this, QSize(720, 440));

  // The keyboard moves the current node as the mouse does.
  connect(lstSysGrp->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmManageLockouts::nodeSelected);
  // Starts on the root, so the list first shows every system.
  showSystem(LockoutChanges::kAllSystems);
}

bool TfrmManageLockouts::updateScanner() const {
  return connected_ && chkUpdate->isChecked();
}

// Searches the root's children for the index, and the root stays chosen when none matches. With
// duplicate indexes the last match wins.
void TfrmManageLockouts::showSystem(qint32 systemIndex) {
  const QModelIndex root = tree_->index(0, 0);
  QModelIndex node = root;
  for (int r = 0; r < tree_->rowCount(root); ++r) {
    const QModelIndex child = tree_->index(r, 0, root);
    if (child.data(kIndexRole).toInt() == systemIndex)
      node = child;
  }
  lstSysGrp->setCurrentIndex(node);
  // Called directly because setting the index that is already current emits no currentChanged.
  nodeSelected();
}

void TfrmManageLockouts::nodeSelected() {
  const QModelIndex node = lstSysGrp->currentIndex();
  // With no current node, the list falls back to all systems.
  const qint32 index = node.isValid() ? node.data(kIndexRole).toInt() : LockoutChanges::kAllSystems;
  list_->show(index);
  lblStatus->setText(changes_.statusText(index));
}
