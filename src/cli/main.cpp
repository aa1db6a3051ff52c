// vantor-cli: Vantor's operations without a window. Each command parses its own options,
// has its own --help, and reports a failure as one line on standard error.

#include "base/formats.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/terminalprompter.h"
#include "vantorversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

namespace {

// The list is built once, on the first call. Its order is the order usage prints, and findCommand
// hands out pointers into it that stay valid for the rest of the run.
const QList<CliCommand>& commands() {
  static const QList<CliCommand> all{infoCommand(),      convertCommand(),   probeCommand(),
                                     settingsCommand(),  downloadCommand(),  uploadCommand(),
                                     monitorCommand(),   exportCsvCommand(), importCsvCommand(),
                                     importCommand(),    rrImportCommand(),  exportHtmlCommand(),
                                     cheatSheetCommand()};
  return all;
}

// This text is added at the end of usage, after the command list.
const char* const kPasswordsAndLinks = R"text(
LINK, for every command that talks to a scanner:
  --serial DEVICE [--baud N]      a serial port (also a USB serial adaptor); N is one of
                                  4800, 9600, 19200, 57600, 115200 (the default)
  --relay HOST:PORT --user NAME   a relay server; its password comes from the environment
                                  variable VANTOR_RELAY_PASSWORD or a prompt without echo

Passwords of encrypted files come from the environment variable VANTOR_FILE_PASSWORD
or, on a terminal, from a prompt that does not echo. Never from the command line.

Options:
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.
)text";

// text in lines of at most 88 columns, each indented by indent spaces.
QString wrapped(const QString& text, int indent) {
  // Words are packed greedily. For indent 6, a line of 80 characters and a next word of 5,
  // 6+80+1+5 = 92 > 88, so the word starts a new line. A single word wider than the limit still
  // gets a line of its own, unbroken.
  const QString margin(indent, QLatin1Char(' '));
  QString out;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && indent + line.size() + 1 + word.size() > 88) {
      out += margin + line + QLatin1Char('\n');
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  // The last, partly filled line is added here; empty text gives an empty result.
  return line.isEmpty() ? out : out + margin + line + QLatin1Char('\n');
}

// A command's own help: its usage line, what it does and its options.
QString commandHelp(const CliCommand& command, const QCommandLineParser& parser) {
  QString text = QStringLiteral("Usage: vantor-cli ") + command.name + QStringLiteral(" [options]");
  if (!command.arguments.isEmpty())
    text += QLatin1Char(' ') + command.arguments;
  text += QStringLiteral("\n\n");
  // Each paragraph of the description is wrapped on its own at column 0, so its line breaks are
  // kept.
  for (const QString& paragraph : command.description.split(QLatin1Char('\n')))
    text += wrapped(paragraph, 0);
  // Qt's own text for the options; its usage line and argument list name the program by
  // its path and the command as an argument, so they are left out.
  const QString qtHelp = parser.helpText();
  // Only Qt's text from "Options:" up to "Arguments:" is kept. When "Arguments:" is missing or
  // comes earlier, the length -1 keeps everything to the end.
  const qsizetype options = qtHelp.indexOf(QStringLiteral("Options:"));
  const qsizetype arguments = qtHelp.indexOf(QStringLiteral("Arguments:"));
  if (options >= 0)
    text += QLatin1Char('\n') +
            qtHelp.mid(options, arguments > options ? arguments - options : -1).trimmed() +
            QLatin1Char('\n');
  return text;
}

// Each command shows only the first paragraph of its description. Commands that talk to a scanner
// are marked with LINK, which the closing text explains.
QString usage() {
  QString text = QStringLiteral("Usage: vantor-cli [--help] [--version] <command> [arguments]\n\n"
                                "Vantor's programming operations without a window.\n\n"
                                "Commands:\n");
  for (const CliCommand& c : commands()) {
    text += QStringLiteral("  ") + c.name;
    if (!c.arguments.isEmpty())
      text += QLatin1Char(' ') + c.arguments;
    if (c.talksToScanner)
      text += QStringLiteral(" LINK");
    text += QLatin1Char('\n') + wrapped(c.description.section(QLatin1Char('\n'), 0, 0), 6);
  }
  text += QStringLiteral("\n\"vantor-cli COMMAND --help\" lists a command's options.\n");
  return text + QLatin1String(kPasswordsAndLinks);
}

