// vantor-cli import: programming made by other tools (memory files, lists of them, ".usd"
// files, and delimited text read through a mapping template) into a programming file.

#include "app/vantorcore.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "interchange/csvcommands.h"
#include "interchange/foreignimports.h"
#include "interchange/mappedtext.h"
#include "interchange/programmingcsv.h"
#include "model/codes.h"
#include "model/scannermodel.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// The --command-set option also picks the model before --into is loaded, as run shows.
void options(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("into"),
                    QStringLiteral("Add to this programming file's programming instead of "
                                   "starting empty."),
                    QStringLiteral("EXISTING.vtr")});
  parser.addOption({QStringLiteral("template"),
                    QStringLiteral("For a text file: the mapping template saved from File > "
                                   "Import > Mapped Text File, which says which column holds "
                                   "what."),
                    QStringLiteral("T")});
  parser.addOption({QStringLiteral("command-set"),
                    QStringLiteral("Import for command set 1 or 2 (default: the --into file's, "
                                   "else 1)."),
                    QStringLiteral("1|2")});
}

// The mapping a template gives a file, or why it gives none.
std::optional<QString> mappingOf(const QString& templatePath, const QStringList& lines,
                                 int commandSet, mappedtext::Mapping& how,
                                 mappedtext::Target& target) {
  // The template is read whole and decoded as UTF-8.
  QFile file(templatePath);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("Could not open ") + templatePath;
  QString error;
  const auto t = mappedtext::parseTemplate(QString::fromUtf8(file.readAll()), &error);
  if (!t)
    return templatePath + QStringLiteral(": ") + error;
  // These two field counts are used both to guess a missing system type and to check the template
  // against the chosen type.
  const int conventionalRows = int(mappedtext::destinationFields(true).size());
  const int trunkedRows = int(mappedtext::destinationFields(false).size());
  QString type = t->systemType;
  // An untyped template counts as conventional only when its row count equals the conventional
  // field count. For example, if the conventional list had 10 fields, a 10-row template with no
  // type would become CNV, and any other count would be refused below.
  if (type.isEmpty() && t->rows.size() == conventionalRows)
    type = QStringLiteral("CNV");
  if (type.isEmpty())
    return templatePath + QStringLiteral(": the template does not name the system type; save "
                                         "it again from the window");
  // The type must be one of the system type codes of the command set the import targets.
  if (!systemTypeCodes(commandSet).contains(type))
    return QStringLiteral("%1: system type %2 is not one of command set %3")
        .arg(templatePath, type)
        .arg(commandSet);
  // Whether the type was named or guessed, the template must map exactly as many fields as that
  // type's destination list has.
  const int rows = type == QLatin1String("CNV") ? conventionalRows : trunkedRows;
  if (t->rows.size() != rows)
    return QStringLiteral("%1: the template maps %2 fields where a %3 import has %4")
        .arg(templatePath)
        .arg(t->rows.size())
        .arg(type == QLatin1String("CNV") ? QStringLiteral("conventional")
                                          : QStringLiteral("trunked"))
        .arg(rows);
  // Each setting the template leaves out is filled in here. The delimiter is guessed from the
  // file's first line, and the two flags default to off.
  how.delimiter = t->delimiter.value_or(mappedtext::guessDelimiter(lines.value(0)));
  how.skipFirst = t->skipFirst.value_or(false);
  how.ignoreConsecutive = t->ignoreConsecutive.value_or(false);
  how.columns = mappedtext::templateColumns(*t);
  // Only the system type is set in target here; importMapped gets the rest from how.
  target.systemType = type;
  return std::nullopt;
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  if (args.size() != 2)
    return cliFailure(
        QStringLiteral("import takes a file to read and a programming file to write (try "
                       "--help)"));
  const QString in = args.at(0);
  VantorCore core(&prompter);
  // Stays 0 when --command-set is absent. In that case loadProgramming is asked for no conversion,
  // and the model keeps the --into file's set or the core's starting one.
  int commandSet = 0;
  if (parser.isSet(QStringLiteral("command-set"))) {
    commandSet = parser.value(QStringLiteral("command-set")).toInt();
    if (commandSet != 1 && commandSet != 2)
      return cliFailure(QStringLiteral("--command-set takes 1 or 2"));
    // The model is chosen before --into is loaded, so the loaded file is taken into the requested
    // set. Set 2 selects one model string and any other accepted value, which can only be 1,
    // selects the other.
    core.model().selectCommandSet(commandSet == 2 ? QStringLiteral("BCD996T")
                                                  : QStringLiteral("BCD396T"));
  }
  if (parser.isSet(QStringLiteral("into")))
    if (const auto error =
            loadProgramming(core, prompter, parser.value(QStringLiteral("into")), commandSet))
      return cliFailure(*error);

  ForeignImports& imports = core.foreignImports();
  // The suffix is compared in lower case, so "LIST.PFL" is read as a list.
  const QString suffix = QFileInfo(in).suffix().toLower();
  std::optional<ImportReport> report;
  if (suffix == QLatin1String("mem") || suffix == QLatin1String("m96")) {
    // The memory-file import takes a list of paths; here it is given just this one.
    report = imports.importMemFiles({in});
  } else if (suffix == QLatin1String("pfl")) {
    report = imports.importPFL(in);
  } else if (suffix == QLatin1String("usd")) {
    report = imports.importUSD(in);
  } else {
    // Any other suffix is read as text lines. If that read fails, the prompter holds the reason.
    const auto lines = imports.readTextFile(in);
    if (!lines)
      return cliFailure(prompter.lastError());
    // A template wins over the CSV check, so even a file starting with the program's CSV header is
    // read through the template when one is given.
    if (parser.isSet(QStringLiteral("template"))) {
      mappedtext::Mapping how;
      mappedtext::Target target;
      // The command set used is the model's, after --command-set and any --into load have been
      // applied.
      if (const auto error = mappingOf(parser.value(QStringLiteral("template")), *lines,
                                       core.model().commandSet, how, target))
        return cliFailure(*error);
      report = imports.importMapped(*lines, how, target).report;
    } else if (lines->value(0).trimmed() == programmingcsv::header()) {
      // The CSV is read again from its path rather than from the lines already in memory.
      report = core.csv().importFile(in);
    } else {
      return cliFailure(in +
                        QStringLiteral(" is no memory file (.mem, .m96), list (.pfl) or .usd file, "
                                       "nor the program's own CSV: give --template T to say which "
                                       "of its columns holds what"));
    }
  }
  // Every import path gives no report when the file cannot be used at all; in that case the
  // prompter holds the reason.
  if (!report)
    return cliFailure(prompter.lastError());
  return writeImported(core, prompter, args.at(1), *report);
}

} // namespace

// The false field keeps LINK out of usage.
CliCommand importCommand() {
  return {QStringLiteral("import"),
          QStringLiteral("FILE OUT.vtr"),
          QStringLiteral(
              "Read programming made by other tools into a new programming file (or, with "
              "--into, into a copy of an existing one): memory files (.mem, .m96), lists of "
              "them (.pfl), .usd files, the program's own CSV, and any delimited text with "
              "--template. Lines that cannot be read are skipped and listed; the exit status "
              "is then 1."),
          false,
          options,
          run};
}
