/*
 * Builds the main window around one VantorCore and connects the core's signals to the widgets. The
 * constructor creates the pages, menus, status bar, feature controls and start screen in that
 * order, because each later step uses actions or pages made by an earlier one. A stacked widget
 * switches between the start screen and the programming page as the store fills and empties.
 * Closing runs waitsEnded, closeQuery and appQuit in turn, and the destructor cuts the core's
 * connections to the window before its children go.
 */
#include "tfrmmain.h"

#include "actionicon.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "features/ui/gpscontrols.h"
#include "features/ui/locationspage.h"
#include "features/ui/radiocontrols.h"
#include "features/ui/searchcontrols.h"
#include "features/ui/weathercontrols.h"
#include "files/documentstate.h"
#include "files/nativefile.h"
#include "files/programmingfilecommands.h"
#include "files/settings.h"
#include "files/ui/tfrmcolours.h"
#include "files/ui/tfrmdefaults.h"
#include "helpcontrols.h"
#include "helplink.h"
#include "interchange/ui/foreignimportcontrols.h"
#include "interchange/ui/interchangecontrols.h"
#include "interchange/ui/printingcontrols.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "link/serialtransport.h"
#include "link/ui/linkcontrols.h"
#include "mainmenu.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/programmingtreemodel.h"
#include "model/ui/editingcontrols.h"
#include "model/ui/programmingpage.h"
#include "model/ui/programmingtoolscontrols.h"
#include "model/ui/propertypanels.h"
#include "model/ui/tfrmerrors.h"
#include "monitor/livemonitor.h"
#include "monitor/ui/logcontrols.h"
#include "monitor/ui/monitorcontrols.h"
#include "radioreference/ui/radioreferencecontrols.h"
#include "recording/recorder.h"
#include "recording/ui/recordingcontrols.h"
#include "remote/ui/remotecontrols.h"
#include "screenfit.h"
#include "startscreen.h"
#include "tfrmabout.h"
#include "transfer/ui/lockoutcontrols.h"
#include "transfer/ui/transfercontrols.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

// With no prompter given, the core asks through dialogs_; dialogs_ is declared before core_, so it
// is already built when its address is taken here.
TfrmMain::TfrmMain(Prompter* prompter, QWidget* parent)
    : QMainWindow(parent), dialogs_(this),
      core_(new VantorCore(prompter ? prompter : &dialogs_, this)) {
  setObjectName(QStringLiteral("TfrmMain"));
  caption_ = QStringLiteral("Vantor");
  // document_ tracks the core's file, store and edit history; updateTitle reads its path, name and
  // modified flag.
  document_ = new DocumentState(core_->nativeFile(), core_->store(), core_->editHistory(), this);
  // The room is the screen's free area less 24 by 48 pixels. On a 1366x768 free area that leaves
  // 1342x720, so the window gets 1100x720; on 1024x600 it gets 1000x552.
  resizeToFit(this, QSize(1100, 720));

  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  tabPrg = buildProgrammingPage();
  tabDebug = buildDebugPage();
  // The built page goes into a stack so the start screen can take its place.
  programmingStack_ = new QStackedWidget(pgcMain);
  programmingStack_->setObjectName(QStringLiteral("stkProgramming"));
  programmingStack_->addWidget(tabPrg);
  // From here on tabPrg is the stack, not the page; the tab and LogControls both receive the
  // stack.
  tabPrg = programmingStack_;
  pgcMain->addTab(tabPrg, tr("Programming"));
  tabLocations = new LocationsPage(*core_, pgcMain);
  pgcMain->addTab(tabLocations, tr("Locations"));
  setCentralWidget(pgcMain);

  // Menus come first because the File tool bar reuses their actions. The start screen comes after
  // the feature controls, whose connect, read and new-system actions it offers as steps.
  buildMenus();
  buildStatusBar();
  buildFeatureControls();

  frmAbout = new TfrmAbout(this);
  frmErrors = new TfrmErrors(&core_->errorList(), this);
  // The errors window is shown each time the core reports errors.
  connect(core_, &VantorCore::errorsFound, frmErrors, &QWidget::show);
  connect(core_, &VantorCore::propertyPanelsHidden, this, &TfrmMain::hidePropertyPanels);
  // The desktop program polls the scanner for receptions as soon as it has answered.
  core_->monitor().setAutoStart(true);
  // While the store is busy, for example while a file is being read, the programming widgets and
  // the file actions stay disabled.
  connect(&core_->store(), &ProgrammingStore::busyChanged, this,
          [this](bool busy) { setProgrammingEnabled(!busy); });
  // The property panels start hidden until something selects them.
  hidePropertyPanels();
  buildStartScreen();
  connect(document_, &DocumentState::changed, this, &TfrmMain::updateTitle);
  // This first call sets the title before any document change arrives.
  updateTitle();
}