// The names are searched in order and the first match wins; no match gives a null pointer.
const CliCommand* findCommand(const QString& name) {
  for (const CliCommand& c : commands())
    if (c.name == name)
      return &c;
  return nullptr;
}

// Every command gets a fresh parser. --help and --yes come first, then the command's own options,
// so every command accepts those two.
int runCommand(const CliCommand& command, const QStringList& rest) {
  QCommandLineParser parser;
  parser.setApplicationDescription(command.description);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  parser.addOption(help);
  parser.addOption({QStringLiteral("yes"),
                    QStringLiteral("Answer yes to the program's questions (such as flattening "
                                   "sites); without it they take the cautious answer.")});
  if (command.addOptions)
    command.addOptions(parser);
  // The command's name is declared as the first positional argument. The parser is given the
  // program name, the command name and the rest, so positional 0 is always the command, and run
  // gets the arguments after it.
  parser.addPositionalArgument(command.name, QStringLiteral("The command."),
                               command.name + (command.arguments.isEmpty()
                                                   ? QString()
                                                   : QLatin1Char(' ') + command.arguments));
  // Parse errors, such as an unknown option or a missing value, fail before any prompter exists. A
  // global flag like --version placed after the command is unknown to this parser.
  if (!parser.parse(QStringList{QStringLiteral("vantor-cli"), command.name} + rest))
    return cliFailure(parser.errorText() + QStringLiteral(" (try vantor-cli ") + command.name +
                      QStringLiteral(" --help)"));
  // A parse error still wins over --help; otherwise --help prints the command's help and stops,
  // whatever else was given.
  if (parser.isSet(help)) {
    QTextStream(stdout) << commandHelp(command, parser);
    return 0;
  }
  // The file password variable is named here, and --yes decides how the prompter answers the
  // program's questions.
  TerminalPrompter prompter(QStringLiteral("VANTOR_FILE_PASSWORD"),
                            parser.isSet(QStringLiteral("yes")));
  return command.run(parser, parser.positionalArguments().mid(1), prompter);
}

} // namespace

// Commands that draw text (a PDF) need fonts, which come with a GUI application; without a
// display it runs on the offscreen platform.
bool draws(int argc, char* argv[]) {
  // Only argv[1] is checked, because this has to be decided before any application object exists
  // to parse the arguments.
  return argc > 1 && QByteArray(argv[1]) == "cheat-sheet";
}

int main(int argc, char* argv[]) {
  // The offscreen platform is set only when the user has not chosen one.
  if (draws(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A QGuiApplication is made only for a drawing command; every other command runs without a GUI.
  const std::unique_ptr<QCoreApplication> application =
      draws(argc, argv) ? std::make_unique<QGuiApplication>(argc, argv)
                        : std::make_unique<QCoreApplication>(argc, argv);
  // The names are set before any command runs, since QSettings uses the organisation and
  // application names to find its storage.
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
  QCoreApplication::setApplicationVersion(QLatin1String(kVantorVersion));
  fixNumberAndTimeFormats();

  // The program path is dropped, and only the first remaining argument is checked for the global
  // flags.
  QStringList args = QCoreApplication::arguments().mid(1);
  QTextStream out(stdout);
  if (args.isEmpty() || args.first() == QLatin1String("--help") ||
      args.first() == QLatin1String("-h")) {
    out << usage();
    // A bare call prints usage and exits with 2, while an explicit --help or -h exits with 0.
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-v")) {
    out << "vantor-cli " << QLatin1String(kVantorVersion) << '\n';
    return 0;
  }
  const QString name = args.takeFirst();
  const CliCommand* command = findCommand(name);
  // An unknown command fails with a single line, before any parser is built.
  if (!command)
    return cliFailure(QStringLiteral("unknown command \"") + name +
                      QStringLiteral("\" (try --help)"));
  return runCommand(*command, args);
}
