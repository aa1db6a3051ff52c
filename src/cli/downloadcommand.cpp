// vantor-cli download: connects, downloads all systems (or those named) and saves them to
// a programming file, telling progress on standard error.

#include "app/vantorcore.h"
#include "base/statusboard.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "files/nativefile.h"
#include "link/commandqueue.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "transfer/download.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Returns why the download failed, or nothing.
std::optional<QString> downloadToFile(VantorCore& core, const QString& path,
                                      const QStringList& systems, const TerminalPrompter& prompter,
                                      QTextStream& progress) {
  using namespace std::chrono_literals;
  ScannerLink& link = core.link();
  // Opening the link, waiting for the scanner and stopping the battery polling all happen in
  // connectForTransfer; its reason is passed up as it is.
  if (const auto error = connectForTransfer(core, prompter))
    return error;

  Downloader d(core.transfers());
  // missing starts as every requested name, and each system the scanner lists is removed from it.
  // For example, asking for A and Z from a scanner holding A and B ticks A only and leaves Z in
  // missing.
  QStringList missing = systems;
  d.choose = [&](SystemSelection& s) {
    for (SystemEntry& e : s.entries) {
      e.ticked = systems.isEmpty() || systems.contains(e.name);
      missing.removeAll(e.name);
    }
    // Returns true only when every requested name was found. When it is false and the download
    // ends Cancelled, the names still missing become the error below.
    return missing.isEmpty();
  };
  // Systems are counted while their records are fetched, not while they are listed.
  bool fetching = false;
  // Any busy text other than the fetching phase clears the flag, so progress ticks that arrive
  // while systems are only being listed print nothing.
  QObject::connect(&d, &Downloader::busyText, [&](const QString& text) {
    fetching = text == QLatin1String("Fetching programming from scanner...");
    progress << text << Qt::endl;
  });
  int lastShown = -1;
  QObject::connect(&core.status(), &StatusBoard::progressChanged, [&](int value, int maximum) {
    // Ticks of 0 and repeats are dropped. For example, ticks 1, 1 and 2 out of 5 print "system 1
    // of 5" and then "system 2 of 5".
    if (fetching && value > 0 && value != lastShown) {
      lastShown = value;
      progress << "system " << value << " of " << maximum << Qt::endl;
    }
  });
  const Downloader::Result result = d.dnldPrg();
  fetching = false; // the file's own progress is not the download's
  // Programming mode is left before the link closes.
  closeScannerLink(link, 10s);
  switch (result) {
  case Downloader::Result::Fetched:
    break;
  case Downloader::Result::Empty:
    return d.message();
  case Downloader::Result::Cancelled:
    if (!missing.isEmpty())
      return QStringLiteral("the scanner has no system named ") +
             missing.join(QStringLiteral(", "));
    return d.message();
  case Downloader::Result::Failed:
  case Downloader::Result::NotConnected:
  case Downloader::Result::Busy:
    return d.message();
  }
  // Only the Fetched case reaches here, because every other case has returned. The file is written
  // in the model's command set.
  if (!core.nativeFile().writeVtr(path, core.model().commandSet))
    return QStringLiteral("cannot write ") + path;
  progress << "saved " << core.store().systems.size() << " systems to " << path << Qt::endl;
  return std::nullopt;
}

void addOptions(QCommandLineParser& parser) {
  addLinkOptions(parser);
  parser.addOption({QStringLiteral("systems"),
                    QStringLiteral("Only the systems named (all systems unless told)."),
                    QStringLiteral("NAME,...")});
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  // The relay password is read through its own prompter, which knows only the relay variable, so
  // it never picks up the file password variable.
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  // Link options are applied before the other arguments are checked, so a bad link option is the
  // error reported first.
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  const bool named = parser.isSet(QStringLiteral("systems"));
  const QString systems = parser.value(QStringLiteral("systems"));
  // "--systems=" with nothing after it is refused here, rather than quietly meaning all systems.
  if (named && systems.isEmpty())
    return cliFailure(QStringLiteral("--systems takes NAME,..."));
  if (args.size() != 1)
    return cliFailure(
        QStringLiteral("download takes one output file and the link options (try --help)"));
  QTextStream progress(stderr);
  // Names are split on commas as written, with no trimming, and compared exactly with the
  // scanner's system names.
  const QStringList names = named ? systems.split(QLatin1Char(',')) : QStringList();
  if (const auto error = downloadToFile(core, args.first(), names, prompter, progress))
    return cliFailure(*error);
  return 0;
}

} // namespace

// The true field adds LINK after the command in usage.
CliCommand downloadCommand() {
  return {QStringLiteral("download"),
          QStringLiteral("OUT"),
          QStringLiteral("Read the scanner's programming (all systems, or those named) and save "
                         "it to OUT, telling progress on standard error."),
          true,
          addOptions,
          run};
}
