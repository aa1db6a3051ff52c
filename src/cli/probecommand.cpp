// vantor-cli probe: connects, prints the scanner's model, firmware and command set, and
// disconnects.

#include "app/vantorcore.h"
#include "base/formats.h"
#include "base/waituntil.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/linkoptions.h"
#include "cli/terminalprompter.h"
#include "link/commandqueue.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(parser, core, passwords))
    return cliFailure(*error);
  if (!args.isEmpty())
    return cliFailure(QStringLiteral("probe takes only the link options (try --help)"));
  ScannerLink& link = core.link();
  if (!link.connectScanner())
    return cliFailure(prompter.lastError().isEmpty()
                          ? QStringLiteral("the relay server refused the log-in")
                          : prompter.lastError());
  // The scanner counts as there once it has answered MDL; the firmware follows. Four
  // re-sends at most before the link gives up by itself.
  const ScannerModel& model = core.model();
  const bool answered = waitUntil(
      [&] { return (link.radioConnected() && !model.firmware.isEmpty()) || !link.isOpen(); },
      std::chrono::seconds(30));
  // The connect sequence enters and leaves programming mode: let it finish, so the
  // scanner is not left in programming mode.
  const bool connected = closeScannerLink(link, std::chrono::seconds(10)) && answered;
  if (!connected)
    return cliFailure(noAnswer(prompter));
  QTextStream out(stdout);
  out << "model: " << model.name << '\n'
      << "firmware: " << model.firmware << '\n'
      << "command set: " << commandSetName(model.commandSet) << '\n';
  return 0;
}

} // namespace

CliCommand probeCommand() {
  return {QStringLiteral("probe"),
          QString(),
          QStringLiteral("Connect to the scanner, print its model, firmware and command set, "
                         "and disconnect."),
          true,
          addLinkOptions,
          run};
}
