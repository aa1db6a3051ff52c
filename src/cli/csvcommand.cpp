// vantor-cli export-csv and import-csv: the program's own CSV of conventional programming.

#include "app/vantorcore.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "interchange/csvcommands.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// export-csv adds no options of its own; it still gets the --help and --yes options that every
// command has.
void noOptions(QCommandLineParser&) {}

void importOptions(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("into"),
                    QStringLiteral("Add the file's programming to this programming file's instead "
                                   "of starting empty."),
                    QStringLiteral("EXISTING.vtr")});
}

// The argument order is the programming file first, then the CSV. Loading with command set 0 asks
// for no conversion.
int exportCsv(const QCommandLineParser&, const QStringList& args, TerminalPrompter& prompter) {
  if (args.size() != 2)
    return cliFailure(QStringLiteral("export-csv takes a programming file and a CSV file (try "
                                     "--help)"));
  VantorCore core(&prompter);
  if (const auto error = loadProgramming(core, prompter, args.at(0), 0))
    return cliFailure(*error);
  // On failure the only reason given is whatever the prompter recorded last.
  if (!core.csv().exportFile(args.at(1)))
    return cliFailure(prompter.lastError());
  return 0;
}

int importCsv(const QCommandLineParser& parser, const QStringList& args,
              TerminalPrompter& prompter) {
  if (args.size() != 2)
    return cliFailure(QStringLiteral("import-csv takes a CSV file and a programming file (try "
                                     "--help)"));
  VantorCore core(&prompter);
  // Without --into the core keeps its starting programming. With --into the existing file is
  // loaded first, and the CSV's records are added to it before everything is written to the second
  // argument.
  if (parser.isSet(QStringLiteral("into")))
    if (const auto error = loadProgramming(core, prompter, parser.value(QStringLiteral("into")), 0))
      return cliFailure(*error);
  // No report means the CSV could not be read at all. Lines that were skipped are carried in the
  // report instead, and by the command's description they make the exit status 1.
  const auto report = core.csv().importFile(args.at(0));
  if (!report)
    return cliFailure(prompter.lastError());
  return writeImported(core, prompter, args.at(1), *report);
}

} // namespace

// The false field keeps LINK out of usage, since the command only works with files.
CliCommand exportCsvCommand() {
  return {QStringLiteral("export-csv"),
          QStringLiteral("FILE.vtr OUT.csv"),
          QStringLiteral("Write the conventional channels of a programming file, with their "
                         "systems and groups, to the program's own CSV."),
          false,
          noOptions,
          exportCsv};
}

// writeImported turns the report into the exit status, and the --into file itself is only read.
CliCommand importCsvCommand() {
  return {QStringLiteral("import-csv"),
          QStringLiteral("IN.csv FILE.vtr"),
          QStringLiteral("Read the program's own CSV into a new programming file (or, with "
                         "--into, into a copy of an existing one). Lines that cannot be read "
                         "are skipped and listed; the exit status is then 1."),
          false,
          importOptions,
          importCsv};
}
