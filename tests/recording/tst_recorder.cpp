// Recording hits and quick recordings with generated audio: a private temporary file for
// each recording, the move to the template's name (a taken name numbered, never replaced),
// the playlists, the minimum length, a start that fails, quick recordings that keep hits
// out, no audio at all, what may be played, and the options' meaning.

#include "base/debuglog.h"
#include "files/settings.h"
#include "recording/generatedsource.h"
#include "recording/playback.h"
#include "recording/recorder.h"
#include "recording/recordingoptions.h"
#include "recording/recordingwriter.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A recorder that writes WAV with no minimum length to a temporary folder, fed by a generated tone
// and timed by a clock the test moves by hand; log is declared before recorder so it exists when
// the Recorder is built with it.
struct Rig {
  Rig() {
    log.setEnabled(true);
    settings.recordHits = true;
    settings.format = 2; // WAV: quick to write and to read back
    settings.minSeconds = 0;
    // The folder placeholders take the hit's cleaned names, so a system with a slash lands in a
    // hyphenated folder.
    settings.conventionalTemplate = dir.path() + "/%system%/%group%/%channel%_%freq%.%fmt%";
    settings.quickTemplate = dir.path() + "/quick/take.%fmt%";
    recorder.applySettings(settings);
    recorder.setRecordingsFolder(dir.path());
    recorder.setSourceFactory(
        [](const RecordingSettings&) { return std::make_unique<GeneratedSource>(); });
    // The recorder reads the time through now, so moving clock sets a recording's length without
    // waiting that long.
    recorder.now = [this] { return clock; };
  }
  // Returns an empty name when the start fails, after warning with the reason.
  QString startHit() {
    QString file;
    QString error;
    if (!recorder.startHitRecording(&file, &error))
      qWarning("start: %s", qPrintable(error));
    return file;
  }
  // The slash and colon in these names check that names are cleaned before they become folders.
  static RecordingSubject fire() {
    RecordingSubject s;
    s.system = "Fire/EMS";
    s.group = "Disp: North";
    s.channel = "Main";
    s.frequency = "154.5000";
    s.modulation = "NFM";
    return s;
  }
  // Keeps each log line from its first " - " on, so "stamp - REC: a - b" becomes "REC: a - b" and
  // tests can match messages without the prefix.
  QStringList logged() const {
    QStringList out;
    for (const QString& line : log.lines())
      out << line.section(" - ", 1);
    return out;
  }
  QTemporaryDir dir;
  DebugLog log;
  RecordingSettings settings;
  Recorder recorder{log};
  QDateTime clock{QDate(2026, 12, 13), QTime(10, 0)};
};

// QFileInfo gives 0 for a missing file, so a size check also fails when the file is absent.
qint64 fileSize(const QString& path) {
  return QFileInfo(path).size();
}

} // namespace

class TestRecorder : public QObject {
  Q_OBJECT
private slots:
  void hitRecordingIsNamedAndListed();
  void shortRecordingIsDeleted();
  void failedStartLeavesNothing();
  void quickRecordingKeepsHitsOut();
  void withoutAudio();
  void playable_data();
  void playable();
  void optionsMeaning();
};