// Four steps are offered, in order: open, connect, read and new system. Each button shares its
// action's enabled state, text and icon.
void TfrmMain::buildStartScreen() {
  startScreen = new StartScreen(programmingStack_);
  // The intro's help: link is handed to followHelpLinks together with the core's prompter.
  followHelpLinks(startScreen->lblIntro, core_->prompter());
  startScreen->addStep(mnuProgrammingOpen, tr("Open a programming file saved before."));
  startScreen->addStep(mnuFileConnect,
                       tr("Connect the scanner (set its port under Options > Serial "
                          "Port/Network)."));
  startScreen->addStep(mnuProgrammingRead, tr("Read the connected scanner's programming."));
  startScreen->addStep(editingControls->mnuProgrammingNewSystem,
                       tr("Start a programming of your own with a new system."));
  programmingStack_->addWidget(startScreen);
  ProgrammingStore& store = core_->store();
  // Every event that can fill or empty the store re-checks which page to show: replaced contents,
  // a tree rebuild, a change of busy state and each undo-stack step.
  connect(&store, &ProgrammingStore::contentsReplaced, this, &TfrmMain::updateStartScreen);
  connect(&store, &ProgrammingStore::treeRebuildRequested, this, &TfrmMain::updateStartScreen);
  connect(&store, &ProgrammingStore::busyChanged, this, &TfrmMain::updateStartScreen);
  connect(&core_->editHistory().stack(), &QUndoStack::indexChanged, this,
          &TfrmMain::updateStartScreen);
  // Whatever fills the tree shows it.
  QAbstractItemModel* tree = &core_->browser().tree();
  connect(tree, &QAbstractItemModel::modelReset, this, &TfrmMain::updateStartScreen);
  connect(tree, &QAbstractItemModel::rowsInserted, this, &TfrmMain::updateStartScreen);
  // This call picks the page now, before any of the signals above has arrived.
  updateStartScreen();
}

// The start screen is shown only when the store is empty and not busy. An empty store that is
// still reading a file shows the programming page.
void TfrmMain::updateStartScreen() {
  const ProgrammingStore& store = core_->store();
  programmingStack_->setCurrentWidget(
      store.isEmpty() && !store.isBusy() ? static_cast<QWidget*>(startScreen) : programmingPage);
}

// The [*] marker in the title appears only while setWindowModified(true) is in effect. A changed
// file gives its display name, a star, " - " and caption_.
void TfrmMain::updateTitle() {
  const DocumentState& doc = *document_;
  // A new, empty programming has nothing to name.
  if (doc.filePath().isEmpty() && !doc.isModified())
    setWindowTitle(caption_);
  else
    setWindowTitle(doc.displayName() + QStringLiteral("[*] - ") + caption_);
  setWindowModified(doc.isModified());
}

// Each disconnect with a null signal and method drops every connection from that sender to this
// window, including lambdas with this as context. Connections from those senders to other
// receivers remain.
TfrmMain::~TfrmMain() {
  // The core goes after the window's own parts: what it signals while it is taken down is
  // for nobody here.
  for (const QObject* sender :
       {static_cast<QObject*>(&core_->store()), static_cast<QObject*>(&core_->browser().tree()),
        static_cast<QObject*>(&core_->editHistory().stack()), static_cast<QObject*>(&core_->link()),
        static_cast<QObject*>(document_)})
    disconnect(sender, nullptr, this, nullptr);
}

