/*
 * Builds the recording controls (toolbar actions, menu items, options dialog, status label and
 * tray icon) and wires them to the Recorder and Settings. Recorder signals drive the widgets: the
 * checked Quick Record button, the Play Last target, the status text and the tray icon's
 * visibility. User actions call back into the Recorder or write Settings. showSettings brings the
 * Record Hits check and the enabled states back in line whenever settings, link state or recorder
 * status change. lastRecording_ and selectedAudio_ hold the paths the play actions hand to
 * openUrl.
 */
#include "recordingcontrols.h"

#include "app/ui/actionicon.h"
#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "recording/audioencoder.h"
#include "recording/capturesource.h"
#include "recording/playback.h"
#include "recording/recorder.h"
#include "tfrmrecording.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>

// openUrl defaults to the desktop's handler for the URL; every playback goes through it.
RecordingControls::RecordingControls(VantorCore& core, MainMenu& menu, QToolBar& bar,
                                     QStatusBar& statusBar, QWidget* window)
    : QObject(window), openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      core_(core) {
  Recorder& recorder = core.recorder();
  btnBarQuickRecord = MainMenu::action(this, tr("Quick Record"), "btnBarQuickRecord");
  btnBarQuickRecord->setCheckable(true);
  btnBarQuickRecord->setIcon(actionIcon(ActionIcon::Record));
  btnBarQuickRecord->setToolTip(tr("Start Quick Record"));
  btnBarPlayLast = MainMenu::action(this, tr("Play Last"), "btnBarPlayLast");
  // The play actions start disabled until lastRecordingChanged or setSelectedAudio enables them.
  btnBarPlayLast->setEnabled(false);
  btnBarPlayLast->setIcon(actionIcon(ActionIcon::Play));
  btnBarPlayLast->setToolTip(tr("Play Last Recording"));
  btnBarPlaySelected = MainMenu::action(this, tr("Play Selected"), "btnBarPlaySelected");
  btnBarPlaySelected->setEnabled(false);
  btnBarPlaySelected->setIcon(actionIcon(ActionIcon::PlaySelected));
  btnBarPlaySelected->setToolTip(tr("Play the recording of the selected log line"));
  bar.addSeparator();
  for (QAction* a : {btnBarQuickRecord, btnBarPlayLast, btnBarPlaySelected})
    bar.addAction(a);

  mnuLoggingRecording = MainMenu::action(this, tr("&Record Hits"), "mnuLoggingRecording");
  mnuLoggingRecording->setCheckable(true);
  mnuLoggingRecording->setToolTip(tr("Record every hit to a file named by its template"));
  menu.add(MainMenu::Place::LoggingSwitches, mnuLoggingRecording);
  mnuOptionsRecording = MainMenu::action(this, tr("&Recording Options..."), "mnuOptionsRecording");
  menu.add(MainMenu::Place::OptionsProgram, mnuOptionsRecording);
  frmRecording = new TfrmRecording(window);

  lblStatusMisc = new QLabel(recorder.statusText(), window);
  lblStatusMisc->setObjectName(QStringLiteral("lblStatusMisc"));
  lblStatusMisc->setToolTip(tr("What is being recorded"));
  statusBar.addPermanentWidget(lblStatusMisc);

  connect(btnBarQuickRecord, &QAction::triggered, this, &RecordingControls::quickRecord);
  connect(btnBarPlayLast, &QAction::triggered, this, &RecordingControls::playLast);
  connect(btnBarPlaySelected, &QAction::triggered, this, &RecordingControls::playSelected);
  connect(mnuOptionsRecording, &QAction::triggered, this, &RecordingControls::openOptions);
  // The menu only writes recordHits into the settings; the check mark is then refreshed by
  // showSettings on Settings::changed.
  connect(mnuLoggingRecording, &QAction::toggled, this, [this](bool on) {
    RecordingSettings s = core_.settings().recording();
    s.recordHits = on;
    core_.settings().setRecording(s);
  });
  const auto showSettings = [this] {
    // Blocking the signals stops setChecked from emitting toggled, which would write the settings
    // again and trigger another change.
    const QSignalBlocker block(mnuLoggingRecording);
    mnuLoggingRecording->setChecked(core_.settings().recording().recordHits);
    // Recording hits needs both audio and a connected radio, while a quick recording needs only
    // audio.
    mnuLoggingRecording->setEnabled(core_.recorder().audioAvailable() &&
                                    core_.link().radioConnected());
    btnBarQuickRecord->setEnabled(core_.recorder().audioAvailable());
  };
  connect(&core.settings(), &Settings::changed, this, showSettings);
  connect(&core.link(), &ScannerLink::stateChanged, this, showSettings);
  showSettings();
  connect(&recorder, &Recorder::statusChanged, lblStatusMisc, &QLabel::setText);
  // setAudioAvailable reports through statusChanged, so the enabled states follow it here.
  connect(&recorder, &Recorder::statusChanged, this, showSettings);
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    icoTrayRec =
        new QSystemTrayIcon(window->style()->standardIcon(QStyle::SP_DialogNoButton), this);
    icoTrayRec->setToolTip(tr("Vantor is recording: click to stop a quick recording"));
    // A click on the tray icon only stops a quick recording; a hit recording is left to finish
    // with its hit.
    connect(icoTrayRec, &QSystemTrayIcon::activated, this, [this] {
      if (core_.recorder().isQuickRecording())
        quickRecord();
    });
  }
  connect(&recorder, &Recorder::recordingChanged, this, [this](bool recording) {
    if (icoTrayRec)
      icoTrayRec->setVisible(recording);
    // Keeps the button in step with the recorder without emitting its own signals.
    const QSignalBlocker block(btnBarQuickRecord);
    btnBarQuickRecord->setChecked(recording);
    btnBarQuickRecord->setToolTip(recording ? tr("Stop Recording") : tr("Start Quick Record"));
  });
  connect(&recorder, &Recorder::lastRecordingChanged, this,
          [this](const QString& path, bool playable) {
            // "(Deleted)" arrives with playable false: the path is cleared, and the tooltip shows
            // that text instead of a file name.
            lastRecording_ = playable ? path : QString();
            btnBarPlayLast->setEnabled(playable);
            btnBarPlayLast->setToolTip(
                tr("Play Last Recording: %1").arg(playable ? QFileInfo(path).fileName() : path));
          });
  connect(&recorder, &Recorder::failed, this,
          [&statusBar](const QString& message) { statusBar.showMessage(message, 30000); });
}