void TestRecorder::hitRecordingIsNamedAndListed() {
  Rig rig;
  // audioRenamed carries the temporary name and then the final one, or "Deleted" when the
  // recording was dropped.
  QSignalSpy renamed(&rig.recorder, &Recorder::audioRenamed);
  const QString first = rig.startHit();
  QVERIFY(rig.recorder.isRecording());
  QVERIFY(rig.recorder.statusText().startsWith("Record Status: Recording (Generated tone / wav)"));
  // A file of its own, in a folder of the program's own under the temporary folder.
  QVERIFY(first.startsWith(QDir::tempPath() + "/vantor-recording-"));
  // The wait lets the event loop run so the generated source delivers audio into the file.
  QTest::qWait(300);
  // Thirty seconds on the clock is the recording's length as the recorder sees it.
  rig.clock = rig.clock.addSecs(30);
  // Finishing moves the temporary file to the name built from the template and the subject, so the
  // temporary file must be gone afterwards.
  rig.recorder.finishHitRecording(Rig::fire(), first);
  const QString root = rig.dir.path();
  const QString final = root + "/Fire-EMS/Disp North/Main_154.5000.wav";
  QCOMPARE(renamed.size(), 1);
  QCOMPARE(renamed[0], (QVariantList{first, final}));
  QVERIFY(!QFileInfo::exists(first));
  QVERIFY(fileSize(final) > 44);
  QCOMPARE(rig.recorder.currentFile(), final);
  // The next hit on it: a file of its own, the first one kept as it was.
  const qint64 firstSize = fileSize(final);
  // Each start gets a new temporary file, and because the final name is taken the move adds "_1"
  // instead of replacing the first recording.
  const QString second = rig.startHit();
  QVERIFY(second != first);
  QTest::qWait(100);
  rig.recorder.finishHitRecording(Rig::fire(), second);
  QCOMPARE(renamed[1][1].toString(), root + "/Fire-EMS/Disp North/Main_154.5000_1.wav");
  QCOMPARE(fileSize(final), firstSize);
  // Both playlists gained a line for each.
  for (const QString& list : {root + "/Fire-EMS.m3u", root + "/Fire-EMS/Disp North.m3u"}) {
    QFile f(list);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(list));
    QCOMPARE(f.readAll().count('\n'), 2);
  }
}