// The page's widgets are copied into the window's public fields so other code reaches them through
// TfrmMain.
QWidget* TfrmMain::buildProgrammingPage() {
  programmingPage = new ProgrammingPage(*core_, this);
  lstPrgSysGrp = programmingPage->lstPrgSysGrp;
  lstPrg = programmingPage->lstPrg;
  grpPrgSystem = programmingPage->grpPrgSystem;
  grpPrgSite = programmingPage->grpPrgSite;
  grpPrg = programmingPage->grpPrg;
  return programmingPage;
}

// The page is built here but not added as a tab; setDebugPageVisible adds or removes it.
QWidget* TfrmMain::buildDebugPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("tabDebug"));
  auto* layout = new QVBoxLayout(page);
  auto* switches = new QHBoxLayout;
  chkDebugging = new QCheckBox(tr("Debugging"), page);
  chkDebugging->setObjectName(QStringLiteral("chkDebugging"));
  chkDebugSerial = new QCheckBox(tr("Log serial traffic"), page);
  chkDebugSerial->setObjectName(QStringLiteral("chkDebugSerial"));
  switches->addWidget(chkDebugging);
  switches->addWidget(chkDebugSerial);
  switches->addStretch(1);
  cmdIntegrityDump = new QPushButton(tr("Integrity dump"), page);
  cmdIntegrityDump->setObjectName(QStringLiteral("cmdIntegrityDump"));
  connect(cmdIntegrityDump, &QPushButton::clicked, this, &TfrmMain::cmdIntegrityDumpClick);
  switches->addWidget(cmdIntegrityDump);
  memLog = new QPlainTextEdit(page);
  memLog->setObjectName(QStringLiteral("memLog"));
  memLog->setReadOnly(true);
  memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memLog->setFont(QFont(QStringLiteral("monospace")));
  // Hours of serial tracing must not grow without limit: the page keeps what the log keeps.
  memLog->setMaximumBlockCount(DebugLog::kMaxLines);
  layout->addLayout(switches);
  layout->addWidget(memLog, 1);

  DebugLog& log = core_->debugLog();
  // The checkboxes switch the core's debug log on and off. Its lines flow back into memLog, and
  // clearing the log also clears the view.
  connect(chkDebugging, &QCheckBox::toggled, &log, &DebugLog::setEnabled);
  connect(chkDebugSerial, &QCheckBox::toggled, &log, &DebugLog::setTraceSerial);
  connect(&log, &DebugLog::lineAdded, memLog, &QPlainTextEdit::appendPlainText);
  connect(&log, &DebugLog::cleared, memLog, &QPlainTextEdit::clear);
  return page;
}

