// vantor-cli upload: reads a programming file, connects, and writes all its systems (or
// those named) to the scanner, telling progress on standard error. Systems of the same
// name on the scanner are replaced; the write is confirmed first unless --yes is given.

#include "app/vantorcore.h"
#include "base/statusboard.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"
#include "transfer/upload.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// What the command line asked for; an empty systems list ticks every system the file holds.
struct UploadRequest {
  QStringList systems; // empty: all
  bool resetScanner = false;
  bool attenuation = false;
};

// Returns why the upload failed or was incomplete, or nothing.
std::optional<QString> uploadToScanner(VantorCore& core, const UploadRequest& request,
                                       TerminalPrompter& prompter, QTextStream& progress) {
  using namespace std::chrono_literals;
  ScannerLink& link = core.link();
  if (const auto error = connectForTransfer(core, prompter))
    return error;

  Uploader u(core.transfers());
  // Starts with every requested name, and choose strikes off each one the file has, so whatever
  // remains names systems the file lacks.
  QStringList missing = request.systems;
  bool confirmed = true;
  // Called by the uploader with the file's systems; returning false cancels. That happens when a
  // named system is absent, when nothing is ticked, or when the prompt is declined.
  u.choose = [&](SystemSelection& s) {
    QStringList chosen;
    for (SystemEntry& e : s.entries) {
      e.ticked = request.systems.isEmpty() || request.systems.contains(e.name);
      missing.removeAll(e.name);
      if (e.ticked)
        chosen << e.name;
    }
    s.resetScanner = request.resetScanner;
    s.overrideEnabled = request.attenuation;
    // The single --attenuation flag sets both the override switch and the attenuation value it
    // forces.
    s.overrideAttenuation = request.attenuation;
    if (!missing.isEmpty() || chosen.isEmpty())
      return false;
    const QString what =
        request.resetScanner
            ? QStringLiteral("Every system on the scanner is deleted first.")
            : QStringLiteral("Systems of the same name on the scanner are replaced.");
    // confirmed records a declined prompt, so the Cancelled case below can tell it apart from a
    // missing system.
    confirmed = prompter.confirm(QStringLiteral("Write ") + chosen.join(QStringLiteral(", ")) +
                                 QStringLiteral(" to the ") + core.model().name +
                                 QStringLiteral("? ") + what);
    return confirmed;
  };
  QObject::connect(&u, &Uploader::limitProblems, [&](const QList<LimitProblem>& problems) {
    for (const LimitProblem& p : problems)
      progress << p.system
               << (p.groupOrSite.isEmpty() ? QString() : QStringLiteral(" / ") + p.groupOrSite)
               << ": " << p.message << Qt::endl;
  });
  QString lastKind;
  QObject::connect(&u, &Uploader::busyText, [&](const QString& text) {
    // One line per stage: "Writing to scanner (Channel 40)..." says Channel once.
    const QString kind =
        text.section(QLatin1Char(' '), 0, 3).remove(QRegularExpression(QStringLiteral("\\d")));
    if (kind != lastKind)
      progress << text << Qt::endl;
    lastKind = kind;
  });
  int lastTenth = 0;
  QObject::connect(&core.status(), &StatusBoard::progressChanged, [&](int value, int maximum) {
    // Prints at most once per tenth of the total. With 500 records, value 50 gives tenth 1 and
    // prints, while values 51 to 99 stay at tenth 1 and print nothing.
    const int tenth = maximum > 0 ? value * 10 / maximum : 0;
    if (value > 0 && tenth > lastTenth)
      progress << value << " of " << maximum << " records" << Qt::endl;
    // A value of zero resets the tenth, so the next count starting from zero prints its tenths
    // again.
    lastTenth = value > 0 ? tenth : 0;
  });
  const Uploader::Result result = u.sendPrg();
  // The link is closed whatever the result, with a ten-second limit passed.
  closeScannerLink(link, 10s);
  switch (result) {
  case Uploader::Result::Written:
    progress << "wrote " << u.writtenSystems().size() << " systems to the scanner" << Qt::endl;
    return std::nullopt;
  case Uploader::Result::Cancelled:
    // Cancelled is explained by cause in order: missing names first, then a declined prompt, else
    // the uploader's own message.
    if (!missing.isEmpty())
      return QStringLiteral("the file has no system named ") + missing.join(QStringLiteral(", "));
    if (!confirmed)
      return QStringLiteral("the upload was not confirmed (--yes confirms it)");
    return u.message();
  // Every other result, partial writes included, returns the uploader's message, so run reports it
  // as a failure.
  case Uploader::Result::LimitErrors:
  case Uploader::Result::WrittenWithProblems:
  case Uploader::Result::NothingToSend:
  case Uploader::Result::Failed:
  case Uploader::Result::NotConnected:
  case Uploader::Result::Busy:
    break;
  }
  return u.message();
}

void addOptions(QCommandLineParser& parser) {
  addLinkOptions(parser);
  parser.addOption({QStringLiteral("systems"),
                    QStringLiteral("Only the systems named (all systems unless told)."),
                    QStringLiteral("NAME,...")});
  parser.addOption({QStringLiteral("reset-scanner"),
                    QStringLiteral("Delete every system on the scanner first (without it, only "
                                   "systems of the same name are replaced).")});
  parser.addOption({QStringLiteral("attenuation"),
                    QStringLiteral("Write every system, site and channel with attenuation on.")});
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  // A separate prompter answers only the relay password, from the variable kRelayPasswordVariable;
  // it is kept apart from the prompter the core asks.
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  const bool named = parser.isSet(QStringLiteral("systems"));
  const QString systems = parser.value(QStringLiteral("systems"));
  // --systems given with an empty value is refused rather than read as all systems.
  if (named && systems.isEmpty())
    return cliFailure(QStringLiteral("--systems takes NAME,..."));
  if (args.size() != 1)
    return cliFailure(
        QStringLiteral("upload takes one programming file and the link options (try --help)"));
  if (const auto error = loadProgramming(core, prompter, args.first(), 0))
    return cliFailure(*error);
  UploadRequest request;
  // Names are split on commas as written, with no trimming, so each must equal a system name
  // exactly.
  request.systems = named ? systems.split(QLatin1Char(',')) : QStringList();
  request.resetScanner = parser.isSet(QStringLiteral("reset-scanner"));
  request.attenuation = parser.isSet(QStringLiteral("attenuation"));
  QTextStream progress(stderr);
  if (const auto error = uploadToScanner(core, request, prompter, progress))
    return cliFailure(*error);
  return 0;
}

} // namespace

CliCommand uploadCommand() {
  return {QStringLiteral("upload"),
          QStringLiteral("FILE"),
          QStringLiteral("Write the systems of the programming file FILE (all, or those named) to "
                         "the scanner, replacing its systems of the same name, and tell progress "
                         "on standard error. Asks before writing unless --yes is given; exits "
                         "non-zero when anything could not be written."),
          true,
          addOptions,
          run};
}
