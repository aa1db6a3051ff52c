/*
 * Builds the Locations tab: a fixed list of three location types, and a table backed by
 * LocationGridModel with add, delete, up and down buttons and a delete warning box. Choosing a
 * type tells the model which type to show. Each edit goes through LocationEditor; the model is
 * then refilled and the cursor put back on the affected location by its stored index, because row
 * numbers shift. Replacing the store, a tree rebuild, or an applied undo or redo also refills the
 * grid, keeping the current row where it still exists.
 */
#include "locationspage.h"

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/settings.h"
#include "model/edithistory.h"
#include "model/locationeditor.h"
#include "model/locationgridmodel.h"
#include "model/programmingeditor.h"
#include "model/programmingstore.h"
#include "tfrmgpsloc.h"
#include "tilemapwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// model_ is built from *editor_, so editor_ must be declared, and therefore initialised, before
// model_.
LocationsPage::LocationsPage(VantorCore& core, QWidget* parent)
    : QWidget(parent), core_(core),
      editor_(std::make_unique<LocationEditor>(core.store(), core.prompter(), core.debugLog(),
                                               core.editHistory())),
      model_(new LocationGridModel(*editor_, this)) {
  setObjectName(QStringLiteral("tabLocations"));
  lstAlerts = new QTreeWidget(this);
  lstAlerts->setObjectName(QStringLiteral("lstAlerts"));
  lstAlerts->setHeaderHidden(true);
  lstAlerts->setRootIsDecorated(false);
  lstAlerts->setMaximumWidth(200);
  // The order of these entries is the tag showType receives through indexOfTopLevelItem: 0, 1,
  // then 2.
  for (const QString& text :
       {tr("Points of Interest"), tr("Dangerous Roads"), tr("Dangerous Crossings")})
    lstAlerts->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));

  grpAlerts = new QGroupBox(this);
  grpAlerts->setObjectName(QStringLiteral("grpAlerts"));
  lstAlertData = new QTableView(grpAlerts);
  lstAlertData->setObjectName(QStringLiteral("lstAlertData"));
  lstAlertData->setModel(model_);
  lstAlertData->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstAlertData->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstAlertData->verticalHeader()->setVisible(false);
  lstAlertData->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  lstAlertData->horizontalHeader()->setStretchLastSection(true);
  lstAlertData->setContextMenuPolicy(Qt::ActionsContextMenu);

  const auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
  };
  btnAlertAdd = button(tr("&Add"), "btnAlertAdd", tr("Add a location of this type (Insert)"));
  btnAlertDelete =
      button(tr("&Delete"), "btnAlertDelete", tr("Delete the selected locations (Delete)"));
  btnAlertUp = button(tr("Move &Up"), "btnAlertUp", tr("Move the location up the list"));
  btnAlertDown = button(tr("Move Do&wn"), "btnAlertDown", tr("Move the location down the list"));
  chkWarnBeforeDelete = new QCheckBox(tr("Ask before deleting"), this);
  chkWarnBeforeDelete->setObjectName(QStringLiteral("chkWarnBeforeDelete"));
  // The box starts from the saved editing setting; toggling it saves the new value and passes it
  // to the core's editor.
  chkWarnBeforeDelete->setChecked(core.settings().editing().warnBeforeDelete);

  mnuLocationPopupSelectAll = new QAction(tr("Select &All"), this);
  mnuLocationPopupSelectAll->setObjectName(QStringLiteral("mnuLocationPopupSelectAll"));
  mnuLocationPopupSelectAll->setShortcut(QKeySequence::SelectAll);
  // WidgetWithChildrenShortcut limits Ctrl+A to the table, so it does not fire elsewhere in the
  // window.
  mnuLocationPopupSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  mnuLocationPopupCentre = new QAction(tr("&Centre Names"), this);
  mnuLocationPopupCentre->setObjectName(QStringLiteral("mnuLocationPopupCentre"));
  mnuLocationPopupMap = new QAction(tr("&Map..."), this);
  mnuLocationPopupMap->setObjectName(QStringLiteral("mnuLocationPopupMap"));
  lstAlertData->addActions(
      {mnuLocationPopupSelectAll, mnuLocationPopupCentre, mnuLocationPopupMap});
  // Insert is added to the page with its children, so it works from anywhere on the tab. Delete is
  // added to the table alone with WidgetShortcut, so pressing Delete in another widget removes no
  // locations.
  auto* insert = new QAction(this);
  insert->setShortcut(Qt::Key_Insert);
  insert->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  auto* remove = new QAction(this);
  remove->setShortcut(Qt::Key_Delete);
  remove->setShortcutContext(Qt::WidgetShortcut);
  addAction(insert);
  lstAlertData->addAction(remove);

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnAlertAdd, btnAlertDelete, btnAlertUp,
                                                    btnAlertDown, chkWarnBeforeDelete})
    buttons->addWidget(w);
  buttons->addStretch();
  auto* inGroup = new QVBoxLayout(grpAlerts);
  inGroup->addWidget(lstAlertData, 1);
  inGroup->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lstAlerts);
  layout->addWidget(grpAlerts, 1);

  // A null current item, which can come with no selection, is ignored rather than passed to
  // showType.
  connect(lstAlerts, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item)
      showType(lstAlerts->indexOfTopLevelItem(item));
  });
  connect(btnAlertAdd, &QPushButton::clicked, this, &LocationsPage::btnAlertAddClick);
  connect(insert, &QAction::triggered, this, &LocationsPage::btnAlertAddClick);
  connect(btnAlertDelete, &QPushButton::clicked, this, &LocationsPage::btnAlertDeleteClick);
  connect(remove, &QAction::triggered, this, &LocationsPage::btnAlertDeleteClick);
  connect(btnAlertUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
  connect(btnAlertDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
  connect(mnuLocationPopupSelectAll, &QAction::triggered, lstAlertData, &QTableView::selectAll);
  connect(mnuLocationPopupCentre, &QAction::triggered, this, &LocationsPage::centreSelected);
  connect(mnuLocationPopupMap, &QAction::triggered, this, &LocationsPage::mnuLocationPopupMapClick);
  makeMap = [&core] { return TileMapWidget::fromSettings(core.settings()); };

  connect(chkWarnBeforeDelete, &QCheckBox::toggled, this, [this](bool on) {
    core_.settings().setEditing({on});
    core_.editor().setWarnBeforeDelete(on);
  });
  // The grid follows the store when it changes as a whole or by an undo.
  ProgrammingStore& store = core.store();
  connect(&store, &ProgrammingStore::contentsReplaced, this, &LocationsPage::refill);
  connect(&store, &ProgrammingStore::treeRebuildRequested, this, &LocationsPage::refill);
  connect(&core.editHistory(), &EditHistory::applied, this, &LocationsPage::refill);
  // Setting the first entry fires currentItemChanged, so showType(0) runs through the connection
  // above and the grid opens on the first type.
  lstAlerts->setCurrentItem(lstAlerts->topLevelItem(0));
}

LocationsPage::~LocationsPage() = default;

void LocationsPage::showType(int tag) {
  const QString type = LocationEditor::typeOf(tag);
  grpAlerts->setTitle(LocationEditor::caption(type));
  grpAlerts->show();
  model_->show(type);
  // This puts the cursor on the last location; with no rows it asks for -1, which selectRow
  // ignores.
  selectRow(model_->rowCount() - 1);
}

void LocationsPage::refill() {
  // The current row is read before the refill and then clamped to the new last row. For example,
  // with row 4 current, a refill that leaves 3 rows selects row 2; a row of -1 stays -1.
  const int row = lstAlertData->currentIndex().row();
  model_->refill();
  selectRow(std::min(row, model_->rowCount() - 1));
}

void LocationsPage::selectRow(int row) {
  // Negative rows are ignored. Both calls are needed: the selection feeds selectedIndexes and
  // delete, and the current index is what move and the map act on.
  if (row < 0)
    return;
  lstAlertData->selectRow(row);
  lstAlertData->setCurrentIndex(model_->index(row, 0));
}

QList<qint32> LocationsPage::selectedIndexes() const {
  QList<qint32> out;
  // Each selected row becomes its location's own index, which stays the same across a refill when
  // the row numbers do not.
  for (const QModelIndex& i : lstAlertData->selectionModel()->selectedRows())
    out << model_->row(i.row()).index();
  return out;
}

void LocationsPage::btnAlertAddClick() {
  // The row addRow returns becomes selected and current, and focus moves to the table so typing
  // edits it.
  const int row = model_->addRow();
  selectRow(row);
  lstAlertData->setFocus();
}

void LocationsPage::btnAlertDeleteClick() {
  QList<int> rows;
  for (const QModelIndex& i : lstAlertData->selectionModel()->selectedRows())
    rows << i.row();
  if (rows.isEmpty())
    return;
  // The highest selected row is taken before the delete, because the refill renumbers the rows.
  const int lastDeleted = *std::max_element(rows.cbegin(), rows.cend());
  // When remove returns false, nothing is refilled and the selection stays as it was.
  if (!editor_->remove(model_->type(), selectedIndexes(), chkWarnBeforeDelete->isChecked()))
    return;
  model_->refill();
  DebugLog& log = core_.debugLog();
  log.log(QStringLiteral("deleteLocationFromGrid(): About to replace cursor"));
  // The cursor goes to the row before the last one deleted: deleting rows 3 and 5 of 8 leaves 6
  // rows and lands on row 4. If that row is gone (deleting row 7 of 8 leaves 7 rows), the cursor
  // goes to the new last row, 6. If the last row deleted was 0 or 1, it goes to row 0. An emptied
  // grid gives -1, and no row is selected.
  int to = lastDeleted - 1;
  if (lastDeleted >= model_->rowCount()) {
    to = model_->rowCount() - 1;
    log.log(QStringLiteral("deleteLocationFromGrid(): Cursor back to last chan"));
  } else if (lastDeleted <= 1) {
    to = 0;
    log.log(QStringLiteral("deleteLocationFromGrid(): Cursor back to first chan"));
  } else {
    log.log(QStringLiteral("deleteLocationFromGrid(): Cursor back to right pos"));
  }
  selectRow(to);
  log.log(QStringLiteral("deleteLocationFromGrid(): Replaced"));
  lstAlertData->setFocus();
}

void LocationsPage::moveSelected(int direction) {
  // Only the current row moves, not the whole selection, and nothing moves when there is no
  // current row.
  const int row = lstAlertData->currentIndex().row();
  if (row < 0)
    return;
  const qint32 index = model_->row(row).index();
  // When move returns false, the grid is not refilled.
  if (!editor_->move(model_->type(), index, direction))
    return;
  model_->refill();
  // The moved location is found again by its index, so the cursor follows it to its new row.
  selectRow(model_->rowOfIndex(index));
}

void LocationsPage::centreSelected() {
  const QList<qint32> chosen = selectedIndexes();
  // The indexes are captured before the refill; afterwards the cursor goes to the last selected
  // location, or stays put when nothing was selected.
  editor_->centre(model_->type(), chosen);
  model_->refill();
  if (!chosen.isEmpty())
    selectRow(model_->rowOfIndex(chosen.last()));
}

void LocationsPage::mnuLocationPopupMapClick() {
  const int row = lstAlertData->currentIndex().row();
  if (row < 0)
    return;
  const qint32 index = model_->row(row).index();
  ProgrammingStore& store = core_.store();
  // The row's index is looked up in the store again, and a location that is no longer there ends
  // the command.
  const int p = store.locations.findByIndex(index);
  if (p < 0)
    return;
  const TVTLocation& l = store.locations[p];
  GpsTarget target;
  target.caption = QStringLiteral("Set Location (Location: ") + l.Name.trimmed() +
                   QStringLiteral(" - ") + l.Type + QLatin1Char(')');
  target.flagCaption = QStringLiteral("Lockout");
  target.latitude = l.Latitude;
  target.longitude = l.Longitude;
  // The window works with shownRange's form of the range; storedRange converts the result back
  // before it is stored.
  target.range = LocationEditor::shownRange(l.Range);
  target.flag = l.Lockout != 0;
  // The window is local and modal, with a new map from makeMap; its result is read once exec
  // returns.
  TfrmGPSLoc window(core_.prompter(), makeMap(), this);
  window.load(target);
  window.exec();
  const GpsTarget chosen = window.result();
  {
    // One undo step covers all four fields, and it ends at the brace before the grid is refilled.
    EditHistory::Scope step(core_.editHistory(), tr("Set Location"));
    store.locations.modify(p, [&](TVTLocation& r) {
      r.Latitude = chosen.latitude;
      r.Longitude = chosen.longitude;
      r.Range = LocationEditor::storedRange(chosen.range);
      r.Lockout = chosen.flag ? 1 : 0;
    });
  }
  model_->refill();
  selectRow(model_->rowOfIndex(index));
}
