/*
 * Builds the log pages and their menus. There is a summary list and a detail list, each behind a
 * sorting proxy that marks the latest hit, and a time line page that is shown only while the
 * chrono setting is on. Menu switches write into the shared LogSettings, and Settings::changed
 * calls applySettings, which sets the checks back with their signals blocked. Popup actions hand
 * the selected line to tuning, presets, lockout, playback or deletion. guiState enables the
 * actions that need a connected scanner whenever the link's state changes.
 */
#include "logcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "chronoview.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "model/programmingbrowser.h"
#include "model/programmingtreemodel.h"
#include "monitor/hitlog.h"
#include "monitor/logautosave.h"
#include "monitor/logcommands.h"
#include "monitor/logfiles.h"
#include "monitor/tuner.h"
#include "monitor/vfopresets.h"
#include "tfrmlogoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A dot before the lines the latest hit wrote, a faint one before the rest.
QIcon markIcon(bool latest) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A default palette, not a widget's, gives the colours; the two icons are made once for each
  // LogView.
  const QPalette palette;
  if (latest) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
  } else {
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
  }
  // A 7 px circle centred in the 12 px square, placed on half pixels so its 1 px outline draws
  // sharp.
  painter.drawEllipse(QRectF(2.5, 2.5, 7, 7));
  return QIcon(pixmap);
}

// Sorts by the log's sort role and draws the latest mark in the first column.
class LogView : public QSortFilterProxyModel {
public:
  LogView(int latestRole, int sortRole, QObject* parent)
      : QSortFilterProxyModel(parent), latestRole_(latestRole), latest_(markIcon(true)),
        other_(markIcon(false)) {
    setSortRole(sortRole);
    // Dynamic sorting re-sorts rows as hits arrive or change.
    setDynamicSortFilter(true);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only column 0's icon is replaced; the source model's value at latestRole_ chooses the filled
    // or the faint dot.
    if (role == Qt::DecorationRole && index.column() == 0)
      return QSortFilterProxyModel::data(index, latestRole_).toBool() ? latest_ : other_;
    return QSortFilterProxyModel::data(index, role);
  }

private:
  int latestRole_;
  QIcon latest_;
  QIcon other_;
};

// Widths that show a whole date, a frequency with its unit and most names.
void setColumnWidths(QTreeView* view, std::initializer_list<int> widths) {
  int column = 0;
  // Widths apply to columns 0, 1 and so on in order; columns beyond the list keep their defaults.
  for (int width : widths)
    view->setColumnWidth(column++, width);
}

QTreeView* logList(QWidget* parent, const char* name) {
  auto* view = new QTreeView(parent);
  view->setObjectName(QLatin1String(name));
  view->setUniformRowHeights(true);
  view->setAlternatingRowColors(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // Set before sorting is enabled, since enabling sorts at once by the indicator's column; -1
  // keeps the model's own order until a header is clicked.
  view->header()->setSortIndicator(-1, Qt::AscendingOrder);
  view->setSortingEnabled(true);
  return view;
}

} // namespace