void RecordingControls::setSelectedAudio(const QString& audio) {
  selectedAudio_ = audio;
  // An empty value, "Deleted", "No" or "None" means the log line has no file to play.
  btnBarPlaySelected->setEnabled(!audio.isEmpty() && audio != QLatin1String("Deleted") &&
                                 audio != QLatin1String("No") && audio != QLatin1String("None"));
}

void RecordingControls::quickRecord() {
  QString error;
  // false comes both from a stop and from a failed start; only a non-empty error marks a failure,
  // so a stop stays silent.
  const bool running = core_.recorder().quickRecord(&error);
  if (!running && !error.isEmpty())
    core_.prompter().error(tr("The quick recording could not start: %1").arg(error));
}

bool RecordingControls::play(const QString& path) {
  const std::optional<QUrl> url = playableRecording(path);
  // When playableRecording gives nothing, the user is told, and openUrl is not called.
  if (!url) {
    core_.prompter().information(
        tr("There is no recording to play at %1.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return openUrl(*url);
}

bool RecordingControls::playLast() {
  core_.debugLog().log(QStringLiteral("playLast(): ") + lastRecording_);
  return play(lastRecording_);
}

bool RecordingControls::playSelected() {
  core_.debugLog().log(QStringLiteral("playSelected(): ") + selectedAudio_);
  return play(selectedAudio_);
}

void RecordingControls::openOptions() {
  // The dialog is filled from the current settings, device names and encoder versions. On accept,
  // its values are applied over the current recording settings and saved.
  frmRecording->show(core_.settings().recording(), CaptureSource::deviceNames(), lameVersion(),
                     vorbisVersion());
  if (frmRecording->exec() == QDialog::Accepted)
    core_.settings().setRecording(frmRecording->values(core_.settings().recording()));
}
