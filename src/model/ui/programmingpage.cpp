/*
 * Builds the Programming tab: a splitter with the browser's tree on the left and, on the right, a
 * system panel, a site panel and a group box that holds the group panel and the channel grid, with
 * a count line below. Moving to or clicking a tree node asks the browser to display it. The
 * browser answers with systemShown, siteShown, groupShown or nothingShown, and the page shows one
 * panel and hides the others. The grid area is one widget that moves between the group box and the
 * site panel's host. Around each tree rebuild the page saves an expanded node's caption, then
 * makes the shown node current and re-expands nodes with that caption.
 */
#include "programmingpage.h"

#include "app/vantorcore.h"
#include "files/nativefile.h"
#include "files/programmingfilecommands.h"
#include "gridcelldelegate.h"
#include "link/responsedispatcher.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "propertypanels.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

ProgrammingPage::ProgrammingPage(VantorCore& core, QWidget* parent)
    : QWidget(parent), core_(core), browser_(core.browser()) {
  setObjectName(QStringLiteral("tabPrg"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter_ = splitter;

  // The tree is read-only and uses the browser's own tree model, so rebuilding that model is what
  // refreshes the view.
  lstPrgSysGrp = new QTreeView(splitter);
  lstPrgSysGrp->setObjectName(QStringLiteral("lstPrgSysGrp"));
  lstPrgSysGrp->setHeaderHidden(true);
  lstPrgSysGrp->setUniformRowHeights(true);
  lstPrgSysGrp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstPrgSysGrp->setModel(&browser_.tree());
  QStyle* style = QApplication::style();
  // The style is captured by pointer and asked for an icon per node kind each time the model wants
  // one; a kind not listed falls through to an empty QVariant, which leaves that node without an
  // icon.
  browser_.tree().setIconProvider([style](ProgrammingTreeModel::NodeKind kind) -> QVariant {
    switch (kind) {
    case ProgrammingTreeModel::NodeKind::ConventionalSystem:
      return style->standardIcon(QStyle::SP_DirIcon);
    case ProgrammingTreeModel::NodeKind::TrunkedSystem:
      return style->standardIcon(QStyle::SP_DriveNetIcon);
    case ProgrammingTreeModel::NodeKind::Site:
      return style->standardIcon(QStyle::SP_ComputerIcon);
    case ProgrammingTreeModel::NodeKind::TrunkFrequencies:
      return style->standardIcon(QStyle::SP_FileDialogListView);
    case ProgrammingTreeModel::NodeKind::Group:
      return style->standardIcon(QStyle::SP_FileIcon);
    }
    return {};
  });

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  grpPrgSystem = new SystemPanel(right);
  grpPrgSite = new SitePanel(right);
  grpPrg = new QGroupBox(right);
  grpPrg->setObjectName(QStringLiteral("grpPrg"));
  auto* gridBox = new QVBoxLayout(grpPrg);
  grpGroup = new GroupPanel(grpPrg);
  // The quick keys and modulations follow the scanner: at start, when the settings name
  // the last one, and when one connects.
  const auto applyModel = [this] {
    // Capabilities are read afresh on each call, so the panels follow whichever model the core
    // holds at that moment.
    const ModelCapabilities caps = core_.model().capabilities();
    grpPrgSystem->applyModel(caps);
    grpPrgSite->applyModel(caps);
    grpGroup->applyModel(caps);
  };
  applyModel();
  connect(&core_, &VantorCore::settingsLoaded, this, applyModel);
  connect(&core_.dispatcher(), &ResponseDispatcher::scannerConnected, this, applyModel);
  gridBox->addWidget(grpGroup);
  gridArea_ = new QWidget(grpPrg);
  auto* gridAreaLayout = new QVBoxLayout(gridArea_);
  gridAreaLayout->setContentsMargins(0, 0, 0, 0);
  gridButtons = new QHBoxLayout;
  gridAreaLayout->addLayout(gridButtons);
  lstPrg = new QTableView(gridArea_);
  lstPrg->setObjectName(QStringLiteral("lstPrg"));
  lstPrg->setModel(&browser_.grid());
  lstPrg->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editing starts on a double click, the platform's edit key or any typed key.
  lstPrg->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  // The delegate gets a lambda rather than a value, so it reads the current model's capabilities
  // each time it asks.
  lstPrg->setItemDelegate(new GridCellDelegate(
      browser_.grid(), [this] { return core_.model().capabilities(); }, lstPrg));
  // A click on a title sorts the group's rows once and shows its arrow; another group comes
  // in its own order, without an arrow.
  lstPrg->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // The view sorts by the indicator's section as soon as sorting is turned on; with -1 set just
  // before, no column is picked and the rows stay in their own order.
  lstPrg->setSortingEnabled(true);
  lstPrg->horizontalHeader()->setSortIndicatorShown(true);
  // The notes take what room is left, whatever columns the mode hides.
  lstPrg->horizontalHeader()->setStretchLastSection(false);
  // Rows are the font's height plus 6 pixels, for example 22-pixel rows for a 16-pixel font.
  lstPrg->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  lstPrg->setAlternatingRowColors(true);
  gridAreaLayout->addWidget(lstPrg, 1);
  gridBox->addWidget(gridArea_, 1);
  rightLayout->addWidget(grpPrgSystem);
  rightLayout->addWidget(grpPrgSite, 1);
  rightLayout->addWidget(grpPrg, 1);
  rightLayout->addStretch(0);

  splitter->addWidget(lstPrgSysGrp);
  splitter->addWidget(right);
  // Stretch factor 3 on the right pane makes it take most of any extra width; 300 and 800 are only
  // the starting sizes until setTreeWidth is called.
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({300, 800});
  layout->addWidget(splitter, 1);
  pnlCount = new QLabel(this);
  pnlCount->setObjectName(QStringLiteral("pnlCount"));
  layout->addWidget(pnlCount);

  mnuPopupSaveVTR = new QAction(tr("Save this system..."), lstPrgSysGrp);
  mnuPopupSaveVTR->setObjectName(QStringLiteral("mnuPopupSaveVTR"));
  // With ActionsContextMenu the tree's pop-up lists every action added to it, so actions added by
  // other objects (such as Split Group) appear beside this one.
  lstPrgSysGrp->setContextMenuPolicy(Qt::ActionsContextMenu);
  lstPrgSysGrp->addAction(mnuPopupSaveVTR);
  connect(mnuPopupSaveVTR, &QAction::triggered, this, &ProgrammingPage::mnuPopupSaveVTRClick);

  connect(lstPrgSysGrp->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            lstPrg->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            // When selectNode made the node current, the browser is already displaying it, so
            // display is not asked for again.
            if (!selecting_)
              lstPrgSysGrpClick(current);
          });
  connect(&browser_, &ProgrammingBrowser::selectionRequested, this, &ProgrammingPage::selectNode);
  connect(&core_.editor(), &ProgrammingEditor::gridCursorRequested, this,
          &ProgrammingPage::placeGridCursor);
  // clicked also reaches display, so clicking the node that is already current (where
  // currentChanged does not fire) still shows it afresh.
  connect(lstPrgSysGrp, &QTreeView::clicked, this, &ProgrammingPage::lstPrgSysGrpClick);
  connect(&browser_, &ProgrammingBrowser::aboutToRebuildTree, this,
          &ProgrammingPage::rememberExpansion);
  connect(&browser_, &ProgrammingBrowser::treeRebuilt, this, &ProgrammingPage::restoreExpansion);
  connect(&browser_, &ProgrammingBrowser::countsChanged, pnlCount, &QLabel::setText);
  connect(&browser_, &ProgrammingBrowser::nothingShown, this, &ProgrammingPage::hidePanels);
  connect(&browser_, &ProgrammingBrowser::systemShown, this, [this](const SystemPanelState& st) {
    // The type names are reset each time a system is shown, so the list follows the core's current
    // command set.
    grpPrgSystem->setTypeNames(systemTypeNamesForCore());
    grpPrgSystem->display(st);
    grpPrgSite->hide();
    grpPrg->hide();
  });
  connect(&browser_, &ProgrammingBrowser::groupShown, this, [this](const GroupPanelState& st) {
    // The grid is moved before the panel is filled so it sits inside the group box when that box
    // is shown.
    placeGrid(grpPrg);
    grpGroup->display(st);
    grpPrg->setTitle(st.gridCaption);
    grpPrg->show();
    grpPrgSystem->hide();
    grpPrgSite->hide();
  });
  connect(&browser_, &ProgrammingBrowser::siteShown, this, [this](const SitePanelState& st) {
    placeGrid(grpPrgSite->gridHost());
    grpPrgSite->display(st);
    grpPrgSystem->hide();
    grpPrg->hide();
  });
  connect(grpPrgSite, &SitePanel::cancelBandplanClicked, this,
          [this] { lstPrgSysGrpClick(lstPrgSysGrp->currentIndex()); });
  // Each grid reset can bring a new mode, so the hidden columns and widths are worked out again.
  connect(&browser_.grid(), &QAbstractItemModel::modelReset, this, &ProgrammingPage::applyColumns);

  pnlCount->setText(browser_.tree().countsLine());
  // All panels start hidden until the browser shows a node.
  hidePanels();
}

QStringList ProgrammingPage::systemTypeNamesForCore() const {
  return systemTypeNames(core_.model().commandSet);
}

void ProgrammingPage::hidePanels() {
  grpPrgSystem->hide();
  grpPrgSite->hide();
  grpPrg->hide();
}

void ProgrammingPage::lstPrgSysGrpClick(const QModelIndex& node) {
  browser_.display(node);
}

void ProgrammingPage::mnuPopupSaveVTRClick() {
  // The system of the selected node, or of its parent for a site or group.
  const int system = browser_.selection().systemPosition;
  // A negative systemPosition means no system is selected, and a missing current node also saves
  // nothing.
  if (lstPrgSysGrp->currentIndex().isValid() && system >= 0)
    core_.fileCommands().saveSystemProgramming(system);
}

void ProgrammingPage::placeGrid(QWidget* host) {
  // Returning early keeps the grid from being re-added to the layout it is already in.
  if (gridArea_->parentWidget() == host)
    return;
  if (host == grpPrg)
    static_cast<QVBoxLayout*>(grpPrg->layout())->addWidget(gridArea_, 1);
  else
    host->layout()->addWidget(gridArea_);
}

void ProgrammingPage::selectNode(const QModelIndex& node, bool expand) {
  // currentChanged fires during setCurrentIndex, so the flag must be set around that call for the
  // handler to skip display.
  selecting_ = true;
  lstPrgSysGrp->setCurrentIndex(node);
  selecting_ = false;
  if (expand)
    lstPrgSysGrp->expand(node);
  lstPrgSysGrp->scrollTo(node);
}

void ProgrammingPage::placeGridCursor(int row) {
  // Rows outside the grid are ignored: asking for row 5 of a 3-row grid changes nothing.
  if (row < 0 || row >= browser_.grid().rowCount())
    return;
  lstPrg->setCurrentIndex(browser_.grid().index(row, 0));
  // Setting the current index alone moves the cursor; selectRow also selects the whole row,
  // matching SelectRows.
  lstPrg->selectRow(row);
}

QList<int> ProgrammingPage::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& i : lstPrg->selectionModel()->selectedRows())
    rows.append(i.row());
  // Selected rows come in selection order, so they are sorted; for example rows 7, 2, 4 become 2,
  // 4, 7.
  std::sort(rows.begin(), rows.end());
  if (rows.isEmpty() && lstPrg->currentIndex().isValid())
    rows.append(lstPrg->currentIndex().row());
  return rows;
}