LogControls::LogControls(VantorCore& core, MainMenu& menu, QStatusBar& statusBar, QTabWidget& pages,
                         QWidget* programmingPage, QTreeView* programmingTree, VfoPresets& presets,
                         QWidget* window)
    : QObject(window), core_(core), statusBar_(statusBar), pages_(pages),
      programmingPage_(programmingPage), programmingTree_(programmingTree), presets_(presets),
      window_(window), files_(std::make_unique<LogFiles>(core.logs(), core.store(), core.prompter(),
                                                         core.debugLog())),
      commands_(std::make_unique<LogCommands>(core.logs(), core.store(), core.link(), core.model(),
                                              core.debugLog())),
      tuner_(std::make_unique<Tuner>(core.link(), core.model(), core.debugLog())) {
  // The pages are built before the menus and popups, which use lstLog, lstDetLog and lstPlan.
  tabLog = buildSummaryPage();
  tabDetLog = buildDetailPage();
  pages.addTab(tabLog, tr("Summary Log"));
  pages.addTab(tabDetLog, tr("Detail Log"));
  lstPlan = new ChronoView(core.logs().chrono(), window);
  lstPlan->setObjectName(QStringLiteral("lstPlan"));
  lstPlan->setContextMenuPolicy(Qt::CustomContextMenu);
  // Shown only as a page, and only when the time line is on; opened, it shows the latest hits.
  lstPlan->hide();
  connect(&pages, &QTabWidget::currentChanged, this, [this](int page) {
    if (pages_.widget(page) == lstPlan)
      lstPlan->scrollToNow();
  });
  buildMenus(menu);
  buildPopups();
  frmLogOptions = new TfrmLogOptions(core.prompter(), window);

  // Save problems stay in the status bar for 30 s and save notices for 5 s.
  connect(&core.logAutoSave(), &LogAutoSave::problem, this,
          [this](const QString& message) { statusBar_.showMessage(message, 30000); });
  connect(&core.logAutoSave(), &LogAutoSave::saved, this, [this](const QString& summary) {
    statusBar_.showMessage(tr("Logs saved to %1").arg(summary), 5000);
  });
  connect(&core.store(), &ProgrammingStore::busyChanged, this, &LogControls::suspendColouring);
  // Only what differs is changed: a settings change elsewhere leaves the pages alone.
  connect(&core.settings(), &Settings::changed, this, [this] {
    applySettings();
    restoreColumnWidths();
  });
  connect(&core.link(), &ScannerLink::stateChanged, this, &LogControls::guiState);
  core.logAutoSave().tmrDaily.start();
  core.logAutoSave().logPaths();
  // Sets the checks and enabled states to match the current settings and link, since their signals
  // report only later changes.
  applySettings();
  guiState();
}

LogControls::~LogControls() = default;

