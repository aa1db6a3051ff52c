// Recording while the window is busy: a hit recording to MP3 (44100 Hz stereo) and to Ogg
// Vorbis from a paced generated source (blocks every 20 ms, as a sound card delivers them)
// while the GUI thread is kept busy in stretches of 250 ms without returning to its event
// loop. Reports the longest gap between two capture blocks and whether every captured frame
// reached the file. Options: --seconds N per format (default 5).

#include "base/debuglog.h"
#include "recording/generatedsource.h"
#include "recording/recorder.h"
#include "recording/recordingwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void keepBusy(int ms) {
  QElapsedTimer t;
  t.start();
  volatile double sink = 0;
  while (t.elapsed() < ms)
    for (int i = 0; i < 1000; ++i)
      sink = sink + i * 0.5;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
  const int seconds = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 5;
  QTextStream out(stdout);
  QTemporaryDir dir;
  int failures = 0;
  for (int format : {0, 1}) {
    DebugLog log;
    Recorder recorder(log);
    RecordingSettings settings;
    settings.recordHits = true;
    settings.format = format;
    settings.minSeconds = 0;
    settings.conventionalTemplate = dir.path() + QStringLiteral("/%system%.%fmt%");
    recorder.applySettings(settings);
    GeneratedSource* source = nullptr;
    recorder.setSourceFactory([&source](const RecordingSettings&) {
      auto made = std::make_unique<GeneratedSource>();
      source = made.get();
      return made;
    });
    QString file;
    QString error;
    if (!recorder.startHitRecording(&file, &error)) {
      out << "could not start: " << error << '\n';
      return 1;
    }
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < seconds * 1000) {
      keepBusy(250);
      app.processEvents();
    }
    const qint64 gapUs = source->longestGapUs();
    const qint64 delivered = source->framesDelivered();
    recorder.stopRecording();
    const RecordingWriter* writer = recorder.findChild<RecordingWriter*>();
    const qint64 written = writer ? writer->framesWritten() : -1;
    out << (format == 0 ? "mp3" : "ogg") << " 44100 Hz stereo, GUI busy 250 ms at a time: longest "
        << "gap between capture blocks " << QString::number(double(gapUs) / 1000, 'f', 1)
        << " ms (blocks every 20 ms); " << delivered << " frames captured, " << written
        << " written\n";
    if (written != delivered)
      ++failures;
  }
  return failures == 0 ? 0 : 1;
}