void TfrmMain::buildMenus() {
  using Place = MainMenu::Place;
  menu_ = new MainMenu(menuBar(), this);
  // add creates a named action through MainMenu::action and returns what menu_->add gives back for
  // the place.
  const auto add = [this](Place place, const QString& text, const char* name) {
    return menu_->add(place, MainMenu::action(this, text, name));
  };
  mnuFileExit = add(Place::FileQuit, tr("E&xit"), "mnuFileExit");
  mnuFileExit->setShortcut(QKeySequence::Quit);
  mnuFileExit->setIcon(actionIcon(ActionIcon::Quit));
  connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

  mnuProgrammingOpen = add(Place::ProgrammingFile, tr("&Open..."), "mnuProgrammingOpen");
  mnuProgrammingOpen->setShortcut(QKeySequence::Open);
  mnuProgrammingOpen->setIcon(actionIcon(ActionIcon::Open));
  mnuProgrammingOpen->setToolTip(tr("Open a programming file"));
  connect(mnuProgrammingOpen, &QAction::triggered, this, &TfrmMain::mnuProgrammingOpenClick);
  mnuProgrammingSaveOver = add(Place::ProgrammingFile, tr("&Save"), "mnuProgrammingSaveOver");
  mnuProgrammingSaveOver->setShortcut(QKeySequence::Save);
  mnuProgrammingSaveOver->setIcon(actionIcon(ActionIcon::Save));
  mnuProgrammingSaveOver->setToolTip(tr("Save the programming to its file"));
  connect(mnuProgrammingSaveOver, &QAction::triggered, this,
          &TfrmMain::mnuProgrammingSaveOverClick);
  mnuProgrammingSave = add(Place::ProgrammingFile, tr("Save &As..."), "mnuProgrammingSave");
  mnuProgrammingSave->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  mnuProgrammingSave->setIcon(actionIcon(ActionIcon::SaveAs));
  mnuProgrammingSave->setToolTip(tr("Save the programming to a file of your choice"));
  connect(mnuProgrammingSave, &QAction::triggered, this, &TfrmMain::mnuProgrammingSaveClick);
  mnuProgrammingClear = add(Place::ProgrammingEdit, tr("&Clear"), "mnuProgrammingClear");
  // Clearing is how a new programming starts.
  mnuProgrammingClear->setShortcut(QKeySequence::New);
  mnuProgrammingClear->setIcon(actionIcon(ActionIcon::New));
  mnuProgrammingClear->setToolTip(tr("Start a new, empty programming"));
  connect(mnuProgrammingClear, &QAction::triggered, this, &TfrmMain::mnuProgrammingClearClick);

  // Both options dialogs edit the core's settings; their actions run them modally through exec.
  frmDefaults = new TfrmDefaults(&core_->settings(), this);
  frmColours = new TfrmColours(&core_->settings(), this);
  mnuOptionsDefaults = add(Place::OptionsProgram, tr("&Defaults..."), "mnuOptionsDefaults");
  connect(mnuOptionsDefaults, &QAction::triggered, frmDefaults, &QDialog::exec);
  mnuOptionsColours = add(Place::OptionsProgram, tr("&Colours..."), "mnuOptionsColours");
  connect(mnuOptionsColours, &QAction::triggered, frmColours, &QDialog::exec);
  mnuFileExport = add(Place::OptionsConfiguration, tr("&Export Configuration..."), "mnuFileExport");
  connect(mnuFileExport, &QAction::triggered, this, &TfrmMain::mnuFileExportClick);

  mnuHelpDebug = add(Place::HelpDebug, tr("&Debug"), "mnuHelpDebug");
  mnuHelpDebug->setCheckable(true);
  // triggered carries the new checked state, so the one action both shows and hides the debug tab.
  connect(mnuHelpDebug, &QAction::triggered, this, &TfrmMain::setDebugPageVisible);
  helpControls = new HelpControls(*core_, *menu_, this);
  helpControls->mnuHelpHelp->setIcon(actionIcon(ActionIcon::Help));
  mnuHelpAbout = add(Place::HelpAbout, tr("&About"), "mnuHelpAbout");
  mnuHelpAbout->setIcon(actionIcon(ActionIcon::About));
  connect(mnuHelpAbout, &QAction::triggered, this, &TfrmMain::mnuHelpAboutClick);
}