QWidget* LogControls::buildSummaryPage() {
  auto* page = new QWidget(window_);
  page->setObjectName(QStringLiteral("tabLog"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  lstLog = logList(page, "lstLog");
  lstLog->setRootIsDecorated(false);
  // The proxies are owned by this object, not by the list.
  summaryView = new LogView(SummaryLogModel::LatestRole, SummaryLogModel::SortRole, this);
  summaryView->setSourceModel(&core_.logs().summary());
  lstLog->setModel(summaryView);
  setColumnWidths(lstLog, {70, 150, 150, 50, 90, 85, 80, 170, 140, 140, 220});
  // Saved widths override the defaults just set.
  restoreColumnWidths();
  // Every later resize of a summary column is written to the settings under that column's index.
  connect(lstLog->header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    core_.settings().setLogColumnWidth(column, width);
  });
  layout->addWidget(lstLog);
  connect(lstLog, &QTreeView::doubleClicked, this, [this] { tuneSelected(false); });
  return page;
}

// The widths the user gave the summary's columns last time.
void LogControls::restoreColumnWidths() {
  const QList<std::optional<int>> kept = core_.settings().logColumnWidths();
  // Absent, unset or non-positive saved widths keep the current width, and columns that already
  // match are left alone.
  for (int column = 0; column < SummaryRow::kColumns && column < kept.size(); ++column)
    if (kept[column] && *kept[column] > 0 && lstLog->columnWidth(column) != *kept[column])
      lstLog->setColumnWidth(column, *kept[column]);
}

QWidget* LogControls::buildDetailPage() {
  auto* page = new QWidget(window_);
  page->setObjectName(QStringLiteral("tabDetLog"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  lstDetLog = logList(page, "lstDetLog");
  detailView = new LogView(DetailLogModel::LatestRole, DetailLogModel::SortRole, this);
  detailView->setSourceModel(&core_.logs().detail());
  lstDetLog->setModel(detailView);
  setColumnWidths(lstDetLog, {185, 60, 150, 80, 80, 50, 220});
  layout->addWidget(lstDetLog);
  // Group lines span the row: they are one text.
  const auto spanGroups = [this](const QModelIndex& parent, int first, int last) {
    // Only top-level rows are group lines; their child rows keep their separate columns.
    if (parent.isValid())
      return;
    for (int r = first; r <= last; ++r)
      lstDetLog->setFirstColumnSpanned(r, {}, true);
  };
  connect(detailView, &QAbstractItemModel::rowsInserted, this, spanGroups);
  // Sorting, resets and removals can move the top-level rows, so the span is set again on each of
  // them.
  const auto spanAll = [this, spanGroups] {
    if (detailView->rowCount() > 0)
      spanGroups({}, 0, detailView->rowCount() - 1);
  };
  connect(detailView, &QAbstractItemModel::layoutChanged, this, spanAll);
  connect(detailView, &QAbstractItemModel::modelReset, this, spanAll);
  connect(detailView, &QAbstractItemModel::rowsRemoved, this, spanAll);
  connect(lstDetLog, &QTreeView::doubleClicked, this, [this] { tuneSelected(true); });
  return page;
}

void LogControls::buildMenus(MainMenu& menu) {
  using P = MainMenu::Place;
  // Every switch is checkable; its checked state comes from the settings in applySettings.
  const auto check = [this](const QString& text, const char* name) {
    QAction* a = MainMenu::action(this, text, name);
    a->setCheckable(true);
    return a;
  };
  mnuLoggingLogging = menu.add(P::LoggingSwitches, check(tr("&Log Hits"), "mnuLoggingLogging"));
  mnuLoggingLogging->setToolTip(tr("Write every hit to the summary and detail logs"));
  mnuLoggingAutoStore =
      menu.add(P::LoggingSwitches, check(tr("&Auto-store New Channels"), "mnuLoggingAutoStore"));
  mnuLoggingAutoStore->setToolTip(
      tr("Add every new conventional hit as a channel of the \"AutoStore\" system"));
  mnuLoggingAutoSaveEnable =
      menu.add(P::LoggingSwitches, check(tr("Auto-save &Logs"), "mnuLoggingAutoSaveEnable"));
  mnuLoggingSaveSummary = menu.add(
      P::LoggingFiles, MainMenu::action(this, tr("Save &Summary Log..."), "mnuLoggingSaveSummary"));
  mnuLoggingSaveDetail = menu.add(
      P::LoggingFiles, MainMenu::action(this, tr("Save &Detail Log..."), "mnuLoggingSaveDetail"));
  mnuLoggingOpen =
      menu.add(P::LoggingFiles, MainMenu::action(this, tr("&Open Log..."), "mnuLoggingOpen"));
  mnuLoggingClear =
      menu.add(P::LoggingFiles, MainMenu::action(this, tr("&Clear Log"), "mnuLoggingClear"));
  mnuLoggingOptions =
      menu.add(P::LoggingFiles, MainMenu::action(this, tr("Log &Options..."), "mnuLoggingOptions"));

  // Each toggle reads the whole LogSettings, changes one field and writes it back, so the other
  // switches keep their stored values.
  const auto store = [this](auto change) {
    LogSettings s = core_.settings().logs();
    change(s);
    core_.settings().setLogs(s);
  };
  connect(mnuLoggingLogging, &QAction::toggled, this,
          [store](bool on) { store([on](LogSettings& s) { s.logging = on; }); });
  connect(mnuLoggingAutoStore, &QAction::toggled, this,
          [store](bool on) { store([on](LogSettings& s) { s.autoStore = on; }); });
  connect(mnuLoggingAutoSaveEnable, &QAction::toggled, this,
          [store](bool on) { store([on](LogSettings& s) { s.autoSave = on; }); });
  connect(mnuLoggingSaveSummary, &QAction::triggered, this, [this] { files_->saveSummary(); });
  connect(mnuLoggingSaveDetail, &QAction::triggered, this, [this] { files_->saveDetail(); });
  connect(mnuLoggingOpen, &QAction::triggered, this, [this] {
    // Switches to the summary page only when a log was loaded.
    if (files_->logLoad())
      pages_.setCurrentWidget(tabLog);
  });
  connect(mnuLoggingClear, &QAction::triggered, this, [this] { files_->clearLog(); });
  connect(mnuLoggingOptions, &QAction::triggered, this, &LogControls::openOptions);
}

void LogControls::buildPopups() {
  // Makes a named action in the menu, connects triggered to slot and returns the action so it can
  // be enabled or disabled later.
  const auto item = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
    QAction* a = MainMenu::action(this, text, name);
    connect(a, &QAction::triggered, this, slot);
    menu->addAction(a);
    return a;
  };
  const auto presetMenu = [this](bool fromDetail, const char* name) {
    auto* m = new QMenu(tr("Copy to &Quick VFO"), window_);
    m->setObjectName(QLatin1String(name));
    // One entry per preset; the label counts from 1 while n stays 0-based.
    for (int n = 0; n < VfoPresets::kCount; ++n)
      connect(m->addAction(tr("Quick VFO &%1").arg(n + 1)), &QAction::triggered, this,
              [this, fromDetail, n] { copyToPreset(fromDetail, n); });
    return m;
  };

  mnuPopupSummary = new QMenu(window_);
  mnuPopupSummary->setObjectName(QStringLiteral("mnuPopupSummary"));
  mnuPopupSummaryTune =
      item(mnuPopupSummary, tr("&Tune"), "mnuPopupSummaryTune", [this] { tuneSelected(false); });
  mnuPopupSummaryPlay = item(mnuPopupSummary, tr("&Play"), "mnuPopupSummaryPlay",
                             [this] { Q_EMIT playRequested(selectedAudio(false)); });
  mnuPopupSummaryVFO = presetMenu(false, "mnuPopupSummaryVFO");
  mnuPopupSummary->addMenu(mnuPopupSummaryVFO);
  mnuPopupSummary->addSeparator();
  mnuPopupSummaryFind = item(mnuPopupSummary, tr("Find in &Programming"), "mnuPopupSummaryFind",
                             &LogControls::findInProgramming);
  mnuPopupSummaryFindDetail = item(mnuPopupSummary, tr("Find on &Detail Log"),
                                   "mnuPopupSummaryFindDetail", &LogControls::findOnDetailLog);
  mnuPopupSummaryAddTo = new QMenu(tr("&Add to Programming"), window_);
  mnuPopupSummaryAddTo->setObjectName(QStringLiteral("mnuPopupSummaryAddTo"));
  mnuPopupSummary->addMenu(mnuPopupSummaryAddTo);
  mnuPopupSummaryLockout = item(mnuPopupSummary, tr("&Global Lockout"), "mnuPopupSummaryLockout",
                                [this] { lockoutSelected(false); });
  mnuPopupSummary->addSeparator();
  mnuPopupSummaryDelete =
      item(mnuPopupSummary, tr("De&lete"), "mnuPopupSummaryDelete", &LogControls::deleteSummaryRow);
  mnuPopupSummaryDelete->setShortcut(QKeySequence::Delete);
  // The Delete shortcut works only while the list has focus, because the action is added to the
  // list with WidgetShortcut.
  mnuPopupSummaryDelete->setShortcutContext(Qt::WidgetShortcut);
  lstLog->addAction(mnuPopupSummaryDelete);
  connect(lstLog, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The "Add to Programming" submenu is refilled each time the menu opens.
    fillAddTo();
    mnuPopupSummary->popup(lstLog->viewport()->mapToGlobal(at));
  });

  mnuPopupDetail = new QMenu(window_);
  mnuPopupDetail->setObjectName(QStringLiteral("mnuPopupDetail"));
  mnuPopupDetailTune =
      item(mnuPopupDetail, tr("&Tune"), "mnuPopupDetailTune", [this] { tuneSelected(true); });
  mnuPopupDetailPlay = item(mnuPopupDetail, tr("&Play"), "mnuPopupDetailPlay",
                            [this] { Q_EMIT playRequested(selectedAudio(true)); });
  mnuPopupDetailVFO = presetMenu(true, "mnuPopupDetailVFO");
  mnuPopupDetail->addMenu(mnuPopupDetailVFO);
  mnuPopupDetailLockout = item(mnuPopupDetail, tr("&Global Lockout"), "mnuPopupDetailLockout",
                               [this] { lockoutSelected(true); });
  mnuPopupDetail->addSeparator();
  mnuPopupDetailExpand = item(mnuPopupDetail, tr("&Expand All"), "mnuPopupDetailExpand",
                              [this] { lstDetLog->expandAll(); });
  mnuPopupDetailCollapse = item(mnuPopupDetail, tr("&Collapse All"), "mnuPopupDetailCollapse",
                                [this] { lstDetLog->collapseAll(); });
  mnuPopupDetailExpandLatest = item(mnuPopupDetail, tr("Expand &Latest"),
                                    "mnuPopupDetailExpandLatest", &LogControls::expandLatest);
  mnuPopupDetail->addSeparator();
  mnuPopupDetailDelete =
      item(mnuPopupDetail, tr("De&lete"), "mnuPopupDetailDelete", &LogControls::deleteDetailLine);
  mnuPopupDetailDelete->setShortcut(QKeySequence::Delete);
  mnuPopupDetailDelete->setShortcutContext(Qt::WidgetShortcut);
  lstDetLog->addAction(mnuPopupDetailDelete);
  connect(lstDetLog, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    mnuPopupDetail->popup(lstDetLog->viewport()->mapToGlobal(at));
  });

  // The play buttons follow the line selected in either log.
  connect(lstLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { Q_EMIT audioSelected(selectedAudio(false)); });
  connect(lstDetLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { Q_EMIT audioSelected(selectedAudio(true)); });
  // Events of the detail list's viewport go to this object's eventFilter.
  detailViewport_ = lstDetLog->viewport();
  detailViewport_->installEventFilter(this);

  mnuPopupChrono = new QMenu(window_);
  mnuPopupChrono->setObjectName(QStringLiteral("mnuPopupChrono"));
  // The time line's actions are not kept, because guiState never changes them.
  item(mnuPopupChrono, tr("Zoom &In"), "mnuPopupChronoZoomIn", [this] { lstPlan->zoomIn(); });
  item(mnuPopupChrono, tr("Zoom &Out"), "mnuPopupChronoZoomOut", [this] { lstPlan->zoomOut(); });
  item(mnuPopupChrono, tr("Scroll to &Now"), "mnuPopupChronoNow",
       [this] { lstPlan->scrollToNow(); });
  connect(lstPlan, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    mnuPopupChrono->popup(lstPlan->viewport()->mapToGlobal(at));
  });
}

