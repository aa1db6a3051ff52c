/*
 * Builds the monitor's share of the main window: a toolbar button and an editor action per quick
 * VFO preset, a Tune to Selected Channel action, a dock with eight scanner display lines and two
 * status labels, and a tray icon where the desktop has one. HitMonitor signals feed the display
 * text, its background colour, the status labels and the hit balloons, while the link's state
 * change enables or disables the tuning actions. All tuning, from presets or the programming grid,
 * goes through the one Tuner, and the presets live in VfoPresets, whose presetChanged signal
 * relabels the buttons. tuneGridRow does nothing until attachGrid has given it a grid.
 */
#include "monitorcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "model/programmingbrowser.h"
#include "model/programminggridmodel.h"
#include "model/scannermodel.h"
#include "monitor/gridtune.h"
#include "monitor/hitmonitor.h"
#include "monitor/livemonitor.h"
#include "monitor/monitorpoll.h"
#include "monitor/tuner.h"
#include "monitor/vfopresets.h"
#include "tfrmvfo.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

MonitorControls::MonitorControls(VantorCore& core, MainMenu& menu, QToolBar& bar,
                                 QStatusBar& statusBar, QMainWindow* window)
    : QObject(window), core_(core), window_(window), statusBar_(statusBar),
      presets_(new VfoPresets(core.settings(), this)),
      tuner_(std::make_unique<Tuner>(core.link(), core.model(), core.debugLog())) {
  // The quick VFO buttons and their editor.
  mnuEditQuickVFO = new QMenu(tr("Edit &Quick VFO"), window);
  mnuEditQuickVFO->setObjectName(QStringLiteral("mnuEditQuickVFO"));
  // Object names count from 1, so preset 0 gets "barVFO1" and "mnuEditQuickVFO1"; showPresetName
  // gives each button its first label.
  for (int n = 0; n < VfoPresets::kCount; ++n) {
    const QByteArray name = "barVFO" + QByteArray::number(n + 1);
    barVFO[size_t(n)] = MainMenu::action(this, QString(), name.constData());
    connect(barVFO[size_t(n)], &QAction::triggered, this, [this, n] { tuneVFO(n); });
    bar.addAction(barVFO[size_t(n)]);
    const QByteArray edit = "mnuEditQuickVFO" + QByteArray::number(n + 1);
    editVFO[size_t(n)] =
        MainMenu::action(this, tr("Quick VFO &%1...").arg(n + 1), edit.constData());
    connect(editVFO[size_t(n)], &QAction::triggered, this, [this, n] { openVFO(n); });
    mnuEditQuickVFO->addAction(editVFO[size_t(n)]);
    showPresetName(n);
  }
  // Any later preset change, from the editor or elsewhere, relabels that preset's button.
  connect(presets_, &VfoPresets::presetChanged, this, &MonitorControls::showPresetName);
  menu.add(MainMenu::Place::Radio, mnuEditQuickVFO->menuAction());
  mnuPrgTune = MainMenu::action(this, tr("&Tune to Selected Channel"), "mnuPrgTune");
  mnuPrgTune->setToolTip(tr("Tune the scanner to the channel or trunk frequency selected in the "
                            "programming grid"));
  connect(mnuPrgTune, &QAction::triggered, this, &MonitorControls::tuneGridRow);
  menu.add(MainMenu::Place::Radio, mnuPrgTune);

  // The scanner's display, with the receive and radio status under it; scanner texts as
  // plain text only.
  displayPanel = new QDockWidget(tr("Scanner Display"), window);
  displayPanel->setObjectName(QStringLiteral("dockDisplay"));
  auto* lines = new QWidget(displayPanel);
  auto* layout = new QVBoxLayout(lines);
  layout->setSpacing(0);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Eight lines named lcd1 to lcd8; showLine counts them from 1.
  for (int i = 0; i < 8; ++i) {
    lcd[size_t(i)] = new QLabel(lines);
    lcd[size_t(i)]->setObjectName(QStringLiteral("lcd%1").arg(i + 1));
    lcd[size_t(i)]->setTextFormat(Qt::PlainText);
    lcd[size_t(i)]->setFont(fixed);
    // Without autoFillBackground the label would not paint the Window colour set by
    // showIndicators.
    lcd[size_t(i)]->setAutoFillBackground(true);
    layout->addWidget(lcd[size_t(i)]);
  }
  lblStatusRecv = new QLabel(tr("Receive Status: Idle"), lines);
  lblStatusRadio = new QLabel(tr("Radio Status: Idle/Scanning"), lines);
  layout->addSpacing(8);
  for (QLabel* l : {lblStatusRecv, lblStatusRadio}) {
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    layout->addWidget(l);
  }
  layout->addStretch(1);
  displayPanel->setWidget(lines);
  window->addDockWidget(Qt::RightDockWidgetArea, displayPanel);

  HitMonitor& hits = core.monitor().hits();
  connect(&hits, &HitMonitor::statusTexts, this,
          [this](const QString& receive, const QString& radio) {
            lblStatusRecv->setText(receive);
            lblStatusRadio->setText(radio);
          });
  connect(&hits, &HitMonitor::displayLine, this, &MonitorControls::showLine);
  connect(&hits, &HitMonitor::indicatorsChanged, this,
          [this](int signal, bool, int) { showIndicators(signal); });
  connect(&hits, &HitMonitor::hitStarted, this, &MonitorControls::doBall);
  connect(&hits, &HitMonitor::hitToneChanged, this, &MonitorControls::doBall);
  connect(&hits, &HitMonitor::recordingFailed, this,
          [this](const QString& message) { core_.prompter().information(message); });
  connect(&core.monitor().poll(), &MonitorPoll::transferShown, this,
          &MonitorControls::showTransfer);
  connect(&core.monitor(), &LiveMonitor::stopped, this,
          [this](const QString& why) { statusBar_.showMessage(why, 10000); });

  // The tray, where the desktop has one.
  trayTimer_ = new QTimer(this);
  trayTimer_->setSingleShot(true);
  connect(trayTimer_, &QTimer::timeout, this,
          [this] { core_.debugLog().log(QStringLiteral("closing tray icon popup")); });
  // Without a tray no icon is made, and doBall reports hits in the status bar instead.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = new QSystemTrayIcon(qApp->style()->standardIcon(QStyle::SP_MediaVolume), this);
    tray_->setToolTip(QStringLiteral("Vantor"));
    tray_->show();
  }
  connect(&core.link(), &ScannerLink::stateChanged, this, &MonitorControls::guiState);
  // Run once here so the actions start in the right state before any link change arrives.
  guiState();
}