void ProgrammingPage::applyColumns() {
  const QList<int> hidden =
      ProgrammingGridModel::hiddenColumns(browser_.grid().mode(), core_.model().capabilities());
  for (int c = 0; c < ProgrammingGridModel::ColumnCount; ++c)
    lstPrg->setColumnHidden(c, hidden.contains(c));
  // Hidden columns are skipped when widening, so they stay hidden; a 60-pixel column becomes 74.
  lstPrg->resizeColumnsToContents();
  // A little air around the contents keeps the grid easy to read.
  for (int c = 0; c < ProgrammingGridModel::ColumnCount; ++c)
    if (!hidden.contains(c))
      lstPrg->setColumnWidth(c, lstPrg->columnWidth(c) + 14);
  // The notes column takes whatever width is left, since the last-section stretch was turned off.
  lstPrg->horizontalHeader()->setSectionResizeMode(ProgrammingGridModel::NoteColumn,
                                                   QHeaderView::Stretch);
}

void ProgrammingPage::rememberExpansion(ProgrammingStore::TreeRebuild how) {
  expandedCaption_.clear();
  ProgrammingTreeModel& tree = browser_.tree();
  if (how == ProgrammingStore::TreeRebuild::ReexpandSelected) {
    expandedCaption_ = tree.caption(lstPrgSysGrp->currentIndex());
    return;
  }
  // Only one caption is kept: the loop overwrites it, so the last expanded node in allNodes order
  // wins, and none expanded leaves it empty.
  for (const QModelIndex& node : tree.allNodes())
    if (lstPrgSysGrp->isExpanded(node))
      expandedCaption_ = tree.caption(node);
}