// Each feature brings its own controls; the window keeps them by their names.
void TfrmMain::buildFeatureControls() {
  // Only bars listed in labelledBars_ switch between icons only and words beside icons as the
  // width changes.
  auto* fileBar = addToolBar(tr("File"));
  fileBar->setObjectName(QStringLiteral("tlbFile"));
  labelledBars_ << fileBar;
  fileBar->addAction(mnuProgrammingOpen);
  fileBar->addAction(mnuProgrammingSaveOver);
  auto* bar = addToolBar(tr("Scanner"));
  bar->setObjectName(QStringLiteral("tlbScanner"));
  labelledBars_ << bar;

  // LinkControls puts its buttons on the Scanner bar. Its connect request goes through
  // btnBarConnectClick, so the busy check and the purge apply.
  auto* link = new LinkControls(*core_, *menu_, *bar, chkDebugging, chkDebugSerial, this);
  connect(link, &LinkControls::connectRequested, this, &TfrmMain::btnBarConnectClick);
  btnBarConnect = link->connectButton;
  btnBarDisconnect = link->disconnectButton;
  mnuFileConnect = link->connectItem;
  mnuFileDisconnect = link->disconnectItem;
  mnuOptionsSerial = link->optionsItem;
  frmSerial = link->optionsWindow;
  // The link's caption replaces caption_, and the title is rebuilt with it.
  connect(&core_->link(), &ScannerLink::captionChanged, this, [this](const QString& caption) {
    caption_ = caption;
    updateTitle();
  });

  transfers_ = new TransferControls(*core_, *menu_, *bar, this);
  mnuProgrammingRead = transfers_->readItem;
  btnBarDownload = transfers_->downloadButton;
  mnuProgrammingWrite = transfers_->writeItem;
  btnBarUpload = transfers_->uploadButton;

  auto* radio = new RadioControls(*core_, *menu_, *statusBar(), this);
  mnuRadioStatus = radio->statusItem;
  mnuRadioLockouts = radio->lockoutsItem;
  mnuOptionsRadio = radio->settingsItem;
  mnuOptionsMixerPb = radio->playbackMixerItem;
  mnuOptionsMixerRec = radio->recordingMixerItem;
  lblBatteryVoltage = radio->batteryLabel;
  frmRadioSettings = radio->settingsWindow;
  frmStatus = radio->statusWindow;
  frmLockouts = radio->lockoutsWindow;

  searchControls = new SearchControls(*core_, *menu_, this);
  weatherControls = new WeatherControls(*core_, *menu_, this);
  gpsControls = new GpsControls(*core_, *programmingPage, this);
  printingControls = new PrintingControls(*core_, *menu_, *programmingPage, this);

  auto* editBar = addToolBar(tr("Edit"));
  editBar->setObjectName(QStringLiteral("tlbEdit"));
  labelledBars_ << editBar;
  // The scanner's quick controls get a row of their own below the commands.
  addToolBarBreak();
  auto* vfoBar = addToolBar(tr("Quick VFO"));
  vfoBar->setObjectName(QStringLiteral("tlbQuickVFO"));
  vfoBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // At this point labelledBars_ holds File, Scanner and Edit, so all three get their first style
  // here.
  fitToolBarsToWidth();
  // EditingControls fills the Edit bar; the start screen later borrows its new-system action.
  editingControls = new EditingControls(*core_, *menu_, *editBar, *programmingPage, this);
  interchangeControls = new InterchangeControls(*core_, *menu_, *programmingPage, this);
  foreignImportControls = new ForeignImportControls(*core_, *menu_, this, this);
  programmingToolsControls = new ProgrammingToolsControls(*core_, *menu_, *programmingPage, this);
  lockoutControls = new LockoutControls(*core_, *menu_, this);
  radioReferenceControls = new RadioReferenceControls(*core_, *menu_, this);
  monitorControls = new MonitorControls(*core_, *menu_, *vfoBar, *statusBar(), this);
  monitorControls->attachGrid(lstPrg);
  // LogControls is given the tab widget, the Programming tab (the stack) and the tree, along with
  // the monitor's presets.
  logControls = new LogControls(*core_, *menu_, *statusBar(), *pgcMain, tabPrg, lstPrgSysGrp,
                                monitorControls->presets(), this);
  recordingControls = new RecordingControls(*core_, *menu_, *bar, *statusBar(), this);
  // Choices made in the log reach the recording controls: the selected audio and play requests.
  connect(logControls, &LogControls::audioSelected, recordingControls,
          &RecordingControls::setSelectedAudio);
  connect(logControls, &LogControls::playRequested, recordingControls, &RecordingControls::play);
  // Added after the break, this bar joins Quick VFO on the second row. It is text only and is not
  // in labelledBars_.
  auto* quickBar = addToolBar(tr("Quick Controls"));
  quickBar->setObjectName(QStringLiteral("tlbQuick"));
  quickBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  remoteControls = new RemoteControls(*core_, *menu_, *quickBar, monitorControls->presets(), this);
  connect(remoteControls, &RemoteControls::quickRecordRequested, recordingControls,
          &RecordingControls::quickRecord);
}