MonitorControls::~MonitorControls() = default;

// The VFO buttons and grid tuning are enabled only while the radio is connected; the Quick VFO
// editor actions stay enabled.
void MonitorControls::guiState() {
  const bool connected = core_.link().radioConnected();
  for (QAction* a : barVFO)
    a->setEnabled(connected);
  mnuPrgTune->setEnabled(connected);
}

void MonitorControls::attachGrid(QTableView* grid) {
  grid_ = grid;
  // With ActionsContextMenu, a right click on the grid shows the tune action.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->addAction(mnuPrgTune);
}

// Returns true only when the scanner was tuned. The grid's current row is mapped to its record
// through the model, and the tune uses step 0 and the row's attenuation.
bool MonitorControls::tuneGridRow() {
  if (!grid_ || !grid_->currentIndex().isValid())
    return false;
  const ProgrammingGridModel& model = core_.browser().grid();
  const auto target =
      gridTuneTarget(core_.store(), model.mode(), model.recordIndex(grid_->currentIndex().row()));
  // A talkgroup row has nothing to tune to.
  if (!target)
    return false;
  QString why;
  if (!tuner_->tune(target->frequency, target->modulation, 0, target->attenuation, &why)) {
    core_.prompter().error(why);
    return false;
  }
  return true;
}

void MonitorControls::showPresetName(int n) {
  const TVTVFO& p = presets_->preset(n);
  barVFO[size_t(n)]->setText(p.Name);
  // The tooltip reads "Tune to <frequency> MHz <modulation>", with the stored frequency converted
  // for display.
  barVFO[size_t(n)]->setToolTip(
      tr("Tune to %1 MHz %2").arg(scannerToDisplayFreq(p.Frequency), p.Modulation));
}

// Signal levels 1 to 5 pick the colour stored under ColourRadioSig1 to ColourRadioSig5; signal 3,
// for example, reads "ColourRadioSig3". Any other level, or colouring switched off, gives the
// plain display colour, and with ColourRadioSigSql set the colour shows only while a hit is
// active.
QColor MonitorControls::displayColour(const Settings& settings, int signal, bool hitActive) {
  const QColor plain = remotePanelColours(settings).display;
  if (!settings.flag(QStringLiteral("ColourRadioSig")) || signal < 1 || signal > 5)
    return plain;
  if (settings.flag(QStringLiteral("ColourRadioSigSql")) && !hitActive)
    return plain;
  return colourFromSetting(settings.integer(QStringLiteral("ColourRadioSig%1").arg(signal)));
}

void MonitorControls::showIndicators(int signal) {
  const QColor colour =
      displayColour(core_.settings(), signal, core_.monitor().hits().hit().Active);
  // All eight lines get the same background.
  for (QLabel* l : lcd) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
  }
}

// Entries left out of the array are empty strings, so all eight lines are overwritten and the
// other lines are cleared, each in the default style.
void MonitorControls::showTransfer() {
  // "Communicating" on line 1, "Please" on line 4, "Wait" on line 5.
  static const std::array<QString, 8> wait{QStringLiteral("Communicating"), QString(), QString(),
                                           QStringLiteral("Please"), QStringLiteral("Wait")};
  for (size_t i = 0; i < lcd.size(); ++i)
    showLine(int(i) + 1, wait[i], {});
}

