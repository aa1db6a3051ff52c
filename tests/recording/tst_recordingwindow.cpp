// Recording in the main window: the options window keeps every setting and shows the pages
// of the format chosen, the placeholder list fills the template last edited; Quick Record,
// Play Last and Play Selected with the record status; and a run without audio.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "files/settings.h"
#include "recording/generatedsource.h"
#include "recording/recorder.h"
#include "recording/ui/recordingcontrols.h"
#include "recording/ui/tfrmrecording.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

class TestRecordingWindow : public QObject {
  Q_OBJECT
private slots:
  void optionsRoundTrip();
  void formatPagesAndPlaceholders();
  void quickRecordAndPlay();
  void withoutAudio();
};

// show() fills the window from these settings and values() builds settings back from it; each
// compared field must come back exactly as set.
void TestRecordingWindow::optionsRoundTrip() {
  TfrmRecording w;
  RecordingSettings s;
  s.recordHits = true;
  s.minSeconds = 7;
  s.maxSeconds = 95;
  s.afterMaximum = 1;
  s.stopLog = true;
  s.stopLogHeld = false;
  s.format = 1;
  s.conventionalTemplate = "/rec/%system%.%fmt%";
  s.trunkedTemplate = "/rec/%tgid%.%fmt%";
  s.quickTemplate = "/rec/q.%fmt%";
  s.playlists = false;
  s.stereoMode = 0;
  s.samplingRate = 3;
  s.bitrateMode = 2;
  s.bitrate = 9;
  s.bitrateMin = 2;
  s.bitrateMax = 12;
  s.vbrQuality = 6;
  s.flagPrivate = false;
  s.flagCrc = false;
  s.flagCopyright = true;
  s.flagOriginal = false;
  s.writeTags = false;
  s.pcmMode = 0;
  s.pcmSampleRate = 2;
  s.pcmBits = 3;
  w.show(s, {"USB Audio"}, "3.100", "1.3.7");
  // The first format entry names the encoder with the version passed to show().
  QCOMPARE(w.cmbFormat->itemText(0), "Lame MP3 Encoder (version 3.100)");
  // One source name gives two entries, so the list holds one entry beside the devices passed in.
  QCOMPARE(w.cmbSource->count(), 2);
  const RecordingSettings back = w.values({});
  QCOMPARE(back.minSeconds, 7);
  QCOMPARE(back.maxSeconds, 95);
  QCOMPARE(back.afterMaximum, 1);
  QCOMPARE(back.format, 1);
  QCOMPARE(back.trunkedTemplate, s.trunkedTemplate);
  QCOMPARE(back.playlists, false);
  QCOMPARE(back.bitrateMode, 2);
  QCOMPARE(back.bitrateMax, 12);
  QCOMPARE(back.vbrQuality, 6);
  QCOMPARE(back.flagCopyright, true);
  QCOMPARE(back.flagCrc, false);
  QCOMPARE(back.pcmBits, 3);
  QCOMPARE(back.stopLogHeld, false);
}

void TestRecordingWindow::formatPagesAndPlaceholders() {
  TfrmRecording w;
  RecordingSettings s;
  w.show(s, {}, "3.100", "1.3.7");
  QVERIFY(w.tabFormats->isTabEnabled(w.tabFormats->indexOf(w.tabEncoder)));
  QVERIFY(!w.tabFormats->isTabEnabled(w.tabFormats->indexOf(w.tabPCM)));
  // The rate label follows the format: 8 KB/s for the default MP3, 176 KB/s once index 2, the PCM
  // format, is chosen.
  QVERIFY(w.lblFormat->text().startsWith("Approx 8 KB/s"));
  w.cmbFormat->setCurrentIndex(2);
  QVERIFY(w.tabFormats->isTabEnabled(w.tabFormats->indexOf(w.tabPCM)));
  QVERIFY(w.lblFormat->text().startsWith("Approx 176 KB/s"));
  w.cmbFormat->setCurrentIndex(0);
  // The VBR options show only for bitrate mode 0.
  w.cmbBitrateMode->setCurrentIndex(0);
  QVERIFY(!w.grpVBR->isHidden());
  w.cmbBitrateMode->setCurrentIndex(1);
  QVERIFY(w.grpVBR->isHidden());
  // A placeholder goes to the template last edited.
  w.txtTrunkFile->setText("/rec/");
  // setText does not emit textEdited, so the signal is sent by hand to mark the trunked template
  // as the one last edited.
  Q_EMIT w.txtTrunkFile->textEdited("/rec/");
  // Item 4 of the list is %tgid%, which is appended to the trunked template while the conventional
  // one stays empty.
  Q_EMIT w.lstSubs->itemDoubleClicked(w.lstSubs->item(4));
  QCOMPARE(w.txtTrunkFile->text(), "/rec/%tgid%");
  QCOMPARE(w.txtConvFile->text(), "");
  // What happens at the maximum length is offered while there is one.
  w.txtRecordingLRMaxDuration->setTime(QTime(0, 0));
  QVERIFY(!w.cmbAfterStop->isEnabled() && !w.chkStopLog->isEnabled());
  w.txtRecordingLRMaxDuration->setTime(QTime(0, 2, 30));
  QVERIFY(w.cmbAfterStop->isEnabled() && w.chkStopLogHeld->isEnabled());
}

