// vantor-cli monitor: connects, polls the scanner for receptions and prints every hit when
// it ends, until the time limit or Ctrl+C, then disconnects cleanly. With --log the summary
// and detail logs are kept in a folder as the desktop program's auto-save keeps them.

#include "app/vantorcore.h"
#include "base/csv.h"
#include "base/waituntil.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "monitor/knownhits.h"
#include "monitor/livemonitor.h"
#include "monitor/logautosave.h"
#include "recording/capturesource.h"
#include "recording/generatedsource.h"
#include "recording/recorder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <atomic>
#include <csignal>

namespace {

// Set only by the signal handler and read by the wait condition in run. It is atomic so the
// handler's write is seen by the polling loop. run clears it before installing the handler, so an
// earlier interrupt cannot end a new wait at once.
std::atomic<bool> interrupted{false};

// Installed for SIGINT and SIGTERM only while run waits. It just raises the flag; the stopping,
// closing and saving happen in run after the wait returns. It has C linkage because std::signal is
// given a plain C handler.
extern "C" void onInterrupt(int) {
  interrupted = true;
}

// Turns the known value sent with a hit into the last column. Any value other than Found or
// FoundTone prints "unknown".
QString classification(int known) {
  switch (known) {
  case KnownHits::Found:
    return QStringLiteral("known");
  case KnownHits::FoundTone:
    return QStringLiteral("tone-changed");
  default:
    return QStringLiteral("unknown");
  }
}

// Gives one row in the order of the CSV header that run prints: start, end, seconds, frequency or
// TGID, modulation, system, group, channel, known. The duration is in seconds with one decimal,
// for example 12345 ms gives "12.3".
QStringList fieldsOf(const TVTLogHit& hit, int known) {
  const QString when = QStringLiteral("yyyy-MM-dd hh:mm:ss");
  // A trunked hit shows its talkgroup id in the frequency column; any other hit shows its
  // frequency as scannerToDisplayFreq formats it.
  const QString what = hit.isTrunked() ? hit.Tgid : scannerToDisplayFreq(hit.Frequency);
  return {hit.Start.toString(when),
          hit.Last.toString(when),
          QString::number(double(hit.durationMs()) / 1000, 'f', 1),
          what,
          hit.Modulation,
          hit.SystemName.trimmed(),
          hit.GroupName.trimmed(),
          hit.ChannelName.trimmed(),
          classification(known)};
}

// The shared link options come first, then the monitor's own.
void addOptions(QCommandLineParser& parser) {
  addLinkOptions(parser);
  parser.addOption({QStringLiteral("seconds"),
                    QStringLiteral("Stop after N seconds (unless told, at Ctrl+C)."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("csv"), QStringLiteral("Print the hits as CSV with a header.")});
  parser.addOption({QStringLiteral("log"),
                    QStringLiteral("Keep the summary and detail logs in DIR, saved as the "
                                   "desktop program's auto-save does and once more at the end."),
                    QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("record"),
                    QStringLiteral("Record every hit as the recording options say (format, "
                                   "templates, minimum and maximum length).")});
  parser.addOption({QStringLiteral("audio-device"),
                    QStringLiteral("Record from the sound input NAME (see --list-audio-devices; "
                                   "\"Generated tone\" records a test tone)."),
                    QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("recordings"),
                    QStringLiteral("Record into DIR, a folder per system, group and channel, "
                                   "instead of where the recording options' templates say."),
                    QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("min-length"),
                    QStringLiteral("Delete recordings shorter than N seconds (0 keeps all; "
                                   "the recording options say 10 unless changed)."),
                    QStringLiteral("N")});
  parser.addOption(
      {QStringLiteral("list-audio-devices"), QStringLiteral("List the sound inputs and exit.")});
}

// The sound input the options name; an error when there is none to record from.
std::optional<QString> chooseInput(const QCommandLineParser& parser, Recorder& recorder) {
  // Empty when --audio-device was not given.
  const QString wanted = parser.value(QStringLiteral("audio-device"));
  // The generated tone is checked before any device is looked up, so it can record on a computer
  // with no sound input.
  if (wanted == GeneratedSource::inputName()) {
    recorder.setSourceFactory(
        [](const RecordingSettings&) { return std::make_unique<GeneratedSource>(); });
    return std::nullopt;
  }
  // With no capture device at all, --record fails even when no --audio-device was given.
  if (CaptureSource::deviceNames().isEmpty())
    return QStringLiteral("no sound input was found on this computer; --record needs one (see "
                          "--list-audio-devices)");
  // No name given: the recorder's source factory is left as it was.
  if (wanted.isEmpty())
    return std::nullopt;
  // Negative when no input has that name.
  const int device = CaptureSource::deviceNumber(wanted);
  if (device < 0)
    return QStringLiteral("there is no sound input named \"") + wanted +
           QStringLiteral("\" (see --list-audio-devices)");
  // The device number is captured by value, so the factory stays usable after this function
  // returns.
  recorder.setSourceFactory(
      [device](const RecordingSettings&) { return std::make_unique<CaptureSource>(device); });
  return std::nullopt;
}

// Order matters: the early device list, then the link options, then the argument checks, then the
// recording and log settings. The signals are connected before the scanner is, and the header is
// printed after it. The wait runs until the stop condition. Then come the monitor stop, the link
// close, the last log save and the lost-link check.
int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  using namespace std::chrono_literals;
  // Returns before a core is made, so listing needs no link options and opens no connection.
  if (parser.isSet(QStringLiteral("list-audio-devices"))) {
    QTextStream list(stdout);
    const QStringList inputs = CaptureSource::deviceNames();
    if (inputs.isEmpty())
      list << "no sound input was found on this computer" << Qt::endl;
    for (const QString& name : inputs)
      list << name << Qt::endl;
    // The test tone is listed whether or not any capture device was found.
    list << GeneratedSource::inputName() << " (a test tone)" << Qt::endl;
    return 0;
  }
  VantorCore core(&prompter);
  // A second prompter, given the relay password variable's name, answers the password questions of
  // applyLinkOptions.
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  if (!args.isEmpty())
    return cliFailure(QStringLiteral("monitor takes only the link options (try --help)"));
  // 0 means no time limit. Only a whole number above 0 is accepted: "0", "-5" and "abc" all fail.
  int seconds = 0;
  if (parser.isSet(QStringLiteral("seconds"))) {
    bool ok = false;
    seconds = parser.value(QStringLiteral("seconds")).toInt(&ok);
    if (!ok || seconds <= 0)
      return cliFailure(QStringLiteral("--seconds takes a whole number of seconds above 0"));
  }
  const bool csv = parser.isSet(QStringLiteral("csv"));
  const bool record = parser.isSet(QStringLiteral("record"));
  if (record) {
    if (const auto error = chooseInput(parser, core.recorder()))
      return cliFailure(*error);
    // Works on a copy of the saved recording settings and writes it back only once every check has
    // passed. An invalid --min-length therefore returns with the settings unchanged.
    RecordingSettings recording = core.settings().recording();
    if (parser.isSet(QStringLiteral("recordings"))) {
      // A relative DIR is made absolute against the current directory.
      const QString folder = QDir(parser.value(QStringLiteral("recordings"))).absolutePath();
      core.recorder().setRecordingsFolder(folder);
      // Both templates are cleared so they do not decide where recordings go, as --recordings
      // promises.
      recording.conventionalTemplate.clear();
      recording.trunkedTemplate.clear();
    }
    // Recording of hits is turned on whatever the saved settings say.
    recording.recordHits = true;
    if (parser.isSet(QStringLiteral("min-length"))) {
      bool ok = false;
      // 0 is allowed (it keeps all recordings); negative or non-numeric values fail.
      recording.minSeconds = parser.value(QStringLiteral("min-length")).toInt(&ok);
      if (!ok || recording.minSeconds < 0)
        return cliFailure(QStringLiteral("--min-length takes a whole number of seconds"));
    }
    core.settings().setRecording(recording);
  }
  const bool keepLogs = parser.isSet(QStringLiteral("log"));
  if (keepLogs) {
    // mkpath also succeeds when the folder is already there.
    const QString folder = QDir(parser.value(QStringLiteral("log"))).absolutePath();
    if (!QDir().mkpath(folder))
      return cliFailure(QStringLiteral("the log folder ") + folder +
                        QStringLiteral(" cannot be made"));
    // Logging, auto-save and overwrite are all turned on and pointed at the folder.
    LogSettings logs = core.settings().logs();
    logs.logging = true;
    logs.autoSave = true;
    logs.autoSaveOverwrite = true;
    logs.autoSaveFolder = folder;
    core.settings().setLogs(logs);
    // logPaths is called after setLogs, so it works with the new folder; its return value is not
    // used here. The daily timer is started by hand.
    core.logAutoSave().logPaths();
    core.logAutoSave().tmrDaily.start();
  }
  QTextStream out(stdout);
  QTextStream progress(stderr);
  // Problems go to stderr so that stdout holds only the hits.
  QObject::connect(&core.logAutoSave(), &LogAutoSave::problem,
                   [&progress](const QString& message) { progress << message << Qt::endl; });
  LiveMonitor& monitor = core.monitor();
  monitor.setAutoStart(true);
  // Maps a recording's first file name to the name it was renamed to. audioRenamed fills it, and
  // each printed hit reads it.
  QHash<QString, QString> renamed;
  QObject::connect(&core.recorder(), &Recorder::audioRenamed,
                   [&renamed](const QString& from, const QString& to) { renamed[from] = to; });
  // The lambda captures locals by reference. They stay alive because the monitor is stopped before
  // run returns.
  QObject::connect(&monitor, &LiveMonitor::hitLogged, [&](const TVTLogHit& hit, int known) {
    QStringList fields = fieldsOf(hit, known);
    // By now the recording has its final name (or "Deleted" when it was too short).
    if (record)
      fields << (hit.Recorded ? renamed.value(hit.AudioFile, hit.AudioFile) : QString());
    // csv::line builds the CSV row; plain mode joins the fields with two spaces and applies no
    // quoting.
    if (csv) {
      out << csv::line(fields) << Qt::endl;
    } else {
      out << fields.join(QStringLiteral("  ")) << Qt::endl;
    }
  });
  // Holds the reason the monitor stopped. It is used as the failure message when the link was
  // lost.
  QString stoppedWhy;
  QObject::connect(&monitor, &LiveMonitor::stopped, [&](const QString& why) { stoppedWhy = why; });
  // Any connection failure exits before polling starts or a header is printed.
  if (const auto error = connectForTransfer(core, prompter))
    return cliFailure(*error);
  // start is called only when polling has not already begun.
  if (!monitor.isPolling())
    monitor.start();
  // The audio column is added only with --record, matching the extra field each hit gets.
  if (csv)
    out << "start,end,seconds,frequency,modulation,system,group,channel,known"
        << (record ? ",audio" : "") << Qt::endl;
  // Recording failures go to stderr next to the log problems.
  QObject::connect(&core.recorder(), &Recorder::failed,
                   [&progress](const QString& message) { progress << message << Qt::endl; });
  interrupted = false;
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  // For example, --seconds 30 prints "monitoring for 30 s; Ctrl+C stops".
  progress << "monitoring" << (seconds > 0 ? QStringLiteral(" for %1 s").arg(seconds) : QString())
           << "; Ctrl+C stops" << Qt::endl;
  QElapsedTimer running;
  running.start();
  // Ends on an interrupt, a lost radio connection or the time limit. The timeout is one second
  // past the limit, for example 30 s gives 31000 ms, so the condition ends the wait first. Without
  // a limit the timeout is a year. qint64 keeps seconds * 1000 from overflowing an int above
  // 2147483 s.
  waitUntil(
      [&] {
        return interrupted || !core.link().radioConnected() ||
               (seconds > 0 && running.elapsed() >= qint64(seconds) * 1000);
      },
      seconds > 0 ? std::chrono::milliseconds(qint64(seconds) * 1000 + 1000) : 24h * 365);
  // Default handling is restored so a later Ctrl+C ends the process at once.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // Read before the link is closed, so only a loss during monitoring counts.
  const bool lost = !core.link().radioConnected();
  // The hit in progress is printed as far as it was seen.
  monitor.stop();
  // Allows up to 10 s for the link to close.
  closeScannerLink(core.link(), 10s);
  if (keepLogs) {
    // The final save comes after monitor.stop, so the last hit is in the logs; a failed save ends
    // with an error.
    if (!core.logAutoSave().saveNow())
      return cliFailure(QStringLiteral("the logs could not be saved"));
    progress << "logs: " << core.logAutoSave().summaryPath() << ", "
             << core.logAutoSave().detailPath() << Qt::endl;
  }
  // A lost link is a failure even though the logs were already saved.
  if (lost)
    return cliFailure(stoppedWhy.isEmpty() ? QStringLiteral("the link to the scanner was lost")
                                           : stoppedWhy);
  return 0;
}

} // namespace

CliCommand monitorCommand() {
  return {QStringLiteral("monitor"),
          QString(),
          QStringLiteral("Poll the scanner for receptions and print every hit when it ends (start "
                         "and end time, duration, frequency or TGID, modulation, system, group, "
                         "channel, known/tone-changed/unknown, and with --record its recording) "
                         "until --seconds or Ctrl+C."),
          true,
          addOptions,
          run};
}
