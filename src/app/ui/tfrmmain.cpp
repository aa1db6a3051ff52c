#include "tfrmmain.h"

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/programmingfilecommands.h"
#include "files/settings.h"
#include "files/ui/tfrmcolours.h"
#include "files/ui/tfrmdefaults.h"
#include "link/powerevents.h"
#include "link/scannerlink.h"
#include "link/serialtransport.h"
#include "link/ui/tfrmserial.h"
#include "model/ui/programmingpage.h"
#include "model/ui/propertypanels.h"
#include "model/ui/tfrmerrors.h"
#include "tfrmabout.h"
#include "transfer/ui/downloadwindow.h"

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
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

TfrmMain::TfrmMain(Prompter* prompter, QWidget* parent)
    : QMainWindow(parent), dialogs_(this),
      core_(new VantorCore(prompter ? prompter : &dialogs_, this)) {
  setObjectName(QStringLiteral("TfrmMain"));
  setWindowTitle(QStringLiteral("Vantor"));
  resize(1100, 720);

  pgcMain = new QTabWidget(this);
  pgcMain->setObjectName(QStringLiteral("pgcMain"));
  tabPrg = buildProgrammingPage();
  tabDebug = buildDebugPage();
  pgcMain->addTab(tabPrg, tr("Programming"));
  setCentralWidget(pgcMain);

  buildMenus();
  buildSettingsMenu();
  buildStatusBar();
  buildLinkControls();
  buildRadioControls();

  frmAbout = new TfrmAbout(this);
  frmErrors = new TfrmErrors(&core_->errorList(), this);
  connect(core_, &VantorCore::errorsFound, frmErrors, &QWidget::show);
  connect(core_, &VantorCore::propertyPanelsHidden, this, &TfrmMain::hidePropertyPanels);
  connect(&core_->store(), &ProgrammingStore::busyChanged, this,
          [this](bool busy) { setProgrammingEnabled(!busy); });
  hidePropertyPanels();
}

TfrmMain::~TfrmMain() = default;

QWidget* TfrmMain::buildProgrammingPage() {
  programmingPage = new ProgrammingPage(*core_, this);
  lstPrgSysGrp = programmingPage->lstPrgSysGrp;
  lstPrg = programmingPage->lstPrg;
  grpPrgSystem = programmingPage->grpPrgSystem;
  grpPrgSite = programmingPage->grpPrgSite;
  grpPrg = programmingPage->grpPrg;
  return programmingPage;
}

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
  layout->addLayout(switches);
  layout->addWidget(memLog, 1);

  DebugLog& log = core_->debugLog();
  connect(chkDebugging, &QCheckBox::toggled, &log, &DebugLog::setEnabled);
  connect(chkDebugSerial, &QCheckBox::toggled, &log, &DebugLog::setTraceSerial);
  connect(&log, &DebugLog::lineAdded, memLog, &QPlainTextEdit::appendPlainText);
  connect(&log, &DebugLog::cleared, memLog, &QPlainTextEdit::clear);
  return page;
}

void TfrmMain::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  mnuFileExit = file->addAction(tr("E&xit"), this, &QWidget::close);
  mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
  mnuFileExit->setShortcut(QKeySequence::Quit);

  QMenu* programming = menuBar()->addMenu(tr("&Programming"));
  mnuProgrammingOpen =
      programming->addAction(tr("&Open..."), this, &TfrmMain::mnuProgrammingOpenClick);
  mnuProgrammingOpen->setObjectName(QStringLiteral("mnuProgrammingOpen"));
  mnuProgrammingOpen->setShortcut(QKeySequence::Open);
  mnuProgrammingSave =
      programming->addAction(tr("&Save..."), this, &TfrmMain::mnuProgrammingSaveClick);
  mnuProgrammingSave->setObjectName(QStringLiteral("mnuProgrammingSave"));
  mnuProgrammingSave->setShortcut(QKeySequence::Save);
  programming->addSeparator();
  mnuProgrammingClear =
      programming->addAction(tr("&Clear"), this, &TfrmMain::mnuProgrammingClearClick);
  mnuProgrammingClear->setObjectName(QStringLiteral("mnuProgrammingClear"));
  mnuProgrammingRead =
      programming->addAction(tr("&Read from Scanner..."), this, &TfrmMain::btnBarDownloadClick);
  mnuProgrammingRead->setObjectName(QStringLiteral("mnuProgrammingRead"));

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  mnuHelpDebug = help->addAction(tr("&Debug"));
  mnuHelpDebug->setObjectName(QStringLiteral("mnuHelpDebug"));
  mnuHelpDebug->setCheckable(true);
  connect(mnuHelpDebug, &QAction::triggered, this, &TfrmMain::setDebugPageVisible);
  help->addSeparator();
  mnuHelpAbout = help->addAction(tr("&About"), this, &TfrmMain::mnuHelpAboutClick);
  mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
}