void TfrmMain::mnuFileExportClick() {
  core_->expCnf();
}

void TfrmMain::btnBarConnectClick() {
  // The tab current before the purge and connect is restored afterwards.
  const int page = pgcMain->currentIndex();
  // A file being read is still taking records into the store: no scanner work meanwhile.
  if (core_->isProgrammingBusy()) {
    core_->log(QStringLiteral("probably already loading programming. skipping purge."));
    core_->prompter().information(
        QStringLiteral("A programming file is being read. Connect when it has been read."));
    return;
  }
  // The programming is purged on every accepted click. connectScanner runs only when the link is
  // not already open, so a click on an open link only purges.
  core_->store().purgePrg();
  if (!core_->link().isOpen())
    core_->link().connectScanner();
  pgcMain->setCurrentIndex(page);
}

void TfrmMain::btnBarDisconnectClick() {
  // This slot just triggers the disconnect action built by LinkControls; that action does the
  // work.
  btnBarDisconnect->trigger();
}

void TfrmMain::loadSettings(bool fileOnCommandLine) {
  core_->loadSettings(fileOnCommandLine);
  const Settings& s = core_->settings();
  const WindowPlacement w = s.window();
  // The height only counts together with a stored width.
  if (w.width)
    resize(*w.width, w.height.value_or(height()));
  // A place on a screen that is no longer attached would hide the window.
  if (w.left && w.top) {
    const QPoint place(*w.left, *w.top);
    // The point 40 pixels right of and 20 pixels below the stored corner must lie on an attached
    // screen. A stored (-3000, 0) with no screen there leaves the window where it is.
    if (QGuiApplication::screenAt(place + QPoint(40, 20)))
      move(place);
  }
  // A stored tab outside the tabs present is ignored. For example, 2 is ignored when only
  // Programming and Locations exist because the debug page is hidden.
  if (w.tab >= 0 && w.tab < pgcMain->count())
    pgcMain->setCurrentIndex(w.tab);
  programmingPage->setTreeWidth(w.treeWidth);
}

void TfrmMain::startUp(const QString& fileToOpen) {
  // fileOnCommandLine is true exactly when a file was named.
  loadSettings(!fileToOpen.isEmpty());
  core_->paramOpen(fileToOpen);
  // The file is in before the scanner hears anything.
  if (core_->settings().link().autoConnect && !core_->link().isOpen())
    btnBarConnectClick();
}

bool TfrmMain::storeSettings() {
  // The values are stored as width, height, x, y, tab and tree width, and loadSettings reads them
  // back. The tab can be the debug tab's index, which loadSettings ignores when that tab is
  // absent.
  core_->settings().setWindow(
      {width(), height(), x(), y(), pgcMain->currentIndex(), programmingPage->treeWidth()});
  return core_->storeSettings();
}

