// vantor-cli info: what a programming file holds.

#include "app/vantorcore.h"
#include "base/formats.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "files/storedump.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// --relational is read only inside the --dump branch, so on its own it is accepted and has no
// effect.
void addOptions(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("dump"), QStringLiteral("List every record field by field.")});
  parser.addOption({QStringLiteral("relational"),
                    QStringLiteral("With --dump: show references as the position of the record "
                                   "they name instead of raw indexes.")});
}

// The file is loaded with command set 0, so it is shown in its own set and not converted.
int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  if (args.size() != 1)
    return cliFailure(QStringLiteral("info takes one file (try --help)"));
  VantorCore core(&prompter);
  if (const auto error = loadProgramming(core, prompter, args.first(), 0))
    return cliFailure(*error);
  // The report goes to standard output, while failures take the cliFailure path.
  QTextStream out(stdout);
  const ProgrammingStore& s = core.store();
  const int set = core.model().commandSet;
  // Each count is the size of that record list in the loaded store; the command set is printed
  // both as a number and as a name.
  out << "command set: " << set << " (" << commandSetName(set) << ")\n"
      << "systems: " << s.systems.size() << '\n'
      << "groups: " << s.groups.size() << '\n'
      << "channels: " << s.channels.size() << '\n'
      << "trunks: " << s.trunks.size() << '\n'
      << "sites: " << s.sites.size() << '\n'
      << "trunk frequencies: " << s.trunkFrequencies.size() << '\n'
      << "talkgroups: " << s.talkgroups.size() << '\n'
      << "bandplans: " << s.bandplans.size() << '\n';
  if (parser.isSet(QStringLiteral("dump"))) {
    // Raw indexes are the default, and --relational switches the dump to positions.
    const DumpIndexes indexes =
        parser.isSet(QStringLiteral("relational")) ? DumpIndexes::Relational : DumpIndexes::Raw;
    for (const QString& line : dumpStore(s, indexes))
      out << line << '\n';
  }
  return 0;
}

} // namespace

// The false field keeps LINK out of usage.
CliCommand infoCommand() {
  return {QStringLiteral("info"),
          QStringLiteral("FILE"),
          QStringLiteral("Print the command set of a programming file and how many records of "
                         "each kind it holds."),
          false,
          addOptions,
          run};
}