void TestRecordingWindow::quickRecordAndPlay() {
  QTemporaryDir dir;
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  RecordingSettings s = core.settings().recording();
  s.minSeconds = 0;
  s.quickTemplate = dir.path() + "/quick/take.%fmt%";
  core.settings().setRecording(s);
  core.recorder().setSourceFactory(
      [](const RecordingSettings&) { return std::make_unique<GeneratedSource>(); });
  RecordingControls& c = *w.recordingControls;
  QList<QUrl> opened;
  // openUrl is replaced so playing records the URL instead of launching a player.
  c.openUrl = [&opened](const QUrl& url) {
    opened << url;
    return true;
  };
  // Play Last stays disabled until a recording has been made.
  QVERIFY(!c.btnBarPlayLast->isEnabled());
  c.btnBarQuickRecord->trigger();
  // The status names the source and the format; the window's default format is mp3.
  QCOMPARE(c.lblStatusMisc->text(), "Record Status: Recording (Generated tone / mp3)");
  QVERIFY(c.btnBarQuickRecord->isChecked());
  QCOMPARE(c.btnBarQuickRecord->toolTip(), "Stop Recording");
  QTest::qWait(200);
  c.btnBarQuickRecord->trigger();
  QCOMPARE(c.lblStatusMisc->text(), "Record Status: Idle");
  QVERIFY(!c.btnBarQuickRecord->isChecked());
  QVERIFY(c.btnBarPlayLast->isEnabled());
  // Play Last's tooltip gives the last recording's file name.
  QCOMPARE(c.btnBarPlayLast->toolTip(), "Play Last Recording: take.mp3");
  c.btnBarPlayLast->trigger();
  QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.path() + "/quick/take.mp3")});
  // Play Selected follows the log line selected; what is not a recording is not opened.
  c.setSelectedAudio("Deleted");
  QVERIFY(!c.btnBarPlaySelected->isEnabled());
  c.setSelectedAudio(dir.path() + "/notes.txt");
  QVERIFY(c.btnBarPlaySelected->isEnabled());
  // The answer is queued before playSelected, whose failure shows a message that the prompter
  // records.
  prompter.answer(Prompter::Button::Ok);
  QVERIFY(!c.playSelected());
  QCOMPARE(prompter.texts(),
           QStringList{"There is no recording to play at " + dir.path() + "/notes.txt."});
  // Only the Play Last URL was opened.
  QCOMPARE(opened.size(), 1);
}

void TestRecordingWindow::withoutAudio() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  // Marking audio unavailable after the window exists still updates the status, the button and the
  // menu.
  w.core().recorder().setAudioAvailable(false);
  RecordingControls& c = *w.recordingControls;
  QCOMPARE(c.lblStatusMisc->text(), "Record Status: Audio functionality disabled");
  QVERIFY(!c.btnBarQuickRecord->isEnabled());
  QVERIFY(!c.mnuLoggingRecording->isEnabled());
}

QTEST_MAIN(TestRecordingWindow)
#include "tst_recordingwindow.moc"