void MonitorControls::showLine(int line, const QString& text, display::Style style) {
  QLabel* l = lcd[size_t(line - 1)];
  QFont f = l->font();
  f.setUnderline(style.underlined);
  l->setFont(f);
  // A reversed line swaps to the highlight colours for both text and background.
  l->setForegroundRole(style.reversed ? QPalette::HighlightedText : QPalette::WindowText);
  l->setBackgroundRole(style.reversed ? QPalette::Highlight : QPalette::Window);
  l->setText(text);
}

bool MonitorControls::tuneVFO(int n) {
  const TVTVFO& p = presets_->preset(n);
  QString why;
  // Unlike grid tuning, this passes the preset's own step and attenuation.
  if (!tuner_->tune(p.Frequency, p.Modulation, p.Step, p.Attenuation, &why)) {
    core_.prompter().error(why);
    return false;
  }
  return true;
}

void MonitorControls::openVFO(int n) {
  TfrmVFO window(window_);
  const TVTVFO& p = presets_->preset(n);
  core_.debugLog().log(QStringLiteral("openVFO(): Modulation is ") + p.Modulation);
  // The dialog shows the preset counted from 1 and offers modulation codes that depend on whether
  // the model is a small handheld.
  window.openVFO(n + 1, p, modulationCodes(core_.model().isSmallHandheld()));
  // An accepted dialog that fails validation shows the error and opens again. A valid save stores
  // the preset and returns, and Cancel leaves the preset unchanged.
  while (window.exec() == QDialog::Accepted) {
    QString why;
    if (const auto saved = window.saveVFO(core_.model().capabilities(), &why)) {
      core_.debugLog().log(QStringLiteral("saveVFO(): Modulation is now ") + saved->Modulation);
      presets_->setPreset(n, *saved);
      return;
    }
    core_.prompter().error(why);
  }
}

QString MonitorControls::balloonText(const TVTLogHit& hit) {
  // A trunked hit shows its talkgroup and any other hit its display frequency.
  const QString shown = hit.isTrunked() ? hit.Tgid : scannerToDisplayFreq(hit.Frequency);
  // A tone is added only when Tone is above 0, as "(name) " before the modulation.
  const QString tone =
      hit.Tone > 0 ? QLatin1Char('(') + toneName(hit.Tone) + QStringLiteral(") ") : QString();
  const QString head = QStringLiteral("System: \t") + hit.SystemName.trimmed() +
                       QStringLiteral("\nGroup: \t\t") + hit.GroupName.trimmed() +
                       QStringLiteral("\nChannel: \t") + hit.ChannelName.trimmed();
  // The last line is chosen by the text alone: one without a dot is labelled Talkgroup and one
  // with a dot Freq.
  if (!shown.contains(QLatin1Char('.')))
    return head + QStringLiteral("\nTalkgroup: \t") + shown + frequencyUnit(shown) +
           QLatin1Char(' ') + tone + hit.Modulation;
  return head + QStringLiteral("\nFreq: \t\t") + shown + frequencyUnit(shown) + QLatin1Char(' ') +
         tone + hit.Modulation;
}

void MonitorControls::doBall(const TVTLogHit& hit) {
  DebugLog& log = core_.debugLog();
  const bool minimised = window_->isMinimized();
  log.log(QStringLiteral("guiState(): ") + (minimised ? QStringLiteral("1") : QStringLiteral("0")));
  const MonitorSettings s = core_.settings().monitor();
  bool enabled = false;
  // Setting 0 always shows balloons, 1 only while the window is minimised, 2 only while it is not,
  // and any other value never.
  switch (s.balloons) {
  case 0:
    log.log(QStringLiteral("doBall(): Always, enabling"));
    enabled = true;
    break;
  case 1:
    enabled = minimised;
    if (enabled)
      log.log(QStringLiteral("doBall(): Minimised, enabling"));
    break;
  case 2:
    enabled = !minimised;
    if (enabled)
      log.log(QStringLiteral("doBall(): Normal, enabling"));
    break;
  default:
    log.log(QStringLiteral("doBall(): Never, disabling"));
    break;
  }
  if (!enabled)
    return;
  // Index 0 gives 1000 ms and index 4 gives 5000 ms.
  const int ms = (s.balloonTimeoutIndex + 1) * 1000;
  // Restarting makes the countdown run from this hit, not from an earlier balloon.
  trayTimer_->stop();
  trayTimer_->setInterval(ms);
  trayTimer_->start();
  const QString text = balloonText(hit);
  if (tray_) {
    tray_->showMessage(QStringLiteral("Vantor"), text, QSystemTrayIcon::Information, ms);
    return;
  }
  // Without a tray the status bar says it; the log notes why, once.
  if (!noTrayNoted_) {
    noTrayNoted_ = true;
    log.log(QStringLiteral("doBall(): No system tray: hits are announced in the status bar."));
  }
  // Newlines become two spaces and tabs single spaces, so the balloon text fits on the status
  // bar's one line.
  statusBar_.showMessage(QString(text)
                             .replace(QLatin1Char('\n'), QStringLiteral("  "))
                             .replace(QLatin1Char('\t'), QLatin1Char(' ')),
                         ms);
}