void TestRecorder::shortRecordingIsDeleted() {
  Rig rig;
  // A ten-second minimum against seven seconds on the clock: 7 < 10, so the recording is deleted
  // rather than moved.
  rig.settings.minSeconds = 10;
  rig.recorder.applySettings(rig.settings);
  QSignalSpy renamed(&rig.recorder, &Recorder::audioRenamed);
  QSignalSpy last(&rig.recorder, &Recorder::lastRecordingChanged);
  const QString file = rig.startHit();
  rig.clock = rig.clock.addSecs(7);
  rig.recorder.finishHitRecording(Rig::fire(), file);
  QVERIFY(!QFileInfo::exists(file));
  QCOMPARE(renamed.size(), 1);
  QCOMPARE(renamed[0], (QVariantList{file, "Deleted"}));
  // For a dropped recording the last-recording signal carries "(Deleted)" and false.
  QCOMPARE(last.last(), (QVariantList{"(Deleted)", false}));
  QVERIFY(rig.logged().contains("REC: Deleted short recording (" + file + ")"));
  // Nothing is left in the recordings folder, not even the template's folders, since a deleted
  // recording is never moved there.
  QVERIFY(
      QDir(rig.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestRecorder::failedStartLeavesNothing() {
  Rig rig;
  QString error;
  // A file that cannot be created fails the start with a reason and leaves the recorder idle.
  QVERIFY(!rig.recorder.audioOpen(rig.dir.path() + "/no/such/folder/x.wav", &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!rig.recorder.isRecording());
  QCOMPARE(rig.recorder.statusText(), "Record Status: Idle");
  // No input at all is a failed start too, with its reason.
  rig.recorder.setSourceFactory([](const RecordingSettings&) { return nullptr; });
  QString file;
  QVERIFY(!rig.recorder.startHitRecording(&file, &error));
  QCOMPARE(error, "No sound input is set up.");
  QVERIFY(!rig.recorder.isRecording());
  QVERIFY(rig.logged().contains("REC: Could not start recording! (No sound input is set up.)"));
}

void TestRecorder::quickRecordingKeepsHitsOut() {
  Rig rig;
  // quickRecord toggles: it returns true when it starts a recording and false when it stops one or
  // cannot start.
  QVERIFY(rig.recorder.quickRecord());
  QVERIFY(rig.recorder.isQuickRecording());
  QString file;
  QString error;
  QVERIFY(!rig.recorder.startHitRecording(&file, &error));
  // Declining a hit during a quick recording is not a failure, so no reason is given.
  QVERIFY(error.isEmpty());
  // The end of a hit leaves the quick recording running.
  rig.recorder.finishHitRecording(Rig::fire(), QString());
  QVERIFY(rig.recorder.isRecording());
  QTest::qWait(100);
  QVERIFY(!rig.recorder.quickRecord());
  QVERIFY(!rig.recorder.isRecording());
  QVERIFY(fileSize(rig.dir.path() + "/quick/take.wav") > 44);
  // A second quick recording does not replace the first.
  QVERIFY(rig.recorder.quickRecord());
  // Started and stopped at once, the second take still gets its own numbered file beside the
  // first.
  QVERIFY(!rig.recorder.quickRecord());
  QVERIFY(QFileInfo::exists(rig.dir.path() + "/quick/take_1.wav"));
}

void TestRecorder::withoutAudio() {
  Rig rig;
  // With audio marked unavailable both kinds of start are refused, and a refused hit start gives
  // no error text.
  rig.recorder.setAudioAvailable(false);
  QCOMPARE(rig.recorder.statusText(), "Record Status: Audio functionality disabled");
  QVERIFY(!rig.recorder.quickRecord());
  QString file;
  QString error;
  QVERIFY(!rig.recorder.startHitRecording(&file, &error));
  QVERIFY(error.isEmpty());
}

// Only existing mp3, ogg and wav files count, whatever the case of the extension; "Deleted" is the
// name a dropped recording leaves.
void TestRecorder::playable_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("playable");
  QTest::newRow("mp3") << "a.mp3" << true;
  QTest::newRow("ogg, capitals") << "b.OGG" << true;
  QTest::newRow("wav") << "c.wav" << true;
  QTest::newRow("other type") << "d.txt" << false;
  QTest::newRow("not there") << "missing.mp3" << false;
  QTest::newRow("deleted") << "Deleted" << false;
}

void TestRecorder::playable() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  for (const char* f : {"a.mp3", "b.OGG", "c.wav", "d.txt"})
    QFile(dir.filePath(f)).open(QIODevice::WriteOnly);
  // "Deleted" is passed bare, as the recorder reports it, not as a path in the folder.
  const QString path = name == "Deleted" ? name : dir.filePath(name);
  const std::optional<QUrl> url = playableRecording(path);
  QTEST(url.has_value(), "playable");
  if (url)
    QCOMPARE(*url, QUrl::fromLocalFile(path));
}

// Settings hold indices that these functions turn into values: by default 44100 Hz stereo and a
// constant 64 kbps MP3, which is 64 / 8 = 8 KB/s.
void TestRecorder::optionsMeaning() {
  namespace ro = recordingoptions;
  RecordingSettings defaults;
  const AudioFormat capture = ro::captureFormat(defaults);
  QCOMPARE(capture.sampleRate, 44100);
  QCOMPARE(capture.channels, 2); // dual channel
  const EncoderOptions mp3 = ro::encoderOptions(defaults);
  QCOMPARE(int(mp3.bitrateMode), int(EncoderOptions::BitrateMode::Constant));
  QCOMPARE(mp3.bitrateKbps, 64);
  QCOMPARE(ro::kilobytesPerSecond(defaults), 8);
  RecordingSettings wav;
  wav.format = 2;
  wav.pcmMode = 0;
  // pcmMode 0, rate index 3 and pcmBits 0 give 22050 Hz mono 8-bit, 22050 bytes a second, reported
  // as 22 KB/s.
  wav.pcmSampleRate = 3;
  wav.pcmBits = 0;
  const AudioFormat pcm = ro::captureFormat(wav);
  QCOMPARE(pcm.sampleRate, 22050);
  QCOMPARE(pcm.channels, 1);
  QCOMPARE(pcm.bitsPerSample, 8);
  QCOMPARE(ro::kilobytesPerSecond(wav), 22);
  RecordingSettings average;
  average.bitrateMode = 2;
  // Bitrate index 11 means 128 kbps, and mode 2 means an average bitrate.
  average.bitrate = 11;
  QCOMPARE(int(ro::encoderOptions(average).bitrateMode), int(EncoderOptions::BitrateMode::Average));
  QCOMPARE(ro::encoderOptions(average).bitrateKbps, 128);
  // Empty templates are the defaults under the recordings folder.
  QCOMPARE(ro::quickTemplate(defaults, "/r"), "/r/quickrecord/%time%_%date%.%fmt%");
}

QTEST_GUILESS_MAIN(TestRecorder)
#include "tst_recorder.moc"