void TfrmMain::buildStatusBar() {
  // The first three panels get minimum widths of 110, 140 and 140. The last, marked 0, gets
  // stretch 1 and fills the rest.
  const int widths[] = {110, 140, 140, 0};
  for (int i = 0; i < int(statusPanels.size()); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("stsPanel%1").arg(i));
    if (widths[i] > 0)
      label->setMinimumWidth(widths[i]);
    statusBar()->addWidget(label, widths[i] > 0 ? 0 : 1);
    statusPanels[size_t(i)] = label;
  }
  statusPanels[0]->setToolTip(tr("Whether the scanner is connected"));
  statusPanels[1]->setToolTip(tr("The scanner's model, once it has answered"));
  statusPanels[2]->setToolTip(tr("The scanner's model and how much of its memory is in use"));
  statusPanels[3]->setToolTip(
      tr("What the program is doing; V and S are the scanner's volume and squelch levels"));
  statusPanels[0]->setText(tr("Disconnected"));
  statusPanels[3]->setText(tr("Ready"));
  prgStatus = new QProgressBar(this);
  prgStatus->setObjectName(QStringLiteral("prgStatus"));
  prgStatus->setMaximumWidth(200);
  prgStatus->setTextVisible(false);
  prgStatus->setToolTip(tr("Progress of the current work"));
  // A 0 to 1 range at value 0 shows an empty bar; a 0 to 0 range would turn the bar into a busy
  // indicator.
  prgStatus->setRange(0, 1);
  prgStatus->setValue(0);
  statusBar()->addPermanentWidget(prgStatus);

  connect(&core_->status(), &StatusBoard::textChanged, this,
          [this](int panel, const QString& text) {
            // Panel numbers outside 0 to 3 are dropped.
            if (panel >= 0 && panel < int(statusPanels.size()))
              statusPanels[size_t(panel)]->setText(text);
          });
  connect(&core_->status(), &StatusBoard::progressChanged, this, [this](int value, int maximum) {
    // A maximum of 0 becomes 1, so the bar never becomes a busy indicator. The value is clamped:
    // (150, 100) shows 100 of 100, and (-5, 0) shows 0 of 1.
    prgStatus->setRange(0, qMax(1, maximum));
    prgStatus->setValue(qBound(0, value, qMax(1, maximum)));
  });
}

// The tab is added at the end only when absent and removed only when present, so repeated calls
// change nothing. The menu check is set for calls that do not come from the menu.
void TfrmMain::setDebugPageVisible(bool visible) {
  const int at = pgcMain->indexOf(tabDebug);
  if (visible && at < 0)
    pgcMain->addTab(tabDebug, tr("Debug"));
  else if (!visible && at >= 0)
    pgcMain->removeTab(at);
  mnuHelpDebug->setChecked(visible);
}

bool TfrmMain::isDebugPageVisible() const {
  return pgcMain->indexOf(tabDebug) >= 0;
}

void TfrmMain::hidePropertyPanels() {
  programmingPage->hidePanels();
}

void TfrmMain::setProgrammingEnabled(bool enabled) {
  // The tree, the grid, two group boxes and the four file actions are enabled or disabled
  // together.
  for (QWidget* w : {static_cast<QWidget*>(lstPrgSysGrp), static_cast<QWidget*>(lstPrg),
                     static_cast<QWidget*>(grpPrg), static_cast<QWidget*>(grpPrgSystem)})
    w->setEnabled(enabled);
  for (QAction* a :
       {mnuProgrammingOpen, mnuProgrammingSave, mnuProgrammingSaveOver, mnuProgrammingClear})
    a->setEnabled(enabled);
}

void TfrmMain::mnuProgrammingOpenClick() {
  core_->fileCommands().openProgramming();
}

void TfrmMain::mnuProgrammingSaveClick() {
  core_->fileCommands().saveProgramming();
}

void TfrmMain::mnuProgrammingSaveOverClick() {
  // The document's current path is passed; it is empty for a programming that has never been
  // saved.
  core_->fileCommands().saveProgrammingOver(document_->filePath());
}

void TfrmMain::mnuProgrammingClearClick() {
  core_->clearProgramming();
}

void TfrmMain::btnBarDownloadClick() {
  transfers_->download();
}

void TfrmMain::btnBarUploadClick() {
  transfers_->upload();
}

void TfrmMain::cmdIntegrityDumpClick() {
  // The dump is labelled with the window title. An empty path leaves the status panel as it was.
  const QString path = core_->writeIntegrityDump(windowTitle());
  if (!path.isEmpty())
    core_->status().setText(StatusBoard::MessagePanel,
                            tr("Integrity dump written to %1").arg(path));
}

void TfrmMain::mnuHelpAboutClick() {
  frmAbout->exec();
}