void ProgrammingPage::restoreExpansion() {
  // The panels still show their node: the tree shows it as current again.
  const QModelIndex shown = browser_.shownNode();
  if (shown.isValid())
    selectNode(shown, false);
  if (expandedCaption_.isEmpty())
    return;
  const QList<QModelIndex> nodes = browser_.tree().allNodes();
  for (int n = 0; n < nodes.size(); ++n) {
    // Every node whose caption matches is expanded, so two nodes with the same caption both open;
    // the logged number is the node's position in allNodes.
    if (browser_.tree().caption(nodes[n]) != expandedCaption_)
      continue;
    lstPrgSysGrp->expand(nodes[n]);
    core_.log(QStringLiteral("expandNode(): Re-expanded node %1").arg(n));
  }
}

int ProgrammingPage::treeWidth() const {
  // value(0) gives 0 when the splitter has no sizes.
  return splitter_->sizes().value(0);
}

void ProgrammingPage::setTreeWidth(int width) {
  // Zero or negative widths, such as a missing setting, leave the splitter as it is.
  if (width <= 0)
    return;
  // The total is at least width plus 200 so the right pane keeps some room: width 300 on a
  // 400-pixel splitter gives 300 and 200, on a 1000-pixel one 300 and 700.
  const int total = std::max(splitter_->width(), width + 200);
  splitter_->setSizes({width, total - width});
}