void TfrmMain::buildSettingsMenu() {
  frmDefaults = new TfrmDefaults(&core_->settings(), this);
  frmColours = new TfrmColours(&core_->settings(), this);
  QMenu* options = new QMenu(tr("&Options"), this);
  menuBar()->insertMenu(menuBar()->actions().constLast(), options);
  mnuOptionsDefaults = options->addAction(tr("&Defaults..."), frmDefaults, &QDialog::exec);
  mnuOptionsDefaults->setObjectName(QStringLiteral("mnuOptionsDefaults"));
  mnuOptionsColours = options->addAction(tr("&Colours..."), frmColours, &QDialog::exec);
  mnuOptionsColours->setObjectName(QStringLiteral("mnuOptionsColours"));
  options->addSeparator();
  mnuFileExport =
      options->addAction(tr("&Export Configuration..."), this, &TfrmMain::mnuFileExportClick);
  mnuFileExport->setObjectName(QStringLiteral("mnuFileExport"));
}

void TfrmMain::mnuFileExportClick() {
  core_->expCnf();
}

// The scanner link's controls. The rest of the connected state (download, upload, remote
// panel and the like) follows ScannerLink::radioConnected() where those controls are built.
void TfrmMain::buildLinkControls() {
  ScannerLink& link = core_->link();
  frmSerial = new TfrmSerial(core_, this);
  frmSerial->setDebugSwitches(chkDebugging, chkDebugSerial);
  connect(frmSerial, &TfrmSerial::connectRequested, this, &TfrmMain::btnBarConnectClick);

  auto* bar = addToolBar(tr("Scanner"));
  bar->setObjectName(QStringLiteral("tlbScanner"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnBarConnect = bar->addAction(tr("Connect"), this, &TfrmMain::btnBarConnectClick);
  btnBarConnect->setObjectName(QStringLiteral("btnBarConnect"));
  btnBarDisconnect = bar->addAction(tr("Disconnect"), this, &TfrmMain::btnBarDisconnectClick);
  btnBarDisconnect->setObjectName(QStringLiteral("btnBarDisconnect"));
  btnBarDownload = bar->addAction(tr("Download"), this, &TfrmMain::btnBarDownloadClick);
  btnBarDownload->setObjectName(QStringLiteral("btnBarDownload"));

  auto* file = qobject_cast<QMenu*>(mnuFileExit->parent());
  mnuFileConnect = new QAction(tr("&Connect"), this);
  mnuFileConnect->setObjectName(QStringLiteral("mnuFileConnect"));
  connect(mnuFileConnect, &QAction::triggered, this, &TfrmMain::btnBarConnectClick);
  mnuFileDisconnect = new QAction(tr("&Disconnect"), this);
  mnuFileDisconnect->setObjectName(QStringLiteral("mnuFileDisconnect"));
  connect(mnuFileDisconnect, &QAction::triggered, this, &TfrmMain::btnBarDisconnectClick);
  if (file) {
    file->insertAction(mnuFileExit, mnuFileConnect);
    file->insertAction(mnuFileExit, mnuFileDisconnect);
    file->insertSeparator(mnuFileExit);
  }

  mnuOptionsSerial = new QAction(tr("&Serial Port/Network..."), this);
  mnuOptionsSerial->setObjectName(QStringLiteral("mnuOptionsSerial"));
  connect(mnuOptionsSerial, &QAction::triggered, frmSerial, &QDialog::exec);
  if (auto* options = qobject_cast<QMenu*>(mnuOptionsDefaults->parent()))
    options->insertAction(mnuOptionsDefaults, mnuOptionsSerial);

  // Every click of the debug switch leaves the link's figures in the log, switched on or not.
  connect(chkDebugging, &QCheckBox::clicked, this, [this, &link] {
    for (const QString& line : link.debugInformation(core_->model(), core_->store()))
      core_->debugLog().write(line);
  });
  connect(&link, &ScannerLink::stateChanged, this, &TfrmMain::updateLinkControls);
  connect(&link, &ScannerLink::captionChanged, this, &QWidget::setWindowTitle);
  // The first run asks for the serial options once the window is up.
  connect(core_, &VantorCore::firstRunOptionsRequested, this,
          [this] { QTimer::singleShot(0, frmSerial, &QDialog::open); });

  powerEvents_ = PowerEvents::forSystem();
  connect(powerEvents_.get(), &PowerEvents::suspending, &link,
          [&link] { link.apmEvent(ScannerLink::PowerEvent::Suspend); });
  connect(powerEvents_.get(), &PowerEvents::resumed, &link,
          [&link] { link.apmEvent(ScannerLink::PowerEvent::Resume); });
  updateLinkControls();
}

void TfrmMain::updateLinkControls() {
  // Disconnect is offered as soon as the link is open, so a scanner that never answers
  // can still be let go.
  const bool open = core_->link().isOpen();
  for (QAction* a : {btnBarConnect, mnuFileConnect, mnuOptionsSerial})
    a->setEnabled(!open);
  for (QAction* a : {btnBarDisconnect, mnuFileDisconnect})
    a->setEnabled(open);
  // The scanner's own settings need a scanner that has answered.
  const bool connected = core_->link().radioConnected();
  for (QAction* a : {mnuOptionsRadio, mnuRadioLockouts})
    if (a)
      a->setEnabled(connected);
}

void TfrmMain::btnBarConnectClick() {
  const int page = pgcMain->currentIndex();
  if (core_->isProgrammingBusy())
    core_->log(QStringLiteral("probably already loading programming. skipping purge."));
  else
    core_->store().purgePrg();
  if (!core_->link().serialPort().isOpen())
    core_->link().connectScanner();
  pgcMain->setCurrentIndex(page);
}

void TfrmMain::btnBarDisconnectClick() {
  core_->link().comPort();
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
    if (QGuiApplication::screenAt(place + QPoint(40, 20)))
      move(place);
  }
  if (w.tab >= 0 && w.tab < pgcMain->count())
    pgcMain->setCurrentIndex(w.tab);
  // Connect at start when the user wants it, once the window is up.
  if (s.link().autoConnect && !core_->link().serialPort().isOpen())
    QTimer::singleShot(0, this, &TfrmMain::btnBarConnectClick);
}

bool TfrmMain::storeSettings() {
  core_->settings().setWindow({width(), height(), x(), y(), pgcMain->currentIndex()});
  return core_->storeSettings();
}

void TfrmMain::buildStatusBar() {
  const int widths[] = {110, 140, 140, 0};
  for (int i = 0; i < int(statusPanels.size()); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("stsPanel%1").arg(i));
    if (widths[i] > 0)
      label->setMinimumWidth(widths[i]);
    statusBar()->addWidget(label, widths[i] > 0 ? 0 : 1);
    statusPanels[size_t(i)] = label;
  }
  statusPanels[0]->setText(tr("Disconnected"));
  statusPanels[3]->setText(tr("Ready"));
  prgStatus = new QProgressBar(this);
  prgStatus->setObjectName(QStringLiteral("prgStatus"));
  prgStatus->setMaximumWidth(200);
  prgStatus->setTextVisible(false);
  prgStatus->setRange(0, 1);
  prgStatus->setValue(0);
  statusBar()->addPermanentWidget(prgStatus);

  connect(&core_->status(), &StatusBoard::textChanged, this,
          [this](int panel, const QString& text) {
            if (panel >= 0 && panel < int(statusPanels.size()))
              statusPanels[size_t(panel)]->setText(text);
          });
  connect(&core_->status(), &StatusBoard::progressChanged, this, [this](int value, int maximum) {
    prgStatus->setRange(0, qMax(1, maximum));
    prgStatus->setValue(qBound(0, value, qMax(1, maximum)));
  });
}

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
  for (QWidget* w : {static_cast<QWidget*>(lstPrgSysGrp), static_cast<QWidget*>(lstPrg),
                     static_cast<QWidget*>(grpPrg), static_cast<QWidget*>(grpPrgSystem)})
    w->setEnabled(enabled);
  for (QAction* a : {mnuProgrammingOpen, mnuProgrammingSave, mnuProgrammingClear})
    a->setEnabled(enabled);
}

void TfrmMain::mnuProgrammingOpenClick() {
  core_->fileCommands().openProgramming();
}

void TfrmMain::mnuProgrammingSaveClick() {
  core_->fileCommands().saveProgramming();
}

void TfrmMain::mnuProgrammingClearClick() {
  core_->clearProgramming();
}

void TfrmMain::btnBarDownloadClick() {
  runDownload(*core_, this);
}

void TfrmMain::cmdIntegrityDumpClick() {
  const QString path = core_->writeIntegrityDump(windowTitle());
  if (!path.isEmpty())
    core_->status().setText(StatusBoard::MessagePanel,
                            tr("Integrity dump written to %1").arg(path));
}

void TfrmMain::mnuHelpAboutClick() {
  frmAbout->exec();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  core_->log(QStringLiteral("appQuit: Saving settings"));
  if (!storeSettings())
    core_->prompter().message(QStringLiteral("Exception occurred during store settings!"));
  chkDebugging->setChecked(false);
  core_->log(QStringLiteral("appQuit: Saving log"));
  core_->saveDebugLog();
  event->accept();
}