// Words beside the icons while there is room for them; on a small screen the icons alone
// (with their tooltips), so that no button is pushed out of sight.
void TfrmMain::fitToolBarsToWidth() {
  // Under 1500 pixels, such as the constructor's 1100, the listed bars show icons only.
  const Qt::ToolButtonStyle style =
      width() < kLabelledToolBarWidth ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
  for (QToolBar* bar : std::as_const(labelledBars_))
    bar->setToolButtonStyle(style);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The style is re-applied on every resize, so widening past 1500 brings the words back.
  fitToolBarsToWidth();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Each stage can veto the close by ignoring the event. appQuit runs only once no wait remains
  // and the save question has allowed closing.
  if (!waitsEnded()) {
    event->ignore();
    return;
  }
  if (!closeQuery()) {
    event->ignore();
    return;
  }
  appQuit();
  event->accept();
}

// A transfer, a connect or another wait must end before anything it uses goes away: the user
// is asked to stop it, and the window closes once it has ended.
bool TfrmMain::waitsEnded() {
  ScannerLink& link = core_->link();
  const bool transfer = transfers_->isRunning();
  const QString holder = link.lease().holder();
  if (!transfer && holder.isEmpty() && !link.tcpConnecting())
    return true;
  if (!closeAfterWait_) {
    // The wait is named in this order: a transfer, else the lease holder, else "Connecting" when
    // only a TCP connect is pending.
    const QString what = transfer ? tr("A transfer") : holder.isEmpty() ? tr("Connecting") : holder;
    if (!core_->prompter().confirm(
            QStringLiteral("%1 is still running. Stop it and close Vantor?").arg(what)))
      return false;
    closeAfterWait_ = true;
    core_->log(QStringLiteral("appQuit: Stopping %1 before closing").arg(what));
    // A transfer is cancelled; any other wait is handed to link.comPort().
    if (transfer)
      transfers_->cancel();
    else
      link.comPort();
  }
  // The close is retried every 100 ms. Each retry passes through closeEvent again, so the save
  // question comes only once the wait is over.
  QTimer::singleShot(100, this, &QWidget::close);
  return false;
}

bool TfrmMain::closeQuery() {
  bool stay = false;
  // The save question is asked only when the store has systems. No closes without saving.
  if (!core_->store().systems.isEmpty()) {
    const Prompter::Button answer = core_->prompter().ask(
        Prompter::Kind::Confirmation,
        QStringLiteral("Do you want to save programming information before quitting?"),
        Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No | Prompter::Button::Cancel);
    // A cancelled file choice, a declined overwrite or a failed save keeps the window open
    // with the programming as it is.
    stay = answer == Prompter::Button::Cancel ||
           (answer == Prompter::Button::Yes && !core_->fileCommands().saveProgramming());
  }
  // Clearing the flag means that if the user stays, a later close asks about running waits again.
  closeAfterWait_ = false;
  core_->log(QStringLiteral("appQuit: Saving settings"));
  // Settings are stored whether the window closes or stays.
  if (!storeSettings())
    core_->prompter().message(QStringLiteral("Exception occurred during store settings!"));
  return !stay;
}

void TfrmMain::appQuit() {
  // Unchecking the box turns the debug log off through the connection made in buildDebugPage.
  chkDebugging->setChecked(false);
  // quickRecord is called only while a quick recording is running.
  if (core_->recorder().isQuickRecording())
    core_->recorder().quickRecord();
  core_->log(QStringLiteral("appQuit: Disabling process queue and misc timers."));
  core_->log(QStringLiteral("appQuit: Disconnecting serial handle if still connected"));
  // The link is handed to comPort only while it is open.
  if (core_->link().isOpen())
    core_->link().comPort();
  core_->log(QStringLiteral("appQuit: Saving log"));
  // The debug log is saved last, after the shutdown lines above have been logged into it.
  core_->saveDebugLog();
  core_->log(QStringLiteral("appQuit: Terminated now"));
}