void LogControls::guiState() {
  // Logging, auto-store, lockout and tune are enabled only while a scanner is connected; the other
  // actions are not touched here.
  const bool connected = core_.link().radioConnected();
  mnuLoggingLogging->setEnabled(connected);
  mnuLoggingAutoStore->setEnabled(connected);
  for (QAction* a :
       {mnuPopupSummaryLockout, mnuPopupSummaryTune, mnuPopupDetailLockout, mnuPopupDetailTune})
    a->setEnabled(connected);
}

void LogControls::applySettings() {
  const LogSettings s = core_.settings().logs();
  // Blocked so that setting the checks does not fire toggled, which would write the same values
  // back through store.
  const QSignalBlocker b1(mnuLoggingLogging), b2(mnuLoggingAutoStore), b3(mnuLoggingAutoSaveEnable);
  mnuLoggingLogging->setChecked(s.logging);
  mnuLoggingAutoStore->setChecked(s.autoStore);
  mnuLoggingAutoSaveEnable->setChecked(s.autoSave);
  // Colouring is on only when the setting asks for it and no file read or transfer is running.
  core_.logs().summary().setColouring(s.colourRows && !colouringSuspended_);
  showChrono(s.chrono);
}

void LogControls::showChrono(bool on) {
  // The page is inserted right after the detail page and, when turned off, removed and hidden but
  // not deleted, so it can return with its scroll and zoom.
  const int at = pages_.indexOf(lstPlan);
  if (on && at < 0)
    pages_.insertTab(pages_.indexOf(tabDetLog) + 1, lstPlan, tr("Time Line"));
  else if (!on && at >= 0) {
    pages_.removeTab(at);
    lstPlan->hide();
  }
}

void LogControls::suspendColouring(bool busy) {
  // A file read or a transfer changes the programming under the rows' colours: they are
  // painted plain until it ends, then worked out again.
  colouringSuspended_ = busy;
  frmLogOptions->chkLogColour->setEnabled(!busy);
  // The setting is read afresh, so ending a busy spell restores whatever colourRows is at that
  // moment.
  core_.logs().summary().setColouring(!busy && core_.settings().logs().colourRows);
}
