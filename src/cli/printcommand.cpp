// vantor-cli export-html and cheat-sheet: a programming file's groups as an HTML page, and
// its quick-key cheat sheet as a PDF.

#include "app/vantorcore.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "interchange/cheatsheet.h"
#include "interchange/gridhtml.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "vantorversion.h"

#include <QCommandLineParser>

namespace {

// The name is compared case-insensitively after trimming both sides.
void htmlOptions(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("group"),
                    QStringLiteral("Only the groups of this name (every group without it)."),
                    QStringLiteral("NAME")});
}

void noOptions(QCommandLineParser&) {}

// Needs exactly two arguments: the programming file to read and the HTML file to write.
int exportHtml(const QCommandLineParser& parser, const QStringList& args,
               TerminalPrompter& prompter) {
  if (args.size() != 2)
    return cliFailure(QStringLiteral("export-html takes a programming file and an HTML file "
                                     "(try --help)"));
  VantorCore core(&prompter);
  // Command set 0 reads the file in its own command set.
  if (const auto error = loadProgramming(core, prompter, args.at(0), 0))
    return cliFailure(*error);
  ProgrammingStore& store = core.store();
  const bool oneName = parser.isSet(QStringLiteral("group"));
  const QString wanted = parser.value(QStringLiteral("group")).trimmed();
  QList<gridhtml::Table> tables;
  // Walks by index because groupTable takes the store and a group's position in it.
  for (int p = 0; p < store.groups.size(); ++p) {
    const TVTGroup& g = store.groups[p];
    const int sp = store.findSystem(g.SystemIndex);
    // Skips deleted groups, groups whose system cannot be found (findSystem gives a negative
    // value) and groups of deleted systems.
    if (g.Delete || sp < 0 || store.systems[sp].Delete)
      continue;
    // For example, --group " Fire " matches a group named "fire ".
    if (oneName && g.Name.trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
      continue;
    tables << gridhtml::groupTable(store, core.model().capabilities(), p);
  }
  // The message tells a filter that matched nothing apart from a file with no usable groups.
  if (tables.isEmpty())
    return cliFailure(oneName
                          ? QStringLiteral("no group is named \"") + wanted + QStringLiteral("\"")
                          : QStringLiteral("the programming has no groups"));
  QString error;
  // The page is titled "Vantor " followed by the version; save fills error when writing fails.
  if (!gridhtml::save(
          args.at(1),
          gridhtml::page(QStringLiteral("Vantor ") + QLatin1String(kVantorVersion), tables),
          &error))
    return cliFailure(error);
  return 0;
}

// Takes no options; the parser is not used.
int cheatSheet(const QCommandLineParser&, const QStringList& args, TerminalPrompter& prompter) {
  if (args.size() != 2)
    return cliFailure(QStringLiteral("cheat-sheet takes a programming file and a PDF file (try "
                                     "--help)"));
  VantorCore core(&prompter);
  if (const auto error = loadProgramming(core, prompter, args.at(0), 0))
    return cliFailure(*error);
  QString error;
  // The cheat sheet is built over the loaded store and written as a PDF in one step; save errors
  // come back through error.
  if (!CheatSheet(core.store()).writePdf(args.at(1), &error))
    return cliFailure(error);
  return 0;
}

} // namespace

CliCommand exportHtmlCommand() {
  return {QStringLiteral("export-html"),
          QStringLiteral("FILE.vtr OUT.html"),
          QStringLiteral("Write the groups of a programming file (or, with --group, those of one "
                         "name) as an HTML page: one table per group with the columns the "
                         "programming page shows."),
          false,
          htmlOptions,
          exportHtml};
}

CliCommand cheatSheetCommand() {
  return {QStringLiteral("cheat-sheet"),
          QStringLiteral("FILE.vtr OUT.pdf"),
          QStringLiteral("Write the quick-key cheat sheet of a programming file as a PDF: every "
                         "system's quick key and its groups' keys 0 to 9, three systems to a "
                         "row."),
          false,
          noOptions,
          cheatSheet};
}
